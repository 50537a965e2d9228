/*
 * Keeps named event handlers in a list and finds them by name, ignoring case, or by the handler
 * itself.
 */
#include "platform/classes/methods.h"

#include "platform/system/sysutils.h"

namespace plat {

void TMethodTable::AddMethod(const std::string& name, TMethod method) {
  for (auto& [n, m] : FMethods)
    if (SameText(n, name)) {
      m = std::move(method);
      return;
    }
  FMethods.emplace_back(name, std::move(method));
}

void TMethodTable::Remove(const std::string& name) {
  std::erase_if(FMethods, [&](const auto& entry) { return SameText(entry.first, name); });
}

TMethod TMethodTable::FindMethod(const std::string& name) const {
  for (const auto& [n, m] : FMethods)
    if (SameText(n, name)) return m;
  return {};
}

std::string TMethodTable::MethodName(const TMethod& method) const {
  // An empty method would equal an empty entry in the list, so it is answered before the search
  // starts.
  if (!method.Assigned()) return {};
  for (const auto& [n, m] : FMethods)
    if (m == method) return n;
  return {};
}

}  // namespace plat
