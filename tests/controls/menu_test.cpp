// Pop-up menus driven as a person would: right click, hover, click, keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/classes/methods.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/graphics/colors.h"

namespace plat {
namespace {

// Opens pop-up menus over a logging control and checks what the menu takes for itself and what it
// lets through. Presses, keys, OnPopup and item picks all go into one log, so a single comparison
// shows both the order of events and the absence of others. The fixture builds one menu with a
// disabled item, a separator, a sub-menu and a shortcut, and most tests open it by a right click
// on the pad. Later tests free the menu or the pad at awkward moments, check the caption and
// shortcut helpers, and send a menu through the form file text and back.
constexpr unsigned short kAppsKey = 0x5D, kF10 = 0x79;

// Logs what reaches it, so a test sees what the menu kept from the control.
class TPad : public TCustomControl {
 public:
  TPad(TComponent* owner, std::vector<std::string>* log) : TCustomControl(owner), Log(log) { SetTabStop(true); }
  std::vector<std::string>* Log;

 protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    Log->push_back("down" + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseDown(b, s, x, y);
  }
  void KeyDown(unsigned short& key, TShiftState s) override {
    // Modifier presses are left out, so Ctrl+T reaching the pad shows as the single entry "key
    // 84".
    if (key != VK_SHIFT && key != VK_CONTROL) Log->push_back("key " + std::to_string(key));
    TCustomControl::KeyDown(key, s);
  }
  // The inherited method is not called here, and the character is logged just as it arrived.
  void KeyPress(char32_t& key) override { Log->push_back(std::string("char ") + static_cast<char>(key)); }
};

class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 400, 300);
    // The form owns the pad, the menu and the items, so the fixture's raw pointers are for access.
    // A test that deletes one of them sets its pointer to null.
    Pad = new TPad(Form.get(), &Log);
    Pad->SetParent(Form.get());
    Pad->SetBounds(20, 20, 200, 100);
    Menu = new TPopupMenu(Form.get());
    Menu->SetOnPopup([this](TObject*) { Log.push_back("popup"); });
    Light = AddItem(Menu->GetItems(), "&Light this day");
    Unlight = AddItem(Menu->GetItems(), "&Unlight this day");
    // Disabled and placed next to the separator, so that a walk by keys has two entries in a row
    // to skip.
    Unlight->SetEnabled(false);
    Line = AddItem(Menu->GetItems(), "-");
    More = AddItem(Menu->GetItems(), "&More");
    Alpha = AddItem(More, "&Alpha");
    Beta = AddItem(More, "&Beta");
    Today = AddItem(Menu->GetItems(), "&Today");
    Today->SetShortCut(ShortCut('T', TShiftState{ssCtrl}));
    Pad->SetPopupMenu(Menu);
    Form->Show();
    Screen.ProcessMessages();
  }

  TMenuItem* AddItem(TMenuItem* parent, const std::string& caption) {
    auto* item = new TMenuItem(Form.get());
    item->SetCaption(caption);
    // The caption is captured by value because the handler outlives this call. The log shows it
    // with its ampersand, as in "pick &Beta".
    item->SetOnClick([this, caption](TObject*) { Log.push_back("pick " + caption); });
    // The form owns the item, while this call gives it its place in the menu. A sub-menu is made
    // the same way, by passing another item as the parent.
    parent->Add(item);
    return item;
  }

  TPoint Centre(const TMenuItem* item) const {
    // Item bounds are in the form's coordinates, so the point is used with Form and not with Pad.
    // The item's level has to be open for the place to mean anything.
    TRect r = Menu->ItemBounds(item);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void ClickItem(const TMenuItem* item) {
    TPoint p = Centre(item);
    Screen.Click(Form.get(), p.X, p.Y);
  }
  void RightClickPad(int x, int y) { Screen.Click(Pad, x, y, mbRight); }
  std::string LastLog() const { return Log.empty() ? "" : Log.back(); }

  // Comes before Form so that it is destroyed after the form and all that the form owns.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::vector<std::string> Log;
  TPad* Pad = nullptr;
  TPopupMenu* Menu = nullptr;
  TMenuItem *Light = nullptr, *Unlight = nullptr, *Line = nullptr, *More = nullptr, *Alpha = nullptr,
            *Beta = nullptr, *Today = nullptr;
};

