#pragma once
// Exception classes of the platform. Every error the platform raises is an
// Exception with a readable message; handlers that do not care about the kind
// catch Exception (or std::exception).
#include <stdexcept>
#include <string>

namespace plat {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Text that is no number or no date, or three values that form no date.
class EConvertError : public Exception {
  using Exception::Exception;
};

// A list index outside the list.
class EListError : public Exception {
  using Exception::Exception;
};

// A class-verifying cast that met an object of another class.
class EInvalidCast : public Exception {
  using Exception::Exception;
};

// An operation that the object's state does not allow (no window, wrong parent...).
class EInvalidOperation : public Exception {
  using Exception::Exception;
};

// Out of the range a property accepts.
class ERangeError : public Exception {
  using Exception::Exception;
};

}  // namespace plat
