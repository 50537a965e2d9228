#pragma once
// TButPanel: a bevelled panel that serves as a push button. It shows a glyph
// centred on its face, looks pressed while the left button is held on it, and
// while held raises OnTick at the press and then once per repeat interval,
// driven by a timer (identifier 1) on its own window.
#include <cstdint>
#include <memory>

#include "platform/controls/panel.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/theme.h"
#include "platform/winapi/window_system.h"

namespace Zarcldrr {

class TButPanel : public plat::TCustomPanel {
 public:
  // The repeat timer's identifier on the panel's window.
  static constexpr plat::UINT_PTR kRepeatTimerId = 1;

  explicit TButPanel(plat::TComponent* owner);
  ~TButPanel() override;

  bool GetDown() const { return FDown; }
  // Pressed look: a lowered inner bevel inside the raised outer one.
  void SetDown(bool value);
  /// Disabling a held button also lets it go: its repeat stops and it shows up.
  void SetEnabled(bool value) override;
  // The owned bitmap itself.
  plat::TBitmap* GetGlyph() const { return FGlyph.get(); }
  // Copies the bitmap (the caller keeps its own), then invalidates.
  void SetGlyph(const plat::TBitmap* value);
  /// The vector glyph the flat themes draw in place of the bitmap, sized
  /// from the button (the Classic theme keeps the bitmap).
  void SetThemeGlyph(plat::TThemeGlyph glyph) {
    FThemeGlyph = glyph;
    FHasThemeGlyph = true;
    Invalidate();
  }
  bool GetHasThemeGlyph() const { return FHasThemeGlyph; }
  plat::TThemeGlyph GetThemeGlyph() const { return FThemeGlyph; }
  // Milliseconds; taken at the press, so a change affects the next press.
  int GetAutoRepeat() const { return FAutoRepeat; }
  void SetAutoRepeat(int value) { FAutoRepeat = value; }
  bool GetExternalState() const { return FExternalState; }
  void SetExternalState(bool value) { FExternalState = value; }
  std::uint32_t GetTimerId() const { return FTimerId; }

  const plat::TNotifyEvent& GetOnTick() const { return FOnTick; }
  void SetOnTick(plat::TNotifyEvent e) { FOnTick = std::move(e); }

  void WndProc(plat::TMessage& Message) override;

  // Forwards a left-button message to the sibling arrow button of the owner
  // calendar under the point; returns that button's window, or 0.
  plat::HWND MDisp(const plat::TMessage& Message);

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<plat::TAccessible> CreateAccessible() override;
  void Paint() override;

 private:
  std::unique_ptr<plat::TBitmap> FGlyph;
  std::int32_t FAutoRepeat = 300;
  bool FDown = false;
  bool FExternalState = false;
  std::uint32_t FTimerId = 0;
  plat::TNotifyEvent FOnTick;
  plat::TThemeGlyph FThemeGlyph = plat::tgNext;
  bool FHasThemeGlyph = false;
};

}  // namespace Zarcldrr
