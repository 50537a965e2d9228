#pragma once
#include "platform/controls/controls_export.h"
// TLabel: a caption on its parent's colour.
//
// "&x" in the caption underlines x and makes Alt+x move the focus to
// FocusControl; "&&" is a plain ampersand (ShowAccelChar off shows the
// caption as written). AutoSize makes the label as big as its text: the
// width of the longest line, and with WordWrap the height of the lines that
// the current width holds. Alignment places each line across the label.
#include <string>
#include <vector>

#include "platform/controls/customcontrol.h"

namespace plat {

/// A caption drawn on its parent, with an optional hotkey that focuses its FocusControl.
class LC_CONTROLS_API TLabel : public TCustomControl {
 public:
  /// Creates the label, owned by `owner`.
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  /// The control its hotkey focuses (not owned; property FocusControl).
  TWinControl* GetFocusControl() const { return FFocusControl; }
  /// Sets FocusControl; its freeing is noticed.
  void SetFocusControl(TWinControl* control);
  /// When true the label sizes itself to its text (property AutoSize).
  bool GetAutoSize() const { return FAutoSize; }
  /// Sets AutoSize.
  void SetAutoSize(bool v);
  /// Where the text sits across the label (property Alignment).
  TAlignment GetAlignment() const { return FAlignment; }
  /// Sets Alignment.
  void SetAlignment(TAlignment v);
  /// When true the text wraps at the label's width (property WordWrap).
  bool GetWordWrap() const { return FWordWrap; }
  /// Sets WordWrap.
  void SetWordWrap(bool v);
  /// When true an '&' in the caption marks the hotkey (property ShowAccelChar).
  bool GetShowAccelChar() const { return FShowAccelChar; }
  /// Sets ShowAccelChar.
  void SetShowAccelChar(bool v);

  // The caption as shown, without the accelerator marks.
  std::string DisplayText() const;
  // The accelerator character (upper case), or 0 when there is none.
  char32_t AccelChar() const;
  // The lines as painted for the current width.
  std::vector<std::string> Lines() const;

  void Loaded() override;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void Paint() override;
  void Dispatch(TMessage& m) override;
  void CmTextChanged(TMessage& m) override;
  void FontChanged() override;
  void BoundsChanged(bool moved, bool resized) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AdjustBounds();
  // Byte offset in DisplayText of the underlined character, or -1.
  int AccelOffset() const;

  TWinControl* FFocusControl = nullptr;
  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  bool FAdjusting = false;
};

}  // namespace plat
