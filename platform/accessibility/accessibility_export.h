#pragma once
// The export macro of this library (see platform/system/visibility.h).
#include "platform/system/visibility.h"

#if defined(LC_BUILDING_ACCESSIBILITY)
#define LC_ACCESSIBILITY_API LC_DECL_EXPORT
#else
#define LC_ACCESSIBILITY_API LC_DECL_IMPORT
#endif
