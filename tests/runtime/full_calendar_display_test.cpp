// The composite as it shows itself: the once-only report at the first paint,
// the year box range, focus across its children, the layout it takes from its
// font, the lit-date relay, its pixels, and its children's order of birth and
// death.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

using FullCalendarDisplay = FullCalendarOnForm;

TEST_F(FullCalendarDisplay, TheFirstPaintReportsTheDateOnceAtRunTimeOnly) {
  // The fixture's composite reported its date at the first paint, once.
  EXPECT_EQ(Cal->GetDate(), Moment());  // the moment of construction, time of day included
  EXPECT_EQ(Cal->DateEdit()->GetText(), "6/15/2005");
  EXPECT_EQ(Cal->MonthCombo()->GetItems()->GetCount(), 12);
  Cal->Invalidate();
  Screen.ProcessMessages();
  EXPECT_EQ(Changes, 0);

  // A handler assigned after the first paint is called by the next paint.
  auto* late = new TFullCalendarAncestor(Form.get());
  late->SetParent(Form.get());
  late->SetLeft(0);
  Screen.ProcessMessages();
  int lateChanges = 0;
  late->SetOnChange([&](TObject* sender) {
    EXPECT_EQ(sender, late);
    ++lateChanges;
  });
  EXPECT_EQ(lateChanges, 0);
  late->Invalidate();
  Screen.ProcessMessages();
  EXPECT_EQ(lateChanges, 1);
  late->Invalidate();
  Screen.ProcessMessages();
  EXPECT_EQ(lateChanges, 1);

  // In the designer no paint reports it.
  auto* designed = new TFullCalendarAncestor(Form.get());
  designed->SetDesigning(true);
  designed->SetParent(Form.get());
  int designedChanges = 0;
  designed->SetOnChange([&](TObject*) { ++designedChanges; });
  Screen.ProcessMessages();
  designed->Invalidate();
  Screen.ProcessMessages();
  EXPECT_EQ(designedChanges, 0);
}

TEST_F(FullCalendarDisplay, PaintingNeverReachesTheNavigation) {
  Cal->SetDate(D(2005, 3, 31));
  Changes = 0;
  for (int i = 0; i < 3; ++i) {
    Cal->Invalidate();
    Screen.ProcessMessages();
  }
  EXPECT_EQ(Changes, 0);
  ExpectShows(D(2005, 3, 31));
  // A date of 0 becomes today at midnight.
  Cal->SetDate(0);
  EXPECT_EQ(Cal->GetDate(), D(2005, 6, 15));
}

TEST_F(FullCalendarDisplay, SetDateReportsOnlyARealChangeAndLoadingOpensOnToday) {
  Cal->SetDate(D(2005, 3, 31));
  EXPECT_EQ(Changes, 1);
  Cal->SetDate(D(2005, 3, 31));
  EXPECT_EQ(Changes, 1);
  Cal->SetLoading(true);
  Cal->SetDate(D(1999, 1, 1));
  Cal->SetLoading(false);
  EXPECT_EQ(Cal->GetDate(), D(2005, 6, 15));
  EXPECT_EQ(Changes, 2);
}

TEST_F(FullCalendarDisplay, SpinYearWidensOnlyTheCrossedBound) {
  TSpinEdit* spin = Cal->YearSpin();
  ASSERT_EQ(spin->GetMinValue(), 1999);
  ASSERT_EQ(spin->GetMaxValue(), 2011);
  Cal->SetSpinYear(2003);
  EXPECT_EQ(spin->GetValue(), 2003);
  EXPECT_EQ(Cal->GetYearRange(), 5);
  Cal->SetSpinYear(1990);
  EXPECT_EQ(spin->GetMinValue(), 1990);
  EXPECT_EQ(spin->GetMaxValue(), 2011);
  EXPECT_EQ(spin->GetText(), "1990");
  EXPECT_EQ(Cal->GetYearRange(), 16);
  Cal->SetSpinYear(2020);
  EXPECT_EQ(spin->GetMinValue(), 1990);
  EXPECT_EQ(spin->GetMaxValue(), 2020);
  EXPECT_EQ(Cal->GetYearRange(), 16);

  // Later refreshes leave the range alone.
  Cal->SetDate(D(2005, 6, 1));
  EXPECT_EQ(spin->GetMinValue(), 1990);
  EXPECT_EQ(spin->GetMaxValue(), 2020);

  // SetYearRange moves both bounds around the current year, not the value.
  Cal->SetYearRange(3);
  EXPECT_EQ(spin->GetMinValue(), 2002);
  EXPECT_EQ(spin->GetMaxValue(), 2008);
  EXPECT_EQ(spin->GetValue(), 2005);
}

