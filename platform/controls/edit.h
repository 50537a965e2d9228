#pragma once
// TEdit: the one-line text box.
#include "platform/controls/edit_base.h"

namespace plat {

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner);
};

}  // namespace plat
