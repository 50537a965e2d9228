/*
 * Saves the old value of each listed variable, then sets or unsets it; the destructor writes the
 * saved values back. The change is process-wide, so the object must outlive whatever reads the
 * environment.
 */
#pragma once
// Environment variables set for one test and put back afterwards.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

using TEnvVars = std::vector<std::pair<std::string, std::optional<std::string>>>;

class TEnvOverride {
 public:
  // nullopt unsets the variable.
  explicit TEnvOverride(TEnvVars vars) {
    for (auto& [name, value] : vars) {
      // Copied at once, since the pointer from getenv may not survive the setenv that follows.
      const char* old = std::getenv(name.c_str());
      FSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      Apply(name, value);
    }
  }
  ~TEnvOverride() {
    for (auto& [name, value] : FSaved) Apply(name, value);
  }
  TEnvOverride(const TEnvOverride&) = delete;
  TEnvOverride& operator=(const TEnvOverride&) = delete;

 private:
  static void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  TEnvVars FSaved;
};

}  // namespace plat::test
