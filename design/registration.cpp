#include "design/registration.h"

#include "design/date_property_editor.h"
#include "design/lookup_field_editor.h"
#include "platform/designer/editor_registry.h"
#include "runtime/self_sizing_calendar.h"

// TEMPORARY: until the data-aware calendars are merged.
#if __has_include("runtime/data_aware_calendars.h")
#include "runtime/data_aware_calendars.h"
#define LC_HAVE_DATA_AWARE_CALENDARS 1
#else
#define LC_HAVE_DATA_AWARE_CALENDARS 0
#endif

namespace Zarcldrd {

void Register() {
  plat::RegisterPropertyEditor(plat::FindTypeInfo("TDateTime"), plat::ClassInfoOf<Zarcldrr::TFullCalendarLight>(),
                               "Date", plat::EditorClassOf<TDateProperty>());
#if LC_HAVE_DATA_AWARE_CALENDARS
  plat::RegisterPropertyEditor(plat::FindTypeInfo("string"), plat::ClassInfoOf<Zarcldrr::TDBQFullCalendarLight>(),
                               "LookUpField", plat::EditorClassOf<TQLookFieldProperty>());
#endif
}

}  // namespace Zarcldrd

// The package's entry for the designer's loader.
extern "C" void lc_register_package() { Zarcldrd::Register(); }
