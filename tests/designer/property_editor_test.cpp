/*
 * Tests how a property editor is chosen and how it then reads and writes components. A small class
 * family publishes one property of each basic kind. The registry tests register rival editors and
 * check which one wins by its name. The editor tests put one editor over two components: it shows
 * the first one's value, writes to both, and on bad text raises an error and leaves them as they
 * were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/designer/editor_registry.h"
#include "platform/graphics/colors.h"

using namespace plat;

namespace {

// Declaration order matters: value lists and the text of a set follow it.
enum TShade { shLight, shMedium, shDark };

// A small component family: TCrate < TBox < TShape.
class TShape : public TComponent {
 public:
  using TComponent::TComponent;
  int GetCount() const { return FCount; }
  void SetCount(int v) { FCount = v; }
  int GetSize() const { return FSize; }
  void SetSize(int v) { FSize = v; }
  double GetRatio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  std::string GetLabel() const { return FLabel; }
  void SetLabel(const std::string& v) { FLabel = v; }
  TShade GetShade() const { return FShade; }
  void SetShade(TShade v) { FShade = v; }
  TSet<TShade> GetShades() const { return FShades; }
  void SetShades(TSet<TShade> v) { FShades = v; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  // Published without a setter below, which makes Serial the read-only case.
  int GetSerial() const { return 7; }

 private:
  int FCount = 0, FSize = 0;
  double FRatio = 0;
  std::string FLabel;
  TShade FShade = shLight;
  TSet<TShade> FShades;
  TColor FColor = clBlack;
  bool FVisible = true;
};
class TBox : public TShape {
  using TShape::TShape;
};
class TCrate : public TBox {
  using TBox::TBox;
};
// Stands outside the TShape family, so an editor registered for it must not be picked for a shape,
// box or crate.
class TOther : public TComponent {
  using TComponent::TComponent;
};

// Statics in one file are initialised from top to bottom, so the enum and set types are registered
// before kShapeInfo declares properties that use them.
const TTypeInfo* const kShadeType = RegisterEnumType<TShade>("TShade", {"shLight", "shMedium", "shDark"});
const TTypeInfo* const kShadesType = RegisterSetType<TShade>("TShades", {"shLight", "shMedium", "shDark"});

// The Type call applies to the property just before it, Color, and gives it the type name TColor.
// The nullptr setter makes Serial read-only.
const TClassInfo& kShapeInfo = DeclareClass<TShape, TComponent>("TShape")
                                   .Property("Count", &TShape::GetCount, &TShape::SetCount)
                                   .Property("Size", &TShape::GetSize, &TShape::SetSize)
                                   .Property("Ratio", &TShape::GetRatio, &TShape::SetRatio)
                                   .Property("Label", &TShape::GetLabel, &TShape::SetLabel)
                                   .Property("Shade", &TShape::GetShade, &TShape::SetShade)
                                   .Property("Shades", &TShape::GetShades, &TShape::SetShades)
                                   .Property("Color", &TShape::GetColor, &TShape::SetColor)
                                   .Type("TColor")
                                   .Property("Visible", &TShape::GetVisible, &TShape::SetVisible)
                                   .Property("Serial", &TShape::GetSerial, nullptr);
const TClassInfo& kBoxInfo = DeclareClass<TBox, TShape>("TBox");
const TClassInfo& kCrateInfo = DeclareClass<TCrate, TBox>("TCrate");
const TClassInfo& kOtherInfo = DeclareClass<TOther, TComponent>("TOther");

// Distinct editor classes, so that the winner is visible by name.
struct EdShape : TIntegerProperty { using TIntegerProperty::TIntegerProperty; };
struct EdShapeLater : TIntegerProperty { using TIntegerProperty::TIntegerProperty; };
struct EdBoxCount : TIntegerProperty { using TIntegerProperty::TIntegerProperty; };
struct EdCrate : TIntegerProperty { using TIntegerProperty::TIntegerProperty; };
struct EdAnyCount : TIntegerProperty { using TIntegerProperty::TIntegerProperty; };
struct EdOther : TIntegerProperty { using TIntegerProperty::TIntegerProperty; };

// The property's type has to match first. Then a registration with a property name beats one
// without, a nearer class beats a farther one or any class, and between equals the later one wins.
TEST(EditorRegistry, MostSpecificRegistrationWins) {
  // A registry of its own keeps these rival editors out of the global one that other tests use.
  TPropertyEditorRegistry reg;
  const TTypeInfo* integer = FindTypeInfo("Integer");
  reg.Register(integer, &kShapeInfo, "", EditorClassOf<EdShape>());
  reg.Register(integer, &kBoxInfo, "Count", EditorClassOf<EdBoxCount>());
  reg.Register(integer, &kCrateInfo, "", EditorClassOf<EdCrate>());
  // A null class means any class. The lower-case name still matches Count, so property names
  // ignore case.
  reg.Register(integer, nullptr, "count", EditorClassOf<EdAnyCount>());
  reg.Register(integer, &kOtherInfo, "", EditorClassOf<EdOther>());
  // Same type, class and empty name as the first registration, so only the order can decide
  // between them.
  reg.Register(integer, &kShapeInfo, "", EditorClassOf<EdShapeLater>());

  TShape shape(nullptr);
  TBox box(nullptr);
  TCrate crate(nullptr);
  // For the crate's Count, the candidates are the two unnamed shape editors, the unnamed crate
  // one, the named any-class one and the named box one. The name rules out the unnamed ones, and
  // TBox, an ancestor of TCrate, beats any class, which leaves EdBoxCount.
  struct Case {
    const TComponent* component;
    const char* prop;
    const char* editor;
    const char* why;
  } cases[] = {
      {&crate, "Count", "EdBoxCount", "a named one beats nearer unnamed ones; nearer named beats any-class named"},
      {&box, "Count", "EdBoxCount", "the named registration on the class itself"},
      {&shape, "Count", "EdAnyCount", "a named any-class one beats an unnamed one for the class"},
      {&crate, "Size", "EdCrate", "the nearer class among unnamed ones"},
      {&box, "Size", "EdShapeLater", "an ancestor's registration; the later of two equal ones"},
      {&shape, "Size", "EdShapeLater", "the later of two equal ones"},
      {&crate, "Ratio", "TFloatProperty", "another type: the default of its kind"},
      {&crate, "Color", "TIntegerProperty", "a fresh registry knows no colour editor"},
  };
  for (const Case& c : cases) {
    const TPropInfo* p = FindPropInfo(c.component, c.prop);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reg.GetEditorClass(p, c.component)->Name, c.editor) << c.component->ClassName() << "." << c.prop
                                                                  << ": " << c.why;
  }
}

// Uses the global registry, where Color has an editor of its own; the fresh registry above gave it
// the integer default. A boolean is edited as an enumeration.
TEST(EditorRegistry, DefaultsByKindAndTheGlobalColourEditor) {
  TShape shape(nullptr);
  struct Case {
    const char* prop;
    const char* editor;
  } cases[] = {{"Count", "TIntegerProperty"}, {"Ratio", "TFloatProperty"}, {"Label", "TStringProperty"},
               {"Shade", "TEnumProperty"},    {"Visible", "TEnumProperty"}, {"Shades", "TSetProperty"},
               {"Color", "TColorProperty"}};
  for (const Case& c : cases)
    EXPECT_EQ(GetEditorClass(FindPropInfo(&shape, c.prop), &shape)->Name, c.editor) << c.prop;
}

TEST(EditorRegistry, BadRegistrationsAreRefused) {
  TPropertyEditorRegistry reg;
  EXPECT_THROW(reg.Register(nullptr, &kShapeInfo, "", EditorClassOf<EdShape>()), EPropertyError);
  EXPECT_THROW(reg.Register(FindTypeInfo("Integer"), &kShapeInfo, "", nullptr), EPropertyError);
  // An editor needs at least one component, and the property must exist on it.
  EXPECT_THROW(CreatePropertyEditor({}, "Count"), EPropertyError);
  TShape shape(nullptr);
  EXPECT_THROW(CreatePropertyEditor({&shape}, "NoSuch"), EPropertyError);
}

// ---------------------------------------------------------------- editors

class Editors : public ::testing::Test {
 protected:
  // A comes first, so its value is the one shown. B is of a derived class, which shows that one
  // editor can serve different classes that share a property.
  std::unique_ptr<TPropertyEditor> Editor(const std::string& prop) { return CreatePropertyEditor({&A, &B}, prop); }
  TShape A{nullptr};
  TCrate B{nullptr};
};

TEST_F(Editors, ReadTheFirstWriteEvery) {
  A.SetCount(3);
  B.SetCount(4);
  auto e = Editor("Count");
  EXPECT_EQ(e->PropCount(), 2);
  EXPECT_EQ(e->GetComponent(1), &B);
  // Two components give the indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(e->GetComponent(2), EListError);
  EXPECT_EQ(e->GetValue(), "3");
  EXPECT_FALSE(e->AllEqual());
  // A blank before a number is accepted, and the write reaches both components though their old
  // values differed.
  e->SetValue(" 12");
  EXPECT_EQ(A.GetCount(), 12);
  EXPECT_EQ(B.GetCount(), 12);

  auto r = Editor("Ratio");
  // 0.25 is exact in binary, so the plain equality checks below are sound.
  r->SetFloatValue(0.25);
  EXPECT_EQ(A.GetRatio(), 0.25);
  EXPECT_EQ(B.GetRatio(), 0.25);
  EXPECT_EQ(r->GetValue(), "0.25");
}

// Text is normalised on the way back: enum names take their declared case, and set elements come
// out in declared order without blanks. A string is kept as typed, blanks included.
TEST_F(Editors, TextsTheyAcceptAndShow) {
  struct Case {
    const char* prop;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Ratio", "1.5", "1.5"},         {"Label", " keep blanks ", " keep blanks "},
      {"Shade", "SHDARK", "shDark"},   {"Visible", "false", "False"},
      {"Shades", "[shDark, shLight]", "[shLight,shDark]"}, {"Shades", "[]", "[]"},
      {"Color", "clRed", "clRed"},     {"Color", "$00123456", "$00123456"},
      {"Count", "-7", "-7"},
  };
  for (const Case& c : cases) {
    auto e = Editor(c.prop);
    e->SetValue(c.typed);
    EXPECT_EQ(e->GetValue(), c.shown) << c.prop << " " << c.typed;
    // Both components took the value, whatever an earlier case had left in them.
    EXPECT_TRUE(e->AllEqual()) << c.prop;
  }
}

// The starting values are not the defaults, so a failed edit that resets a property to zero or
// shLight would show as well as one that stores something.
TEST_F(Editors, BadTextRaisesAndChangesNothing) {
  A.SetCount(5);
  B.SetCount(6);
  A.SetShade(shMedium);
  // The cases cover trailing characters, empty text, a number too large for a double, unknown
  // names, a set without brackets and a property without a setter. In "[shDark,nope]" the first
  // element is valid, so the set must not be stored half read.
  struct Case {
    const char* prop;
    const char* typed;
  } cases[] = {{"Count", "12x"}, {"Count", ""},           {"Ratio", "abc"},   {"Ratio", "1e999"},
               {"Shade", "shPurple"}, {"Shades", "shDark"}, {"Shades", "[shDark,nope]"},
               {"Color", "clNoSuch"}, {"Serial", "8"}};
  // Creating an editor for an unknown property throws the same exception type, so each name in the
  // table must be a real property for the case to test SetValue.
  for (const Case& c : cases) EXPECT_THROW(Editor(c.prop)->SetValue(c.typed), EPropertyError) << c.prop << " " << c.typed;
  EXPECT_EQ(A.GetCount(), 5);
  EXPECT_EQ(B.GetCount(), 6);
  EXPECT_EQ(A.GetShade(), shMedium);
  EXPECT_EQ(A.GetShades(), TSet<TShade>{});
  EXPECT_EQ(A.GetColor(), clBlack);
}

// These attributes are read without calling Activate first.
TEST_F(Editors, AttributesAndValueLists) {
  EXPECT_TRUE(Editor("Serial")->GetAttributes().Contains(paReadOnly));
  EXPECT_FALSE(Editor("Count")->GetAttributes().Contains(paReadOnly));
  EXPECT_TRUE(Editor("Shade")->GetAttributes().Contains(paValueList));
  EXPECT_TRUE(Editor("Shades")->GetAttributes().Contains(paSubProperties));
  EXPECT_TRUE(Editor("Color")->GetAttributes().Contains(paValueList));
  EXPECT_EQ(Editor("Label")->GetEditLimit(), 255);

  std::vector<std::string> shades, colors;
  // GetValues hands over one string per call of the function it is given, so the caller collects
  // the list and can check its order.
  Editor("Shade")->GetValues([&](const std::string& s) { shades.push_back(s); });
  EXPECT_EQ(shades, (std::vector<std::string>{"shLight", "shMedium", "shDark"}));
  Editor("Color")->GetValues([&](const std::string& s) { colors.push_back(s); });
  // A fatal check, because front() on an empty vector is undefined.
  ASSERT_FALSE(colors.empty());
  EXPECT_EQ(colors.front(), "clBlack");
  // The list holds system colours as well as fixed ones.
  EXPECT_NE(std::find(colors.begin(), colors.end(), "clBtnFace"), colors.end());
}

}  // namespace
