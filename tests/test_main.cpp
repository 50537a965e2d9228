#include <gtest/gtest.h>
#include <clocale>

// Tests run in a fixed locale so that date texts do not depend on the machine.
int main(int argc, char** argv) {
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
