// The self-sizing calendar resized as a user or a parent resizes it: the font
// size it finds for a height, the height it snaps to at either end, the
// spreading of spare pixels and the grid width, and the first paint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/message_window.h"
#include "platform/controls/panel.h"
#include "platform/system/locale.h"
#include "platform/winapi/winapi.h"
#include "runtime/self_sizing_calendar.h"

namespace Zarcldrr {
namespace {

using namespace plat;

// Records every WM_SIZE it handles, with the nesting depth and the height at
// that moment, then handles it as the real control does.
class TRecordingCalendar : public TFullCalendarLight {
 public:
  using TFullCalendarLight::TFullCalendarLight;
  struct TCall {
    int Depth;
    int Height;
    WPARAM WParam;
    LPARAM LParam;
  };
  std::vector<TCall> Calls;

 protected:
  void WMSize(TMessage& m) override {
    Calls.push_back({FDepth, GetHeight(), m.WParam, m.LParam});
    ++FDepth;
    TFullCalendarLight::WMSize(m);
    --FDepth;
  }

 private:
  int FDepth = 0;
};

class SelfSizingCalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 1200, 1200);
    Cal = new TRecordingCalendar(Form.get());
    Cal->SetParent(Form.get());
    Form->Show();
    Screen.ProcessMessages();
  }

  // H(s), the height of the layout at font size s, as the search measures it.
  int H(int s) { return Cal->YSize(s); }

  // The rows' lower edges and the spare pixels between them.
  int Spare() const {
    return Cal->GetHeight() - Cal->Calendar()->GetHeight() - Cal->DateEdit()->GetHeight() -
           Cal->MonthCombo()->GetHeight() - Cal->YearSpin()->GetHeight() - 6;
  }

  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TRecordingCalendar* Cal = nullptr;
};

TEST_F(SelfSizingCalendarTest, HeightsGrowWithTheSizeAndMatchTheMeasurements) {
  int previous = 0;
  for (int s = TFullCalendarLight::kMinFontSize; s <= TFullCalendarLight::kMaxFontSize; ++s) {
    const int h = H(s);
    EXPECT_GE(h, previous) << s;
    previous = h;
    const TElemSizes sizes = Cal->SetSizesVsFont(s);
    EXPECT_EQ(sizes.TotalHeight, h) << s;
    // The layout: three edit-high rows, a grid of six rows of EditHeight - 1,
    // and 2 pixels above, between and below.
    EXPECT_EQ(h, 9 * sizes.EditHeight + 4) << s;
  }
  EXPECT_GT(H(7), H(6));
  EXPECT_GT(H(13), H(12));
  EXPECT_GT(H(51), H(50));
}

