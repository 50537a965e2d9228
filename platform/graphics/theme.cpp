#include "platform/graphics/theme.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace plat {

namespace {

using TPaletteArray = std::array<TColor, SystemColorCount>;
using TRoleArray = std::array<TColor, crRoleCount>;

// The classic palette: near-white button faces, mid-grey shadows and a blue
// selection. Its pixels are the ones stored forms and screenshots show.
constexpr TPaletteArray kClassicPalette = {
    RGB(200, 200, 200),  // clScrollBar
    RGB(58, 110, 165),   // clBackground
    RGB(153, 180, 209),  // clActiveCaption
    RGB(191, 205, 219),  // clInactiveCaption
    RGB(240, 240, 240),  // clMenu
    RGB(255, 255, 255),  // clWindow
    RGB(100, 100, 100),  // clWindowFrame
    RGB(0, 0, 0),        // clMenuText
    RGB(0, 0, 0),        // clWindowText
    RGB(0, 0, 0),        // clCaptionText
    RGB(180, 180, 180),  // clActiveBorder
    RGB(244, 247, 252),  // clInactiveBorder
    RGB(171, 171, 171),  // clAppWorkSpace
    RGB(0, 120, 215),    // clHighlight
    RGB(255, 255, 255),  // clHighlightText
    RGB(240, 240, 240),  // clBtnFace
    RGB(160, 160, 160),  // clBtnShadow
    RGB(109, 109, 109),  // clGrayText
    RGB(0, 0, 0),        // clBtnText
    RGB(67, 78, 84),     // clInactiveCaptionText
    RGB(255, 255, 255),  // clBtnHighlight
    RGB(105, 105, 105),  // cl3DDkShadow
    RGB(227, 227, 227),  // cl3DLight
    RGB(0, 0, 0),        // clInfoText
    RGB(255, 255, 225),  // clInfoBk
    RGB(0, 0, 0),        // index 25 has no colour
    RGB(0, 102, 204),    // clHotLight
    RGB(185, 209, 234),  // clGradientActiveCaption
    RGB(215, 228, 242),  // clGradientInactiveCaption
    RGB(0, 120, 215),    // clMenuHighlight
    RGB(240, 240, 240),  // clMenuBar
};

// The classic roles are the colours the controls always used.
constexpr TRoleArray kClassicRoles = {
    clWindow,            // crWindow
    clWindowText,        // crText
    clBtnFace,           // crButtonFace
    clBtnText,           // crButtonText
    clHighlight,         // crHighlight
    clHighlightText,     // crHighlightText
    clHighlight,         // crAccent
    clBtnShadow,         // crBorder
    clYellow,            // crLit
    clWindowText,        // crLitText
    clLime,              // crLitSelect
    clRed,               // crLitWeekend
    RGB(252, 137, 206),  // crWeekend
    clWindowText,        // crWeekendText
    clMaroon,            // crToday
    clGrayText,          // crDisabled
    clWindowFrame,       // crFocus
    clBtnFace,           // crGridLine
    clBtnFace,           // crHeader
    clBtnText,           // crHeaderText
};

// Light: neutral greys, one blue accent; text and selection colours reach a
// contrast of 4.5:1 at least.
constexpr TPaletteArray kLightPalette = {
    RGB(240, 240, 240),  // clScrollBar
    RGB(0, 95, 184),     // clBackground
    RGB(0, 95, 184),     // clActiveCaption
    RGB(235, 235, 235),  // clInactiveCaption
    RGB(252, 252, 252),  // clMenu
    RGB(255, 255, 255),  // clWindow
    RGB(120, 120, 120),  // clWindowFrame
    RGB(26, 26, 26),     // clMenuText
    RGB(26, 26, 26),     // clWindowText
    RGB(255, 255, 255),  // clCaptionText
    RGB(200, 200, 200),  // clActiveBorder
    RGB(230, 230, 230),  // clInactiveBorder
    RGB(235, 235, 235),  // clAppWorkSpace
    RGB(0, 95, 184),     // clHighlight
    RGB(255, 255, 255),  // clHighlightText
    RGB(243, 243, 243),  // clBtnFace
    RGB(200, 200, 200),  // clBtnShadow
    RGB(110, 110, 110),  // clGrayText
    RGB(26, 26, 26),     // clBtnText
    RGB(90, 90, 90),     // clInactiveCaptionText
    RGB(255, 255, 255),  // clBtnHighlight
    RGB(160, 160, 160),  // cl3DDkShadow
    RGB(230, 230, 230),  // cl3DLight
    RGB(26, 26, 26),     // clInfoText
    RGB(255, 255, 240),  // clInfoBk
    RGB(0, 0, 0),        // index 25 has no colour
    RGB(0, 95, 184),     // clHotLight
    RGB(0, 95, 184),     // clGradientActiveCaption
    RGB(235, 235, 235),  // clGradientInactiveCaption
    RGB(0, 95, 184),     // clMenuHighlight
    RGB(243, 243, 243),  // clMenuBar
};

constexpr TRoleArray kLightRoles = {
    clWindow,            // crWindow
    clWindowText,        // crText
    RGB(253, 253, 253),  // crButtonFace
    clBtnText,           // crButtonText
    clHighlight,         // crHighlight
    clHighlightText,     // crHighlightText
    RGB(0, 95, 184),     // crAccent
    RGB(180, 180, 180),  // crBorder
    RGB(255, 226, 140),  // crLit
    clWindowText,        // crLitText
    RGB(16, 124, 16),    // crLitSelect
    RGB(255, 196, 120),  // crLitWeekend
    RGB(252, 228, 236),  // crWeekend
    clWindowText,        // crWeekendText
    RGB(0, 95, 184),     // crToday
    clGrayText,          // crDisabled
    RGB(0, 95, 184),     // crFocus
    clWindow,            // crGridLine
    clWindow,            // crHeader
    clGrayText,          // crHeaderText
};

constexpr TPaletteArray kDarkPalette = {
    RGB(50, 50, 54),     // clScrollBar
    RGB(20, 20, 22),     // clBackground
    RGB(0, 100, 200),    // clActiveCaption
    RGB(45, 45, 48),     // clInactiveCaption
    RGB(40, 40, 44),     // clMenu
    RGB(30, 30, 32),     // clWindow
    RGB(140, 140, 150),  // clWindowFrame
    RGB(235, 235, 235),  // clMenuText
    RGB(235, 235, 235),  // clWindowText
    RGB(255, 255, 255),  // clCaptionText
    RGB(80, 80, 86),     // clActiveBorder
    RGB(60, 60, 64),     // clInactiveBorder
    RGB(24, 24, 26),     // clAppWorkSpace
    RGB(0, 100, 200),    // clHighlight
    RGB(255, 255, 255),  // clHighlightText
    RGB(44, 44, 48),     // clBtnFace
    RGB(80, 80, 86),     // clBtnShadow
    RGB(150, 150, 156),  // clGrayText
    RGB(235, 235, 235),  // clBtnText
    RGB(170, 170, 170),  // clInactiveCaptionText
    RGB(70, 70, 76),     // clBtnHighlight
    RGB(20, 20, 22),     // cl3DDkShadow
    RGB(60, 60, 64),     // cl3DLight
    RGB(235, 235, 235),  // clInfoText
    RGB(50, 50, 40),     // clInfoBk
    RGB(0, 0, 0),        // index 25 has no colour
    RGB(100, 170, 255),  // clHotLight
    RGB(0, 100, 200),    // clGradientActiveCaption
    RGB(45, 45, 48),     // clGradientInactiveCaption
    RGB(0, 100, 200),    // clMenuHighlight
    RGB(44, 44, 48),     // clMenuBar
};

constexpr TRoleArray kDarkRoles = {
    clWindow,            // crWindow
    clWindowText,        // crText
    RGB(58, 58, 62),     // crButtonFace
    clBtnText,           // crButtonText
    clHighlight,         // crHighlight
    clHighlightText,     // crHighlightText
    RGB(100, 170, 255),  // crAccent
    RGB(90, 90, 96),     // crBorder
    RGB(110, 84, 0),     // crLit
    clWindowText,        // crLitText
    RGB(0, 110, 70),     // crLitSelect
    RGB(130, 60, 20),    // crLitWeekend
    RGB(64, 36, 52),     // crWeekend
    clWindowText,        // crWeekendText
    RGB(100, 170, 255),  // crToday
    clGrayText,          // crDisabled
    RGB(100, 170, 255),  // crFocus
    clWindow,            // crGridLine
    clWindow,            // crHeader
    clGrayText,          // crHeaderText
};

constexpr TPaletteArray kHighContrastPalette = {
    RGB(0, 0, 0),        // clScrollBar
    RGB(0, 0, 0),        // clBackground
    RGB(0, 255, 255),    // clActiveCaption
    RGB(0, 0, 0),        // clInactiveCaption
    RGB(0, 0, 0),        // clMenu
    RGB(0, 0, 0),        // clWindow
    RGB(255, 255, 255),  // clWindowFrame
    RGB(255, 255, 255),  // clMenuText
    RGB(255, 255, 255),  // clWindowText
    RGB(0, 0, 0),        // clCaptionText
    RGB(255, 255, 255),  // clActiveBorder
    RGB(166, 166, 166),  // clInactiveBorder
    RGB(0, 0, 0),        // clAppWorkSpace
    RGB(0, 255, 255),    // clHighlight
    RGB(0, 0, 0),        // clHighlightText
    RGB(0, 0, 0),        // clBtnFace
    RGB(255, 255, 255),  // clBtnShadow
    RGB(166, 166, 166),  // clGrayText
    RGB(255, 255, 255),  // clBtnText
    RGB(166, 166, 166),  // clInactiveCaptionText
    RGB(255, 255, 255),  // clBtnHighlight
    RGB(255, 255, 255),  // cl3DDkShadow
    RGB(255, 255, 255),  // cl3DLight
    RGB(255, 255, 255),  // clInfoText
    RGB(0, 0, 0),        // clInfoBk
    RGB(0, 0, 0),        // index 25 has no colour
    RGB(255, 255, 0),    // clHotLight
    RGB(0, 255, 255),    // clGradientActiveCaption
    RGB(0, 0, 0),        // clGradientInactiveCaption
    RGB(0, 255, 255),    // clMenuHighlight
    RGB(0, 0, 0),        // clMenuBar
};

constexpr TRoleArray kHighContrastRoles = {
    clWindow,            // crWindow
    clWindowText,        // crText
    RGB(0, 0, 0),        // crButtonFace
    clBtnText,           // crButtonText
    clHighlight,         // crHighlight
    clHighlightText,     // crHighlightText
    RGB(0, 255, 255),    // crAccent (the focus alone is yellow)
    RGB(255, 255, 255),  // crBorder
    RGB(255, 255, 0),    // crLit
    RGB(0, 0, 0),        // crLitText
    RGB(0, 255, 0),      // crLitSelect
    RGB(255, 170, 0),    // crLitWeekend
    RGB(90, 0, 90),      // crWeekend
    clWindowText,        // crWeekendText
    RGB(255, 255, 0),    // crToday
    clGrayText,          // crDisabled
    RGB(255, 255, 0),    // crFocus
    clWindow,            // crGridLine
    clWindow,            // crHeader
    clWindowText,        // crHeaderText
};

// A colour part way (t of 1) from a to b, both resolved to RGB.
TColor Mix(TColor a, TColor b, double t) {
  TColor x = ColorToRGB(a), y = ColorToRGB(b);
  auto m = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
  return RGB(m(GetRValue(x), GetRValue(y)), m(GetGValue(x), GetGValue(y)), m(GetBValue(x), GetBValue(y)));
}

void Fill(TCanvas* c, const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(color);
  c->FillRect(r);
}

TRect Inset(const TRect& r, int d) { return {r.Left + d, r.Top + d, r.Right - d, r.Bottom - d}; }

// Paints the ring of width d just inside r (the corners a rounded shape
// leaves) in color.
void FillRing(TCanvas* c, const TRect& r, int d, TColor color) {
  if (color == clNone || r.IsEmpty()) return;
  Fill(c, {r.Left, r.Top, r.Right, std::min(r.Bottom, r.Top + d)}, color);
  Fill(c, {r.Left, std::max(r.Top, r.Bottom - d), r.Right, r.Bottom}, color);
  Fill(c, {r.Left, r.Top, std::min(r.Right, r.Left + d), r.Bottom}, color);
  Fill(c, {std::max(r.Left, r.Right - d), r.Top, r.Right, r.Bottom}, color);
}

// ---------------------------------------------------------------- Classic

class TClassicTheme : public TTheme {
 public:
  std::string Name() const override { return "Classic"; }
  TThemeKind Kind() const override { return thClassic; }
  TColor Palette(int index) const override { return kClassicPalette[static_cast<std::size_t>(index)]; }
  TColor Role(TColorRole role) const override { return kClassicRoles[static_cast<std::size_t>(role)]; }

