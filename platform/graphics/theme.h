#pragma once
#include "platform/graphics/graphics_export.h"
// The theme: the one palette behind the system colours, the colour roles,
// and the painters every standard control draws its frames, buttons, glyphs,
// boxes, scroll bars, menus, grid cells and focus with. Four themes: Classic
// (the bevelled look, pixel for pixel as it always was), Light, Dark and
// HighContrast (flat, rounded, antialiased glyphs, a focus ring).
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"

namespace plat {

// The RGB value of system colour index 0..SystemColorCount-1 (black outside),
// in the current theme's palette.
LC_GRAPHICS_API TColor ThemeColor(int index);

// Draws `width` nested one-pixel rings inside rect: top and left in topColor,
// right and bottom (and the top-right and bottom-left corners) in
// bottomColor, then shrinks rect by width on every side.
LC_GRAPHICS_API void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

///@{
// The classic edge kinds: an outer and an inner ring, each raised or sunken.
inline constexpr unsigned BDR_RAISEDOUTER = 0x1;
inline constexpr unsigned BDR_SUNKENOUTER = 0x2;
inline constexpr unsigned BDR_RAISEDINNER = 0x4;
inline constexpr unsigned BDR_SUNKENINNER = 0x8;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
///@}

// Paints the outer ring then the inner one (each only when asked for) and
// shrinks rect past what it painted. Raised: light above and left, dark below
// and right; sunken the reverse.
LC_GRAPHICS_API void DrawEdge(TCanvas* canvas, TRect& rect, unsigned edge);

/// The themes the platform ships.
enum TThemeKind { thClassic, thLight, thDark, thHighContrast };

/// What a colour is for. Controls ask the theme by role where no system
/// colour says it; a colour the user set on a control wins over the role.
enum TColorRole {
  crWindow,         ///< the background of edits, lists and the grid's day cells
  crText,           ///< text on crWindow
  crButtonFace,     ///< buttons, panels, the form
  crButtonText,     ///< text and glyphs on crButtonFace
  crHighlight,      ///< the selection's background
  crHighlightText,  ///< text on crHighlight
  crAccent,         ///< the theme's accent (focus ring, the today mark)
  crBorder,         ///< the one-pixel frame of flat boxes and buttons
  crLit,            ///< a lit day's background
  crLitText,        ///< text on crLit and crLitWeekend
  crLitSelect,      ///< a lit day that is also selected
  crLitWeekend,     ///< a lit day on a weekend
  crWeekend,        ///< a weekend day's background
  crWeekendText,    ///< text on crWeekend
  crToday,          ///< the today mark
  crDisabled,       ///< disabled text, days outside the shown month
  crFocus,          ///< the focus indicator
  crGridLine,       ///< the lines between the grid's cells
  crHeader,         ///< the day-name row's background
  crHeaderText,     ///< text on crHeader
  crRoleCount
};

/// A control part's state as the painters see it.
struct LC_GRAPHICS_API TThemeState {
  bool Enabled = true;  ///< false: drawn greyed
  bool Down = false;    ///< pressed (or dropped down)
  /// has the keyboard focus (drawn with a focus rectangle)
  bool Focused = false;
  bool Default = false;  ///< the form's default button
};

/// The glyphs the controls draw on their small buttons and in menus. Each is
/// drawn inside a box and sized from it.
enum TThemeGlyph {
  tgSpinUp,      ///< a spin box's upper button
  tgSpinDown,    ///< a spin box's lower button
  tgScrollUp,    ///< a scroll bar's upper button
  tgScrollDown,  ///< a scroll bar's lower button
  tgDropDown,    ///< a combo box's button
  tgSubMenu,     ///< a menu row that opens a sub-menu
  tgCheck,       ///< a checked menu row
  tgRadio,       ///< a checked radio menu row
  tgPrevious,    ///< a navigation button pointing back (left)
  tgNext,        ///< a navigation button pointing on (right)
  tgFirst,       ///< to the first record (an arrow against a bar)
  tgLast,        ///< to the last record
  tgPlus,        ///< insert
  tgMinus,       ///< delete
  tgPencil,      ///< edit
  tgCross,       ///< cancel
  tgRefresh      ///< refresh (a turning arrow)
};

/// How a control shows where the focus is (Classic draws each its own way).
enum TFocusKind {
  fkButton,  ///< a push button: inside its face
  fkBox,     ///< an edit, combo or list box: around its frame
  fkItem,    ///< a list row
  fkCell     ///< the grid's selected cell
};

/**
 * A theme: a palette for the system colours, colour roles, and the painters.
 * The painters take the rectangle a control would have framed and, where
 * they frame it, shrink it to what is left inside, so a control lays out the
 * same in every theme. They never free or keep the canvas.
 */
class LC_GRAPHICS_API TTheme {
 public:
  virtual ~TTheme() = default;
  /// "Classic", "Light", "Dark" or "HighContrast".
  virtual std::string Name() const = 0;
  /// Which of the built-in looks this is.
  virtual TThemeKind Kind() const = 0;
  /// True for the classic bevelled look.
  bool IsClassic() const { return Kind() == thClassic; }