TEST_F(SelfSizingCalendarTest, TheHeightChoosesTheFontSize) {
  struct TCase {
    const char* What;
    int Height;
    int Size;
    TResizeState State;
    int HeightAfter;  // 0: the height stays as set
  };
  const TCase cases[] = {
      {"below H(6)", H(6) - 25, 6, rsMinimal, H(6)},
      {"between H(6) and H(7)", H(6) + 3, 6, rsMinimal, H(6)},
      {"exactly H(7)", H(7), 6, rsMinimal, H(6)},
      {"between H(12) and H(13)", (H(12) + H(13)) / 2, 12, rsNormal, 0},
      {"exactly H(13)", H(13), 12, rsNormal, 0},
      {"just above H(13)", H(13) + 1, 13, rsNormal, 0},
      {"exactly H(50)", H(50), 49, rsNormal, 0},
      {"just above H(50)", H(50) + 1, 51, rsMaximal, H(51)},
      {"far above H(51)", H(51) + 300, 51, rsMaximal, H(51)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The search alone, on a control without a window.
    TFullCalendarLight loose(nullptr);
    loose.SetHeight(c.Height);
    TResizeState state = rsNormal;
    EXPECT_EQ(loose.OptimalFontSize(state), c.Size);
    EXPECT_EQ(state, c.State);

    // The user's resize of a shown control.
    Cal->SetBounds(0, 0, 1100, c.Height);
    EXPECT_EQ(Cal->GetFont()->GetSize(), c.Size);
    EXPECT_EQ(Cal->GetHeight(), c.HeightAfter ? c.HeightAfter : c.Height);
    EXPECT_GE(Spare(), 0);
  }
}

TEST_F(SelfSizingCalendarTest, SnappingToTheLayoutHeightRunsTheWholeResizeNestedFirst) {
  const int h51 = H(51);
  Cal->Calls.clear();
  Cal->SetBounds(0, 0, 1100, h51 + 40);
  ASSERT_EQ(Cal->Calls.size(), 2u);
  EXPECT_EQ(Cal->Calls[0].Depth, 0);
  EXPECT_EQ(Cal->Calls[0].Height, h51 + 40);
  EXPECT_EQ(Cal->Calls[1].Depth, 1);
  EXPECT_EQ(Cal->Calls[1].Height, h51);
  // The outer resize went on with the snapped height: the rows fill it.
  EXPECT_EQ(Cal->GetHeight(), h51);
  const int bottom = Cal->YearSpin()->GetTop() + Cal->YearSpin()->GetHeight();
  const int c = Spare() / 5;
  EXPECT_EQ(Cal->DateEdit()->GetTop(), c + 2);
  EXPECT_GE(h51 - bottom, c + 2);
  EXPECT_LE(h51 - bottom, c + 4);

  // Inside the range the height stays: one WM_SIZE, nothing nested.
  Cal->Calls.clear();
  Cal->SetBounds(0, 0, 1100, H(20) + 1);
  ASSERT_EQ(Cal->Calls.size(), 1u);
  EXPECT_EQ(Cal->GetHeight(), H(20) + 1);

  // Setting the height it already snapped to resizes nothing.
  Cal->SetBounds(0, 0, 1100, h51);
  Cal->Calls.clear();
  Cal->SetBounds(0, 0, 1100, h51);
  EXPECT_TRUE(Cal->Calls.empty());
}

TEST_F(SelfSizingCalendarTest, ANarrowWidthIsRaisedToTheLayoutsMinimum) {
  struct TCase {
    const char* What;
    int Height;
    int Size;
  };
  // From size 8 (laid out for 209 pixels) to sizes that need more width: the
  // raise must use the minimum of the new font, not of the one before.
  for (const TCase& c : {TCase{"inside the range", (H(12) + H(13)) / 2, 12}, TCase{"at the top", H(51) + 5, 51},
                         TCase{"at the bottom", H(6) - 5, 6}}) {
    SCOPED_TRACE(c.What);
    Cal->SetBounds(0, 0, 209, (H(8) + H(9)) / 2);
    ASSERT_EQ(Cal->GetFont()->GetSize(), 8);
    Cal->SetBounds(0, 0, 60, c.Height);
    EXPECT_EQ(Cal->GetFont()->GetSize(), c.Size);
    EXPECT_GT(Cal->GetMinWidth(), 60);
    EXPECT_EQ(Cal->GetWidth(), Cal->GetMinWidth());
    // The children were laid out for the raised width.
    TCalendarLighted* grid = Cal->Calendar();
    EXPECT_EQ(grid->GetLeft(), (Cal->GetWidth() - grid->GetWidth()) / 2);
    EXPECT_EQ(Cal->DateEdit()->GetLeft(), (Cal->GetWidth() - Cal->DateEdit()->GetWidth()) / 2 - 2);
  }
  // A wide control keeps its width.
  Cal->SetBounds(0, 0, 700, (H(12) + H(13)) / 2);
  EXPECT_EQ(Cal->GetWidth(), 700);

  // Without a window the same holds when the resize is delivered by hand.
  TFullCalendarLight loose(nullptr);
  loose.SetBounds(0, 0, 60, (H(12) + H(13)) / 2);
  loose.Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(60, loose.GetHeight()));
  EXPECT_EQ(loose.GetFont()->GetSize(), 12);
  EXPECT_EQ(loose.GetWidth(), loose.GetMinWidth());
  EXPECT_EQ(loose.Calendar()->GetLeft(), (loose.GetWidth() - loose.Calendar()->GetWidth()) / 2);
}

TEST_F(SelfSizingCalendarTest, AParentResizesItThroughAlignClient) {
  Cal->SetAlign(alClient);
  Form->SetClientWidth(1100);
  Form->SetClientHeight((H(30) + H(31)) / 2);
  EXPECT_EQ(Cal->GetHeight(), (H(30) + H(31)) / 2);
  EXPECT_EQ(Cal->GetFont()->GetSize(), 30);
  Form->SetClientHeight(H(6) - 40);
  EXPECT_EQ(Cal->GetFont()->GetSize(), 6);
  EXPECT_EQ(Cal->GetHeight(), H(6));
}