TEST_F(FullCalendarDisplay, FocusEntersAndLeavesTheGroupOnce) {
  int enters = 0, exits = 0;
  Cal->SetOnEnter([&](TObject* sender) {
    EXPECT_EQ(sender, Cal);
    ++enters;
  });
  Cal->SetOnExit([&](TObject* sender) {
    EXPECT_EQ(sender, Cal);
    ++exits;
  });
  ASSERT_TRUE(Outside->Focused());
  Screen.Focus(Cal->DateEdit());
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(Cal->Focused());
  ClickDay(12);
  Screen.Focus(Cal->MonthCombo());
  Screen.Focus(Cal->YearSpin());
  Screen.Focus(Cal->DateEdit());
  Screen.Focus(Cal->YearSpin());
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  Screen.Tab();  // out of the year box: the last control of the group
  EXPECT_TRUE(Outside->Focused());
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(Cal->Focused());
  // Leaving from the grid goes the same way.
  ClickDay(13);
  Screen.Focus(Outside);
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(exits, 2);

  // Without an OnEnter handler the mark is never set, and OnExit still comes.
  Cal->SetOnEnter(nullptr);
  ClickDay(14);
  EXPECT_FALSE(Cal->Focused());
  Screen.Focus(Outside);
  EXPECT_EQ(exits, 3);

  // SetFocus puts the caret into the date edit.
  Cal->SetFocus();
  Screen.ProcessMessages();
  EXPECT_TRUE(Cal->DateEdit()->Focused());
}

TEST_F(FullCalendarDisplay, LaysTheChildrenOutForA209WideComposite) {
  ASSERT_EQ(Cal->GetWidth(), 209);
  ASSERT_EQ(Cal->GetHeight(), 209);
  const int W7 = 203;
  TEdit* edit = Cal->DateEdit();
  TCalendarLighted* grid = Cal->Calendar();
  TComboBox* combo = Cal->MonthCombo();
  TSpinEdit* spin = Cal->YearSpin();
  auto right = [](TControl* c) { return c->GetLeft() + c->GetWidth(); };
  auto bottom = [](TControl* c) { return c->GetTop() + c->GetHeight(); };

  EXPECT_EQ(edit->GetTop(), 2);
  EXPECT_EQ(edit->GetLeft(), (W7 - edit->GetWidth()) / 2);
  EXPECT_EQ(grid->GetLeft(), 4);
  EXPECT_EQ(right(grid), W7);
  EXPECT_EQ(grid->GetTop(), bottom(Arrow(1)) + 2);
  EXPECT_EQ(grid->GetHeight(), 6 * (edit->GetHeight() - 1));
  EXPECT_EQ(combo->GetTop(), bottom(grid) + 2);
  EXPECT_EQ(spin->GetTop(), bottom(Arrow(3)) + 2);  // from the month buttons, not the drop-down
  for (TControl* c : std::vector<TControl*>{combo, spin}) {
    EXPECT_EQ(c->GetLeft(), edit->GetLeft());
    EXPECT_EQ(c->GetWidth(), edit->GetWidth());
  }
  const TControl* rows[] = {edit, combo, spin};
  for (int row = 0; row < 3; ++row) {
    TButPanel* next = Arrow(1 + 2 * row);
    TButPanel* prev = Arrow(2 + 2 * row);
    EXPECT_EQ(right(next), W7) << row;
    EXPECT_EQ(next->GetLeft(), right(edit) + 2) << row;
    EXPECT_EQ(prev->GetLeft(), 4) << row;
    EXPECT_EQ(right(prev), edit->GetLeft()) << row;
    EXPECT_EQ(next->GetTop(), rows[row]->GetTop()) << row;
    EXPECT_EQ(prev->GetTop(), rows[row]->GetTop()) << row;
    // Day and month buttons are as high as the edit, year buttons as the spin box.
    const int height = row == 2 ? spin->GetHeight() : edit->GetHeight();
    EXPECT_EQ(next->GetHeight(), height) << row;
    EXPECT_EQ(prev->GetHeight(), height) << row;
  }
  EXPECT_EQ(Cal->GetLayoutHeight(), bottom(Arrow(6)) + 2);

  const TElemSizes S = Cal->SetSizesVsFont(Cal->GetFont()->GetSize());
  EXPECT_EQ(S.EditHeight, edit->GetHeight());
  EXPECT_EQ(S.EditWidth, edit->GetWidth());
  EXPECT_EQ(S.TotalHeight, 3 * S.EditHeight + 7 * S.EditHeight + 17);
  EXPECT_EQ(Cal->GetMinWidth(), std::max(S.EditWidth + 68, S.GridWidth + 4));
}

