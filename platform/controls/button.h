#pragma once
// TButton: a push button with a caption.
//
// A click is a press and a release on the button, Space (down then up) or
// Enter while it has the focus; Enter anywhere on its form clicks the
// Default button and Escape the Cancel button, unless the focused control
// took the key itself. A button with a ModalResult ends the modal loop of its
// form (ShowModal) with that result; on a form shown without one it closes
// the form.
#include "platform/controls/customcontrol.h"

namespace plat {

class TCustomForm;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

class TButton : public TCustomControl {
 public:
  explicit TButton(TComponent* owner);

  bool GetDefault() const { return FDefault; }
  void SetDefault(bool v);
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  // Shown pressed: the mouse is held on it or Space is down.
  bool GetDown() const { return (FMouseDown && FMouseInside) || FSpaceDown; }

  // Fires OnClick as if the user clicked the button.
  void Click() override;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void Paint() override;
  // A quick second click is a click of its own.
  void WMLButtonDblClk(TMessage& m) override { WMLButtonDown(m); }
  void Dispatch(TMessage& m) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(unsigned short& key, TShiftState shift) override;
  void KeyUp(unsigned short& key, TShiftState shift) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;

 private:
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
  bool FMouseDown = false, FMouseInside = false, FSpaceDown = false;
};

// Shows the form and runs the message loop until a button with a
// ModalResult is clicked on it, the form is closed or hidden (mrCancel), or
// the application ends; hides the form again and returns the result.
TModalResult ShowModal(TCustomForm* form);

}  // namespace plat
