#pragma once
#include "platform/controls/controls_export.h"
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

/// Milliseconds from the press of a spin button to its first repeat.
inline constexpr unsigned kSpinInitialDelay = 400;
/// Milliseconds between the repeats of a held spin button.
inline constexpr unsigned kSpinRepeatInterval = 100;
// The width of the button column at the default font.
inline constexpr int kSpinButtonWidth = 15;
// The column's width for the height inside the box's border: wider by a
// third of each pixel above the default box's. The box narrows it again where
// its text would not fit beside it.
LC_CONTROLS_API int SpinButtonWidthFor(int innerHeight);

/// A number field with up and down buttons; Value is kept within MinValue..MaxValue when the two differ.
class LC_CONTROLS_API TSpinEdit : public TCustomEdit {
 public:
  /// Creates the spin box, owned by `owner`.
  explicit TSpinEdit(TComponent* owner);
  ~TSpinEdit() override;

  /// The number the text shows (property Value).
  int GetValue() const;
  /// Shows `v`, kept within MinValue..MaxValue when the two differ; OnChange.
  void SetValue(int v);
  /// The smallest value (property MinValue).
  int GetMinValue() const { return FMinValue; }
  /// Sets MinValue (a plain stored value: Value is not changed).
  void SetMinValue(int v) { FMinValue = v; }
  /// The largest value (property MaxValue).
  int GetMaxValue() const { return FMaxValue; }
  /// Sets MaxValue (a plain stored value: Value is not changed).
  void SetMaxValue(int v) { FMaxValue = v; }
  /// The step of the buttons and arrow keys (property Increment).
  int GetIncrement() const { return FIncrement; }
  /// Sets Increment.
  void SetIncrement(int v) { FIncrement = v; }
  // Off: the text cannot be typed in, only stepped.
  bool GetEditorEnabled() const { return FEditorEnabled; }
  /// Sets EditorEnabled.
  void SetEditorEnabled(bool v) { FEditorEnabled = v; }

  // One step up or down, as the buttons and arrow keys do (nothing when
  // ReadOnly).
  void UpClick();
  /// One step down.
  void DownClick();

  // The up and down button areas, in client coordinates.
  TRect GetUpButtonRect() const;
  /// The down button's area, in client coordinates.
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
