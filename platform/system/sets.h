#pragma once
// TSet<E>: a set of the values of an enumeration with ordinals 0..31, held as
// bits (bit n stands for ordinal n), as the class library's small sets are.
// Storage can be narrowed for sets of up to 8 or 16 values (a weekday set is
// one byte).
#include <cstdint>
#include <initializer_list>

namespace plat {

template <class E, class Storage = std::uint32_t>
/// A set of enumeration values as bits, as published set properties hold them.
class TSet {
 public:
  constexpr TSet() = default;
  /// The set of the given values.
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }
  /// The set whose bits are bits (bit n for the value n); bits beyond Storage are dropped.
  static constexpr TSet FromBits(std::uint32_t bits) {
    bits &= static_cast<Storage>(~Storage{0});
    TSet s;
    s.FBits = static_cast<Storage>(bits);
    return s;
  }
  /// The set as bits (bit n for the value n).
  constexpr Storage Bits() const { return FBits; }
  /// v is in the set.
  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  /// The set holds no value.
  constexpr bool Empty() const { return FBits == 0; }
  /// Adds v; returns the set.
  constexpr TSet& Include(E v) {
    FBits = static_cast<Storage>(FBits | Bit(v));
    return *this;
  }
  /// Removes v; returns the set.
  constexpr TSet& Exclude(E v) {
    FBits = static_cast<Storage>(FBits & ~Bit(v));
    return *this;
  }
  friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }
  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }

 private:
  static constexpr Storage Bit(E v) { return static_cast<Storage>(Storage{1} << static_cast<unsigned>(v)); }
  Storage FBits = 0;
};

}  // namespace plat
