// Shaped texts kept across paints.
#include "ui/pango_layout_cache.h"

#include <pango/pangocairo.h>
#include <wx/fontutil.h>

#include <functional>

#include "ui/wx_convert.h"

// Keeps shaped layouts in a list ordered by last use, with a hash map from font number and text to
// the list entry, so a hit costs a lookup and a splice. Attach comes first: it makes the context
// that Get and Measure shape on, and drops the layouts when the drawing scale or font options
// change. FontId turns a font into an index that outlives such drops. The cache owns the layouts,
// the context, the options and the font descriptions, and releases them here.
CPangoLayoutCache::~CPangoLayoutCache() {
    Drop();
    for (Font& font : m_fonts) pango_font_description_free(font.description);
}

std::size_t CPangoLayoutCache::KeyHash::operator()(const KeyView& key) const {
    // Mixes the font number in, so one text in fonts 1 and 2 hashes differently; font 0 leaves the
    // text's hash as it is.
    return std::hash<std::u16string_view>()(key.text) ^ std::size_t(key.font) * 0x9E3779B97F4A7C15ull;
}

// The map is cleared with the list because its values are iterators into it. The fonts stay, so
// numbers already handed out remain valid.
void CPangoLayoutCache::Drop() {
    for (const auto& kept : m_recent) g_object_unref(kept.second);
    m_recent.clear();
    m_byText.clear();
    for (Font& font : m_fonts)
        if (font.measuring) {
            g_object_unref(font.measuring);
            font.measuring = nullptr;
        }
    if (m_context) g_object_unref(m_context);
    m_context = nullptr;
    if (m_options) cairo_font_options_destroy(m_options);
    m_options = nullptr;
}

void CPangoLayoutCache::Attach(cairo_t* cr) {
    // What pango shapes for: the target's font options with the context's own over them, and the
    // matrix without its translation.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* set = cairo_font_options_create();
    cairo_get_font_options(cr, set);
    cairo_font_options_merge(options, set);
    cairo_font_options_destroy(set);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const double scale[4] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
    // m_options is set whenever m_context is, so the null check on the context covers both. On a
    // match the new options are freed; otherwise m_options takes them over.
    if (m_context && cairo_font_options_equal(options, m_options) && std::equal(scale, scale + 4, m_scale)) {
        cairo_font_options_destroy(options);
        return;
    }
    Drop();
    m_context = pango_cairo_create_context(cr);
    m_options = options;
    std::copy(scale, scale + 4, m_scale);
}

int CPangoLayoutCache::FontId(const wxFont& font) {
    const PangoFontDescription* description = font.GetNativeFontInfo()->description;
    const bool underlined = font.GetUnderlined(), struckThrough = font.GetStrikethrough();
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].underlined == underlined && m_fonts[i].struckThrough == struckThrough &&
            pango_font_description_equal(m_fonts[i].description, description))
            return int(i);
    // The description is copied because the cache frees it itself. Entries are only appended, so
    // an index keeps its meaning.
    m_fonts.push_back(Font{pango_font_description_copy(description), underlined, struckThrough, font, {}});
    return int(m_fonts.size() - 1);
}

std::optional<bool> CPangoLayoutCache::MatchesToolkit(int fontId, int targetKind) const {
    for (const auto& [kind, matches] : m_fonts[std::size_t(fontId)].matchesToolkit)
        if (kind == targetKind) return matches;
    return std::nullopt;
}

void CPangoLayoutCache::SetMatchesToolkit(int fontId, int targetKind, bool matches) {
    auto& known = m_fonts[std::size_t(fontId)].matchesToolkit;
    for (auto& [kind, answer] : known)
        if (kind == targetKind) {
            answer = matches;
            return;
        }
    known.emplace_back(targetKind, matches);
}

PangoLayout* CPangoLayoutCache::Get(int fontId, const WCHAR* text, std::int64_t n) {
    // The view borrows the caller's text, so a hit copies no string.
    const KeyView view{fontId, std::u16string_view(text, std::size_t(n))};
    const auto found = m_byText.find(view);
    if (found != m_byText.end()) {
        // Splicing moves the node without invalidating the iterator kept in the map.
        m_recent.splice(m_recent.begin(), m_recent, found->second);
        return found->second->second;
    }
    if (m_byText.size() >= kCapacity) {
        const auto& oldest = m_recent.back();
        g_object_unref(oldest.second);
        // The key lives in the map node and the list only points at it, so the node is found
        // through the list entry before that entry is popped.
        m_byText.erase(m_byText.find(*oldest.first));
        m_recent.pop_back();
    }
    // As the toolkit's cairo context draws a text: the font's description, the text, then the font's
    // underline and strike-through.
    const Font& font = m_fonts[std::size_t(fontId)];
    PangoLayout* layout = pango_layout_new(m_context);
    pango_layout_set_font_description(layout, font.description);
    const wxCharBuffer utf8 = ToWxString(text, n).utf8_str();
    pango_layout_set_text(layout, utf8.data(), int(utf8.length()));
    font.font.GTKSetPangoAttrs(layout);
    // The list entry and the map node refer to each other: the entry starts with a null key, then
    // takes the address of the key in the map, which a rehash does not move.
    m_recent.emplace_front(nullptr, layout);
    const auto added = m_byText.emplace(Key{fontId, std::u16string(view.text)}, m_recent.begin()).first;
    m_recent.front().first = &added->first;
    return layout;
}

UiSize CPangoLayoutCache::Measure(int fontId, const WCHAR* text, std::int64_t n) {
    Font& font = m_fonts[std::size_t(fontId)];
    // Made anew after a Drop, which releases it along with the context it was shaped on.
    if (!font.measuring) {
        font.measuring = pango_layout_new(m_context);
        pango_layout_set_font_description(font.measuring, font.description);
    }
    const wxCharBuffer utf8 = ToWxString(text, n).utf8_str();
    pango_layout_set_text(font.measuring, utf8.data(), int(utf8.length()));
    int width = 0, height = 0;
    pango_layout_get_pixel_size(font.measuring, &width, &height);
    return UiSize{width, height};
}

std::int32_t CPangoLayoutCache::PixelWidth(PangoLayout* layout) {
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return width;
}

void CPangoLayoutCache::Show(cairo_t* cr, PangoLayout* layout, double x, double y, COLORREF colour) {
    const wxColour ink = ToWxColour(colour);
    cairo_set_source_rgba(cr, ink.Red() / 255.0, ink.Green() / 255.0, ink.Blue() / 255.0, ink.Alpha() / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}
