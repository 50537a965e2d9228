/*
 * Checks the pointer list with integers stored in its items, so that contents can be compared as
 * plain numbers. Filled and Contents convert on the way in and out, and the tests edit, misuse or
 * sort the list in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/system/exceptions.h"
#include "platform/system/list.h"

using namespace plat;

namespace {

std::vector<std::intptr_t> Contents(const TList& list) {
  std::vector<std::intptr_t> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(ItemToInt(list.Get(i)));
  return out;
}

TList& Filled(TList& list, std::initializer_list<std::intptr_t> values) {
  for (auto v : values) list.Add(IntToItem(v));
  return list;
}

TEST(TList, EditsInPlace) {
  TList list;
  Filled(list, {1, 2, 3});
  list.Insert(0, IntToItem(0));
  list.Insert(4, IntToItem(4));
  EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{0, 1, 2, 3, 4}));
  // From 0,1,2,3,4 the deletion leaves 0,2,3,4, the exchange gives 4,2,3,0, and moving the front
  // item to index 2 gives 2,3,4,0.
  list.Delete(1);
  list.Exchange(0, 3);
  list.Move(0, 2);
  EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{2, 3, 4, 0}));
  // Remove returns the index where the item was, or -1 when it is absent.
  EXPECT_EQ(list.Remove(IntToItem(3)), 1);
  EXPECT_EQ(list.Remove(IntToItem(9)), -1);
  EXPECT_EQ(list.IndexOf(IntToItem(0)), 2);
  list.Put(0, IntToItem(-7));
  EXPECT_EQ(ItemToInt(list.First()), -7);
  EXPECT_EQ(ItemToInt(list.Last()), 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(TList, IndexErrorsNameTheIndexAndLeaveTheListUnchanged) {
  // With three items, 3 is already out of range for reading but is a valid place to insert, so
  // Insert is tried with 4.
  const std::pair<const char*, std::function<void(TList&)>> ops[] = {
      {"Get(3)", [](TList& l) { l.Get(3); }},
      {"Get(-1)", [](TList& l) { l.Get(-1); }},
      {"Put(3)", [](TList& l) { l.Put(3, nullptr); }},
      {"Delete(3)", [](TList& l) { l.Delete(3); }},
      {"Insert(4)", [](TList& l) { l.Insert(4, nullptr); }},
      {"Insert(-1)", [](TList& l) { l.Insert(-1, nullptr); }},
      {"Exchange(0,3)", [](TList& l) { l.Exchange(0, 3); }},
      {"Move(3,0)", [](TList& l) { l.Move(3, 0); }},
      {"Move(0,3)", [](TList& l) { l.Move(0, 3); }},
  };
  for (const auto& [name, op] : ops) {
    TList list;
    Filled(list, {10, 20, 30});
    try {
      op(list);
      ADD_FAILURE() << name << ": no error";
    } catch (const EListError& e) {
      EXPECT_NE(std::string(e.what()).find("index"), std::string::npos) << name;
    }
    // Checked after the exception, so an operation must validate its indexes before it moves
    // anything.
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{10, 20, 30})) << name;
  }
  TList empty;
  EXPECT_THROW(empty.First(), EListError);
}

int CompareSigned(TPointer a, TPointer b) {
  auto x = ItemToInt(a), y = ItemToInt(b);
  // Compares instead of subtracting, because 2147483647 - (-3) would not fit in the int result.
  return x < y ? -1 : x > y ? 1 : 0;
}

TEST(TList, SortsByTheComparisonAndKeepsSignedIntegers) {
  TList list;
  Filled(list, {5, -3, 9, 0, -2147483648LL, 2147483647, 5});
  list.Sort(CompareSigned);
  EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{-2147483648LL, -3, 0, 5, 5, 9, 2147483647}));
  list.Sort(nullptr);  // no comparison: nothing to do
  EXPECT_EQ(list.Count(), 7);
}

}  // namespace
