#pragma once
#include "runtime/runtime_export.h"
// TCacheMonths: the lit days of each month the query-lit calendar has looked
// up, so that coming back to a month lights it without a query. A month, once
// stored, keeps its flags until the whole cache is cleared.
#include <array>

#include "platform/system/dates.h"
#include "platform/system/list.h"

namespace Zarcldrr {

// One flag per day of a month, indexed 1 to 31; any other index raises.
struct LC_RUNTIME_API TMonthDays {
  /// Flags[0] is day 1.
  std::array<bool, 31> Flags{};
  /// The flag of Day (1 to 31); std::out_of_range otherwise.
  bool& operator[](int Day) { return Flags.at(static_cast<std::size_t>(Day - 1)); }
  /// The flag of Day (1 to 31); std::out_of_range otherwise.
  bool operator[](int Day) const { return Flags.at(static_cast<std::size_t>(Day - 1)); }
};

/// One month of the cache.
struct LC_RUNTIME_API TCachedMonth {
  /// The first day of the month.
  plat::TDateTime MonthStart = 0;
  /// Which days of the month are lit.
  TMonthDays Days;
};

// The items point to TCachedMonth records that the list owns, in ascending
// order of MonthStart, at most one per month.
class LC_RUNTIME_API TCacheMonths : public plat::TList {
 public:
  TCacheMonths() = default;
  TCacheMonths(const TCacheMonths&) = delete;
  TCacheMonths& operator=(const TCacheMonths&) = delete;
  ~TCacheMonths() override;

  // Any date or time of a month stands for the whole month.
  bool DateIsInList(plat::TDateTime D) const;
  // A month already present keeps its flags: no merge, no replacement.
  void AddDate(plat::TDateTime D, const TMonthDays& Days);
  // False, with Days untouched, when the month is absent.
  bool DateState(plat::TDateTime D, TMonthDays& Days) const;
  /// Forgets the month of D (its days changed in the database), so that it
  /// is looked up again when next shown. False when it was not stored.
  bool RemoveMonth(plat::TDateTime D);
  /// Sorts the months ascending by MonthStart.
  void SortDates();
  /// Frees every month.
  void Clear() override;

  /// The month at Index (0 to Count - 1); EListError outside.
  const TCachedMonth* Month(int Index) const { return static_cast<const TCachedMonth*>(Get(Index)); }
  /// The first day of the month of D.
  static plat::TDateTime MonthStartOf(plat::TDateTime D);
};

}  // namespace Zarcldrr