TEST_F(SelfSizingCalendarTest, TheGridIsWidenedOnlyWhenAWholeColumnFits) {
  // Size 8 lays out within 209 pixels; a height between H(8) and H(9) keeps it.
  const int height = (H(8) + H(9)) / 2;
  struct TCase {
    int Width;
    int GridWidth;
  };
  for (const TCase& c : {TCase{209, 199}, TCase{210, 206}, TCase{212, 206}, TCase{213, 206}, TCase{214, 206}, TCase{216, 206},
                         TCase{217, 213}}) {
    SCOPED_TRACE(c.Width);
    Cal->SetBounds(0, 0, c.Width, height);
    ASSERT_EQ(Cal->GetFont()->GetSize(), 8);
    ASSERT_EQ(Cal->GetWidth(), c.Width);
    TCalendarLighted* grid = Cal->Calendar();
    EXPECT_EQ(grid->GetWidth(), c.GridWidth);
    EXPECT_EQ(grid->GetLeft(), (c.Width - c.GridWidth) / 2);
    for (int tag : {2, 4, 6}) EXPECT_EQ(Cal->ArrowButton(tag)->GetLeft(), grid->GetLeft()) << tag;
    for (int tag : {1, 3, 5}) {
      TButPanel* b = Cal->ArrowButton(tag);
      EXPECT_EQ(b->GetLeft() + b->GetWidth(), grid->GetLeft() + grid->GetWidth()) << tag;
    }
    const int editLeft = (c.Width - Cal->DateEdit()->GetWidth()) / 2 - 2;
    EXPECT_EQ(Cal->DateEdit()->GetLeft(), editLeft);
    EXPECT_EQ(Cal->MonthCombo()->GetLeft(), editLeft);
    EXPECT_EQ(Cal->YearSpin()->GetLeft(), editLeft);
  }
}

// The rows of a loose control whose spare pixels are known.
class FineAlignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cal.FineElemAlign();  // brings the grid to a height of 7k + 3
    Rows = Cal.Calendar()->GetHeight() + Cal.DateEdit()->GetHeight() + Cal.MonthCombo()->GetHeight() +
           Cal.YearSpin()->GetHeight() + 6;
  }

  THeadlessScreen Screen;
  TFullCalendarLight Cal{nullptr};
  int Rows = 0;
};

TEST_F(FineAlignTest, SparePixelsGoAboveBetweenAndBelowTheRows) {
  struct TCase {
    int Spare;
    int C, A, B;
    int Bottom;
  };
  const TCase cases[] = {
      {0, 0, 1, 1, 2},  {1, 0, 0, 2, 3},  {2, 0, 1, 1, 4},  {3, 0, 2, 1, 4},
      {4, 0, 2, 2, 4},  {12, 2, 1, 1, 6}, {24, 4, 2, 2, 8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Spare);
    Cal.SetHeight(Rows + c.Spare);
    Cal.FineElemAlign();
    TEdit* edit = Cal.DateEdit();
    TCalendarLighted* grid = Cal.Calendar();
    TComboBox* combo = Cal.MonthCombo();
    TSpinEdit* spin = Cal.YearSpin();
    EXPECT_EQ(edit->GetTop(), c.C + 2);
    EXPECT_EQ(grid->GetTop(), edit->GetTop() + edit->GetHeight() + c.C);
    EXPECT_EQ(combo->GetTop(), grid->GetTop() + grid->GetHeight() + c.C + c.A);
    EXPECT_EQ(spin->GetTop(), combo->GetTop() + combo->GetHeight() + c.C + c.B);
    EXPECT_EQ(Cal.GetHeight() - spin->GetTop() - spin->GetHeight(), c.Bottom);
    // Each button sits in its row.
    for (int tag : {1, 2}) EXPECT_EQ(Cal.ArrowButton(tag)->GetTop(), edit->GetTop());
    for (int tag : {3, 4}) EXPECT_EQ(Cal.ArrowButton(tag)->GetTop(), combo->GetTop());
    for (int tag : {5, 6}) EXPECT_EQ(Cal.ArrowButton(tag)->GetTop(), spin->GetTop());
  }
}

