/*
 * Offers the date-time field names of the first selected calendar's lookup table in the designer.
 * Activate fixes whether a list is shown, and GetValues fills it from the table.
 */
#include "design/lookup_field_editor.h"

#include "platform/data/fields.h"
#include "platform/data/table.h"
#include "runtime/data_aware_calendars.h"

using namespace plat;

namespace Zarcldrd {

namespace {

// The open lookup table of the edited calendar, or nullptr.
TTable* OpenLookUpTable(TComponent* component) {
  TTable* table = As<Zarcldrr::TDBQFullCalendarLight>(component)->GetLookUpTable();
  return table && table->GetState() != dsInactive ? table : nullptr;
}

}  // namespace

void TQLookFieldProperty::Activate() {
  FAttributes = OpenLookUpTable(GetComponent(0)) ? TPropertyAttributes{paValueList} : TPropertyAttributes{};
}

// Looks the table up again, since it may have closed after Activate; then no names are offered.
void TQLookFieldProperty::GetValues(const TGetStrProc& proc) const {
  TTable* table = OpenLookUpTable(GetComponent(0));
  if (!table) return;
  for (int i = 0; i < table->FieldCount(); ++i)
    if (TField* f = table->Fields(i); Is<TDateTimeField>(f)) proc(f->GetFieldName());
}

}  // namespace Zarcldrd
