// The form designer worked as a person works it: palette, form, inspector,
// files and test mode, on the headless screen.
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

// The palette is one shared instance filled by the suite's package loading, not by the window, so
// this test reads it without dropping anything and does not depend on which tests ran before.
TEST_F(DesignerWorkflow, ThePaletteHoldsTheFourCalendarsWithTheirBitmapsAndThePlatformPages) {
  const TPalettePage* page = TPalette::Instance().FindPage("ZARComps");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Items.size(), 4u);
  for (const TPaletteItem& item : page->Items) {
    EXPECT_EQ(item.Bitmap->GetWidth(), 24);
    EXPECT_TRUE(item.Bitmap->GetTransparent());
  }
  EXPECT_NE(TPalette::Instance().FindPage("Data Access"), nullptr);
  EXPECT_NE(TPalette::Instance().FindPage("Standard"), nullptr);
  // Hovering a button names its class.
  TPaletteBar* palette = window->Palette();
  ASSERT_TRUE(palette->ShowPage("ZARComps"));
  const TRect b = palette->ButtonRect(palette->ButtonOf("TFullCalendarLight"));
  // The pointer is only moved, five pixels in from the button's corner so that it lies inside;
  // nothing is pressed, so no class is picked up for dropping.
  screen.MoveTo(palette, b.Left + 5, b.Top + 5);
  EXPECT_EQ(palette->GetHint(), "TFullCalendarLight");
}

// Drops two calendars of one class and checks that mouse input on a designed control goes to the
// designer, which selects, and not to the control, which would change its date.
TEST_F(DesignerWorkflow, DroppedComponentsGetUniqueNamesAndClicksSelectInsteadOfActing) {
  TComponent* first = person->Drop("ZARComps", "TFullCalendarLight", 16, 16);
  TComponent* second = person->Drop("ZARComps", "TFullCalendarLight", 16, 300);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetName(), "FullCalendarLight1");
  EXPECT_EQ(second->GetName(), "FullCalendarLight2");
  EXPECT_TRUE(first->HasState(csDesigning));
  auto* cal = dynamic_cast<Zarcldrr::TFullCalendarLight*>(first);
  ASSERT_NE(cal, nullptr);
  // 16 is two whole grid steps, so the drop point comes back unrounded.
  EXPECT_EQ(cal->GetLeft(), 16);  // on the 8-pixel grid
  const TDateTime before = cal->GetDate();
  // A click on the calendar's next-month arrow selects the calendar; the
  // month stays.
  screen.Click(cal->ArrowButton(3));
  EXPECT_EQ(cal->GetDate(), before);
  ASSERT_EQ(window->Designer().Selection().size(), 1u);
  EXPECT_EQ(window->Designer().Selection()[0], first);
  EXPECT_NE(window->Designer().Handle(THandlePos::BottomRight), nullptr);
  // Shift+click adds; a rubber band round both selects both.
  person->ClickComponent(second, true);
  EXPECT_EQ(window->Designer().Selection().size(), 2u);
  // A plain click first cuts the selection down to one; otherwise the two left by the Shift+click
  // would satisfy the rubber band check whether or not the band worked.
  person->ClickComponent(second);
  // The drag has to start on bare form: (4, 4) lies above and left of the first calendar at (16,
  // 16), so the press draws a band instead of moving a control.
  person->Drag(4, 4, Form()->GetClientWidth() - 4, Form()->GetClientHeight() - 4);
  EXPECT_EQ(window->Designer().Selection().size(), 2u);
}

