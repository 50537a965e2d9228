// The form designer worked as a person works it: palette, form, inspector,
// files and test mode, on the headless screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <iterator>
#include <set>
#include <fstream>
#include <sstream>

#include "apps/designer/designer_driver.h"
#include "apps/designer/design_chrome.h"
#include "apps/designer/designer_tour.h"
#include "apps/designer/file_dialog.h"
#include "apps/designer/tab_order_dialog.h"
#include "apps/designer/form_clipboard.h"
#include "platform/classes/form_file.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/designer/package.h"
#include "platform/winapi/winapi.h"
#include "platform/designer/palette.h"
#include "platform/system/dates.h"
#include "runtime/data_aware_calendars.h"

using namespace plat;
using namespace designer;

namespace {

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
  screen.MoveTo(palette, b.Left + 5, b.Top + 5);
  EXPECT_EQ(palette->GetHint(), "TFullCalendarLight");
}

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
  person->ClickComponent(second);
  person->Drag(4, 4, Form()->GetClientWidth() - 4, Form()->GetClientHeight() - 4);
  EXPECT_EQ(window->Designer().Selection().size(), 2u);
}

TEST_F(DesignerWorkflow, MovingSizingNudgingDeletingAndUndoingThemAll) {
  auto* cal = dynamic_cast<TControl*>(person->Drop("ZARComps", "TFullCalendarLight", 16, 16));
  ASSERT_NE(cal, nullptr);
  const TRect start = cal->GetBoundsRect();
  // Drag by (37, 21): snapped to the grid, (40, 24). The mouse moves over
  // the form, not with the calendar it drags.
  screen.Press(cal, 10, 10);
  screen.MoveTo(Form(), start.Left + 30, start.Top + 20);
  screen.MoveTo(Form(), start.Left + 47, start.Top + 31);
  screen.Release(Form(), start.Left + 47, start.Top + 31);
  EXPECT_EQ(cal->GetLeft(), start.Left + 40);
  EXPECT_EQ(cal->GetTop(), start.Top + 24);
  screen.PressKey(VK_RIGHT, {ssCtrl});
  EXPECT_EQ(cal->GetLeft(), start.Left + 41);
  screen.PressKey(VK_DOWN, {ssShift});
  EXPECT_EQ(cal->GetHeight(), start.Height() + 1);
  TGrabHandle* corner = window->Designer().Handle(THandlePos::BottomRight);
  ASSERT_NE(corner, nullptr);
  screen.Press(corner, 2, 2);
  screen.MoveTo(Form(), 400, 330);
  screen.Release(Form(), 400, 330);
  EXPECT_EQ(cal->GetLeft() + cal->GetWidth(), 400);
  EXPECT_EQ(cal->GetTop() + cal->GetHeight(), 328);
  screen.PressKey(VK_DELETE);
  EXPECT_EQ(Form()->FindComponent("FullCalendarLight1"), nullptr);

  // Undo brings each step back in turn, redo replays it.
  for (int i = 0; i < 4; ++i) window->Designer().Undo();
  auto* back = dynamic_cast<TControl*>(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLeft(), start.Left + 40);
  window->Designer().Undo();
  back = dynamic_cast<TControl*>(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetBoundsRect(), start);
  window->Designer().Undo();
  EXPECT_EQ(Form()->FindComponent("FullCalendarLight1"), nullptr);
  window->Designer().Redo();
  EXPECT_NE(Form()->FindComponent("FullCalendarLight1"), nullptr);
}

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
  EXPECT_EQ(window->Inspector()->FindRow("Name"), -1);
  EXPECT_TRUE(person->Pick("Color", "clYellow"));
  EXPECT_EQ(dynamic_cast<TControl*>(a)->GetColor(), clYellow);
  EXPECT_EQ(dynamic_cast<TControl*>(b)->GetColor(), clYellow);
  // A value the writer refuses for both: nothing changes, the inspector
  // says why.
  const std::string before = window->Designer().FormText();
  EXPECT_FALSE(person->Type("BevelWidth", "0"));
  EXPECT_FALSE(window->Inspector()->GetError().empty());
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
  EXPECT_LT(window->Inspector()->FindRow("Date"), 0);
  ASSERT_TRUE(person->Type("OnChange", "Calendar1Change")) << window->Inspector()->GetError();
  EXPECT_FALSE(person->Type("OnDateClick", "not a name"));
  const std::filesystem::path file = dir / "form.lfm";
  person->Command("Save As", file.string());
  const std::string saved = Read(file);
  EXPECT_NE(saved.find("object FullCalendarLight1: TFullCalendarLight"), std::string::npos);
  EXPECT_NE(saved.find("OnChange = Calendar1Change"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("OnDateClick"), std::string::npos);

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

// The whole job: a calendar lit from a database, wired in the inspector,
// saved, reopened and run.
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
  DecodeDate(live->GetDate(), y, m, d);
  EXPECT_TRUE(live->DateIsInList(EncodeDate(y, m, 15)));
  EXPECT_TRUE(live->DateIsInList(EncodeDate(y, m, 28)));
  EXPECT_FALSE(live->DateIsInList(EncodeDate(y, m, 16)));
  // Closing it returns to the designer, whose form is still designed.
  running->Close();
  screen.ProcessMessages();
  EXPECT_EQ(window->Designer().RunningForm(), nullptr);
  EXPECT_TRUE(Form()->HasState(csDesigning));
}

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
      if (!c.Goes) EXPECT_EQ(window->Designer().FileName(), file.string());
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
  for (int i = 0; i < 20 && inspector->RowRect(last).Bottom > inspector->ScrollBarRect().Bottom; ++i) {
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
  for (int i = 0; i < 20 && inspector->RowRect(row).Bottom > bar.Bottom; ++i) screen.Click(inspector, bar.Left + 8, bar.Bottom - 8);
  const TRect v = inspector->ValueRect(row);
  screen.Click(inspector, v.Left + 4, (v.Top + v.Bottom) / 2);
  EXPECT_EQ(inspector->GetSelectedRow(), row);
  Keep(window->InspectorForm(), "designer-inspector-scrolled.png");
}

