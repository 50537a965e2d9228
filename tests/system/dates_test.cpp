/*
 * Checks the conversions between day serials, calendar dates and times of day, where day 0 is 30
 * December 1899 and the fraction is the time. Tables of known values come first, then a walk over
 * the calendar plays decoding and encoding against each other. Decoding, weekdays and Date all
 * have to agree with Floor, which rounds down below zero too. The time source is shared state, so
 * the test that replaces it also puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/system/dates.h"
#include "platform/system/exceptions.h"

using namespace plat;

namespace {

struct TFloorCase {
  double value;
  std::int32_t expected;
};

TEST(Floor, RoundsTowardMinusInfinityAndSaturates) {
  // Negative fractions tell rounding down from truncation: -0.5 belongs to day -1, not day 0. The
  // 1e12 rows lie outside 32 bits, where a plain cast to an integer would be undefined.
  const TFloorCase cases[] = {
      {36891.75, 36891}, {36891.0, 36891}, {0.0, 0},          {-0.5, -1},
      {-1.25, -2},       {-2.0, -2},       {2958465.99, 2958465}, {-693593.5, -693594},
      {1e12, INT32_MAX}, {-1e12, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(Floor(c.value), c.expected) << c.value;
  EXPECT_EQ(static_cast<TDateTime>(Floor(36891.75)), 36891.0);
}

struct TYmd {
  int y, m, d;
  double serial;
};

TEST(EncodeDate, KnownDays) {
  const TYmd cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 31, 1},      {1900, 1, 1, 2},
      {2000, 1, 1, 36526},   {2000, 12, 31, 36891},  {2000, 2, 29, 36585},
      {1, 1, 1, -693593},    {9999, 12, 31, 2958465}, {2400, 2, 29, 182682},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    std::uint16_t y, m, d;
    // The late time of day must not change the date. For 1 January of year 1 the value is
    // -693592.01, which truncation would turn into 2 January.
    DecodeDate(c.serial + 0.99, y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
}

TEST(EncodeDate, ImpossibleDatesRaiseNamingTheInput) {
  // The serial is unused here and stays 0. 1900 and 2100 divide by 100 but not by 400, so they
  // have no 29 February.
  const TYmd cases[] = {{1900, 2, 29, 0}, {2001, 2, 29, 0}, {2100, 2, 29, 0}, {2000, 13, 1, 0},
                        {2000, 4, 31, 0}, {2000, 0, 1, 0},  {2000, 1, 0, 0},   {0, 1, 1, 0},
                        {10000, 1, 1, 0}, {2000, 1, 32, 0}};
  for (const auto& c : cases) {
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << "no error for " << c.y << "-" << c.m << "-" << c.d;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" +
                                            std::to_string(c.d)),
                std::string::npos)
          << e.what();
    }
  }
}

// Every day of years 1..9999: decoding gives a valid date that encodes back to
// the same day, and consecutive days follow each other in the calendar.
TEST(DecodeDate, RoundTripsEveryDayOfTheCalendar) {
  std::uint16_t py = 0, pm = 0, pd = 0;
  int failures = 0;
  // The failure limit keeps one systematic error from printing millions of messages.
  for (std::int32_t day = -693593; day <= 2958465 && failures < 5; ++day) {
    std::uint16_t y, m, d;
    DecodeDate(day + 0.5, y, m, d);
    TDateTime back = 0;
    if (!TryEncodeDate(y, m, d, back) || back != day) {
      ADD_FAILURE() << "day " << day << " decodes to " << y << "-" << m << "-" << d;
      ++failures;
    }
    // The first day has no predecessor to compare with.
    if (day > -693593) {
      // A successor is the next day of the month, the first of the next month, or 1 January of the
      // next year.
      bool next = (y == py && m == pm && d == pd + 1) || (y == py && m == pm + 1 && d == 1) ||
                  (y == py + 1 && m == 1 && d == 1);
      if (!next) {
        ADD_FAILURE() << "day " << day << " does not follow " << py << "-" << pm << "-" << pd;
        ++failures;
      }
    }
    py = y, pm = m, pd = d;
  }
  // Also shows that the walk got to the last year and was not cut short by the failure limit.
  EXPECT_EQ(py, 9999);
}

TEST(DaysInAMonth, LeapRules) {
  EXPECT_EQ(DaysInAMonth(2000, 2), 29);
  EXPECT_EQ(DaysInAMonth(1900, 2), 28);
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInAMonth(2023, 12), 31);
  // A month outside the year gives 0 days and no exception.
  EXPECT_EQ(DaysInAMonth(2023, 13), 0);
}

TEST(DayOfWeek, SundayIsOneSaturdayIsSeven) {
  EXPECT_EQ(DayOfWeek(36891.0), 1);   // Sunday 31 December 2000
  EXPECT_EQ(DayOfWeek(36891.9), 1);
  EXPECT_EQ(DayOfWeek(36526.0), 7);   // Saturday 1 January 2000
  EXPECT_EQ(DayOfWeek(0.0), 7);       // Saturday 30 December 1899
  EXPECT_EQ(DayOfWeek(-1.0), 6);      // Friday
  EXPECT_EQ(DayOfWeek(-1.25), 5);     // day -2, Thursday
  // Here (-693593 + 6) leaves -6 under C++ remainder rules, so the result must be brought up to 1
  // before one is added to get 2.
  EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);  // proleptic Gregorian Monday
}

TEST(DecodeTime, SplitsTheFractionIncludingNegativeDays) {
  std::uint16_t h, n, s, ms;
  // The sum with a large day number is not exact in a double, so decoding has to round to the
  // millisecond; truncating could give 6.
  DecodeTime(36891.0 + EncodeTime(13, 5, 9, 7), h, n, s, ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(s, 9);
  EXPECT_EQ(ms, 7);
  DecodeTime(-1.25, h, n, s, ms);  // 18:00 of day -2, the same day Floor names
  EXPECT_EQ(h, 18);
  EXPECT_EQ(n, 0);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(Now, FollowsTheReplaceableSourceAndDateDropsTheTime) {
  SetNowSource([] { return 36891.75; });
  EXPECT_EQ(Now(), 36891.75);
  EXPECT_EQ(Date(), 36891.0);
  // An empty source brings back the real clock, which later tests would otherwise find stuck at
  // 36891.75.
  SetNowSource({});
  TDateTime now = Now();
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_EQ(Date(), Floor(now) * 1.0);
}

}  // namespace

TEST(DayOfWeek, DaysPastTheDayNumberRangeGiveAWeekday) {
  // A day number saturates at the 32-bit limits, and so does its weekday.
  for (double far : {1e300, 3e9, -1e300, -3e9, HUGE_VAL, -HUGE_VAL, double(NAN)}) {
    SCOPED_TRACE(far);
    const int d = DayOfWeek(far);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 7);
    EXPECT_EQ(FormatDateTime("ddd dddd", far).empty(), false);
  }
  // The sum 2147483653 no longer fits in 32 bits, so it has to be formed in a wider type.
  EXPECT_EQ(DayOfWeek(2147483647.0), 1);  // (2147483647 + 6) is a multiple of 7: a Sunday
  EXPECT_EQ(DayOfWeek(1e300), 1);
}
