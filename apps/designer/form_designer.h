#pragma once
// The designer of one form: the form in design state, the selection with its
// grab handles, dropping, moving and sizing components, undo and redo, and
// the form's file.
//
// Every change goes through one mechanism: before it, the form is written to
// text and kept as an undo step; undo reads that text into a fresh form. A
// change that fails half-way restores the text it started from, so nothing is
// left half-applied.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/designer/event_names.h"
#include "platform/classes/properties.h"
#include "platform/controls/designer_hook.h"
#include "platform/controls/form.h"

namespace designer {

using plat::TComponent;
using plat::TControl;
using plat::TForm;
using plat::TPoint;
using plat::TRect;

// Where a window of `size` goes beside `beside` on a screen of `screen`:
// right of it, else left of it, always inside the screen.
TRect PlaceBeside(const TRect& beside, plat::TSize size, plat::TSize screen);

class TGrabHandle;
class TComponentIcon;

// Where a grab handle sits on its control's frame.
enum class THandlePos { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

class TFormDesigner : public plat::TDesignerHook {
 public:
  TFormDesigner();
  ~TFormDesigner() override;

  TForm* Form() const { return FForm.get(); }
  // Grid step for dropping and moving; 1 turns snapping off.
  int GetGridSize() const { return FGrid; }
  void SetGridSize(int size);

  // ---- the palette's armed class: the next click on the form drops one.
  const plat::TClassInfo* GetArmedClass() const { return FArmed; }
  void SetArmedClass(const plat::TClassInfo* cls) { FArmed = cls; }

  // Creates a component of `cls` on the form with a unique name (TTable ->
  // Table1), inside `parent` (the form when nullptr) at the point given in
  // the parent's client coordinates, snapped to the grid. Selects it.
  TComponent* Drop(const plat::TClassInfo* cls, plat::TWinControl* parent, TPoint at);

  // ---- selection: components owned by the form (or the form itself)
  const std::vector<TComponent*>& Selection() const { return FSelection; }
  void Select(TComponent* component, bool add = false);
  void SelectAll(const std::vector<TComponent*>& components);
  void ClearSelection();
  bool IsSelected(const TComponent* component) const;
  // The component a click on `control` designs: composites' parts belong to
  // the composite, handles and icons to what they stand for.
  TComponent* DesignTarget(TControl* control) const;
  // Whether controls can be dropped or pasted into `control` (a panel, not
  // a composite made of parts of its own).
  bool IsContainer(const TControl* control) const;
  // Moves (dx, dy) or resizes (dw, dh) every selected control.
  void MoveSelection(int dx, int dy);
  void ResizeSelection(int dw, int dh);
  void DeleteSelection();
  // ---- the clipboard: the selection with its children as form text.
  // Copy and Cut leave the clipboard as it was when nothing but the form is
  // selected. Paste puts the clipboard's components into the selected
  // container (or the form) with unique names and selects them; false, with
  // OnError told, when the clipboard holds no components or the text is
  // refused. Duplicate pastes a copy one grid step off without the clipboard.
  bool Copy();
  bool Cut();
  bool Paste();
  bool Duplicate();
  // Puts form text of components into the form as Paste does, moved by (dx, dy).
  bool PasteText(const std::string& clip, int dx, int dy);

  // Renames a component of the form (or the form) as an undoable change;
  // false when the name is taken or no identifier (OnError says why).
  bool Rename(TComponent* component, const std::string& name);

  // ---- property edits go through here so that they can be undone and so
  // that a refused one changes nothing. `edit` raises to refuse.
  // False when the edit was refused: everything is as it was before it and
  // OnError has been told why.
  bool Change(const std::string& what, const std::function<void()>& edit);

  // ---- undo and redo of every change
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  void Undo();
  void Redo();

  // ---- files (the text form format)
  void New();
  // The reader's error (with its line) propagates; the designer keeps the
  // form it had.
  void Open(const std::string& path);
  void Save(const std::string& path);
  const std::string& FileName() const { return FFileName; }
  bool GetModified() const { return FModified; }
  std::string FormText() const;
  // A fresh form read from `text` (design state, with this designer).
  void LoadText(const std::string& text);

  // ---- events: the handler names typed in the inspector. There is no code
  // behind them at design time; "" clears the handler.
  std::string GetHandlerName(const TComponent* component, const std::string& event) const;
  void SetHandlerName(TComponent* component, const std::string& event, const std::string& handler);