TEST_F(PopupMenuTest, ARightClickOpensTheMenuAtThePointerAfterMouseDown) {
  Screen.Press(Pad, 30, 20, mbRight);
  // The pad hears the press before the menu opens, so its MouseDown can still act ahead of
  // OnPopup.
  ASSERT_EQ(Log, (std::vector<std::string>{"down1 30,20", "popup"}));
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->GetPopupComponent(), Pad);
  const TRect r = Menu->LevelBounds(0);
  // The pad starts at 20,20 in the form, so a press at 30,20 inside it puts the corner at 50,40.
  EXPECT_EQ(r.Left, 50);
  EXPECT_EQ(r.Top, 40);
  Screen.Release(Pad, 30, 20, mbRight);
  EXPECT_TRUE(Menu->IsOpen());  // the release of the opening press picks nothing
  EXPECT_EQ(Menu->HighlightedItem(0), nullptr);

  // The menu lies above the pad: the pixels there are the menu's.
  EXPECT_EQ(Screen.Pixel(Form.get(), r.Left + 1, r.Top + r.Height() / 2), ColorToPixel(clMenu));
  EXPECT_EQ(Screen.Pixel(Form.get(), r.Left, r.Top + 5), ColorToPixel(clBtnShadow));
  // ...and stay above it when the pad paints again.
  Pad->SetColor(clRed);
  Pad->Invalidate();
  EXPECT_EQ(Screen.Pixel(Form.get(), r.Left + 1, r.Top + r.Height() / 2), ColorToPixel(clMenu));
  // Shows that the pad really did repaint in red; without this the check above could pass with
  // nothing painted.
  EXPECT_EQ(Screen.Pixel(Pad, 5, 5), ColorToPixel(clRed));
  // Saves a picture for viewing when the variable names a directory, and does nothing otherwise.
  if (const char* dir = std::getenv("LC_MENU_PNG")) Screen.SavePNG(Form.get(), std::string(dir) + "/menu.png");
}

