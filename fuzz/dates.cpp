// Dates and typed text: texts read as dates in several locales, any double
// decoded and formatted, and text typed into the calendar's date box.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/backends/headless.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/system/dates.h"
#include "platform/system/locale.h"
#include "platform/winapi/messages.h"
#include "runtime/self_sizing_calendar.h"

using namespace plat;

namespace {

const char* const kLocales[] = {"en_US", "de_DE", "ja_JP", "en_GB", "ko_KR", "sv_SE"};

// Typing goes through keys: keep to what a date box can be sent.
std::string Typable(const std::string& s) {
  static const char kKeys[] = "0123456789/.-: aApPmM";
  std::string out;
  for (unsigned char c : s) out += kKeys[c % (sizeof kKeys - 1)];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lcfuzz::TInput in(data, size);
  try {
    LoadFormatSettings(kLocales[in.Pick(std::size(kLocales))]);
  } catch (const Exception&) {
  }
  const double value = in.Double();
  const std::string format = in.Text(24);
  const std::string text = in.Text(40);
  const bool typeIt = in.Byte() & 1;

  // Any double: decoded, named, formatted; a clear error at worst.
  try {
    std::uint16_t y, m, d;
    DecodeDate(value, y, m, d);
    (void)DayOfWeek(value);
    (void)FormatDateTime(format, value);
    (void)DateToStr(value);
  } catch (const Exception&) {
  }

  // A text read as a date reads back from its own text.
  TDateTime read = 0;
  bool ok = false;
  try {
    read = StrToDate(text);
    ok = true;
  } catch (const EConvertError&) {
  }
  TDateTime tried = 0;
  if (TryStrToDate(text, tried) != ok || (ok && tried != read)) {
    std::fprintf(stderr, "StrToDate and TryStrToDate disagree on '%s'\n", text.c_str());
    std::abort();
  }
  if (ok) {
    const std::string again = DateToStr(read);
    if (StrToDate(again) != std::floor(read)) {
      std::fprintf(stderr, "'%s' reads as %f, written '%s', which reads otherwise\n", text.c_str(), read,
                   again.c_str());
      std::abort();
    }
  }

  if (typeIt) {
    THeadlessScreen screen;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 330);
    auto* calendar = new Zarcldrr::TFullCalendarLight(form.get());
    calendar->SetParent(form.get());
    calendar->SetAlign(alClient);
    form->Show();
    screen.ProcessMessages();
    screen.Focus(calendar->DateEdit());
    screen.PressKey(VK_END);
    for (int i = 0; i < 12; ++i) screen.PressKey(VK_BACK);
    screen.Type(Typable(text));
    screen.PressKey(in.Byte() & 1 ? VK_RETURN : VK_TAB);
    screen.ProcessMessages();
    const TDateTime shown = calendar->GetDate();
    if (!(shown >= -693593 && shown <= 2958465)) {
      std::fprintf(stderr, "typing '%s' left the calendar on %f\n", Typable(text).c_str(), shown);
      std::abort();
    }
  }
  return 0;
}