TEST_F(DesignerWorkflow, TheComponentTreeShowsTheFormByParentSelectsBothWaysAndRenamesInPlace) {
  TComponent* panel = person->Drop("Standard", "TPanel", 16, 240);
  ASSERT_NE(panel, nullptr);
  dynamic_cast<TControl*>(panel)->SetBounds(16, 240, 200, 100);
  person->ClickComponent(panel);
  window->Designer().SetArmedClass(TClassRegistry::Instance().Find("TEdit"));
  screen.Click(dynamic_cast<TControl*>(panel), 20, 20);
  TComponent* edit = Form()->FindComponent("Edit1");
  TComponent* cal = person->Drop("ZARComps", "TFullCalendarLight", 240, 8);
  TComponent* table = person->Drop("Data Access", "TTable", 16, 16);
  ASSERT_TRUE(edit && cal && table);
  TComponentTree* tree = window->Tree();
  // The form, its controls nested by parent (the calendar's own parts are
  // not listed), then the non-visual ones.
  std::vector<std::string> rows;
  for (int i = 0; i < tree->RowCount(); ++i) rows.push_back(std::to_string(tree->RowLevel(i)) + " " + tree->RowText(i));
  EXPECT_EQ(rows, (std::vector<std::string>{"0 Form1: TForm", "1 Panel1: TPanel", "2 Edit1: TEdit",
                                            "1 FullCalendarLight1: TFullCalendarLight", "1 Table1: TTable"}));
  // Selecting on the form shows in the tree; a click in the tree selects on
  // the form; Shift adds.
  person->ClickComponent(cal);
  screen.Click(tree, 40, (tree->RowRect(tree->FindRow(edit)).Top + tree->RowRect(tree->FindRow(edit)).Bottom) / 2);
  ASSERT_EQ(window->Designer().Selection().size(), 1u);
  EXPECT_EQ(window->Designer().Selection()[0], edit);
  EXPECT_EQ(window->Inspector()->Caption(), "Edit1: TEdit");
  EXPECT_NE(window->Designer().Handle(THandlePos::TopLeft), nullptr);
  screen.KeyDown(VK_SHIFT);
  const TRect tableRow = tree->RowRect(tree->FindRow(table));
  screen.Click(tree, 40, (tableRow.Top + tableRow.Bottom) / 2);
  screen.KeyUp(VK_SHIFT);
  EXPECT_EQ(window->Designer().Selection().size(), 2u);
  EXPECT_TRUE(window->Designer().IconOf(table) != nullptr);

  // Double click a row, type a name, Enter: renamed, undoably; a taken name
  // is refused and changes nothing.
  const TRect calRow = tree->RowRect(tree->FindRow(cal));
  screen.DoubleClick(tree, 40, (calRow.Top + calRow.Bottom) / 2);
  ASSERT_TRUE(tree->Editor()->GetVisible());
  tree->Editor()->SelectAll();
  screen.Type("Booking");
  screen.PressKey(VK_RETURN);
  EXPECT_EQ(cal->GetName(), "Booking");
  EXPECT_NE(tree->FindRow(cal), -1);
  EXPECT_EQ(tree->RowText(tree->FindRow(cal)), "Booking: TFullCalendarLight");
  const std::string before = window->Designer().FormText();
  tree->BeginRename(tree->FindRow(cal));
  tree->Editor()->SelectAll();
  screen.Type("Table1");
  screen.PressKey(VK_RETURN);
  EXPECT_EQ(cal->GetName(), "Booking");
  EXPECT_EQ(window->Designer().FormText(), before);
  EXPECT_NE(window->StatusText().find("Table1"), std::string::npos) << window->StatusText();
  window->Designer().Undo();
  EXPECT_NE(Form()->FindComponent("FullCalendarLight1"), nullptr);
  Keep(window->InspectorForm(), "designer-tree.png");
}

