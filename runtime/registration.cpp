#include "runtime/registration.h"

#include <map>

#include "platform/designer/editor_registry.h"
#include "platform/designer/palette.h"
#include "platform/system/sysutils.h"
#include "runtime/data_aware_calendars.h"
#include "runtime/lit_month_grid.h"
#include "runtime/self_sizing_calendar.h"

namespace Zarcldrr {

void Register() {
  // One class per call, in palette order.
  plat::RegisterComponents("ZARComps", {plat::ClassInfoOf<TCalendarLighted>()});
  plat::RegisterComponents("ZARComps", {plat::ClassInfoOf<TFullCalendarLight>()});
  plat::RegisterComponents("ZARComps", {plat::ClassInfoOf<TDBFullCalendarLight>()});
  plat::RegisterComponents("ZARComps", {plat::ClassInfoOf<TDBQFullCalendarLight>()});
}

const TResourceBytes* FindPackageResource(const std::string& name) {
  // The embedded files announce themselves to the platform's resource table;
  // only this package's entries answer here.
  const plat::TPackageResource* r = plat::FindResource(name);
  if (!r || r->Package != "ZAR_CLR5") return nullptr;
  static std::map<std::string, TResourceBytes> views;
  auto [it, added] = views.try_emplace(plat::UpperCase(r->Name), TResourceBytes{r->Data, r->Size});
  return &it->second;
}

}  // namespace Zarcldrr

extern "C" void lc_register_package() { Zarcldrr::Register(); }
