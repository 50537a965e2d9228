#pragma once
#include "platform/controls/controls_export.h"
// TCustomForm / TForm: a top-level window. It owns the focus bookkeeping of
// the controls on it: moving the focus sends CM_EXIT from the old focused
// control up to the common ancestor and CM_ENTER down to the new one.
#include <string>

#include "platform/controls/designer_hook.h"
#include "platform/controls/wincontrol.h"

namespace plat {

/// What closing a form does: nothing, hide it, free it, or minimise it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
/// OnClose: the sender and the action, which the handler may change.
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
/// OnCloseQuery: the sender and whether the form may close (set false to refuse).
using TCloseQueryEvent = TEvent<TObject*, bool&>;

/// A top-level window: caption, border, position, modal result; gets a window when shown.
class LC_CONTROLS_API TCustomForm : public TWinControl {
 public:
  /// Creates the form, owned by `owner` (nullptr: the caller frees it).
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Shows the form, brings it to the front and focuses its ActiveControl
  // (or the first control in tab order).
  void Show();
  /// Device pixels per logical pixel of the form's window (2 on a dense
  /// screen, LC_SCALE to force one); 1 while it has no window. Layout and
  /// every coordinate stay logical: the window paints each length scaled.
  double GetScaleFactor() const;
  // OnCloseQuery, then OnClose with caHide (the main form: caFree and the
  // application terminates); caHide hides, caFree frees the form later.
  void Close();

  /// The control that gets the focus when the form shows (property ActiveControl).
  TWinControl* GetActiveControl() const { return FActiveControl; }
  // Focuses the control when the form is showing; remembered otherwise.
  void SetActiveControl(TWinControl* control);
  // The control whose window holds the focus, as the form last heard.
  TWinControl* GetFocusedControl() const { return FFocusedControl; }
  // Moves the form's focus mark with the CM_EXIT / CM_ENTER chain. A handler
  // that raises stops the chain; the exception goes to the caller.
  void SetFocusedControl(TWinControl* control);
  // Called as a control on the form goes away.
  void ControlRemoved(TWinControl* control);
  // Tab / Shift+Tab from the focused control.
  void SelectNextFromFocus(bool goForward);

  // The designer editing this form (not owned); nullptr while it runs.
  TDesignerHook* GetDesigner() const { return FDesigner; }
  /// Sets the designer that edits this form (nullptr: none).
  void SetDesigner(TDesignerHook* designer);

  /// Fired when the form is shown (event OnShow).
  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  /// Sets OnShow.
  void SetOnShow(TNotifyEvent e) { FOnShow = std::move(e); }
  /// Fired by Close() with the close action (event OnClose).
  const TCloseEvent& GetOnClose() const { return FOnClose; }
  /// Sets OnClose.
  void SetOnClose(TCloseEvent e) { FOnClose = std::move(e); }
  /// Fired by Close() first; a handler can refuse (event OnCloseQuery).
  const TCloseQueryEvent& GetOnCloseQuery() const { return FOnCloseQuery; }
  /// Sets OnCloseQuery.
  void SetOnCloseQuery(TCloseQueryEvent e) { FOnCloseQuery = std::move(e); }
  /// Fired when the form becomes the active form (event OnActivate).
  const TNotifyEvent& GetOnActivate() const { return FOnActivate; }
  /// Sets OnActivate.
  void SetOnActivate(TNotifyEvent e) { FOnActivate = std::move(e); }

  /// A form with a parent is a child window; without one a top-level window.
  void SetParent(TWinControl* parent) override;
  /// Shows or hides the form's window.
  void SetVisible(bool visible) override;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  bool IsTopLevel() const override { return true; }
  void CreateParams(TCreateParams& params) override;
  /// Messages no handler took go on to the windowed control's default handling.
  void DefaultHandler(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  /// WM_CLOSE: Close().
  virtual void WMClose(TMessage& m);
  void PaintWindow(HDC dc) override;
  void Notification(TComponent* component, TOperation operation) override;
  bool IsForm() const override { return true; }

 private:
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TDesignerHook* FDesigner = nullptr;
  TNotifyEvent FOnShow, FOnActivate;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
};

/// The form a program creates and fills with controls.
/// \code
/// auto form = std::make_unique<plat::TForm>(nullptr);  // the program owns it
/// form->SetBounds(0, 0, 300, 330);
/// form->Show();
/// \endcode
class LC_CONTROLS_API TForm : public TCustomForm {
 public:
  /// Creates the form, owned by `owner` (nullptr: the caller frees it).
  explicit TForm(TComponent* owner);
};

}  // namespace plat
