// Format with any pattern and up to four arguments of any kind: a text, or
// EConvertError naming the pattern.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"

using namespace plat;

namespace {

// One byte picks the kind and the value's bytes follow: eight, eight, four, or a length and up to
// 16 characters. Exhausted input gives integer 0.
TFormatArg Arg(lcfuzz::TInput& in) {
  switch (in.Pick(4)) {
    case 0:
      return TFormatArg(static_cast<long long>(in.I64()));
    case 1:
      return TFormatArg(in.Double());
    case 2:
      return TFormatArg(static_cast<int>(in.I32()));
    default:
      return TFormatArg(in.Text(16));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lcfuzz::TInput in(data, size);
  const unsigned count = in.Pick(5);
  // All four are read whatever the count, so changing only the count byte leaves the pattern the
  // same. Separate declarators also fix the order of the reads.
  TFormatArg a = Arg(in), b = Arg(in), c = Arg(in), d = Arg(in);
  const std::string pattern = in.Rest();
  // Any exception other than EConvertError escapes and ends the run.
  try {
    switch (count) {
      case 0: (void)Format(pattern, {}); break;
      case 1: (void)Format(pattern, {a}); break;
      case 2: (void)Format(pattern, {a, b}); break;
      case 3: (void)Format(pattern, {a, b, c}); break;
      default: (void)Format(pattern, {a, b, c, d}); break;
    }
  } catch (const EConvertError&) {
  }
  return 0;
}
