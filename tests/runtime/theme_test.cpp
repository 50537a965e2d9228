// The themes: chosen by the application or LC_THEME, painting every control
// through the theme layer, with measured text contrast, a focus ring that
// shows, glyphs that grow with their buttons, and the user's colours winning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/controls/application.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/spin_edit.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"
#include "runtime/full_calendar.h"
#include "runtime/lit_month_grid.h"
#include "runtime/self_sizing_calendar.h"
#include "tests/runtime/theme_support.h"

namespace plat::test {
namespace {

TColor At(THeadlessScreen& screen, TControl* c, int x, int y) { return PixelToColor(screen.Pixel(c, x, y)); }

// The cell of a day of the shown month.
TRect DayRect(const TCalendar* grid, int day) {
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (grid->GetCellText(col, row) == IntToStr(day)) return grid->CellRect(col, row);
  return {};
}

// Within a cell: its background (by its left edge, clear of the rounded
// corners, a focus ring and the centred text) and the text pixel that stands
// out from it most, and their contrast.
double TextContrast(THeadlessScreen& screen, TControl* grid, const TRect& cell, TColor* back = nullptr) {
  const TColor bg = At(screen, grid, cell.Left + 3, (cell.Top + cell.Bottom) / 2);
  double best = 1;
  for (int y = cell.Top + 3; y < cell.Bottom - 3; ++y)
    for (int x = cell.Left + 3; x < cell.Right - 3; ++x) best = std::max(best, ContrastRatio(bg, At(screen, grid, x, y)));
  if (back) *back = bg;
  return best;
}

const std::vector<std::string> kFlatThemes = {"Light", "Dark", "HighContrast"};

TEST(Themes, AreChosenByNameOrByTheEnvironment) {
  THeadlessScreen screen;
  EXPECT_EQ(Application().GetTheme(), "Classic");
  Application().SetTheme("dark");
  EXPECT_EQ(Application().GetTheme(), "Dark");
  EXPECT_EQ(ColorToRGB(clWindow), CurrentTheme().Palette(5));
  EXPECT_THROW(Application().SetTheme("Purple"), EConvertError);
  EXPECT_EQ(Application().GetTheme(), "Dark");
  Application().SetTheme("high-contrast");
  EXPECT_EQ(Application().GetTheme(), "HighContrast");

  // A new application starts in the theme LC_THEME names, else in Classic.
  setenv("LC_THEME", "Light", 1);
  TApplication::Reset();
  EXPECT_EQ(Application().GetTheme(), "Light");
  setenv("LC_THEME", "nonsense", 1);
  TApplication::Reset();
  EXPECT_EQ(Application().GetTheme(), "Classic");
  unsetenv("LC_THEME");
  TApplication::Reset();
  EXPECT_EQ(Application().GetTheme(), "Classic");

  // A program's --theme NAME: taken out of the arguments, kept for the
  // applications the process makes later.
  std::string prog = "demo", opt = "--theme", dark = "Dark", date = "1/2/2027", bad = "--theme=Purple";
  char* argv[] = {prog.data(), opt.data(), dark.data(), date.data(), nullptr};
  int argc = 4;
  EXPECT_TRUE(TakeThemeArgument(argc, argv));
  ASSERT_EQ(argc, 2);
  EXPECT_EQ(std::string(argv[1]), date);
  EXPECT_EQ(argv[2], nullptr);
  EXPECT_EQ(Application().GetTheme(), "Dark");
  TApplication::Reset();
  EXPECT_EQ(Application().GetTheme(), "Dark");
  EXPECT_FALSE(TakeThemeArgument(argc, argv));
  char* badArgv[] = {prog.data(), bad.data(), nullptr};
  int badArgc = 2;
  EXPECT_THROW(TakeThemeArgument(badArgc, badArgv), EConvertError);
  EXPECT_EQ(badArgc, 2);
  unsetenv("LC_THEME");
  TApplication::Reset();
}

TEST(Themes, EachPaintsEverySceneItsOwnWayAndDarkHasNoWhiteBox) {
  std::map<std::string, std::unique_ptr<TBitmap>> classic;
  for (const std::string& theme : ThemeNames()) {
    for (const TShowcaseScene& scene : ShowcaseScenes()) {
      SCOPED_TRACE(theme + " " + scene.Name);
      THeadlessScreen screen;
      Application().SetTheme(theme);
      std::unique_ptr<TForm> form;
      std::unique_ptr<TBitmap> shot = scene.Paint(screen, form);
      if (const char* dir = std::getenv("LC_TEST_PICTURES"))
        shot->SaveToPNG(std::string(dir) + "/" + theme + "-" + scene.Name + ".png");
      if (theme == "Classic") {
        classic[scene.Name] = std::move(shot);
        continue;
      }
      EXPECT_GT(DifferingPixels(*shot, *classic[scene.Name]), shot->GetWidth() * shot->GetHeight() / 4);
      if (theme != "Dark") continue;
      // No box of pure white: no white square of 6 by 6 pixels (text on the
      // selection is white, its strokes narrower than that).
      int whiteBlocks = 0;
      auto whiteSquare = [&](int x0, int y0) {
        for (int y = y0; y < y0 + 6; ++y)
          for (int x = x0; x < x0 + 6; ++x)
            if (shot->GetCanvas()->GetPixel(x, y) != clWhite) return false;
        return true;
      };
      for (int y = 0; y + 6 <= shot->GetHeight(); ++y)
        for (int x = 0; x + 6 <= shot->GetWidth(); ++x)
          if (whiteSquare(x, y)) ++whiteBlocks;
      EXPECT_EQ(whiteBlocks, 0);
    }
  }
}

TEST(Themes, LitAndWeekendTextMeetsTheContrastLevels) {
  for (const std::string& theme : kFlatThemes) {
    SCOPED_TRACE(theme);
    THeadlessScreen screen;
    Application().SetTheme(theme);
    const double level = theme == "HighContrast" ? 7.0 : 4.5;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 220);
    auto* grid = new Zarcldrr::TCalendarLighted(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 280, 200);
    grid->SetCalendarDate(EncodeDate(2026, 12, 22));
    // The 3rd a Thursday, the 12th a Saturday, the 22nd (selected) and 24th plain weekdays.
    for (int d : {3, 12, 22}) grid->AddDate(EncodeDate(2026, 12, d));
    form.Show();
    screen.ProcessMessages();
    struct TCase {
      int Day;
      const char* What;
    };
    for (TCase c : {TCase{3, "lit"}, TCase{12, "lit weekend"}, TCase{13, "weekend"}, TCase{22, "lit selected"},
                    TCase{24, "plain"}}) {
      SCOPED_TRACE(c.What);
      TColor back;
      EXPECT_GE(TextContrast(screen, grid, DayRect(grid, c.Day), &back), level);
      // Plain days have the window colour, the others one of their own.
      EXPECT_EQ(back == ColorToRGB(grid->GetColor()), c.Day == 24);
    }
  }
}

// Walks from (x, y) in direction (dx, dy) from outside a control into it and
// reports the first run of the focus colour: its width and its contrast
// against the pixels on both sides.
struct TRing {
  int Width = 0;
  double Outer = 0, Inner = 0;
};
TRing MeasureRing(THeadlessScreen& screen, TControl* c, int x, int y, int dx, int dy, TColor ring, int steps) {
  TRing r;
  TColor before = clNone;
  for (int i = 0; i < steps; ++i, x += dx, y += dy) {
    TColor p = At(screen, c, x, y);
    if (p == ring) {
      if (r.Width == 0) r.Outer = ContrastRatio(before, ring);
      ++r.Width;
    } else if (r.Width > 0) {
      r.Inner = ContrastRatio(p, ring);
      return r;
    } else {
      before = p;
    }
  }
  return r;
}

TEST(Themes, TheFocusRingIsTwoPixelsWideAndStandsOut) {
  for (const std::string& theme : kFlatThemes) {
    SCOPED_TRACE(theme);
    THeadlessScreen screen;
    Application().SetTheme(theme);
    TForm form(nullptr);
    form.SetBounds(0, 0, 420, 300);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(20, 20, 150, 0);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(20, 60, 100, 30);
    button->SetCaption("OK");
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(20, 110, 150, 0);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(20, 150, 150, 80);
    list->GetItems()->Add("One");
    list->SetItemIndex(0);
    auto* grid = new Zarcldrr::TCalendarLighted(&form);
    grid->SetParent(&form);
    grid->SetBounds(200, 20, 200, 160);
    grid->SetCalendarDate(EncodeDate(2026, 12, 22));
    auto* spin = new TSpinEdit(&form);
    spin->SetParent(&form);
    spin->SetBounds(200, 200, 100, 0);
    form.Show();
    const TColor focus = ColorToRGB(CurrentTheme().Role(crFocus));
    for (TWinControl* c : std::vector<TWinControl*>{edit, button, combo, list, spin}) {
      SCOPED_TRACE(c->ClassName());
      screen.Focus(c);
      // From the form's pixels left of the control, across its left edge, at mid height.
      TRing ring = MeasureRing(screen, &form, c->GetLeft() - 3, c->GetTop() + c->GetHeight() / 2, 1, 0, focus, 12);
      EXPECT_GE(ring.Width, 2);
      EXPECT_GE(ring.Outer, 3.0);
      EXPECT_GE(ring.Inner, 3.0);
    }
    // The grid's ring lies inside the selected cell, in the selection's text colour.
    screen.Focus(grid);
    TRect cell = DayRect(grid, 22);
    TRing ring = MeasureRing(screen, grid, cell.Left, (cell.Top + cell.Bottom) / 2, 1, 0,
                             ColorToRGB(CurrentTheme().Role(crHighlightText)), 5);
    EXPECT_GE(ring.Width, 2);
    EXPECT_GE(ring.Outer, 3.0);
    EXPECT_GE(ring.Inner, 3.0);
  }
}

// The ink of a navigation button's glyph: pixels unlike the button's face.
struct TInk {
  int Pixels = 0, Height = 0, Shades = 0;
};
TInk GlyphInk(THeadlessScreen& screen, TControl* button) {
  const int w = button->GetWidth(), h = button->GetHeight();
  const TColor face = At(screen, button, w / 2, 2);
  TInk ink;
  int top = h, bottom = -1;
  std::map<TColor, int> shades;
  for (int y = 2; y < h - 2; ++y)
    for (int x = 2; x < w - 2; ++x) {
      TColor p = At(screen, button, x, y);
      if (p == face) continue;
      ++ink.Pixels;
      ++shades[p];
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  ink.Height = bottom - top + 1;
  ink.Shades = static_cast<int>(shades.size());
  return ink;
}

TEST(Themes, GlyphsAreSmoothPathsThatGrowWithTheirButtons) {
  for (const std::string& theme : kFlatThemes) {
    SCOPED_TRACE(theme);
    THeadlessScreen screen;
    Application().SetTheme(theme);
    TForm form(nullptr);
    form.SetBounds(0, 0, 700, 700);
    auto* small = new Zarcldrr::TFullCalendarLight(&form);
    small->SetParent(&form);
    small->SetBounds(0, 0, 209, 209);
    auto* large = new Zarcldrr::TFullCalendarLight(&form);
    large->SetParent(&form);
    large->SetBounds(220, 0, 440, 440);
    form.Show();
    screen.ProcessMessages();
    for (int tag = 1; tag <= 6; ++tag) {
      SCOPED_TRACE(tag);
      TControl* a = small->ArrowButton(tag);
      TControl* b = large->ArrowButton(tag);
      ASSERT_GT(b->GetHeight(), a->GetHeight() * 3 / 2);
      TInk si = GlyphInk(screen, a), li = GlyphInk(screen, b);
      // Antialiased: more than the face and one ink colour.
      EXPECT_GE(si.Shades, 3);
      // Grown with the button: taller, by about the button's own growth.
      EXPECT_GE(li.Height * a->GetHeight(), si.Height * b->GetHeight() * 3 / 4);
      EXPECT_GT(li.Pixels, si.Pixels * 2);
    }
  }
}

TEST(Themes, AColourTheUserSetWinsOverTheTheme) {
  THeadlessScreen screen;
  Application().SetTheme("Dark");
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 240);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 150, 0);
  edit->SetColor(clYellow);
  auto* grid = new Zarcldrr::TCalendarLighted(&form);
  grid->SetParent(&form);
  grid->SetBounds(10, 50, 280, 180);
  grid->SetCalendarDate(EncodeDate(2026, 12, 22));
  grid->AddDate(EncodeDate(2026, 12, 3));
  grid->AddDate(EncodeDate(2026, 12, 4));
  grid->SetColorSunday(clAqua);
  form.Show();
  screen.ProcessMessages();
  EXPECT_EQ(At(screen, edit, edit->GetWidth() - 5, edit->GetHeight() / 2), clYellow);
  // The lit colour left at its default follows the theme; the weekend colour set wins.
  EXPECT_EQ(At(screen, grid, DayRect(grid, 3).Left + 1, DayRect(grid, 3).Top + 1), ColorToRGB(CurrentTheme().Role(crLit)));
  EXPECT_EQ(At(screen, grid, DayRect(grid, 13).Left + 1, DayRect(grid, 13).Top + 1), clAqua);
  grid->SetColorLight(clFuchsia);
  grid->Invalidate();
  EXPECT_EQ(At(screen, grid, DayRect(grid, 4).Left + 1, DayRect(grid, 4).Top + 1), clFuchsia);
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// At scale 2 every scene paints the layout of scale 1 with each length
// doubled: compared with the picture at 1x blown up pixel for pixel, only
// antialiased edges (text, smooth shapes) differ.
TEST(Scale, TwoTimesIsOneTimeDoubledInEveryTheme) {
  for (const std::string& theme : ThemeNames()) {
    for (const TShowcaseScene& scene : ShowcaseScenes()) {
      SCOPED_TRACE(theme + " " + scene.Name);
      std::unique_ptr<TBitmap> one, two;
      {
        THeadlessScreen screen(true, 1);
        Application().SetTheme(theme);
        std::unique_ptr<TForm> form;
        one = scene.Paint(screen, form);
      }
      {
        THeadlessScreen screen(true, 2);
        Application().SetTheme(theme);
        std::unique_ptr<TForm> form;
        two = scene.Paint(screen, form);
        if (scene.Name == "controls") {
          EXPECT_EQ(form->GetScaleFactor(), 2);
        }
      }
      ASSERT_EQ(two->GetWidth(), 2 * one->GetWidth());
      ASSERT_EQ(two->GetHeight(), 2 * one->GetHeight());
      if (const char* dir = std::getenv("LC_TEST_PICTURES"))
        two->SaveToPNG(std::string(dir) + "/" + theme + "-" + scene.Name + "@2x.png");
      // A 2x2 block matches when its mean is within 56 of the 1x pixel on
      // every channel; blocks of solid colour match exactly.
      int blocks = 0, off = 0, exact = 0;
      for (int y = 0; y < one->GetHeight(); ++y)
        for (int x = 0; x < one->GetWidth(); ++x) {
          const TColor p = one->GetCanvas()->GetPixel(x, y);
          int sum[3] = {0, 0, 0};
          bool same = true;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              TColor q = two->GetCanvas()->GetPixel(2 * x + dx, 2 * y + dy);
              same = same && q == p;
              sum[0] += GetRValue(q);
              sum[1] += GetGValue(q);
              sum[2] += GetBValue(q);
            }
          ++blocks;
          if (same) ++exact;
          if (std::abs(sum[0] / 4 - GetRValue(p)) > 56 || std::abs(sum[1] / 4 - GetGValue(p)) > 56 ||
              std::abs(sum[2] / 4 - GetBValue(p)) > 56)
            ++off;
        }
      EXPECT_LT(off, blocks / 50) << off << " of " << blocks;
      EXPECT_GT(exact, blocks * 85 / 100) << exact << " of " << blocks;
    }
  }
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// A composite made in another theme and switched to Classic paints the
// Classic picture exactly: its arrow glyphs are made again in the new colours.
TEST(Themes, SwitchingBackToClassicPaintsTheClassicPicture) {
  THeadlessScreen screen;
  Application().SetTheme("Dark");
  std::unique_ptr<TForm> form;
  for (const TShowcaseScene& scene : ShowcaseScenes()) {
    if (scene.Name != "composite") continue;
    std::unique_ptr<TBitmap> dark = scene.Paint(screen, form);
    Application().SetTheme("Classic");
    std::unique_ptr<TBitmap> now = screen.Screenshot(form.get());
    TBitmap reference;
    reference.LoadFromPNG(std::string(LC_SOURCE_DIR) + "/tests/runtime/reference/classic-composite.png");
    EXPECT_EQ(DifferingPixels(*now, reference), 0);
  }
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// A fractional scale (150%) paints the 1x layout too: the picture is 1.5
// times the size, and away from antialiased edges each device pixel has the
// colour of the logical pixel under it.
TEST(Scale, FractionalScalesPaintTheSameLayout) {
  for (const std::string& theme : {std::string("Classic"), std::string("Light")}) {
    for (const TShowcaseScene& scene : ShowcaseScenes()) {
      if (scene.Name != "controls" && scene.Name != "composite") continue;
      SCOPED_TRACE(theme + " " + scene.Name);
      std::unique_ptr<TBitmap> one, big;
      {
        THeadlessScreen screen(true, 1);
        Application().SetTheme(theme);
        std::unique_ptr<TForm> form;
        one = scene.Paint(screen, form);
      }
      {
        THeadlessScreen screen(true, 1.5);
        Application().SetTheme(theme);
        std::unique_ptr<TForm> form;
        big = scene.Paint(screen, form);
        EXPECT_EQ(form->GetScaleFactor(), 1.5);
      }
      EXPECT_EQ(big->GetWidth(), (one->GetWidth() * 3 + 1) / 2);
      EXPECT_EQ(big->GetHeight(), (one->GetHeight() * 3 + 1) / 2);
      int same = 0, all = 0;
      for (int y = 0; y < big->GetHeight(); ++y)
        for (int x = 0; x < big->GetWidth(); ++x) {
          ++all;
          const int lx = std::min(one->GetWidth() - 1, static_cast<int>((x + 0.5) / 1.5));
          const int ly = std::min(one->GetHeight() - 1, static_cast<int>((y + 0.5) / 1.5));
          if (big->GetCanvas()->GetPixel(x, y) == one->GetCanvas()->GetPixel(lx, ly)) ++same;
        }
      EXPECT_GT(same, all * 85 / 100) << same << " of " << all;
    }
  }
}

}  // namespace
}  // namespace plat::test
