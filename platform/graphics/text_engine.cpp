#include "platform/graphics/text_engine.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/system/sysutils.h"

namespace plat::detail {

namespace {

constexpr std::size_t kExtentCapacity = 8192;
// A shaped short text holds a few kilobytes of glyphs and attributes; a form
// draws a few hundred distinct texts.
constexpr std::size_t kLayoutCapacity = TTextEngine::DefaultLayoutCapacity;
constexpr std::size_t kFontCapacity = 256;
// Text whose em height passes this many pixels is filled as outlines, not
// drawn from glyph images: cairo keeps the glyph images it rasterises in a
// cache bounded by the number of glyphs, not their bytes, and one glyph at a
// few thousand pixels is megabytes. Outlines cost the same at any size.
constexpr int kLargestGlyphImageEm = 256;

bool DrawnAsOutlines(PangoLayout* layout) {
  const PangoFontDescription* d = pango_layout_get_font_description(layout);
  return d != nullptr && pango_font_description_get_size(d) > kLargestGlyphImageEm * PANGO_SCALE;
}

struct TUnrefLayout {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using TLayoutPtr = std::unique_ptr<PangoLayout, TUnrefLayout>;

// A layout's glyphs ready for cairo_show_glyphs, relative to its top left.
struct TGlyphRun {
  cairo_scaled_font_t* Font = nullptr;  // referenced
  std::vector<cairo_glyph_t> Glyphs;
};

struct TGlyphRuns {
  bool Plain = false;  // false: pango's renderer has to draw the layout
  std::vector<TGlyphRun> Runs;
  ~TGlyphRuns() {
    for (TGlyphRun& r : Runs) cairo_scaled_font_destroy(r.Font);
  }
};

// Single-paragraph mode marks every item with a "show line breaks" attribute.
// It only chose the glyphs while shaping; the renderer draws such a run as a
// plain one.
bool OnlyShowAttributes(GSList* attrs) {
  for (GSList* a = attrs; a != nullptr; a = a->next)
    if (static_cast<PangoAttribute*>(a->data)->klass->type != PANGO_ATTR_SHOW) return false;
  return true;
}

// The glyphs placed as pango's renderer places them for a layout of one line
// with no attributes; Plain stays false for anything it would draw otherwise.
TGlyphRuns* CollectGlyphs(PangoLayout* layout) {
  auto runs = std::make_unique<TGlyphRuns>();
  if (pango_layout_get_attributes(layout) != nullptr || pango_layout_get_line_count(layout) != 1) return runs.release();
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  PangoRectangle logical;
  pango_layout_iter_get_line_extents(iter, nullptr, &logical);
  const int baseline = pango_layout_iter_get_baseline(iter);
  pango_layout_iter_free(iter);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  int runX = logical.x;
  for (GSList* l = line->runs; l != nullptr; l = l->next) {
    auto* run = static_cast<PangoGlyphItem*>(l->data);
    if (!OnlyShowAttributes(run->item->analysis.extra_attrs) || run->y_offset != 0 || run->start_x_offset != 0 ||
        run->end_x_offset != 0 || !PANGO_IS_CAIRO_FONT(run->item->analysis.font))
      return runs.release();
    cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    if (font == nullptr || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return runs.release();
    TGlyphRun out;
    out.Font = cairo_scaled_font_reference(font);
    runs->Runs.push_back(std::move(out));
    std::vector<cairo_glyph_t>& glyphs = runs->Runs.back().Glyphs;
    // The same sums of whole pango units the renderer forms, so the same
    // doubles.
    const double baseX = static_cast<double>(runX) / PANGO_SCALE;
    const double baseY = static_cast<double>(baseline) / PANGO_SCALE;
    int pos = 0;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& gi = run->glyphs->glyphs[i];
      if (gi.glyph != PANGO_GLYPH_EMPTY) {
        if (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) return runs.release();
        double cx = baseX + static_cast<double>(pos + gi.geometry.x_offset) / PANGO_SCALE;
        double cy = gi.geometry.y_offset == 0 ? baseY : baseY + static_cast<double>(gi.geometry.y_offset) / PANGO_SCALE;
        glyphs.push_back({gi.glyph, cx, cy});
      }
      pos += gi.geometry.width;
    }
    runX += pango_glyph_string_get_width(run->glyphs);
  }
  runs->Plain = true;
  return runs.release();
}

GQuark GlyphRunsQuark() {
  static const GQuark quark = g_quark_from_static_string("plat-glyph-runs");
  return quark;
}

struct TShaped {
  TLayoutPtr Layout;
  TSize Size;
};

// A map from text keys to values that keeps the most recently used
// `capacity` entries. The index points into the list's own key strings, so a
// lookup with a string_view allocates nothing.
template <class V>
class TLru {
 public:
  explicit TLru(std::size_t capacity) : FCapacity(capacity) {}

