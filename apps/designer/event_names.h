#pragma once
// The events of a designed form: which properties are events, and the
// handlers they name.
#include <string>
#include <utility>
#include <vector>

#include "platform/classes/methods.h"
#include "platform/classes/properties.h"

namespace designer {

inline bool IsEventProperty(const plat::TPropInfo& p) { return p.Type && p.Type->Kind == plat::TTypeKind::tkMethod; }

// The handlers of a form being designed are names only: each name an event
// is given (in a form file or in the inspector) becomes a handler of that
// event's type that does nothing, and is written back under its name.
class TDesignMethods : public plat::IMethodResolver {
 public:
  plat::TMethod FindMethod(const std::string& name) const override;
  std::string MethodName(const plat::TMethod& method) const override;
  // Any identifier: the handler of that name for the event's type, made on
  // first use.
  plat::TMethod FindMethodFor(const std::string& name, const plat::TPropInfo& event) const override;

 private:
  mutable std::vector<std::pair<std::string, plat::TMethod>> FMethods;
};

bool IsIdentifier(const std::string& s);

}  // namespace designer