// Makes six steps that can be undone, in this order: drop, drag, Ctrl+Right, Shift+Down, corner
// drag, Delete. The undo counts in the second half depend on that list, so a step added or removed
// here changes them too.
TEST_F(DesignerWorkflow, MovingSizingNudgingDeletingAndUndoingThemAll) {
  auto* cal = dynamic_cast<TControl*>(person->Drop("ZARComps", "TFullCalendarLight", 16, 16));
  ASSERT_NE(cal, nullptr);
  const TRect start = cal->GetBoundsRect();
  // Drag by (37, 21): snapped to the grid, (40, 24). The mouse moves over
  // the form, not with the calendar it drags.
  screen.Press(cal, 10, 10);
  screen.MoveTo(Form(), start.Left + 30, start.Top + 20);
  // The press was 10 pixels inside the calendar, so the release at +47, +31 is a move of 37, 21.
  // From 16, 16 that gives 53, 37, and the nearest grid points are 56, 40, which is start plus 40,
  // 24.
  screen.MoveTo(Form(), start.Left + 47, start.Top + 31);
  screen.Release(Form(), start.Left + 47, start.Top + 31);
  EXPECT_EQ(cal->GetLeft(), start.Left + 40);
  EXPECT_EQ(cal->GetTop(), start.Top + 24);
  // Ctrl with an arrow moves by one pixel and ignores the grid, leaving the left edge at 57.
  screen.PressKey(VK_RIGHT, {ssCtrl});
  EXPECT_EQ(cal->GetLeft(), start.Left + 41);
  screen.PressKey(VK_DOWN, {ssShift});
  EXPECT_EQ(cal->GetHeight(), start.Height() + 1);
  TGrabHandle* corner = window->Designer().Handle(THandlePos::BottomRight);
  ASSERT_NE(corner, nullptr);
  screen.Press(corner, 2, 2);
  screen.MoveTo(Form(), 400, 330);
  screen.Release(Form(), 400, 330);
  // The dragged edge is what snaps, not the size: 400 is already on the grid and 330 goes to 328,
  // while the width becomes 343, counted from the unaligned left edge at 57.
  EXPECT_EQ(cal->GetLeft() + cal->GetWidth(), 400);
  EXPECT_EQ(cal->GetTop() + cal->GetHeight(), 328);
  screen.PressKey(VK_DELETE);
  EXPECT_EQ(Form()->FindComponent("FullCalendarLight1"), nullptr);

  // Undo brings each step back in turn, redo replays it.
  for (int i = 0; i < 4; ++i) window->Designer().Undo();
  // Four undos took back Delete, the corner drag, Shift+Down and Ctrl+Right, so only the drop and
  // the snapped drag remain. The control is found by name again, because the pointer from the drop
  // is not to be relied on once Delete has taken it off the form.
  auto* back = dynamic_cast<TControl*>(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLeft(), start.Left + 40);
  // The fifth undo takes back the drag, and the sixth below takes back the drop itself.
  window->Designer().Undo();
  back = dynamic_cast<TControl*>(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetBoundsRect(), start);
  window->Designer().Undo();
  EXPECT_EQ(Form()->FindComponent("FullCalendarLight1"), nullptr);
  window->Designer().Redo();
  EXPECT_NE(Form()->FindComponent("FullCalendarLight1"), nullptr);
}

// Follows the inspector from one selected component to two. Type and Pick report whether the edit
// was accepted, so a refusal is seen both in their result and in the inspector's error text.
TEST_F(DesignerWorkflow, TheInspectorEditsThroughTheEditorsAndARefusedEditChangesNothing) {
  TComponent* a = person->Drop("ZARComps", "TFullCalendarLight", 16, 16);
  TComponent* b = person->Drop("ZARComps", "TFullCalendarLight", 16, 300);
  ASSERT_TRUE(a && b);
  // The Date editor reads a two-digit year through the century window.
  person->ClickComponent(a);
  EXPECT_TRUE(person->Type("Date", "3/10/27"));
  EXPECT_EQ(dynamic_cast<Zarcldrr::TFullCalendarLight*>(a)->GetDate(), EncodeDate(2027, 3, 10));
  // A set opens into its elements.
  person->Expand("WeekEnd");
  EXPECT_GE(window->Inspector()->FindRow("WeekEnd.Monday"), 0);
  // Both selected: the common rows, written to both.
  person->ClickComponent(b, true);
  // Names must be unique within a form, so Name is not offered as a common row.
  EXPECT_EQ(window->Inspector()->FindRow("Name"), -1);
  EXPECT_TRUE(person->Pick("Color", "clYellow"));
  EXPECT_EQ(dynamic_cast<TControl*>(a)->GetColor(), clYellow);
  EXPECT_EQ(dynamic_cast<TControl*>(b)->GetColor(), clYellow);
  // A value the writer refuses for both: nothing changes, the inspector
  // says why.
  const std::string before = window->Designer().FormText();
  EXPECT_FALSE(person->Type("BevelWidth", "0"));
  EXPECT_FALSE(window->Inspector()->GetError().empty());
  // Comparing the whole form text also catches a value that was written to one of the two
  // calendars before the other refused it.
  EXPECT_EQ(window->Designer().FormText(), before);
}