  void DrawBox(TCanvas* canvas, TRect& r, TColor, const TThemeState&, TColor) override {
    DrawEdge(canvas, r, EDGE_SUNKEN);
  }

  void DrawButton(TCanvas* c, TRect& r, TColor face, const TThemeState& state, TColor) override {
    // The default button (and the focused one) wears a dark outer frame.
    if (state.Default || state.Focused) {
      c->GetBrush()->SetColor(clWindowFrame);
      c->FrameRect(r);
      r = Inset(r, 1);
    }
    if (state.Down) {
      c->GetBrush()->SetColor(clBtnShadow);
      c->FrameRect(r);
      r = Inset(r, 1);
    } else {
      DrawEdge(c, r, EDGE_RAISED);
    }
    if (r.IsEmpty()) return;
    Fill(c, r, face);
  }

  void DrawSmallButton(TCanvas* c, TRect& r, TThemeGlyph glyph, TColor face, const TThemeState& state) override {
    Fill(c, r, face);
    if (!state.Down) DrawEdge(c, r, EDGE_RAISED);
    else if (glyph == tgDropDown) Frame3D(c, r, clBtnShadow, clBtnShadow, 1);
    else DrawEdge(c, r, BDR_SUNKENOUTER);
  }

  void DrawBevel(TCanvas* canvas, TRect& r, bool raised, int width) override {
    Frame3D(canvas, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, width);
  }

