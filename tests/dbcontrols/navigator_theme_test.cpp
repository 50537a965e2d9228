// The data navigator through the theme: Classic paints its glyphs exactly as
// before (a reference picture), the flat themes draw antialiased glyphs sized
// from the buttons. LC_WRITE_REFERENCE=DIR writes the Classic picture there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/dbcontrols/db_navigator.h"
#include "platform/graphics/theme.h"

namespace plat::test {
namespace {

std::unique_ptr<TBitmap> PaintNavigator(THeadlessScreen& screen, std::unique_ptr<TForm>& form, int height) {
  form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 420, height + 20);
  auto* nav = new TDBNavigator(form.get());
  nav->SetParent(form.get());
  nav->SetBounds(10, 10, 400, height);
  form->Show();
  screen.ProcessMessages();
  return screen.Screenshot(nav);
}

TEST(NavigatorLook, ClassicKeepsItsPicture) {
  {
    THeadlessScreen screen;
    std::unique_ptr<TForm> form;
    auto shot = PaintNavigator(screen, form, 25);
    const std::string name = "/classic-navigator.png";
    if (const char* dir = std::getenv("LC_WRITE_REFERENCE")) {
      shot->SaveToPNG(std::string(dir) + name);
    } else {
      TBitmap reference;
      reference.LoadFromPNG(std::string(LC_SOURCE_DIR) + "/tests/runtime/reference" + name);
      ASSERT_EQ(shot->GetWidth(), reference.GetWidth());
      ASSERT_EQ(shot->GetHeight(), reference.GetHeight());
      int differ = 0;
      for (int y = 0; y < shot->GetHeight(); ++y)
        for (int x = 0; x < shot->GetWidth(); ++x)
          if (shot->GetCanvas()->GetPixel(x, y) != reference.GetCanvas()->GetPixel(x, y)) ++differ;
      EXPECT_EQ(differ, 0);
    }
  }
}

// In Light the first button's glyph has more than two shades and grows with
// a taller navigator.
TEST(NavigatorLook, FlatGlyphsAreSmoothAndGrow) {
  auto glyphInk = [](const TBitmap& shot, int buttonWidth) {
    const TColor face = shot.GetCanvas()->GetPixel(buttonWidth / 2, 3);
    std::map<TColor, int> shades;
    int ink = 0;
    for (int y = 3; y < shot.GetHeight() - 3; ++y)
      for (int x = 3; x < buttonWidth - 3; ++x)
        if (TColor p = shot.GetCanvas()->GetPixel(x, y); p != face) {
          ++ink;
          ++shades[p];
        }
    return std::pair<int, int>{ink, static_cast<int>(shades.size())};
  };
  THeadlessScreen screen;
  Application().SetTheme("Light");
  std::unique_ptr<TForm> form;
  auto small = PaintNavigator(screen, form, 25);
  auto [smallInk, smallShades] = glyphInk(*small, 40);
  auto large = PaintNavigator(screen, form, 60);
  auto [largeInk, largeShades] = glyphInk(*large, 40);
  EXPECT_GE(smallShades, 3);
  EXPECT_GT(largeInk, smallInk * 3 / 2);
}

}  // namespace
}  // namespace plat::test
