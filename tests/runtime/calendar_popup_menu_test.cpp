// The composite's pop-up menu: a right click on any of its children opens it,
// and a day's OnDateClick comes first, so the menu knows the day.
#include <gtest/gtest.h>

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

TEST_F(CalendarPopupMenu, TheFormFileKeepsTheMenuOfTheCalendar) {
  Form->SetName("Form1");
  Outside->SetName("Edit1");
  Cal->SetName("Calendar1");
  Menu->SetName("PopupMenu1");
  Menu->GetItems()->GetItem(0)->SetName("Light1");
  const std::string text = WriteComponentToText(Form.get());
  EXPECT_NE(text.find("    PopUpMenu = PopupMenu1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  object PopupMenu1: TPopupMenu\n    object Light1: TMenuItem\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace Zarcldrr