  void DrawGlyph(TCanvas* c, const TRect& b, TThemeGlyph glyph, TColor color, bool pressed) override {
    const int shift = pressed ? 1 : 0;
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(color);
    c->GetPen()->SetColor(color);
    switch (glyph) {
      case tgSpinUp:
      case tgSpinDown: {
        int cx = (b.Left + b.Right) / 2 + shift, cy = (b.Top + b.Bottom) / 2 + shift;
        int half = std::max(1, std::min(b.Width() / 4, b.Height() / 2));
        int top = cy - half / 2, bottom = top + half;
        if (glyph == tgSpinUp) c->Polygon({{cx - half, bottom}, {cx + half, bottom}, {cx, top}});
        else c->Polygon({{cx - half, top}, {cx + half, top}, {cx, bottom}});
        break;
      }
      case tgScrollUp:
      case tgScrollDown: {
        int cx = b.Left + b.Width() / 2, cy = b.Top + b.Height() / 2;
        if (glyph == tgScrollUp) c->Polygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}});
        else c->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
        break;
      }
      case tgDropDown: {
        // Four rows at the default size, more as the button grows with the font.
        int rows = std::max(4, std::min(b.Width(), b.Height()) / 4);
        int cx = b.Left + b.Width() / 2 + shift, cy = b.Top + b.Height() / 2 + shift - (rows - 4) / 2;
        for (int i = 0; i < rows; ++i) c->FillRect(Rect(cx - rows + 1 + i, cy - 1 + i, cx + rows - i, cy + i));
        break;
      }
      case tgSubMenu: {
        const int ax = b.Right - 4, cy = (b.Top + b.Bottom) / 2;
        c->Polygon({{ax - 4, cy - 4}, {ax, cy}, {ax - 4, cy + 4}});
        break;
      }
      case tgCheck:
      case tgRadio: {
        const std::string mark = glyph == tgRadio ? "\xE2\x97\x8F" : "\xE2\x9C\x93";  // a bullet, a tick
        c->GetBrush()->SetStyle(bsClear);
        c->GetFont()->SetColor(color);
        c->TextOut(b.Left + (b.Width() - c->TextWidth(mark)) / 2, b.Top, mark);
        break;
      }
      case tgPrevious:
      case tgNext: {
        const int s = std::min(b.Width(), b.Height());
        const int x = b.Left, y = b.Top;
        c->GetPen()->SetColor(clGray);
        if (glyph == tgPrevious) c->Polygon({{x + 3, y + s / 2 - 1}, {x + 10, y}, {x + 10, y + s - 2}});
        else c->Polygon({{x + 10, y + s / 2 - 1}, {x + 3, y}, {x + 3, y + s - 2}});
        break;
      }
      case tgFirst:
      case tgLast:
      case tgPlus:
      case tgMinus:
      case tgPencil:
      case tgCross:
      case tgRefresh: DrawRecordGlyph(c, b, glyph, color); break;
    }
  }

  // The data navigator's glyphs: fixed pixel shapes about the box's centre.
  static void DrawRecordGlyph(TCanvas* c, const TRect& r, TThemeGlyph glyph, TColor ink) {
    const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    auto left = [&](int x) { c->Polygon({{x + 4, cy - 4}, {x + 4, cy + 4}, {x, cy}}); };
    auto right = [&](int x) { c->Polygon({{x - 4, cy - 4}, {x - 4, cy + 4}, {x, cy}}); };
    switch (glyph) {
      case tgFirst:
        c->FillRect({cx - 5, cy - 4, cx - 3, cy + 5});
        left(cx - 2);
        break;
      case tgLast:
        right(cx + 2);
        c->FillRect({cx + 3, cy - 4, cx + 5, cy + 5});
        break;
      case tgPlus:
        c->FillRect({cx - 5, cy - 1, cx + 6, cy + 1});
        c->FillRect({cx - 1, cy - 5, cx + 1, cy + 6});
        break;
      case tgMinus: c->FillRect({cx - 5, cy - 1, cx + 6, cy + 1}); break;
      case tgPencil:
        c->Polygon({{cx - 4, cy + 4}, {cx - 4, cy + 1}, {cx + 2, cy - 5}, {cx + 5, cy - 2}, {cx - 1, cy + 4}});
        break;
      case tgCross:
        c->GetPen()->SetWidth(2);
        c->MoveTo(cx - 4, cy - 4);
        c->LineTo(cx + 4, cy + 4);
        c->MoveTo(cx + 4, cy - 4);
        c->LineTo(cx - 4, cy + 4);
        c->GetPen()->SetWidth(1);
        break;
      case tgRefresh:
        c->GetBrush()->SetStyle(bsClear);
        c->Ellipse(cx - 5, cy - 5, cx + 6, cy + 6);
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect({cx, cy - 6, cx + 7, cy});
        c->GetBrush()->SetColor(ink);
        c->Polygon({{cx, cy - 8}, {cx, cy - 2}, {cx + 4, cy - 5}});
        break;
      default: break;
    }
  }

  void DrawScrollTrack(TCanvas* c, const TRect& bar) override { Fill(c, bar, clScrollBar); }
  void DrawScrollThumb(TCanvas* c, const TRect& thumb) override {
    TRect t = thumb;
    Fill(c, t, clBtnFace);
    DrawEdge(c, t, EDGE_RAISED);
  }

  void DrawMenu(TCanvas* c, const TRect& all) override {
    Fill(c, all, clMenu);
    c->GetBrush()->SetColor(clBtnShadow);
    c->FrameRect(all);
  }
  void DrawMenuSeparator(TCanvas* c, const TRect& r) override {
    const int y = (r.Top + r.Bottom) / 2;
    Fill(c, Rect(r.Left + 2, y - 1, r.Right - 2, y), clBtnShadow);
    Fill(c, Rect(r.Left + 2, y, r.Right - 2, y + 1), clBtnHighlight);
  }
  void DrawMenuHot(TCanvas* c, const TRect& r) override { Fill(c, r, clHighlight); }

  void DrawCell(TCanvas* c, const TRect& r, TColor back, bool) override { Fill(c, r, back); }

  void DrawFocus(TCanvas* c, const TRect& r, TFocusKind kind) override {
    switch (kind) {
      case fkButton:
      case fkItem: {
        TBrushStyle style = c->GetBrush()->GetStyle();
        c->GetBrush()->SetStyle(bsClear);
        c->GetPen()->SetColor(kind == fkButton ? clWindowFrame : clHighlightText);
        c->GetPen()->SetStyle(psDot);
        c->Rectangle(kind == fkButton ? Inset(r, 2) : r);
        c->GetPen()->SetStyle(psSolid);
        c->GetBrush()->SetStyle(style);
        break;
      }
      case fkCell: {
        // One pixel inside the cell, every other pixel inverted: it shows on
        // any cell colour a descendant paints.
        TRect f = Inset(r, 1);
        if (f.Width() < 2 || f.Height() < 2) return;
        auto dot = [&](int x, int y) {
          if ((x + y) % 2 != 0) return;
          TColor p = c->GetPixel(x, y);
          if (p != clNone) c->SetPixel(x, y, static_cast<TColor>(ColorToRGB(p) ^ 0x00FFFFFF));
        };
        for (int x = f.Left; x < f.Right; ++x) {
          dot(x, f.Top);
          dot(x, f.Bottom - 1);
        }
        for (int y = f.Top + 1; y < f.Bottom - 1; ++y) {
          dot(f.Left, y);
          dot(f.Right - 1, y);
        }
        break;
      }
      case fkBox: break;  // a classic box shows its focus by its caret or selection
    }
  }
};

