#pragma once
// TLitColors: the colour of each category of lit day, as the lines of a
// string list so that a form file keeps them: "Category=Color" or
// "Category=Color,Weekend,Selected" (colours as in form files: clRed,
// $00FF8000 or a number). Weekend and Selected may be left out; a day of
// a category without a line is painted in the lit colours of category 0.
#include <map>
#include <string>

#include "platform/graphics/colors.h"
#include "platform/system/strings.h"
#include "runtime/runtime_export.h"

namespace Zarcldrr {

/// The three colours of one category: on a weekday, on a weekend day and on
/// the selected day. clDefault in Weekend or Selected takes the grid's
/// derived colour (the category's own colour on a weekend, the grid's
/// ColorLightSelect when selected).
struct LC_RUNTIME_API TLitColor {
  plat::TColor Color = plat::clDefault;     ///< the fill on a weekday
  plat::TColor Weekend = plat::clDefault;   ///< on a weekend day; clDefault: Color
  plat::TColor Selected = plat::clDefault;  ///< on the selected day; clDefault: the grid's ColorLightSelect
};

/// The category colour table of a grid: one line per category, checked as
/// it comes in; repaints its grid through OnChange.
class LC_RUNTIME_API TLitColors : public plat::TStringList {
 public:
  /// Sets (or replaces) the line of a category.
  void SetColor(int Category, plat::TColor Color, plat::TColor Weekend = plat::clDefault,
                plat::TColor Selected = plat::clDefault);
  /// Removes the line of a category, if any.
  void RemoveColor(int Category);
  /// The category's colours; false when it has no line.
  bool Find(int Category, TLitColor& Color) const;

  /// A line as the list takes it; EConvertError naming the line otherwise.
  static std::pair<int, TLitColor> ParseLine(const std::string& Line);
  /// The line ParseLine reads back as the same category and colours.
  static std::string FormatLine(int Category, const TLitColor& Color);

  // A line that does not read raises EConvertError and the list keeps what it had.
  void Put(int index, const std::string& s) override;
  void Insert(int index, const std::string& s) override;

 protected:
  void Changed() override;

 private:
  int IndexOfCategory(int Category) const;
  std::map<int, TLitColor> FTable;
};

}  // namespace Zarcldrr
