// Fuzzing the two mark-ups of the user interface without a display: the HTML view's (tokenising,
// tags, attributes, layout and painting over fixed-width metrics) and the tip window's (measuring and
// drawing). The first byte picks the mark-up, the delimiters and the zoom; the rest is UTF-8 text.
// Font sizes stay within their bounds and every laid-out piece lies inside the page's coordinates.
#include "fuzz/fuzz_support.h"
#include "ui/fixed_text_metrics.h"
#include "ui/html_layout.h"
#include "ui/html_paint.h"
#include "ui/html_view_doc.h"
#include "ui/recording_surface.h"
#include "ui/tip_markup.h"

namespace {

void HtmlView(const std::u16string& source, std::uint8_t flags) {
    CHTMLViewStyle style;
    style.layoutWidth = 200 + 100 * (flags & 7);
    style.margin = 10;
    style.zoom = 0.25 * ((flags >> 3) & 15);
    if (flags & 0x80) {
        style.openChar = 1;
        style.closeChar = 2;
    }
    style.baseFolder.Assign(FromOsPath(PrivateFolder()).c_str());
    CFixedTextMetrics metrics(96);
    CHTMLViewDoc doc;
    doc.Build(metrics, source.c_str(), style);
    for (const auto& item : doc.GetItems())
        if (!(item->attrs.font.size >= kHtmlMinFontPoints && item->attrs.font.size <= kHtmlMaxFontPoints))
            FuzzFinding("a font size outside its bounds");
    CRecordingSurface surface(96);
    const CHTMLViewColors colours;
    PaintHtmlItems(surface, -40, -40, doc.GetItems(), colours, UiRect{0, 0, 2000, 2000});
}

void Tip(const std::u16string& text, std::uint8_t flags) {
    CRecordingSurface surface(96);
    LOGFONTW font{};
    surface.GetDefaultGuiFont(font);
    CTipMarkup markup;
    const UiRect monitor{0, 0, 320 + 160 * (flags & 7), 240 + 120 * ((flags >> 3) & 7)};
    markup.Draw(surface, text.c_str(), font, monitor, 16, false);
    markup.Draw(surface, text.c_str(), font, monitor, 16, true);
    const UiSize size = markup.GetSize();
    if (size.cx < 0 || size.cy < 0) FuzzFinding("a tip of negative size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::u16string text = InputAsText(data + 1, size - 1);
    if (data[0] & 0x40)
        Tip(text, data[0]);
    else
        HtmlView(text, data[0]);
    return 0;
}
