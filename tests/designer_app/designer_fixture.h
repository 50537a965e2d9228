#pragma once
// The designer on the headless screen with a person at it, for the workflow
// tests: a fresh designer window per test, a scratch folder, and the answers
// to its questions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/designer/designer_driver.h"
#include "apps/designer/designer_window.h"
#include "platform/backends/headless.h"
#include "platform/designer/package.h"

namespace designer::test {

using namespace plat;

class DesignerWorkflow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadPackage(std::string(LC_BINARY_DIR) + "/lib/libZAR_CLR5.so");
    LoadPackage(std::string(LC_BINARY_DIR) + "/lib/libZAR_CLD5.so");
    RegisterPlatformComponents();
  }
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("lc-designer-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    window = std::make_unique<TDesignerWindow>();
    // The question about unsaved work is answered here, never by a dialog.
    window->OnAskSave = [this](const std::string& question) {
      questions.push_back(question);
      return answer;
    };
    window->OnAskFileName = [this](bool) { return askedFile; };
    window->Show();
    screen.ProcessMessages();
    person = std::make_unique<TDesignerDriver>(screen, *window);
  }
  void TearDown() override {
    // Whatever a test did last, the design surface is drawn whole.
    if (window) ExpectWhole("the test's last step");
    person.reset();
    window.reset();
    std::filesystem::remove_all(dir);
  }
  TForm* Form() { return window->Designer().Form(); }
  // The designed form as it stands equals the same form painted afresh, and
  // none of its controls holds the focus.
  void ExpectWhole(const std::string& step) {
    const auto shown = screen.Screenshot(Form());
    Form()->Invalidate();
    const auto fresh = screen.Screenshot(Form());
    int wrong = 0;
    for (int y = 0; y < shown->GetHeight(); ++y)
      for (int x = 0; x < shown->GetWidth(); ++x) wrong += shown->ScanLine(y)[x] != fresh->ScanLine(y)[x];
    if (const char* keep = std::getenv("LC_TEST_PICTURES"); keep && wrong) {
      shown->SaveToPNG(std::string(keep) + "/designer-not-whole-shown.png");
      fresh->SaveToPNG(std::string(keep) + "/designer-not-whole-fresh.png");
    }
    EXPECT_EQ(wrong, 0) << "after " << step;
    EXPECT_EQ(Form()->GetFocusedControl(), nullptr) << "after " << step;
  }
  // Pictures to look at, kept where LC_TEST_PICTURES says.
  void Keep(TControl* form, const std::string& name) {
    if (const char* keep = std::getenv("LC_TEST_PICTURES")) screen.SavePNG(form, std::string(keep) + "/" + name);
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  THeadlessScreen screen;
  std::filesystem::path dir;
  std::unique_ptr<TDesignerWindow> window;
  std::unique_ptr<TDesignerDriver> person;
  std::vector<std::string> questions;
  TSaveChoice answer = TSaveChoice::Cancel;
  std::string askedFile;
};

}  // namespace designer::test
