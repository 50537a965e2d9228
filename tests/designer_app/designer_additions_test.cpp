// The component tree, the clipboard, the file dialog and its keys, design-time
// data, the tab order and alignment guides, worked as a person works them.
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

  // More components than lines: the bar's down arrow brings the last one
  // into view, and a click there selects it.
  for (int i = 0; i < 8; ++i) ASSERT_NE(person->Drop("System", "TTimer", 16 + 40 * i, 320), nullptr);
  ASSERT_TRUE(tree->HasScrollBar());
  const int last = tree->RowCount() - 1;
  const TRect bar = tree->ScrollBarRect();
  for (int i = 0; i < 40 && tree->GetTopRow() + (tree->GetClientHeight() - 2) / TComponentTree::kLine <= last; ++i)
    screen.Click(tree, bar.Left + 8, bar.Bottom - 8);
  const int shown = (tree->GetClientHeight() - 2) / TComponentTree::kLine;
  ASSERT_GT(tree->GetTopRow() + shown, last);
  const int y = 1 + (last - tree->GetTopRow()) * TComponentTree::kLine + TComponentTree::kLine / 2;
  screen.Click(tree, 40, y);
  ASSERT_EQ(window->Designer().Selection().size(), 1u);
  EXPECT_EQ(window->Designer().Selection()[0]->GetName(), "Timer8");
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

  // A whole form file's text brings its components, not a form in a form.
  WindowSystem().Backend().SetClipboardText(
      "object Other: TForm\n  Caption = 'Other'\n  object Stock: TTable\n    TableName = 'stock'\n  end\nend\n");
  screen.PressKey('V', {ssCtrl});
  EXPECT_NE(Form()->FindComponent("Stock"), nullptr) << window->StatusText();
  EXPECT_EQ(Form()->GetCaption(), "Form1");
  window->Designer().Undo();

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
    // By keys: ".." and Enter goes up, "sub/" and Enter comes back.
    screen.Focus(open.FolderList());
    screen.PressKey(VK_HOME);
    screen.PressKey(VK_RETURN);
    EXPECT_EQ(open.Folder(), std::filesystem::weakly_canonical(dir).string());
    screen.PressKey(VK_HOME);
    screen.PressKey(VK_DOWN);
    screen.PressKey(VK_RETURN);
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
    // An existing file: told first, replaced on the second Save.
    TFileDialog save(true, dir.string(), {recent});
    chosen = "(none)";
    save.OnDone = [&](const std::string& path) { chosen = path; };
    save.Show();
    screen.Click(save.NameEdit());
    screen.Type("a");
    screen.Click(save.OkButton());
    EXPECT_EQ(chosen, "(none)");
    EXPECT_NE(save.Message().find("a.lfm exists"), std::string::npos) << save.Message();
    screen.Click(save.OkButton());
    EXPECT_EQ(chosen, (dir / "a.lfm").string());
  }
  {
    TFileDialog open(false, dir.string(), {recent});
    open.OnDone = [&](const std::string& path) { chosen = path; };
    open.Show();
    doubleClick(open.RecentList(), recent);
    EXPECT_EQ(chosen, recent);
    open.Show();
    screen.PressKey(VK_ESCAPE);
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
  // Reopened on a day of the sample's month, it shows the days at once.
  ASSERT_TRUE(person->Type("Date", DateToStr(EncodeDate(y, m, 15))));
  person->Command("Save");
  person->Command("New");
  person->Command("Open", (dir / "lit.lfm").string());
  ExpectWhole("reopening");
  calendar = dynamic_cast<Zarcldrr::TDBQFullCalendarLight*>(Form()->FindComponent("DBQFullCalendarLight1"));
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->DateIsInList(EncodeDate(y, m, 15)));
  EXPECT_TRUE(calendar->DateIsInList(EncodeDate(y, m, 28)));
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

}  // namespace
}  // namespace designer::test