TEST_F(PopupMenuTest, WhoOpensWhichMenu) {
  // A control without a menu offers its parent's; AutoPopup off opens nothing.
  auto* panel = new TPanel(Form.get());
  panel->SetParent(Form.get());
  panel->SetBounds(20, 130, 150, 150);
  auto* inner = new TPad(Form.get(), &Log);
  inner->SetParent(panel);
  inner->SetBounds(10, 10, 50, 50);
  panel->SetPopupMenu(Menu);
  Screen.ProcessMessages();
  Screen.Click(inner, 5, 5, mbRight);
  ASSERT_TRUE(Menu->IsOpen());
  // The component named is the panel that holds the menu, not the inner pad that was clicked.
  EXPECT_EQ(Menu->GetPopupComponent(), panel);
  EXPECT_EQ(Menu->LevelBounds(0).Left, 20 + 10 + 5);
  Menu->CloseMenu();

  Menu->SetAutoPopup(false);
  RightClickPad(10, 10);
  EXPECT_FALSE(Menu->IsOpen());
  // The switch also covers a menu reached through the parent.
  Screen.Click(inner, 5, 5, mbRight);
  EXPECT_FALSE(Menu->IsOpen());
  Menu->SetAutoPopup(true);

  // Nothing visible: no menu window at all, OnPopup still asked first.
  for (int i = 0; i < Menu->GetItems()->GetCount(); ++i) Menu->GetItems()->GetItem(i)->SetVisible(false);
  // The log is emptied so that the last entry can come just from this click: first the press, then
  // "popup".
  Log.clear();
  RightClickPad(10, 10);
  EXPECT_EQ(LastLog(), "popup");
  EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(PopupMenuTest, HoverHighlightsAndAClickPicks) {
  RightClickPad(30, 20);
  TPoint p = Centre(Light);
  Screen.MoveTo(Form.get(), p.X, p.Y);
  EXPECT_EQ(Menu->HighlightedItem(0), Light);
  // Two pixels in from the left is clear of the caption, so the colour is that of the highlight
  // bar.
  EXPECT_EQ(Screen.Pixel(Form.get(), Menu->ItemBounds(Light).Left + 2, p.Y), ColorToPixel(clHighlight));

  // Disabled items and separators cannot be picked: the menu stays open.
  Log.clear();
  ClickItem(Unlight);
  ClickItem(Line);
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(Menu->IsOpen());
  // The pointer now rests on the separator, which takes no highlight.
  EXPECT_EQ(Menu->HighlightedItem(0), nullptr);

  // Hovering an item with sub-items opens them beside it.
  p = Centre(More);
  Screen.MoveTo(Form.get(), p.X, p.Y);
  ASSERT_EQ(Menu->OpenLevels(), 2);
  EXPECT_EQ(Menu->LevelItem(1), More);
  // The sub-menu may overlap its parent level by up to 5 px.
  EXPECT_GE(Menu->LevelBounds(1).Left, Menu->LevelBounds(0).Right - 5);
  // Checking an item while the menu shows puts the tick in its first column.
  auto tickShown = [&] {
    // The tick column is as wide as the row is high. Any pixel there that differs from the menu
    // colour counts as the tick, which works because the pointer is on More and Light's row has no
    // highlight.
    const TRect r = Menu->ItemBounds(Light);
    for (int x = r.Left; x < r.Left + r.Height(); ++x)
      for (int y = r.Top; y < r.Bottom; ++y)
        if (Screen.Pixel(Form.get(), x, y) != ColorToPixel(clMenu)) return true;
    return false;
  };
  EXPECT_FALSE(tickShown());
  Light->SetChecked(true);
  EXPECT_TRUE(tickShown());
  if (const char* dir = std::getenv("LC_MENU_PNG")) {
    // These settings are for the picture alone; the checks below don't depend on them.
    Alpha->SetRadioItem(true);
    Alpha->SetChecked(true);
    Today->SetDefault(true);
    Screen.SavePNG(Form.get(), std::string(dir) + "/sub-menu.png");
  }
  ClickItem(Beta);
  // The log was emptied before the two clicks that picked nothing, so this also shows that neither
  // they nor the hovering reached a handler. A pick closes both levels.
  EXPECT_EQ(Log, (std::vector<std::string>{"pick &Beta"}));
  EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(PopupMenuTest, ARightPressDraggedOntoAnItemPicksItOnRelease) {
  // Collected apart from Log, so that the log can be compared for the pick alone.
  std::vector<std::string> ups;
  Pad->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { ups.push_back("up"); });
  Screen.Press(Pad, 30, 20, mbRight);
  ASSERT_TRUE(Menu->IsOpen());
  TPoint p = Centre(More);
  Screen.MoveTo(Form.get(), p.X, p.Y);  // the pad holds the mouse: the menu follows it anyway
  ASSERT_EQ(Menu->OpenLevels(), 2);
  p = Centre(Alpha);
  Screen.MoveTo(Form.get(), p.X, p.Y);
  EXPECT_EQ(Menu->HighlightedItem(1), Alpha);
  Log.clear();
  // Without a control the button is let go where the pointer stands, here over Alpha.
  Screen.Release(mbRight);
  EXPECT_EQ(Log, (std::vector<std::string>{"pick &Alpha"}));
  EXPECT_EQ(ups.size(), 1u);  // the pad still heard its release
  EXPECT_FALSE(Menu->IsOpen());

  // Let go off the menu: nothing is picked and the menu stays.
  Screen.Wait(600);
  Screen.Press(Pad, 30, 20, mbRight);
  // This is 25,110 in the form, to the left of the menu, whose edge is at 50.
  Screen.MoveTo(Pad, 5, 90);
  Screen.Release(mbRight);
  EXPECT_TRUE(Menu->IsOpen());
  // OnPopup is still the last entry, so the release added no pick.
  EXPECT_EQ(LastLog(), "popup");
}

TEST_F(PopupMenuTest, APressOutsideClosesTheMenuAndGoesNoFurther) {
  RightClickPad(30, 20);
  Log.clear();
  // Guards the test's own layout: the point clicked next, 30,110 in the form, must lie outside the
  // menu or the click would mean something else.
  ASSERT_FALSE(Menu->LevelBounds(0).Contains({20 + 10, 20 + 90}));
  Screen.Click(Pad, 10, 90);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Log.empty());
  // The next press is the pad's again, and so is the keyboard.
  Screen.Wait(600);
  Screen.Click(Pad, 10, 90);
  EXPECT_EQ(Log, (std::vector<std::string>{"down0 10,90"}));
  Screen.Type("x");
  EXPECT_EQ(LastLog(), "char x");
}

