#pragma once
#include "design/design_export.h"
// The designer's editor of LookUpField: while the lookup table is open it
// offers the names of the table's date-time fields.
#include <string>

#include "platform/designer/property_editor.h"

namespace Zarcldrd {

class LC_DESIGNTIME_API TQLookFieldProperty : public plat::TStringProperty {
 public:
  using plat::TStringProperty::TStringProperty;

  // Decides once per activation whether the row has a value list; opening
  // or closing the table later changes nothing until the next activation.
  void Activate() override;
  plat::TPropertyAttributes GetAttributes() const override { return FAttributes; }
  int GetEditLimit() const override { return 60; }
  std::string GetValue() const override { return plat::TStringProperty::GetValue(); }
  void GetValues(const plat::TGetStrProc& proc) const override;
  void SetValue(const std::string& value) override { plat::TStringProperty::SetValue(value); }

 private:
  plat::TPropertyAttributes FAttributes;
};

}  // namespace Zarcldrd