TEST_F(FullCalendarDisplay, TheMinimalWidthFollowsTheWiderOfTextAndGrid) {
  // Long day names make the grid the wider need; long month names the text.
  FormatSettings().ShortDayNames = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  Cal->SetElems();
  TElemSizes S = Cal->SetSizesVsFont(8);
  ASSERT_GT(S.GridWidth + 4, S.EditWidth + 68);
  EXPECT_EQ(Cal->GetMinWidth(), S.GridWidth + 4);
  FormatSettings().ShortDayNames = {"", "S", "M", "T", "W", "T", "F", "S"};
  Cal->SetElems();
  S = Cal->SetSizesVsFont(8);
  ASSERT_LT(S.GridWidth + 4, S.EditWidth + 68);
  EXPECT_EQ(Cal->GetMinWidth(), S.EditWidth + 68);
}

TEST_F(FullCalendarDisplay, TheArrowSizeFollowsTheEditHeight) {
  struct {
    const char* Font;
    int Size;
    int EditHeight;
    int Arrow;
  } cases[] = {
      {"DejaVu Sans", 8, 22, 16}, {"DejaVu Sans", 7, 20, 16}, {"Noto Sans Mono", 5, 19, 12},
      {"DejaVu Sans", 6, 18, 12}, {"DejaVu Sans", 4, 15, 8},  {"DejaVu Sans", 3, 13, 6},
  };
  for (auto c : cases) {
    Cal->GetFont()->SetName(c.Font);
    Cal->GetFont()->SetSize(c.Size);
    Cal->SetWidth(Cal->GetWidth() == 209 ? 210 : 209);  // a font change waits for the next resize
    const std::string what = std::string(c.Font) + " " + std::to_string(c.Size);
    EXPECT_EQ(Cal->DateEdit()->GetHeight(), c.EditHeight) << what;
    EXPECT_EQ(Cal->GetArrowSize(), c.Arrow) << what;
    EXPECT_EQ(Arrow(1)->GetGlyph()->GetWidth(), c.Arrow) << what;
    EXPECT_EQ(Arrow(6)->GetGlyph()->GetHeight(), c.Arrow) << what;
  }
}

