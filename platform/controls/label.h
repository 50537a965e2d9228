#pragma once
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

class TLabel : public TCustomControl {
 public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* control);
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool GetShowAccelChar() const { return FShowAccelChar; }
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
