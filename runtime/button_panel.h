#pragma once
#include "runtime/runtime_export.h"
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

/// An arrow button of the composite calendar: a panel that shows a glyph, looks
/// pressed while held, and repeats while held: OnTick fires at the press and then every
/// AutoRepeat milliseconds until the release.
class LC_RUNTIME_API TButPanel : public plat::TCustomPanel {
 public:
  // The repeat timer's identifier on the panel's window.
  static constexpr plat::UINT_PTR kRepeatTimerId = 1;

  /// Creates the button, owned by `owner` (nullptr: the caller frees it).
  explicit TButPanel(plat::TComponent* owner);
  ~TButPanel() override;

  /// Whether the button looks pressed (property Down).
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
  /// True once SetThemeGlyph() gave the button a theme glyph.
  bool GetHasThemeGlyph() const { return FHasThemeGlyph; }
  /// The theme glyph set by SetThemeGlyph().
  plat::TThemeGlyph GetThemeGlyph() const { return FThemeGlyph; }
  // Milliseconds; taken at the press, so a change affects the next press.
  int GetAutoRepeat() const { return FAutoRepeat; }
  /// Sets AutoRepeat.
  void SetAutoRepeat(int value) { FAutoRepeat = value; }
  /// Set by the owner while it repeats the button itself (property ExternalState).
  bool GetExternalState() const { return FExternalState; }
  /// Sets ExternalState.
  void SetExternalState(bool value) { FExternalState = value; }
  /// The identifier of the running repeat timer, 0 when none runs.
  std::uint32_t GetTimerId() const { return FTimerId; }

  /// Fired at the press and at every repeat while held (event OnTick).
  const plat::TNotifyEvent& GetOnTick() const { return FOnTick; }
  /// Sets OnTick.
  void SetOnTick(plat::TNotifyEvent e) { FOnTick = std::move(e); }

  /// Presses, releases, repeat timer ticks and capture, then the panel's own handling.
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