TEST_F(DesignerWorkflow, CopyCutPasteAndDuplicateGoThroughTheClipboardAsFormText) {
  using Zarcldrr::TDBQFullCalendarLight;
  auto* cal = dynamic_cast<TDBQFullCalendarLight*>(person->Drop("ZARComps", "TDBQFullCalendarLight", 16, 16));
  TComponent* table = person->Drop("Data Access", "TTable", 300, 24);
  TComponent* source = person->Drop("Data Access", "TDataSource", 340, 24);
  ASSERT_TRUE(cal && table && source);
  person->ClickComponent(source);
  ASSERT_TRUE(person->Pick("DataSet", "Table1"));
  person->ClickComponent(cal);
  ASSERT_TRUE(person->Pick("DataSource", "DataSource1"));
  ASSERT_TRUE(person->Pick("LookUpTable", "Table1"));
  ASSERT_TRUE(person->Type("Date", "7/4/2026"));
  person->ShowTab(TObjectInspector::TTab::Events);
  ASSERT_TRUE(person->Type("OnChange", "BookingChange"));
  person->ClickComponent(table, true);
  person->ClickComponent(source, true);
  ASSERT_EQ(window->Designer().Selection().size(), 3u);

  // Ctrl+C, Ctrl+V: copies with new names, pointing at each other, one grid
  // step off their originals, and selected.
  screen.PressKey('C', {ssCtrl});
  const std::string clip = WindowSystem().Backend().GetClipboardText();
  EXPECT_EQ(clip.rfind("object DBQFullCalendarLight1: TDBQFullCalendarLight\n", 0), 0u) << clip;
  screen.PressKey('V', {ssCtrl});
  auto* cal2 = dynamic_cast<TDBQFullCalendarLight*>(Form()->FindComponent("DBQFullCalendarLight2"));
  TComponent* table2 = Form()->FindComponent("Table2");
  auto* source2 = dynamic_cast<TDataSource*>(Form()->FindComponent("DataSource2"));
  ASSERT_TRUE(cal2 && table2 && source2) << window->Designer().FormText();
  EXPECT_EQ(cal2->GetDataSource(), source2);
  EXPECT_EQ(cal2->GetLookUpTable(), table2);
  EXPECT_EQ(source2->GetDataSet(), table2);
  EXPECT_EQ(cal2->GetDate(), EncodeDate(2026, 7, 4));
  EXPECT_EQ(window->Designer().GetHandlerName(cal2, "OnChange"), "BookingChange");
  EXPECT_EQ(cal2->GetLeft(), 24);
  EXPECT_EQ(window->Designer().Selection().size(), 3u);
  ExpectWhole("a paste");

  // The calendar alone: its links to components that were not copied stay.
  person->ClickComponent(Form()->FindComponent("DBQFullCalendarLight1"));
  screen.PressKey('C', {ssCtrl});
  screen.PressKey('V', {ssCtrl});
  auto* cal3 = dynamic_cast<TDBQFullCalendarLight*>(Form()->FindComponent("DBQFullCalendarLight3"));
  ASSERT_NE(cal3, nullptr);
  EXPECT_EQ(cal3->GetDataSource(), Form()->FindComponent("DataSource1"));

  // A panel with an edit in it, duplicated with Ctrl+D: both copied.
  auto* panel = dynamic_cast<TControl*>(person->Drop("Standard", "TPanel", 240, 240));
  ASSERT_NE(panel, nullptr);
  window->Designer().SetArmedClass(TClassRegistry::Instance().Find("TEdit"));
  screen.Click(panel, 10, 10);
  person->ClickComponent(panel);
  const int panelLeft = panel->GetLeft();
  screen.PressKey('D', {ssCtrl});  // the form is read anew: `panel` is gone
  auto* panel2 = dynamic_cast<TControl*>(Form()->FindComponent("Panel2"));
  auto* edit2 = dynamic_cast<TControl*>(Form()->FindComponent("Edit2"));
  ASSERT_TRUE(panel2 && edit2) << window->Designer().FormText();
  EXPECT_EQ(edit2->GetParent(), panel2);
  EXPECT_EQ(panel2->GetLeft(), panelLeft + 8);

  // Cut takes it away; Undo of a paste takes the copies away.
  screen.PressKey('X', {ssCtrl});
  EXPECT_EQ(Form()->FindComponent("Panel2"), nullptr);
  EXPECT_EQ(Form()->FindComponent("Edit2"), nullptr);
  screen.PressKey('V', {ssCtrl});
  EXPECT_NE(Form()->FindComponent("Panel2"), nullptr);  // the freed names again
  window->Designer().Undo();
  EXPECT_EQ(Form()->FindComponent("Panel2"), nullptr);

  // Text that is no components is refused and changes nothing.
  const std::string before = window->Designer().FormText();
  WindowSystem().Backend().SetClipboardText("hello");
  screen.PressKey('V', {ssCtrl});
  EXPECT_EQ(window->Designer().FormText(), before);
  EXPECT_NE(window->StatusText().find("no components"), std::string::npos) << window->StatusText();

  // Into another designer: the names are free there, the links among the
  // copies hold, the link to what was not copied goes.
  WindowSystem().Backend().SetClipboardText(clip);
  TDesignerWindow other;
  other.Show();
  screen.ProcessMessages();
  ASSERT_TRUE(other.Designer().Paste());
  auto* there = dynamic_cast<TDBQFullCalendarLight*>(other.Designer().Form()->FindComponent("DBQFullCalendarLight1"));
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(there->GetDataSource(), other.Designer().Form()->FindComponent("DataSource1"));
  EXPECT_EQ(there->GetLeft(), 16);
  WindowSystem().Backend().SetClipboardText(CopyFormText(before, {"DBQFullCalendarLight3"}));
  ASSERT_TRUE(other.Designer().Paste());
  auto* lone = dynamic_cast<TDBQFullCalendarLight*>(other.Designer().Form()->FindComponent("DBQFullCalendarLight3"));
  ASSERT_NE(lone, nullptr);
  EXPECT_EQ(lone->GetDataSource(), other.Designer().Form()->FindComponent("DataSource1"));

  // Saved and reopened, the copies are as they were.
  const std::filesystem::path file = dir / "copies.lfm";
  person->Command("Save As", file.string());
  const std::string saved = Read(file);
  person->Command("New");
  person->Command("Open", file.string());
  EXPECT_EQ(window->Designer().FormText(), saved);
}