  // ---- test mode: a copy of the form out of design state, live.
  TForm* RunForm();
  TForm* RunningForm() const;
  void StopRunning();

  // Told after every change of the form or the selection.
  std::function<void()> OnChanged;
  // Asked first of each Ctrl key on the design form: true when the window
  // took it as a command (Ctrl+S, Ctrl+O, Ctrl+N).
  std::function<bool(unsigned key)> OnShortCut;
  // Told of errors the designer caught (a refused edit, an unreadable file).
  std::function<void(const std::string&)> OnError;

  // ---- TDesignerHook
  bool IsDesignMsg(TControl* sender, plat::TMessage& message) override;
  void PaintGrid(plat::HDC dc) override;

  // While a drag moves controls: the alignment guides shown, one line (form
  // coordinates) where an edge or centre of the moved controls meets one of
  // a neighbour's. An edge within kGuideSnap pixels of a neighbour's snaps
  // to it, before the grid.
  static constexpr int kGuideSnap = 4;
  const std::vector<TRect>& Guides() const { return FGuides; }

  // ---- tab order: the windowed controls of `parent` (the form when
  // nullptr) in their tab order, and an undoable change of it.
  std::vector<plat::TWinControl*> TabOrderOf(plat::TWinControl* parent) const;
  bool SetTabOrder(plat::TWinControl* parent, const std::vector<std::string>& names);
  // The container whose tab order the selection suggests: the selected
  // container, else the selected control's parent, else the form.
  plat::TWinControl* TabOrderParent() const;

  // The handles of the one selected control, for tests and the tour.
  TGrabHandle* Handle(THandlePos pos) const;
  TComponentIcon* IconOf(const TComponent* component) const;
  // Called by a handle of `control` while it is dragged, in form coordinates.
  void HandleDragged(TControl* control, THandlePos pos, TPoint formPoint, bool done);

 private:
  struct TStep {
    std::string Text;
    std::vector<std::string> Selected;
  };
  TStep Snapshot() const;
  void Restore(const TStep& step);
  // Goes back to the newest step of `from`, keeping the present in `to`.
  void StepBetween(std::vector<TStep>& from, std::vector<TStep>& to);
  void BeginChange();
  void Changed();
  // Tells the form's controls that it changed, so that those showing data
  // at design time read it again.
  void DesignDataChanged();
  void NewForm();
  void UpdateHandles();
  void UpdateIcons();
  void RemoveHandles();
  std::string UniqueName(const plat::TClassInfo* cls) const;
  TPoint ToForm(TControl* control, TPoint p) const;
  plat::TWinControl* ContainerAt(TPoint formPoint) const;
  int Snap(int v) const;
  bool MouseMessage(TControl* sender, plat::TMessage& m);
  bool KeyMessage(plat::TMessage& m);
  void RubberBandDone(TRect r, bool add);
  void SetRubberBand(const TRect& r);
  // The grid-snapped drag offset moved onto a neighbour's line when one is
  // near; sets the guides for it.
  TPoint AlignToGuides(TPoint want);
  void ShowGuides();

  std::unique_ptr<TForm> FForm;
  // Owns the handles and icons: they sit on the form but are not part of it.
  std::unique_ptr<TComponent> FChrome;
  std::vector<TComponent*> FSelection;
  std::vector<TGrabHandle*> FHandles;
  std::map<const TComponent*, TComponentIcon*> FIcons;
  std::vector<TControl*> FBand;  // the rubber band's four edges
  std::vector<TRect> FGuides;
  std::vector<TControl*> FGuideLines;
  const plat::TClassInfo* FArmed = nullptr;
  int FGrid = 8;
  std::vector<TStep> FUndo, FRedo;
  std::string FFileName;
  bool FModified = false;
  std::unique_ptr<TDesignMethods> FMethods;

  enum class TDrag { None, Move, Band, Size };
  TDrag FDrag = TDrag::None;
  TPoint FDragStart, FDragLast, FDragApplied;
  TRect FSizeStart;
  bool FDragShift = false;
  bool FDragChanged = false;
  TStep FDragBefore;

  TForm* FRunning = nullptr;
  std::unique_ptr<plat::TControlTracker> FRunningAlive;
};

}  // namespace designer
