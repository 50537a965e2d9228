#pragma once
#include "runtime/runtime_export.h"
// TListDates: the days a month grid lights, each once, as day numbers held in
// the items of a TList (IntToItem / ItemToInt; never dereferenced).
//
// AddDate and SortAsDate leave the items ascending by signed value; AddDateFast
// appends and PutDate overwrites without sorting or checking for duplicates.
// The results are those of a linear search and a full sort after every
// AddDate; while the list is known to be ascending the same results come from
// a binary search and an insertion at the sorted place.
//
// A day may also carry entries (a category and a text each), kept beside the
// items by day number; a list filled by the plain calls has none and pays
// nothing for them.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/system/dates.h"
#include "platform/system/list.h"

namespace Zarcldrr {

// Compares two items as signed day numbers: -1, 0 or 1.
LC_RUNTIME_API int CompareDayNumbers(plat::TPointer item1, plat::TPointer item2);

/// One thing a lit day stands for: a category (0 is the plain lit day) and an
/// optional text (an appointment's title, a holiday's name).
struct LC_RUNTIME_API TLitEntry {
  int Category = 0;  ///< 0: the plain lit day; the lowest of a day fills its cell
  std::string Text;  ///< shown in the day's hint; may be empty
  /// Same category and text.
  bool operator==(const TLitEntry&) const = default;
};

/// The lit days of a month grid: each day once, ascending after AddDate and SortAsDate.
class LC_RUNTIME_API TListDates : public plat::TList {
 public:
  // Lists the day of D unless present, then leaves the list ascending. True
  // when the day was not listed before.
  bool AddDate(plat::TDateTime D);
  // Lists the day of D at the end unless present; true when it was absent.
  bool AddDateFast(plat::TDateTime D);
  /// Lists the day of D as AddDate does and records one entry for it: the
  /// category (any integer, 0 the plain lit day) and a text (may be empty).
  /// The same category and text twice on one day are recorded once. True
  /// when the day was not listed before.
  bool AddDate(plat::TDateTime D, int Category, std::string Text = {});
  /// The same without sorting, as AddDateFast.
  bool AddDateFast(plat::TDateTime D, int Category, std::string Text = {});
  /// The entries of the day of D in the order they were added; a day listed
  /// only by the plain AddDate gives none (it is category 0 without text). A
  /// plain AddDate of a day with entries, before or after them, records
  /// category 0 without text among them.
  const std::vector<TLitEntry>& DateEntries(plat::TDateTime D) const;
  /// The lowest category of the day of D (0 for a day listed without one);
  /// -1 when the day is not listed.
  int DateCategory(plat::TDateTime D) const;
  /// How many different categories the day of D has (1 for a plain day, 0
  /// when not listed).
  int CategoryCount(plat::TDateTime D) const;
  /// Some day carries an entry: false for a list filled by the plain calls.
  bool HasEntries() const { return !FEntries.empty(); }
  // Deletes the first item equal to the day of D, if any; true when one went.
  bool RemoveDate(plat::TDateTime D);
  /// True when the day of D is listed.
  bool DateIsInList(plat::TDateTime D) const;
  // Empties the list and keeps its room.
  void Clear() override;
  /// Sorts the items ascending by day.
  void SortAsDate();
  // Midnight of the day at Index; EListError outside 0..Count-1.
  plat::TDateTime GetDate(int Index) const;
  // Overwrites the item at Index; EListError outside 0..Count-1, list unchanged.
  void PutDate(int Index, plat::TDateTime D);

 private:
  bool KnownSorted() const { return GetCount() < 2 || FSortedVersion == Version(); }
  void MarkSorted() { FSortedVersion = Version(); }
  // Index of the first item equal to Day, or -1.
  int IndexOfDay(std::int32_t Day) const;
  // Membership without the index: a binary search while ascending, else a
  // hash set of the days, rebuilt whenever the items changed behind it.
  bool Contains(std::int32_t Day) const;
  void AddEntry(std::int32_t Day, int Category, std::string Text);
  void NotePlain(std::int32_t Day);
  // AddDate and AddDateFast of a day number, entries aside.
  bool ListDay(std::int32_t Day);
  bool ListDayFast(std::int32_t Day);
  // The entries by day; only days that carry one are here, so that plain
  // lists pay nothing for them.
  std::unordered_map<std::int32_t, std::vector<TLitEntry>> FEntries;
  // Hashes of every (day, category, text) recorded: a lookup lists thousands
  // of entries, mostly new, and an absent hash needs no scan of the day's.
  // Open addressing in one array: no allocation per entry.
  struct THashSet {
    std::vector<std::size_t> Slots;  // 0: free
    std::size_t Used = 0;
    // False when the hash was there already.
    bool Insert(std::size_t Hash);
    void Clear();
  };
  THashSet FEntryHashes;
  // Version() of the items when they were last known ascending.
  std::uint64_t FSortedVersion = 0;
  mutable std::unordered_set<std::int32_t> FDays;
  mutable std::uint64_t FDaysVersion = ~std::uint64_t{0};
};

}  // namespace Zarcldrr