  V* Find(std::string_view key) {
    auto it = FIndex.find(key);
    if (it == FIndex.end()) return nullptr;
    FList.splice(FList.begin(), FList, it->second);
    return &it->second->second;
  }

  // The key must not be present.
  V& Insert(std::string_view key, V value) {
    while (!FList.empty() && FList.size() >= FCapacity) Evict();
    FList.emplace_front(std::string(key), std::move(value));
    FIndex.emplace(std::string_view(FList.front().first), FList.begin());
    return FList.front().second;
  }

  void SetCapacity(std::size_t capacity) {
    FCapacity = std::max<std::size_t>(capacity, 1);
    while (FList.size() > FCapacity) Evict();
  }

  void Clear() {
    FIndex.clear();
    FList.clear();
  }

  std::size_t Size() const { return FList.size(); }

 private:
  void Evict() {
    FIndex.erase(std::string_view(FList.back().first));
    FList.pop_back();
  }

  using TList = std::list<std::pair<std::string, V>>;
  std::size_t FCapacity;
  TList FList;
  std::unordered_map<std::string_view, typename TList::iterator> FIndex;
};

struct TFontKey {
  std::string Name;
  int Height;
  std::uint32_t Style;
  friend bool operator<(const TFontKey& a, const TFontKey& b) {
    if (a.Height != b.Height) return a.Height < b.Height;
    if (a.Style != b.Style) return a.Style < b.Style;
    return a.Name < b.Name;
  }
};

struct TRealFont {
  PangoFontDescription* Desc = nullptr;
  PangoAttrList* Attrs = nullptr;  // underline and strike-out, or nullptr
  int LineHeight = 0;
  std::string Key;  // prefix of the extent-cache keys of this font
};

}  // namespace

struct TTextEngine::TImpl {
  PangoFontMap* FontMap = nullptr;
  PangoContext* Context = nullptr;
  std::set<std::string> Families;  // lower case
  std::map<TFontKey, TRealFont> Fonts;
  // Both keyed by the realised font's key followed by the text.
  TLru<TSize> Extents{kExtentCapacity};
  TLru<TShaped> Layouts{kLayoutCapacity};
  bool CacheLayouts = true;
  TLayoutPtr Scratch;  // the last uncached layout, while caching is off
  std::string Probe;   // the key being looked up
  std::vector<cairo_glyph_t> Placed;  // glyphs moved to where they are drawn

  TImpl() {
    FontMap = pango_cairo_font_map_new();
    Context = pango_font_map_create_context(FontMap);
    // Whole-pixel advances, so that measured widths add up to what is drawn.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(Context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(Context, 72.0);  // sizes are given in pixels

    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(FontMap, &families, &count);
    for (int i = 0; i < count; ++i) Families.insert(LowerCase(pango_font_family_get_name(families[i])));
    g_free(families);
    for (const char* generic : {"sans", "sans-serif", "serif", "monospace", "system-ui"}) Families.insert(generic);
  }

  ~TImpl() {
    Layouts.Clear();
    Scratch.reset();
    ClearFonts();
    g_object_unref(Context);
    g_object_unref(FontMap);
  }

  void ClearFonts() {
    for (auto& [key, f] : Fonts) {
      pango_font_description_free(f.Desc);
      if (f.Attrs) pango_attr_list_unref(f.Attrs);
    }
    Fonts.clear();
  }

  std::string Resolve(const std::string& name) {
    if (Families.count(LowerCase(name))) return name;
    return DefaultFontName;
  }

