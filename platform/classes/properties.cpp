/*
 * Holds two process-wide tables, one of value types and one of classes, and answers property
 * questions from them at run time. Reading or writing a property by name goes from the object to
 * its class info, then to a merged list of inherited and own properties, then to the stored getter
 * or setter. Both tables are made on first use and parents are looked up late, so declarations may
 * run in any order. Merged lists are cached, and a change to a class must go through
 * PropertiesChanged to have them rebuilt.
 */
#include "platform/classes/properties.h"

#include "platform/system/sysutils.h"

namespace plat {

namespace {

struct TTypeTable {
  // Each info sits behind its own pointer, so its address holds while the vector grows; the maps
  // and the properties keep plain pointers to it.
  std::vector<std::unique_ptr<TTypeInfo>> owned;
  std::map<std::string, TTypeInfo*> byName;  // upper-case
  std::map<std::type_index, TTypeInfo*> byType;
  TTypeInfo* Add(const char* name, TTypeKind kind) {
    auto& info = owned.emplace_back(std::make_unique<TTypeInfo>());
    info->Name = name;
    info->Kind = kind;
    byName[UpperCase(name)] = info.get();
    return info.get();
  }
  TTypeTable() {
    Add("Integer", TTypeKind::tkInteger);
    Add("Int64", TTypeKind::tkInteger);
    Add("Cardinal", TTypeKind::tkInteger);
    Add("Word", TTypeKind::tkInteger);
    Add("Boolean", TTypeKind::tkBoolean);
    Add("Double", TTypeKind::tkFloat);
    Add("TDateTime", TTypeKind::tkFloat);
    Add("string", TTypeKind::tkString);
    Add("Char", TTypeKind::tkChar);
    Add("TObject", TTypeKind::tkClass);
    TTypeInfo* notify = Add("TNotifyEvent", TTypeKind::tkMethod);
    notify->EventType = &typeid(TNotifyEvent);
    byType[std::type_index(typeid(TNotifyEvent))] = notify;
  }
};

TTypeTable& Types() {
  // A local static is built at the first call, so static initialisers in other files can register
  // types whatever order the files start in.
  static TTypeTable table;
  return table;
}

}  // namespace

const TTypeInfo* FindTypeInfo(const std::string& name) {
  auto& t = Types();
  auto it = t.byName.find(UpperCase(name));
  return it == t.byName.end() ? nullptr : it->second;
}

void RegisterTypeInfo(const TTypeInfo& info, const std::type_info* cppType) {
  auto& t = Types();
  // A type already known (by its C++ type, or else by name) is updated in
  // place: properties declared before the registration point at it.
  TTypeInfo* slot = nullptr;
  if (cppType)
    if (auto it = t.byType.find(std::type_index(*cppType)); it != t.byType.end()) slot = it->second;
  if (!slot)
    if (auto it = t.byName.find(UpperCase(info.Name)); it != t.byName.end()) slot = it->second;
  if (!slot) slot = t.owned.emplace_back(std::make_unique<TTypeInfo>()).get();
  for (auto it = t.byName.begin(); it != t.byName.end();)
    it = it->second == slot && it->first != UpperCase(info.Name) ? t.byName.erase(it) : std::next(it);
  *slot = info;
  // If another type had this name, the name leads here from now on; that type stays in owned, so
  // pointers to it hold.
  t.byName[UpperCase(info.Name)] = slot;
  if (cppType) t.byType[std::type_index(*cppType)] = slot;
}

const TTypeInfo* EventTypeInfo(const std::type_info& eventType) {
  if (const TTypeInfo* known = TypeInfoFor(eventType)) return known;
  // Declared before its type was registered (another file's static order):
  // a stand-in that the registration fills in later.
  TTypeInfo info;
  info.Name = ClassNameOf(eventType);
  info.Kind = TTypeKind::tkMethod;
  info.EventType = &eventType;
  RegisterTypeInfo(info, &eventType);
  return TypeInfoFor(eventType);
}

const TTypeInfo* TypeInfoFor(const std::type_info& cppType) {
  auto& t = Types();
  auto it = t.byType.find(std::type_index(cppType));
  return it == t.byType.end() ? nullptr : it->second;
}

bool TPropInfo::IsStored(const TObject* obj) const {
  // StoredIf can only veto: a true answer still leaves the comparison with the default to decide.
  if (StoredIf && !StoredIf(obj)) return false;
  if (!Default || !Get) return true;
  TValue v = Get(obj);
  // Compare numbers across kinds: a default written as 300 equals 300.0.
  auto asDouble = [](const TValue& x, double& out) {
    if (auto* i = std::get_if<long long>(&x)) return out = static_cast<double>(*i), true;
    if (auto* d = std::get_if<double>(&x)) return out = *d, true;
    if (auto* b = std::get_if<bool>(&x)) return out = *b ? 1.0 : 0.0, true;
    return false;
  };
  double a = 0, b = 0;
  // A default of 300 and a current 300.0 both become 300.0, so the property is not written. Other
  // kinds, such as strings, fall through to the plain comparison.
  if (asDouble(v, a) && asDouble(*Default, b)) return a != b;
  return v != *Default;
}

const TClassInfo* TClassInfo::Parent() const {
  return FParentType ? TClassRegistry::Instance().Find(*FParentType) : nullptr;
}

const std::vector<TPropInfo>& TClassInfo::Properties() const {
  if (FAllBuilt) return FAll;
  // Moving the vector keeps its elements where they are, so a TPropInfo pointer from FindProperty
  // outlives the rebuild.
  if (!FAll.empty()) FRetired.push_back(std::move(FAll));
  FAll = {};
  if (const TClassInfo* p = Parent()) FAll = p->Properties();
  // With inherited A, B, C and own C, A, removing the matches first gives B, C, A. Without this
  // step the own entries replace theirs in place and the order stays A, B, C.
  if (FOwnOrder)
    for (const TPropInfo& own : FOwn)
      std::erase_if(FAll, [&](const TPropInfo& inherited) { return SameText(inherited.Name, own.Name); });
  for (const TPropInfo& own : FOwn) {
    bool replaced = false;
    for (TPropInfo& inherited : FAll)
      if (SameText(inherited.Name, own.Name)) {
        inherited = own;
        replaced = true;
        break;
      }
    if (!replaced) FAll.push_back(own);
  }
  FAllBuilt = true;
  return FAll;
}

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
  for (const TPropInfo& p : Properties())
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

// A class counts as inheriting from itself; a null other gives false.
bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
  for (const TClassInfo* c = this; c; c = c->Parent())
    if (c == other) return true;
  return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
  if (!FFactory) throw EInvalidOperation("Class " + FName + " cannot be created by name");
  return FFactory(owner);
}

