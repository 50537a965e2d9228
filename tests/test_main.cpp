#include <gtest/gtest.h>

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
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TLocaleReset);
  return RUN_ALL_TESTS();
}
