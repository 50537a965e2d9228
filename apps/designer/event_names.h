#pragma once
// Which published properties are events: the inspector lists them on their
// own tab and the form files name their handlers.
#include <cctype>

#include "platform/classes/properties.h"

namespace designer {

inline bool IsEventProperty(const plat::TPropInfo& p) {
  return p.Name.size() > 2 && p.Name.compare(0, 2, "On") == 0 &&
         std::isupper(static_cast<unsigned char>(p.Name[2])) && p.Type && p.Type->Name.find("Event") != std::string::npos;
}

}  // namespace designer