TEST_F(DesignerWorkflow, TheFileDialogWalksFoldersOffersRecentFilesAndChooses) {
  std::filesystem::create_directories(dir / "sub");
  std::ofstream(dir / "a.lfm") << "object Form1: TForm\nend\n";
  std::ofstream(dir / "notes.txt") << "not a form\n";
  std::ofstream(dir / "sub" / "b.lfm") << "object Form1: TForm\nend\n";
  const std::string recent = (dir / "a.lfm").string();
  std::string chosen = "(none)";
  auto items = [](TListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItems()->Get(i));
    return out;
  };
  auto doubleClick = [&](TListBox* list, const std::string& item) {
    const int i = list->GetItems()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    const TRect r = list->ItemRect(i);
    screen.DoubleClick(list, r.Left + 4, (r.Top + r.Bottom) / 2);
  };
  {
    TFileDialog open(false, dir.string(), {recent});
    open.OnDone = [&](const std::string& path) { chosen = path; };
    open.Show();
    EXPECT_EQ(items(open.FolderList()), (std::vector<std::string>{"..", "sub/", "a.lfm"}));
    EXPECT_EQ(items(open.RecentList()), (std::vector<std::string>{recent}));
    Keep(open.Form(), "designer-file-dialog.png");
    doubleClick(open.FolderList(), "sub/");
    EXPECT_EQ(items(open.FolderList()), (std::vector<std::string>{"..", "b.lfm"}));
    // A name that is no file is refused in the dialog.
    screen.Click(open.NameEdit());
    screen.Type("missing.lfm");
    screen.Click(open.OkButton());
    EXPECT_EQ(chosen, "(none)");
    EXPECT_NE(open.Message().find("No such file"), std::string::npos) << open.Message();
    const TRect b = open.FolderList()->ItemRect(1);
    screen.Click(open.FolderList(), b.Left + 4, (b.Top + b.Bottom) / 2);
    EXPECT_EQ(open.NameEdit()->GetText(), "b.lfm");
    screen.Click(open.OkButton());
    EXPECT_EQ(chosen, (dir / "sub" / "b.lfm").string());
  }
  {
    TFileDialog save(true, dir.string(), {recent});
    save.OnDone = [&](const std::string& path) { chosen = path; };
    save.Show();
    screen.Click(save.NameEdit());
    screen.Type("fresh");
    screen.PressKey(VK_RETURN);
    EXPECT_EQ(chosen, (dir / "fresh.lfm").string());
  }
  {
    TFileDialog open(false, dir.string(), {recent});
    open.OnDone = [&](const std::string& path) { chosen = path; };
    open.Show();
    doubleClick(open.RecentList(), recent);
    EXPECT_EQ(chosen, recent);
    open.Show();
    screen.Click(open.CancelButton());
    EXPECT_EQ(chosen, "");
  }
}