// ---------------------------------------------------------------- flat themes

// Light, Dark and HighContrast: one painter over three colour sets. Flat
// faces, rounded corners, one-pixel borders, antialiased glyphs, and a focus
// ring two pixels wide in the focus colour.
class TFlatTheme : public TTheme {
 public:
  TFlatTheme(std::string name, TThemeKind kind, const TPaletteArray& palette, const TRoleArray& roles)
      : FName(std::move(name)), FKind(kind), FPalette(palette), FRoles(roles) {}
  std::string Name() const override { return FName; }
  TThemeKind Kind() const override { return FKind; }
  TColor Palette(int index) const override { return FPalette[static_cast<std::size_t>(index)]; }
  TColor Role(TColorRole role) const override { return FRoles[static_cast<std::size_t>(role)]; }

  static constexpr double kRadius = 3.5;
  static constexpr int kFocusWidth = 2;

  // A rounded box: outside (when given) in the corners the rounding leaves,
  // the inside filled pixel-exact, the ring with antialiased corners.
  static void Shape(TCanvas* c, const TRect& box, TColor outside, TColor fill, TColor outline, int width) {
    if (box.IsEmpty()) return;
    FillRing(c, box, 1, outside);
    if (fill != clNone) Fill(c, Inset(box, 1), fill);
    c->SmoothRoundRect(box, kRadius, clNone, outline, width);
  }

