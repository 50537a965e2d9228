#pragma once
// TCacheMonths: the lit days of each month the query-lit calendar has looked
// up, so that coming back to a month lights it without a query. A month, once
// stored, keeps its flags until the whole cache is cleared.
#include <array>

#include "platform/system/dates.h"
#include "platform/system/list.h"

namespace Zarcldrr {

// One flag per day of a month, indexed 1 to 31; any other index raises.
struct TMonthDays {
  std::array<bool, 31> Flags{};
  bool& operator[](int Day) { return Flags.at(static_cast<std::size_t>(Day - 1)); }
  bool operator[](int Day) const { return Flags.at(static_cast<std::size_t>(Day - 1)); }
};

struct TCachedMonth {
  plat::TDateTime MonthStart = 0;
  TMonthDays Days;
};

// The items point to TCachedMonth records that the list owns, in ascending
// order of MonthStart, at most one per month.
class TCacheMonths : public plat::TList {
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
  void SortDates();
  void Clear() override;

  const TCachedMonth* Month(int Index) const { return static_cast<const TCachedMonth*>(Get(Index)); }
  static plat::TDateTime MonthStartOf(plat::TDateTime D);
};

}  // namespace Zarcldrr