TEST_F(DesignerWorkflow, AFormSavedClosedAndReopenedIsIdenticalAndABadFileChangesNothing) {
  TComponent* cal = person->Drop("ZARComps", "TFullCalendarLight", 16, 16);
  person->Drop("Data Access", "TTable", 300, 24);
  // An event named on the Events tab is written under that name; a name
  // that is no identifier is refused.
  person->ClickComponent(cal);
  person->ShowTab(TObjectInspector::TTab::Events);
  // The tab lists the calendar's events, and only events.
  for (const char* event : {"OnChange", "OnDateClick", "OnDateDblClick", "OnListChange", "OnClear", "OnEnter", "OnExit"})
    EXPECT_GE(window->Inspector()->FindRow(event), 0) << event;
  // Date is a property, so its absence shows that the tab filters its rows.
  EXPECT_LT(window->Inspector()->FindRow("Date"), 0);
  ASSERT_TRUE(person->Type("OnChange", "Calendar1Change")) << window->Inspector()->GetError();
  EXPECT_FALSE(person->Type("OnDateClick", "not a name"));
  const std::filesystem::path file = dir / "form.lfm";
  person->Command("Save As", file.string());
  const std::string saved = Read(file);
  EXPECT_NE(saved.find("object FullCalendarLight1: TFullCalendarLight"), std::string::npos);
  EXPECT_NE(saved.find("OnChange = Calendar1Change"), std::string::npos) << saved;
  // The refused handler name must leave no trace in the file, not even an empty entry.
  EXPECT_EQ(saved.find("OnDateClick"), std::string::npos);

  // New has to follow Save As: the fixture answers Cancel to the question about unsaved work
  // unless told otherwise, and that would keep the old form in place.
  person->Command("New");
  EXPECT_EQ(Form()->GetComponentCount(), 0);
  person->Command("Open", file.string());
  EXPECT_EQ(window->Designer().FormText(), saved);
  EXPECT_EQ(window->Designer().GetHandlerName(Form()->FindComponent("FullCalendarLight1"), "OnChange"),
            "Calendar1Change");

  const std::filesystem::path bad = dir / "bad.lfm";
  std::ofstream(bad) << "object Form1: TForm\n  Left = oops\nend\n";
  person->Command("Open", bad.string());
  EXPECT_NE(window->StatusText().find("Line 2"), std::string::npos) << window->StatusText();
  EXPECT_EQ(window->Designer().FormText(), saved);
}

// Wires table, data source and calendar through the inspector alone, sends the form through its
// file, then runs it. The links must therefore survive as text and be resolved again in the
// running copy.
TEST_F(DesignerWorkflow, ACalendarWiredToATableLightsItsDaysWhenTheFormRuns) {
  const std::string db = (dir / "appt.db").string();
  MakeSampleDatabase(db);
  TComponent* calendar = person->Drop("ZARComps", "TDBQFullCalendarLight", 16, 16);
  TComponent* table = person->Drop("Data Access", "TTable", 300, 24);
  TComponent* source = person->Drop("Data Access", "TDataSource", 340, 24);
  ASSERT_TRUE(calendar && table && source);
  person->ClickComponent(table);
  ASSERT_TRUE(person->Type("DatabaseName", db));
  ASSERT_TRUE(person->Type("TableName", "appt"));
  // Active comes last, after the database and the table to open have been named.
  ASSERT_TRUE(person->Pick("Active", "True"));
  person->ClickComponent(source);
  ASSERT_TRUE(person->Pick("DataSet", "Table1"));
  person->ClickComponent(calendar);
  ASSERT_TRUE(person->Pick("DataSource", "DataSource1"));
  ASSERT_TRUE(person->Type("DataField", "start"));
  ASSERT_TRUE(person->Pick("LookUpTable", "Table1"));
  // The lookup field is picked from the table's date-time fields.
  ASSERT_TRUE(person->Pick("LookUpField", "start")) << window->Inspector()->GetError();
  ASSERT_TRUE(person->Type("Date", "3/10/27"));

  const std::filesystem::path file = dir / "calendar.lfm";
  person->Command("Save As", file.string());
  person->Command("New");
  person->Command("Open", file.string());
  EXPECT_EQ(window->Designer().FormText(), Read(file));
  person->Command("Run");
  TForm* running = window->Designer().RunningForm();
  ASSERT_NE(running, nullptr) << window->StatusText();
  screen.ProcessMessages();
  auto* live = dynamic_cast<Zarcldrr::TDBQFullCalendarLight*>(running->FindComponent("DBQFullCalendarLight1"));
  ASSERT_NE(live, nullptr);
  EXPECT_FALSE(live->HasState(csDesigning));
  // The sample's days lie in the month the calendar opens on.
  std::uint16_t y = 0, m = 0, d = 0;
  // Year and month are read from the running calendar instead of being fixed here, so the checks
  // follow the month it really shows.
  DecodeDate(live->GetDate(), y, m, d);
  EXPECT_TRUE(live->DateIsInList(EncodeDate(y, m, 15)));
  EXPECT_TRUE(live->DateIsInList(EncodeDate(y, m, 28)));
  // A day between the two listed ones must stay out, or a list that accepts every day would pass.
  EXPECT_FALSE(live->DateIsInList(EncodeDate(y, m, 16)));
  // Closing it returns to the designer, whose form is still designed.
  running->Close();
  screen.ProcessMessages();
  EXPECT_EQ(window->Designer().RunningForm(), nullptr);
  EXPECT_TRUE(Form()->HasState(csDesigning));
}

