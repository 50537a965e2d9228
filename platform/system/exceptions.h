#pragma once
#include "platform/system/system_export.h"
// Exception classes of the platform. Every error the platform raises is an
// Exception with a readable message; handlers that do not care about the kind
// catch Exception (or std::exception).
#include <stdexcept>
#include <string>

namespace plat {

/// The base of the platform's exceptions; what() is the message.
class LC_SYSTEM_API Exception : public std::runtime_error {
 public:
  /// An exception with `message`.
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  /// The message.
  std::string Message() const { return what(); }
};

// Text that is no number or no date, or three values that form no date.
class LC_SYSTEM_API EConvertError : public Exception {
  using Exception::Exception;
};

// A list index outside the list.
class LC_SYSTEM_API EListError : public Exception {
  using Exception::Exception;
};

// A class-verifying cast that met an object of another class.
class LC_SYSTEM_API EInvalidCast : public Exception {
  using Exception::Exception;
};

// An operation that the object's state does not allow (no window, wrong parent...).
class LC_SYSTEM_API EInvalidOperation : public Exception {
  using Exception::Exception;
};

// Out of the range a property accepts.
class LC_SYSTEM_API ERangeError : public Exception {
  using Exception::Exception;
};

}  // namespace plat
