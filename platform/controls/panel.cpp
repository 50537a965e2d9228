/*
 * Keeps the frame settings of a bevelled container, insets its aligned children by them and draws
 * frame, face and caption. The bevel and border setters skip an unchanged value and otherwise pass
 * through FrameChanged, which lays the children out again and repaints; the alignment setter only
 * repaints. GetAlignRect and Paint must count the same rings, or children would cover the frame or
 * leave a gap. Static initialisers at the end register the enum types and then the classes with
 * their properties.
 */
#include "platform/controls/panel.h"

#include <algorithm>

#include "platform/classes/properties.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"

namespace plat {

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(GetControlStyle() + TControlStyle{csAcceptsControls, csOpaque});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut cut) {
  if (cut == FBevelInner) return;
  FBevelInner = cut;
  FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut cut) {
  if (cut == FBevelOuter) return;
  FBevelOuter = cut;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(int width) {
  // Thrown before anything is stored, so a refused value leaves the panel as it was.
  if (width < 1) throw ERangeError("BevelWidth must be at least 1 (" + std::to_string(width) + ")");
  // Limited before the comparison, so setting the same oversized value twice counts as no change.
  width = std::min(width, kMaxCoord);
  if (width == FBevelWidth) return;
  FBevelWidth = width;
  FrameChanged();
}

void TCustomPanel::SetBorderWidth(int width) {
  // Zero is allowed here and means no border; a bevel is switched off by bvNone, not by its width.
  if (width < 0) throw ERangeError("BorderWidth must not be negative (" + std::to_string(width) + ")");
  width = std::min(width, kMaxCoord);
  if (width == FBorderWidth) return;
  FBorderWidth = width;
  FrameChanged();
}

void TCustomPanel::FrameChanged() {
  Realign();
  Invalidate();
}

// With both bevels on, BevelWidth 2 and BorderWidth 3, the inset is 3 + 2 + 2 = 7, and a client
// area of 185 by 41 leaves 171 by 27.
TRect TCustomPanel::GetAlignRect() const {
  TRect r = GetClientRect();
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  r = {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
  // A frame wider than the panel gives an empty rectangle, not one with its sides swapped.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

namespace {

// Takes r by reference so that each ring can leave the next one the space inside it; bvNone leaves
// it whole.
void Bevel(TCanvas* canvas, TRect& r, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  CurrentTheme().DrawBevel(canvas, r, cut == bvRaised, width);
}

}  // namespace

void TCustomPanel::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  Bevel(canvas, r, FBevelOuter, FBevelWidth);
  // The same colour on both edges makes the border a flat band in the face colour.
  Frame3D(canvas, r, GetColor(), GetColor(), FBorderWidth);
  Bevel(canvas, r, FBevelInner, FBevelWidth);
  if (r.IsEmpty()) return;
  canvas->GetBrush()->SetColor(GetColor());
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  const std::string& caption = GetCaption();
  if (caption.empty()) return;
  canvas->GetBrush()->SetStyle(bsClear);
  if (!GetEnabled()) canvas->GetFont()->SetColor(CurrentTheme().Role(crDisabled));
  int tw = canvas->TextWidth(caption);
  int th = canvas->TextHeight(caption);
  int x = r.Left;
  // A caption wider than the face starts left of it: a width of 100 and a text of 140 give r.Left
  // - 20, so both ends are cut alike.
  if (FAlignment == taCenter) x = r.Left + (r.Width() - tw) / 2;
  else if (FAlignment == taRightJustify) x = r.Right - tw;
  canvas->TextRect(r, x, r.Top + (r.Height() - th) / 2, caption);
}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}

// Registered before the classes below (same file, so in this order); another
// control that registers TAlignment as well registers the same identifiers.
static const bool kPanelTypes = [] {
  // The names stand in the order of the enum's values, so a new bevel goes into both lists at the
  // same place.
  RegisterEnumType<TBevelCut>("TBevelCut", {"bvNone", "bvLowered", "bvRaised"});
  RegisterEnumType<TAlignment>("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  return true;
}();

static const TClassInfo& kCustomPanelInfo = DeclareClass<TCustomPanel, TCustomControl>("TCustomPanel");

// Each Default repeats the value a new panel starts with, from the field initialisers or the
// constructor; change the two together. Color is stored only while it does not follow the
// parent's.
static const TClassInfo& kPanelInfo =
    DeclareClass<TPanel, TCustomPanel>("TPanel")
      .Property("Alignment", &TPanel::GetAlignment, &TPanel::SetAlignment)
      .Default(static_cast<int>(taCenter))
      .Property("BevelInner", &TPanel::GetBevelInner, &TPanel::SetBevelInner)
      .Default(static_cast<int>(bvNone))
      .Property("BevelOuter", &TPanel::GetBevelOuter, &TPanel::SetBevelOuter)
      .Default(static_cast<int>(bvRaised))
      .Property("BevelWidth", &TPanel::GetBevelWidth, &TPanel::SetBevelWidth)
      .Default(1)
      .Property("BorderWidth", &TPanel::GetBorderWidth, &TPanel::SetBorderWidth)
      .Default(0)
      .Property("Color", &TPanel::GetColor, &TPanel::SetColor)
      .Type("TColor")
      .Default(static_cast<int>(clBtnFace))
      .StoredIf([](const TPanel* p) { return !p->GetParentColor(); })
      .Property("ParentColor", &TPanel::GetParentColor, &TPanel::SetParentColor)
      .Default(TValue(false))
      .Creatable();

}  // namespace plat
