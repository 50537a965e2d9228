// The panel: bevel and border pixels, the repaint on a frame change, the
// caption's place and the client area aligned children share.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/backends/headless.h"
#include "platform/classes/properties.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/winapi/winapi.h"

namespace plat {
namespace {

// Checks how a panel draws its frame and what that frame does to its children and caption. The
// fixture shows a 60 by 40 panel on a form; tests change its frame properties, then read pixels
// back from the headless screen or rectangles from the controls. Pixel coordinates count from the
// panel's own top left corner, so its last column is 59 and its last row 39. The form owns the
// panel, and the fixture keeps only a plain pointer to it.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 10, 60, 40);
    Panel->SetCaption("");
    Form->Show();
  }
  std::uint32_t Px(TColor c) const { return ColorToPixel(c); }
  // Declared before Form, so it is destroyed after it: the form and its panel go while the screen
  // still exists.
  THeadlessScreen Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TPanel* Panel = nullptr;
};

TEST_F(PanelTest, RaisedOuterBevelAroundBorderAroundLoweredInnerBevel) {
  Panel->SetColor(clYellow);
  Panel->SetBevelWidth(2);
  Panel->SetBorderWidth(1);
  Panel->SetBevelInner(bvLowered);
  struct TProbe {
    const char* Where;
    int X, Y;
    TColor Expected;
  };
  // With bevels 2 wide and a border of 1, the rings from the left or top are outer bevel 0-1,
  // border 2, inner bevel 3-4, then face from 5. From the right they are 58-59, 57 and 55-56; from
  // the bottom 38-39, 37 and 35-36.
  const TProbe probes[] = {
      {"outer top", 30, 0, clBtnHighlight},     {"outer left", 1, 20, clBtnHighlight},
      {"outer bottom", 30, 39, clBtnShadow},    {"outer right", 58, 20, clBtnShadow},
      {"outer top-right corner", 59, 0, clBtnShadow},
      {"border top", 30, 2, clYellow},          {"border right", 57, 20, clYellow},
      {"inner top", 30, 3, clBtnShadow},        {"inner left", 4, 20, clBtnShadow},
      {"inner bottom", 30, 36, clBtnHighlight}, {"inner right", 55, 20, clBtnHighlight},
      {"face", 5, 5, clYellow},                 {"face centre", 30, 20, clYellow},
  };
  for (const TProbe& p : probes) {
    SCOPED_TRACE(p.Where);
    EXPECT_EQ(Screen.Pixel(Panel, p.X, p.Y), Px(p.Expected));
  }
}

TEST_F(PanelTest, ABevelChangeRepaintsAndTheSameValueInvalidatesNothing) {
  EXPECT_EQ(Screen.Pixel(Panel, 30, 1), Px(clBtnFace));
  // Row 0 belongs to the outer bevel, so the inner one, 1 pixel wide, shows at row 1.
  Panel->SetBevelInner(bvLowered);
  EXPECT_EQ(Screen.Pixel(Panel, 30, 1), Px(clBtnShadow));
  Panel->SetBevelOuter(bvLowered);
  EXPECT_EQ(Screen.Pixel(Panel, 30, 0), Px(clBtnShadow));
  EXPECT_EQ(Screen.Pixel(Panel, 30, 39), Px(clBtnHighlight));
  Panel->SetBevelOuter(bvNone);
  EXPECT_EQ(Screen.Pixel(Panel, 30, 0), Px(clBtnShadow));  // the inner bevel moved out
  Panel->SetBevelInner(bvNone);
  EXPECT_EQ(Screen.Pixel(Panel, 30, 0), Px(clBtnFace));

  // Handles repaints still pending from the changes above, so that an update region found below
  // could only come from the three setters that follow.
  Screen.ProcessMessages();
  Panel->SetBevelInner(bvNone);
  Panel->SetBevelWidth(1);
  Panel->SetAlignment(taCenter);
  TRect dirty;
  EXPECT_FALSE(WindowSystem().GetUpdateRect(Panel->GetHandle(), dirty));
}

TEST_F(PanelTest, AlignedChildrenShareTheAreaInsideBevelsAndBorder) {
  auto* child = new TPanel(Form.get());
  child->SetParent(Panel);
  child->SetAlign(alClient);
  EXPECT_EQ(child->GetBoundsRect(), Rect(1, 1, 59, 39));
  Panel->SetBevelInner(bvRaised);
  Panel->SetBevelWidth(2);
  Panel->SetBorderWidth(3);
  // The inset of 7 is outer bevel 2, inner bevel 2 and border 3, so right is 60 - 7 = 53 and
  // bottom 40 - 7 = 33. Without the outer bevel it drops to 5.
  EXPECT_EQ(child->GetBoundsRect(), Rect(7, 7, 53, 33));
  Panel->SetBevelOuter(bvNone);
  EXPECT_EQ(child->GetBoundsRect(), Rect(5, 5, 55, 35));
}

