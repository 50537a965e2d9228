#pragma once
#include "platform/dbcontrols/dbcontrols_export.h"
// TDBNavigator: a row of buttons that move through and edit the records of
// a data source: First, Prior, Next, Last, Insert, Delete, Edit, Post,
// Cancel, Refresh.
//
// Each button is enabled only when its action makes sense in the dataset's
// state: moving needs an open dataset not already at that end; Insert,
// Delete and Edit a dataset that may be modified (Delete and Edit a record);
// Post and Cancel a record being edited or inserted; Refresh an open one.
// A press and release on an enabled button runs its action, then OnClick.
// With ConfirmDelete on, Delete first asks OnConfirmDelete; without a
// handler it asks the user in a small modal dialog.
#include <memory>

#include "platform/controls/customcontrol.h"
#include "platform/data/data_link.h"
#include "platform/system/sets.h"

namespace plat {

/// A button of the navigator.
enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
/// A set of navigator buttons.
using TButtonSet = TSet<TNavigateBtn>;
/// OnClick/BeforeAction: sender and the button.
using TNavClickEvent = TEvent<TObject*, TNavigateBtn>;
/// OnConfirmDelete: sender and whether to delete (set false to keep the record).
using TConfirmEvent = TEvent<TObject*, bool&>;

// A dataset that can read its records again in place (the navigator's
// Refresh); other datasets use TDataSet::Refresh.
class LC_DBCONTROLS_API IRefreshable {
 public:
  virtual ~IRefreshable() = default;
  // Reads the records again in place; the Refresh button calls it once the
  // dataset is in browse mode.
  virtual void Refresh() = 0;
};

/// Buttons that move through and edit the records of a data source.
class LC_DBCONTROLS_API TDBNavigator : public TCustomControl {
 public:
  /// Creates the navigator, owned by `owner`.
  explicit TDBNavigator(TComponent* owner);
  ~TDBNavigator() override;

  /// The data source whose records it moves through (not owned; property DataSource).
  TDataSource* GetDataSource() const;
  /// Sets DataSource; its freeing is noticed.
  void SetDataSource(TDataSource* v);
  /// The buttons shown (property VisibleButtons).
  TButtonSet GetVisibleButtons() const { return FVisibleButtons; }
  /// Sets VisibleButtons and lays the buttons out again.
  void SetVisibleButtons(TButtonSet v);
  /// When true Delete asks first (property ConfirmDelete).
  bool GetConfirmDelete() const { return FConfirmDelete; }
  /// Sets ConfirmDelete.
  void SetConfirmDelete(bool v) { FConfirmDelete = v; }

  // Runs a button's action as its click would (also when the button is
  // disabled: the dataset's own checks then refuse it).
  void BtnClick(TNavigateBtn button);
  /// Whether `button` can act now.
  bool ButtonEnabled(TNavigateBtn button) const;
  // The button's rectangle; empty when it is not visible.
  TRect ButtonRect(TNavigateBtn button) const;
  // The button under a client point; false when none.
  bool ButtonAt(int x, int y, TNavigateBtn& button) const;

  /// Fired after a button acted (event OnClick).
  const TNavClickEvent& GetOnClick() const { return FOnClick; }
  /// Sets OnClick.
  void SetOnClick(TNavClickEvent e) { FOnClick = std::move(e); }
  /// Fired before a button acts (event BeforeAction).
  const TNavClickEvent& GetBeforeAction() const { return FBeforeAction; }
  /// Sets BeforeAction.
  void SetBeforeAction(TNavClickEvent e) { FBeforeAction = std::move(e); }
  // Asked before a confirmed Delete; set the bool to false to keep the record.
  const TConfirmEvent& GetOnConfirmDelete() const { return FOnConfirmDelete; }
  /// Sets OnConfirmDelete.
  void SetOnConfirmDelete(TConfirmEvent e) { FOnConfirmDelete = std::move(e); }

  /// The hint text of `button`.
  static const char* ButtonHint(TNavigateBtn button);

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void Paint() override;
  // A quick second click is a click of its own.
  void WMLButtonDblClk(TMessage& m) override { WMLButtonDown(m); }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Each button's own hint (its ButtonHint), for the button under the mouse.
  void CmHintShow(TMessage& m) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  class TNavDataLink;
  void StateChanged();
  bool AskDelete();
  void DrawGlyph(TNavigateBtn button, const TRect& r, bool enabled);

  std::unique_ptr<TNavDataLink> FDataLink;
  TButtonSet FVisibleButtons{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
  bool FConfirmDelete = true;
  bool FHeld = false;          // a left press on a button, not yet released
  TNavigateBtn FHeldButton = nbFirst;
  bool FHeldInside = false;
  TNavClickEvent FOnClick, FBeforeAction;
  TConfirmEvent FOnConfirmDelete;
};

}  // namespace plat
