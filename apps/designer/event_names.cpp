/*
 * Checks handler names and keeps a designed form's list of them, matching names without regard to
 * case and adding a stub the first time a name is used for an event type.
 */
#include "apps/designer/event_names.h"

#include <algorithm>
#include <cctype>

#include "platform/system/sysutils.h"

namespace designer {

using namespace plat;

bool IsIdentifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

TMethod TDesignMethods::FindMethod(const std::string& name) const {
  for (const auto& [n, m] : FMethods)
    if (SameText(n, name)) return m;
  return {};
}

std::string TDesignMethods::MethodName(const TMethod& method) const {
  for (const auto& [n, m] : FMethods)
    if (m == method) return n;
  return {};
}

TMethod TDesignMethods::FindMethodFor(const std::string& name, const TPropInfo& event) const {
  const std::type_info* wanted = event.Type ? event.Type->EventType : nullptr;
  // The type must match as well, so one name used for two kinds of event gets two entries, each
  // with its own stub.
  for (const auto& [n, m] : FMethods)
    if (SameText(n, name) && (!wanted || (m.EventType() && *m.EventType() == *wanted))) return m;
  if (!IsIdentifier(name) || !event.StubHandler) return {};
  FMethods.emplace_back(name, event.StubHandler());
  return FMethods.back().second;
}

}  // namespace designer
