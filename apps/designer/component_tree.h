#pragma once
// The component tree: the designed form, its controls nested by parent, then
// the components that have no window, one line each. A click selects (Shift
// or Ctrl adds); the designer's selection shows here as it changes. A double
// click or F2 renames the line's component in place.
#include <string>
#include <vector>

#include "apps/designer/form_designer.h"
#include "apps/designer/row_scroller.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/edit.h"

namespace designer {

class TComponentTree : public plat::TCustomControl {
 public:
  static constexpr int kLine = 18;

  TComponentTree(plat::TComponent* owner, TFormDesigner* designer);

  // Reads the form and the selection again (after every change).
  void Rebuild();

  int RowCount() const { return static_cast<int>(FRows.size()); }
  plat::TComponent* RowComponent(int row) const { return FRows.at(static_cast<std::size_t>(row)).Component; }
  int RowLevel(int row) const { return FRows.at(static_cast<std::size_t>(row)).Level; }
  // "Name: TClass", as shown.
  std::string RowText(int row) const;
  int FindRow(const plat::TComponent* component) const;
  // In client coordinates; the row is scrolled into view first.
  plat::TRect RowRect(int row);
  // The in-place edit of a rename, visible while one is under way.
  plat::TEdit* Editor() const { return FEdit; }
  // Starts renaming the row's component, as a double click does.
  void BeginRename(int row);
  // The scroll bar at the right when the rows do not all fit.
  bool HasScrollBar() const { return Scroller().Shown(); }
  plat::TRect ScrollBarRect() const { return HasScrollBar() ? Scroller().Bar : plat::TRect{}; }
  int GetTopRow() const { return FTop; }

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void DblClick() override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void KeyDown(unsigned short& key, plat::TShiftState shift) override;
  void WndProc(plat::TMessage& m) override;

 private:
  struct TRow {
    plat::TComponent* Component = nullptr;
    int Level = 0;
  };
  void AddControls(plat::TWinControl* parent, int level);
  int VisibleRows() const;
  void ScrollIntoView(int row);
  void EndRename(bool commit);
  TRowScroller Scroller() const;
  void ScrollTo(int top);

  TFormDesigner* FDesigner;
  std::vector<TRow> FRows;
  int FTop = 0;
  int FRenaming = -1;
  int FLastClicked = -1;
  int FThumbGrab = -1;
  plat::TEdit* FEdit = nullptr;
};

}  // namespace designer