// Compares the file before and after one edit and one copy and paste, line by line, so that any
// other change made by opening and saving shows up as an added or lost line.
TEST_F(DesignerWorkflow, AFormSurvivesOpenEditCopyPasteSaveAndReopenWithOnlyTheEditsChanged) {
  TComponent* cal = person->Drop("ZARComps", "TDBFullCalendarLight", 16, 16);
  person->Drop("ZARComps", "TFullCalendarLight", 240, 16);
  TComponent* table = person->Drop("Data Access", "TTable", 16, 300);
  TComponent* source = person->Drop("Data Access", "TDataSource", 56, 300);
  ASSERT_TRUE(cal && table && source);
  person->ClickComponent(source);
  ASSERT_TRUE(person->Pick("DataSet", "Table1"));
  person->ClickComponent(cal);
  ASSERT_TRUE(person->Pick("DataSource", "DataSource1"));
  ASSERT_TRUE(person->Type("Date", "12/24/2026"));
  person->ShowTab(TObjectInspector::TTab::Events);
  ASSERT_TRUE(person->Type("OnDateClick", "BookingClick"));
  // Color, picked after reopening, is a property row, so the inspector is put back on that tab.
  person->ShowTab(TObjectInspector::TTab::Properties);
  const std::filesystem::path file = dir / "round.lfm";
  person->Command("Save As", file.string());
  const std::string first = Read(file);

  person->Command("New");
  person->Command("Open", file.string());
  // Opening builds the form from the file, so components are looked up by name and the pointers
  // from the drops are no longer used.
  person->ClickComponent(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_EQ(window->Inspector()->Caption(), "FullCalendarLight1: TFullCalendarLight");
  ASSERT_TRUE(person->Pick("Color", "clYellow"));
  person->ClickComponent(Form()->FindComponent("DBFullCalendarLight1"));
  screen.PressKey('C', {ssCtrl});
  screen.PressKey('V', {ssCtrl});
  person->Command("Save");
  const std::string second = Read(file);

  auto lines = [](const std::string& text) {
    // A multiset keeps repeated lines: two components may hold the same property line, and a plain
    // set would hide a second one being added or lost. Line order is ignored, so the place of the
    // pasted block does not matter.
    std::multiset<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
  };
  const auto before = lines(first), after = lines(second);
  std::multiset<std::string> added, lost;
  // Both ranges must be sorted, which a multiset guarantees, and repeats are counted: a line found
  // twice before and three times after is added once.
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(lost, lost.end()));
  // Nothing lost means that the Color edit added a line and did not replace one.
  EXPECT_TRUE(lost.empty()) << second;
  // The copy: its own block with the date, the link and the handler; the
  // edit: one Color line.
  const std::string copy = CopyFormText(second, {"DBFullCalendarLight2"});
  ASSERT_FALSE(copy.empty()) << second;
  EXPECT_NE(copy.find("DataSource = DataSource1"), std::string::npos) << copy;
  EXPECT_NE(copy.find("OnDateClick = BookingClick"), std::string::npos) << copy;
  std::multiset<std::string> expected;
  // The copied text starts at the outer margin, while in the file the block sits inside the form,
  // so each line gets two spaces more. The Color line below has four, as a property of a component
  // in the form.
  for (const std::string& l : lines(copy)) expected.insert("  " + l);
  expected.insert("    Color = clYellow");
  EXPECT_EQ(added, expected) << second;

  person->Command("New");
  person->Command("Open", file.string());
  EXPECT_EQ(window->Designer().FormText(), second);
}

}  // namespace
}  // namespace designer::test
