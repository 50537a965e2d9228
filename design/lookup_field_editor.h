#pragma once
#include "design/design_export.h"
// The designer's editor of LookUpField: while the lookup table is open it
// offers the names of the table's date-time fields.
#include <string>

#include "platform/designer/property_editor.h"

namespace Zarcldrd {

/// The designer's editor of LookUpField: a drop-down of the date columns of the calendar's LookUpTable.
class LC_DESIGNTIME_API TQLookFieldProperty : public plat::TStringProperty {
 public:
  using plat::TStringProperty::TStringProperty;

  // Decides once per activation whether the row has a value list; opening
  // or closing the table later changes nothing until the next activation.
  void Activate() override;
  /// A value list when the calendar's lookup table can be opened, else none.
  plat::TPropertyAttributes GetAttributes() const override { return FAttributes; }
  /// 60 characters.
  int GetEditLimit() const override { return 60; }
  /// The chosen column's name.
  std::string GetValue() const override { return plat::TStringProperty::GetValue(); }
  /// Calls proc with the name of each date column of the lookup table.
  void GetValues(const plat::TGetStrProc& proc) const override;
  /// Takes a column name.
  void SetValue(const std::string& value) override { plat::TStringProperty::SetValue(value); }

 private:
  plat::TPropertyAttributes FAttributes;
};

}  // namespace Zarcldrd
