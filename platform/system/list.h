#pragma once
#include "platform/system/system_export.h"
// TList: a list of pointer-sized items that it never dereferences or owns.
#include <cstdint>
#include <vector>

#include "platform/system/object.h"

namespace plat {

using TPointer = void*;
// Sort comparison: negative, zero or positive as the first item is smaller,
// equal or larger.
using TListSortCompare = int (*)(TPointer item1, TPointer item2);

/// A list of pointers (TPointer) with a version that changes on every write; EListError for a bad index.
class LC_SYSTEM_API TList : public TObject {
 public:
  TList() = default;
  ~TList() override = default;

  int Add(TPointer item);
  void Insert(int index, TPointer item);  // 0..Count
  void Delete(int index);
  int Remove(TPointer item);  // index it had, or -1
  int IndexOf(TPointer item) const;
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  TPointer Get(int index) const;
  void Put(int index, TPointer item);
  TPointer operator[](int index) const { return Get(index); }
  TPointer First() const { return Get(0); }
  TPointer Last() const { return Get(GetCount() - 1); }
  int GetCount() const { return static_cast<int>(FItems.size()); }
  int Count() const { return GetCount(); }
  void SetCapacity(int capacity) { FItems.reserve(capacity < 0 ? 0 : capacity); }
  virtual void Clear();
  // Not stable: equal items may change places.
  void Sort(TListSortCompare compare);

 protected:
  // Raises EListError naming the index; the list is left unchanged.
  [[noreturn]] void IndexError(int index) const;
  void CheckIndex(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
  }
  // Handing out the items for writing counts as a change.
  std::vector<TPointer>& Items() {
    ++FVersion;
    return FItems;
  }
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
inline std::intptr_t ItemToInt(TPointer item) { return reinterpret_cast<std::intptr_t>(item); }

}  // namespace plat