  void DrawBox(TCanvas* c, TRect& r, TColor back, const TThemeState& state, TColor outside) override {
    TRect box = r;
    if (box.IsEmpty()) return;
    TColor border = state.Enabled ? Role(crBorder) : Mix(Role(crBorder), back, 0.5);
    // The control painted its inside in back already.
    if (state.Focused) Shape(c, box, outside, clNone, Role(crFocus), kFocusWidth);
    else Shape(c, box, outside, clNone, border, 1);
    r = Inset(r, 2);
  }

  void DrawButton(TCanvas* c, TRect& r, TColor face, const TThemeState& state, TColor outside) override {
    TRect box = r;
    if (box.IsEmpty()) return;
    TColor f = face == clBtnFace ? Role(crButtonFace) : face;
    if (state.Down) f = Mix(f, Role(crBorder), 0.45);
    TColor border = state.Default ? Role(crAccent) : Role(crBorder);
    if (!state.Enabled) border = Mix(border, f, 0.5);
    if (state.Focused) Shape(c, box, outside, f, Role(crFocus), kFocusWidth);
    else Shape(c, box, outside, f, border, 1);
    r = Inset(r, 2);
  }

  void DrawSmallButton(TCanvas* c, TRect& r, TThemeGlyph glyph, TColor face, const TThemeState& state) override {
    TColor f = face == clBtnFace ? Role(crButtonFace) : face;
    if (state.Down) f = Mix(f, Role(crBorder), 0.45);
    if (glyph == tgPrevious || glyph == tgNext) {
      // A navigation button stands alone: rounded, with a border.
      Shape(c, r, clNone, f, Role(crBorder), 1);
    } else {
      Fill(c, r, f);
    }
    r = Inset(r, 1);
  }