  /// The RGB value of a system colour index (black outside the range).
  virtual TColor Palette(int index) const = 0;
  /// The colour of a role: a system colour or an RGB value.
  virtual TColor Role(TColorRole role) const = 0;
  /// value when it differs from the control's stored default (the user set
  /// it), otherwise the role's colour.
  TColor Pick(TColorRole role, TColor value, TColor defaultValue) const {
    return value != defaultValue ? value : Role(role);
  }

  /// The sunken box of an edit, combo box or list box: shrinks r by 2. A
  /// focused box shows its focus here in the flat themes. back: the box's
  /// inside (the control's colour); outside: the colour around the box (the
  /// parent's), for rounded corners.
  virtual void DrawBox(TCanvas* canvas, TRect& r, TColor back, const TThemeState& state, TColor outside) = 0;
  /// A push button's frame and face (face: the control's colour): shrinks r
  /// to the face's inside.
  virtual void DrawButton(TCanvas* canvas, TRect& r, TColor face, const TThemeState& state, TColor outside) = 0;
  /// A small button (spin, drop, scroll arrow, navigation) for the glyph it
  /// will carry: fills r in face and frames it; shrinks r to the inside.
  virtual void DrawSmallButton(TCanvas* canvas, TRect& r, TThemeGlyph glyph, TColor face,
                               const TThemeState& state) = 0;
  /// A panel's bevel ring: raised or lowered, width pixels; shrinks r. The
  /// canvas brush holds the panel's colour (and still does afterwards).
  virtual void DrawBevel(TCanvas* canvas, TRect& r, bool raised, int width) = 0;
  /// A glyph inside box in color; pressed shifts it as a pressed button does.
  virtual void DrawGlyph(TCanvas* canvas, const TRect& box, TThemeGlyph glyph, TColor color, bool pressed) = 0;
  /// A scroll bar's track (bar) and thumb.
  ///@{
  virtual void DrawScrollTrack(TCanvas* canvas, const TRect& bar) = 0;
  virtual void DrawScrollThumb(TCanvas* canvas, const TRect& thumb) = 0;
  ///@}
  /// A menu level's background and frame (all: the whole level).
  virtual void DrawMenu(TCanvas* canvas, const TRect& all) = 0;
  /// A menu separator inside its row.
  virtual void DrawMenuSeparator(TCanvas* canvas, const TRect& row) = 0;
  /// The background of the menu row under the mouse.
  virtual void DrawMenuHot(TCanvas* canvas, const TRect& row) = 0;
  /// A grid cell's background; leaves the brush in back.
  virtual void DrawCell(TCanvas* canvas, const TRect& r, TColor back, bool selected) = 0;
  /// The focus indicator of kind around (or inside) r.
  virtual void DrawFocus(TCanvas* canvas, const TRect& r, TFocusKind kind) = 0;
};

/// The theme every control paints with now (Classic until one is chosen).
LC_GRAPHICS_API TTheme& CurrentTheme();
/// Makes kind the current theme.
LC_GRAPHICS_API void SetCurrentTheme(TThemeKind kind);
/// The theme of a name ("Classic", "Light", "Dark", "HighContrast", any case;
/// "high-contrast" and "hc" too); false for an unknown name.
LC_GRAPHICS_API bool ThemeKindFromName(const std::string& name, TThemeKind& kind);
/// The names of the themes, Classic first.
LC_GRAPHICS_API std::vector<std::string> ThemeNames();

/// The relative luminance of a colour (0 black .. 1 white), as contrast
/// figures use it.
LC_GRAPHICS_API double RelativeLuminance(TColor color);
/// The contrast ratio of two colours, 1 .. 21.
LC_GRAPHICS_API double ContrastRatio(TColor a, TColor b);

}  // namespace plat