TEST_F(PopupMenuTest, TheKeyboardWalksTheMenu) {
  // Puts the keyboard on the pad first, so that a key the menu failed to keep would show in the
  // log.
  Screen.Focus(Pad);
  RightClickPad(30, 20);
  Log.clear();
  struct TStep {
    unsigned key;
    int levels;
    const TMenuItem* hot;  // on the deepest level
  };
  // Reaching More with an arrow leaves its sub-menu shut. Right or Enter opens it with the first
  // item highlighted, and Left or Escape goes back one level with More highlighted again.
  const TStep steps[] = {
      {VK_DOWN, 1, Light},
      {VK_DOWN, 1, More},  // past the disabled item and the separator
      {VK_DOWN, 1, Today},
      {VK_DOWN, 1, Light},  // round again
      {VK_UP, 1, Today},
      {VK_UP, 1, More},
      {VK_RIGHT, 2, Alpha},
      {VK_DOWN, 2, Beta},
      {VK_LEFT, 1, More},
      {VK_RETURN, 2, Alpha},
      {VK_ESCAPE, 1, More},  // one level at a time
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.key);
    Screen.PressKey(s.key);
    // Asserted, not merely expected, because the next line uses the depth as an index: the deepest
    // level is one less than the number open.
    ASSERT_EQ(Menu->OpenLevels(), s.levels);
    EXPECT_EQ(Menu->HighlightedItem(s.levels - 1), s.hot);
  }
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Menu->IsOpen());
  // The message is built just on failure, when the log has an entry, so front() is not called on
  // an empty log.
  EXPECT_TRUE(Log.empty()) << Log.front();  // the pad saw none of these keys

  RightClickPad(30, 20);
  Log.clear();
  Screen.PressKey(VK_DOWN);
  Screen.PressKey(VK_RETURN);
  // The whole log is compared, so neither the arrow nor the Enter that picked may have left an
  // entry from the pad.
  EXPECT_EQ(Log, (std::vector<std::string>{"pick &Light this day"}));  // and no Enter for the pad
  Screen.Type("y");
  EXPECT_EQ(LastLog(), "char y");
}