  void DrawBevel(TCanvas* c, TRect& r, bool raised, int width) override {
    // Flat: a raised panel is one with the form (its ring in the panel's
    // own colour, the brush it paints with); a lowered one keeps a line.
    const TColor face = c->GetBrush()->GetColor();
    const TColor line = raised ? face : Role(crBorder);
    for (int i = 0; i < width && !r.IsEmpty(); ++i) {
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(line);
      c->FrameRect(r);
      r = Inset(r, 1);
    }
    c->GetBrush()->SetColor(face);
  }

  void DrawGlyph(TCanvas* c, const TRect& b, TThemeGlyph glyph, TColor color, bool) override {
    if (b.IsEmpty()) return;
    const double cx = (b.Left + b.Right) / 2.0, cy = (b.Top + b.Bottom) / 2.0;
    const double s = std::min(b.Width(), b.Height());
    // A chevron: its arms a quarter of the box, the stroke a ninth (1.5 px at least).
    const double a = std::max(2.0, s * 0.22);
    const double w = std::max(1.5, s / 9.0);
    switch (glyph) {
      case tgSpinUp:
      case tgScrollUp:
        c->SmoothPolyline({{cx - a, cy + a / 2}, {cx, cy - a / 2}, {cx + a, cy + a / 2}}, color, w);
        break;
      case tgSpinDown:
      case tgScrollDown:
      case tgDropDown:
        c->SmoothPolyline({{cx - a, cy - a / 2}, {cx, cy + a / 2}, {cx + a, cy - a / 2}}, color, w);
        break;
      case tgPrevious:
        c->SmoothPolyline({{cx + a / 2, cy - a}, {cx - a / 2, cy}, {cx + a / 2, cy + a}}, color, w);
        break;
      case tgNext:
        c->SmoothPolyline({{cx - a / 2, cy - a}, {cx + a / 2, cy}, {cx - a / 2, cy + a}}, color, w);
        break;
      case tgFirst:
        c->SmoothPolyline({{cx - a * 0.8, cy - a}, {cx - a * 0.8, cy + a}}, color, w);
        c->SmoothPolyline({{cx + a * 0.7, cy - a}, {cx - a * 0.3, cy}, {cx + a * 0.7, cy + a}}, color, w);
        break;
      case tgLast:
        c->SmoothPolyline({{cx + a * 0.8, cy - a}, {cx + a * 0.8, cy + a}}, color, w);
        c->SmoothPolyline({{cx - a * 0.7, cy - a}, {cx + a * 0.3, cy}, {cx - a * 0.7, cy + a}}, color, w);
        break;
      case tgPlus:
        c->SmoothPolyline({{cx - a, cy}, {cx + a, cy}}, color, w);
        c->SmoothPolyline({{cx, cy - a}, {cx, cy + a}}, color, w);
        break;
      case tgMinus: c->SmoothPolyline({{cx - a, cy}, {cx + a, cy}}, color, w); break;
      case tgPencil:
        c->SmoothPolyline({{cx - a * 0.8, cy + a * 0.8}, {cx + a * 0.8, cy - a * 0.8}}, color, w * 2.2);
        break;
      case tgCross:
        c->SmoothPolyline({{cx - a * 0.8, cy - a * 0.8}, {cx + a * 0.8, cy + a * 0.8}}, color, w);
        c->SmoothPolyline({{cx + a * 0.8, cy - a * 0.8}, {cx - a * 0.8, cy + a * 0.8}}, color, w);
        break;
      case tgRefresh: {
        // Three quarters of a circle, ending in an arrow head.
        std::vector<TPointF> arc;
        const double rr = a * 0.9;
        for (int i = 0; i <= 16; ++i) {
          const double t = -0.25 * 3.14159265358979 + i * (1.5 * 3.14159265358979 / 16);
          arc.push_back({cx + rr * std::cos(t), cy + rr * std::sin(t)});
        }
        c->SmoothPolyline(arc, color, w);
        const TPointF end = arc.front();
        c->SmoothPolygon({{end.X - w * 1.6, end.Y - w * 1.4}, {end.X + w * 1.8, end.Y - w * 1.2}, {end.X, end.Y + w * 1.8}},
                         color);
        break;
      }
      case tgSubMenu: {
        // At the right of its box, as tall as a third of the row.
        const double h = std::max(2.5, b.Height() / 6.0);
        const double x = b.Right - 5.0;
        c->SmoothPolyline({{x - h, cy - h}, {x, cy}, {x - h, cy + h}}, color, std::max(1.5, h / 2.5));
        break;
      }
      case tgCheck: {
        const double k = std::max(3.0, std::min(b.Width(), b.Height()) * 0.3);
        c->SmoothPolyline({{cx - k, cy}, {cx - k / 3, cy + k * 0.66}, {cx + k, cy - k * 0.66}}, color,
                          std::max(1.5, k / 3));
        break;
      }
      case tgRadio: {
        const double k = std::max(2.0, std::min(b.Width(), b.Height()) * 0.16);
        TRect dot = Rect(static_cast<int>(std::lround(cx - k)), static_cast<int>(std::lround(cy - k)),
                         static_cast<int>(std::lround(cx + k)), static_cast<int>(std::lround(cy + k)));
        c->SmoothRoundRect(dot, k, color, clNone, 0);
        break;
      }
    }
  }

