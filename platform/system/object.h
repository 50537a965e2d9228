#pragma once
#include "platform/system/system_export.h"
// TObject: the root of every class of the platform and of the packages.
#include <string>
#include <typeinfo>

#include "platform/system/exceptions.h"

namespace plat {

// Readable class name of a C++ type (demangled, namespace stripped).
LC_SYSTEM_API std::string ClassNameOf(const std::type_info& info);

/// The root of the class tree: a virtual destructor and the class name.
class LC_SYSTEM_API TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The class name without namespace, e.g. "TCalendarLighted".
  std::string ClassName() const;

  template <class T>
  /// The object is a T or derives from it.
  bool InheritsFrom() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
};

// The class-verifying cast: nullptr stays nullptr, an object of another class
// raises EInvalidCast naming both classes.
template <class T>
T* As(TObject* obj) {
  if (obj == nullptr) return nullptr;
  if (T* t = dynamic_cast<T*>(obj)) return t;
  throw EInvalidCast("Invalid class typecast: " + obj->ClassName() + " is not " +
                     ClassNameOf(typeid(T)));
}

template <class T>
/// obj is a T or derives from it (false for nullptr).
bool Is(const TObject* obj) {
  return obj != nullptr && dynamic_cast<const T*>(obj) != nullptr;
}

}  // namespace plat
