/*
 * Turns runtime type information into short class names; ClassName passes the dynamic type of the
 * object, so a call through a base pointer still names the derived class.
 */
#include "platform/system/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace plat {

std::string ClassNameOf(const std::type_info& info) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : info.name();
  // Keep the last component of a qualified name: "Zarcldrr::TButPanel" -> "TButPanel".
  auto pos = name.rfind("::");
  if (pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}

std::string TObject::ClassName() const { return ClassNameOf(typeid(*this)); }

}  // namespace plat
