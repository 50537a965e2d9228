#pragma once
// TCustomForm / TForm: a top-level window. It owns the focus bookkeeping of
// the controls on it: moving the focus sends CM_EXIT from the old focused
// control up to the common ancestor and CM_ENTER down to the new one.
#include <string>

#include "platform/controls/designer_hook.h"
#include "platform/controls/wincontrol.h"

namespace plat {

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

class TCustomForm : public TWinControl {
 public:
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
  void SetDesigner(TDesignerHook* designer);

  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent e) { FOnShow = std::move(e); }
  const TCloseEvent& GetOnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent e) { FOnClose = std::move(e); }
  const TCloseQueryEvent& GetOnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent e) { FOnCloseQuery = std::move(e); }
  const TNotifyEvent& GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent e) { FOnActivate = std::move(e); }

  void SetParent(TWinControl* parent) override;
  void SetVisible(bool visible) override;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  bool IsTopLevel() const override { return true; }
  void CreateParams(TCreateParams& params) override;
  void DefaultHandler(TMessage& message) override;
  void Dispatch(TMessage& message) override;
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

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner);
};

}  // namespace plat
