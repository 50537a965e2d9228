/*
 * Reads the version once through a call, then holds the header's macros, the dotted text and the
 * packed number against it, so the forms cannot drift apart.
 */
#include "platform/system/version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The library a program runs with reports the release its headers name.
TEST(Version, TheLibraryReportsTheVersionOfItsHeaders) {
  const plat::TLibraryVersion v = plat::LibraryVersion();
  EXPECT_EQ(v.Major, LITCALENDARS_VERSION_MAJOR);
  EXPECT_EQ(v.Minor, LITCALENDARS_VERSION_MINOR);
  EXPECT_EQ(v.Patch, LITCALENDARS_VERSION_PATCH);
  EXPECT_EQ(std::string(plat::LibraryVersionString()),
            std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Patch));
  EXPECT_EQ(LITCALENDARS_VERSION, LITCALENDARS_VERSION_CHECK(v.Major, v.Minor, v.Patch));
  // A minor step must outweigh a patch of 99, or ordered comparisons of packed versions would go
  // wrong.
  EXPECT_GT(LITCALENDARS_VERSION_CHECK(1, 1, 0), LITCALENDARS_VERSION_CHECK(1, 0, 99));
}

}  // namespace
