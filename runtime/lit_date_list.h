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
#include <cstdint>
#include <unordered_set>

#include "platform/system/dates.h"
#include "platform/system/list.h"

namespace Zarcldrr {

// Compares two items as signed day numbers: -1, 0 or 1.
LC_RUNTIME_API int CompareDayNumbers(plat::TPointer item1, plat::TPointer item2);

/// The lit days of a month grid: each day once, ascending after AddDate and SortAsDate.
class LC_RUNTIME_API TListDates : public plat::TList {
 public:
  // Lists the day of D unless present, then leaves the list ascending. True
  // when the day was not listed before.
  bool AddDate(plat::TDateTime D);
  // Lists the day of D at the end unless present; true when it was absent.
  bool AddDateFast(plat::TDateTime D);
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
  // Version() of the items when they were last known ascending.
  std::uint64_t FSortedVersion = 0;
  mutable std::unordered_set<std::int32_t> FDays;
  mutable std::uint64_t FDaysVersion = ~std::uint64_t{0};
};

}  // namespace Zarcldrr
