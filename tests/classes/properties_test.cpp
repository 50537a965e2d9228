/*
 * Checks the property registry: classes, enums, sets and events are declared with static
 * initialisers, then read, written and created by name. TThing publishes one property of each
 * kind, and TWideThing redeclares one of them to test inheritance. The tests go through
 * SetPropValue and GetPropValue for access, IsStored for defaults and the class registry for
 * lookup and creation. Several compare pointers to type, class or property records, so those
 * records must keep their address once declared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/properties.h"

using namespace plat;

namespace {

// The values run from 0 to 2, and the registered names follow that order; the range tests depend
// on both.
enum class TKind { kPlain, kBold, kItalic };
using TCountEvent = TEvent<TObject*, int>;
enum TDay { dSun, dMon, dTue };
using TDays = TSet<TDay>;

class TThing : public TComponent {
 public:
  using TComponent::TComponent;
  int GetWidth() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; }
  std::string GetCaption() const { return FCaption; }
  void SetCaption(const std::string& v) { FCaption = v; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool v) { FEnabled = v; }
  double GetRatio() const { return FRatio; }
  // In C++17 noexcept is part of a function's type, so this setter has a different pointer type
  // from the others. It makes sure that Property accepts such a setter as well.
  void SetRatio(double v) noexcept { FRatio = v; }
  TKind GetKind() const { return FKind; }
  void SetKind(TKind v) { FKind = v; }
  TDays GetDays() const { return FDays; }
  void SetDays(TDays v) { FDays = v; }
  double GetDate() const { return FDate; }
  void SetDate(double v) { FDate = v; }
  // Has no setter and is declared with nullptr in its place, which makes Ticks the read-only case.
  int GetTicks() const { return 7; }
  // This event is published through a getter and a setter, whereas OnCount is published directly
  // as a field, so both ways of declaring an event are covered.
  const TNotifyEvent& GetOnPoke() const { return FOnPoke; }
  void SetOnPoke(TNotifyEvent e) { FOnPoke = std::move(e); }
  // Read by the StoredIf condition of Caption, so a test can switch the storing of that property
  // on and off.
  bool FStoreCaption = true;
  TCountEvent OnCount;  // an event kept in a field

 private:
  // Equals the default declared for Width, so a new object counts as unchanged.
  int FWidth = 100;
  std::string FCaption;
  bool FEnabled = true;
  double FRatio = 0.5;
  TKind FKind = TKind::kPlain;
  TDays FDays;
  double FDate = 0;
  TNotifyEvent FOnPoke;
};

class TWideThing : public TThing {
 public:
  // Starts at the default that this class declares for Width, 200 in place of the inherited 100.
  // FWidth is private to the base, hence the setter.
  explicit TWideThing(TComponent* owner) : TThing(owner) { SetWidth(200); }
  int GetExtra() const { return FExtra; }
  void SetExtra(int v) { FExtra = v; }

 private:
  int FExtra = 0;
};

// Declared nowhere: the registry answers with its nearest declared ancestor.
class TUndeclaredThing : public TWideThing {
  using TWideThing::TWideThing;
};

// The pointers are kept so that tests can compare a property's type by identity. Initialisers
// within one source file run from top to bottom, so these types are registered before the classes
// below that use them.
const TTypeInfo* const kKindType = RegisterEnumType<TKind>("TKind", {"kPlain", "kBold", "kItalic"});
const TTypeInfo* const kDaysType = RegisterSetType<TDay>("TDays", {"dSun", "dMon", "dTue"});
const TTypeInfo* const kCountType = RegisterEventType<TCountEvent>("TCountEvent");

// Declared child first: the parent's list is found whatever the order.
const TClassInfo& kWideInfo = DeclareClass<TWideThing, TThing>("TWideThing")
                                  .Property("Width", &TThing::GetWidth, &TThing::SetWidth)
                                  .Default(200)
                                  .Property("Extra", &TWideThing::GetExtra, &TWideThing::SetExtra)
                                  .Creatable();

// Default, StoredIf and Type each refine the property named just before them. Caption has a
// condition instead of a default, Days has neither, and Date is a plain double that is given a
// type name of its own.
const TClassInfo& kThingInfo =
    DeclareClass<TThing, TComponent>("TThing")
        .Property("Width", &TThing::GetWidth, &TThing::SetWidth)
        .Default(100)
        .Property("Caption", &TThing::GetCaption, &TThing::SetCaption)
        .StoredIf([](const TThing* t) { return t->FStoreCaption; })
        .Property("Enabled", &TThing::GetEnabled, &TThing::SetEnabled)
        .Default(true)
        .Property("Ratio", &TThing::GetRatio, &TThing::SetRatio)
        .Default(0.5)
        .Property("Kind", &TThing::GetKind, &TThing::SetKind)
        .Default(TKind::kPlain)
        .Property("Days", &TThing::GetDays, &TThing::SetDays)
        .Property("Date", &TThing::GetDate, &TThing::SetDate)
        .Type("TDateTime")
        .Property("Ticks", &TThing::GetTicks, nullptr)
        .Property("OnPoke", &TThing::GetOnPoke, &TThing::SetOnPoke)
        .Event("OnCount", &TThing::OnCount);

// Lists inherited properties too, in the order the class reports them, so a test can compare the
// whole sequence.
std::vector<std::string> Names(const TClassInfo& info) {
  std::vector<std::string> out;
  for (const TPropInfo& p : info.Properties()) out.push_back(p.Name);
  return out;
}

TEST(Properties, SetAndGetByNameIgnoringCase) {
  TThing thing(nullptr);
  // Integers are passed as long long, the type in which a property value holds whole numbers, and
  // converted to the property's own type on the way in.
  SetPropValue(&thing, "width", 42LL);
  SetPropValue(&thing, "Caption", std::string("Hello"));
  SetPropValue(&thing, "ENABLED", false);
  SetPropValue(&thing, "Ratio", 1.25);
  SetPropValue(&thing, "Kind", static_cast<long long>(TKind::kItalic));
  // A set travels as a bit mask with one bit for each element: dSun is bit 0 and dTue is bit 2, so
  // the value is 1 + 4 = 5.
  SetPropValue(&thing, "Days", static_cast<long long>(TDays{dSun, dTue}.Bits()));
  SetPropValue(&thing, "Date", 36891LL);  // an integer is a fine TDateTime
  EXPECT_EQ(thing.GetWidth(), 42);
  EXPECT_EQ(thing.GetCaption(), "Hello");
  EXPECT_FALSE(thing.GetEnabled());
  EXPECT_EQ(thing.GetRatio(), 1.25);
  EXPECT_EQ(thing.GetKind(), TKind::kItalic);
  EXPECT_TRUE(thing.GetDays() == (TDays{dSun, dTue}));
  EXPECT_EQ(thing.GetDate(), 36891.0);
  // std::get throws if the value holds another alternative, so these lines check the kind of value
  // returned as well as its content.
  EXPECT_EQ(std::get<long long>(GetPropValue(&thing, "Width")), 42);
  EXPECT_EQ(std::get<std::string>(GetPropValue(&thing, "caption")), "Hello");
  EXPECT_EQ(std::get<bool>(GetPropValue(&thing, "Enabled")), false);
  EXPECT_EQ(std::get<long long>(GetPropValue(&thing, "Ticks")), 7);
}

TEST(Properties, BadAccessRaisesAndChangesNothing) {
  TThing thing(nullptr);
  // Three different reasons for refusal: no such property, no setter, and a value of the wrong
  // kind. The checks at the end show that the setters of Width and Caption were not reached.
  EXPECT_THROW(SetPropValue(&thing, "Height", 1LL), EInvalidOperation);
  EXPECT_THROW(GetPropValue(&thing, "Height"), EInvalidOperation);
  EXPECT_THROW(SetPropValue(&thing, "Ticks", 1LL), EInvalidOperation);
  EXPECT_THROW(SetPropValue(&thing, "Width", std::string("wide")), EInvalidOperation);
  EXPECT_THROW(SetPropValue(&thing, "Caption", 5LL), EInvalidOperation);
  EXPECT_EQ(thing.GetWidth(), 100);
  EXPECT_EQ(thing.GetCaption(), "");
}

// An integer that is no enumerator (or a set bit past the last element) is
// refused by name, whoever writes it, and the value stays.
TEST(Properties, OrdinalsOutsideTheirTypeAreRefusedByName) {
  TThing thing(nullptr);
  // Both start from values other than the initial ones, so a refused write that reset the property
  // would be noticed.
  thing.SetKind(TKind::kBold);
  thing.SetDays(TDays{dMon});
  // 1LL << 40 has its low 32 bits all zero, so narrowing it before the check would turn it into
  // the valid kPlain. For Days the elements use bits 0 to 2, so 7 is the largest mask and 1 << 3 =
  // 8 is the first one refused.
  const struct {
    const char* Prop;
    long long Value;
    const char* Named;
  } cases[] = {{"Kind", 3, "3 is no value of TKind"}, {"Kind", -1, "TKind"}, {"Kind", 1LL << 40, "TKind"},
               {"Days", 1 << 3, "TDays"},           {"Days", -1, "TDays"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prop + std::string(" = ") + std::to_string(c.Value));
    try {
      SetPropValue(&thing, c.Prop, c.Value);
      // A value out of range raises EConvertError, unlike a value of the wrong kind, which raises
      // EInvalidOperation.
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(thing.GetKind(), TKind::kBold);
  EXPECT_TRUE(thing.GetDays() == TDays{dMon});
  SetPropValue(&thing, "Kind", 2LL);  // the last enumerator is fine
  // 7 is 1 + 2 + 4, the set holding all three days, and so the upper end of the accepted range.
  SetPropValue(&thing, "Days", 7LL);
  EXPECT_EQ(thing.GetKind(), TKind::kItalic);
}

struct TReceiver {
  int Pokes = 0, Counted = 0;
  void Poke(TObject*) { ++Pokes; }
  void Count(TObject*, int n) { Counted += n; }
};

TEST(Properties, EventsArePublishedWithTheirTypeAndCarryHandlers) {
  TThing thing(nullptr);
  const TPropInfo* poke = FindPropInfo(&thing, "OnPoke");
  const TPropInfo* count = FindPropInfo(&thing, "onCount");
  ASSERT_TRUE(poke && count);
  EXPECT_EQ(poke->Type->Kind, TTypeKind::tkMethod);
  EXPECT_EQ(poke->Type->Name, "TNotifyEvent");
  // Compares the pointer and not just the name: the property must use the very record that
  // registration returned.
  EXPECT_EQ(count->Type, kCountType);
  EXPECT_EQ(*count->Type->EventType, typeid(TCountEvent));

  TReceiver r;
  // The typed event is wrapped in a TMethod, which carries either event type through the same
  // call. The handler refers to r, so r has to exist whenever the event is fired.
  SetPropValue(&thing, "OnPoke", TMethod(TNotifyEvent(&r, &TReceiver::Poke)));
  SetPropValue(&thing, "OnCount", TMethod(TCountEvent(&r, &TReceiver::Count)));
  thing.GetOnPoke()(&thing);
  thing.OnCount(&thing, 5);
  EXPECT_EQ(r.Pokes, 1);
  EXPECT_EQ(r.Counted, 5);
  // What is read back is the same handler; a handler of another type does not fit.
  EXPECT_TRUE(GetPropValue(&thing, "OnPoke") == TValue(TMethod(TNotifyEvent(&r, &TReceiver::Poke))));
  EXPECT_FALSE(GetPropValue(&thing, "OnPoke") == GetPropValue(&thing, "OnCount"));
  // Both attempts must leave the earlier handler in place, which the Assigned check after them
  // confirms.
  EXPECT_THROW(SetPropValue(&thing, "OnPoke", TMethod(TCountEvent(&r, &TReceiver::Count))), EInvalidOperation);
  EXPECT_THROW(SetPropValue(&thing, "OnPoke", 1LL), EInvalidOperation);
  EXPECT_TRUE(thing.GetOnPoke().Assigned());
  // An empty TMethod has no event type to compare and is accepted as a way to clear the handler.
  SetPropValue(&thing, "OnPoke", TMethod());
  EXPECT_FALSE(thing.GetOnPoke().Assigned());
  // No default is declared for the event, so it counts as stored even while no handler is
  // assigned.
  EXPECT_TRUE(FindPropInfo(&thing, "OnPoke")->IsStored(&thing));
}

TEST(Properties, ValuesEqualToTheirDefaultAreNotStored) {
  TThing thing(nullptr);
  const TClassInfo& info = kThingInfo;
  // Captures thing by reference, so each call judges the values as they are at that moment.
  auto stored = [&](const char* name) { return info.FindProperty(name)->IsStored(&thing); };
  EXPECT_FALSE(stored("Width"));
  EXPECT_FALSE(stored("Enabled"));
  EXPECT_FALSE(stored("Ratio"));  // a fractional default keeps its fraction
  EXPECT_FALSE(stored("Kind"));
  EXPECT_TRUE(stored("Days"));    // no default: always written
  thing.SetWidth(101);
  thing.SetEnabled(false);
  // Zero is what 0.5 would become if the default were cut to an integer; the value would then seem
  // unchanged and this check would fail.
  thing.SetRatio(0.0);
  thing.SetKind(TKind::kBold);
  EXPECT_TRUE(stored("Width"));
  EXPECT_TRUE(stored("Enabled"));
  EXPECT_TRUE(stored("Ratio"));
  EXPECT_TRUE(stored("Kind"));
  EXPECT_TRUE(stored("Caption"));
  // Caption has been empty throughout, so the changed answer comes from the condition alone.
  thing.FStoreCaption = false;
  EXPECT_FALSE(stored("Caption"));
}

TEST(Properties, DescendantInheritsTheListAndRedeclaresInPlace) {
  // Name and Tag come from TComponent, followed by TThing's own list. Width keeps its inherited
  // place although TWideThing declares it again, and the new Extra goes to the end.
  EXPECT_EQ(Names(kWideInfo), (std::vector<std::string>{"Name", "Tag", "Width", "Caption", "Enabled", "Ratio", "Kind",
                                                         "Days", "Date", "Ticks", "OnPoke", "OnCount", "Extra"}));
  EXPECT_EQ(kWideInfo.Parent(), &kThingInfo);
  EXPECT_TRUE(kWideInfo.InheritsFrom(&kThingInfo));
  EXPECT_FALSE(kThingInfo.InheritsFrom(&kWideInfo));
  TWideThing wide(nullptr);
  TThing plain(nullptr);
  // Both objects now have a width of 200. It is the default for one class and a changed value for
  // the other, so the answer must depend on the class of the object.
  plain.SetWidth(200);
  EXPECT_FALSE(FindPropInfo(&wide, "Width")->IsStored(&wide));    // its own default, 200
  EXPECT_TRUE(FindPropInfo(&plain, "Width")->IsStored(&plain));   // the base keeps 100
  TUndeclaredThing undeclared(nullptr);
  // The record found for the undeclared class is its parent's, which is why Extra can be set by
  // name in the next step.
  EXPECT_EQ(TClassRegistry::Instance().ClassOf(&undeclared), &kWideInfo);
  SetPropValue(&undeclared, "Extra", 3LL);
  EXPECT_EQ(undeclared.GetExtra(), 3);
}

TEST(Properties, RegisteredClassesAreCreatedByName) {
  TComponent owner(nullptr);
  // The name is matched without regard to case, while ClassName gives it as declared. The new
  // component belongs to owner, so the test does not delete it.
  TComponent* made = TClassRegistry::Instance().Create("twidething", &owner);
  ASSERT_TRUE(Is<TWideThing>(made));
  EXPECT_EQ(made->GetOwner(), &owner);
  EXPECT_EQ(made->ClassName(), "TWideThing");
  EXPECT_THROW(TClassRegistry::Instance().Create("TNoSuchThing", &owner), EInvalidOperation);
  EXPECT_THROW(TClassRegistry::Instance().Create("TThing", &owner), EInvalidOperation);  // not creatable
  // The two refused calls added nothing: the single component is the one made above.
  EXPECT_EQ(owner.GetComponentCount(), 1);
}

TEST(Properties, TypesOfEnumsSetsAndDates) {
  TThing thing(nullptr);
  const TPropInfo* kind = FindPropInfo(&thing, "Kind");
  // Asserts instead of expecting, because the lines below read through this pointer.
  ASSERT_EQ(kind->Type, kKindType);
  EXPECT_EQ(kind->Type->Name, "TKind");
  EXPECT_EQ(kind->Type->Kind, TTypeKind::tkEnumeration);
  EXPECT_EQ(kind->Type->Names[2], "kItalic");
  const TPropInfo* days = FindPropInfo(&thing, "Days");
  EXPECT_EQ(days->Type, kDaysType);
  EXPECT_EQ(days->Type->Kind, TTypeKind::tkSet);
  // Date and Ratio are both doubles in the class; the names differ because of the Type call in
  // Date's declaration.
  EXPECT_EQ(FindPropInfo(&thing, "Date")->Type->Name, "TDateTime");
  EXPECT_EQ(FindPropInfo(&thing, "Ratio")->Type->Name, "Double");
  EXPECT_EQ(FindPropInfo(&thing, "Width")->Type->Kind, TTypeKind::tkInteger);
  EXPECT_EQ(FindPropInfo(&thing, "Caption")->Type->Kind, TTypeKind::tkString);
  EXPECT_EQ(FindTypeInfo("boolean")->Kind, TTypeKind::tkBoolean);
}

class TLateThing : public TThing {
 public:
  using TThing::TThing;
  int GetLate() const { return 1; }
};

// A package loaded later declares classes too; what others already looked up
// stays valid and the new declarations are seen.
TEST(Properties, LaterDeclarationsAreSeenAndEarlierLookupsStayValid) {
  TThing thing(nullptr);
  // Taken before the new class is declared, and compared at the end to show that the record did
  // not move.
  const TPropInfo* width = FindPropInfo(&thing, "Width");
  auto builder = DeclareClass<TLateThing, TThing>("TLateThing");
  const TClassInfo& late = builder.Info();
  // At this point the class has declared nothing itself and simply has its parent's list.
  EXPECT_EQ(late.Properties().size(), kThingInfo.Properties().size());
  // late was obtained before this call, yet it must find the new property: it refers to the live
  // record and is no snapshot.
  builder.Property("Late", &TLateThing::GetLate, nullptr);
  EXPECT_NE(late.FindProperty("Late"), nullptr);
  // Changes the default for TLateThing and leaves the parent's alone. A width of 7 is then
  // unstored for lateThing, while the pointer held for TThing stays the same.
  builder.Property("Width", &TThing::GetWidth, &TThing::SetWidth).Default(7);
  TLateThing lateThing(nullptr);
  lateThing.SetWidth(7);
  EXPECT_FALSE(late.FindProperty("Width")->IsStored(&lateThing));
  EXPECT_EQ(width, FindPropInfo(&thing, "Width"));  // untouched by a descendant's change
  EXPECT_EQ(width->Name, "Width");
}

}  // namespace
