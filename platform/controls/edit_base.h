#pragma once
#include "platform/controls/controls_export.h"
// TCustomEdit: the text box behind TEdit, TMemo and TSpinEdit - text, caret,
// selection, keyboard and mouse editing, a sunken border and horizontal (and
// for the memo vertical) scrolling that keeps the caret in view.
//
// Positions (SelStart, SelLength, MaxLength) count characters, not bytes: the
// text is UTF-8 and the caret never lands inside a character. Every change of
// the text, typed or written from code, fires OnChange once.
#include <string>
#include <vector>

#include "platform/controls/customcontrol.h"

namespace plat {

/// The text editing the edit, the spin box and the memo share: text, caret, selection, keyboard and mouse editing.
class LC_CONTROLS_API TCustomEdit : public TCustomControl {
 public:
  /// Creates the edit box, owned by `owner`.
  explicit TCustomEdit(TComponent* owner);
  ~TCustomEdit() override;

  // Writing the text puts the caret at the start with nothing selected.
  void SetText(const std::string& s) override;

  /// The most characters a person can type (property MaxLength).
  int GetMaxLength() const { return FMaxLength; }
  // 0 is no limit. Limits what a person types, not what code writes.
  void SetMaxLength(int v);
  /// When true the text cannot be changed by typing (property ReadOnly).
  bool GetReadOnly() const { return FReadOnly; }
  /// Sets ReadOnly.
  void SetReadOnly(bool v) { FReadOnly = v; }
  /// When true the whole text is selected as the box gets the focus (property AutoSelect).
  bool GetAutoSelect() const { return FAutoSelect; }
  /// Sets AutoSelect.
  void SetAutoSelect(bool v) { FAutoSelect = v; }
  // One-line boxes: Height follows the font (metrics.h) while this is set.
  bool GetAutoSize() const { return FAutoSize; }
  /// Sets AutoSize.
  void SetAutoSize(bool v);
  // The selection is shown only while the box has the focus.
  bool GetHideSelection() const { return FHideSelection; }
  /// Sets HideSelection.
  void SetHideSelection(bool v);
  // Set by every change a person makes; code clears it.
  bool GetModified() const { return FModified; }
  /// Sets Modified.
  void SetModified(bool v) { FModified = v; }

  /// The caret's position or the start of the selection, in characters (property SelStart).
  int GetSelStart() const;
  // Places the caret there (clamped to the text) and selects nothing.
  void SetSelStart(int v);
  /// The number of selected characters (property SelLength).
  int GetSelLength() const;
  // Selects v characters from SelStart (clamped to the text).
  void SetSelLength(int v);
  /// The selected text (property SelText).
  std::string GetSelText() const;
  // Replaces the selection (or inserts at the caret) from code.
  void SetSelText(const std::string& s);
  /// Selects the whole text.
  void SelectAll();
  /// Deletes the selected text.
  void ClearSelection() { SetSelText(std::string()); }
  // The text's length in characters.
  int GetTextLength() const { return static_cast<int>(FBounds.size()) - 1; }

  /// Fired whenever the text changes, by typing or from code (event OnChange).
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  /// Sets OnChange.
  void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

  void SetBounds(int left, int top, int width, int height) override;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  // Fires OnChange; runs after every change of the text.
  virtual void Change();
  // Whether a typed character (after OnKeyPress) may go into the text;
  // control characters such as Backspace come here too.
  virtual bool IsValidChar(char32_t key) const;
  /// True for a box of several lines (the memo).
  virtual bool IsMultiLine() const { return false; }
  // Where the text goes, in client coordinates (inside border and padding).
  virtual TRect GetTextRect() const;

  void Paint() override;
  void KeyDown(unsigned short& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void WMLButtonDown(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void CmEnter(TMessage& m) override;
  void FontChanged() override;
  void BoundsChanged(bool moved, bool resized) override;

  // A person's edit: replaces the selection with s (MaxLength applies) and
  // leaves the caret after it. False when refused.
  bool UserReplace(const std::string& s);
  // Moves the caret, extending the selection from its anchor or not.
  void MoveCaret(int pos, bool extend);
  // The character position nearest to a client point.
  int PositionAt(int x, int y) const;

 private:
  struct TLine {
    int Start;   // first character
    int Length;  // characters, without the line break
  };
  void TextStored();
  void Replace(int from, int to, const std::string& s, int caret);
  std::vector<TLine> Lines() const;
  int LineOf(const std::vector<TLine>& lines, int pos) const;
  std::string Substr(int from, int to) const;
  // The line as painted: control characters shown as blanks.
  std::string LineText(const TLine& line) const;
  int XOf(const TLine& line, int pos) const;  // caret x within the line's text
  // Right to left, a one-line text narrower than its box sits at the box's
  // right edge: the pixels it moves right by. 0 otherwise.
  int TextShift(const TLine& line) const;
  int LineHeight() const;
  void AdjustHeight();
  void ScrollToCaret();
  int WordStart(int pos) const;
  int WordEnd(int pos) const;
  bool HasSelection() const { return FAnchor != FCaret; }

  std::vector<int> FBounds{0};  // byte offset of every character, and the end
  int FAnchor = 0, FCaret = 0;
  int FScrollX = 0;    // pixels scrolled off on the left
  int FTopLine = 0;    // first line shown (memo)
  int FGoalX = -1;     // the x Up and Down aim for (memo)
  int FMaxLength = 0;
  bool FReadOnly = false;
  bool FAutoSelect = true;
  bool FAutoSize = true;
  bool FHideSelection = true;
  bool FModified = false;
  bool FMouseFocusing = false;  // focus arriving from a click, not the keyboard
  bool FDragging = false;
  TNotifyEvent FOnChange;
};

}  // namespace plat
