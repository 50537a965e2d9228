/*
 * Checks fonts, pens and brushes through their setters, getters and change events; one test also
 * measures text on a canvas. A font's Size in points and Height in pixels are two views of one
 * value, tied by a pixel density that outlives the single font. Apart from the density cases, the
 * expected numbers hold at 96 pixels per inch, so a test that alters the density has to put it
 * back. Nonsense values must throw and leave the object as it was, while oversized heights and
 * sizes are clamped.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "platform/classes/properties.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"

namespace plat {
namespace {

TEST(Font, DefaultsAreTheDefaultFace) {
  TFont f;
  EXPECT_EQ(f.GetName(), "DejaVu Sans");
  EXPECT_EQ(f.GetSize(), 8);
  EXPECT_EQ(f.GetHeight(), -11);
  EXPECT_EQ(f.GetColor(), clWindowText);
  EXPECT_TRUE(f.GetStyle().Empty());
}

TEST(Font, SizeAndHeightConvertAtThePixelDensity) {
  struct Case {
    int ppi, size, height;
  };
  // The height is size * ppi / 72 rounded to the nearest pixel and negated: 8 points at 96 give
  // 10.67, hence -11, and 11 * 72 / 96 = 8.25 goes back to 8.
  const Case cases[] = {{96, 8, -11}, {96, 9, -12}, {96, 10, -13}, {96, 12, -16}, {96, 72, -96}, {120, 8, -13},
                        {144, 10, -20}};
  for (const Case& c : cases) {
    SetPixelsPerInch(c.ppi);
    TFont f;
    f.SetSize(c.size);
    EXPECT_EQ(f.GetHeight(), c.height) << c.ppi << " ppi, " << c.size << " pt";
    EXPECT_EQ(f.GetSize(), c.size) << c.ppi << " ppi, " << c.size << " pt";
  }
  SetPixelsPerInch(96);
  // Every integer size survives the trip through Height.
  TFont f;
  // A point is 4/3 pixel here, so rounding moves a height by at most 1/3 pixel, or 1/4 point, and
  // the way back rounds to the same size.
  for (int size = 1; size <= 100; ++size) {
    f.SetSize(size);
    EXPECT_EQ(f.GetSize(), size);
  }
  EXPECT_THROW(SetPixelsPerInch(0), ERangeError);
  EXPECT_EQ(GetPixelsPerInch(), 96);
}

TEST(Font, OnChangeFiresOnRealChangesOnlyAndOnceForAssign) {
  TFont f;
  int changes = 0;
  f.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &f);
    ++changes;
  };
  // A new font already holds these four values, so none of the setters may notify.
  f.SetSize(8);
  f.SetName("DejaVu Sans");
  f.SetColor(clWindowText);
  f.SetStyle({});
  EXPECT_EQ(changes, 0);
  f.SetSize(9);
  f.SetStyle({fsBold, fsItalic});
  EXPECT_EQ(changes, 2);

  TFont other;
  other.SetName("DejaVu Serif");
  other.SetSize(14);
  other.SetColor(clRed);
  changes = 0;
  // Name, size, colour and style all differ at this point, yet copying them must end in a single
  // notification.
  f.Assign(&other);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(f.Equals(other));
  f.Assign(&other);
  f.Assign(nullptr);
  EXPECT_EQ(changes, 1);
}

TEST(Font, NonsenseValuesAreRefusedAndChangeNothing) {
  TFont f;
  EXPECT_THROW(f.SetSize(0), ERangeError);
  EXPECT_THROW(f.SetHeight(0), ERangeError);
  EXPECT_THROW(f.SetName(" "), EConvertError);
  EXPECT_EQ(f.GetHeight(), -11);
  EXPECT_EQ(f.GetName(), "DejaVu Sans");
}

// Heights of either sign give a positive Size that sets a font again; heights
// and sizes past the documented range take its end.
TEST(Font, HeightsOfEitherSignAndTheirRange) {
  const struct {
    int Height;
    int Size;
  } heights[] = {{-11, 8}, {11, 8}, {-1, 1}, {1, 1}, {-MaxFontHeight, 3072}, {MaxFontHeight, 3072}};
  for (const auto& h : heights) {
    TFont f;
    f.SetHeight(h.Height);
    EXPECT_EQ(f.GetSize(), h.Size) << h.Height;
    EXPECT_EQ(f.GetPixelHeight(), std::abs(h.Height));
    TFont again;
    again.SetSize(f.GetSize());
    EXPECT_EQ(again.GetHeight(), -std::abs(h.Height)) << h.Height;
  }
  // INT_MIN has no positive counterpart in an int, so the clamp must come before any change of
  // sign.
  const struct {
    int Height, Clamped;
  } beyond[] = {{INT_MIN, -MaxFontHeight}, {-MaxFontHeight - 1, -MaxFontHeight}, {MaxFontHeight + 1, MaxFontHeight},
                {INT_MAX, MaxFontHeight}};
  for (const auto& b : beyond) {
    TFont f;
    f.SetHeight(b.Height);
    EXPECT_EQ(f.GetHeight(), b.Clamped) << b.Height;
    EXPECT_EQ(f.GetPixelHeight(), MaxFontHeight) << b.Height;
  }
  TFont f;
  // INT_MAX * 96 does not fit an int; the limit must be reached without a wrapped product.
  f.SetSize(INT_MAX);
  EXPECT_EQ(f.GetHeight(), -MaxFontHeight);
}

TEST(Font, PositiveHeightIsACellHeight) {
  // Hinted line heights move in steps, so the cell is filled as far as it goes.
  for (int cell : {12, 20, 33}) {
    TCanvas c;
    c.GetFont()->SetHeight(cell);
    EXPECT_LE(c.TextHeight("x"), cell);
    EXPECT_GE(c.TextHeight("x"), cell - 2);
    // If a cell of 20 gives text 18 to 20 high, a cell of 23 filled as well gives at least 21, so
    // the two heights cannot tie.
    TCanvas larger;
    larger.GetFont()->SetHeight(cell + 3);
    EXPECT_GT(larger.TextHeight("x"), c.TextHeight("x"));
  }
}

TEST(Font, PublishedPropertiesForFormFiles) {
  TFont f;
  SetPropValue(&f, "Name", std::string("DejaVu Serif"));
  SetPropValue(&f, "Size", TValue(12LL));
  SetPropValue(&f, "Style", TValue(static_cast<long long>(TFontStyles{fsBold}.Bits())));
  EXPECT_EQ(f.GetName(), "DejaVu Serif");
  // Size was set to 12, so Height reads 12 * 96 / 72 = 16, negated.
  EXPECT_EQ(std::get<long long>(GetPropValue(&f, "Height")), -16);
  EXPECT_TRUE(f.GetStyle().Contains(fsBold));
  EXPECT_EQ(FindPropInfo(&f, "Color")->Type->Name, "TColor");
  EXPECT_FALSE(FindPropInfo(&f, "Size")->IsStored(&f)) << "Height carries the size";
  TPen p;
  EXPECT_FALSE(FindPropInfo(&p, "Width")->IsStored(&p));
}

TEST(PenBrush, WidthBelowOneIsOneAndAssignCopies) {
  TPen p;
  p.SetWidth(0);
  EXPECT_EQ(p.GetWidth(), 1);
  TPen q;
  q.SetColor(clRed);
  q.SetWidth(3);
  q.SetStyle(psDot);
  int changes = 0;
  p.OnChange = [&](TObject*) { ++changes; };
  p.Assign(&q);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(p.GetColor(), clRed);
  EXPECT_EQ(p.GetWidth(), 3);
  EXPECT_EQ(p.GetStyle(), psDot);
  TBrush b, c;
  c.SetStyle(bsClear);
  c.SetColor(clBlue);
  b.Assign(&c);
  EXPECT_EQ(b.GetStyle(), bsClear);
  EXPECT_EQ(b.GetColor(), clBlue);
}

}  // namespace
}  // namespace plat