// An item hidden or shown while its menu is open leaves or joins the open
// menu at once: no line, no highlight, no sub-menu of it stays behind.
TEST_F(PopupMenuTest, HidingAnItemOfTheOpenMenuTakesItAndItsHighlightAway) {
  Screen.Focus(Pad);
  RightClickPad(30, 20);
  Screen.PressKey(VK_DOWN);
  ASSERT_EQ(Menu->HighlightedItem(0), Light);
  const int height = Menu->LevelBounds(0).Height();
  Light->SetVisible(false);
  Screen.ProcessMessages();
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->HighlightedItem(0), nullptr);
  EXPECT_TRUE(Menu->ItemBounds(Light).IsEmpty());
  EXPECT_LT(Menu->LevelBounds(0).Height(), height);
  Log.clear();
  Screen.PressKey(VK_RETURN);  // nothing highlighted: nothing picked
  EXPECT_TRUE(Log.empty()) << Log.front();
  Screen.PressKey(VK_DOWN);
  EXPECT_EQ(Menu->HighlightedItem(0), More);

  // A highlighted item with its sub-menu open: both go.
  Screen.PressKey(VK_RIGHT);
  ASSERT_EQ(Menu->OpenLevels(), 2);
  More->SetVisible(false);
  EXPECT_EQ(Menu->OpenLevels(), 1);
  EXPECT_EQ(Menu->HighlightedItem(0), nullptr);
  Screen.PressKey(VK_DOWN);
  EXPECT_EQ(Menu->HighlightedItem(0), Today);

  // Shown again, it is back where it was; the highlight stays on its item.
  Light->SetVisible(true);
  EXPECT_EQ(Menu->HighlightedItem(0), Today);
  EXPECT_FALSE(Menu->ItemBounds(Light).IsEmpty());
  EXPECT_LT(Menu->ItemBounds(Light).Top, Menu->ItemBounds(Today).Top);
  Screen.PressKey(VK_RETURN);
  EXPECT_EQ(LastLog(), "pick &Today");
  EXPECT_FALSE(Menu->IsOpen());

  // Hiding every line closes the menu.
  More->SetVisible(true);
  RightClickPad(30, 20);
  for (TMenuItem* item : {Light, Unlight, Line, More, Today}) item->SetVisible(false);
  EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(PopupMenuTest, AcceleratorsAndShortCutsPick) {
  Screen.Focus(Pad);
  RightClickPad(30, 20);
  Log.clear();
  Screen.Type("u");  // disabled: nothing
  // The letter of a disabled item leaves the menu open and does not fall through to the pad.
  EXPECT_TRUE(Menu->IsOpen());
  Screen.Type("m");  // opens the sub-menu
  ASSERT_EQ(Menu->OpenLevels(), 2);
  // A capital letter finds &Beta as well, so case makes no difference. Letters are looked up in
  // the level opened last.
  Screen.Type("B");
  EXPECT_EQ(Log, (std::vector<std::string>{"pick &Beta"}));
  EXPECT_FALSE(Menu->IsOpen());

  // A shortcut works with the menu closed, and the pad never sees the key.
  Log.clear();
  Screen.PressKey('T', TShiftState{ssCtrl});
  EXPECT_EQ(Log, (std::vector<std::string>{"pick &Today"}));
  Today->SetEnabled(false);
  Screen.PressKey('T', TShiftState{ssCtrl});
  // With its item disabled the shortcut is no longer taken, and the key goes on to the pad; 84 is
  // the code of T.
  EXPECT_EQ(LastLog(), "key 84");

  // A control being designed opens no menu and runs no item.
  Today->SetEnabled(true);
  Pad->SetDesigning(true);
  Log.clear();
  Screen.PressKey('T', TShiftState{ssCtrl});
  RightClickPad(30, 20);
  EXPECT_FALSE(Menu->IsOpen());
  // Today is enabled again here, so it is the design state that sends the key to the pad instead
  // of to the item.
  EXPECT_EQ(Log.front(), "key 84");
}

TEST_F(PopupMenuTest, TheContextKeyOpensAtThePointerOrTheControl) {
  Screen.Focus(Pad);
  // The pad spans 20 to 220 across and 20 to 120 down, so this point lies outside it both ways.
  Screen.MoveTo(Form.get(), 300, 250);  // away from the pad: the menu comes at its corner
  Screen.PressKey(kAppsKey);
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->LevelBounds(0).Left, 20);
  EXPECT_EQ(Menu->LevelBounds(0).Top, 20);
  Screen.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Menu->IsOpen());

  Screen.MoveTo(Pad, 60, 30);
  Screen.PressKey(kF10, TShiftState{ssShift});
  ASSERT_TRUE(Menu->IsOpen());
  // The pointer is over the pad, so the menu opens there: 20 + 60 across and 20 + 30 down.
  EXPECT_EQ(Menu->LevelBounds(0).Left, 80);
  EXPECT_EQ(Menu->LevelBounds(0).Top, 50);
  Screen.PressKey(VK_ESCAPE);

  Log.clear();
  Screen.PressKey(kF10);  // F10 alone is the pad's
  EXPECT_FALSE(Menu->IsOpen());
  // 121 is 0x79, the F10 code. Without Shift it passes to the pad as an ordinary key.
  EXPECT_EQ(Log, (std::vector<std::string>{"key 121"}));
}