TEST_F(FullCalendarDisplay, PaintsBlueArrowsAndTheSelectedLitDay) {
  Cal->SetDate(D(2005, 6, 15));
  // The glyph sits at the button's centre; its triangle spans x 3 to 10.
  for (int tag = 1; tag <= 6; ++tag) {
    TButPanel* b = Arrow(tag);
    const int gx = b->GetWidth() / 2 - 8;
    const int gy = b->GetHeight() / 2 - 8;
    EXPECT_EQ(Screen.Pixel(b, gx + 6, gy + 7), ColorToPixel(clBlue)) << tag;
    EXPECT_EQ(Screen.Pixel(b, gx + 14, gy + 7), ColorToPixel(Cal->GetColor())) << tag;
  }
  TCalendarLighted* grid = Cal->Calendar();
  TPoint p = DayPoint(15);
  const TRect cell = grid->CellRect(0, 0);
  const int inset = (cell.Right - cell.Left) / 2 - 2;  // clear of the day number
  EXPECT_EQ(Screen.Pixel(grid, p.X - inset, p.Y), ColorToPixel(clHighlight));
  Cal->AddDate(D(2005, 6, 15));
  Cal->AddDate(D(2005, 6, 8));
  grid->Invalidate();
  EXPECT_EQ(Screen.Pixel(grid, p.X - inset, p.Y), ColorToPixel(kDefaultColorLightSelect));
  TPoint q = DayPoint(8);
  EXPECT_EQ(Screen.Pixel(grid, q.X - inset, q.Y), ColorToPixel(kDefaultColorLight));
  TPoint sunday = DayPoint(12);
  EXPECT_EQ(Screen.Pixel(grid, sunday.X - inset, sunday.Y), ColorToPixel(kDefaultColorSunday));
  // A colour written to the composite reaches the grid.
  Cal->SetColorLight(clRed);
  EXPECT_EQ(Screen.Pixel(grid, q.X - inset, q.Y), ColorToPixel(clRed));
}

TEST_F(FullCalendarDisplay, TheLitListRelayReportsOnlyRealListChanges) {
  int listChanges = 0, clears = 0;
  Cal->SetOnListChange([&](TObject* sender) {
    EXPECT_EQ(sender, Cal);
    ++listChanges;
  });
  Cal->SetOnClear([&](TObject* sender) {
    EXPECT_EQ(sender, Cal);
    ++clears;
  });
  Cal->SetDate(D(2005, 6, 15));
  Changes = 0;
  Cal->AddDate(D(2005, 6, 3) + 0.5);
  EXPECT_EQ(listChanges, 1);
  Cal->AddDate(D(2005, 6, 3));  // already listed
  Cal->RemoveDate(D(2005, 6, 4));  // never listed
  EXPECT_EQ(listChanges, 1);
  Cal->AddDate(D(2005, 6, 1));
  EXPECT_EQ(Cal->CountDate(), 2);
  EXPECT_EQ(Cal->GetDateFromList(0), D(2005, 6, 1));
  EXPECT_TRUE(Cal->DateIsInList(D(2005, 6, 3) + 0.9));
  Cal->RemoveDate(D(2005, 6, 3));
  EXPECT_EQ(listChanges, 3);
  Cal->Clear();
  Cal->Clear();  // also on an empty list
  EXPECT_EQ(clears, 2);
  EXPECT_EQ(listChanges, 3);
  EXPECT_EQ(Cal->CountDate(), 0);
  // Listing never moves the date nor reports it, and the grid still reaches
  // the navigation afterwards.
  EXPECT_EQ(Changes, 0);
  ExpectShows(D(2005, 6, 15));
  ClickDay(22);
  EXPECT_EQ(Cal->GetDate(), D(2005, 6, 22));
  EXPECT_EQ(Changes, 1);
}

TEST_F(FullCalendarDisplay, TheRelayTakesTheFloorOfADayAndABulkListReportsOnce) {
  int listChanges = 0;
  Cal->SetOnListChange([&](TObject*) { ++listChanges; });
  Cal->SetDate(D(2005, 6, 15));
  Changes = 0;
  // Days before 30 December 1899 count as their Floor, as the list keeps them.
  Cal->AddDate(-2.0);
  Cal->AddDate(-1.25);  // the same day -2
  EXPECT_EQ(listChanges, 1);
  Cal->RemoveDate(-1.5);
  EXPECT_EQ(listChanges, 2);
  Cal->RemoveDate(-2.0);  // gone already
  EXPECT_EQ(listChanges, 2);
  EXPECT_EQ(Cal->CountDate(), 0);

  const std::vector<TDateTime> days = {D(2005, 6, 3), D(2005, 6, 1) + 0.7, D(2005, 6, 3) + 0.2, -0.5};
  Cal->AddDates(days);
  EXPECT_EQ(listChanges, 3);
  ASSERT_EQ(Cal->CountDate(), 3);
  EXPECT_EQ(Cal->GetDateFromList(0), -1.0);
  EXPECT_EQ(Cal->GetDateFromList(1), D(2005, 6, 1));
  EXPECT_EQ(Cal->GetDateFromList(2), D(2005, 6, 3));
  // Nothing new, or nothing at all: no report. A grid handler detached before
  // (a rejected typed text leaves it so) reaches the navigation again.
  Cal->Calendar()->SetOnChange(nullptr);
  Cal->AddDates(days);
  Cal->AddDates({});
  EXPECT_EQ(listChanges, 3);
  EXPECT_EQ(Changes, 0);
  ClickDay(22);
  EXPECT_EQ(Cal->GetDate(), D(2005, 6, 22));
  EXPECT_EQ(Changes, 1);
}

