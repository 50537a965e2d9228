// The month cache: one record per month, in month order, never replaced.
#include <gtest/gtest.h>

#include "runtime/month_cache.h"

namespace Zarcldrr {
namespace {

using plat::EncodeDate;

// Builds a flag set with just the given days on. A day outside 1 to 31 throws here, before the
// cache is involved.
TMonthDays Lit(std::initializer_list<int> days) {
  TMonthDays d;
  for (int day : days) d[day] = true;
  return d;
}

TEST(MonthCache, EmptyCacheKnowsNothingAndLeavesDaysAlone) {
  TCacheMonths cache;
  EXPECT_FALSE(cache.DateIsInList(EncodeDate(2000, 12, 1)));
  // Day 5 is set beforehand to show that a miss leaves the caller's flags as they were, rather
  // than clearing them.
  TMonthDays days = Lit({5});
  EXPECT_FALSE(cache.DateState(EncodeDate(2000, 12, 1), days));
  EXPECT_TRUE(days[5]);
}

TEST(MonthCache, AnyMomentOfAMonthStandsForTheMonth) {
  TCacheMonths cache;
  cache.AddDate(EncodeDate(2000, 12, 17) + 0.75, Lit({3, 31}));
  ASSERT_EQ(cache.GetCount(), 1);
  EXPECT_EQ(cache.Month(0)->MonthStart, EncodeDate(2000, 12, 1));
  // The first and the last moment of December both map to the record keyed 1 December, and
  // midnight on 1 January no longer does.
  for (double d : {EncodeDate(2000, 12, 1), EncodeDate(2000, 12, 31) + 0.99999})
    EXPECT_TRUE(cache.DateIsInList(d));
  EXPECT_FALSE(cache.DateIsInList(EncodeDate(2001, 1, 1)));
  TMonthDays days;
  ASSERT_TRUE(cache.DateState(EncodeDate(2000, 12, 9), days));
  // Checks each of the 31 flags, so a shift by one day or a stray flag would show.
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(days[d], d == 3 || d == 31) << d;
}

TEST(MonthCache, AMonthPresentKeepsItsFirstFlags) {
  TCacheMonths cache;
  cache.AddDate(EncodeDate(2005, 6, 1), Lit({1}));
  // The second call finds June present and is ignored as a whole: its flags are neither merged in
  // nor put in place of the first ones.
  cache.AddDate(EncodeDate(2005, 6, 20), Lit({2}));
  EXPECT_EQ(cache.GetCount(), 1);
  TMonthDays days;
  ASSERT_TRUE(cache.DateState(EncodeDate(2005, 6, 1), days));
  EXPECT_TRUE(days[1]);
  EXPECT_FALSE(days[2]);
}

TEST(MonthCache, RecordsRunInMonthOrderAndGapsAreAbsent) {
  // The order of adding covers each kind of insertion: March into an empty cache, January and then
  // November before the first record, and February between two others.
  TCacheMonths cache;
  cache.AddDate(EncodeDate(2005, 3, 1), Lit({3}));
  cache.AddDate(EncodeDate(2005, 1, 1), Lit({1}));
  cache.AddDate(EncodeDate(2004, 11, 1), Lit({11}));
  cache.AddDate(EncodeDate(2005, 2, 1), Lit({2}));
  ASSERT_EQ(cache.GetCount(), 4);
  EXPECT_EQ(cache.Month(0)->MonthStart, EncodeDate(2004, 11, 1));
  EXPECT_EQ(cache.Month(1)->MonthStart, EncodeDate(2005, 1, 1));
  EXPECT_EQ(cache.Month(2)->MonthStart, EncodeDate(2005, 2, 1));
  EXPECT_EQ(cache.Month(3)->MonthStart, EncodeDate(2005, 3, 1));

  // Inside the span but not stored, and either side of it.
  TMonthDays days = Lit({7});
  // December 2004 falls in the gap between November and January. The other two are the day before
  // the first stored month and the day after the last.
  for (double d : {EncodeDate(2004, 12, 5), EncodeDate(2004, 10, 31), EncodeDate(2005, 4, 1)}) {
    EXPECT_FALSE(cache.DateIsInList(d));
    EXPECT_FALSE(cache.DateState(d, days));
  }
  EXPECT_TRUE(days[7]);
  // Each month gives its own record, not a neighbour's.
  ASSERT_TRUE(cache.DateState(EncodeDate(2005, 2, 14), days));
  EXPECT_TRUE(days[2]);
  EXPECT_FALSE(days[1]);
  // A hit overwrites the whole set, so the 7 that the caller had put there is gone.
  EXPECT_FALSE(days[7]);
}

TEST(MonthCache, ClearEmptiesSoAMonthCanBeStoredAnew) {
  TCacheMonths cache;
  cache.AddDate(EncodeDate(2005, 6, 1), Lit({1}));
  cache.AddDate(EncodeDate(2005, 7, 1), Lit({1}));
  cache.Clear();
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_FALSE(cache.DateIsInList(EncodeDate(2005, 6, 1)));
  // A stored month keeps its first flags, so the new ones are taken here only because Clear
  // removed the old record.
  cache.AddDate(EncodeDate(2005, 6, 1), Lit({9}));
  TMonthDays days;
  ASSERT_TRUE(cache.DateState(EncodeDate(2005, 6, 1), days));
  EXPECT_TRUE(days[9]);
  EXPECT_FALSE(days[1]);
}

TEST(MonthCache, DayFlagsOutsideOneToThirtyOneAreRefused) {
  TMonthDays days;
  // The set is indexed from 1, so 0 is refused just like 32. The check applies to merely naming
  // the flag, without a write.
  EXPECT_THROW(days[0], std::out_of_range);
  EXPECT_THROW(days[32], std::out_of_range);
}

}  // namespace
}  // namespace Zarcldrr
