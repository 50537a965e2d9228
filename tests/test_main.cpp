#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <clocale>
#include <cstdlib>

#include "platform/system/locale.h"

namespace {

// Every test starts from the en_US settings, whatever the machine's locale and
// whatever the previous test assigned.
class TLocaleReset : public ::testing::EmptyTestEventListener {
 public:
  TLocaleReset() : FBase(plat::FormatSettingsFor("en_US")) {}
  void OnTestStart(const ::testing::TestInfo&) override { plat::FormatSettings() = FBase; }

 private:
  plat::TFormatSettings FBase;
};

}  // namespace

int main(int argc, char** argv) {
  // LANG, LC_* and LANGUAGE of the shell running the tests must not reach the C
  // library, ICU or the platform's own reading of the environment.
  unsetenv("LANGUAGE");
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TLocaleReset);
  return RUN_ALL_TESTS();
}
