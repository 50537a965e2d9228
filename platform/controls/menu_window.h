#pragma once
#include "platform/controls/controls_export.h"
// The open levels of a pop-up menu: one window per level, each a child of the
// form's window brought above everything else on it. Not a control: the menu
// windows never join the form's controls, tab order or focus.
#include <memory>
#include <vector>

#include "platform/controls/menu.h"
#include "platform/graphics/font.h"
#include "platform/winapi/types.h"

namespace plat {

class TCanvas;

/// The open levels of a pop-up menu, one window per level.
class LC_CONTROLS_API TMenuChain {
 public:
  // The chain of `menu`, with no level open; the menu owns it.
  explicit TMenuChain(TPopupMenu* menu);
  ~TMenuChain();
  TMenuChain(const TMenuChain&) = delete;
  TMenuChain& operator=(const TMenuChain&) = delete;

  // Opens the first level at a point of the top-level window's client area;
  // false when the menu has no visible line.
  bool Open(HWND top, TPoint at, TPopupAlignment alignment);
  // Closes every open level; nothing is picked.
  void Close();
  // Paints every open level again (an item changed).
  void Repaint();
  // Measures every open level again where it stands (an item was shown or
  // hidden): a highlight on a hidden item goes, and so does a sub-menu of
  // one. False when the first level has no line left.
  bool Relayout();
  // The number of open levels.
  int Levels() const { return static_cast<int>(FLevels.size()); }
  // The windows still exist and show.
  bool Showing() const;
  // The top-level window the levels open on (0 while closed).
  HWND TopWindow() const { return FTop; }
  // False once the chain is gone: code that ran a handler checks it.
  std::shared_ptr<bool> AliveFlag() const { return FAlive; }

  // The item whose sub-items a level shows (nullptr: no such level).
  TMenuItem* LevelItem(int level) const;
  // The level's highlighted item (nullptr: none).
  TMenuItem* Highlighted(int level) const;
  // A level's window in the top-level window's client coordinates; empty
  // for no such level.
  TRect LevelBounds(int level) const;
  // The item's row in the same coordinates; empty when it is not on an open
  // level.
  TRect ItemBounds(const TMenuItem* item) const;

  // Keyboard, to the deepest level. KeyDown is true for a key the menu acted on.
  bool KeyDown(unsigned short key);
  // A typed character acts on the item whose accelerator it is (picks it or
  // opens its sub-menu); when several share it, each press highlights the
  // next.
  void Char(char32_t ch);

  // The pointer at a point of the top-level window's client area: hover
  // (release false) or pick. False when no level lies under it.
  bool Pointer(TPoint p, bool release);
  // A press that opened the menu and is still held: once the pointer has
  // moved it highlights as a hover does, and its release on a row picks it.
  void DragTo(TPoint p);
  // True when such a drag has moved and `p` lies on an item's row, so that
  // a release there picks it.
  bool DragReleaseOnRow(TPoint p) const;

 private:
  struct TRow {
    TMenuItem* Item;
    TRect Bounds;  // in the level window's client coordinates
  };
  struct TLevel {
    TMenuItem* Item = nullptr;
    HWND Window = 0;
    TRect Bounds;  // in the top-level window's client coordinates
    std::vector<TRow> Rows;
    int Hot = -1;
  };

  void Measure(TLevel& level) const;
  bool OpenLevel(TMenuItem* item, TRect anchor, bool sideways, TPopupAlignment alignment, bool selectFirst);
  void CloseFrom(int level);
  void SetHot(int level, int row);
  int RowAt(const TLevel& level, TPoint client) const;
  int NextPickable(const TLevel& level, int from, int step) const;
  static bool HasSubMenu(const TMenuItem* item);
  // Opens the row's sub-menu, or picks the row's item.
  void Activate(int level, int row, bool byKeyboard);
  void Pick(TMenuItem* item);
  void LevelMessage(HWND window, TMessage& m);
  void Paint(const TLevel& level, TCanvas& canvas) const;
  int LevelOf(HWND window) const;

  TPopupMenu* FMenu;
  HWND FTop = 0;
  std::vector<TLevel> FLevels;
  std::unique_ptr<TFont> FFont, FBoldFont;
  std::shared_ptr<bool> FAlive;
  TPoint FOpenedAt;
  bool FDragged = false;
};

}  // namespace plat
