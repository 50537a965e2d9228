#include "design/lookup_field_editor.h"

#include "platform/data/fields.h"
#include "platform/data/table.h"

// TEMPORARY: until the data-aware calendars are merged.
#if __has_include("runtime/data_aware_calendars.h")
#include "runtime/data_aware_calendars.h"
#define LC_HAVE_DATA_AWARE_CALENDARS 1
#else
#define LC_HAVE_DATA_AWARE_CALENDARS 0
#endif

using namespace plat;

namespace Zarcldrd {

namespace {

// The open lookup table of the edited calendar, or nullptr.
TTable* OpenLookUpTable(TComponent* component) {
#if LC_HAVE_DATA_AWARE_CALENDARS
  TTable* table = As<Zarcldrr::TDBQFullCalendarLight>(component)->GetLookUpTable();
  return table && table->GetState() != dsInactive ? table : nullptr;
#else
  throw EInvalidCast("Invalid class typecast: " + component->ClassName() + " is not TDBQFullCalendarLight");
#endif
}

}  // namespace

void TQLookFieldProperty::Activate() {
  FAttributes = OpenLookUpTable(GetComponent(0)) ? TPropertyAttributes{paValueList} : TPropertyAttributes{};
}

void TQLookFieldProperty::GetValues(const TGetStrProc& proc) const {
  TTable* table = OpenLookUpTable(GetComponent(0));
  if (!table) return;
  for (int i = 0; i < table->FieldCount(); ++i)
    if (TField* f = table->Fields(i); Is<TDateTimeField>(f)) proc(f->GetFieldName());
}

}  // namespace Zarcldrd