TEST_F(FineAlignTest, AShortControlLowersTheGridByWeeksAndStopsAtThreePixels) {
  TCalendarLighted* grid = Cal.Calendar();
  const int gridHeight = grid->GetHeight();
  const int fixed = Rows - gridHeight;  // the edit, drop-down and spin box with their gaps

  // Two weeks too high: the grid gives up exactly two rows.
  Cal.SetHeight(Rows - 10);
  Cal.FineElemAlign();
  EXPECT_EQ(grid->GetHeight(), gridHeight - 14);

  // The rows without the grid are higher than the control: the grid ends at 3
  // pixels, the remainder is negative and the gaps of r = 0 are used.
  Cal.SetHeight(fixed - 20);
  Cal.FineElemAlign();
  EXPECT_EQ(grid->GetHeight(), 3);
  const int spare = Cal.GetHeight() - 3 - fixed;
  ASSERT_LT(spare, 0);
  const int c = spare / 5;
  EXPECT_EQ(Cal.DateEdit()->GetTop(), c + 2);
  EXPECT_EQ(Cal.MonthCombo()->GetTop(), grid->GetTop() + 3 + c + 1);
  EXPECT_EQ(Cal.YearSpin()->GetTop(), Cal.MonthCombo()->GetTop() + Cal.MonthCombo()->GetHeight() + c + 1);

  // Even a control of no height at all ends the loop with nothing negative.
  Cal.SetHeight(0);
  Cal.FineElemAlign();
  EXPECT_EQ(grid->GetHeight(), 3);
  for (TControl* child : {static_cast<TControl*>(grid), static_cast<TControl*>(Cal.DateEdit()),
                          static_cast<TControl*>(Cal.MonthCombo()), static_cast<TControl*>(Cal.YearSpin())})
    EXPECT_GE(child->GetHeight(), 0);
}

TEST_F(SelfSizingCalendarTest, TheFirstPaintResizesOnceAndLaterPaintsDoNot) {
  auto* fresh = new TRecordingCalendar(Form.get());
  fresh->SetBounds(0, 0, 1100, (H(15) + H(16)) / 2);
  fresh->SetParent(Form.get());
  fresh->Calls.clear();  // whatever the platform sent while parenting
  EXPECT_EQ(fresh->GetFont()->GetSize(), 8);

  Screen.ProcessMessages();
  ASSERT_EQ(fresh->Calls.size(), 1u);
  EXPECT_EQ(fresh->Calls[0].WParam, SIZE_RESTORED);
  EXPECT_EQ(fresh->Calls[0].LParam, MakeLParam(1100, (H(15) + H(16)) / 2));
  EXPECT_EQ(fresh->GetFont()->GetSize(), 15);
  // The paint that followed showed the date.
  EXPECT_FALSE(fresh->DateEdit()->GetText().empty());

  fresh->Invalidate();
  Screen.ProcessMessages();
  fresh->Invalidate();
  Screen.ProcessMessages();
  EXPECT_EQ(fresh->Calls.size(), 1u);
}

TEST_F(SelfSizingCalendarTest, AResizeMeasuresOnCompositesThatNeverGetAWindowOrATimer) {
  auto countWindows = [] {
    TWindowSystem& ws = WindowSystem();
    int count = 0;
    std::vector<HWND> todo = ws.TopLevelWindows();
    while (!todo.empty()) {
      HWND w = todo.back();
      todo.pop_back();
      ++count;
      for (HWND child : ws.GetChildren(w)) todo.push_back(child);
    }
    return count;
  };
  const int before = countWindows();
  const int components = Cal->GetComponentCount();
  Cal->SetBounds(0, 0, 1100, H(51) + 10);
  EXPECT_EQ(countWindows(), before);
  EXPECT_FALSE(WindowSystem().NextTimerDue().has_value());
  // Every hidden composite was freed again.
  EXPECT_EQ(Cal->GetComponentCount(), components);
}

