#pragma once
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

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TButtonSet = TSet<TNavigateBtn>;
using TNavClickEvent = TEvent<TObject*, TNavigateBtn>;
using TConfirmEvent = TEvent<TObject*, bool&>;

// A dataset that can read its records again in place (the navigator's
// Refresh); other datasets use TDataSet::Refresh.
class IRefreshable {
 public:
  virtual ~IRefreshable() = default;
  virtual void Refresh() = 0;
};

class TDBNavigator : public TCustomControl {
 public:
  explicit TDBNavigator(TComponent* owner);
  ~TDBNavigator() override;

  TDataSource* GetDataSource() const;
  void SetDataSource(TDataSource* v);
  TButtonSet GetVisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet v);
  bool GetConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool v) { FConfirmDelete = v; }

  // Runs a button's action as its click would (also when the button is
  // disabled: the dataset's own checks then refuse it).
  void BtnClick(TNavigateBtn button);
  bool ButtonEnabled(TNavigateBtn button) const;
  // The button's rectangle; empty when it is not visible.
  TRect ButtonRect(TNavigateBtn button) const;
  // The button under a client point; false when none.
  bool ButtonAt(int x, int y, TNavigateBtn& button) const;

  const TNavClickEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(TNavClickEvent e) { FOnClick = std::move(e); }
  const TNavClickEvent& GetBeforeAction() const { return FBeforeAction; }
  void SetBeforeAction(TNavClickEvent e) { FBeforeAction = std::move(e); }
  // Asked before a confirmed Delete; set the bool to false to keep the record.
  const TConfirmEvent& GetOnConfirmDelete() const { return FOnConfirmDelete; }
  void SetOnConfirmDelete(TConfirmEvent e) { FOnConfirmDelete = std::move(e); }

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
