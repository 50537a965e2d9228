// What people met first in the designer: a stored date kept, a surface that
// stays drawn, nothing lost to a failed open or an unasked discard, quick
// clicks, placement, the inspector's scroll bar and the status line.
#include "tests/designer_app/designer_fixture.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "apps/designer/design_chrome.h"
#include "apps/designer/designer_tour.h"
#include "apps/designer/file_dialog.h"
#include "apps/designer/form_clipboard.h"
#include "apps/designer/tab_order_dialog.h"
#include "platform/classes/form_file.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/designer/palette.h"
#include "platform/system/dates.h"
#include "platform/winapi/winapi.h"
#include "runtime/data_aware_calendars.h"

namespace designer::test {
namespace {

TEST_F(DesignerWorkflow, TheDateSetIsKeptOnReopeningAndAnUneditedFormSavesByteForByte) {
  TComponent* cal = person->Drop("ZARComps", "TFullCalendarLight", 16, 16);
  person->Drop("Data Access", "TTable", 300, 24);
  ASSERT_NE(cal, nullptr);
  person->ClickComponent(cal);
  ASSERT_TRUE(person->Type("Date", "7/4/2026"));
  const std::filesystem::path file = dir / "dated.lfm";
  person->Command("Save As", file.string());
  const std::string saved = Read(file);
  person->Command("New");
  person->Command("Open", file.string());
  auto* back = dynamic_cast<Zarcldrr::TFullCalendarLight*>(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetDate(), EncodeDate(2026, 7, 4));
  person->Command("Save");
  EXPECT_EQ(Read(file), saved);

  // A file with nothing but the calendar's date in it.
  const std::filesystem::path small = dir / "small.lfm";
  std::ofstream(small) << "object Form1: TForm\n  object FullCalendarLight1: TFullCalendarLight\n    Date = 38416.0\n  end\nend\n";
  person->Command("Open", small.string());
  back = dynamic_cast<Zarcldrr::TFullCalendarLight*>(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_NE(back, nullptr) << window->StatusText();
  EXPECT_EQ(back->GetDate(), 38416.0);
  EXPECT_EQ(back->DateEdit()->GetText(), DateToStr(38416.0));
}

TEST_F(DesignerWorkflow, DesignedCalendarsStayDrawnWholeAndNeverTakeTheFocus) {
  TComponent* a = person->Drop("ZARComps", "TFullCalendarLight", 8, 8);
  ExpectWhole("the first drop");
  TComponent* b = person->Drop("ZARComps", "TFullCalendarLight", 232, 8);
  ASSERT_TRUE(a && b);
  ExpectWhole("the second drop");
  auto* first = dynamic_cast<Zarcldrr::TFullCalendarLight*>(a);
  screen.Click(Form(), 460, 300);
  ExpectWhole("a click on the form");
  person->ClickComponent(a);
  ExpectWhole("a click on the first calendar");
  person->ClickComponent(b, true);
  ExpectWhole("Shift+click on the second");
  screen.Click(first->MonthCombo(), 10, 10);
  ExpectWhole("a click on the first one's month box");
  screen.Tab();
  ExpectWhole("Tab");
  person->Drag(4, 300, 470, 320);  // a band below both: the form
  person->Drag(2, 2, 470, 240);
  EXPECT_EQ(window->Designer().Selection().size(), 2u);
  ExpectWhole("a rubber band round both");
  Form()->Hide();
  Form()->Show();
  ExpectWhole("hiding and showing the form");
  // A click where the first calendar is still reaches it: Delete removes it.
  person->ClickComponent(a);
  screen.PressKey(VK_DELETE);
  EXPECT_EQ(Form()->FindComponent("FullCalendarLight1"), nullptr);
  ExpectWhole("Delete");
  // A form opened from its file shows with nothing of it focused.
  const std::filesystem::path file = dir / "two.lfm";
  person->Command("Save As", file.string());
  person->Command("New");
  person->Command("Open", file.string());
  ExpectWhole("Open");
}

TEST_F(DesignerWorkflow, AFailedOpenLeavesTheDocumentAndItsFileNameAsTheyWere) {
  const std::filesystem::path bad = dir / "broken.lfm";
  const std::string broken = "object Form1: TForm\n  Left = oops\nend\n";
  std::ofstream(bad) << broken;
  person->Drop("ZARComps", "TFullCalendarLight", 16, 16);
  const std::string before = window->Designer().FormText();
  answer = TSaveChoice::Discard;
  person->Command("Open", bad.string());
  EXPECT_NE(window->StatusText().find("Line 2"), std::string::npos) << window->StatusText();
  EXPECT_EQ(window->Designer().FormText(), before);
  EXPECT_TRUE(window->Designer().GetModified());
  EXPECT_EQ(window->FileEdit()->GetText(), "");
  // Save asks where (the form has no file yet) and never writes the broken file.
  askedFile.clear();
  person->Command("Save");
  EXPECT_EQ(Read(bad), broken);
  const std::filesystem::path good = dir / "good.lfm";
  askedFile = good.string();
  person->Command("Save");
  EXPECT_EQ(Read(good), before) << window->StatusText();
  // With a file of its own, the document keeps it.
  person->Command("Open", bad.string());
  EXPECT_EQ(window->Designer().FileName(), good.string());
  EXPECT_EQ(window->FileEdit()->GetText(), good.string());
  person->Command("Save");
  EXPECT_EQ(Read(bad), broken);
}

TEST_F(DesignerWorkflow, NewOpenAndClosingAskBeforeUnsavedWorkIsDropped) {
  const std::filesystem::path file = dir / "mine.lfm", other = dir / "other.lfm";
  std::ofstream(other) << "object Form1: TForm\n  Caption = 'Other'\nend\n";
  struct TCase {
    const char* Action;
    TSaveChoice Answer;
    bool Goes;   // the action goes ahead
    bool Saved;  // the changes reached the file
  };
  const TCase cases[] = {
      {"New", TSaveChoice::Cancel, false, false},   {"New", TSaveChoice::Discard, true, false},
      {"New", TSaveChoice::Save, true, true},       {"Open", TSaveChoice::Cancel, false, false},
      {"Open", TSaveChoice::Discard, true, false},  {"Open", TSaveChoice::Save, true, true},
      {"Close", TSaveChoice::Cancel, false, false}, {"Close", TSaveChoice::Discard, true, false},
      {"Close", TSaveChoice::Save, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Action) + " answered " + std::to_string(static_cast<int>(c.Answer)));
    window->MainForm()->Show();
    answer = TSaveChoice::Discard;
    person->Command("New");
    person->Drop("ZARComps", "TFullCalendarLight", 16, 16);
    person->Command("Save As", file.string());
    const std::string saved = Read(file);
    person->Drop("ZARComps", "TFullCalendarLight", 240, 16);
    const std::string edited = window->Designer().FormText();
    EXPECT_NE(window->MainForm()->GetCaption().find('*'), std::string::npos);
    questions.clear();
    answer = c.Answer;
    if (std::string(c.Action) == "Close") window->MainForm()->Close();
    else person->Command(c.Action, std::string(c.Action) == "Open" ? other.string() : "");
    screen.ProcessMessages();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("mine.lfm"), std::string::npos) << questions[0];
    EXPECT_EQ(Read(file), c.Saved ? edited : saved);
    if (std::string(c.Action) == "Close") {
      EXPECT_EQ(window->MainForm()->GetVisible(), !c.Goes);
    } else {
      const bool kept = window->Designer().FormText() == edited;
      EXPECT_EQ(kept, !c.Goes);
      if (!c.Goes) {
        EXPECT_EQ(window->Designer().FileName(), file.string());
      }
    }
  }
  // Nothing unsaved: nothing asked.
  questions.clear();
  person->Command("New");
  EXPECT_TRUE(questions.empty());
}

TEST_F(DesignerWorkflow, QuickUndoClicksAndWhereThingsLandAndWhatTheStatusLineSays) {
  // Two quick clicks on Undo are two steps.
  person->Drop("ZARComps", "TFullCalendarLight", 8, 8);
  EXPECT_EQ(window->StatusText().find("Click on the form"), std::string::npos) << window->StatusText();
  person->Drop("ZARComps", "TFullCalendarLight", 232, 8);
  screen.Click(window->Button("Undo"));
  screen.Click(window->Button("Undo"));
  EXPECT_EQ(Form()->GetComponentCount(), 0);

  // A non-visual component stays where it was dropped, also in its file.
  TComponent* table = person->Drop("Data Access", "TTable", 200, 120);
  ASSERT_NE(table, nullptr);
  TComponentIcon* icon = window->Designer().IconOf(table);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetLeft(), 200);
  EXPECT_EQ(icon->GetTop(), 120);
  // Dragged by its icon, it moves by whole grid steps.
  screen.Press(icon, 4, 4);
  screen.MoveTo(Form(), 220, 130);
  screen.MoveTo(Form(), 245, 141);
  screen.Release(Form(), 245, 141);
  icon = window->Designer().IconOf(table);
  EXPECT_EQ(icon->GetLeft(), 240);
  EXPECT_EQ(icon->GetTop(), 136);
  const std::filesystem::path file = dir / "placed.lfm";
  person->Command("Save As", file.string());
  EXPECT_NE(Read(file).find("    Left = 240\n    Top = 136\n"), std::string::npos) << Read(file);
  person->Command("New");
  person->Command("Open", file.string());
  icon = window->Designer().IconOf(Form()->FindComponent("Table1"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetBoundsRect().Left, 240);
  EXPECT_EQ(icon->GetBoundsRect().Top, 136);

  // The running form opens beside the design form and inside the screen;
  // when it closes, the status line no longer says it runs.
  person->Command("Run");
  TForm* running = window->Designer().RunningForm();
  ASSERT_NE(running, nullptr);
  EXPECT_GE(running->GetLeft(), 0);
  EXPECT_LE(running->GetLeft() + running->GetWidth(), 1280);
  EXPECT_NE(window->StatusText().find("Running"), std::string::npos);
  running->Close();
  screen.ProcessMessages();
  EXPECT_EQ(window->StatusText().find("Running"), std::string::npos) << window->StatusText();
}

TEST(DesignerPlacement, ARunningFormGoesBesideTheDesignFormAndInsideTheScreen) {
  const TSize screen{1280, 800};
  struct TCase {
    TRect Design;
    TRect Want;
  } cases[] = {
      {{100, 100, 400, 400}, {416, 100, 716, 400}},   // room on the right
      {{800, 100, 1100, 400}, {484, 100, 784, 400}},  // room on the left only
      {{350, 160, 830, 520}, {800, 160, 1280, 520}},  // room on neither: the roomier side, at the edge
      {{100, 700, 400, 1000}, {416, 500, 716, 800}},  // low on the screen: raised into it
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PlaceBeside(c.Design, {c.Design.Width(), c.Design.Height()}, screen), c.Want);
}

TEST_F(DesignerWorkflow, TheInspectorScrollsByItsBarToTheLastRows) {
  TComponent* cal = person->Drop("ZARComps", "TDBQFullCalendarLight", 16, 16);
  ASSERT_NE(cal, nullptr);
  person->ClickComponent(cal);
  TObjectInspector* inspector = window->Inspector();
  ASSERT_TRUE(inspector->HasScrollBar());
  const int last = inspector->RowCount() - 1;
  EXPECT_GT(inspector->RowRect(last).Top, inspector->GetClientHeight());
  // Clicks on the track below the thumb page down until the last row shows.
  for (int i = 0; i < 100 && inspector->RowRect(last).Bottom > inspector->ScrollBarRect().Bottom; ++i) {
    const TRect bar = inspector->ScrollBarRect(), thumb = inspector->ThumbRect();
    screen.Click(inspector, (bar.Left + bar.Right) / 2, (thumb.Bottom + bar.Bottom - TObjectInspector::kScrollBarWidth) / 2);
  }
  EXPECT_LE(inspector->RowRect(last).Bottom, inspector->ScrollBarRect().Bottom);
  // The up arrow steps back one row; dragging the thumb to the top goes home.
  const int top = inspector->GetTopRow();
  const TRect bar = inspector->ScrollBarRect();
  screen.Click(inspector, bar.Left + 8, bar.Top + 8);
  EXPECT_EQ(inspector->GetTopRow(), top - 1);
  const TRect thumb = inspector->ThumbRect();
  screen.Press(inspector, thumb.Left + 8, thumb.Top + 4);
  screen.MoveTo(inspector, thumb.Left + 8, bar.Top);
  screen.Release(inspector, thumb.Left + 8, bar.Top);
  EXPECT_EQ(inspector->GetTopRow(), 0);
  // A row once reachable only by the wheel is reached and written by clicks.
  const int row = inspector->FindRow("LookUpField");
  ASSERT_GE(row, 0);
  for (int i = 0; i < 100 && inspector->RowRect(row).Bottom > bar.Bottom; ++i)
    screen.Click(inspector, bar.Left + 8, bar.Bottom - 8);
  ASSERT_LE(inspector->RowRect(row).Bottom, bar.Bottom);
  const TRect v = inspector->ValueRect(row);
  screen.Click(inspector, v.Left + 4, (v.Top + v.Bottom) / 2);
  EXPECT_EQ(inspector->GetSelectedRow(), row);
  Keep(window->InspectorForm(), "designer-inspector-scrolled.png");
}

}  // namespace
}  // namespace designer::test
