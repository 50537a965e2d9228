// What form files keep of a form with calendars beyond plain values: the
// handlers of their events, references into a data module, font heights of
// either sign, and how deep controls may nest.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/classes/global_roots.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/data/data_source.h"
#include "platform/designer/editor_registry.h"
#include "platform/system/dates.h"
#include "runtime/data_aware_calendars.h"
#include "runtime/self_sizing_calendar.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

// A program's form class: its handlers are offered to its form file by name.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner) : TForm(owner) {
    // PublishMethod pairs a handler with the name a form file stores. The writer uses the pair to
    // turn a bound handler into its name, and the reader uses it to get from the name back to the
    // method of the new form.
    PublishMethod("Cal1Change", this, &TForm1::Cal1Change);
    PublishMethod("Cal1DateClick", this, &TForm1::Cal1DateClick);
  }
  void Cal1Change(TObject*) { ++Changes; }
  void Cal1DateClick(TObject*, TDateTime date, TMouseButton button) {
    Clicked.push_back(date);
    Buttons.push_back(button);
  }
  int Changes = 0;
  std::vector<TDateTime> Clicked;
  std::vector<TMouseButton> Buttons;
};

class FormFileEvents : public ::testing::Test {
 protected:
  THeadlessScreen Screen;
};

TEST_F(FormFileEvents, ACalendarsHandlersAreWrittenByNameAndBoundAgainOnReading) {
  TForm1 designed(nullptr);
  designed.SetName("Form1");
  designed.SetBounds(0, 0, 300, 300);
  auto* cal = new TFullCalendarLight(&designed);
  cal->SetName("Cal1");
  cal->SetParent(&designed);
  cal->SetDate(Floor(Now()));  // a stored date reads back as today
  cal->SetOnChange(TNotifyEvent(&designed, &TForm1::Cal1Change));
  cal->SetOnDateClick(TDateMouseNotifyEvent(&designed, &TForm1::Cal1DateClick));
  // A lambda has no published name, so the writer has nothing to put in the file for this event
  // and leaves the property out; the check below looks for its absence.
  cal->SetOnListChange([](TObject*) {});  // the program's own, not the form's
  const std::string text = WriteComponentToText(&designed);
  EXPECT_NE(text.find("    OnChange = Cal1Change\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    OnDateClick = Cal1DateClick\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("OnListChange"), std::string::npos) << text;

  TForm1 form(nullptr);
  // The text is read into an existing TForm1 rather than a new root: its constructor has already
  // published the handler names, so the two event lines can be bound to this form's own methods.
  ASSERT_EQ(ReadComponentFromText(text, &form), &form);
  EXPECT_EQ(WriteComponentToText(&form), text);
  auto* read = dynamic_cast<TFullCalendarLight*>(form.FindComponent("Cal1"));
  ASSERT_NE(read, nullptr);
  form.Show();
  Screen.ProcessMessages();
  const TPoint p = DayPoint(read->Calendar(), 12);
  Screen.Click(read->Calendar(), p.X, p.Y, mbRight);
  Screen.Wait(600);
  ASSERT_EQ(form.Clicked.size(), 1u);
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(Floor(Now()), y, m, d);
  EXPECT_EQ(form.Clicked[0], EncodeDate(y, m, 12));
  EXPECT_EQ(form.Buttons[0], mbRight);
  EXPECT_GT(form.Changes, 0);

  // The designer lists the events with their types and the handlers' names.
  auto editor = CreatePropertyEditor({read}, "OnDateClick");
  EXPECT_EQ(editor->GetPropInfo()->Type->Name, "TDateMouseNotifyEvent");
  EXPECT_EQ(editor->GetValue(), "Cal1DateClick");
  EXPECT_EQ(CreatePropertyEditor({read}, "OnDateDblClick")->GetValue(), "");
  // OnExit is a TNotifyEvent, the signature of Cal1Change, so the name binds to the form's method.
  // OnDateDblClick also passes a date, so the same name is refused there, as is a name that was
  // never published.
  auto change = CreatePropertyEditor({read}, "OnExit");
  change->SetValue("Cal1Change");
  EXPECT_EQ(read->GetOnExit(), TNotifyEvent(&form, &TForm1::Cal1Change));
  EXPECT_THROW(CreatePropertyEditor({read}, "OnDateDblClick")->SetValue("Cal1Change"), Exception);
  EXPECT_THROW(change->SetValue("NoSuchHandler"), Exception);
  change->SetValue("");
  EXPECT_FALSE(read->GetOnExit().Assigned());
}

TEST_F(FormFileEvents, ABoundCalendarFindsItsDataSourceOnADataModuleLoadedLater) {
  TDataModule module(nullptr);
  module.SetName("DataModule1");
  auto* source = new TDataSource(&module);
  source->SetName("DS1");
  TForm form(nullptr);
  form.SetName("Form1");
  auto* cal = new TDBFullCalendarLight(&form);
  cal->SetName("Cal1");
  cal->SetParent(&form);
  cal->SetDate(Floor(Now()));
  cal->SetDataSource(source);
  auto* local = new TDataSource(&form);  // same name, other root
  local->SetName("DS1");
  const std::string formText = WriteComponentToText(&form);
  const std::string moduleText = WriteComponentToText(&module);
  // The reference carries the name of its root because the form has a DS1 too, and a bare name
  // could not tell the two apart.
  EXPECT_NE(formText.find("    DataSource = DataModule1.DS1\n"), std::string::npos) << formText;

  // Reopened in the other order: the form first, then its module.
  module.SetName("Before");
  // The first module is still alive, so it had to give up the name DataModule1 before this read;
  // otherwise the reference could resolve to its DS1 at once and the null check below would fail.
  // moduleText was written earlier and still carries the old name.
  std::unique_ptr<TComponent> formBack(ReadComponentFromText(formText, nullptr));
  auto* calBack = dynamic_cast<TDBFullCalendarLight*>(formBack->FindComponent("Cal1"));
  ASSERT_NE(calBack, nullptr);
  EXPECT_EQ(calBack->GetDataSource(), nullptr);
  std::unique_ptr<TComponent> moduleBack(ReadComponentFromText(moduleText, nullptr));
  // Loading a root named DataModule1 completes the reference that the form left pending, without
  // the form being read again.
  EXPECT_EQ(calBack->GetDataSource(), moduleBack->FindComponent("DS1"));
  EXPECT_EQ(WriteComponentToText(formBack.get()), formText);
  moduleBack.reset();  // the calendar lets go of the freed source
  EXPECT_EQ(calBack->GetDataSource(), nullptr);
}

// A positive height is a cell height. The grid keeps the height it was
// given; the self-sizing calendars lay out with it and then choose their own.
TEST_F(FormFileEvents, FontHeightsOfEitherSignAreReadBack) {
  for (int height : {20, -20}) {
    SCOPED_TRACE(height);
    TForm form(nullptr);
    form.SetName("Form1");
    auto* grid = new TCalendarLighted(&form);
    grid->SetName("Grid1");
    grid->SetParent(&form);
    auto* sizing = new TFullCalendarLight(&form);
    sizing->SetName("Cal1");
    sizing->SetParent(&form);
    auto* bound = new TDBFullCalendarLight(&form);
    bound->SetName("Cal2");
    bound->SetParent(&form);
    for (TControl* c : std::initializer_list<TControl*>{grid, sizing, bound}) {
      c->SetParentFont(false);
      c->GetFont()->SetHeight(height);
    }
    std::unique_ptr<TComponent> back(ReadComponentFromText(WriteComponentToText(&form), nullptr));
    EXPECT_EQ(dynamic_cast<TControl*>(back->FindComponent("Grid1"))->GetFont()->GetHeight(), height);
    for (const char* name : {"Cal1", "Cal2"})
      EXPECT_GT(dynamic_cast<TControl*>(back->FindComponent(name))->GetFont()->GetSize(), 0) << name;
    // The first text can't be the yardstick, because the self-sizing calendars replace the height
    // they were given. Comparing the second text with the third shows instead that the chosen
    // heights are stable under another save and load.
    const std::string again = WriteComponentToText(back.get());
    std::unique_ptr<TComponent> third(ReadComponentFromText(again, nullptr));
    EXPECT_EQ(WriteComponentToText(third.get()), again);
  }
}

TEST_F(FormFileEvents, TheWriterRefusesControlsNestedDeeperThanTheReaderTakes) {
  TForm form(nullptr);
  form.SetName("Form1");
  TWinControl* parent = &form;
  // The form itself counts as the first level, so the loop adds MaxFormNesting - 1 panels: a limit
  // of 5 would give P1 to P4. Each panel is owned by the form but parented to the one before, so
  // the nesting deepens while the form's component count equals the number of panels.
  for (int i = 1; i < MaxFormNesting; ++i) {
    auto* panel = new TPanel(&form);
    panel->SetName("P" + std::to_string(i));
    panel->SetParent(parent);
    parent = panel;
  }
  const std::string text = WriteComponentToText(&form);
  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr));
  EXPECT_EQ(back->GetComponentCount(), MaxFormNesting - 1);
  auto* deeper = new TPanel(&form);
  deeper->SetName("TooDeep");
  deeper->SetParent(parent);
  // The exception is caught by hand because its message must name the control that went too deep,
  // which a check of the type alone would not show.
  try {
    WriteComponentToText(&form);
    FAIL() << "written";
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("TooDeep"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Zarcldrr
