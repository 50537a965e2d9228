#pragma once
// Reads a fuzzer's bytes as a sequence of small decisions. Past the end every
// read gives zero, so any input is a whole, valid program of decisions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace lcfuzz {

class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

  bool Empty() const { return FPos >= FSize; }
  std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  std::int32_t I32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  std::int64_t I64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return static_cast<std::int64_t>(v);
  }
  double Double() {
    const std::int64_t bits = I64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // A value in 0..n-1.
  unsigned Pick(unsigned n) { return n ? Byte() % n : 0; }
  // A text of up to `max` bytes, its length read first.
  std::string Text(std::size_t max = 64) {
    std::size_t n = Byte() % (max + 1);
    if (n > FSize - FPos) n = FSize - FPos;
    std::string s(reinterpret_cast<const char*>(FData + FPos), n);
    FPos += n;
    return s;
  }
  // Everything not read yet.
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(FData + FPos), FSize - FPos);
    FPos = FSize;
    return s;
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

}  // namespace lcfuzz
