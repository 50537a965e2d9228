#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/form_file.h"
#include "platform/classes/properties.h"
#include "platform/system/strings.h"

using namespace plat;

namespace {

enum TShade { shLight, shDark };
enum TPart { ptTop, ptMiddle, ptBottom };
using TParts = TSet<TPart>;

// A sub-object written as dotted lines.
class TPen2 : public TObject {
 public:
  int GetWidth() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; }
  TShade GetShade() const { return FShade; }
  void SetShade(TShade v) { FShade = v; }

 private:
  int FWidth = 1;
  TShade FShade = shLight;
};

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class TGadget : public TComponent {
 public:
  explicit TGadget(TComponent* owner) : TComponent(owner) { ++Alive; }
  ~TGadget() override { --Alive; }
  int GetSize() const { return FSize; }
  void SetSize(int v) {
    if (v < 0) throw ERangeError("Size must not be negative");
    FSize = v;
    Log().push_back(GetName() + ".Size loading=" + (HasState(csLoading) ? "1" : "0"));
  }
  std::string GetTitle() const { return FTitle; }
  void SetTitle(const std::string& v) { FTitle = v; }
  bool GetActive() const { return FActive; }
  void SetActive(bool v) { FActive = v; }
  double GetRatio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  TParts GetParts() const { return FParts; }
  void SetParts(TParts v) { FParts = v; }
  TGadget* GetBuddy() const { return FBuddy; }
  void SetBuddy(TGadget* v) {
    FBuddy = v;
    Log().push_back(GetName() + ".Buddy=" + (v ? v->GetName() : "nil"));
  }
  TPen2* GetPen() const { return FPen.get(); }
  TStrings* GetLines() const { return FLines.get(); }
  void SetLines(TStrings* v) {
    if (v) FLines->Assign(*v);
    else FLines->Clear();
  }
  void Loaded() override {
    TComponent::Loaded();
    Log().push_back(GetName() + ".Loaded");
  }
  TNotifyEvent OnPing;
  static inline int Alive = 0;

 private:
  int FSize = 10;
  std::string FTitle;
  bool FActive = false;
  double FRatio = 0;
  TParts FParts;
  TGadget* FBuddy = nullptr;
  std::unique_ptr<TPen2> FPen = std::make_unique<TPen2>();
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
};

class TBox : public TGadget {
  using TGadget::TGadget;
};

// Declared but not creatable by name.
class TFixedGadget : public TGadget {
  using TGadget::TGadget;
};

const bool kDeclared = [] {
  RegisterEnumType<TShade>("TShade", {"shLight", "shDark"});
  RegisterSetType<TPart>("TParts", {"ptTop", "ptMiddle", "ptBottom"});
  DeclareClass<TPen2>("TPen2")
      .Property("Width", &TPen2::GetWidth, &TPen2::SetWidth)
      .Default(1)
      .Property("Shade", &TPen2::GetShade, &TPen2::SetShade)
      .Default(static_cast<int>(shLight));
  DeclareClass<TGadget, TComponent>("TGadget")
      .Property("Size", &TGadget::GetSize, &TGadget::SetSize)
      .Default(10)
      .Property("Title", &TGadget::GetTitle, &TGadget::SetTitle)
      .Default(std::string())
      .Property("Active", &TGadget::GetActive, &TGadget::SetActive)
      .Default(TValue(false))
      .Property("Ratio", &TGadget::GetRatio, &TGadget::SetRatio)
      .Default(0.0)
      .Property("Parts", &TGadget::GetParts, &TGadget::SetParts)
      .Default(0)
      .Property("Buddy", &TGadget::GetBuddy, &TGadget::SetBuddy)
      .Property("Pen", &TGadget::GetPen, nullptr)
      .Property("Lines", &TGadget::GetLines, &TGadget::SetLines)
      .Creatable();
  DeclareClass<TBox, TGadget>("TBox").Creatable();
  DeclareClass<TFixedGadget, TGadget>("TFixedGadget");
  return true;
}();

