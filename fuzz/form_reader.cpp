// Form files from anywhere: read, lay out and paint, write, and read again what
// was written. A read may fail with EReadError; what the writer writes, the
// reader must read.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backends/headless.h"
#include "platform/classes/form_file.h"
#include "platform/controls/form.h"

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  THeadlessScreen screen;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<TComponent> root;
  try {
    root.reset(ReadComponentFromText(text, nullptr));
  } catch (const Exception&) {
    return 0;
  }
  std::string written;
  try {
    if (auto* form = dynamic_cast<TForm*>(root.get())) {
      form->Show();
      screen.ProcessMessages();
      form->Hide();
    }
    written = WriteComponentToText(root.get());
  } catch (const Exception&) {
    return 0;  // a value the text cannot hold, or a paint that refused a size
  }
  try {
    std::unique_ptr<TComponent> back(ReadComponentFromText(written, nullptr));
  } catch (const Exception& e) {
    std::fprintf(stderr, "written form does not read back: %s\n%s\n", e.what(), written.c_str());
    std::abort();
  }
  return 0;
}