  void DrawScrollTrack(TCanvas* c, const TRect& bar) override { Fill(c, bar, clScrollBar); }
  void DrawScrollThumb(TCanvas* c, const TRect& thumb) override {
    TRect t = Inset(thumb, 2);
    Fill(c, thumb, clScrollBar);
    c->SmoothRoundRect(t, std::min(t.Width(), t.Height()) / 2.0, Mix(clScrollBar, clBtnText, 0.35), clNone, 0);
  }

  void DrawMenu(TCanvas* c, const TRect& all) override {
    Fill(c, all, clMenu);
    c->GetBrush()->SetColor(Role(crBorder));
    c->FrameRect(all);
  }
  void DrawMenuSeparator(TCanvas* c, const TRect& r) override {
    const int y = (r.Top + r.Bottom) / 2;
    Fill(c, Rect(r.Left + 6, y, r.Right - 6, y + 1), Role(crBorder));
  }
  void DrawMenuHot(TCanvas* c, const TRect& r) override {
    Fill(c, r, clMenu);
    c->SmoothRoundRect(Rect(r.Left + 2, r.Top, r.Right - 2, r.Bottom), kRadius, clHighlight, clNone, 0);
  }

  void DrawCell(TCanvas* c, const TRect& r, TColor back, bool selected) override {
    if (!selected) {
      Fill(c, r, back);
      return;
    }
    Fill(c, r, Role(crWindow));
    c->SmoothRoundRect(r, kRadius, back, clNone, 0);
    // A descendant that paints over the cell takes the brush as it found it.
    c->GetBrush()->SetColor(back);
  }

