#pragma once
#include "runtime/runtime_export.h"
// TCacheMonths: the lit days of each month the query-lit calendar has looked
// up, so that coming back to a month lights it without a query. A month, once
// stored, keeps its flags until the whole cache is cleared.
#include <array>
#include <string>
#include <string_view>
#include <vector>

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

/// A category and text the lookup found on a day of the month (1 to 31);
/// the text is TextLength bytes of the month's Texts from TextStart.
struct LC_RUNTIME_API TCachedEntry {
  int Day = 0;                 ///< day of the month, 1 to 31
  int Category = 0;            ///< the row's category (0 for none)
  std::size_t TextStart = 0;   ///< where the text starts in Texts
  std::size_t TextLength = 0;  ///< its length in bytes
};

/// The categories and texts of a month's days: the texts one after another
/// in one string, so that a month of thousands costs no allocation each.
struct LC_RUNTIME_API TMonthEntries {
  std::vector<TCachedEntry> Entries;  ///< in the order the lookup read them
  std::string Texts;                   ///< every entry's text, one after another
  /// Records one entry of a day.
  void Add(int Day, int Category, std::string_view Text) {
    Entries.push_back({Day, Category, Texts.size(), Text.size()});
    Texts.append(Text);
  }
  /// The text of one entry.
  std::string TextOf(const TCachedEntry& E) const { return Texts.substr(E.TextStart, E.TextLength); }
};

/// One month of the cache.
struct LC_RUNTIME_API TCachedMonth {
  /// The first day of the month.
  plat::TDateTime MonthStart = 0;
  /// Which days of the month are lit.
  TMonthDays Days;
  /// Empty unless the lookup reads categories or texts.
  TMonthEntries Entries;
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
  /// The same, with the categories and texts of the month's days.
  void AddDate(plat::TDateTime D, const TMonthDays& Days, TMonthEntries Entries);
  /// The categories and texts of a cached month (nullptr when absent).
  const TMonthEntries* DateEntries(plat::TDateTime D) const;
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