TEST_F(SelfSizingCalendarTest, LoadedLaysOutKeepsTheMinimumWidthAndRunsPendingMessages) {
  int delivered = 0;
  TMessageWindow probe([&](TMessage& m) {
    if (m.Msg == WM_USER) ++delivered;
  });

  TFullCalendarLight loaded(nullptr);
  TComponentAccess::SetState(&loaded, csLoading, true);
  loaded.GetFont()->SetSize(14);
  loaded.SetBounds(0, 0, 40, 300);
  PostMessage(probe.GetHandle(), WM_USER, 0, 0);

  loaded.Loaded();
  EXPECT_EQ(delivered, 1);
  EXPECT_FALSE(loaded.HasState(csLoading));
  // Laid out for the loaded font, which the search has not changed yet.
  EXPECT_EQ(loaded.GetFont()->GetSize(), 14);
  EXPECT_EQ(loaded.GetLayoutHeight(), loaded.YSize(14));
  EXPECT_EQ(loaded.GetWidth(), loaded.GetMinWidth());
  EXPECT_GT(loaded.GetWidth(), 40);
}


// A calendar on a form of its own, as an application holds one.
struct TFormWithCalendar {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TFullCalendarLight* Cal = nullptr;

  TFormWithCalendar(TAlign align, int width, int height, int left = 0) {
    Form->SetBounds(left, 0, width, height);
    Cal = new TFullCalendarLight(Form.get());
    Cal->SetParent(Form.get());
    Cal->SetAlign(align);
    Form->Show();
    // No child holds the focus, so that no caret or focus mark tells the
    // pictures of two forms apart.
    WindowSystem().SetFocus(Form->GetHandle());
    Application().ProcessMessages();
  }
  // Every arrow button and the grid lie inside the form's client area.
  void ExpectAllInside() const {
    const int right = Form->GetClientWidth();
    EXPECT_GE(Cal->GetLeft(), 0);
    EXPECT_LE(Cal->GetLeft() + Cal->GetWidth(), right);
    for (int tag = 1; tag <= 6; ++tag) {
      TButPanel* b = Cal->ArrowButton(tag);
      EXPECT_GE(Cal->GetLeft() + b->GetLeft(), 0) << "arrow " << tag;
      EXPECT_LE(Cal->GetLeft() + b->GetLeft() + b->GetWidth(), right) << "arrow " << tag;
    }
    TCalendarLighted* grid = Cal->Calendar();
    EXPECT_LE(Cal->GetLeft() + grid->GetLeft() + grid->GetWidth(), right);
  }
};

TEST(SelfSizingFit, AWidthSetByTheParentIsFitAndTheFontIsTheLargestThatFitsBoth) {
  THeadlessScreen screen;
  struct TCase {
    TAlign Align;
    int Width, Height;
  };
  for (const TCase& c : {TCase{alClient, 300, 330}, TCase{alClient, 400, 400}, TCase{alTop, 260, 600},
                         TCase{alBottom, 240, 500}, TCase{alClient, 900, 300}}) {
    SCOPED_TRACE(testing::Message() << "align " << c.Align << " " << c.Width << "x" << c.Height);
    TFormWithCalendar f(c.Align, c.Width, c.Height);
    TFullCalendarLight* cal = f.Cal;
    if (const char* keep = std::getenv("LC_TEST_PICTURES"))
      screen.SavePNG(f.Form.get(), std::string(keep) + "/fit-" + std::to_string(c.Align) + "-" +
                                       std::to_string(c.Width) + "x" + std::to_string(c.Height) + ".png");
    EXPECT_EQ(cal->GetWidth(), f.Form->GetClientWidth());
    f.ExpectAllInside();
    const int size = cal->GetFont()->GetSize();
    EXPECT_LE(cal->MeasureSize(size).MinWidth, cal->GetWidth());
    // The next size is too wide or too high.
    if (size < TFullCalendarLight::kMaxFontSize) {
      EXPECT_TRUE(cal->MeasureSize(size + 1).MinWidth > cal->GetWidth() ||
                  cal->MeasureSize(size + 1).LayoutHeight > cal->GetHeight());
    }
  }
  // Too narrow for any size: the smallest, and still no wider than the parent.
  TFormWithCalendar narrow(alClient, 90, 300);
  EXPECT_EQ(narrow.Cal->GetFont()->GetSize(), TFullCalendarLight::kMinFontSize);
  EXPECT_EQ(narrow.Cal->GetWidth(), narrow.Form->GetClientWidth());
}

