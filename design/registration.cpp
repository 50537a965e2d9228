/*
 * Ties two property editors to component properties, each matched by the property's type, the
 * class that has it and its name; the designer's loader gets here through lc_register_package,
 * whose C linkage keeps its symbol unmangled.
 */
#include "design/registration.h"

#include "design/date_property_editor.h"
#include "design/lookup_field_editor.h"
#include "platform/designer/editor_registry.h"
#include "runtime/data_aware_calendars.h"

namespace Zarcldrd {

void Register() {
  plat::RegisterPropertyEditor(plat::FindTypeInfo("TDateTime"), plat::ClassInfoOf<Zarcldrr::TFullCalendarLight>(),
                               "Date", plat::EditorClassOf<TDateProperty>());
  plat::RegisterPropertyEditor(plat::FindTypeInfo("string"), plat::ClassInfoOf<Zarcldrr::TDBQFullCalendarLight>(),
                               "LookUpField", plat::EditorClassOf<TQLookFieldProperty>());
}

}  // namespace Zarcldrd

// The package's entry for the designer's loader.
extern "C" void lc_register_package() { Zarcldrd::Register(); }
