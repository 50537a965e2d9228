/*
 * Tests the designer's component palette and its package loader. The palette tests register small
 * local classes on a palette of their own and look at page order, duplicates and button bitmaps.
 * The package tests load shared libraries at run time and then inspect the process-wide palette,
 * class registry and editor registry those libraries fill. That shared state outlives a test, so
 * the count of loaded packages depends on what else ran in the process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/designer/editor_registry.h"
#include "platform/designer/package.h"
#include "platform/designer/palette.h"

using namespace plat;

namespace {

class TGadget : public TComponent {
  using TComponent::TComponent;
};
class TWidgetA : public TComponent {
  using TComponent::TComponent;
};
class TWidgetB : public TComponent {
  using TComponent::TComponent;
};
// The address of each class info is its identity: pages are filled and searched by these pointers.
const TClassInfo& kGadget = DeclareClass<TGadget, TComponent>("TGadget").Creatable();
const TClassInfo& kWidgetA = DeclareClass<TWidgetA, TComponent>("TWidgetA").Creatable();
const TClassInfo& kWidgetB = DeclareClass<TWidgetB, TComponent>("TWidgetB").Creatable();

std::vector<std::string> Names(const TPalettePage& page) {
  std::vector<std::string> out;
  for (const TPaletteItem& i : page.Items) out.push_back(i.Class->Name());
  return out;
}

TEST(Palette, PagesAndComponentsKeepRegistrationOrder) {
  TPalette palette;
  palette.RegisterComponents("Second", {&kWidgetB});
  palette.RegisterComponents("First", {&kGadget, &kWidgetA});
  // Page names match without regard to case, so "second" finds "Second" and the count stays at
  // two. TWidgetA is already on "First" and is not moved or listed twice.
  palette.RegisterComponents("second", {&kWidgetA});  // already on a page: stays where it is
  ASSERT_EQ(palette.GetPages().size(), 2u);
  EXPECT_EQ(palette.GetPages()[0].Name, "Second");
  EXPECT_EQ(Names(palette.GetPages()[0]), (std::vector<std::string>{"TWidgetB"}));
  EXPECT_EQ(Names(palette.GetPages()[1]), (std::vector<std::string>{"TGadget", "TWidgetA"}));
  EXPECT_EQ(palette.PageOf(&kWidgetA), &palette.GetPages()[1]);

  // A bad call adds nothing, not even its page.
  EXPECT_THROW(palette.RegisterComponents("Third", {&kGadget, nullptr}), EInvalidOperation);
  // A name of blanks counts as no name.
  EXPECT_THROW(palette.RegisterComponents(" ", {&kGadget}), EInvalidOperation);
  EXPECT_EQ(palette.GetPages().size(), 2u);
}

TEST(Palette, BitmapComesFromThePackageResourceOfTheClassName) {
  TBitmap picture;
  picture.SetSize(24, 24);
  picture.GetCanvas()->GetBrush()->SetColor(clOlive);
  picture.GetCanvas()->FillRect({0, 0, 24, 24});
  // One red dot on olive gives the later drawing test a pixel that must show and a background that
  // must not.
  picture.SetPixel(5, 5, clRed);
  // Red and olive both belong to the standard sixteen colours, so the reduction to four bits keeps
  // them exact.
  picture.SetPixelFormat(pf4bit);
  picture.SetPalette(StandardPalette16());
  // Registration is given a bare pointer and a length, so the bytes have static storage and stay
  // valid after this test ends.
  static std::vector<std::uint8_t> bmp;
  bmp = picture.SaveToBMP();
  RegisterPackageResource("test", "TGADGET", bmp.data(), bmp.size());
  // Starts with the BMP signature but stops after five bytes, well short of a full header.
  static const std::uint8_t junk[] = {'B', 'M', 1, 2, 3};
  RegisterPackageResource("test", "TWIDGETA", junk, sizeof junk);

  TPalette palette;
  palette.RegisterComponents("P", {&kGadget, &kWidgetA, &kWidgetB});
  const auto& items = palette.GetPages()[0].Items;
  EXPECT_EQ(items[0].Bitmap->GetWidth(), 24);
  EXPECT_EQ(items[0].Bitmap->GetHeight(), 24);
  // Drawn on a button, only the picture shows: its lower-left colour is the
  // transparent one.
  TBitmap button;
  button.SetSize(30, 30);
  button.GetCanvas()->GetBrush()->SetColor(clSilver);
  button.GetCanvas()->FillRect({0, 0, 30, 30});
  button.GetCanvas()->Draw(3, 3, items[0].Bitmap.get());
  // The picture is drawn at (3, 3), so button pixel (3, 26) is picture pixel (0, 23), the
  // lower-left corner. Likewise (20, 20) is (17, 17), plain background, and (8, 8) is (5, 5), the
  // red dot.
  EXPECT_EQ(button.GetPixel(3, 26), clSilver) << "the olive background is transparent";
  EXPECT_EQ(button.GetPixel(20, 20), clSilver);
  EXPECT_EQ(button.GetPixel(8, 8), clRed) << "the picture itself is drawn";
  EXPECT_TRUE(items[1].Bitmap->Empty()) << "a damaged bitmap leaves the button blank";
  EXPECT_TRUE(items[2].Bitmap->Empty()) << "no resource of that name";
  // Registered as TGADGET and found as tgadget: resource names ignore case.
  EXPECT_EQ(FindResource("tgadget")->Package, "test");
}

// ---------------------------------------------------------------- packages

const std::string kLib = LC_BINARY_DIR "/lib/";

// Two failures are told apart by message: a file that does not exist carries the system's reason,
// and a library that exists but lacks the entry point names lc_register_package.
TEST(Packages, LoadingErrorsAreClear) {
  try {
    LoadPackage(kLib + "libNoSuchPackage.so");
    FAIL() << "no error";
  } catch (const EPackageError& e) {
    EXPECT_NE(std::string(e.what()).find("libNoSuchPackage.so"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
  }
  try {
    LoadPackage(kLib + "libplat_system.so");
    FAIL() << "no error";
  } catch (const EPackageError& e) {
    EXPECT_NE(std::string(e.what()).find("lc_register_package"), std::string::npos) << e.what();
  }
  EXPECT_THROW(LoadPackage(""), EPackageError);
  // A refused library must leave no entry in the list of loaded packages.
  for (const TPackage& p : LoadedPackages()) EXPECT_EQ(p.Path.find("plat_system"), std::string::npos);
}

// This program links neither package: the designer's own path, dlopen.
TEST(Packages, LoadingBothPackagesFillsThePaletteAndTheEditors) {
  THeadlessScreen screen;
  LoadPackage(kLib + "libZAR_CLR5.so");
  const TPackage& design = LoadPackage(kLib + "libZAR_CLD5.so");
  // Addresses are compared, so the second load has to return the same record and not an equal
  // copy.
  EXPECT_EQ(&LoadPackage(kLib + "libZAR_CLD5.so"), &design) << "a second load registers nothing again";
  // Holds only while no other test in this process loads a further package; the failed loads above
  // add none.
  EXPECT_EQ(LoadedPackages().size(), 2u);

  const TPalettePage* page = TPalette::Instance().FindPage("ZARComps");
  ASSERT_NE(page, nullptr);
  std::vector<std::string> expected{"TCalendarLighted", "TFullCalendarLight", "TDBFullCalendarLight",
                                    "TDBQFullCalendarLight"};
  EXPECT_EQ(Names(*page), expected);
  for (const TPaletteItem& i : page->Items) {
    EXPECT_EQ(i.Bitmap->GetWidth(), 24) << i.Class->Name();
    EXPECT_EQ(i.Bitmap->GetHeight(), 24) << i.Class->Name();
  }
  // These classes are known to the class registry but sit on no page, so a user cannot drop them
  // on a form.
  for (const char* hidden : {"TButPanel", "TFullCalendarAncestor"}) {
    const TClassInfo* cls = TClassRegistry::Instance().Find(hidden);
    ASSERT_NE(cls, nullptr) << hidden;
    EXPECT_EQ(TPalette::Instance().PageOf(cls), nullptr) << hidden;
  }

  // Created by name, because the class lives in a library this program does not link.
  std::unique_ptr<TComponent> cal(TClassRegistry::Instance().Create("TFullCalendarLight", nullptr));
  const TPropInfo* date = FindPropInfo(cal.get(), "Date");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(GetEditorClass(date, cal.get())->Name, "TDateProperty");
  // An integer property with no editor of its own falls back to the default for its kind.
  EXPECT_EQ(GetEditorClass(FindPropInfo(cal.get(), "YearRange"), cal.get())->Name, "TIntegerProperty");
  {
    std::unique_ptr<TComponent> q(TClassRegistry::Instance().Create("TDBQFullCalendarLight", nullptr));
    EXPECT_EQ(GetEditorClass(FindPropInfo(q.get(), "Date"), q.get())->Name, "TDateProperty");
    EXPECT_EQ(GetEditorClass(FindPropInfo(q.get(), "LookUpField"), q.get())->Name, "TQLookFieldProperty");
  }
}

}  // namespace