TEST(SelfSizingFit, WithoutAFixedWidthTheHeightAloneChoosesAndTheControlWidens) {
  THeadlessScreen screen;
  // alRight: the control widens itself while its parent aligns it, and stays
  // against the right edge.
  TFormWithCalendar right(alRight, 900, 600);
  const int rightSize = right.Cal->GetFont()->GetSize();
  TResizeState state = rsNormal;
  EXPECT_EQ(right.Cal->OptimalFontSize(state), rightSize);
  EXPECT_GT(right.Cal->GetWidth(), 0);
  EXPECT_EQ(right.Cal->GetWidth(), right.Cal->GetMinWidth());
  EXPECT_EQ(right.Cal->GetLeft() + right.Cal->GetWidth(), right.Form->GetClientWidth());

  // alNone: a narrow control grows to the minimal width of the size found.
  TFormWithCalendar none(alNone, 900, 900);
  none.Cal->SetBounds(0, 0, 60, none.Cal->MeasureSize(12).LayoutHeight + 1);
  EXPECT_EQ(none.Cal->GetFont()->GetSize(), 12);
  EXPECT_EQ(none.Cal->GetWidth(), none.Cal->MeasureSize(12).MinWidth);
}

// What a form shows, pixel by pixel.
bool SamePicture(THeadlessScreen& screen, TForm* a, TForm* b, std::string& why) {
  auto pa = screen.Screenshot(a), pb = screen.Screenshot(b);
  if (pa->GetWidth() != pb->GetWidth() || pa->GetHeight() != pb->GetHeight()) {
    why = "sizes differ";
    return false;
  }
  for (int y = 0; y < pa->GetHeight(); ++y)
    for (int x = 0; x < pa->GetWidth(); ++x)
      if (pa->ScanLine(y)[x] != pb->ScanLine(y)[x]) {
        why = "pixel " + std::to_string(x) + "," + std::to_string(y);
        return false;
      }
  return true;
}

TEST(SelfSizingFit, TheLayoutForASizeDoesNotDependOnEarlierSizesNorOnKeptMeasurements) {
  THeadlessScreen screen;
  // One form keeps the measured layouts, one measures afresh every time, one
  // is made fresh at each size.
  TFormWithCalendar kept(alClient, 400, 400);
  TFormWithCalendar fresh(alClient, 400, 400);
  fresh.Cal->SetLayoutCache(false);
  const std::pair<int, int> steps[] = {{1200, 1000}, {400, 400}, {360, 380}, {320, 350}, {300, 330},
                                       {209, 209},   {640, 520}, {400, 400}};
  for (auto [w, h] : steps) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    kept.Form->SetBounds(0, 0, w, h);
    fresh.Form->SetBounds(0, 0, w, h);
    screen.ProcessMessages();
    TFormWithCalendar made(alClient, w, h);
    std::string why;
    EXPECT_TRUE(SamePicture(screen, kept.Form.get(), fresh.Form.get(), why)) << why;
    if (!SamePicture(screen, kept.Form.get(), made.Form.get(), why)) {
      ADD_FAILURE() << why;
      screen.SavePNG(kept.Form.get(), "/tmp/fit-kept.png");
      screen.SavePNG(made.Form.get(), "/tmp/fit-made.png");
    }
    EXPECT_EQ(kept.Cal->GetFont()->GetSize(), made.Cal->GetFont()->GetSize());
    kept.ExpectAllInside();
  }
}

TEST(SelfSizingFit, KeptMeasurementsFollowTheFontAndTheLocaleNames) {
  THeadlessScreen screen;
  TFormWithCalendar f(alNone, 1200, 1200);
  TFullCalendarLight* cal = f.Cal;
  const TFullCalendarLight::TSizeLayout plain = cal->MeasureSize(20);
  EXPECT_EQ(plain.LayoutHeight, cal->YSize(20));

  cal->GetFont()->SetStyle({fsBold});
  EXPECT_GT(cal->MeasureSize(20).MinWidth, plain.MinWidth);
  cal->GetFont()->SetStyle({});
  EXPECT_EQ(cal->MeasureSize(20).MinWidth, plain.MinWidth);

  const std::string january = FormatSettings().LongMonthNames[1];
  FormatSettings().LongMonthNames[1] = "A month name far longer than any other";
  EXPECT_GT(cal->MeasureSize(20).MinWidth, plain.MinWidth);
  FormatSettings().LongMonthNames[1] = january;
  EXPECT_EQ(cal->MeasureSize(20).MinWidth, plain.MinWidth);
}

