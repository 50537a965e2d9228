/*
 * Turns the property values of the selected components into text and typed text back into values.
 * Reads go through GetValueAt, usually for the first component; writes end in SetAll, which finds
 * the property and its setter on every component before it calls the first setter. The derived
 * editors parse and check the whole text before they write, so a refused text raises
 * EPropertyError and leaves the components as they were. Enumerations, sets and colours travel as
 * long long ordinals, while events and references to components are resolved by name through the
 * first component's owner.
 */
#include "platform/designer/property_editor.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/graphics/colors.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

// A whole number is taken too, so a property that stores long long can be read as a float; a bool
// is refused.
double AsDouble(const TValue& v, const std::string& prop) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
  throw EPropertyError("Property " + prop + " holds no number");
}

// False and true become 0 and 1, the positions of their names in TEnumProperty, which lets that
// editor serve Booleans as well.
long long AsOrd(const TValue& v, const std::string& prop) {
  if (auto* i = std::get_if<long long>(&v)) return *i;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  throw EPropertyError("Property " + prop + " holds no ordinal value");
}

bool IsBooleanType(const TTypeInfo* t) { return t && t->Kind == TTypeKind::tkBoolean; }

}  // namespace

TPropertyEditor::TPropertyEditor(std::vector<TComponent*> components, const TPropInfo* propInfo)
    : FComponents(std::move(components)), FPropInfo(propInfo) {
  // Because the selection is never empty, the getters can read component 0 without a check of
  // their own.
  if (FComponents.empty()) throw EPropertyError("A property editor needs a selected component");
  if (!FPropInfo) throw EPropertyError("A property editor needs a property");
}

TPropertyAttributes TPropertyEditor::GetAttributes() const {
  TPropertyAttributes a{paMultiSelect, paRevertable};
  // A property without a setter is shown but cannot be typed into; SetAll refuses it as well.
  if (!FPropInfo->Set) a.Include(paReadOnly);
  return a;
}

std::string TPropertyEditor::GetName() const { return FPropInfo->Name; }

std::string TPropertyEditor::GetValue() const { return "(unknown)"; }

void TPropertyEditor::SetValue(const std::string&) {}

void TPropertyEditor::GetValues(const TGetStrProc&) const {}

