#pragma once
#include "platform/designer/designer_export.h"
// Property editors: the object inspector's view of one published property of
// the selected components. An editor reads the first selected component and
// writes all of them, so that a multiple selection edits as one.
#include <functional>
#include <string>
#include <vector>

#include "platform/classes/component.h"
#include "platform/classes/properties.h"
#include "platform/system/exceptions.h"
#include "platform/system/sets.h"

namespace plat {

// A value the editor cannot take, or a write to a read-only property.
class LC_DESIGNER_API EPropertyError : public Exception {
  using Exception::Exception;
};

/// What an editor's inspector row can do.
enum TPropertyAttribute {
  paValueList,      // GetValues offers a list of values
  paSubProperties,  // the value has properties of its own (sets, objects)
  paDialog,         // Edit opens a dialog
  paMultiSelect,    // the row stays when several components are selected
  paAutoUpdate,     // SetValue on every keystroke
  paSortList,       // the value list is shown sorted
  paReadOnly,       // the text cannot be typed
  paRevertable,     // the value can be put back to the inherited one
};
/// The attributes an editor has (GetAttributes).
using TPropertyAttributes = TSet<TPropertyAttribute>;

/// Called once for each value GetValues offers.
using TGetStrProc = std::function<void(const std::string&)>;

/// Edits one property of the selected components in the object inspector: its value
/// as text, its attributes (value list, dialog...) and the list of values it offers.
class LC_DESIGNER_API TPropertyEditor {
 public:
  // The selection is referenced, not owned; it must not be empty.
  TPropertyEditor(std::vector<TComponent*> components, const TPropInfo* propInfo);
  virtual ~TPropertyEditor() = default;
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  // Called when the inspector row becomes the active one.
  virtual void Activate() {}
  /// What the row can do; by default paMultiSelect, paRevertable, and paReadOnly without a setter.
  virtual TPropertyAttributes GetAttributes() const;
  /// The longest text (characters) the row lets a person type.
  virtual int GetEditLimit() const { return 255; }
  /// The property's name as the inspector shows it.
  virtual std::string GetName() const;
  /// The first selected component's value as text.
  virtual std::string GetValue() const;
  /// Parses value and writes it to every selected component; EPropertyError when it cannot.
  virtual void SetValue(const std::string& value);
  /// Calls proc with each value of the paValueList drop-down; nothing by default.
  virtual void GetValues(const TGetStrProc& proc) const;
  // The dialog behind paDialog; nothing without one.
  virtual void Edit() {}

  TComponent* GetComponent(int index) const;  // EListError outside the selection
  /// How many components are selected.
  int PropCount() const { return static_cast<int>(FComponents.size()); }
  /// The property being edited (as the first component's class declares it).
  const TPropInfo* GetPropInfo() const { return FPropInfo; }
  // Every selected component holds the same value.
  bool AllEqual() const;

  // Of the first selected component; the setters write every one of them.
  double GetFloatValue() const { return GetFloatValueAt(0); }
  /// The value of the selected component at index (EListError outside the selection).
  double GetFloatValueAt(int index) const;
  /// Writes value to every selected component, or to none (EPropertyError).
  void SetFloatValue(double value);
  /// The first selected component's value.
  long long GetOrdValue() const { return GetOrdValueAt(0); }
  /// The value of the selected component at index (EListError outside the selection).
  long long GetOrdValueAt(int index) const;
  /// Writes value to every selected component, or to none (EPropertyError).
  void SetOrdValue(long long value);
  /// The first selected component's value.
  std::string GetStrValue() const { return GetStrValueAt(0); }
  /// The value of the selected component at index (EListError outside the selection).
  std::string GetStrValueAt(int index) const;
  /// Writes value to every selected component, or to none (EPropertyError).
  void SetStrValue(const std::string& value);
  /// The first selected component's object value; nullptr when it holds none.
  TObject* GetObjectValue() const;

 protected:
  /// The raw value of the selected component at index; EPropertyError when unreadable.
  TValue GetValueAt(int index) const;
  /// Writes value to every selected component, checking all of them first (EPropertyError: none written).
  void SetAll(const TValue& value);

 private:
  // The property of the component's own class: a redeclared property may
  // have its own accessors in a descendant.
  const TPropInfo* PropOf(const TComponent* component) const;

  std::vector<TComponent*> FComponents;
  const TPropInfo* FPropInfo;
};

/// The editor of ordinal properties.
class LC_DESIGNER_API TOrdinalProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
};

/// The editor of integer properties.
class LC_DESIGNER_API TIntegerProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

/// The editor of floating-point properties.
class LC_DESIGNER_API TFloatProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

/// The editor of text properties.
class LC_DESIGNER_API TStringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// Enumerations and Booleans: the identifiers are the value list.
class LC_DESIGNER_API TEnumProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  void GetValues(const TGetStrProc& proc) const override;

 private:
  std::vector<std::string> Names() const;
};

// Shown as "[a,b]"; a typed text of the same form is taken too.
class LC_DESIGNER_API TSetProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// An object-valued property: shown as "(TFont)", edited through its own
// properties.
class LC_DESIGNER_API TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
};

// An event: shown as the name of its handler among the root's methods, and
// set by naming one of them (an empty name clears it).
class LC_DESIGNER_API TMethodProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// A reference to another component of the same form: shown by its name and
// chosen from the form's components of the property's class.
class LC_DESIGNER_API TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  // An empty text clears the reference; a name that is no component of the
  // right class on the form is EPropertyError, and nothing is written.
  void SetValue(const std::string& value) override;
  void GetValues(const TGetStrProc& proc) const override;

 private:
  const TComponent* Root() const;
  bool Fits(const TComponent* candidate) const;
};

/// The editor of colours: names (clRed) or numbers.
class LC_DESIGNER_API TColorProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  void GetValues(const TGetStrProc& proc) const override;
};

}  // namespace plat
