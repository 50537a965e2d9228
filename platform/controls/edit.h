#pragma once
#include "platform/controls/controls_export.h"
// TEdit: the one-line text box.
#include "platform/controls/edit_base.h"

namespace plat {

/// A one-line text field; writing Text fires OnChange, also from code.
class LC_CONTROLS_API TEdit : public TCustomEdit {
 public:
  /// Creates the edit box, owned by `owner`.
  explicit TEdit(TComponent* owner);
};

}  // namespace plat