TEST_F(PopupMenuTest, TheMenuStaysInsideTheForm) {
  struct TCase {
    int x, y;
    TPopupAlignment alignment;
  };
  const TCase cases[] = {{199, 99, paLeft}, {0, 0, paRight}, {100, 50, paCenter}, {199, 0, paLeft}};
  // Moves the pad into the form's lower right corner, so that 199,99 in it is 399,299 in the form,
  // its very last pixel.
  Pad->SetBounds(200, 200, 200, 100);
  Screen.ProcessMessages();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.x);
    Menu->SetAlignment(c.alignment);
    RightClickPad(c.x, c.y);
    ASSERT_TRUE(Menu->IsOpen());
    const TRect r = Menu->LevelBounds(0);
    EXPECT_GE(r.Left, 0);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Right, 400);
    EXPECT_LE(r.Bottom, 300);
    // Closed again so that each case opens a fresh menu with its own alignment.
    Screen.PressKey(VK_ESCAPE);
  }
  // Near the right edge the menu opens to the left of the pointer, and a
  // sub-menu to the left of its item.
  Menu->SetAlignment(paLeft);
  RightClickPad(190, 10);
  // The press is at 200 + 190 = 390, so the menu has turned over and its right edge now lies at
  // the pointer.
  EXPECT_EQ(Menu->LevelBounds(0).Right, 390);
  TPoint p = Centre(More);
  Screen.MoveTo(Form.get(), p.X, p.Y);
  ASSERT_EQ(Menu->OpenLevels(), 2);
  // Mirrors the earlier check on the other side, with the same overlap of up to 5 px.
  EXPECT_LE(Menu->LevelBounds(1).Right, Menu->LevelBounds(0).Left + 5);
}

TEST_F(PopupMenuTest, HandlersMayFreeTheMenuAndFreeingItClosesIt) {
  // The menu is deleted from inside the click of one of its own items, so the code that runs the
  // pick must not touch the menu once the handler returns.
  Light->SetOnClick([this](TObject*) {
    delete Menu;
    Menu = nullptr;
  });
  RightClickPad(30, 20);
  ClickItem(Light);
  // Freeing the menu clears the pad's reference to it; otherwise the next right click would follow
  // a dead pointer.
  EXPECT_EQ(Pad->GetPopupMenu(), nullptr);  // the pad heard of it going

  // Freed while open: the keyboard is the pad's again.
  Menu = new TPopupMenu(Form.get());
  AddItem(Menu->GetItems(), "One");
  Pad->SetPopupMenu(Menu);
  Screen.Focus(Pad);
  RightClickPad(30, 20);
  ASSERT_TRUE(Menu->IsOpen());
  // This time no pick is under way and the menu is simply open, so its destructor has to give up
  // the keyboard by itself.
  delete Menu;
  Menu = nullptr;
  Log.clear();
  Screen.Type("z");
  EXPECT_EQ(Log, (std::vector<std::string>{"key 90", "char z"}));

  // Hiding the form lets go of the keyboard too.
  Menu = new TPopupMenu(Form.get());
  AddItem(Menu->GetItems(), "Two");
  Pad->SetPopupMenu(Menu);
  RightClickPad(30, 20);
  // The form is hidden with the menu still open. The menu must let go then, or the keys typed
  // after Show would go to it and not to the pad.
  Form->Hide();
  Form->Show();
  Screen.Focus(Pad);
  Log.clear();
  Screen.Type("w");
  EXPECT_EQ(Log, (std::vector<std::string>{"key 87", "char w"}));
  EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(PopupMenuTest, TheMenuForgetsAControlThatWent) {
  // Opened and closed once, because the menu keeps its PopupComponent after closing and that is
  // the link under test.
  RightClickPad(30, 20);
  Screen.PressKey(VK_ESCAPE);
  ASSERT_EQ(Menu->GetPopupComponent(), Pad);
  // With the pad's own reference cut, the menu has to hear of the deletion through its link to the
  // pad, not the other way round.
  Pad->SetPopupMenu(nullptr);  // the menu still names the pad
  delete Pad;
  Pad = nullptr;
  EXPECT_EQ(Menu->GetPopupComponent(), nullptr);
  // With no component left to go by, the menu takes its form from whichever is active.
  Menu->Popup(100, 100);  // on the active form
  EXPECT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->GetOpenForm(), Form.get());
}