TClassRegistry& TClassRegistry::Instance() {
  static TClassRegistry registry;
  return registry;
}

TClassInfo& TClassRegistry::Declare(const std::string& name, const std::type_info& cppType,
                                    const std::type_info* parentType) {
  auto it = FByType.find(std::type_index(cppType));
  // A second declaration of the same C++ type gets the existing info, and its name and parent are
  // ignored.
  if (it != FByType.end()) return *it->second;
  auto info = std::make_unique<TClassInfo>();
  info->FName = name;
  info->FCppType = &cppType;
  info->FParentType = parentType;
  TClassInfo* raw = info.get();
  FInfos.push_back(std::move(info));
  FByName[UpperCase(name)] = raw;
  FByType[std::type_index(cppType)] = raw;
  // A descendant declared earlier may have built its list without this class, so that list is
  // reset now.
  PropertiesChanged(cppType);
  return *raw;
}

void TClassRegistry::PropertiesChanged(const std::type_info& changed) {
  for (auto& info : FInfos) {
    if (!info->FAllBuilt) continue;
    // Walk the declared parent types, also through classes not declared yet.
    for (const std::type_info* t = info->FCppType; t;) {
      if (*t == changed) {
        info->FAllBuilt = false;
        break;
      }
      auto it = FByType.find(std::type_index(*t));
      t = it == FByType.end() ? nullptr : it->second->FParentType;
    }
  }
}

