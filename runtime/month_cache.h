#pragma once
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
struct TMonthDays {
  std::array<bool, 31> Flags{};
  bool& operator[](int Day) { return Flags.at(static_cast<std::size_t>(Day - 1)); }
  bool operator[](int Day) const { return Flags.at(static_cast<std::size_t>(Day - 1)); }
};

/// A category and text the lookup found on a day of the month (1 to 31);
/// the text is TextLength bytes of the month's Texts from TextStart.
struct TCachedEntry {
  int Day = 0;
  int Category = 0;
  std::size_t TextStart = 0;
  std::size_t TextLength = 0;
};

/// The categories and texts of a month's days: the texts one after another
/// in one string, so that a month of thousands costs no allocation each.
struct TMonthEntries {
  std::vector<TCachedEntry> Entries;
  std::string Texts;
  void Add(int Day, int Category, std::string_view Text) {
    Entries.push_back({Day, Category, Texts.size(), Text.size()});
    Texts.append(Text);
  }
  std::string TextOf(const TCachedEntry& E) const { return Texts.substr(E.TextStart, E.TextLength); }
};

struct TCachedMonth {
  plat::TDateTime MonthStart = 0;
  TMonthDays Days;
  /// Empty unless the lookup reads categories or texts.
  TMonthEntries Entries;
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
  /// The same, with the categories and texts of the month's days.
  void AddDate(plat::TDateTime D, const TMonthDays& Days, TMonthEntries Entries);
  /// The categories and texts of a cached month (nullptr when absent).
  const TMonthEntries* DateEntries(plat::TDateTime D) const;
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
