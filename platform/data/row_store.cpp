#include "platform/data/row_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

namespace {

enum : std::uint8_t { kNull, kInteger, kDouble, kText };

constexpr std::size_t kBlockBytes = 256 * 1024;

template <typename T>
void Put(std::byte*& p, T v) {
  std::memcpy(p, &v, sizeof v);
  p += sizeof v;
}

template <typename T>
T Take(const std::byte*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

// The text of a held value or of a view, where it lies.
inline const std::string_view* TextOf(const TDbValueView& v) { return std::get_if<std::string_view>(&v); }
inline std::optional<std::string_view> TextOf(const TDbValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return std::string_view(*s);
  return std::nullopt;
}

}  // namespace

void TRowStore::Clear() {
  FRefs.clear();
  FRefs.shrink_to_fit();
  FBlocks.clear();
}

template <typename Value>
std::size_t TRowStore::EncodedSize(const std::vector<Value>& row) {
  std::size_t n = sizeof(std::uint32_t);
  for (const Value& v : row) {
    n += 1;
    if (std::holds_alternative<long long>(v)) n += sizeof(long long);
    else if (std::holds_alternative<double>(v)) n += sizeof(double);
    else if (const auto s = TextOf(v)) n += sizeof(std::uint32_t) + s->size();
  }
  return n;
}

template <typename Value>
TRowStore::TRef TRowStore::Encode(const std::vector<Value>& row) {
  const std::size_t need = EncodedSize(row);
  if (need > std::numeric_limits<std::uint32_t>::max())
    throw EDatabaseError("A row of " + std::to_string(need) + " bytes is too large to keep");
  if (FBlocks.empty() || FBlocks.back().Capacity - FBlocks.back().Used < need) {
    if (FBlocks.size() >= std::numeric_limits<std::uint32_t>::max())
      throw EDatabaseError("Too many rows to keep");
    TBlock b;
    b.Capacity = std::max(need, kBlockBytes);
    b.Bytes.reset(new std::byte[b.Capacity]);
    FBlocks.push_back(std::move(b));
  }
  TBlock& block = FBlocks.back();
  const TRef ref{static_cast<std::uint32_t>(FBlocks.size() - 1), static_cast<std::uint32_t>(block.Used)};
  std::byte* p = block.Bytes.get() + block.Used;
  Put(p, static_cast<std::uint32_t>(row.size()));
  for (const Value& v : row) {
    if (const auto* i = std::get_if<long long>(&v)) {
      Put(p, kInteger);
      Put(p, *i);
    } else if (const auto* d = std::get_if<double>(&v)) {
      Put(p, kDouble);
      Put(p, *d);
    } else if (const auto s = TextOf(v)) {
      Put(p, kText);
      Put(p, static_cast<std::uint32_t>(s->size()));
      if (!s->empty()) std::memcpy(p, s->data(), s->size());
      p += s->size();
    } else {
      Put(p, kNull);
    }
  }
  block.Used += need;
  return ref;
}

void TRowStore::Append(const std::vector<TDbValue>& row) { FRefs.push_back(Encode(row)); }
void TRowStore::AppendView(const std::vector<TDbValueView>& row) { FRefs.push_back(Encode(row)); }

void TRowStore::Insert(std::size_t at, const std::vector<TDbValue>& row) {
  const TRef ref = Encode(row);
  FRefs.insert(FRefs.begin() + static_cast<std::ptrdiff_t>(std::min(at, FRefs.size())), ref);
}

void TRowStore::Replace(std::size_t at, const std::vector<TDbValue>& row) { FRefs.at(at) = Encode(row); }

void TRowStore::Erase(std::size_t at) {
  if (at < FRefs.size()) FRefs.erase(FRefs.begin() + static_cast<std::ptrdiff_t>(at));
}

void TRowStore::Read(std::size_t at, std::vector<TDbValue>& row) const {
  const TRef ref = FRefs.at(at);
  const std::byte* p = FBlocks[ref.Block].Bytes.get() + ref.Offset;
  row.resize(Take<std::uint32_t>(p));
  for (TDbValue& v : row) {
    switch (Take<std::uint8_t>(p)) {
      case kInteger:
        v = Take<long long>(p);
        break;
      case kDouble:
        v = Take<double>(p);
        break;
      case kText: {
        const auto n = Take<std::uint32_t>(p);
        const char* text = reinterpret_cast<const char*>(p);
        // Into the text the row already holds: walking allocates nothing.
        if (auto* s = std::get_if<std::string>(&v)) s->assign(text, n);
        else v.emplace<std::string>(text, n);
        p += n;
        break;
      }
      default:
        v = std::monostate{};
    }
  }
}

}  // namespace plat
