/*
 * Checks that component trees can be read from form text and written back, and that bad text is
 * refused with the right line number and no leftovers. A static initialiser registers small
 * classes whose properties cover numbers, sets, references, sub-objects, string lists, binary data
 * and events. The tests feed short texts to ReadComponentFromText, then inspect the objects or
 * compare the text that WriteComponentToText returns. They share a call log, which the fixture
 * clears, and a count of living gadgets, which is compared with a baseline. The last tests cover
 * nesting depth, 64-bit tags and references between separately loaded roots.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/form_file.h"
#include "platform/classes/global_roots.h"
#include "platform/classes/properties.h"
#include "platform/system/strings.h"

using namespace plat;

namespace {

// The registration in kDeclared lists the names in this same order, so a new enumerator must be
// added in both places.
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

// Stored as hex data; takes only an even number of bytes.
class TBlob : public TObject {
 public:
  // Has no declared properties: the two functions registered in kDeclared copy the whole vector
  // out for writing and in for reading.
  std::vector<std::uint8_t> Bytes;
};

using TCountEvent = TEvent<TObject*, int>;

// A function-local static, so it is built on first use and lives on across tests; FormFile::SetUp
// empties it before each one.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Carries one property for each kind of value the form text can hold. Two setters throw on chosen
// input, and some members log their calls, so tests can provoke failures and see the order of
// events.
class TGadget : public TComponent {
 public:
  explicit TGadget(TComponent* owner) : TComponent(owner) { ++Alive; }
  ~TGadget() override { --Alive; }
  int GetSize() const { return FSize; }
  // The range check comes before the store, so a refused value changes neither the field nor the
  // log. The entry also records whether csLoading was set at the time of the call.
  void SetSize(int v) {
    if (v < 0) throw ERangeError("Size must not be negative");
    FSize = v;
    Log().push_back(GetName() + ".Size loading=" + (HasState(csLoading) ? "1" : "0"));
  }
  std::string GetTitle() const { return FTitle; }
  // The message quotes the rejected value raw, control characters included. One bad case uses this
  // to check that the reader prints them as #7 and the like.
  void SetTitle(const std::string& v) {
    if (!v.empty() && v[0] == '!') throw EConvertError("'" + v + "' is no title");
    FTitle = v;
  }
  bool GetActive() const { return FActive; }
  void SetActive(bool v) { FActive = v; }
  double GetRatio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  TParts GetParts() const { return FParts; }
  void SetParts(TParts v) { FParts = v; }
  TGadget* GetBuddy() const { return FBuddy; }
  // The buddy is a plain pointer that is neither owned nor watched; nothing here resets it when
  // the other gadget is freed. The log entry shows when a reference is bound, as opposed to when
  // its line is read.
  void SetBuddy(TGadget* v) {
    FBuddy = v;
    Log().push_back(GetName() + ".Buddy=" + (v ? v->GetName() : "nil"));
  }
  TPen2* GetPen() const { return FPen.get(); }
  TStrings* GetLines() const { return FLines.get(); }
  // Copies the strings into the gadget's own list, so the caller keeps its object; null empties
  // the list.
  void SetLines(TStrings* v) {
    if (v) FLines->Assign(*v);
    else FLines->Clear();
  }
  // The inherited call comes first because it ends the loading state. The magic title then lets a
  // form text trigger a failure at this late stage, after its properties have been set.
  void Loaded() override {
    TComponent::Loaded();
    Log().push_back(GetName() + ".Loaded");
    if (FTitle == "fail when loaded") throw EInvalidOperation("Loaded failed");
  }
  TBlob* GetBlob() const { return FBlob.get(); }
  TNotifyEvent OnPing;
  TCountEvent OnCount;
  // Counts instances of derived classes too, since their constructors and destructors run through
  // this one. It finds components that a failed read created and did not free.
  static inline int Alive = 0;

 private:
  // Must agree with the Default(10) declared for Size: the writer leaves out a value equal to the
  // declared default, so the reader depends on a new gadget already holding it.
  int FSize = 10;
  std::string FTitle;
  bool FActive = false;
  double FRatio = 0;
  TParts FParts;
  TGadget* FBuddy = nullptr;
  std::unique_ptr<TPen2> FPen = std::make_unique<TPen2>();
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  std::unique_ptr<TBlob> FBlob = std::make_unique<TBlob>();
};

class TBox : public TGadget {
  using TGadget::TGadget;
};

// Declared but not creatable by name.
class TFixedGadget : public TGadget {
  using TGadget::TGadget;
};

// The lambda runs while this file's statics are initialised, so the classes are known before the
// test bodies run. The bool exists only to give that call a place.
const bool kDeclared = [] {
  RegisterEnumType<TShade>("TShade", {"shLight", "shDark"});
  RegisterSetType<TPart>("TParts", {"ptTop", "ptMiddle", "ptBottom"});
  // Both defaults repeat the initialisers of FWidth and FShade; change them together.
  DeclareClass<TPen2>("TPen2")
      .Property("Width", &TPen2::GetWidth, &TPen2::SetWidth)
      .Default(1)
      .Property("Shade", &TPen2::GetShade, &TPen2::SetShade)
      .Default(static_cast<int>(shLight));
  // Properties are written in the order given here, which the expected texts rely on. Pen and Blob
  // have no setter: the reader fills the existing sub-object through names such as Pen.Width.
  // Creatable lets a form text make the class by name.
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
      .Property("Blob", &TGadget::GetBlob, nullptr)
      .Event("OnPing", &TGadget::OnPing)
      .Event("OnCount", &TGadget::OnCount)
      .Creatable();
  // The name given here is what the error message shows when a handler of another signature is
  // assigned to OnCount.
  RegisterEventType<TCountEvent>("TCountEvent");
  DeclareClass<TBlob>("TBlob");
  RegisterBinaryData<TBlob>([](const TBlob& b) { return b.Bytes; },
                            [](TBlob& b, const std::vector<std::uint8_t>& d) {
                              // Checked before the assignment, so rejected data leaves the old
                              // bytes. The bad case {0102 03} holds three bytes and ends here.
                              if (d.size() % 2) throw EConvertError("Blob data has an odd length");
                              b.Bytes = d;
                            });
  DeclareClass<TBox, TGadget>("TBox").Creatable();
  // Known by name but without Creatable, so the reader has to tell "cannot be created" apart from
  // "not found".
  DeclareClass<TFixedGadget, TGadget>("TFixedGadget");
  return true;
}();

// Serves as both input and expected output, so it must keep the writer's own layout, property
// order and spelling, with defaults left out. A refers forward to B, and B refers to the root that
// encloses it.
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

// In the text A's Buddy stands before its Size, yet the log shows the reverse: Buddy is set only
// after B, which comes later, has been created.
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

// A root that offers its handlers to its form file.
class TPingRoot : public TBox {
 public:
  // Publishing in the constructor makes the handlers available before any text is read into the
  // root.
  explicit TPingRoot(TComponent* owner) : TBox(owner) {
    PublishMethod("APing", this, &TPingRoot::APing);
    PublishMethod("ACount", this, &TPingRoot::ACount);
  }
  // The cast is unchecked, so the sender has to be a TComponent; the tests pass the gadget itself.
  void APing(TObject* sender) { Pinged.push_back(static_cast<TComponent*>(sender)->GetName()); }
  void ACount(TObject*, int n) { Counted += n; }
  std::vector<std::string> Pinged;
  int Counted = 0;
};

TEST_F(FormFile, EventsBindThroughTheRootsMethodsAndWriteTheirNames) {
  const std::string text =
      "object Root: TBox\n"
      "  object A: TGadget\n"
      "    OnPing = APing\n"
      "    OnCount = ACount\n"
      "  end\n"
      "  object B: TGadget\n"
      "    OnPing = aping\n"
      "  end\n"
      "end\n";
  // The text says TBox while the object is a TPingRoot, a class that is not declared. The reader
  // accepts the descendant, and the writer names it TBox again.
  TPingRoot root(nullptr);
  ASSERT_EQ(ReadComponentFromText(text, &root), &root);
  auto* a = static_cast<TGadget*>(root.FindComponent("A"));
  auto* b = static_cast<TGadget*>(root.FindComponent("B"));
  a->OnPing(a);
  b->OnPing(b);
  a->OnCount(a, 3);
  EXPECT_EQ(root.Pinged, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(root.Counted, 3);
  // Written back under the names the root gives them; a handler set by code
  // is the program's own and stays out of the text.
  std::string expected = text;
  // The lookup ignores case, but the writer uses the published spelling. This search is
  // case-sensitive, so it skips A's "APing" and changes only B's line.
  expected.replace(expected.find("aping"), 5, "APing");
  EXPECT_EQ(WriteComponentToText(&root), expected);
  // A lambda assigned directly has no published name, so there is nothing the writer could put in
  // the text.
  a->OnCount = [](TObject*, int) {};
  EXPECT_EQ(WriteComponentToText(&root).find("OnCount"), std::string::npos);

  // An explicit resolver stands in for the root's.
  TMethodTable table;
  int pings = 0;
  // The same table goes to both the reader and the writer: one turns the name into a handler, the
  // other finds the name again.
  table.Add("Elsewhere", TNotifyEvent([&](TObject*) { ++pings; }));
  std::unique_ptr<TComponent> other(
      ReadComponentFromText("object Root: TBox\n  OnPing = Elsewhere\nend\n", nullptr, &table));
  static_cast<TBox*>(other.get())->OnPing(other.get());
  EXPECT_EQ(pings, 1);
  EXPECT_EQ(WriteComponentToText(other.get(), &table), "object Root: TBox\n  OnPing = Elsewhere\nend\n");
}

TEST_F(FormFile, AnUnknownOrUnfittingHandlerIsAnErrorOnItsLine) {
  const struct {
    const char* Text;
    int Line;
    const char* Reason;
  } cases[] = {
      {"object Root: TBox\n  object A: TGadget\n    OnPing = NoSuchMethod\n  end\nend\n", 3,
       "Method NoSuchMethod for event OnPing not found"},
      {"object Root: TBox\n  OnCount = APing\nend\n", 2, "TCountEvent"},
      {"object Root: TBox\n  OnPing = 'APing'\nend\n", 2, "handler name expected"},
      {"object Root: TBox\n  OnPong = APing\nend\n", 2, "OnPong does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // A fresh root for each case, with APing and ACount published, so that a wrong signature or an
    // unknown event is the only thing that can fail.
    TPingRoot root(nullptr);
    try {
      ReadComponentFromText(c.Text, &root);
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.GetLine(), c.Line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
    EXPECT_FALSE(root.OnPing.Assigned());
  }
  // With no methods at all, any handler name is unknown.
  EXPECT_THROW(delete ReadComponentFromText("object Root: TBox\n  OnPing = APing\nend\n", nullptr), EReadError);
}

// Makes the failure trace readable: byte 1 becomes "#1", while line breaks stay. Without the cast
// to unsigned, bytes of UTF-8 text could be negative and count as control characters.
std::string Printed(const std::string& s) {
  std::string out;
  for (char c : s) out += static_cast<unsigned char>(c) < 32 && c != '\n' ? "#" + std::to_string(c) : std::string(1, c);
  return out;
}

struct TBadCase {
  // A std::string and not a char pointer, because one case contains a NUL byte and passes its
  // length of 44 explicitly.
  std::string Text;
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
      {"object Root: TBox\n  Pen.Shade = 5\nend\n", 2, "5 is no value of TShade"},
      // A failure as a component finishes loading is on that component's line.
      {"object Root: TBox\n  object A: TGadget\n  end\n  object B: TGadget\n    Title = 'fail when loaded'\n"
       "  end\nend\n", 4, "Loaded failed"},
      {"object Root: TBox\n  Blob.Data = {0102\n    03}\nend\n", 2, "property Blob.Data: Blob data has an odd"},
      {"object Root: TBox\n  Title = '!'#7'bell'\nend\n", 2, "'!#7bell' is no title"},
      {"object Root: TBox\n  \x01\nend\n", 2, "Invalid character '#1'"},
      {std::string("object Root: TBox\n  Size = 1\n  \0 and on\nend\n", 44), 3, "Invalid character '#0'"},
      {"object Root: TBox\n  object A: TGadget\n    Left = 'x'\n  end\nend\n", 3, "a position"},
      {"object Root: TBox\n  object A: TGadget\n    Top = 40000\n  end\nend\n", 3, "a position"},
  };
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(Printed(c.Text));
    TComponent owner(nullptr);
    // Taken per case, so a leak in one text is not blamed on the next.
    const int aliveBefore = TGadget::Alive;
    try {
      ReadComponentFromText(c.Text, &owner);
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.GetLine(), c.Line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
      // Messages must hold no raw control characters, even when they quote the bad text: a bell in
      // a title has to appear as #7.
      for (char ch : std::string(e.what())) EXPECT_GE(static_cast<unsigned char>(ch), 32) << e.what();
    }
    EXPECT_EQ(owner.GetComponentCount(), 0);
    // An empty owner is not enough: a component could have been detached from it and still never
    // freed.
    EXPECT_EQ(TGadget::Alive, aliveBefore);
  }
}

// TGadget declares no Left or Top, so the reader keeps them as a design position on the component.
// They are written after the declared properties, and only for a component that has one.
TEST_F(FormFile, AComponentWithoutLeftAndTopKeepsItsDesignPositionInThem) {
  const char* text =
      "object Root: TBox\n"
      "  object A: TGadget\n"
      "    Size = 2\n"
      "    Left = 120\n"
      "    Top = 48\n"
      "  end\n"
      "  object B: TGadget\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
  TComponent* a = root->FindComponent("A");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->HasDesignPos());
  EXPECT_EQ(a->GetDesignLeft(), 120);
  EXPECT_EQ(a->GetDesignTop(), 48);
  EXPECT_FALSE(root->FindComponent("B")->HasDesignPos());  // never placed: nothing written
  EXPECT_EQ(WriteComponentToText(root.get()), text);
}

TEST_F(FormFile, AFailedReadIntoARootPutsItBack) {
  TBox root(nullptr);
  root.SetName("Old");
  root.SetTitle("kept");
  root.GetLines()->Add("line");
  root.GetPen()->SetWidth(5);
  // A stack object owned by the root. It is declared after the root, so it is destroyed first and
  // removes itself from the owner, which would otherwise try to delete it.
  TGadget existing(&root);
  existing.SetName("Existing");
  // The faulty Size stands last, so the text has already given a new title, lines, pen width and
  // child, all of which must be undone.
  EXPECT_THROW(ReadComponentFromText("object Root: TBox\n  Title = 'new'\n  Lines.Strings = ('x')\n"
                                     "  Pen.Width = 9\n  object A: TGadget\n  end\n  Size = oops\nend\n",
                                     &root),
               EReadError);
  EXPECT_EQ(root.GetName(), "Old");
  EXPECT_EQ(root.GetTitle(), "kept");
  EXPECT_EQ(root.GetLines()->GetCommaText(), "line");
  EXPECT_EQ(root.GetPen()->GetWidth(), 5);
  // Only Existing remains; the A created by the failed read is gone.
  EXPECT_EQ(root.GetComponentCount(), 1);
  EXPECT_FALSE(root.HasState(csLoading));
  EXPECT_FALSE(existing.HasState(csLoading));

  // The same root reads a good text in place.
  EXPECT_EQ(ReadComponentFromText("object Root: TBox\n  Title = 'new'\nend\n", &root), &root);
  EXPECT_EQ(root.GetName(), "Root");
  EXPECT_EQ(root.GetTitle(), "new");
}

TEST_F(FormFile, StringsAndFloatsSurviveTheRoundTrip) {
  // Covers the empty default, which is left out of the text, as well as quotes, control characters
  // and UTF-8. The explicit length 5 keeps the NUL and the x after it.
  const std::vector<std::string> titles = {"", "'", "a''b", std::string("nul\0x", 5), "tab\there", "\xC3\xA9t\xC3\xA9"};
  for (const std::string& title : titles) {
    TBox box(nullptr);
    box.SetName("Box");
    box.SetTitle(title);
    box.SetRatio(45291.123456789);
    std::unique_ptr<TComponent> back(ReadComponentFromText(WriteComponentToText(&box), nullptr));
    EXPECT_EQ(static_cast<TBox*>(back.get())->GetTitle(), title);
    // Exact equality is intended: the writer must give enough digits for the same double to come
    // back.
    EXPECT_EQ(static_cast<TBox*>(back.get())->GetRatio(), 45291.123456789);
  }
}

TEST_F(FormFile, ConcatenatedStringsAndHexNumbers) {
  std::unique_ptr<TComponent> root(
      ReadComponentFromText("object Root: TBox\n  Title = 'a' +\n    'b'#65\n  Size = $1F\nend\n", nullptr));
  // 'a' and 'b' are joined across the line break by the plus, and #65 adds the character A.
  EXPECT_EQ(static_cast<TBox*>(root.get())->GetTitle(), "abA");
  // $1F is hexadecimal: 1 * 16 + 15 = 31.
  EXPECT_EQ(static_cast<TBox*>(root.get())->GetSize(), 31);
}

}  // namespace

namespace {

// Opens all objects first and then closes them, so object Gi stands on line i + 1. Nested(2) gives
// G0 as TBox, G1 as TGadget and two end lines.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "object G" + std::to_string(i) + ": " + (i ? "TGadget" : "TBox") + "\n";
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text;
}

TEST_F(FormFile, NestingIsRefusedPastTheLimitNotFollowedDownTheStack) {
  std::unique_ptr<TComponent> deepest(ReadComponentFromText(Nested(MaxFormNesting), nullptr));
  // Every nested object is owned by the root, not by the object around it, so the root counts all
  // levels but its own.
  EXPECT_EQ(deepest->GetComponentCount(), MaxFormNesting - 1);
  for (int depth : {MaxFormNesting + 1, 20000}) {
    TComponent owner(nullptr);
    try {
      ReadComponentFromText(Nested(depth), &owner);
      ADD_FAILURE() << depth << " levels accepted";
    } catch (const EReadError& e) {
      // The first object past the limit is G with index MaxFormNesting, on the line after that
      // number. Depth 20000 must fail on the same line, which shows that reading stops there.
      EXPECT_EQ(e.GetLine(), MaxFormNesting + 1);
      EXPECT_NE(e.GetReason().find("nest deeper than 1000"), std::string::npos) << e.what();
    }
    EXPECT_EQ(owner.GetComponentCount(), 0);
  }
}

TEST_F(FormFile, TagKeepsAll64Bits) {
  // 2^40 would be lost in 32 bits. LLONG_MIN has no positive counterpart, so reading its digits
  // first and negating afterwards would overflow.
  for (long long tag : {1LL << 40, -(1LL << 40), LLONG_MIN, LLONG_MAX}) {
    TBox box(nullptr);
    box.SetName("Box");
    box.SetTag(tag);
    std::unique_ptr<TComponent> back(ReadComponentFromText(WriteComponentToText(&box), nullptr));
    EXPECT_EQ(back->GetTag(), tag);
  }
}

// A form whose A refers to DS1 of a data module; the form has a DS1 of its own.
const char* const kFormUsingModule =
    "object Form1: TBox\n"
    "  object A: TGadget\n"
    "    Buddy = DataModule1.DS1\n"
    "  end\n"
    "  object DS1: TGadget\n"
    "    Buddy = DS1\n"
    "  end\n"
    "end\n";
const char* const kModule =
    "object DataModule1: TDataModule\n"
    "  object DS1: TGadget\n"
    "  end\n"
    "end\n";

TEST_F(FormFile, AReferenceIntoAnotherRootIsWrittenWithItsNameAndReadBack) {
  // Loaded before the form, so DataModule1 is already a known root when the form's reference is
  // resolved.
  std::unique_ptr<TComponent> module(ReadComponentFromText(kModule, nullptr));
  auto* remote = static_cast<TGadget*>(module->FindComponent("DS1"));
  std::unique_ptr<TComponent> form(ReadComponentFromText(kFormUsingModule, nullptr));
  auto* a = static_cast<TGadget*>(form->FindComponent("A"));
  auto* local = static_cast<TGadget*>(form->FindComponent("DS1"));
  EXPECT_EQ(a->GetBuddy(), remote);  // never the same-named local one
  EXPECT_EQ(local->GetBuddy(), local);
  EXPECT_EQ(WriteComponentToText(form.get()), kFormUsingModule);

  // A root that has no such component: the reference is an error.
  module->FindComponent("DS1")->SetName("Other");
  // The delete matters only if the read wrongly succeeds; it then frees the result.
  EXPECT_THROW(delete ReadComponentFromText(kFormUsingModule, nullptr), EReadError);
}

TEST_F(FormFile, AReferenceWaitsForItsRootToLoad) {
  std::unique_ptr<TComponent> form(ReadComponentFromText(kFormUsingModule, nullptr));
  auto* a = static_cast<TGadget*>(form->FindComponent("A"));
  EXPECT_EQ(a->GetBuddy(), nullptr);
  // An unresolved root is not an error: the reference is kept as text. A known root without the
  // named component is one, as the test above shows.
  EXPECT_EQ(GlobalFixupsOf(a), (std::vector<std::string>{"Buddy = DataModule1.DS1"}));
  std::unique_ptr<TComponent> module(ReadComponentFromText(kModule, nullptr));
  EXPECT_EQ(a->GetBuddy(), module->FindComponent("DS1"));
  EXPECT_TRUE(GlobalFixupsOf(a).empty());

  // A module made by code binds what waits for it once it is named; a form
  // freed before then leaves nothing waiting.
  module.reset();
  // With the module freed, DataModule1 names no root again, so the references of both new forms
  // have to wait.
  std::unique_ptr<TComponent> early(ReadComponentFromText(kFormUsingModule, nullptr));
  std::unique_ptr<TComponent> gone(ReadComponentFromText(kFormUsingModule, nullptr));
  TComponent* goneA = gone->FindComponent("A");
  gone.reset();
  EXPECT_TRUE(GlobalFixupsOf(goneA).empty());
  TDataModule byCode(nullptr);
  auto* ds = new TGadget(&byCode);
  ds->SetName("DS1");
  // Naming the module is what triggers the binding, so it comes last, once DS1 exists under it
  // with its own name.
  byCode.SetName("DataModule1");
  EXPECT_EQ(static_cast<TGadget*>(early->FindComponent("A"))->GetBuddy(), ds);
}

}  // namespace
