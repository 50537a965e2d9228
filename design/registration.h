#pragma once
// The design package's registration: its property editors.

namespace Zarcldrd {

// Called by the designer when it loads the package.
void Register();

}  // namespace Zarcldrd
