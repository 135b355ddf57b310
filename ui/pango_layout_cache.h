// CPangoLayoutCache: one-line texts shaped once and drawn again from the kept layout. Shaping a text
// (pango and harfbuzz) is most of what drawing it costs, and a paint draws mostly texts an earlier paint
// drew: the same rows after a scroll or a caret move, keywords, type names, punctuation. The layouts
// are made the way the toolkit's cairo context makes its own for a text, so the pixels are the same.
// A window that paints often owns one and lends it to the drawing surfaces of its paints; it is used on
// the thread that draws (pango's font map is the thread's own).
#pragma once

#include <wx/font.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "port/win_types.h"
#include "ui/ui_geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_options cairo_font_options_t;

class CPangoLayoutCache {
public:
    static constexpr std::size_t kCapacity = 1024;  // layouts kept, the least recently drawn dropped first

    CPangoLayoutCache() = default;
    ~CPangoLayoutCache();
    CPangoLayoutCache(const CPangoLayoutCache&) = delete;
    CPangoLayoutCache& operator=(const CPangoLayoutCache&) = delete;

    // Readies the cache for drawing on cr: the kept layouts are dropped when cr's font options or its
    // scale and rotation differ from those they were shaped for (a move keeps them).
    void Attach(cairo_t* cr);
    // A small number naming the font (its description, underline and strike-through) for the cache's life.
    int FontId(const wxFont& font);
    // The text's layout in the font, kept or shaped now; valid until kCapacity more texts are asked
    // for or the next Attach drops the layouts. Needs an Attach first.
    PangoLayout* Get(int fontId, const WCHAR* text, std::int64_t n);
    std::size_t GetSize() const { return m_byText.size(); }
    // The text's size in the font, in whole pixels as the toolkit measures a text, from one layout per
    // font that is shaped again for each text and keeps none. Needs an Attach first.
    UiSize Measure(int fontId, const WCHAR* text, std::int64_t n);
    // Whether the font's layouts measure as the toolkit's own texts on targets of the kind (a cairo
    // surface type), as last set; nothing until then.
    std::optional<bool> MatchesToolkit(int fontId, int targetKind) const;
    void SetMatchesToolkit(int fontId, int targetKind, bool matches);

    // The layout's width in whole pixels, as the toolkit measures a text.
    static std::int32_t PixelWidth(PangoLayout* layout);
    // Draws the layout in the colour with its top-left corner at (x, y).
    static void Show(cairo_t* cr, PangoLayout* layout, double x, double y, COLORREF colour);

private:
    struct KeyView {
        int font;
        std::u16string_view text;
    };
    struct Key {
        int font;
        std::u16string text;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const { return (*this)(KeyView{key.font, key.text}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& key) { return KeyView{key.font, key.text}; }
        static const KeyView& View(const KeyView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a).font == View(b).font && View(a).text == View(b).text;
        }
    };
    struct Font {
        PangoFontDescription* description;
        bool underlined;
        bool struckThrough;
        wxFont font;  // sets the layout's underline and strike-through as the toolkit does
        std::vector<std::pair<int, bool>> matchesToolkit;  // by target kind
        PangoLayout* measuring = nullptr;  // on m_context, made on the first Measure
    };
    using Recent = std::list<std::pair<const Key*, PangoLayout*>>;  // most recently drawn first

    void Drop();

    PangoContext* m_context = nullptr;
    double m_scale[4] = {};  // the context's cairo matrix without its translation
    cairo_font_options_t* m_options = nullptr;
    std::vector<Font> m_fonts;
    Recent m_recent;
    std::unordered_map<Key, Recent::iterator, KeyHash, KeyEqual> m_byText;
};
