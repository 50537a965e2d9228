#pragma once
#include "platform/data/data_export.h"
// TRowStore: the rows a bidirectional query has read, kept compactly. Each
// row's values are encoded one after another (a kind byte, then the integer,
// the double or the text's length and bytes) in large shared blocks; a row is
// found through one small reference. A million short rows then cost their
// bytes and a few more each, not a vector and a variant a value, and freeing
// them frees a few blocks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data/engine.h"

namespace plat {

/// Rows of engine values packed into large blocks, for datasets that hold many records.
class LC_DATA_API TRowStore {
 public:
  /// How many rows it holds.
  std::size_t Size() const { return FRefs.size(); }
  /// It holds no rows.
  bool Empty() const { return FRefs.empty(); }
  // Forgets every row and frees the blocks.
  void Clear();

  /// Adds a copy of row at the end.
  void Append(const std::vector<TDbValue>& row);
  /// Adds a copy of the values a cursor shows where the engine holds them.
  void AppendView(const std::vector<TDbValueView>& row);
  // The row before position at (at == Size() appends).
  void Insert(std::size_t at, const std::vector<TDbValue>& row);
  // The row at position at takes the new values (the old bytes stay unused
  // until Clear: rows are rewritten rarely, by edits).
  void Replace(std::size_t at, const std::vector<TDbValue>& row);
  /// Removes the row at position at (its bytes stay unused until Clear).
  void Erase(std::size_t at);

  // Decodes row at into row, reusing the texts it already holds.
  void Read(std::size_t at, std::vector<TDbValue>& row) const;
  /// A copy of the row at position at.
  std::vector<TDbValue> Row(std::size_t at) const {
    std::vector<TDbValue> row;
    Read(at, row);
    return row;
  }

 private:
  struct TRef {
    std::uint32_t Block;
    std::uint32_t Offset;
  };
  struct TBlock {
    std::unique_ptr<std::byte[]> Bytes;
    std::size_t Capacity = 0;
    std::size_t Used = 0;
  };
  // Held values and views of values encode alike.
  template <typename Value>
  static std::size_t EncodedSize(const std::vector<Value>& row);
  template <typename Value>
  TRef Encode(const std::vector<Value>& row);

  std::vector<TBlock> FBlocks;
  std::vector<TRef> FRefs;
};

}  // namespace plat