  void DrawFocus(TCanvas* c, const TRect& r, TFocusKind kind) override {
    // Boxes and buttons draw their ring with their frame; a list shows it on
    // its box.
    if (kind != fkCell) return;
    // Inside the selected cell, one pixel in, in the selection's text colour:
    // the selection itself lies on both sides of it.
    TRect f = Inset(r, 1);
    if (f.Width() < 2 * kFocusWidth + 1 || f.Height() < 2 * kFocusWidth + 1) return;
    c->SmoothRoundRect(f, kRadius - 1, clNone, Role(crHighlightText), kFocusWidth);
  }

 private:
  std::string FName;
  TThemeKind FKind;
  TPaletteArray FPalette;
  TRoleArray FRoles;
};

TTheme& ThemeOf(TThemeKind kind) {
  static TClassicTheme classic;
  static TFlatTheme light("Light", thLight, kLightPalette, kLightRoles);
  static TFlatTheme dark("Dark", thDark, kDarkPalette, kDarkRoles);
  static TFlatTheme high("HighContrast", thHighContrast, kHighContrastPalette, kHighContrastRoles);
  switch (kind) {
    case thLight: return light;
    case thDark: return dark;
    case thHighContrast: return high;
    case thClassic: break;
  }
  return classic;
}

TTheme* gCurrent = nullptr;

}  // namespace

TTheme& CurrentTheme() { return gCurrent ? *gCurrent : ThemeOf(thClassic); }

void SetCurrentTheme(TThemeKind kind) { gCurrent = &ThemeOf(kind); }

bool ThemeKindFromName(const std::string& name, TThemeKind& kind) {
  std::string n;
  for (char ch : name)
    if (ch != '-' && ch != '_' && ch != ' ') n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (n == "classic") kind = thClassic;
  else if (n == "light") kind = thLight;
  else if (n == "dark") kind = thDark;
  else if (n == "highcontrast" || n == "hc") kind = thHighContrast;
  else return false;
  return true;
}

std::vector<std::string> ThemeNames() { return {"Classic", "Light", "Dark", "HighContrast"}; }

TColor ThemeColor(int index) {
  if (index < 0 || index >= SystemColorCount) return clBlack;
  return CurrentTheme().Palette(index);
}

double RelativeLuminance(TColor color) {
  TColor rgb = ColorToRGB(color);
  auto lin = [](int v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(GetRValue(rgb)) + 0.7152 * lin(GetGValue(rgb)) + 0.0722 * lin(GetBValue(rgb));
}

double ContrastRatio(TColor a, TColor b) {
  double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  if (canvas == nullptr) return;
  TBrush saved;
  saved.Assign(canvas->GetBrush());
  TBrush* brush = canvas->GetBrush();
  brush->SetStyle(bsSolid);
  for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
    const TRect& r = rect;
    brush->SetColor(topColor);
    canvas->FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
    canvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
    brush->SetColor(bottomColor);
    canvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    canvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    rect = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
  brush->Assign(&saved);
}

void DrawEdge(TCanvas* canvas, TRect& rect, unsigned edge) {
  if (edge & BDR_RAISEDOUTER) Frame3D(canvas, rect, cl3DLight, cl3DDkShadow, 1);
  else if (edge & BDR_SUNKENOUTER) Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
  if (edge & BDR_RAISEDINNER) Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
  else if (edge & BDR_SUNKENINNER) Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
}

}  // namespace plat
