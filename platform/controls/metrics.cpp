#include "platform/controls/metrics.h"

#include <cstdint>
#include <string>

#include "platform/graphics/canvas.h"

namespace plat {

int EditHeightFor(const TFont* font) {
  // Edit boxes ask on every move and resize, nearly always for the font they
  // asked about last; the answer depends only on face, height and style.
  struct TLastAnswer {
    std::string Name;
    int Height = 0;
    std::uint32_t Style = 0;
    int Result = -1;
  };
  static TLastAnswer last;
  const std::uint32_t style = font->GetStyle().Bits();
  if (last.Result >= 0 && last.Height == font->GetHeight() && last.Style == style && last.Name == font->GetName())
    return last.Result;
  TCanvas canvas;  // measuring needs no device context
  canvas.SetFont(font);
  const int result = canvas.TextHeight("Wg") + 2 * (kEditBorder + kEditPadding);
  last = {font->GetName(), font->GetHeight(), style, result};
  return result;
}

}  // namespace plat
