/*
 * Checks a list that keeps dates as whole day numbers, where some calls sort the items and others
 * leave them in call order. Fixed cases pin the rounding, the handling of duplicates, the sorting
 * and the index errors. A seeded random run then applies the same operations to the real list and
 * to a plain vector model, and compares the two after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/system/exceptions.h"
#include "runtime/date_values.h"
#include "runtime/lit_date_list.h"

using namespace Zarcldrr;
using plat::EListError;
using plat::IntToItem;
using plat::ItemToInt;

namespace {

// Reads the stored items directly rather than through GetDate, so order and duplicates appear
// exactly as the list holds them.
std::vector<std::int32_t> Days(const TListDates& list) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(static_cast<std::int32_t>(ItemToInt(list.Get(i))));
  return out;
}

TEST(DateValues, DayNumbersDropTheTimeTowardMinusInfinity) {
  EXPECT_EQ(DayNumber(36891.75), 36891);
  // The rounding is a floor, not a truncation: -1.25 lies between -2 and -1 and belongs to day -2,
  // while cutting off the fraction would give -1.
  EXPECT_EQ(DayNumber(-1.25), -2);
  EXPECT_EQ(DayNumber(-693593.0), -693593);
  EXPECT_EQ(DayToDate(36891), 36891.0);
  EXPECT_EQ(DayToDate(-2), -2.0);
}

TEST(TListDates, AnyTimeOfADayFindsIt) {
  TListDates list;
  list.AddDate(36891.75);  // 31 December 2000, 18:00
  list.AddDate(36891.2);   // same day again: still one item
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.DateIsInList(36891.0));
  EXPECT_TRUE(list.DateIsInList(36891.2));
  EXPECT_FALSE(list.DateIsInList(36892.0));
  EXPECT_FALSE(list.DateIsInList(36890.99));
  EXPECT_EQ(list.GetDate(0), 36891.0);
  list.AddDate(-1.25);  // before day 0: day -2, sorted first
  list.AddDate(0.0);
  EXPECT_EQ(Days(list), (std::vector<std::int32_t>{-2, 0, 36891}));
  EXPECT_EQ(list.GetDate(0), -2.0);
}

TEST(TListDates, AddDateSortsAddDateFastWaitsForSortAsDate) {
  TListDates sorted, fast;
  for (double d : {36900.0, 36891.0, 36895.0}) {
    sorted.AddDate(d);
    fast.AddDateFast(d);
  }
  // The list is out of order at this point (36900, 36891, 36895), so the duplicate check has to
  // work without sorted items.
  fast.AddDateFast(36891.5);  // present: not added again
  EXPECT_EQ(Days(sorted), (std::vector<std::int32_t>{36891, 36895, 36900}));
  EXPECT_EQ(Days(fast), (std::vector<std::int32_t>{36900, 36891, 36895}));
  fast.SortAsDate();
  EXPECT_EQ(Days(fast), Days(sorted));
}

TEST(TListDates, PutDateMayDuplicateAndRemoveDateTakesTheFirst) {
  TListDates list;
  list.RemoveDate(36891.0);  // empty: nothing happens
  EXPECT_EQ(list.Count(), 0);
  for (double d : {10.0, 20.0, 30.0}) list.AddDate(d);
  list.PutDate(2, 10.5);  // 10, 20, 10
  EXPECT_TRUE(list.DateIsInList(10.0));
  EXPECT_FALSE(list.DateIsInList(30.0));
  // 10.9 falls on day 10, which sits at indexes 0 and 2. Only the first goes, and what remains is
  // not sorted.
  list.RemoveDate(10.9);
  EXPECT_EQ(Days(list), (std::vector<std::int32_t>{20, 10}));
  list.RemoveDate(99.0);
  EXPECT_EQ(Days(list), (std::vector<std::int32_t>{20, 10}));
  list.AddDate(20.0);  // present, yet the list is sorted
  EXPECT_EQ(Days(list), (std::vector<std::int32_t>{10, 20}));
}

TEST(TListDates, IndexErrorsLeaveTheListUnchanged) {
  TListDates list;
  for (double d : {3.0, 1.0, 2.0}) list.AddDateFast(d);
  // With three items the valid indexes are 0 to 2, so -1 and 3 lie just outside either end.
  // PutDate has to check the index before it writes.
  for (int index : {-1, 3, 100}) {
    EXPECT_THROW(list.GetDate(index), EListError) << index;
    EXPECT_THROW(list.PutDate(index, 9.0), EListError) << index;
    EXPECT_EQ(Days(list), (std::vector<std::int32_t>{3, 1, 2}));
  }
}

TEST(TListDates, CompareDayNumbersIsSigned) {
  // Compared as unsigned values, -2 would be huge and sort after 1, putting days before day 0 at
  // the end of the list.
  EXPECT_EQ(CompareDayNumbers(IntToItem(-2), IntToItem(1)), -1);
  EXPECT_EQ(CompareDayNumbers(IntToItem(2958465), IntToItem(-693593)), 1);
  EXPECT_EQ(CompareDayNumbers(IntToItem(-5), IntToItem(-5)), 0);
}

// The list kept by the plain rules: linear search, a full sort after AddDate.
struct TModel {
  std::vector<std::int32_t> items;
  bool has(std::int32_t d) const { return std::find(items.begin(), items.end(), d) != items.end(); }
  void addDate(std::int32_t d) {
    if (!has(d)) items.push_back(d);
    // Sorts even when the day was present, because AddDate also repairs an order that PutDate or
    // AddDateFast left behind.
    std::sort(items.begin(), items.end());
  }
  void addDateFast(std::int32_t d) {
    if (!has(d)) items.push_back(d);
  }
  void removeDate(std::int32_t d) {
    auto it = std::find(items.begin(), items.end(), d);
    if (it != items.end()) items.erase(it);
  }
};

// Every operation, including the inherited TList ones that the lit-date list
// cannot see, in a random mix: the order after each call is the plain rules'.
TEST(TListDates, MatchesThePlainRulesAfterEveryCall) {
  // The fixed seed makes a failure repeat at the same round and step.
  std::mt19937 rng(20001231);
  for (int round = 0; round < 20; ++round) {
    TListDates list;
    // The inherited operations are called through this base reference, so they change the items
    // without passing through the date methods.
    plat::TList& asList = list;
    TModel model;
    const int range = round % 2 ? 40 : 400;  // small ranges hit present days often
    for (int step = 0; step < 2000; ++step) {
      // A range of 40 gives days -10 to 29 and one of 400 gives -100 to 299, so negative days are
      // part of the mix.
      const std::int32_t day = static_cast<std::int32_t>(rng() % range) - range / 4;
      // The fraction is added upward, so the floor returns the same day for negative values too:
      // -3 + 0.75 is -2.25, which is day -3.
      const double date = day + (rng() % 100) / 100.0;
      const int n = static_cast<int>(model.items.size());
      // Index 0 stands in for an empty list. Branches that need an existing item also test n, and
      // with n at 0 their op falls through to a later branch.
      const int index = n ? static_cast<int>(rng() % n) : 0;
      const unsigned op = rng() % 100;
      if (op < 40) {
        list.AddDate(date);
        model.addDate(day);
      } else if (op < 55) {
        list.AddDateFast(date);
        model.addDateFast(day);
      } else if (op < 70) {
        list.RemoveDate(date);
        model.removeDate(day);
      } else if (op < 80) {
        EXPECT_EQ(list.DateIsInList(date), model.has(day));
      } else if (op < 85 && n) {
        list.PutDate(index, date);
        model.items[index] = day;
      } else if (op < 88) {
        list.SortAsDate();
        std::sort(model.items.begin(), model.items.end());
      } else if (op < 91 && n) {
        asList.Put(index, IntToItem(day));
        model.items[index] = day;
      } else if (op < 94 && n) {
        asList.Exchange(0, index);
        std::swap(model.items[0], model.items[index]);
      } else if (op < 96) {
        asList.Insert(index, IntToItem(day));
        model.items.insert(model.items.begin() + index, day);
      } else if (op < 98 && n) {
        asList.Delete(index);
        model.items.erase(model.items.begin() + index);
      } else if (op < 99) {
        asList.Clear();
        model.items.clear();
      }
      // Stops at the first difference, since each later step would only carry it along.
      ASSERT_EQ(Days(list), model.items) << "round " << round << " step " << step << " op " << op;
    }
  }
}

}  // namespace