  TRealFont& Realise(const TFont& font) {
    TFontKey key{font.GetName(), font.GetHeight(), font.GetStyle().Bits()};
    auto it = Fonts.find(key);
    if (it != Fonts.end()) return it->second;
    if (Fonts.size() >= kFontCapacity) ClearFonts();

    TRealFont f;
    std::string family = Resolve(font.GetName());
    f.Desc = pango_font_description_new();
    pango_font_description_set_family(f.Desc, family.c_str());
    TFontStyles style = font.GetStyle();
    pango_font_description_set_weight(f.Desc, style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(f.Desc, style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    double em = font.GetPixelHeight();
    if (font.GetHeight() > 0) em = EmForCellHeight(f, font.GetHeight());
    pango_font_description_set_absolute_size(f.Desc, em * PANGO_SCALE);

    if (style.Contains(fsUnderline) || style.Contains(fsStrikeOut)) {
      f.Attrs = pango_attr_list_new();
      if (style.Contains(fsUnderline)) pango_attr_list_insert(f.Attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (style.Contains(fsStrikeOut)) pango_attr_list_insert(f.Attrs, pango_attr_strikethrough_new(TRUE));
    }

    f.LineHeight = MeasureLineHeight(f);

    f.Key = family + '\x1f' + IntToStr(static_cast<long long>(em)) + '\x1f' + IntToStr(style.Bits()) + '\x1f';
    return Fonts.emplace(key, std::move(f)).first->second;
  }

  // The line height of an empty line is the face's ascent + descent.
  int MeasureLineHeight(const TRealFont& f) {
    PangoLayout* layout = NewLayout(f, "");
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return h;
  }

  // The largest em size whose hinted line height does not exceed `cell`, at
  // most kMaxCellEm: a cell height any form file may hold (2^31 - 1) must
  // neither overflow the font machinery nor make the search endless.
  static constexpr double kMaxCellEm = 16384;
  double EmForCellHeight(TRealFont& f, int cell) {
    auto lineAt = [&](double em) {
      pango_font_description_set_absolute_size(f.Desc, em * PANGO_SCALE);
      return MeasureLineHeight(f);
    };
    const int perThousand = std::max(1, lineAt(1000));
    double em = std::clamp(std::floor(cell * 1000.0 / perThousand), 1.0, kMaxCellEm);
    // The line height grows almost linearly with the em size, so the
    // estimate is a few pixels off at most; the steps below stay bounded.
    for (int step = 0; step < 256 && em > 1 && lineAt(em) > cell; ++step) em -= 1;
    for (int step = 0; step < 256 && em < kMaxCellEm && lineAt(em + 1) <= cell; ++step) em += 1;
    return em;
  }

  PangoLayout* NewLayout(const TRealFont& f, const std::string& text) {
    PangoLayout* layout = pango_layout_new(Context);
    pango_layout_set_font_description(layout, f.Desc);
    if (f.Attrs) pango_layout_set_attributes(layout, f.Attrs);
    // One line whatever the text holds: a line break shows as a glyph, as on
    // the classic API, and the height stays the line height.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
      pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    } else {
      // Bytes that are no UTF-8 show as replacement characters, not as a
      // warning and a cut-off text.
      gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
      pango_layout_set_text(layout, valid, -1);
      g_free(valid);
    }
    return layout;
  }

  const std::string& KeyOf(const TRealFont& f, const std::string& text) {
    // Built in a kept buffer: a cache hit then allocates nothing.
    Probe.assign(f.Key).append(text);
    return Probe;
  }

  // The extent as measured: the text's width, the font's line height (a
  // fallback face may make the layout itself taller).
  static TSize MeasuredSize(const TRealFont& f, PangoLayout* layout) {
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    return {w, f.LineHeight};
  }

  TSize Extent(const TFont& font, const std::string& text) {
    TRealFont& f = Realise(font);
    if (text.empty()) return {0, f.LineHeight};
    const std::string& key = KeyOf(f, text);
    if (const TSize* hit = Extents.Find(key)) return *hit;
    if (TShaped* shaped = CacheLayouts ? Layouts.Find(key) : nullptr) return Extents.Insert(key, shaped->Size);
    TLayoutPtr layout(NewLayout(f, text));
    TSize size = MeasuredSize(f, layout.get());
    // Measured texts are mostly drawn next, so the shaping is kept too.
    if (CacheLayouts) Layouts.Insert(key, TShaped{std::move(layout), size});
    return Extents.Insert(key, size);
  }

  PangoLayout* Shaped(const TFont& font, const std::string& text, TSize& extent) {
    TRealFont& f = Realise(font);
    if (!CacheLayouts) {
      Scratch.reset(NewLayout(f, text));
      extent = Extent(font, text);
      return Scratch.get();
    }
    const std::string& key = KeyOf(f, text);
    if (TShaped* hit = Layouts.Find(key)) {
      extent = hit->Size;
      return hit->Layout.get();
    }
    TLayoutPtr layout(NewLayout(f, text));
    extent = MeasuredSize(f, layout.get());
    if (!Extents.Find(key)) Extents.Insert(key, extent);
    return Layouts.Insert(key, TShaped{std::move(layout), extent}).Layout.get();
  }
};

TTextEngine& TTextEngine::Instance() {
  static TTextEngine engine;
  return engine;
}

TTextEngine::TTextEngine() : FImpl(new TImpl) {}
TTextEngine::~TTextEngine() { delete FImpl; }

std::string TTextEngine::ResolveFamily(const std::string& name) { return FImpl->Resolve(name); }

TSize TTextEngine::Extent(const TFont& font, const std::string& text) { return FImpl->Extent(font, text); }

int TTextEngine::LineHeight(const TFont& font) { return FImpl->Realise(font).LineHeight; }

PangoLayout* TTextEngine::CreateLayout(const TFont& font, const std::string& text) {
  return FImpl->NewLayout(FImpl->Realise(font), text);
}

PangoLayout* TTextEngine::ShapedLayout(const TFont& font, const std::string& text, TSize& extent) {
  return FImpl->Shaped(font, text, extent);
}

void TTextEngine::ShowLayout(cairo_t* cr, PangoLayout* layout) {
  if (DrawnAsOutlines(layout)) {
    pango_cairo_layout_path(cr, layout);
    cairo_fill(cr);
    return;
  }
  if (!FImpl->CacheLayouts) {
    pango_cairo_show_layout(cr, layout);
    return;
  }
  auto* runs = static_cast<TGlyphRuns*>(g_object_get_qdata(G_OBJECT(layout), GlyphRunsQuark()));
  if (runs == nullptr) {
    runs = CollectGlyphs(layout);
    g_object_set_qdata_full(G_OBJECT(layout), GlyphRunsQuark(), runs,
                            [](gpointer p) { delete static_cast<TGlyphRuns*>(p); });
  }
  if (!runs->Plain) {
    pango_cairo_show_layout(cr, layout);
    return;
  }
  double x = 0, y = 0;
  cairo_get_current_point(cr, &x, &y);
  std::vector<cairo_glyph_t>& placed = FImpl->Placed;
  for (const TGlyphRun& run : runs->Runs) {
    if (run.Glyphs.empty()) continue;
    placed.assign(run.Glyphs.begin(), run.Glyphs.end());
    for (cairo_glyph_t& g : placed) {
      g.x += x;
      g.y += y;
    }
    cairo_set_scaled_font(cr, run.Font);
    cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
  }
}

void TTextEngine::SetLayoutCaching(bool on) {
  FImpl->CacheLayouts = on;
  if (on) FImpl->Scratch.reset();
  else FImpl->Layouts.Clear();
}

void TTextEngine::SetLayoutCapacity(std::size_t capacity) { FImpl->Layouts.SetCapacity(capacity); }

void TTextEngine::ClearCache() {
  FImpl->Extents.Clear();
  FImpl->Layouts.Clear();
  FImpl->Scratch.reset();
  FImpl->ClearFonts();
}

std::size_t TTextEngine::CachedExtents() const { return FImpl->Extents.Size(); }
std::size_t TTextEngine::CachedLayouts() const { return FImpl->Layouts.Size(); }

}  // namespace plat::detail
