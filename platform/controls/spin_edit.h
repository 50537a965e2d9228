#pragma once
// TSpinEdit: an integer box with up and down buttons at its right end.
//
// Value is the text read as an integer (MinValue when it is not one); writing
// Value writes its decimal, kept within MinValue..MaxValue unless the two are
// equal. Text takes any text; the bounds are plain stored values that never
// move the value.
//
// A button held down steps once at the press, again after
// kSpinInitialDelay ms and then every kSpinRepeatInterval ms until released;
// it pauses while the pointer is off the pressed button.
#include "platform/controls/edit_base.h"

namespace plat {

inline constexpr unsigned kSpinInitialDelay = 400;
inline constexpr unsigned kSpinRepeatInterval = 100;
// The width of the button column at the default font.
inline constexpr int kSpinButtonWidth = 15;
// The column's width for the height inside the box's border: wider by a
// third of each pixel above the default box's. The box narrows it again where
// its text would not fit beside it.
int SpinButtonWidthFor(int innerHeight);

class TSpinEdit : public TCustomEdit {
 public:
  explicit TSpinEdit(TComponent* owner);
  ~TSpinEdit() override;

  int GetValue() const;
  void SetValue(int v);
  int GetMinValue() const { return FMinValue; }
  void SetMinValue(int v) { FMinValue = v; }
  int GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(int v) { FMaxValue = v; }
  int GetIncrement() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v; }
  // Off: the text cannot be typed in, only stepped.
  bool GetEditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool v) { FEditorEnabled = v; }

  // One step up or down, as the buttons and arrow keys do (nothing when
  // ReadOnly).
  void UpClick();
  void DownClick();

  // The up and down button areas, in client coordinates.
  TRect GetUpButtonRect() const;
  TRect GetDownButtonRect() const;

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  bool IsValidChar(char32_t key) const override;
  TRect GetTextRect() const override;
  void Paint() override;
  void KeyDown(unsigned short& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void WMTimer(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void CmEnabledChanged(TMessage& m) override;

 private:
  enum TSpinButton { sbNone, sbUp, sbDown };
  int CheckValue(long long v) const;
  void Step(TSpinButton button);
  void StopRepeat();
  TRect ButtonColumn() const;

  int FMinValue = 0, FMaxValue = 0, FIncrement = 1;
  bool FEditorEnabled = true;
  TSpinButton FPressed = sbNone;
  bool FPressedInside = false;  // the pointer is over the held button
  bool FRepeating = false;      // the initial delay is over
};

}  // namespace plat