TEST_F(DesignerWorkflow, CtrlSCtrlOAndCtrlNWorkFromTheDesignFormAndTheFileBox) {
  person->Drop("ZARComps", "TFullCalendarLight", 16, 16);
  const std::filesystem::path file = dir / "keys.lfm";
  askedFile = file.string();
  screen.Click(Form(), 460, 340);
  screen.PressKey('S', {ssCtrl});
  ASSERT_TRUE(std::filesystem::exists(file)) << window->StatusText();
  EXPECT_EQ(window->Designer().FileName(), file.string());
  EXPECT_FALSE(window->Designer().GetModified());
  screen.PressKey('N', {ssCtrl});
  EXPECT_EQ(Form()->GetComponentCount(), 0);
  EXPECT_TRUE(questions.empty());
  // From the file box too; the dialog's answer is opened.
  screen.Click(window->FileEdit());
  screen.PressKey('O', {ssCtrl});
  EXPECT_NE(Form()->FindComponent("FullCalendarLight1"), nullptr) << window->StatusText();
  EXPECT_EQ(window->RecentFiles().front(), file.string());
  // Ctrl+S on an unchanged, named form writes it again unchanged.
  const std::string saved = Read(file);
  screen.Click(Form(), 460, 340);
  screen.PressKey('S', {ssCtrl});
  EXPECT_EQ(Read(file), saved);
}

