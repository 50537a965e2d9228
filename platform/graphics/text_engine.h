#pragma once
// The text engine behind TCanvas: one pango font map and context for the
// process, realised fonts per (face, size, style), and a bounded cache of text
// extents. Layouts measure the same short strings over and over (day names,
// month names, digits), so measuring goes through the cache. Internal to the
// drawing layer.
#include <cstddef>
#include <string>

#include "platform/graphics/font.h"
#include "platform/winapi/types.h"

typedef struct _PangoLayout PangoLayout;

namespace plat::detail {

class TTextEngine {
 public:
  static TTextEngine& Instance();

  // The face a font name resolves to: the name itself when fontconfig knows
  // it (ignoring case), else the default face.
  std::string ResolveFamily(const std::string& name);

  TSize Extent(const TFont& font, const std::string& text);
  int LineHeight(const TFont& font);

  // A layout of the text in the font, from the shared context; the caller
  // unrefs it.
  PangoLayout* CreateLayout(const TFont& font, const std::string& text);

  // Cache statistics, for benchmarks.
  void ClearCache();
  std::size_t CachedExtents() const;

 private:
  TTextEngine();
  ~TTextEngine();
  struct TImpl;
  TImpl* FImpl;
};

}  // namespace plat::detail
