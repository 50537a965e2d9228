#pragma once
#include "design/design_export.h"
// The design package's registration: its property editors.

namespace Zarcldrd {

// Called by the designer when it loads the package.
LC_DESIGNTIME_API void Register();

}  // namespace Zarcldrd

// The package's entry for the designer's loader.
extern "C" LC_DESIGNTIME_API void lc_register_package();