const TClassInfo* TClassRegistry::Find(const std::string& name) const {
  auto it = FByName.find(UpperCase(name));
  return it == FByName.end() ? nullptr : it->second;
}

const TClassInfo* TClassRegistry::Find(const std::type_info& cppType) const {
  auto it = FByType.find(std::type_index(cppType));
  return it == FByType.end() ? nullptr : it->second;
}

const TClassInfo* TClassRegistry::ClassOf(const TObject* obj) const {
  if (!obj) return nullptr;
  if (const TClassInfo* exact = Find(typeid(*obj))) return exact;
  // Undeclared class: the deepest declared class that the object is an instance of.
  const TClassInfo* best = nullptr;
  // Starts below zero so that a class without a parent, at depth 0, can still win. On equal depth
  // the class declared first stays.
  int bestDepth = -1;
  for (const auto& info : FInfos) {
    if (!info->FIsInstance || !info->FIsInstance(obj)) continue;
    int depth = 0;
    for (const TClassInfo* p = info->Parent(); p; p = p->Parent()) ++depth;
    if (depth > bestDepth) {
      best = info.get();
      bestDepth = depth;
    }
  }
  return best;
}

TComponent* TClassRegistry::Create(const std::string& name, TComponent* owner) const {
  const TClassInfo* info = Find(name);
  if (!info) throw EInvalidOperation("Class " + name + " not found");
  return info->Create(owner);
}

namespace detail {
void WrongKind(const std::string& prop) {
  throw EInvalidOperation("Invalid property value for " + prop);
}

void WrongEventType(const std::string& prop) {
  throw EInvalidOperation("The handler does not fit event " + prop + ": its type differs");
}

// Only integers are tested here; other kinds are left to the conversion in FromValue. With three
// names an enumeration takes 0 to 2.
void CheckRange(const TTypeInfo* type, const TValue& value, const std::string& prop) {
  if (!type) return;
  const auto* n = std::get_if<long long>(&value);
  if (!n) return;
  const auto count = static_cast<long long>(type->Names.size());
  if (type->Kind == TTypeKind::tkEnumeration && (*n < 0 || *n >= count))
    throw EConvertError(IntToStr(*n) + " is no value of " + type->Name + " (property " + prop + ")");
  // With three elements the allowed bits are 0 to 7: 8 >> 3 is 1 and is refused. From 64 names on,
  // the shift would be undefined for a 64-bit number, so no test is made.
  if (type->Kind == TTypeKind::tkSet && count < 64 && (*n < 0 || (*n >> count) != 0))
    throw EConvertError(IntToStr(*n) + " holds elements that " + type->Name + " does not have (property " + prop + ")");
}
}  // namespace detail

// A null object or one of no declared class gives nullptr, which GetPropValue and SetPropValue
// report as a property that does not exist.
const TPropInfo* FindPropInfo(const TObject* obj, const std::string& name) {
  const TClassInfo* info = TClassRegistry::Instance().ClassOf(obj);
  return info ? info->FindProperty(name) : nullptr;
}

TValue GetPropValue(const TObject* obj, const std::string& name) {
  const TPropInfo* p = FindPropInfo(obj, name);
  if (!p || !p->Get) throw EInvalidOperation("Property " + name + " does not exist");
  return p->Get(obj);
}

void SetPropValue(TObject* obj, const std::string& name, const TValue& value) {
  const TPropInfo* p = FindPropInfo(obj, name);
  if (!p) throw EInvalidOperation("Property " + name + " does not exist");
  if (!p->Set) throw EInvalidOperation("Property " + name + " is read-only");
  p->Set(obj, value);
}

}  // namespace plat