TComponent* TPropertyEditor::GetComponent(int index) const {
  if (index < 0 || index >= PropCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FComponents[static_cast<std::size_t>(index)];
}

// Looks the property up by name on the given component, since FPropInfo is a single record and the
// selection may mix classes. Fails when one of them lacks the property.
const TPropInfo* TPropertyEditor::PropOf(const TComponent* component) const {
  const TPropInfo* p = FindPropInfo(component, FPropInfo->Name);
  if (!p) throw EPropertyError(component->ClassName() + " has no property " + FPropInfo->Name);
  return p;
}

TValue TPropertyEditor::GetValueAt(int index) const {
  const TComponent* c = GetComponent(index);
  const TPropInfo* p = PropOf(c);
  if (!p->Get) throw EPropertyError("Property " + p->Name + " cannot be read");
  return p->Get(c);
}

void TPropertyEditor::SetAll(const TValue& value) {
  // Check every component first, so that a bad selection writes none of them.
  std::vector<const TPropInfo*> props;
  for (TComponent* c : FComponents) {
    const TPropInfo* p = PropOf(c);
    if (!p->Set) throw EPropertyError("Property " + p->Name + " is read-only");
    props.push_back(p);
  }
  for (std::size_t i = 0; i < FComponents.size(); ++i) props[i]->Set(FComponents[i], value);
}

// Compares the kind of value as well as its content: a long long 1 and a double 1.0 count as
// different. A single component gives true, but its property still has to be readable.
bool TPropertyEditor::AllEqual() const {
  TValue first = GetValueAt(0);
  for (int i = 1; i < PropCount(); ++i)
    if (GetValueAt(i) != first) return false;
  return true;
}

double TPropertyEditor::GetFloatValueAt(int index) const { return AsDouble(GetValueAt(index), FPropInfo->Name); }
void TPropertyEditor::SetFloatValue(double value) { SetAll(value); }

long long TPropertyEditor::GetOrdValueAt(int index) const { return AsOrd(GetValueAt(index), FPropInfo->Name); }
void TPropertyEditor::SetOrdValue(long long value) {
  // A Boolean property has to receive a bool and not a number, so ordinal 1 is written as true and
  // 0 as false.
  if (IsBooleanType(FPropInfo->Type)) SetAll(value != 0);
  else SetAll(value);
}

std::string TPropertyEditor::GetStrValueAt(int index) const {
  TValue v = GetValueAt(index);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  throw EPropertyError("Property " + FPropInfo->Name + " holds no text");
}
void TPropertyEditor::SetStrValue(const std::string& value) { SetAll(value); }

// Unlike the other typed getters this one does not raise an error for a value of another kind; the
// callers get nullptr and show an empty text.
TObject* TPropertyEditor::GetObjectValue() const {
  TValue v = GetValueAt(0);
  if (auto* o = std::get_if<TObject*>(&v)) return *o;
  return nullptr;
}

// ---------------------------------------------------------------- ordinals

TPropertyAttributes TOrdinalProperty::GetAttributes() const { return TPropertyEditor::GetAttributes(); }

// Prefers the identifier that the type gives for the number and falls back to the digits when the
// type has no such function or knows no name for this value.
std::string TIntegerProperty::GetValue() const {
  long long v = GetOrdValue();
  if (const TTypeInfo* t = GetPropInfo()->Type; t && t->IntToIdent)
    if (auto ident = t->IntToIdent(v)) return *ident;
  return IntToStr(v);
}

void TIntegerProperty::SetValue(const std::string& value) {
  // Identifiers are tried before digits, so the names that GetValue shows can be typed back where
  // the type translates both ways.
  if (const TTypeInfo* t = GetPropInfo()->Type; t && t->IdentToInt)
    if (auto v = t->IdentToInt(Trim(value))) return SetOrdValue(*v);
  long long v = 0;
  if (!ValInt(value, v)) throw EPropertyError("'" + value + "' is not a valid integer value");
  SetOrdValue(v);
}

// ---------------------------------------------------------------- floats

TPropertyAttributes TFloatProperty::GetAttributes() const { return TPropertyEditor::GetAttributes(); }

std::string TFloatProperty::GetValue() const {
  // Fifteen significant digits read back to the same double for every value
  // a person types.
  char buf[64];
  // 0.1 comes out as 0.1; seventeen digits would show 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.15g", GetFloatValue());
  return buf;
}

void TFloatProperty::SetValue(const std::string& value) {
  std::string t = Trim(value);
  double v = 0;
  // from_chars skips no leading blanks, hence the trimmed copy, and it stops quietly at the first
  // character it cannot use. Comparing end with the end of the text refuses "1.5x", and isfinite
  // refuses "inf" and "nan", which from_chars accepts.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
    throw EPropertyError("'" + value + "' is not a valid floating point value");
  SetFloatValue(v);
}

// ---------------------------------------------------------------- strings

TPropertyAttributes TStringProperty::GetAttributes() const { return TPropertyEditor::GetAttributes(); }
std::string TStringProperty::GetValue() const { return GetStrValue(); }
void TStringProperty::SetValue(const std::string& value) { SetStrValue(value); }

// ---------------------------------------------------------------- enumerations

std::vector<std::string> TEnumProperty::Names() const {
  const TTypeInfo* t = GetPropInfo()->Type;
  // The order matters: the index of a name is the ordinal that is read and written.
  if (IsBooleanType(t)) return {"False", "True"};
  return t ? t->Names : std::vector<std::string>{};
}

TPropertyAttributes TEnumProperty::GetAttributes() const {
  return TOrdinalProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

std::string TEnumProperty::GetValue() const {
  long long v = GetOrdValue();
  std::vector<std::string> names = Names();
  // An ordinal outside the list, negative ones included, is shown as a number instead of indexing
  // past the names.
  if (v >= 0 && v < static_cast<long long>(names.size())) return names[static_cast<std::size_t>(v)];
  return IntToStr(v);
}

void TEnumProperty::SetValue(const std::string& value) {
  std::vector<std::string> names = Names();
  std::string t = Trim(value);
  // Case is ignored and the first match wins; its index is the new ordinal.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], t)) return SetOrdValue(static_cast<long long>(i));
  throw EPropertyError("'" + value + "' is not a valid value of " + GetName());
}

void TEnumProperty::GetValues(const TGetStrProc& proc) const {
  for (const std::string& n : Names()) proc(n);
}

// ---------------------------------------------------------------- sets

TPropertyAttributes TSetProperty::GetAttributes() const {
  return TOrdinalProperty::GetAttributes() + TPropertyAttributes{paSubProperties};
}

std::string TSetProperty::GetValue() const {
  const TTypeInfo* t = GetPropInfo()->Type;
  // Bit i stands for the name at index i, so with the names a, b, c the ordinal 5 (bits 0 and 2)
  // is shown as "[a,c]". Only the first 32 names take part, here and in SetValue.
  auto bits = static_cast<unsigned long long>(GetOrdValue());
  std::string out = "[";
  for (std::size_t i = 0; t && i < t->Names.size() && i < 32; ++i)
    if (bits & (1ull << i)) {
      // A length above 1 means that a name already follows the bracket.
      if (out.size() > 1) out += ',';
      out += t->Names[i];
    }
  return out + "]";
}

// Reads the bracketed list back into bits and writes them once at the end. With the names a, b, c
// the text "[a,c]" sets 1 for a, then 4 for c, and stores 5. A repeated name sets the same bit
// again and changes nothing.
void TSetProperty::SetValue(const std::string& value) {
  const TTypeInfo* t = GetPropInfo()->Type;
  std::string s = Trim(value);
  if (s.size() < 2 || s.front() != '[' || s.back() != ']')
    throw EPropertyError("'" + value + "' is not a valid set value");
  long long bits = 0;
  std::string body = s.substr(1, s.size() - 2);
  std::size_t start = 0;
  // The equality lets an empty body run once, so "[]" passes and clears the set.
  while (start <= body.size()) {
    std::size_t comma = body.find(',', start);
    std::string item = Trim(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // An empty item is passed over only when no comma follows it. In "[a,,b]" the middle item is
    // looked up as an empty name and refused.
    if (!item.empty() || comma != std::string::npos) {
      bool found = false;
      for (std::size_t i = 0; t && i < t->Names.size() && i < 32 && !found; ++i)
        if (SameText(t->Names[i], item)) bits |= 1ll << i, found = true;
      if (!found) throw EPropertyError("'" + item + "' is not an element of " + GetName());
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  SetOrdValue(bits);
}

// ---------------------------------------------------------------- objects

TPropertyAttributes TClassProperty::GetAttributes() const {
  // The text is fixed because the object is changed through its own properties; SetValue stays the
  // inherited one that does nothing.
  return TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly};
}

std::string TClassProperty::GetValue() const {
  TObject* o = GetObjectValue();
  if (!o) return "";
  return "(" + o->ClassName() + ")";
}

// ---------------------------------------------------------------- events

namespace {
// The designer's root of a component: its owner, or itself when it has none.
const IMethodResolver* ResolverOf(const TComponent* c) {
  // Looks one owner up and no further.
  const TComponent* root = c->GetOwner() ? c->GetOwner() : c;
  return root->GetMethodResolver();
}
}  // namespace

TPropertyAttributes TMethodProperty::GetAttributes() const {
  return TPropertyAttributes{paMultiSelect, paRevertable, paValueList};
}

std::string TMethodProperty::GetValue() const {
  TValue v = GetValueAt(0);
  const auto* m = std::get_if<TMethod>(&v);
  if (!m || !m->Assigned()) return "";
  const IMethodResolver* r = ResolverOf(GetComponent(0));
  const std::string name = r ? r->MethodName(*m) : std::string();
  // A handler is assigned but the root has no resolver or no name for it, so it is shown as
  // "(code)" to tell it from an empty event.
  return name.empty() ? "(code)" : name;
}

void TMethodProperty::SetValue(const std::string& value) {
  const std::string name = Trim(value);
  if (name.empty()) return SetAll(TValue(TMethod()));
  // The first component's root supplies the method, and that same method is then written to the
  // whole selection.
  const IMethodResolver* r = ResolverOf(GetComponent(0));
  TMethod m = r ? r->FindMethodFor(name, *GetPropInfo()) : TMethod();
  if (!m.Assigned()) throw EPropertyError("There is no method " + name + " for " + GetName());
  // The signature is compared only when the property's type declares one. The type_info objects
  // are compared by value and not by address, since one type can have several of them across
  // shared libraries.
  const std::type_info* wanted = GetPropInfo()->Type ? GetPropInfo()->Type->EventType : nullptr;
  if (wanted && *wanted != *m.EventType())
    throw EPropertyError("Method " + name + " does not fit " + GetName() + " (" + GetPropInfo()->Type->Name + ")");
  SetAll(TValue(m));
}

// ---------------------------------------------------------------- colours

namespace {

// Candidates for the drop-down, offered in this order. SetValue does not consult the list, so it
// does not limit what can be typed.
const char* const kColorNames[] = {
    "clBlack",   "clMaroon",      "clGreen",        "clOlive",           "clNavy",       "clPurple",
    "clTeal",    "clGray",        "clSilver",       "clRed",             "clLime",       "clYellow",
    "clBlue",    "clFuchsia",     "clAqua",         "clWhite",           "clScrollBar",  "clBackground",
    "clActiveCaption", "clInactiveCaption", "clMenu", "clWindow",        "clWindowFrame", "clMenuText",
    "clWindowText", "clCaptionText", "clActiveBorder", "clInactiveBorder", "clAppWorkSpace", "clHighlight",
    "clHighlightText", "clBtnFace", "clBtnShadow",   "clGrayText",        "clBtnText",    "clInactiveCaptionText",
    "clBtnHighlight", "cl3DDkShadow", "cl3DLight",   "clInfoText",        "clInfoBk",     "clNone",
    "clDefault"};

}  // namespace

TPropertyAttributes TColorProperty::GetAttributes() const {
  return TIntegerProperty::GetAttributes() + TPropertyAttributes{paValueList, paDialog};
}

std::string TColorProperty::GetValue() const { return ColorToString(static_cast<TColor>(GetOrdValue())); }

void TColorProperty::SetValue(const std::string& value) {
  TColor c = 0;
  // Translates the conversion error, so that a bad colour reaches the caller as EPropertyError
  // like any other refused text.
  try {
    c = StringToColor(Trim(value));
  } catch (const EConvertError& e) {
    throw EPropertyError(e.Message());
  }
  SetOrdValue(c);
}

void TColorProperty::GetValues(const TGetStrProc& proc) const {
  // Only the identifiers this platform knows.
  for (const char* name : kColorNames) {
    TColor c = 0;
    if (IdentToColor(name, c)) proc(name);
  }
}

// ---------------------------------------------------------------- TComponentProperty

TPropertyAttributes TComponentProperty::GetAttributes() const {
  TPropertyAttributes a{paMultiSelect, paValueList, paSortList, paRevertable};
  if (!GetPropInfo()->Set) a.Include(paReadOnly);
  return a;
}

// The scope for names: both the list of choices and the lookup of a typed name search the
// components of this one.
const TComponent* TComponentProperty::Root() const {
  const TComponent* c = GetComponent(0);
  return c->GetOwner() ? c->GetOwner() : c;
}

// A candidate whose class is not registered never fits. When the property's own class is not
// registered there is nothing to compare with, and any registered class is accepted.
bool TComponentProperty::Fits(const TComponent* candidate) const {
  const TClassInfo* wanted = TClassRegistry::Instance().Find(GetPropInfo()->ClassName);
  const TClassInfo* cls = TClassRegistry::Instance().ClassOf(candidate);
  return cls && (!wanted || cls->InheritsFrom(wanted));
}

std::string TComponentProperty::GetValue() const {
  // The cast gives null for an empty reference and for an object that is no component; both show
  // as an empty text.
  auto* c = dynamic_cast<TComponent*>(GetObjectValue());
  return c ? c->GetName() : std::string();
}

void TComponentProperty::SetValue(const std::string& value) {
  const std::string name = Trim(value);
  if (name.empty()) return SetAll(TValue(static_cast<TObject*>(nullptr)));
  const TComponent* root = Root();
  TComponent* found = root->FindComponent(name);
  if (!found || !Fits(found))
    throw EPropertyError("'" + name + "' is no " + GetPropInfo()->ClassName + " on " + root->GetName());
  // Every selected component is checked before the write: with A and B selected, choosing B is
  // refused for both.
  for (int i = 0; i < PropCount(); ++i)
    if (GetComponent(i) == found) throw EPropertyError(name + " cannot refer to itself");
  // The cast stores the reference as a TObject pointer, the form that GetObjectValue looks for.
  SetAll(TValue(static_cast<TObject*>(found)));
}

void TComponentProperty::GetValues(const TGetStrProc& proc) const {
  const TComponent* root = Root();
  for (int i = 0; i < root->GetComponentCount(); ++i) {
    const TComponent* c = root->GetComponent(i);
    // A component without a name is left out because it could not be chosen: SetValue takes an
    // empty text as clearing the reference.
    if (!c->GetName().empty() && Fits(c)) proc(c->GetName());
  }
}

}  // namespace plat
