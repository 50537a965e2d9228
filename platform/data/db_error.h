#pragma once
#include "platform/data/data_export.h"
// EDatabaseError: every failure of the data layer, engine refusals included
// (the message then carries the engine's own text).
#include "platform/system/exceptions.h"

namespace plat {

class LC_DATA_API EDatabaseError : public Exception {
  using Exception::Exception;
};

/// Raises EDatabaseError with message.
[[noreturn]] inline void DatabaseError(const std::string& message) { throw EDatabaseError(message); }

}  // namespace plat
