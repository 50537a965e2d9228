#pragma once
#include "platform/designer/designer_export.h"
// Which editor serves which property. A registration names a property type,
// a component class (nullptr for every class) and a property name (empty for
// every name). For a property of a component the most specific matching
// registration wins: a named one beats an unnamed one, then a nearer class
// beats a farther one (a class registration also serves its descendants), then
// a later one beats an earlier one. Without a match the type's kind decides.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/designer/property_editor.h"

namespace plat {

// A class of property editor, as registrations and the inspector name it.
struct LC_DESIGNER_API TPropertyEditorClass {
  /// The editor's class name, as the inspector and registrations name it.
  std::string Name;
  /// Makes an editor for a selection and a property; the caller owns it.
  std::function<std::unique_ptr<TPropertyEditor>(std::vector<TComponent*>, const TPropInfo*)> Create;
};

// One class object per editor type, living as long as the program.
template <class E>
const TPropertyEditorClass* EditorClassOf() {
  static const TPropertyEditorClass cls{
      ClassNameOf(typeid(E)),
      [](std::vector<TComponent*> components, const TPropInfo* prop) -> std::unique_ptr<TPropertyEditor> {
        return std::make_unique<E>(std::move(components), prop);
      }};
  return &cls;
}

// The class info of a declared C++ class; EInvalidOperation if undeclared.
LC_DESIGNER_API const TClassInfo* ClassInfoOf(const std::type_info& type);
/// The class info of T; EInvalidOperation if undeclared.
template <class T>
const TClassInfo* ClassInfoOf() {
  return ClassInfoOf(typeid(T));
}

/// The registered property editors; the most specific registration for a property wins.
class LC_DESIGNER_API TPropertyEditorRegistry {
 public:
  // The one the designer uses; it knows TColorProperty for "TColor".
  static TPropertyEditorRegistry& Instance();

  // EPropertyError for a missing property type or editor class.
  void Register(const TTypeInfo* propertyType, const TClassInfo* componentClass, const std::string& propertyName,
                const TPropertyEditorClass* editorClass);
  // The editor for a property of a component: the best registration, else
  // the default for the type's kind.
  const TPropertyEditorClass* GetEditorClass(const TPropInfo* propInfo, const TObject* component) const;
  // The registered editor only; nullptr when none matches.
  const TPropertyEditorClass* FindRegistered(const TPropInfo* propInfo, const TObject* component) const;

 private:
  struct TEntry {
    const TTypeInfo* Type;
    const TClassInfo* Class;
    std::string Name;
    const TPropertyEditorClass* Editor;
  };
  std::vector<TEntry> FEntries;
};

/// The editor a property type gets without a registration, by the type's kind.
LC_DESIGNER_API const TPropertyEditorClass* DefaultEditorClass(const TTypeInfo* type);

///@{
/// TPropertyEditorRegistry::Instance().Register and GetEditorClass, as free functions.
LC_DESIGNER_API void RegisterPropertyEditor(const TTypeInfo* propertyType, const TClassInfo* componentClass,
                            const std::string& propertyName, const TPropertyEditorClass* editorClass);
LC_DESIGNER_API const TPropertyEditorClass* GetEditorClass(const TPropInfo* propInfo, const TObject* component);
///@}

// An editor for one property of the selection, by the rule above; the
// property is looked up on the first component (EPropertyError if absent).
LC_DESIGNER_API std::unique_ptr<TPropertyEditor> CreatePropertyEditor(const std::vector<TComponent*>& components,
                                                      const std::string& propertyName);

}  // namespace plat
