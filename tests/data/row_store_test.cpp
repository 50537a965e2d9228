/*
 * Checks that a row store gives back exactly what was put in, whether a row came from held values
 * or from views, and that inserting, replacing and erasing leave the other rows in order. Rows are
 * compared as vectors of variants, so a changed type fails as surely as a changed value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/data/row_store.h"

using namespace plat;

namespace {

using TRow = std::vector<TDbValue>;

TEST(TRowStore, KeepsEveryKindOfValueExactly) {
  const TRow rows[] = {
      {TDbValue{}, 0LL, std::string()},
      {std::numeric_limits<long long>::min(), -0.0, std::string("a\0b", 3)},
      {0.1 + 0.2, std::numeric_limits<double>::denorm_min(), std::string(300000, 'x')},  // past a block
      {std::string("2001-01-01 10:00:00.123456"), TDbValue{}, 42LL},
  };
  // Kept from held values and from views of them (as a cursor shows a row).
  TRowStore store;
  for (const TRow& r : rows) store.Append(r);
  for (const TRow& r : rows) {
    std::vector<TDbValueView> view;
    for (const TDbValue& v : r) view.push_back(ViewOf(v));
    store.AppendView(view);
  }
  ASSERT_EQ(store.Size(), 8u);
  TRow back = {std::string("left over"), 7LL};  // reused, whatever it held
  for (std::size_t i = 0; i < store.Size(); ++i) {
    store.Read(i, back);
    // Rows 0 to 3 came from Append and 4 to 7 from AppendView in the same order, so row 5 must
    // equal rows[1].
    EXPECT_EQ(back, rows[i % 4]) << "row " << i;
  }
  // -0.0 equals 0.0, so the comparison above cannot notice a lost sign; signbit can.
  store.Read(1, back);
  EXPECT_TRUE(std::signbit(std::get<double>(back[1])));
}

TEST(TRowStore, InsertReplaceAndEraseKeepTheOthersInOrder) {
  TRowStore store;
  for (long long i = 0; i < 5; ++i) store.Append({i, std::to_string(i)});
  store.Insert(2, {100LL, std::string("new")});
  store.Replace(0, {-1LL, TDbValue{}});
  // The keys are now -1 1 100 2 3 4, so index 4 is the 3.
  store.Erase(4);  // the row that held 3
  std::vector<long long> keys;
  for (std::size_t i = 0; i < store.Size(); ++i) keys.push_back(std::get<long long>(store.Row(i)[0]));
  EXPECT_EQ(keys, (std::vector<long long>{-1, 1, 100, 2, 4}));
  EXPECT_EQ(store.Row(2)[1], TDbValue{std::string("new")});
  TRow scratch;
  EXPECT_THROW(store.Read(5, scratch), std::out_of_range);
  store.Clear();
  EXPECT_TRUE(store.Empty());
}

}  // namespace
