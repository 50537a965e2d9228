#pragma once
#include "platform/controls/controls_export.h"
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

/// How a modal form was closed: mrNone (still open), mrOk, mrCancel, ...
using TModalResult = int;
/// The form is still open.
inline constexpr TModalResult mrNone = 0;
/// Closed by OK.
inline constexpr TModalResult mrOk = 1;
/// Closed by Cancel (or Escape).
inline constexpr TModalResult mrCancel = 2;
/// Closed by Abort.
inline constexpr TModalResult mrAbort = 3;
/// Closed by Retry.
inline constexpr TModalResult mrRetry = 4;
/// Closed by Ignore.
inline constexpr TModalResult mrIgnore = 5;
/// Closed by Yes.
inline constexpr TModalResult mrYes = 6;
/// Closed by No.
inline constexpr TModalResult mrNo = 7;

/// A push button: fires OnClick when pressed and released over it, or on Space or Enter when focused.
class LC_CONTROLS_API TButton : public TCustomControl {
 public:
  /// Creates the button, owned by `owner`.
  explicit TButton(TComponent* owner);

  /// When true Enter on the form clicks this button (property Default).
  bool GetDefault() const { return FDefault; }
  /// Sets Default.
  void SetDefault(bool v);
  /// When true Escape on the form clicks this button (property Cancel).
  bool GetCancel() const { return FCancel; }
  /// Sets Cancel.
  void SetCancel(bool v) { FCancel = v; }
  /// The result a click gives the modal form the button is on, closing it (property ModalResult).
  TModalResult GetModalResult() const { return FModalResult; }
  /// Sets ModalResult.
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
LC_CONTROLS_API TModalResult ShowModal(TCustomForm* form);

}  // namespace plat
