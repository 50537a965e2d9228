#pragma once
#include "platform/controls/controls_export.h"
// TListBox: a list of text items, one of which may be selected.
//
// One item at a time is selected (no multiple selection). A press on an
// item selects it; the arrow keys, Home, End, Page Up and Page Down move the
// selection; the wheel scrolls three rows a notch. A user's change of the
// selection fires OnClick (a click on the list fires it too); writing
// ItemIndex from code does not. When the items do not fit, a vertical scroll
// bar on the right scrolls them: its arrows a row, its track a page, its
// thumb by dragging.
#include <memory>
#include <string>

#include "platform/controls/customcontrol.h"
#include "platform/system/strings.h"

namespace plat {

/// A list of Items to pick one from; fires OnClick when the pick changes.
class LC_CONTROLS_API TListBox : public TCustomControl {
 public:
  /// The width of the scroll bar in pixels.
  static constexpr int kScrollBarWidth = 16;
  /// The rows one wheel step scrolls.
  static constexpr int kWheelRows = 3;

  /// Creates the list box, owned by `owner`.
  explicit TListBox(TComponent* owner);
  ~TListBox() override;

  /// The lines (owned by the list box; property Items).
  TStrings* GetItems() const;
  void SetItems(TStrings* items);  // copies them; nullptr empties
  /// The index of the picked line, -1 when none (property ItemIndex).
  int GetItemIndex() const { return FItemIndex; }
  // -1 selects nothing; another index outside Items raises EListError. The
  // selected item is scrolled into view.
  void SetItemIndex(int index);
  /// The index of the first line shown.
  int GetTopIndex() const { return FTopIndex; }
  void SetTopIndex(int index);  // clamped
  /// The height of one line in pixels.
  int GetItemHeight() const;
  // Whole rows that fit in the client area.
  int VisibleRows() const;
  /// True when the lines do not all fit.
  bool HasScrollBar() const;
  // The item under a client point, -1 if none.
  int ItemAtPos(int x, int y) const;
  TRect ItemRect(int index) const;  // empty when not in view
  /// The number of lines.
  int GetCount() const;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  /// Fires OnClick, except for a press on the scroll bar.
  void Click() override;
  void Paint() override;
  void Dispatch(TMessage& m) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(unsigned short& key, TShiftState shift) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void WMTimer(TMessage& m) override;
  void BoundsChanged(bool moved, bool resized) override;

 private:
  void ItemsChanged(TObject* sender);
  void UserSelect(int index);
  friend class TListBoxAccessible;  // a choice made through the accessibility bus
  void ScrollInView(int index);
  TRect ListRect() const;  // inside the border, left of the scroll bar
  TRect BarRect() const;
  TRect ThumbRect() const;
  int MaxTop() const;
  // A press on the scroll bar: 1 down arrow, -1 up arrow, 2/-2 track, 0 thumb.
  void BarPress(int y);
  void BarStep();

  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  int FTopIndex = 0;
  // Scroll bar interaction: which part is held and, for the thumb, where.
  int FBarHeld = 0;
  bool FThumbDrag = false;
  int FThumbGrab = 0;
  bool FSelecting = false;
  bool FPressOnBar = false;  // a press in the list, selecting as it moves
};

}  // namespace plat
