#pragma once
#include "platform/controls/controls_export.h"
// The link between a form being designed and the designer that edits it.
//
// While a form has a designer, every message for a window on it whose control
// is in design state (csDesigning) goes to the designer first. The messages it
// takes never reach the control: a click selects a calendar in the designer
// instead of moving its date. Paints and sizes are left to the controls, so a
// designed form looks as it will when it runs.
#include "platform/winapi/messages.h"
#include "platform/winapi/types.h"

namespace plat {

class TControl;

/// What a designer implements to take the messages of a form being designed.
class LC_CONTROLS_API TDesignerHook {
 public:
  virtual ~TDesignerHook() = default;
  // True when the designer took the message; `sender` is the control whose
  // window it was sent to.
  virtual bool IsDesignMsg(TControl* sender, TMessage& message) = 0;
  // Called after the form painted its background, before its children paint.
  virtual void PaintGrid(HDC dc) { (void)dc; }
};

}  // namespace plat
