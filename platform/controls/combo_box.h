#pragma once
#include "platform/controls/controls_export.h"
// TComboBox: a one-line box with a list of items that drops down below it.
//
// Styles: csDropDown has an editable text part (Text is any text; ItemIndex
// is the item equal to it, or -1); csDropDownList only picks items (Text is
// the picked item, or empty).
//
// Events:
// - OnChange fires when the user changes the box: a pick from the list (by
//   mouse or keys), Up/Down or the wheel on the closed box, typing in the
//   editable part. Writing ItemIndex from code never fires it. Writing Text
//   from code fires it in csDropDown style, as writing an edit's text does; in
//   csDropDownList style writing Text is a selection from code and does not.
// - OnSelect follows OnChange on every user pick, also of the item already
//   picked.
// - OnDropDown fires before the list opens (a handler may fill Items);
//   OnCloseUp after it closed, before the pick it ended with is applied.
//
// The list is a window of its own on the box's form, above the form's other
// windows and clipped by it, holding the mouse capture while open: a click
// outside it closes it without a change. It closes also on Escape, a pick,
// and when the box loses the focus, is hidden, disabled or leaves its form.
#include <memory>
#include <string>

#include "platform/controls/customcontrol.h"
#include "platform/system/strings.h"

namespace plat {

/// csDropDown: the text can be typed; csDropDownList: only picked from the list.
enum TComboBoxStyle { csDropDown, csDropDownList };

// The drop button's width at the default font; it grows with taller boxes.
inline constexpr int kDropButtonWidth = 17;
// The drop button's width for the height inside a box's border (a square up
// to kDropButtonWidth, then a third of each further pixel). The box narrows
// it again where its widest text would not fit beside it.
LC_CONTROLS_API int DropButtonWidthFor(int innerHeight);

class TComboBox;

// The drop-down list window of a TComboBox (made by the box; never parented
// in the control tree, its window lives on the form's window).
/// The drop-down list of a TComboBox.
class LC_CONTROLS_API TComboListBox : public TCustomControl {
 public:
  /// The list of `combo`, owned by it.
  explicit TComboListBox(TComboBox* combo);
  ~TComboListBox() override;

  /// The height of one row in pixels.
  int GetItemHeight() const;
  // The rows the list shows (DropDownCount at most).
  int GetRowCount() const { return FRows; }
  /// The index of the first row shown.
  int GetTopIndex() const { return FTopIndex; }
  // The highlighted item, -1 if none.
  int GetItemIndex() const { return FItemIndex; }
  // The item under a client point, -1 if none.
  int ItemAtPos(int x, int y) const;
  // The client rectangle of an item in view (empty otherwise).
  TRect ItemRect(int index) const;
  // The scroll bar at the right, while there are more items than rows
  // (empty otherwise), and its thumb.
  TRect ScrollBarRect() const;
  /// The scroll bar's thumb, in client coordinates.
  TRect ThumbRect() const;

 protected:
  void Paint() override;
  void Dispatch(TMessage& m) override;
  void CreateParams(TCreateParams& params) override;

 private:
  friend class TComboBox;
  int Count() const;
  // Highlights an item (clamped to the list) and scrolls it into view.
  void Highlight(int index);
  void ScrollBy(int rows);
  void ClampTop();
  void Mouse(TMessage& m);
  int ScrollBarWidth() const;
  // True when the scroll bar took the mouse message.
  bool ScrollBarMouse(TMessage& m, int x, int y);
  void CaptureChanged(TMessage& m);

  TComboBox* FCombo;
  HWND FParentWindow = 0;
  int FRows = 1;
  int FTopIndex = 0;
  int FItemIndex = -1;
  int FDragOffset = -1;  // where the dragged thumb was taken, -1 when not dragged
};

/// A combo box: a text field with a drop-down list of Items; fires OnChange when the text changes.
class LC_CONTROLS_API TComboBox : public TCustomControl {
 public:
  /// Creates the combo box, owned by `owner`.
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;

