#pragma once
#include "design/design_export.h"
// The designer's editor of the calendars' Date: shown in the short date format
// with a four-digit year, typed dates completed by a century window against
// today.
#include <string>

#include "platform/designer/property_editor.h"
#include "platform/system/dates.h"

namespace Zarcldrd {

/// The designer's editor of Date properties: shows and takes dates in the locale's short date format.
class LC_DESIGNTIME_API TDateProperty : public plat::TFloatProperty {
 public:
  using plat::TFloatProperty::TFloatProperty;

  /// The date in the locale's short date format.
  std::string GetValue() const override;
  // A text that is no date puts back the value of the first selected
  // component, into every selected one; no message.
  void SetValue(const std::string& value) override;

  // The format with its run of year letters (first y to last y) replaced by
  // "yyyy"; with no y at all, "yyyy" goes in front.
  static std::string AlignDateFormat(const std::string& format);
  // The typed text as a date; a year of at most two characters moves to the
  // next century when today's year is above xx80 and the year is below 50.
  // EConvertError for text that is no date. The result code ends as 0.
  static plat::TDateTime SetProperDate(const std::string& text, int& resultCode);
};

}  // namespace Zarcldrd
