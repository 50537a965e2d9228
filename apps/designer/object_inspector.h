#pragma once
// The object inspector: the published properties and events of the selected
// components in two tabs, one row each, read and written through the
// property editors. A row whose editor offers a value list gets a drop-down;
// sets and sub-objects (Font) open into rows of their own. With several
// components selected only the properties they share are listed, and a
// value typed goes to all of them.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/designer/form_designer.h"
#include "apps/designer/row_scroller.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/edit.h"

namespace designer {

class TValueList;

class TObjectInspector : public plat::TCustomControl {
 public:
  static constexpr int kTabHeight = 22;
  static constexpr int kRowHeight = 20;

  TObjectInspector(plat::TComponent* owner, TFormDesigner* designer);

  enum class TTab { Properties, Events };
  TTab GetTab() const { return FTab; }
  void SetTab(TTab tab);

  // Reads the designer's selection again (after every change).
  void Rebuild();

  // ---- rows, as a person sees them
  int RowCount() const { return static_cast<int>(FRows.size()); }
  // "Font.Style.fsBold" for nested rows; -1 when there is no such row.
  int FindRow(const std::string& path) const;
  std::string RowName(int row) const;
  std::string RowValue(int row) const;
  bool RowHasList(int row) const;
  bool RowExpandable(int row) const;
  bool RowExpanded(int row) const;
  // In client coordinates: the whole row, its value cell, its drop button,
  // its expand mark, and the tab.
  plat::TRect RowRect(int row) const;
  plat::TRect ValueRect(int row) const;
  plat::TRect DropButtonRect(int row) const;
  plat::TRect ExpandRect(int row) const;
  plat::TRect TabRect(TTab tab) const;
  int GetSelectedRow() const { return FSelected; }
  // Scrolls so that the row shows.
  void ScrollIntoView(int row);
  // The scroll bar at the right, shown when the rows do not all fit: its
  // arrows step one row, the track a page, the thumb drags.
  static constexpr int kScrollBarWidth = TRowScroller::kWidth;
  bool HasScrollBar() const;
  plat::TRect ScrollBarRect() const;
  plat::TRect ThumbRect() const;
  int GetTopRow() const { return FTopRow; }
  // The in-place edit of the selected row and the open value list.
  plat::TEdit* Editor() const { return FEdit; }
  TValueList* List() const { return FList; }
  const std::string& GetError() const { return FError; }
  // The component names the inspector shows ("Table1", "3 components").
  std::string Caption() const;

  // Asked first of each key typed in the row's edit: true when the window
  // took it as a command (Ctrl+S...).
  std::function<bool(unsigned short& key)> OnShortCut;

  // Writes `text` to a row as typing it and pressing Enter would.
  bool Commit(int row, const std::string& text);

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void DblClick() override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void BoundsChanged(bool moved, bool resized) override;
  void WndProc(plat::TMessage& m) override;

 private:
  int VisibleRows() const;
  void ScrollTo(int top);
  TRowScroller Scroller() const;
  int FThumbGrab = -1;  // where the thumb was taken, while it is dragged
  enum class TKind { Property, SetElement, SubProperty, Event };
  struct TRow {
    TKind Kind = TKind::Property;
    std::string Path, Name, Value;
    int Level = 0;
    bool Expandable = false, Expanded = false, HasList = false, ReadOnly = false;
    std::string Top;      // the top-level property
    std::string Element;  // a set element or a sub-property's name
  };

  std::vector<plat::TComponent*> Selected() const;
  void AddPropertyRows(const std::vector<plat::TComponent*>& sel);
  void AddEventRows(const std::vector<plat::TComponent*>& sel);
  void SelectRow(int row);
  void PlaceEditor();
  void OpenList(int row);
  void CloseList();
  void ApplyValue(const TRow& row, const std::string& text);
  void EditKeyDown(unsigned short& key);
  int RowAt(int y) const;

  TFormDesigner* FDesigner;
  TTab FTab = TTab::Properties;
  std::vector<TRow> FRows;
  std::set<std::string> FExpanded;
  int FSelected = -1;
  std::string FSelectedPath;
  int FSplit = 120;
  int FTopRow = 0;
  plat::TEdit* FEdit = nullptr;
  TValueList* FList = nullptr;
  std::string FError;
  bool FRebuilding = false;
};

// The drop-down of a row: its values, one a line; a click picks one.
class TValueList : public plat::TCustomControl {
 public:
  static constexpr int kLine = 18;
  static constexpr int kMaxLines = 10;

  explicit TValueList(plat::TComponent* owner);
  void SetItems(std::vector<std::string> items, const std::string& current);
  const std::vector<std::string>& Items() const { return FItems; }
  int IndexOf(const std::string& item) const;
  // The line of an item in client coordinates (scrolled into view first).
  plat::TRect ItemRect(int index);
  std::function<void(const std::string&)> OnPick;

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void WndProc(plat::TMessage& m) override;

 private:
  std::vector<std::string> FItems;
  int FCurrent = -1;
  int FTop = 0;
};

}  // namespace designer
