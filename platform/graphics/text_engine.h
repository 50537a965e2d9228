#pragma once
#include "platform/graphics/graphics_export.h"
// The text engine behind TCanvas: one pango font map and context for the
// process, realised fonts per (face, size, style), and a bounded cache of text
// extents. Layouts measure the same short strings over and over (day names,
// month names, digits), so measuring goes through the cache. Internal to the
// drawing layer.
#include <cstddef>
#include <string>

#include "platform/graphics/font.h"
#include "platform/winapi/types.h"

/// Pango's and cairo's own types, declared here so that users need not include their headers.
///@{
typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;
///@}

namespace plat::detail {

class LC_GRAPHICS_API TTextEngine {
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

  // The shaped layout of the text in the font, from the layout cache, and its
  // extent. The engine owns the layout: draw it at once, before the next call
  // into the engine, and change nothing in it.
  PangoLayout* ShapedLayout(const TFont& font, const std::string& text, TSize& extent);

  // Draws a layout from ShapedLayout with its top left at the current point,
  // in the source colour: a plain run of glyphs straight to cairo, as pango's
  // renderer would place them, kept with the layout; anything else (lines
  // under or through, boxes for missing glyphs) through pango's renderer.
  void ShowLayout(cairo_t* cr, PangoLayout* layout);

  // Turning the layout cache off makes ShapedLayout shape afresh at every
  // call (it keeps one layout, replaced by the next call) and ShowLayout use
  // pango's renderer only: what drawing cost before, and the reference the
  // cached drawing is compared with.
  void SetLayoutCaching(bool on);
  // At most this many layouts are kept (at least 1); the least recently used
  // go first.
  static constexpr std::size_t DefaultLayoutCapacity = 1024;
  void SetLayoutCapacity(std::size_t capacity);

  // Cache statistics, for benchmarks and tests.
  void ClearCache();
  std::size_t CachedExtents() const;
  std::size_t CachedLayouts() const;

 private:
  TTextEngine();
  ~TTextEngine();
  struct TImpl;
  TImpl* FImpl;
};

}  // namespace plat::detail
