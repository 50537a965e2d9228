// The composite as a form file holds it, and the values its writers refuse:
// what a default composite writes, in what order, what survives a save before
// the first paint, and dates no calendar holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/form_file.h"
#include "platform/classes/properties.h"
#include "platform/system/exceptions.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "tests/runtime/full_calendar_support.h"

namespace Zarcldrr {
namespace {

using namespace plat;

// The property lines of the object `name` in a form text, without values.
std::vector<std::string> PropertyNames(const std::string& text, const std::string& name) {
  std::vector<std::string> names;
  const std::size_t start = text.find("object " + name + ":");
  if (start == std::string::npos) return names;
  std::size_t at = text.find('\n', start) + 1;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const std::string trimmed = Trim(line);
    if (trimmed == "end" || trimmed.rfind("object ", 0) == 0) break;
    const std::size_t eq = trimmed.find(" = ");
    if (eq != std::string::npos) names.push_back(trimmed.substr(0, eq));
  }
  return names;
}

using FullCalendarFormFile = FullCalendarOnForm;

TEST_F(FullCalendarFormFile, ADefaultCompositeWritesOnlyWhatDiffersInItsOwnOrder) {
  Form->SetName("Form1");
  Outside->SetName("Outside");
  Cal->SetName("Cal1");
  const std::vector<std::string> written = PropertyNames(WriteComponentToText(Form.get()), "Cal1");
  for (const char* absent : {"Color", "Caption", "ParentColor", "BevelOuter", "BevelWidth", "StartOfWeek",
                             "ColorLight", "YearRange", "AutoRepeat", "Enabled", "Align"})
    EXPECT_EQ(std::count(written.begin(), written.end(), absent), 0) << absent;

  // Changed values come in the order the composite declares its properties,
  // after the position and size every control has.
  Cal->SetColor(clWindow);
  Cal->SetBevelWidth(2);
  Cal->SetAlign(alLeft);
  Cal->GetFont()->SetSize(9);
  Cal->SetSundayColor(clRed);
  Cal->SetStartOfWeek(3);
  Cal->SetYearRange(7);
  const std::vector<std::string> changed = PropertyNames(WriteComponentToText(Form.get()), "Cal1");
  const std::vector<std::string> ours = {"Align", "Font.Height", "BevelWidth", "Color", "Date", "YearRange",
                                         "ColorSunday", "StartOfWeek", "WeekEnd"};
  std::vector<std::string> seen;
  for (const std::string& n : changed)
    if (std::find(ours.begin(), ours.end(), n) != ours.end()) seen.push_back(n);
  std::string all;
  for (const std::string& n : changed) all += n + " ";
  EXPECT_EQ(seen, ours) << all;
  // Left/Top/Width/Height come before every property of the composite's own.
  const auto pos = [&](const char* n) { return std::find(changed.begin(), changed.end(), n) - changed.begin(); };
  EXPECT_LT(pos("Height"), pos("Align"));

  // Align is published and read back from a form file.
  std::unique_ptr<TComponent> back(ReadComponentFromText(WriteComponentToText(Form.get()), nullptr));
  auto* cal = dynamic_cast<TFullCalendarAncestor*>(back->FindComponent("Cal1"));
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->GetAlign(), alLeft);
  EXPECT_EQ(cal->GetColor(), clWindow);
  EXPECT_EQ(cal->GetStartOfWeek(), 3);
}

TEST_F(FullCalendarFormFile, StartOfWeekSurvivesASaveBeforeThePaintAndAfterAResize) {
  Form->SetName("Form1");
  Outside->SetName("Outside");
  Cal->SetName("Cal1");
  Cal->SetStartOfWeek(0);
  // Loaded and written again before any paint: the layout of loading has
  // run, the refresh has not.
  std::unique_ptr<TComponent> back(ReadComponentFromText(WriteComponentToText(Form.get()), nullptr));
  auto* cal = dynamic_cast<TFullCalendarAncestor*>(back->FindComponent("Cal1"));
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->GetStartOfWeek(), 0);
  EXPECT_EQ(cal->Calendar()->GetStartOfWeek(), 0);
  EXPECT_NE(WriteComponentToText(back.get()).find("StartOfWeek = 0"), std::string::npos);

  // A resize lays the children out again; the grid keeps the composite's day.
  Cal->SetWidth(250);
  EXPECT_EQ(Cal->GetStartOfWeek(), 0);
  EXPECT_EQ(Cal->Calendar()->GetStartOfWeek(), 0);
  EXPECT_EQ(Cal->Calendar()->GetCellText(0, 0), FormatSettings().ShortDayNames[1]);
}

TEST_F(FullCalendarFormFile, DatesNoCalendarHoldsAreRefusedAndTheDateStays) {
  Cal->SetDate(EncodeDate(2005, 3, 31));
  Changes = 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {1e7, -1e7, 2958466.0, -693594.0, nan, inf, -inf, 1e300}) {
    EXPECT_THROW(Cal->SetDate(bad), EConvertError) << bad;
    EXPECT_THROW(SetPropValue(Cal, "Date", TValue(bad)), EConvertError) << bad;
    ExpectShows(EncodeDate(2005, 3, 31), std::to_string(bad));
  }
  // The ends of the calendar are dates.
  Cal->SetDate(EncodeDate(9999, 12, 31));
  ExpectShows(EncodeDate(9999, 12, 31));
  Cal->SetDate(EncodeDate(1, 1, 1));
  ExpectShows(EncodeDate(1, 1, 1));
  EXPECT_EQ(Changes, 2);
  // Painting afterwards sends nothing to the application.
  Cal->Invalidate();
  Screen.ProcessMessages();
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace Zarcldrr