const char* const kForm =
    "object Root: TBox\n"
    "  Size = 3\n"
    "  Title = 'It''s'#9'tabbed'\n"
    "  object A: TGadget\n"
    "    Tag = 7\n"
    "    Active = True\n"
    "    Ratio = 0.25\n"
    "    Parts = [ptTop, ptBottom]\n"
    "    Buddy = B\n"
    "    Pen.Width = 4\n"
    "    Pen.Shade = shDark\n"
    "    Lines.Strings = (\n"
    "      'one'\n"
    "      'two')\n"
    "  end\n"
    "  object B: TGadget\n"
    "    Buddy = Root\n"
    "  end\n"
    "end\n";

struct FormFile : ::testing::Test {
  void SetUp() override { Log().clear(); }
};

TEST_F(FormFile, ReadsEveryKindOfValueAndWritesTheSameTextBack) {
  std::unique_ptr<TComponent> root(ReadComponentFromText(kForm, nullptr));
  auto* box = dynamic_cast<TBox*>(root.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetName(), "Root");
  EXPECT_EQ(box->GetSize(), 3);
  EXPECT_EQ(box->GetTitle(), "It's\ttabbed");
  ASSERT_EQ(box->GetComponentCount(), 2);
  auto* a = dynamic_cast<TGadget*>(box->FindComponent("A"));
  auto* b = dynamic_cast<TGadget*>(box->FindComponent("B"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetTag(), 7);
  EXPECT_TRUE(a->GetActive());
  EXPECT_EQ(a->GetRatio(), 0.25);
  EXPECT_TRUE(a->GetParts() == (TParts{ptTop, ptBottom}));
  EXPECT_EQ(a->GetBuddy(), b);
  EXPECT_EQ(b->GetBuddy(), box);
  EXPECT_EQ(a->GetPen()->GetWidth(), 4);
  EXPECT_EQ(a->GetPen()->GetShade(), shDark);
  EXPECT_EQ(a->GetLines()->GetCommaText(), "one,two");
  EXPECT_EQ(b->GetSize(), 10);  // untouched default
  EXPECT_EQ(WriteComponentToText(box), kForm);
}

TEST_F(FormFile, LoadingStateReferencesAndLoadedOrder) {
  std::unique_ptr<TComponent> root(ReadComponentFromText(
      "object Root: TBox\n Size = 1\n object A: TGadget\n  Buddy = B\n  Size = 2\n end\n"
      " object B: TGadget\n  Size = 3\n end\nend\n",
      nullptr));
  // Property writes see csLoading; references wait until every object exists;
  // Loaded runs in creation order and ends the loading state.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Root.Size loading=1", "A.Size loading=1", "B.Size loading=1",
                                             "A.Buddy=B", "Root.Loaded", "A.Loaded", "B.Loaded"}));
  for (int i = 0; i < root->GetComponentCount(); ++i) EXPECT_FALSE(root->GetComponent(i)->HasState(csLoading));
  EXPECT_FALSE(root->HasState(csLoading));
}

TEST_F(FormFile, EventsNeedAMethodLookup) {
  const std::string text = "object Root: TBox\n  OnPing = RootPing\nend\n";
  try {
    delete ReadComponentFromText(text, nullptr);
    FAIL() << "an event without a lookup was accepted";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.GetLine(), 2);
  }
  int pings = 0;
  auto resolver = [&](TComponent* c, const std::string& event, const std::string& method) {
    if (event != "OnPing" || method != "RootPing") return false;
    static_cast<TGadget*>(c)->OnPing = [&](TObject*) { ++pings; };
    return true;
  };
  std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr, resolver));
  static_cast<TGadget*>(root.get())->OnPing(root.get());
  EXPECT_EQ(pings, 1);
  auto namer = [](const TComponent*) {
    return std::vector<std::pair<std::string, std::string>>{{"OnPing", "RootPing"}};
  };
  EXPECT_EQ(WriteComponentToText(root.get(), namer), text);
  EXPECT_THROW(delete ReadComponentFromText("object Root: TBox\n  OnPing = Other\nend\n", nullptr, resolver),
               EReadError);
}

struct TBadCase {
  const char* Text;
  int Line;
  const char* Reason;  // a part of the message
};