TEST(SelfSizingKeys, TheCalendarFollowsTheGridsKeysAndShowsWhereTheFocusIs) {
  THeadlessScreen screen;
  TFormWithCalendar f(alClient, 400, 400);
  TFullCalendarLight* cal = f.Cal;
  cal->SetDate(EncodeDate(2026, 1, 31));
  screen.ProcessMessages();
  auto before = screen.Screenshot(f.Form.get());
  TCalendarLighted* grid = cal->Calendar();
  screen.Focus(grid);
  auto after = screen.Screenshot(f.Form.get());
  bool differs = false;
  for (int y = 0; y < before->GetHeight() && !differs; ++y)
    for (int x = 0; x < before->GetWidth() && !differs; ++x) differs = before->ScanLine(y)[x] != after->ScanLine(y)[x];
  EXPECT_TRUE(differs) << "the focused grid looks like the unfocused one";

  int changes = 0;
  cal->SetOnChange([&](TObject*) { ++changes; });
  struct TStep {
    unsigned Key;
    TShiftState Shift;
    TDateTime Date;
  };
  for (const TStep& s : {TStep{VK_NEXT, {}, EncodeDate(2026, 2, 28)}, TStep{VK_NEXT, {ssCtrl}, EncodeDate(2027, 2, 28)},
                         TStep{VK_HOME, {}, EncodeDate(2027, 2, 1)}, TStep{VK_PRIOR, {}, EncodeDate(2027, 1, 1)},
                         TStep{VK_END, {}, EncodeDate(2027, 1, 31)}}) {
    SCOPED_TRACE(DateToStr(s.Date));
    changes = 0;
    screen.PressKey(s.Key, s.Shift);
    EXPECT_EQ(cal->GetDate(), s.Date);
    EXPECT_EQ(changes, 1);
    std::uint16_t y = 0, m = 0, d = 0;
    DecodeDate(s.Date, y, m, d);
    EXPECT_EQ(cal->MonthCombo()->GetItemIndex(), m - 1);
    EXPECT_EQ(cal->DateEdit()->GetText(), DateToStr(s.Date));
  }
  cal->SetOnChange(nullptr);
}

TEST(SelfSizingFit, TheDemosFormShowsTheWholeCalendarAtEverySize) {
  // The demo's arrangement: a status line at the bottom, the calendar filling
  // the rest.
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 330);
  auto* status = new TPanel(form.get());
  status->SetParent(form.get());
  status->SetAlign(alBottom);
  status->SetHeight(44);
  auto* cal = new TFullCalendarLight(form.get());
  cal->SetParent(form.get());
  cal->SetAlign(alClient);
  form->Show();
  screen.ProcessMessages();
  const char* keep = std::getenv("LC_TEST_PICTURES");
  // Sized by code, and by the window system as a maximise and a restore or a
  // person's corner drag do it (the form follows its window).
  struct TSize {
    int Width, Height;
    bool ByWindow;
  };
  const TSize sizes[] = {{300, 330, false}, {400, 400, false}, {1600, 1200, false}, {400, 400, false},
                         {1600, 1200, true}, {400, 400, true},  {300, 330, true},    {209, 260, false}};
  int step = 0;
  for (auto [w, h, byWindow] : sizes) {
    SCOPED_TRACE(testing::Message() << w << "x" << h << (byWindow ? " by the window system" : " by code"));
    if (byWindow)
      WindowSystem().MoveWindow(form->GetHandle(), Bounds(0, 0, w, h));
    else
      form->SetBounds(0, 0, w, h);
    screen.ProcessMessages();
    ASSERT_EQ(form->GetWidth(), w);
    if (keep) screen.SavePNG(form.get(), std::string(keep) + "/demo-" + std::to_string(step++) + ".png");
    EXPECT_EQ(cal->GetLeft() + cal->GetWidth(), form->GetClientWidth());
    const int right = form->GetClientWidth();
    for (int tag = 1; tag <= 6; ++tag) {
      TButPanel* b = cal->ArrowButton(tag);
      EXPECT_GE(b->GetLeft(), 0) << tag;
      EXPECT_LE(cal->GetLeft() + b->GetLeft() + b->GetWidth(), right) << tag;
      EXPECT_LE(cal->GetTop() + b->GetTop() + b->GetHeight(), status->GetTop()) << tag;
    }
    // Sunday's column ends inside the form.
    TCalendarLighted* grid = cal->Calendar();
    EXPECT_LE(cal->GetLeft() + grid->GetLeft() + grid->CellRect(6, 0).Right, right);
    EXPECT_EQ(grid->GetCellText(6, 0), FormatSettings().ShortDayNames[1]);
  }
}

