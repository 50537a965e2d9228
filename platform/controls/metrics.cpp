#include "platform/controls/metrics.h"

#include "platform/graphics/canvas.h"

namespace plat {

int EditHeightFor(const TFont* font) {
  TCanvas canvas;  // measuring needs no device context
  canvas.SetFont(font);
  return canvas.TextHeight("Wg") + 2 * (kEditBorder + kEditPadding);
}

}  // namespace plat
