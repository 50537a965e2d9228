#include "platform/graphics/text_engine.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/system/sysutils.h"

namespace plat::detail {

namespace {

constexpr std::size_t kExtentCapacity = 8192;
constexpr std::size_t kFontCapacity = 256;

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
  // LRU of extents: most recent at the front.
  std::list<std::pair<std::string, TSize>> Lru;
  std::unordered_map<std::string, std::list<std::pair<std::string, TSize>>::iterator> Extents;
  std::string Probe;  // the key being looked up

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

  TSize Extent(const TFont& font, const std::string& text) {
    TRealFont& f = Realise(font);
    // Built in a kept buffer: a cache hit then allocates nothing.
    Probe.assign(f.Key).append(text);
    auto it = Extents.find(Probe);
    if (it != Extents.end()) {
      Lru.splice(Lru.begin(), Lru, it->second);
      return it->second->second;
    }
    TSize size{0, f.LineHeight};
    if (!text.empty()) {
      PangoLayout* layout = NewLayout(f, text);
      int w = 0, h = 0;
      pango_layout_get_pixel_size(layout, &w, &h);
      g_object_unref(layout);
      size.cx = w;
    }
    if (Extents.size() >= kExtentCapacity) {
      Extents.erase(Lru.back().first);
      Lru.pop_back();
    }
    Lru.emplace_front(Probe, size);
    Extents.emplace(Lru.front().first, Lru.begin());
    return size;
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

void TTextEngine::ClearCache() {
  FImpl->Extents.clear();
  FImpl->Lru.clear();
  FImpl->ClearFonts();
}

std::size_t TTextEngine::CachedExtents() const { return FImpl->Extents.size(); }

}  // namespace plat::detail