  /// The list's lines (owned by the combo box; property Items).
  TStrings* GetItems() const;
  void SetItems(TStrings* items);  // copies them; nullptr empties
  /// The index of the picked line, -1 when none (property ItemIndex).
  int GetItemIndex() const { return FItemIndex; }
  // -1 selects nothing; another index outside Items raises EListError (while
  // loading from a form file the check waits for Loaded).
  void SetItemIndex(int index);
  void SetText(const std::string& s) override;
  /// Whether the text can be typed (property Style).
  TComboBoxStyle GetStyle() const { return FStyle; }
  /// Sets Style.
  void SetStyle(TComboBoxStyle style);
  // At least 1 (ERangeError below).
  int GetDropDownCount() const { return FDropDownCount; }
  /// Sets how many rows the open list shows (property DropDownCount).
  void SetDropDownCount(int count);
  // Opening needs the box on a showing form; otherwise it stays closed.
  bool GetDroppedDown() const { return FDroppedDown; }
  /// Opens or closes the list.
  void SetDroppedDown(bool dropped);
  // The list window, while open (nullptr otherwise).
  TComboListBox* GetListBox() const { return FDroppedDown ? FList : nullptr; }
  // Caret position in the editable part, in bytes of Text.
  int GetCaretPos() const { return FCaret; }
  // The drop button, in client coordinates.
  TRect GetButtonRect() const { return ButtonRect(); }

  // The height always follows the font (EditHeightFor).
  void SetBounds(int left, int top, int width, int height) override;
  // Applies the ItemIndex read from a form file.
  void Loaded() override;

  /// Fired when the text changes (event OnChange).
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  /// Sets OnChange.
  void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }
  /// Fired when a line is picked from the list (event OnSelect).
  const TNotifyEvent& GetOnSelect() const { return FOnSelect; }
  /// Sets OnSelect.
  void SetOnSelect(TNotifyEvent e) { FOnSelect = std::move(e); }
  /// Fired as the list opens (event OnDropDown).
  const TNotifyEvent& GetOnDropDown() const { return FOnDropDown; }
  /// Sets OnDropDown.
  void SetOnDropDown(TNotifyEvent e) { FOnDropDown = std::move(e); }
  /// Fired as the list closes (event OnCloseUp).
  const TNotifyEvent& GetOnCloseUp() const { return FOnCloseUp; }
  /// Sets OnCloseUp.
  void SetOnCloseUp(TNotifyEvent e) { FOnCloseUp = std::move(e); }

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  /// Fires OnChange.
  virtual void Change();
  /// Fires OnSelect.
  virtual void Select();
  /// Fires OnDropDown.
  virtual void DropDown();
  /// Fires OnCloseUp.
  virtual void CloseUp();

  void Paint() override;
  void Dispatch(TMessage& m) override;
  void KeyDown(unsigned short& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void WMLButtonDown(TMessage& m) override;
  void WMLButtonDblClk(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void CmEnabledChanged(TMessage& m) override;
  void CmVisibleChanged(TMessage& m) override;
  void DestroyHandle() override;
  void FontChanged() override;

 private:
  friend class TComboListBox;
  friend class TComboItems;
  friend class TComboBoxAccessible;  // a choice made through the accessibility bus
  void ItemsChanged();
  void OpenList();
  // Closes the list; with `pick` its highlighted item becomes the selection.
  void CloseList(bool pick);
  void PlaceList();
  // A selection by the user: OnChange when it changed, then OnSelect.
  void UserSelect(int index);
  // The next item (by `delta`, clamped) from `from`; -1 from nothing goes to 0.
  int StepIndex(int from, int delta) const;
  // The next item after `from` whose text starts with `ch`, wrapping round.
  int SearchIndex(int from, char32_t ch) const;
  void EditText(const std::string& text, int caret);
  void SetTextQuiet(const std::string& s);
  int MatchIndex(const std::string& s, bool anyCase) const;
  TRect ButtonRect() const;
  // The widest of the items and the text, in the box's font.
  int WidestText() const;
  TRect TextArea() const;
  int CaretFromX(int x) const;

  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  bool FDroppedDown = false;
  TComboListBox* FList = nullptr;
  int FBoxHeight = 0;
  int FCaret = 0;
  mutable int FScrollX = 0;
  TNotifyEvent FOnChange, FOnSelect, FOnDropDown, FOnCloseUp;
};

}  // namespace plat