TEST_F(FullCalendarDisplay, GridClicksAreRelayedWithTheCompositeAsSender) {
  Cal->SetDate(D(2005, 6, 15));
  std::vector<std::pair<TDateTime, TMouseButton>> clicks;
  std::vector<TDateTime> doubles;
  Cal->SetOnDateClick([&](TObject* sender, TDateTime d, TMouseButton b) {
    EXPECT_EQ(sender, Cal);
    clicks.push_back({d, b});
  });
  Cal->SetOnDateDblClick([&](TObject* sender, TDateTime d) {
    EXPECT_EQ(sender, Cal);
    doubles.push_back(d);
  });
  TPoint p = DayPoint(9);
  Screen.Click(Cal->Calendar(), p.X, p.Y, mbRight);
  Screen.Wait(600);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].first, D(2005, 6, 9));
  EXPECT_EQ(clicks[0].second, mbRight);
  EXPECT_EQ(Cal->GetDate(), D(2005, 6, 15));  // a right press selects nothing
  Screen.DoubleClick(Cal->Calendar(), p.X, p.Y);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0], D(2005, 6, 9));  // the composite's date, which the first press moved
}

// Records the order in which the children it watches are freed.
class TFreeSpy : public TComponent {
 public:
  TFreeSpy() : TComponent(nullptr) {}
  std::vector<TComponent*> Freed;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Freed.push_back(component);
  }
};

TEST_F(FullCalendarDisplay, ChildrenAreBornInAFixedOrderTabInVisualOrderAndAreFreedInAFixedOrder) {
  std::vector<TComponent*> expectedBirth = {Cal->MonthCombo(), Cal->Calendar(), Cal->YearSpin(), Cal->DateEdit()};
  for (int tag = 1; tag <= 6; ++tag) expectedBirth.push_back(Arrow(tag));
  expectedBirth.push_back(Cal->RepeatTimer());
  ASSERT_EQ(Cal->GetComponentCount(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Cal->GetComponent(i), expectedBirth[i]) << i;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Cal->GetControl(i), expectedBirth[i]) << i;
  // Top to bottom as laid out: the date edit, the grid, the month, the year.
  const std::vector<TWinControl*> tabOrder = {Cal->DateEdit(), Cal->Calendar(), Cal->MonthCombo(), Cal->YearSpin()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tabOrder[i]->GetTabOrder(), i) << i;
    if (i > 0) {
      EXPECT_LT(tabOrder[i - 1]->GetTop(), tabOrder[i]->GetTop()) << i;
    }
  }
  for (int tag = 1; tag <= 6; ++tag) EXPECT_EQ(Arrow(tag)->GetTag(), tag);
  EXPECT_FALSE(Cal->RepeatTimer()->GetEnabled());

  TFreeSpy spy;
  for (TComponent* c : expectedBirth) c->FreeNotification(&spy);
  // Destroyed with a button held and its repeat timer running.
  Screen.Press(Arrow(3), 20, 10);
  ASSERT_NE(Arrow(3)->GetTimerId(), 0u);
  delete Cal;
  Cal = nullptr;
  // Buttons from Tag 6 down, then edit, spin box, grid, drop-down, timer.
  std::vector<TComponent*> expectedDeath;
  for (int i : {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10}) expectedDeath.push_back(expectedBirth[i]);
  EXPECT_EQ(spy.Freed, expectedDeath);
  Screen.Release();
  Screen.Wait(1000);  // no timer of a freed button fires
}

}  // namespace
}  // namespace Zarcldrr