TEST(SelfSizingFit, EveryMonthCanBePickedWithTheMouseAtSmallSizes) {
  THeadlessScreen screen;
  for (auto [w, h] : {std::pair{300, 330}, std::pair{209, 209}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    TFormWithCalendar f(alClient, w, h);
    f.Cal->SetDate(EncodeDate(2026, 6, 10));
    screen.ProcessMessages();
    TComboBox* combo = f.Cal->MonthCombo();
    for (int month : {12, 1, 7}) {
      SCOPED_TRACE(month);
      screen.Wait(1000);
      screen.Click(combo);
      TComboListBox* list = combo->GetListBox();
      ASSERT_NE(list, nullptr);
      EXPECT_GE(list->GetTop(), 0);
      EXPECT_LE(list->GetTop() + list->GetHeight(), f.Form->GetClientHeight());
      EXPECT_FALSE(list->ItemRect(combo->GetItemIndex()).IsEmpty());  // the current month shows
      if (const char* keep = std::getenv("LC_TEST_PICTURES"))
        screen.SavePNG(f.Form.get(), std::string(keep) + "/months-" + std::to_string(w) + ".png");
      // The wheel over the list brings the month into view.
      const TPoint over = WindowSystem().ClientToTopLevel(list->GetHandle(), {5, 5});
      for (int turn = 0; turn < 6 && list->ItemRect(month - 1).IsEmpty(); ++turn) {
        WindowSystem().InjectMouseWheel(f.Form->GetHandle(), over, month == 1 ? 120 : -120);
        screen.ProcessMessages();
      }
      TRect r = list->ItemRect(month - 1);
      ASSERT_FALSE(r.IsEmpty());
      screen.Click(list, r.Left + 5, (r.Top + r.Bottom) / 2);
      std::uint16_t y = 0, m = 0, d = 0;
      DecodeDate(f.Cal->GetDate(), y, m, d);
      EXPECT_EQ(m, month);
    }
  }
}

// Counts the hidden composites its font search makes.
class TCountingCalendar : public TFullCalendarLight {
 public:
  using TFullCalendarLight::TFullCalendarLight;
  int Hidden = 0;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // Told while the new component is still being built: its owner says
    // whose it is, not yet its class.
    if (operation == TOperation::opInsert && component->GetOwner() == this) ++Hidden;
    TFullCalendarLight::Notification(component, operation);
  }
};

TEST(SelfSizingFit, EachSizeIsMeasuredOnceAndTheNestedResizeMeasuresNothing) {
  THeadlessScreen screen;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 1200, 1200);
  auto* cal = new TCountingCalendar(form.get());
  cal->SetParent(form.get());
  form->Show();
  screen.ProcessMessages();
  const int made = cal->Hidden;  // its own children and the first paint's search
  cal->SetBounds(0, 0, 1100, 2000);  // ends at 51 and snaps: a nested resize
  EXPECT_EQ(cal->GetFont()->GetSize(), TFullCalendarLight::kMaxFontSize);
  EXPECT_GT(cal->Hidden, made);
  EXPECT_LE(cal->Hidden - made, TFullCalendarLight::kMaxFontSize - TFullCalendarLight::kMinFontSize + 1);
  const int first = cal->Hidden;
  for (int h : {300, 700, 2000, 209, 400}) cal->SetBounds(0, 0, 1100, h);
  EXPECT_EQ(cal->Hidden, first);
  // Another face is measured afresh, once.
  cal->GetFont()->SetStyle({fsBold});
  cal->SetBounds(0, 0, 1100, 401);
  const int bold = cal->Hidden;
  EXPECT_GT(bold, first);
  cal->SetBounds(0, 0, 1100, 400);
  EXPECT_EQ(cal->Hidden, bold);
}

}  // namespace
}  // namespace Zarcldrr
