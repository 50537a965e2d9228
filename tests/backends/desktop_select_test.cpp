// Choosing the screen at start: options, environment, display probing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backends/backend_select.h"
#include "platform/controls/application.h"
#include "platform/system/exceptions.h"
#include "tests/backends/desktop_env_support.h"

namespace plat::test {
namespace {

// argv as main gets it: writable strings, a null after the last.
class TArgs {
 public:
  // The pointers are taken only after "app" is in front, because the insertion moves the strings.
  // FStrings must not change after this, or the pointers would dangle.
  explicit TArgs(std::vector<std::string> args) : FStrings(std::move(args)) {
    FStrings.insert(FStrings.begin(), "app");
    for (auto& s : FStrings) FPointers.push_back(s.data());
    FPointers.push_back(nullptr);
    Count = static_cast<int>(FStrings.size());
  }
  char** Argv() { return FPointers.data(); }
  // Reads through the pointers up to the current Count and skips the program name, so it shows
  // what a parser left behind, not what was passed in.
  std::vector<std::string> Rest() const {
    std::vector<std::string> out;
    for (int i = 1; i < Count; ++i) out.emplace_back(FPointers[i]);
    return out;
  }
  // Includes the program name. It is handed to the parser as argc, which lowers it for every
  // option it removes.
  int Count;

 private:
  std::vector<std::string> FStrings;
  std::vector<char*> FPointers;
};

// For "a --desktop b" the count goes from 4 to 3 and the arguments close up to app, a, b. Of two
// options the last one wins, an empty variable counts as unset, and from "--" on everything stays,
// including the "--" itself.
TEST(BackendSelect, OptionsAndEnvironmentGiveTheRequestAndLeaveTheRestOfTheArguments) {
  struct TCase {
    std::vector<std::string> Args;
    const char* Env;
    TBackendRequest Expected;
    std::vector<std::string> Rest;
  } cases[] = {
      {{}, nullptr, TBackendRequest::Automatic, {}},
      {{"file.db"}, "", TBackendRequest::Automatic, {"file.db"}},
      {{"--headless"}, nullptr, TBackendRequest::Headless, {}},
      {{"a", "--desktop", "b"}, nullptr, TBackendRequest::Desktop, {"a", "b"}},
      {{}, "desktop", TBackendRequest::Desktop, {}},
      {{"--headless"}, "desktop", TBackendRequest::Headless, {}},  // the command line wins
      {{"--desktop", "--headless"}, nullptr, TBackendRequest::Headless, {}},
      {{"--", "--headless"}, "headless", TBackendRequest::Headless, {"--", "--headless"}},
      {{"--", "--desktop"}, nullptr, TBackendRequest::Automatic, {"--", "--desktop"}},
  };
  for (auto& c : cases) {
    TArgs args(c.Args);
    SCOPED_TRACE(testing::PrintToString(c.Args) + " LC_BACKEND=" + (c.Env ? c.Env : "(unset)"));
    EXPECT_EQ(ParseBackendRequest(args.Count, args.Argv(), c.Env), c.Expected);
    EXPECT_EQ(args.Rest(), c.Rest);
    // The shortened list must still end in a null at its new count, as argv does in main.
    EXPECT_EQ(args.Argv()[args.Count], nullptr);
  }
}

TEST(BackendSelect, AnUnknownEnvironmentValueIsAnErrorThatTouchesNothing) {
  TArgs args({"--headless", "x"});
  // The bad value is an error even though --headless would outrank the variable, and the option
  // must not have been removed by then.
  EXPECT_THROW(ParseBackendRequest(args.Count, args.Argv(), "windows"), EConvertError);
  EXPECT_EQ(args.Rest(), (std::vector<std::string>{"--headless", "x"}));

  // The capital letter makes this value unknown, so the names are matched by exact case.
  TEnvOverride env(TEnvVars{{"LC_BACKEND", "Desktop"}});
  TApplication::Reset();
  std::string before = Application().WindowSystem().Backend().Name();
  EXPECT_THROW(SelectBackend(args.Count, args.Argv()), EConvertError);
  EXPECT_EQ(Application().WindowSystem().Backend().Name(), before);
  // Still app, --headless and x.
  EXPECT_EQ(args.Count, 3);
}

TEST(BackendSelect, InstallsTheChosenScreen) {
  struct TCase {
    const char* Name;
    TEnvVars Env;
    std::vector<std::string> Args;
    TBackendKind Expected;
  } cases[] = {
      {"no display", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, {}, TBackendKind::Headless},
      {"a display that does not open",
       {{"DISPLAY", ":8765"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
       {},
       TBackendKind::Headless},
      {"asked for headless", {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}}, {"--headless"},
       TBackendKind::Headless},
      {"desktop insisted on", {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}}, {"--desktop"},
       TBackendKind::Desktop},
      {"desktop from the environment",
       {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}, {"LC_BACKEND", "desktop"}},
       {},
       TBackendKind::Desktop},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto env = c.Env;
    // Cases that don't name LC_BACKEND get it unset, so a value in the shell that runs the tests
    // can't decide the outcome.
    if (std::none_of(env.begin(), env.end(), [](auto& e) { return e.first == "LC_BACKEND"; }))
      env.emplace_back("LC_BACKEND", std::nullopt);
    // Lives to the end of the loop body, so the case's environment still holds while the last line
    // resets the application.
    TEnvOverride set(env);
    TArgs args(c.Args);
    EXPECT_EQ(SelectBackend(args.Count, args.Argv()), c.Expected);
    EXPECT_EQ(Application().WindowSystem().Backend().Name(), BackendKindName(c.Expected));
    // Each case passes at most the one option, and a successful selection must have consumed it.
    EXPECT_TRUE(args.Rest().empty());
    TApplication::Reset();
  }
}

TEST(BackendSelect, AnInsistedDesktopWithoutADisplayIsAClearError) {
  // SDL left to choose its driver, as a user's shell leaves it.
  TEnvOverride env(TEnvVars{{"DISPLAY", ":8765"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
                    {"LC_BACKEND", std::nullopt}});
  TApplication::Reset();
  TArgs args({"--desktop"});
  // Caught by hand because the message is checked too: it has to mention the desktop. Another
  // exception type would escape and fail the test.
  try {
    SelectBackend(args.Count, args.Argv());
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_NE(std::string(e.what()).find("desktop"), std::string::npos) << e.what();
  }
  // The failed selection leaves the backend that Reset installed, and the option stays among the
  // arguments.
  EXPECT_EQ(Application().WindowSystem().Backend().Name(), "memory");
  EXPECT_EQ(args.Rest(), std::vector<std::string>{"--desktop"});
}

}  // namespace
}  // namespace plat::test