TEST_F(FormFile, BadTextNamesItsLineAndLeavesNothingBehind) {
  const TBadCase cases[] = {
      {"object Root: TBox\n  object A: TNoSuchClass\n  end\nend\n", 2, "TNoSuchClass not found"},
      {"object Root: TBox\n  object A: TFixedGadget\n  end\nend\n", 2, "cannot be created"},
      {"object Root: TBox\n  object A: TGadget\n    Colour = 1\n  end\nend\n", 3, "Colour does not exist"},
      {"object Root: TBox\n  Pen.Depth = 1\nend\n", 2, "Pen.Depth does not exist"},
      {"object Root: TBox\n  Size = 'big'\nend\n", 2, "Size"},
      {"object Root: TBox\n  Size = 99999999999\nend\n", 2, "out of range"},
      {"object Root: TBox\n  Size = -1\nend\n", 2, "must not be negative"},
      {"object Root: TBox\n  Active = Yes\nend\n", 2, "True or False"},
      {"object Root: TBox\n  Parts = [ptTop, ptSide]\nend\n", 2, "ptSide"},
      {"object Root: TBox\n  Pen.Shade = shGrey\nend\n", 2, "TShade"},
      {"object Root: TBox\n  Title = 'open\nend\n", 2, "Unterminated"},
      {"object Root: TBox\n  object A: TGadget\n    Size = 1\n", 4, "Missing end of object A"},
      {"object Root: TBox\n  object A: TGadget\n  end\n  object A: TGadget\n  end\nend\n", 4, "A"},
      {"object Root: TBox\n  object A: TGadget\n    Buddy = Nobody\n  end\nend\n", 3, "Unresolved reference to Nobody"},
      {"object Root: TBox\nend\nobject X: TBox\nend\n", 3, "after the final end"},
  };
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TComponent owner(nullptr);
    const int aliveBefore = TGadget::Alive;
    try {
      ReadComponentFromText(c.Text, &owner);
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.GetLine(), c.Line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(owner.GetComponentCount(), 0);
    EXPECT_EQ(TGadget::Alive, aliveBefore);
  }
}

TEST_F(FormFile, AFailedReadIntoARootPutsItBack) {
  TBox root(nullptr);
  root.SetName("Old");
  root.SetTitle("kept");
  root.GetLines()->Add("line");
  root.GetPen()->SetWidth(5);
  TGadget existing(&root);
  existing.SetName("Existing");
  EXPECT_THROW(ReadComponentFromText("object Root: TBox\n  Title = 'new'\n  Lines.Strings = ('x')\n"
                                     "  Pen.Width = 9\n  object A: TGadget\n  end\n  Size = oops\nend\n",
                                     &root),
               EReadError);
  EXPECT_EQ(root.GetName(), "Old");
  EXPECT_EQ(root.GetTitle(), "kept");
  EXPECT_EQ(root.GetLines()->GetCommaText(), "line");
  EXPECT_EQ(root.GetPen()->GetWidth(), 5);
  EXPECT_EQ(root.GetComponentCount(), 1);
  EXPECT_FALSE(root.HasState(csLoading));
  EXPECT_FALSE(existing.HasState(csLoading));

  // The same root reads a good text in place.
  EXPECT_EQ(ReadComponentFromText("object Root: TBox\n  Title = 'new'\nend\n", &root), &root);
  EXPECT_EQ(root.GetName(), "Root");
  EXPECT_EQ(root.GetTitle(), "new");
}

TEST_F(FormFile, StringsAndFloatsSurviveTheRoundTrip) {
  const std::vector<std::string> titles = {"", "'", "a''b", std::string("nul\0x", 5), "tab\there", "\xC3\xA9t\xC3\xA9"};
  for (const std::string& title : titles) {
    TBox box(nullptr);
    box.SetName("Box");
    box.SetTitle(title);
    box.SetRatio(45291.123456789);
    std::unique_ptr<TComponent> back(ReadComponentFromText(WriteComponentToText(&box), nullptr));
    EXPECT_EQ(static_cast<TBox*>(back.get())->GetTitle(), title);
    EXPECT_EQ(static_cast<TBox*>(back.get())->GetRatio(), 45291.123456789);
  }
}

TEST_F(FormFile, ConcatenatedStringsAndHexNumbers) {
  std::unique_ptr<TComponent> root(
      ReadComponentFromText("object Root: TBox\n  Title = 'a' +\n    'b'#65\n  Size = $1F\nend\n", nullptr));
  EXPECT_EQ(static_cast<TBox*>(root.get())->GetTitle(), "abA");
  EXPECT_EQ(static_cast<TBox*>(root.get())->GetSize(), 31);
}

}  // namespace