TEST_F(DesignerWorkflow, ADesignedCalendarShowsTheLitDaysOfItsOpenLookupTableAndWritesNothing) {
  const std::string db = (dir / "appt.db").string();
  MakeSampleDatabase(db);
  auto* calendar = dynamic_cast<Zarcldrr::TDBQFullCalendarLight*>(person->Drop("ZARComps", "TDBQFullCalendarLight", 16, 16));
  TComponent* table = person->Drop("Data Access", "TTable", 300, 24);
  TComponent* source = person->Drop("Data Access", "TDataSource", 340, 24);
  ASSERT_TRUE(calendar && table && source);
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(calendar->GetDate(), y, m, d);
  person->ClickComponent(table);
  ASSERT_TRUE(person->Type("DatabaseName", db));
  ASSERT_TRUE(person->Type("TableName", "appt"));
  ASSERT_TRUE(person->Pick("Active", "True"));
  person->ClickComponent(source);
  ASSERT_TRUE(person->Pick("DataSet", "Table1"));
  person->ClickComponent(calendar);
  ASSERT_TRUE(person->Pick("DataSource", "DataSource1"));
  ASSERT_TRUE(person->Type("DataField", "start"));
  ASSERT_TRUE(person->Pick("LookUpTable", "Table1"));
  // No lookup field yet: nothing to ask, nothing lit.
  EXPECT_FALSE(calendar->DateIsInList(EncodeDate(y, m, 15)));
  ASSERT_TRUE(person->Pick("LookUpField", "start"));
  calendar = dynamic_cast<Zarcldrr::TDBQFullCalendarLight*>(Form()->FindComponent("DBQFullCalendarLight1"));
  EXPECT_TRUE(calendar->DateIsInList(EncodeDate(y, m, 15)));
  EXPECT_TRUE(calendar->DateIsInList(EncodeDate(y, m, 28)));
  EXPECT_FALSE(calendar->DateIsInList(EncodeDate(y, m, 16)));
  ExpectWhole("the lookup");
  Keep(Form(), "designer-design-time-data.png");

  // A date typed for the designed calendar is its property, never the record's.
  auto* data = dynamic_cast<TDataSet*>(Form()->FindComponent("Table1"));
  ASSERT_NE(data, nullptr);
  const TDateTime record = data->FieldByName("start")->GetAsDateTime();
  ASSERT_TRUE(person->Type("Date", "3/10/27"));
  data = dynamic_cast<TDataSet*>(Form()->FindComponent("Table1"));
  EXPECT_EQ(data->GetState(), dsBrowse);
  EXPECT_EQ(data->FieldByName("start")->GetAsDateTime(), record);
  person->Command("Save As", (dir / "lit.lfm").string());
  EXPECT_EQ(data->FieldByName("start")->GetAsDateTime(), record);
  person->Command("New");
  person->Command("Open", (dir / "lit.lfm").string());
  ExpectWhole("reopening");
  Keep(Form(), "designer-reopened-lit.png");
  data = dynamic_cast<TDataSet*>(Form()->FindComponent("Table1"));
  EXPECT_EQ(data->FieldByName("start")->GetAsDateTime(), record);
  person->ClickComponent(Form()->FindComponent("DBQFullCalendarLight1"));

  // The table closed: the days go out.
  ASSERT_TRUE(person->Type("Date", DateToStr(EncodeDate(y, m, 1))));
  person->ClickComponent(Form()->FindComponent("Table1"));
  ASSERT_TRUE(person->Pick("Active", "False"));
  calendar = dynamic_cast<Zarcldrr::TDBQFullCalendarLight*>(Form()->FindComponent("DBQFullCalendarLight1"));
  EXPECT_FALSE(calendar->DateIsInList(EncodeDate(y, m, 15)));
}

TEST_F(DesignerWorkflow, TheTabOrderIsReorderedInAListAndUndoneAsOneStep) {
  for (int x : {16, 160, 304}) ASSERT_NE(person->Drop("Standard", "TEdit", x, 16), nullptr);
  ASSERT_NE(person->Drop("Data Access", "TTable", 16, 300), nullptr);  // no window: not listed
  std::unique_ptr<TTabOrderDialog> dialog;
  window->OnTabOrder = [&](TWinControl* parent) {
    dialog = std::make_unique<TTabOrderDialog>(window->Designer(), parent);
    dialog->Show();
  };
  person->Command("Tab Order");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Order(), (std::vector<std::string>{"Edit1", "Edit2", "Edit3"}));
  // Edit3 to the front: picked, then Up twice.
  const TRect r = dialog->List()->ItemRect(2);
  screen.Click(dialog->List(), r.Left + 4, (r.Top + r.Bottom) / 2);
  screen.Click(dialog->UpButton());
  screen.Click(dialog->UpButton());
  screen.Click(dialog->UpButton());  // already first: nothing
  EXPECT_EQ(dialog->Order(), (std::vector<std::string>{"Edit3", "Edit1", "Edit2"}));
  bool applied = false;
  dialog->OnDone = [&](bool ok) { applied = ok; };
  screen.Click(dialog->OkButton());
  EXPECT_TRUE(applied);
  auto order = [&] {
    std::vector<std::string> names;
    for (TWinControl* w : window->Designer().TabOrderOf(nullptr)) names.push_back(w->GetName());
    return names;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"Edit3", "Edit1", "Edit2"}));
  // The running form tabs in that order.
  person->Command("Run");
  TForm* running = window->Designer().RunningForm();
  ASSERT_NE(running, nullptr);
  ASSERT_NE(running->GetFocusedControl(), nullptr);
  EXPECT_EQ(running->GetFocusedControl()->GetName(), "Edit3");
  running->Close();
  screen.ProcessMessages();
  window->Designer().Undo();
  EXPECT_EQ(order(), (std::vector<std::string>{"Edit1", "Edit2", "Edit3"}));
  // Cancel changes nothing.
  person->Command("Tab Order");
  const std::string before = window->Designer().FormText();
  screen.Click(dialog->DownButton());
  screen.Click(dialog->CancelButton());
  EXPECT_EQ(window->Designer().FormText(), before);
}