TEST(MenuItem, RadioItemsOfAGroupCheckOneAtATime) {
  TPopupMenu menu(nullptr);
  TMenuItem* items[4];
  for (int i = 0; i < 4; ++i) {
    // Made without an owner, so their place in the menu is what ties them to something that frees
    // them.
    items[i] = new TMenuItem(nullptr);
    items[i]->SetRadioItem(i < 3);
    // The groups are 1, 1, 2, 2, and items 0 to 2 are radio items. Item 3 shares its group number
    // with item 2 but is a plain item.
    items[i]->SetGroupIndex(i < 2 ? 1 : 2);
    menu.GetItems()->Add(items[i]);
  }
  // Checked first, so that checking item 2 later would clear it if a plain item counted as part of
  // the group.
  items[3]->SetChecked(true);  // a plain item is no part of any group
  items[0]->SetChecked(true);
  items[1]->SetChecked(true);
  items[2]->SetChecked(true);
  // Item 1 is in the same group and cleared it. Item 2 is in another group and left item 1 alone.
  EXPECT_FALSE(items[0]->GetChecked());
  EXPECT_TRUE(items[1]->GetChecked());
  EXPECT_TRUE(items[2]->GetChecked());
  EXPECT_TRUE(items[3]->GetChecked());

  // The menu's root is the parent of this item, so adding it below would close a ring; the call
  // throws instead.
  EXPECT_THROW(items[0]->Add(menu.GetItems()), EInvalidOperation);
  // Four items have indexes 0 to 3, so 4 is the first one refused.
  EXPECT_THROW(menu.GetItems()->GetItem(4), EListError);
  items[1]->Add(items[3]);  // moves it
  // An item has one parent at a time: adding it to item 1 takes it out of the root list, and four
  // become three.
  EXPECT_EQ(menu.GetItems()->GetCount(), 3);
  EXPECT_EQ(items[3]->GetParent(), items[1]);
  EXPECT_EQ(items[3]->GetMenu(), &menu);
  delete items[1];  // with its sub-item
  // Items 0 and 2 remain; item 3 went together with its new parent.
  EXPECT_EQ(menu.GetItems()->GetCount(), 2);
}

TEST(MenuItem, CaptionsAndShortCutTexts) {
  // The position counts in the text as shown, after the markers are gone: "Fish && &Chips" becomes
  // "Fish & Chips", where C is at 7. A doubled ampersand stands for a real one, and one at the end
  // marks nothing. L comes back in lower case, while the two-byte letter comes back as the single
  // code point 0xC4.
  struct TCase {
    const char* caption;
    char32_t hotkey;
    const char* shown;
    int at;
  } cases[] = {
      {"&Light", U'l', "Light", 0},      {"Un&light", U'l', "Unlight", 2}, {"Fish && &Chips", U'c', "Fish & Chips", 7},
      {"No key", 0, "No key", -1},        {"Trailing&", 0, "Trailing", -1}, {"&\xC3\x84pfel", 0xC4, "\xC3\x84pfel", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(GetHotkey(c.caption), c.hotkey);
    // Starts at -2, which is no valid answer, so a call that left it unset would not pass for the
    // -1 of a caption without a hotkey.
    int at = -2;
    EXPECT_EQ(StripHotkey(c.caption, &at), c.shown);
    EXPECT_EQ(at, c.at);
  }
  EXPECT_EQ(ShortCutToText(ShortCut('L', TShiftState{ssCtrl})), "Ctrl+L");
  EXPECT_EQ(ShortCutToText(ShortCut(kF10, TShiftState{ssShift})), "Shift+F10");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, {})), "Del");
  EXPECT_EQ(ShortCutToText(0), "");
  // Text to shortcut and back must give the same string, so these names are written in the order
  // the formatter uses.
  for (const char* text : {"Ctrl+L", "Shift+F10", "Del", "Shift+Ctrl+Alt+F1"})
    EXPECT_EQ(ShortCutToText(TextToShortCut(text)), text);
  // A modifier without a key and an unknown modifier both give 0, the value for no shortcut.
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut("Hyper+X"), 0);
}

