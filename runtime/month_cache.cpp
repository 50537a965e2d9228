/*
 * Keeps heap-allocated month records in a sorted pointer list, so that a date is first reduced to
 * the first day of its month and then looked up by that key. Adding checks for the month before
 * inserting and sorts afterwards; the range test and the state lookup both rely on that order.
 */
#include "runtime/month_cache.h"

namespace Zarcldrr {

using plat::TDateTime;

namespace {

int CompareMonths(plat::TPointer Item1, plat::TPointer Item2) {
  TDateTime a = static_cast<const TCachedMonth*>(Item1)->MonthStart;
  TDateTime b = static_cast<const TCachedMonth*>(Item2)->MonthStart;
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

}  // namespace

TCacheMonths::~TCacheMonths() { Clear(); }

TDateTime TCacheMonths::MonthStartOf(TDateTime D) {
  std::uint16_t y = 0, m = 0, d = 0;
  plat::DecodeDate(D, y, m, d);
  return plat::EncodeDate(y, m, 1);
}

bool TCacheMonths::DateIsInList(TDateTime D) const {
  if (GetCount() == 0) return false;
  TDateTime m = MonthStartOf(D);
  // The items are sorted, so a month outside the stored span needs no scan.
  if (m < Month(0)->MonthStart || m > Month(GetCount() - 1)->MonthStart) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (Month(i)->MonthStart == m) return true;
  return false;
}

void TCacheMonths::AddDate(TDateTime D, const TMonthDays& Days) {
  if (DateIsInList(D)) return;
  auto* rec = new TCachedMonth{MonthStartOf(D), Days};
  try {
    // Until Add succeeds the list doesn't own the record, so a failed insertion has to free it
    // here.
    Add(rec);
  } catch (...) {
    delete rec;
    throw;
  }
  SortDates();
}

bool TCacheMonths::DateState(TDateTime D, TMonthDays& Days) const {
  if (!DateIsInList(D)) return false;
  TDateTime m = MonthStartOf(D);
  // Because the month is known to be present and the items ascend, the first record not below m is
  // the month itself.
  for (int i = 0; i < GetCount(); ++i)
    if (Month(i)->MonthStart >= m) {
      Days = Month(i)->Days;
      return true;
    }
  return false;
}

bool TCacheMonths::RemoveMonth(TDateTime D) {
  TDateTime m = MonthStartOf(D);
  for (int i = 0; i < GetCount(); ++i)
    if (Month(i)->MonthStart == m) {
      delete static_cast<TCachedMonth*>(Get(i));
      // Removing the slot shifts later indexes down, so the loop ends here.
      Delete(i);
      return true;
    }
  return false;
}

void TCacheMonths::SortDates() { Sort(&CompareMonths); }

void TCacheMonths::Clear() {
  for (int i = 0; i < GetCount(); ++i) delete static_cast<TCachedMonth*>(Get(i));
  plat::TList::Clear();
}

}  // namespace Zarcldrr
