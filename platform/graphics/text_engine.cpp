#include "platform/graphics/text_engine.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/system/sysutils.h"

namespace plat::detail {

namespace {

constexpr std::size_t kExtentCapacity = 8192;
// A shaped short text holds a few kilobytes of glyphs and attributes; a form
// draws a few hundred distinct texts.
constexpr std::size_t kLayoutCapacity = TTextEngine::DefaultLayoutCapacity;
constexpr std::size_t kFontCapacity = 256;

struct TUnrefLayout {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using TLayoutPtr = std::unique_ptr<PangoLayout, TUnrefLayout>;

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

  // The largest em size whose hinted line height does not exceed `cell`.
  double EmForCellHeight(TRealFont& f, int cell) {
    auto lineAt = [&](double em) {
      pango_font_description_set_absolute_size(f.Desc, em * PANGO_SCALE);
      return MeasureLineHeight(f);
    };
    double em = std::max(1.0, std::floor(cell * 1000.0 / std::max(1, lineAt(1000))));
    while (em > 1 && lineAt(em) > cell) em -= 1;
    while (lineAt(em + 1) <= cell) em += 1;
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