TEST(MenuFormFile, AMenuItsItemsAndTheReferenceRoundTrip) {
  THeadlessScreen screen;
  // The panel names PopupMenu1 before that object appears, so the reader has to settle the
  // reference once the menu exists. The shortcut 16460 is 16384 for Ctrl plus 76, the code of L.
  const std::string text =
      "object Form1: TForm\n"
      "  object Panel1: TPanel\n"
      "    PopupMenu = PopupMenu1\n"
      "  end\n"
      "  object PopupMenu1: TPopupMenu\n"
      "    Alignment = paRight\n"
      "    OnPopup = MenuPopup\n"
      "    object Light1: TMenuItem\n"
      "      Caption = '&Light'\n"
      "      Default = True\n"
      "      ShortCut = 16460\n"
      "      OnClick = LightClick\n"
      "    end\n"
      "    object N1: TMenuItem\n"
      "      Caption = '-'\n"
      "    end\n"
      "    object Views1: TMenuItem\n"
      "      Caption = 'Views'\n"
      "      object Day1: TMenuItem\n"
      "        Caption = 'Day'\n"
      "        Checked = True\n"
      "        GroupIndex = 3\n"
      "        RadioItem = True\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  int lit = 0, popups = 0;
  TMethodTable methods;
  // The table ties the handler names in the text to callables. They hold references to the two
  // counters, which therefore have to outlive the component tree.
  methods.Add("LightClick", TNotifyEvent([&](TObject*) { ++lit; }));
  methods.Add("MenuPopup", TNotifyEvent([&](TObject*) { ++popups; }));
  std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr, &methods));
  auto* panel = dynamic_cast<TPanel*>(root->FindComponent("Panel1"));
  auto* menu = dynamic_cast<TPopupMenu*>(root->FindComponent("PopupMenu1"));
  ASSERT_TRUE(panel && menu);
  EXPECT_EQ(panel->GetPopupMenu(), menu);
  EXPECT_EQ(menu->GetAlignment(), paRight);
  ASSERT_EQ(menu->GetItems()->GetCount(), 3);
  EXPECT_EQ(menu->GetItems()->GetItem(0)->GetShortCut(), ShortCut('L', TShiftState{ssCtrl}));
  EXPECT_TRUE(menu->GetItems()->GetItem(1)->IsLine());
  TMenuItem* day = menu->GetItems()->GetItem(2)->GetItem(0);
  EXPECT_TRUE(day->GetChecked() && day->GetRadioItem());
  menu->GetItems()->GetItem(0)->Click();
  // Calls the event directly, which shows that the name was bound without opening a menu.
  menu->GetOnPopup()(menu);
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(popups, 1);

  const std::string written = WriteComponentToText(root.get(), &methods);
  // The menu is the last object in the text, so the part from here to the end can be compared
  // exactly. The lines before it are checked one by one, as the writer may add others there.
  const std::string menuPart = text.substr(text.find("  object PopupMenu1"));
  // Asserted because substr throws when find has returned npos.
  ASSERT_NE(written.find("  object PopupMenu1"), std::string::npos) << written;
  EXPECT_EQ(written.substr(written.find("  object PopupMenu1")), menuPart);
  EXPECT_NE(written.find("    PopupMenu = PopupMenu1\n"), std::string::npos) << written;
  std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr, &methods));
  // Reading the written text and writing it once more must change nothing, which covers the form
  // and the panel as well as the menu.
  EXPECT_EQ(WriteComponentToText(again.get(), &methods), written);

  // A handler the root does not offer is an error naming its line.
  const std::string unknown = "object Form1: TForm\n  object Item1: TMenuItem\n    OnClick = Nowhere\n  end\nend\n";
  try {
    // Deletes the result in case the read succeeds after all, so that nothing leaks before the
    // failure is reported.
    delete ReadComponentFromText(unknown, nullptr, &methods);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    // Lines count from 1, so the third is the one with OnClick. EXPECT_THROW would check the type
    // but not give access to this number.
    EXPECT_EQ(e.GetLine(), 3);
  }
}

}  // namespace
}  // namespace plat
