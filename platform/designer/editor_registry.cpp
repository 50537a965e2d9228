/*
 * Chooses the editor class for a property and creates the editor for a selection of components.
 * CreatePropertyEditor finds the property on the first component and asks GetEditorClass, which
 * tries the registered entries, then the editor for component references, then a default by type
 * kind. Registrations share one process-wide list, in which order matters: between equal matches
 * the later one wins.
 */
#include "platform/designer/editor_registry.h"

#include <climits>

#include "platform/graphics/colors.h"
#include "platform/system/sysutils.h"

namespace plat {

const TClassInfo* ClassInfoOf(const std::type_info& type) {
  const TClassInfo* info = TClassRegistry::Instance().Find(type);
  if (!info) throw EInvalidOperation("Class " + ClassNameOf(type) + " is not declared");
  return info;
}

TPropertyEditorRegistry& TPropertyEditorRegistry::Instance() {
  // Filled through the local r, because calling Instance() or RegisterPropertyEditor here would
  // re-enter the initialisation of this same static. The colour entry names no class and no
  // property, so later registrations for that type can override it.
  static TPropertyEditorRegistry registry = [] {
    TPropertyEditorRegistry r;
    r.Register(ColorTypeInfo(), nullptr, "", EditorClassOf<TColorProperty>());
    return r;
  }();
  return registry;
}

// A null componentClass matches all classes and an empty propertyName all properties. The entry
// keeps the pointers as given, so what they point to must outlive the registry.
void TPropertyEditorRegistry::Register(const TTypeInfo* propertyType, const TClassInfo* componentClass,
                                       const std::string& propertyName, const TPropertyEditorClass* editorClass) {
  if (!propertyType) throw EPropertyError("RegisterPropertyEditor: no property type");
  if (!editorClass || !editorClass->Create) throw EPropertyError("RegisterPropertyEditor: no editor class");
  FEntries.push_back({propertyType, componentClass, propertyName, editorClass});
}

// Ranks the matching entries by name first, then by class distance, then by the latest
// registration. For a TDBEdit, an unnamed entry for TDBEdit has distance 0 and beats one for
// TCustomEdit at distance 1, but a TCustomEdit entry naming the property beats both. Returns null
// when nothing matches.
const TPropertyEditorClass* TPropertyEditorRegistry::FindRegistered(const TPropInfo* propInfo,
                                                                    const TObject* component) const {
  if (!propInfo || !propInfo->Type) return nullptr;
  // Without a component there is no class chain to walk, so entries tied to a class are skipped.
  const TClassInfo* own = component ? TClassRegistry::Instance().ClassOf(component) : nullptr;
  const TEntry* best = nullptr;
  bool bestNamed = false;
  int bestDistance = INT_MAX;
  for (const TEntry& e : FEntries) {
    // Type infos are unique per name, but a type registered again keeps its
    // name, so the name is what identifies it.
    if (e.Type != propInfo->Type && !SameText(e.Type->Name, propInfo->Type->Name)) continue;
    bool named = !e.Name.empty();
    if (named && !SameText(e.Name, propInfo->Name)) continue;
    int distance = INT_MAX - 1;  // a registration for every class is the farthest
    if (e.Class) {
      // Stays -1 when the entry's class is neither the component's class nor an ancestor of it,
      // which rules the entry out.
      distance = -1;
      int d = 0;
      for (const TClassInfo* c = own; c; c = c->Parent(), ++d)
        if (c == e.Class) {
          distance = d;
          break;
        }
      if (distance < 0) continue;
    }
    // Later entries win ties, hence <= on equal rank.
    bool better = !best || (named && !bestNamed) || (named == bestNamed && distance <= bestDistance);
    if (better) {
      best = &e;
      bestNamed = named;
      bestDistance = distance;
    }
  }
  return best ? best->Editor : nullptr;
}

const TPropertyEditorClass* TPropertyEditorRegistry::GetEditorClass(const TPropInfo* propInfo,
                                                                    const TObject* component) const {
  if (const TPropertyEditorClass* e = FindRegistered(propInfo, component)) return e;
  // Object properties that hold another component refer to it by name; the
  // owned ones (Font, SQL) are edited through their own properties.
  if (propInfo && propInfo->Type && propInfo->Type->Kind == TTypeKind::tkClass && propInfo->Set) {
    const TClassInfo* held = TClassRegistry::Instance().Find(propInfo->ClassName);
    const TClassInfo* base = TClassRegistry::Instance().Find(typeid(TComponent));
    // held is null when the property's class is not declared; that case also takes the default.
    if (held && base && held->InheritsFrom(base)) return EditorClassOf<TComponentProperty>();
  }
  return DefaultEditorClass(propInfo ? propInfo->Type : nullptr);
}

const TPropertyEditorClass* DefaultEditorClass(const TTypeInfo* type) {
  if (!type) return EditorClassOf<TPropertyEditor>();
  switch (type->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar: return EditorClassOf<TIntegerProperty>();
    case TTypeKind::tkBoolean:
    case TTypeKind::tkEnumeration: return EditorClassOf<TEnumProperty>();
    case TTypeKind::tkFloat: return EditorClassOf<TFloatProperty>();
    case TTypeKind::tkString: return EditorClassOf<TStringProperty>();
    case TTypeKind::tkSet: return EditorClassOf<TSetProperty>();
    case TTypeKind::tkClass: return EditorClassOf<TClassProperty>();
    case TTypeKind::tkMethod: return EditorClassOf<TMethodProperty>();
  }
  // Reached for a kind the switch does not list; the base editor serves it, as it does a null
  // type.
  return EditorClassOf<TPropertyEditor>();
}

void RegisterPropertyEditor(const TTypeInfo* propertyType, const TClassInfo* componentClass,
                            const std::string& propertyName, const TPropertyEditorClass* editorClass) {
  TPropertyEditorRegistry::Instance().Register(propertyType, componentClass, propertyName, editorClass);
}

const TPropertyEditorClass* GetEditorClass(const TPropInfo* propInfo, const TObject* component) {
  return TPropertyEditorRegistry::Instance().GetEditorClass(propInfo, component);
}

// The first component decides the property info and the editor class, while the editor receives
// the whole selection. An empty selection or an unknown property name throws EPropertyError, so
// the caller does not get a null for either.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(const std::vector<TComponent*>& components,
                                                      const std::string& propertyName) {
  if (components.empty() || !components.front()) throw EPropertyError("No component selected");
  const TPropInfo* prop = FindPropInfo(components.front(), propertyName);
  if (!prop) throw EPropertyError(components.front()->ClassName() + " has no property " + propertyName);
  return GetEditorClass(prop, components.front())->Create(components, prop);
}

}  // namespace plat
