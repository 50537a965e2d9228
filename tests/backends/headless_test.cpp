// The headless screen: pictures from real painting, and a person's input and
// time driving a timer-backed control.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/graphics/bitmap.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Paints a framed rectangle, a triangle and blits a 4x3 glyph at (20, 5)
// through a DC of its own window, as a button face does.
class TPicture : public TCustomControl {
 public:
  explicit TPicture(TComponent* owner) : TCustomControl(owner) {
    Glyph.SetSize(4, 3);
    Glyph.GetCanvas()->GetBrush()->SetColor(clBlue);
    Glyph.GetCanvas()->FillRect(Rect(0, 0, 4, 3));
    Glyph.SetPixel(0, 0, clRed);
  }
  TBitmap Glyph;
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    TCanvas* c = GetCanvas();
    c->GetPen()->SetColor(clBlack);
    c->GetBrush()->SetColor(clYellow);
    c->Rectangle(2, 3, 10, 8);
    c->GetPen()->SetColor(clGray);
    c->GetBrush()->SetColor(clLime);
    c->Polygon({Point(3, 17), Point(10, 10), Point(10, 24)});
    HDC dc = GetDC(GetHandle());
    BitBlt(dc, 20, 5, 4, 3, Glyph.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    ReleaseDC(GetHandle(), dc);
  }
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 120, 80);
    Form->SetColor(clWhite);
    Pic = new TPicture(Form.get());
    Pic->SetParent(Form.get());
    Pic->SetBounds(30, 20, 40, 30);
    Pic->SetColor(clSilver);
    Form->Show();
  }
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TPicture* Pic = nullptr;
};

TEST_F(HeadlessTest, PaintingIsPixelExactOnTheFormsImage) {
  std::unique_ptr<TBitmap> shot = Screen.Screenshot(Form.get());
  ASSERT_EQ(shot->GetWidth(), 120);
  auto at = [&](int x, int y) { return shot->GetPixel(30 + x, 20 + y); };  // in Pic's coordinates
  // Rectangle (2,3)-(10,8): outline on its outermost pixels, fill inside.
  EXPECT_EQ(at(2, 3), clBlack);
  EXPECT_EQ(at(9, 7), clBlack);
  EXPECT_EQ(at(3, 4), clYellow);
  EXPECT_EQ(at(8, 6), clYellow);
  EXPECT_EQ(at(10, 8), clSilver);
  EXPECT_EQ(at(1, 3), clSilver);
  // The triangle: inside filled, outside the background.
  EXPECT_EQ(at(8, 17), clLime);
  EXPECT_EQ(at(2, 17), clSilver);
  EXPECT_EQ(at(11, 17), clSilver);
  // The glyph at exactly (20, 5).
  EXPECT_EQ(at(20, 5), clRed);
  EXPECT_EQ(at(21, 5), clBlue);
  EXPECT_EQ(at(23, 7), clBlue);
  EXPECT_EQ(at(24, 7), clSilver);
  EXPECT_EQ(at(20, 8), clSilver);
  EXPECT_EQ(shot->GetPixel(5, 5), clWhite);  // the form around Pic
  EXPECT_EQ(Screen.Pixel(Pic, 20, 5), 0xFF0000u);
}

TEST_F(HeadlessTest, InvalidatingPaintsOnceWhenTheLoopRunsAndSavesAPng) {
  Screen.ProcessMessages();
  int before = Pic->Paints;
  Pic->Invalidate();
  Pic->Invalidate();
  EXPECT_EQ(Pic->Paints, before);
  Screen.ProcessMessages();
  EXPECT_EQ(Pic->Paints, before + 1);
  Pic->Repaint();
  EXPECT_EQ(Pic->Paints, before + 2);
  auto path = std::filesystem::temp_directory_path() / "headless_form.png";
  Screen.SavePNG(Form.get(), path.string());
  TBitmap back;
  back.LoadFromPNG(path.string());
  EXPECT_EQ(back.GetWidth(), 120);
  EXPECT_EQ(back.GetPixel(35, 25), clYellow);
  EXPECT_EQ(back.GetPixel(50, 25), clRed);
  std::filesystem::remove(path);
}

// A press starts a 300 ms window timer; each tick and the press count.
class TRepeater : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Ticks = 0;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_LBUTTONDOWN) {
      SetTimer(GetHandle(), 1, 300);
      ++Ticks;
    } else if (m.Msg == WM_LBUTTONUP) {
      KillTimer(GetHandle(), 1);
    } else if (m.Msg == WM_TIMER && m.WParam == 1) {
      ++Ticks;
    }
    TCustomControl::WndProc(m);
  }
};

TEST_F(HeadlessTest, HoldingAButtonForASecondGivesThePressAndThreeTicks) {
  auto* r = new TRepeater(Form.get());
  r->SetParent(Form.get());
  r->SetBounds(0, 0, 20, 20);
  Screen.Hold(r, 5, 5, 1000);
  EXPECT_EQ(r->Ticks, 4);
  Screen.Wait(1000);
  EXPECT_EQ(r->Ticks, 4);
  EXPECT_FALSE(WindowSystem().HasTimer(r->GetHandle(), 1));
}

// Closes the main form at its fifth timer tick.
class TCloseOnTimer : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Fired = 0;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_TIMER && ++Fired == 5) GetParentForm()->Close();
    TCustomControl::WndProc(m);
  }
};

TEST_F(HeadlessTest, RunLoopsOnVirtualTimeUntilTheMainFormCloses) {
  auto* t = new TCloseOnTimer(Form.get());
  t->SetParent(Form.get());
  SetTimer(t->GetHandle(), 1, 50);
  Application().SetMainForm(Form.get());
  TMilliseconds start = Screen.Now();
  Application().Run();
  EXPECT_TRUE(Application().GetTerminated());
  EXPECT_EQ(t->Fired, 5);
  EXPECT_EQ(Screen.Now() - start, 250);
  EXPECT_FALSE(Form->GetVisible());
}

TEST_F(HeadlessTest, RunEndsWhenNothingCanEverHappen) {
  Application().SetMainForm(Form.get());
  Application().Run();  // no timers, no input: a headless screen would wait for ever
  EXPECT_TRUE(Application().GetTerminated());
}

}  // namespace
}  // namespace plat
