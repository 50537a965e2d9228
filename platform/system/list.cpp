/*
 * Edits and searches a vector of pointers by position. Indexes are checked before the items are
 * touched, so a bad one throws and changes nothing. Members that change items also raise FVersion,
 * which tells descendants that what they derived from the items may be stale.
 */
#include "platform/system/list.h"

#include <algorithm>
#include <string>

namespace plat {

void TList::IndexError(int index) const {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TList::Add(TPointer item) {
  FItems.push_back(item);
  ++FVersion;
  return GetCount() - 1;
}

void TList::Insert(int index, TPointer item) {
  // An index equal to the count is allowed and appends, so CheckIndex would be too strict here.
  if (index < 0 || index > GetCount()) IndexError(index);
  FItems.insert(FItems.begin() + index, item);
  ++FVersion;
}

void TList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
  ++FVersion;
}

int TList::Remove(TPointer item) {
  // Only the first match goes; later duplicates stay.
  int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

int TList::IndexOf(TPointer item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FItems[index1], FItems[index2]);
  ++FVersion;
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  TPointer item = FItems[curIndex];
  FItems.erase(FItems.begin() + curIndex);
  // The new index counts after the removal: moving 0 to 2 in A, B, C gives B, C, A.
  FItems.insert(FItems.begin() + newIndex, item);
  ++FVersion;
}

TPointer TList::Get(int index) const {
  CheckIndex(index);
  return FItems[index];
}

void TList::Put(int index, TPointer item) {
  CheckIndex(index);
  FItems[index] = item;
  ++FVersion;
}

void TList::Clear() {
  FItems.clear();
  FItems.shrink_to_fit();
  ++FVersion;
}

void TList::Sort(TListSortCompare compare) {
  if (compare == nullptr || FItems.size() < 2) return;
  // The comparison must order items consistently, as std::sort requires.
  std::sort(FItems.begin(), FItems.end(),
            [compare](TPointer a, TPointer b) { return compare(a, b) < 0; });
  ++FVersion;
}

}  // namespace plat