TEST_F(DesignerWorkflow, DraggingShowsGuidesAtTheNeighboursEdgesAndCentresAndSnapsToThem) {
  window->Designer().SetGridSize(1);
  auto* a = dynamic_cast<TControl*>(person->Drop("Standard", "TEdit", 40, 40));
  auto* b = dynamic_cast<TControl*>(person->Drop("Standard", "TEdit", 200, 143));
  ASSERT_TRUE(a && b);
  // Dragged up until its top is 2 px below a's: it snaps to a's top.
  screen.Press(b, 5, 5);
  screen.MoveTo(Form(), 205, 120);
  screen.MoveTo(Form(), 205, 47);  // b's top would be 42
  EXPECT_EQ(b->GetTop(), 40);
  ASSERT_FALSE(window->Designer().Guides().empty());
  bool topLine = false;
  for (const TRect& g : window->Designer().Guides())
    topLine = topLine || (g.Top == 40 && g.Height() == 1 && g.Left <= 40 && g.Right >= 200 + b->GetWidth());
  EXPECT_TRUE(topLine);
  Keep(Form(), "designer-guides.png");
  // Far from any line: no guide; the drop puts it where the mouse is.
  screen.MoveTo(Form(), 205, 90);
  EXPECT_EQ(b->GetTop(), 85);
  EXPECT_TRUE(window->Designer().Guides().empty());
  // Centres line up too: a's centre is at 40 + width / 2.
  const int centre = 40 + a->GetWidth() / 2;
  screen.MoveTo(Form(), centre - b->GetWidth() / 2 + 5 + 3, 90);
  EXPECT_EQ(b->GetLeft() + b->GetWidth() / 2, centre);
  screen.Release(Form(), centre - b->GetWidth() / 2 + 5 + 3, 90);
  EXPECT_TRUE(window->Designer().Guides().empty());
  EXPECT_EQ(b->GetLeft(), 40);
  ExpectWhole("a drag with guides");
}

// The whole round: a form with calendars, a data link and a handler is
// opened, edited, copied into, saved and reopened; the file changes by the
// edit and the copy only.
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
  person->ShowTab(TObjectInspector::TTab::Properties);
  const std::filesystem::path file = dir / "round.lfm";
  person->Command("Save As", file.string());
  const std::string first = Read(file);

  person->Command("New");
  person->Command("Open", file.string());
  person->ClickComponent(Form()->FindComponent("FullCalendarLight1"));
  ASSERT_EQ(window->Inspector()->Caption(), "FullCalendarLight1: TFullCalendarLight");
  ASSERT_TRUE(person->Pick("Color", "clYellow"));
  person->ClickComponent(Form()->FindComponent("DBFullCalendarLight1"));
  screen.PressKey('C', {ssCtrl});
  screen.PressKey('V', {ssCtrl});
  person->Command("Save");
  const std::string second = Read(file);

  auto lines = [](const std::string& text) {
    std::multiset<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
  };
  const auto before = lines(first), after = lines(second);
  std::multiset<std::string> added, lost;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(lost, lost.end()));
  EXPECT_TRUE(lost.empty()) << second;
  // The copy: its own block with the date, the link and the handler; the
  // edit: one Color line.
  const std::string copy = CopyFormText(second, {"DBFullCalendarLight2"});
  ASSERT_FALSE(copy.empty()) << second;
  EXPECT_NE(copy.find("DataSource = DataSource1"), std::string::npos) << copy;
  EXPECT_NE(copy.find("OnDateClick = BookingClick"), std::string::npos) << copy;
  std::multiset<std::string> expected;
  for (const std::string& l : lines(copy)) expected.insert("  " + l);
  expected.insert("    Color = clYellow");
  EXPECT_EQ(added, expected) << second;

  person->Command("New");
  person->Command("Open", file.string());
  EXPECT_EQ(window->Designer().FormText(), second);
}

}  // namespace
