// The composite's pop-up menu: a right click on any of its children opens it,
// and a day's OnDateClick comes first, so the menu knows the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/form_file.h"
#include "platform/controls/menu.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

class CalendarPopupMenu : public FullCalendarOnForm {
 protected:
  void SetUp() override {
    FullCalendarOnForm::SetUp();
    Menu = new TPopupMenu(Form.get());
    Menu->SetOnPopup([this](TObject*) { Log.push_back("popup"); });
    auto* light = new TMenuItem(Form.get());
    light->SetCaption("&Light this day");
    light->SetOnClick([this](TObject*) { Cal->AddDate(Clicked); });
    Menu->GetItems()->Add(light);
    Cal->SetPopupMenu(Menu);
    Cal->SetOnDateClick([this](TObject*, TDateTime day, TMouseButton button) {
      Log.push_back("date " + DateToStr(day) + (button == mbRight ? " right" : " left"));
      Clicked = day;
    });
    Screen.ProcessMessages();
  }
  TPopupMenu* Menu = nullptr;
  TDateTime Clicked = 0;
  std::vector<std::string> Log;
};

TEST_F(CalendarPopupMenu, ARightClickOnADayTellsTheDayThenOpensTheMenu) {
  const TPoint p = DayPoint(20);
  Screen.Click(Cal->Calendar(), p.X, p.Y, mbRight);
  ASSERT_EQ(Log, (std::vector<std::string>{"date " + DateToStr(EncodeDate(2005, 6, 20)) + " right", "popup"}));
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->GetPopupComponent(), Cal);
  EXPECT_EQ(Cal->GetDate(), Moment());  // a right click picks no date
  Screen.PressKey('L');
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Cal->DateIsInList(EncodeDate(2005, 6, 20)));
}

TEST_F(CalendarPopupMenu, EveryChildOffersTheComposite_sMenu) {
  std::vector<TControl*> children = {Cal->DateEdit(), Cal->YearSpin(), Cal->MonthCombo(), Cal->ArrowButton(1),
                                     Cal->ArrowButton(6)};
  for (TControl* child : children) {
    SCOPED_TRACE(child->ClassName());
    Screen.Click(child, 3, 3, mbRight);
    EXPECT_TRUE(Menu->IsOpen());
    Screen.PressKey(VK_ESCAPE);
    EXPECT_FALSE(Menu->IsOpen());
    Screen.Wait(600);
  }
  EXPECT_EQ(Cal->GetDate(), Moment());  // the arrows' right clicks stepped nothing

  // Shift+F10 in the date edit: the composite's menu at the edit's corner,
  // and the edit's text stays as it was.
  Screen.Focus(Cal->DateEdit());
  const std::string text = Cal->DateEdit()->GetText();
  Screen.PressKey(0x79, TShiftState{ssShift});
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->LevelBounds(0).Left, Cal->GetLeft() + Cal->DateEdit()->GetLeft());
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Cal->DateEdit()->GetText(), text);
  EXPECT_TRUE(Cal->DateEdit()->Focused());
}

// The calendar with its menu and its handlers, written, read back and used:
// the right click on the read calendar tells its handler the day, then opens
// the read menu, whose item runs its own handler.
TEST_F(CalendarPopupMenu, TheFormFileKeepsTheMenuAndTheHandlersOfTheCalendar) {
  Form->SetName("Form1");
  Outside->SetName("Edit1");
  Cal->SetName("Calendar1");
  Menu->SetName("PopupMenu1");
  TMenuItem* item = Menu->GetItems()->GetItem(0);
  item->SetName("Light1");
  std::vector<std::string> log;
  TDateTime clicked = 0;
  TFullCalendarAncestor* target = nullptr;
  const TNotifyEvent change([&](TObject*) { log.push_back("change"); });
  const TDateMouseNotifyEvent dateClick([&](TObject*, TDateTime day, TMouseButton button) {
    log.push_back("date " + DateToStr(day) + (button == mbRight ? " right" : " left"));
    clicked = day;
  });
  const TNotifyEvent popup([&](TObject*) { log.push_back("popup"); });
  const TNotifyEvent light([&](TObject*) {
    log.push_back("light");
    target->AddDate(clicked);
  });
  TMethodTable methods;
  methods.Add("Calendar1Change", change);
  methods.Add("Calendar1DateClick", dateClick);
  methods.Add("PopupMenu1Popup", popup);
  methods.Add("Light1Click", light);
  Cal->SetDate(Floor(Moment()));  // a stored date reads back as today
  Cal->SetOnChange(change);
  Cal->SetOnDateClick(dateClick);
  Menu->SetOnPopup(popup);
  item->SetOnClick(light);

  const std::string text = WriteComponentToText(Form.get(), &methods);
  for (const char* line : {"    PopUpMenu = PopupMenu1\n", "    OnChange = Calendar1Change\n",
                           "    OnDateClick = Calendar1DateClick\n", "    OnPopup = PopupMenu1Popup\n",
                           "      OnClick = Light1Click\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  EXPECT_NE(text.find("  object PopupMenu1: TPopupMenu\n"), std::string::npos) << text;

  std::unique_ptr<TComponent> back(ReadComponentFromText(text, nullptr, &methods));
  auto* form = dynamic_cast<TForm*>(back.get());
  target = dynamic_cast<TFullCalendarAncestor*>(back->FindComponent("Calendar1"));
  auto* menu = dynamic_cast<TPopupMenu*>(back->FindComponent("PopupMenu1"));
  ASSERT_TRUE(form && target && menu);
  EXPECT_EQ(target->GetPopupMenu(), menu);
  Form->Hide();
  form->Show();
  Screen.ProcessMessages();
  EXPECT_EQ(WriteComponentToText(back.get(), &methods), text);  // showing, as the form written was
  log.clear();
  TPoint p;
  auto* grid = target->Calendar();
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (grid->GetCellText(col, row) == "20") {
        const TRect r = grid->CellRect(col, row);
        p = {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      }
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(target->GetDate(), y, m, d);
  const TDateTime the20th = EncodeDate(y, m, 20);
  Screen.Click(grid, p.X, p.Y, mbRight);
  ASSERT_EQ(log, (std::vector<std::string>{"date " + DateToStr(the20th) + " right", "popup"}));
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_FALSE(Menu->IsOpen());
  Screen.PressKey('L');
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(log.back(), "light");
  EXPECT_TRUE(target->DateIsInList(the20th));
  EXPECT_FALSE(Cal->DateIsInList(the20th));
  // A left click changes the date: the read OnChange runs.
  Screen.Click(grid, p.X, p.Y + 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "change"), log.end());
}

}  // namespace
}  // namespace Zarcldrr