TEST_F(PanelTest, CaptionSitsCentredOrAtTheChosenSide) {
  Panel->SetBounds(10, 10, 160, 40);
  Panel->SetCaption("Wide caption");
  // The ink of the text, in columns of the face row through the middle band.
  auto ink = [&] {
    auto shot = Screen.Screenshot(Panel);
    int first = -1, last = -1;
    // Leaves out the two outermost rows and columns on each side, so the 1 pixel bevel is not
    // counted as ink.
    for (int y = 2; y < 38; ++y)
      for (int x = 2; x < 158; ++x)
        if (shot->ScanLine(y)[x] != Px(clBtnFace)) {
          if (first < 0 || x < first) first = x;
          if (x > last) last = x;
        }
    return std::pair{first, last};
  };
  auto [left, right] = ink();
  // Still -1 if no pixel differed from the face, and then the margins below would mean nothing.
  ASSERT_GE(left, 0);
  EXPECT_LE(std::abs((left - 1) - (158 - right)), 2);  // margins alike
  Panel->SetAlignment(taLeftJustify);
  EXPECT_LE(ink().first, 3);
  Panel->SetAlignment(taRightJustify);
  EXPECT_GE(ink().second, 156);
}

TEST_F(PanelTest, RejectsImpossibleWidthsAndKeepsTheOldOnes) {
  EXPECT_THROW(Panel->SetBevelWidth(0), ERangeError);
  EXPECT_THROW(Panel->SetBorderWidth(-1), ERangeError);
  EXPECT_EQ(Panel->GetBevelWidth(), 1);
  EXPECT_EQ(Panel->GetBorderWidth(), 0);
}

// As a form file or SetPropValue writes them: the frame's insets add up, so
// the widths are kept within the coordinate range and the panel still paints.
TEST_F(PanelTest, WidthsPastTheCoordinateRangeAreKeptAtItAndThePanelStillPaints) {
  Panel->SetBevelInner(bvLowered);
  SetPropValue(Panel, "BevelWidth", TValue(static_cast<long long>(INT_MAX)));
  SetPropValue(Panel, "BorderWidth", TValue(static_cast<long long>(INT_MAX)));
  EXPECT_EQ(Panel->GetBevelWidth(), kMaxCoord);
  EXPECT_EQ(Panel->GetBorderWidth(), kMaxCoord);
  // Either width alone exceeds the panel's size, so the insets leave no room for children.
  EXPECT_TRUE(Panel->GetAlignRect().IsEmpty());
  // The raised outer bevel fills the whole panel.
  EXPECT_EQ(Screen.Pixel(Panel, 30, 0), Px(clBtnHighlight));
  EXPECT_EQ(Screen.Pixel(Panel, 30, 39), Px(clBtnShadow));
}

TEST_F(PanelTest, PublishesItsFrameWithStoredDefaults) {
  std::unique_ptr<TComponent> made(TClassRegistry::Instance().Create("TPanel", nullptr));
  auto* panel = dynamic_cast<TPanel*>(made.get());
  ASSERT_NE(panel, nullptr);
  for (const char* name : {"BevelOuter", "BevelInner", "BevelWidth", "BorderWidth", "Color", "Alignment"}) {
    SCOPED_TRACE(name);
    const TPropInfo* p = FindPropInfo(panel, name);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->IsStored(panel));
  }
  const TPropInfo* outer = FindPropInfo(panel, "BevelOuter");
  EXPECT_EQ(outer->Type->Kind, TTypeKind::tkEnumeration);
  EXPECT_EQ(outer->Type->Names, (std::vector<std::string>{"bvNone", "bvLowered", "bvRaised"}));
  SetPropValue(panel, "BevelOuter", TValue(static_cast<long long>(bvLowered)));
  EXPECT_EQ(panel->GetBevelOuter(), bvLowered);
  EXPECT_TRUE(outer->IsStored(panel));
  // Names is indexed by the enumerator's own value, so its order has to match the enumeration.
  EXPECT_EQ(FindPropInfo(panel, "Alignment")->Type->Names.at(taCenter), "taCenter");
}

}  // namespace
}  // namespace plat
