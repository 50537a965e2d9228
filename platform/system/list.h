#pragma once
#include "platform/system/system_export.h"
// TList: a list of pointer-sized items that it never dereferences or owns.
#include <cstdint>
#include <vector>

#include "platform/system/object.h"

namespace plat {

/// An item of a TList.
using TPointer = void*;
// Sort comparison: negative, zero or positive as the first item is smaller,
// equal or larger.
using TListSortCompare = int (*)(TPointer item1, TPointer item2);

/// A list of pointers (TPointer) with a version that changes on every write; EListError for a bad index.
class LC_SYSTEM_API TList : public TObject {
 public:
  TList() = default;
  ~TList() override = default;

  /// Adds `item` at the end; its index.
  int Add(TPointer item);
  void Insert(int index, TPointer item);  // 0..Count
  /// Deletes the item at `index`; EListError outside 0..Count-1.
  void Delete(int index);
  int Remove(TPointer item);  // index it had, or -1
  /// The index of the first `item`, or -1.
  int IndexOf(TPointer item) const;
  /// Swaps two items.
  void Exchange(int index1, int index2);
  /// Moves the item at `curIndex` to `newIndex`.
  void Move(int curIndex, int newIndex);
  /// The item at `index`; EListError outside 0..Count-1.
  TPointer Get(int index) const;
  /// Replaces the item at `index`.
  void Put(int index, TPointer item);
  /// Get().
  TPointer operator[](int index) const { return Get(index); }
  /// The first item.
  TPointer First() const { return Get(0); }
  /// The last item.
  TPointer Last() const { return Get(GetCount() - 1); }
  /// The number of items (property Count).
  int GetCount() const { return static_cast<int>(FItems.size()); }
  /// GetCount().
  int Count() const { return GetCount(); }
  /// Makes room for `capacity` items.
  void SetCapacity(int capacity) { FItems.reserve(capacity < 0 ? 0 : capacity); }
  /// Deletes every item.
  virtual void Clear();
  // Not stable: equal items may change places.
  void Sort(TListSortCompare compare);

 protected:
  // Raises EListError naming the index; the list is left unchanged.
  [[noreturn]] void IndexError(int index) const;
  /// IndexError unless 0 <= index < Count.
  void CheckIndex(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
  }
  // Handing out the items for writing counts as a change.
  std::vector<TPointer>& Items() {
    ++FVersion;
    return FItems;
  }
  /// The items.
  const std::vector<TPointer>& Items() const { return FItems; }
  // Grows with every change of the items through any member, so a descendant
  // can tell cheaply whether what it knew about the items still holds.
  std::uint64_t Version() const { return FVersion; }

 private:
  std::vector<TPointer> FItems;
  std::uint64_t FVersion = 0;
};

// Items that are integers rather than addresses.
inline TPointer IntToItem(std::intptr_t value) { return reinterpret_cast<TPointer>(value); }
/// The number an item made by IntToItem() holds.
inline std::intptr_t ItemToInt(TPointer item) { return reinterpret_cast<std::intptr_t>(item); }

}  // namespace plat
