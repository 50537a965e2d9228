#include "runtime/lit_date_list.h"

#include <algorithm>
#include <utility>

#include "runtime/date_values.h"

namespace Zarcldrr {

namespace {

std::int32_t DayOf(plat::TPointer item) { return static_cast<std::int32_t>(plat::ItemToInt(item)); }
plat::TPointer ItemOf(std::int32_t day) { return plat::IntToItem(day); }
bool DayLess(plat::TPointer a, plat::TPointer b) { return DayOf(a) < DayOf(b); }

// DayNumber, with the common case inline: lookups light thousands of days.
std::int32_t DayOfDate(plat::TDateTime D) {
  if (D >= -2147483648.0 && D < 2147483647.0) {
    const auto whole = static_cast<std::int32_t>(D);  // toward zero
    return D < whole ? whole - 1 : whole;
  }
  return DayNumber(D);  // NaN and values past any day number
}

}  // namespace

namespace {

// A stale hash (of an entry gone since) only costs the scan it stands for.
std::size_t EntryHash(std::int32_t Day, int Category, const std::string& Text) {
  return std::hash<std::string>{}(Text) ^
         ((static_cast<std::size_t>(static_cast<std::uint32_t>(Day)) * 0x9E3779B97F4A7C15ull) +
          static_cast<std::size_t>(static_cast<std::uint32_t>(Category)) * 0xC2B2AE3D27D4EB4Full);
}

}  // namespace

int CompareDayNumbers(plat::TPointer item1, plat::TPointer item2) {
  std::int32_t a = DayOf(item1), b = DayOf(item2);
  return a < b ? -1 : a > b ? 1 : 0;
}


int TListDates::IndexOfDay(std::int32_t Day) const {
  const auto& items = Items();
  if (KnownSorted()) {
    auto it = std::lower_bound(items.begin(), items.end(), ItemOf(Day), DayLess);
    return it != items.end() && DayOf(*it) == Day ? static_cast<int>(it - items.begin()) : -1;
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (DayOf(items[i]) == Day) return static_cast<int>(i);
  return -1;
}

bool TListDates::Contains(std::int32_t Day) const {
  if (KnownSorted()) return IndexOfDay(Day) >= 0;
  if (FDaysVersion != Version()) {
    FDays.clear();
    for (plat::TPointer item : Items()) FDays.insert(DayOf(item));
    FDaysVersion = Version();
  }
  return FDays.count(Day) != 0;
}

bool TListDates::AddDate(plat::TDateTime D) {
  const std::int32_t day = DayOfDate(D);
  if (!FEntries.empty()) NotePlain(day);
  return ListDay(day);
}

bool TListDates::ListDay(std::int32_t day) {
  // Anything that unsorted the list went through TList, which is not ours to
  // watch; one pass tells whether the full sort is needed.
  const auto& items = std::as_const(*this).Items();
  if (!KnownSorted() && std::is_sorted(items.begin(), items.end(), DayLess)) MarkSorted();
  if (!KnownSorted()) {
    const bool absent = !Contains(day);
    if (absent) Add(ItemOf(day));
    SortAsDate();
    return absent;
  }
  // Days often come in ascending order: past the end needs no search.
  if (items.empty() || DayOf(items.back()) < day) {
    Add(ItemOf(day));
    MarkSorted();
    return true;
  }
  auto it = std::lower_bound(items.begin(), items.end(), ItemOf(day), DayLess);
  if (DayOf(*it) == day) return false;
  Insert(static_cast<int>(it - items.begin()), ItemOf(day));
  MarkSorted();
  return true;
}

bool TListDates::AddDateFast(plat::TDateTime D) {
  const std::int32_t day = DayOfDate(D);
  if (!FEntries.empty()) NotePlain(day);
  return ListDayFast(day);
}

bool TListDates::ListDayFast(std::int32_t day) {
  const auto& items = std::as_const(*this).Items();
  // Past the end of an ascending list a day is new without a search.
  const bool stillSorted = KnownSorted() && (items.empty() || DayOf(items.back()) < day);
  if (!stillSorted && Contains(day)) return false;
  const bool indexCurrent = FDaysVersion == Version();
  Add(ItemOf(day));
  if (stillSorted) MarkSorted();
  if (indexCurrent) {
    // Keep the day set in step instead of rebuilding it on the next call.
    FDays.insert(day);
    FDaysVersion = Version();
  }
  return true;
}

bool TListDates::THashSet::Insert(std::size_t Hash) {
  if (Hash == 0) Hash = 1;
  if ((Used + 1) * 2 > Slots.size()) {
    std::vector<std::size_t> old(std::max<std::size_t>(64, Slots.size() * 2), 0);
    old.swap(Slots);
    Used = 0;
    for (std::size_t h : old)
      if (h) Insert(h);
  }
  const std::size_t mask = Slots.size() - 1;
  for (std::size_t i = (Hash ^ (Hash >> 29)) & mask;; i = (i + 1) & mask) {
    if (Slots[i] == Hash) return false;
    if (Slots[i] == 0) {
      Slots[i] = Hash;
      ++Used;
      return true;
    }
  }
}

void TListDates::THashSet::Clear() {
  std::fill(Slots.begin(), Slots.end(), 0);
  Used = 0;
}

void TListDates::AddEntry(std::int32_t Day, int Category, std::string Text) {
  auto& entries = FEntries[Day];
  // A day lit plainly before it got an entry keeps its category 0.
  if (entries.empty() && Category != 0 && Contains(Day)) {
    FEntryHashes.Insert(EntryHash(Day, 0, {}));
    entries.push_back({});
  }
  if (!FEntryHashes.Insert(EntryHash(Day, Category, Text))) {
    const auto same = [&](const TLitEntry& e) { return e.Category == Category && e.Text == Text; };
    if (std::find_if(entries.begin(), entries.end(), same) != entries.end()) return;
  }
  entries.push_back({Category, std::move(Text)});
}

void TListDates::NotePlain(std::int32_t Day) {
  // A plain add of a day that has entries is its category 0, as it would be
  // had it come first.
  auto it = FEntries.find(Day);
  if (it != FEntries.end() && !it->second.empty()) AddEntry(Day, 0, {});
}

bool TListDates::AddDate(plat::TDateTime D, int Category, std::string Text) {
  const std::int32_t day = DayOfDate(D);
  AddEntry(day, Category, std::move(Text));
  return ListDay(day);
}

bool TListDates::AddDateFast(plat::TDateTime D, int Category, std::string Text) {
  const std::int32_t day = DayOfDate(D);
  AddEntry(day, Category, std::move(Text));
  return ListDayFast(day);
}

const std::vector<TLitEntry>& TListDates::DateEntries(plat::TDateTime D) const {
  static const std::vector<TLitEntry> kNone;
  if (FEntries.empty()) return kNone;
  auto it = FEntries.find(DayOfDate(D));
  return it == FEntries.end() ? kNone : it->second;
}

int TListDates::DateCategory(plat::TDateTime D) const {
  const std::int32_t day = DayOfDate(D);
  if (!Contains(day)) return -1;
  const auto& entries = DateEntries(D);
  if (entries.empty()) return 0;
  int lowest = entries.front().Category;
  for (const TLitEntry& e : entries) lowest = std::min(lowest, e.Category);
  return lowest;
}

int TListDates::CategoryCount(plat::TDateTime D) const {
  if (!Contains(DayOfDate(D))) return 0;
  const auto& entries = DateEntries(D);
  if (entries.empty()) return 1;
  std::vector<int> seen;
  for (const TLitEntry& e : entries)
    if (std::find(seen.begin(), seen.end(), e.Category) == seen.end()) seen.push_back(e.Category);
  return static_cast<int>(seen.size());
}

bool TListDates::RemoveDate(plat::TDateTime D) {
  const std::int32_t removed = DayOfDate(D);
  const int index = IndexOfDay(removed);
  if (index < 0) return false;
  // PutDate may have left the day twice: its entries go with the last one.
  if (!FEntries.empty() && std::count_if(std::as_const(*this).Items().begin(), std::as_const(*this).Items().end(),
                                         [removed](plat::TPointer p) { return DayOf(p) == removed; }) == 1)
    FEntries.erase(removed);
  const bool wasSorted = KnownSorted();
  Delete(index);
  if (wasSorted) MarkSorted();
  return true;
}

void TListDates::Clear() {
  // The room stays: a cleared list is usually filled again at once (the next
  // month's lit days).
  Items().clear();
  FEntries.clear();
  FEntryHashes.Clear();
}

bool TListDates::DateIsInList(plat::TDateTime D) const { return Contains(DayOfDate(D)); }

void TListDates::SortAsDate() {
  if (KnownSorted()) return;
  Sort(CompareDayNumbers);
  MarkSorted();
}

plat::TDateTime TListDates::GetDate(int Index) const { return DayToDate(DayOf(Get(Index))); }

void TListDates::PutDate(int Index, plat::TDateTime D) {
  CheckIndex(Index);
  const std::int32_t day = DayOfDate(D);
  // Still ascending if the new day fits between its neighbours.
  bool stillSorted = KnownSorted() && (Index == 0 || DayOf(Get(Index - 1)) <= day) &&
                     (Index == GetCount() - 1 || day <= DayOf(Get(Index + 1)));
  const std::int32_t old = DayOf(Get(Index));
  const bool carry = !FEntries.empty() && old != day;
  const bool dayListed = carry && Contains(day);
  Put(Index, ItemOf(day));
  if (stillSorted) MarkSorted();
  // The entries follow their day when it is gone from the list.
  if (carry && !Contains(old)) {
    auto it = FEntries.find(old);
    if (it != FEntries.end()) {
      auto moved = std::move(it->second);
      FEntries.erase(it);
      if (!dayListed) {
        for (const TLitEntry& e : moved) FEntryHashes.Insert(EntryHash(day, e.Category, e.Text));
        FEntries[day] = std::move(moved);
      } else
        for (TLitEntry& e : moved) AddEntry(day, e.Category, std::move(e.Text));
    }
  }
}

}  // namespace Zarcldrr
