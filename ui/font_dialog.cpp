#include "ui/font_dialog.h"

#include <wx/fontdlg.h>

#include "port/library.h"
#include "ui/font_text.h"
#include "ui/wx_convert.h"

namespace {

// The toolkit's font chooser lists only the families its filter admits. The filter is set through the
// chooser library's own entry points, found at run time in the library that is already loaded.
using FontFilter = int (*)(const void* family, const void* face, void* data);
using SetFilterFunc = void (*)(void* chooser, FontFilter filter, void* data, void (*destroy)(void*));
using IsMonospaceFunc = int (*)(void* family);

IsMonospaceFunc g_isMonospace = nullptr;

int MonospaceOnly(const void* family, const void*, void*) {
    return g_isMonospace(const_cast<void*>(family));
}

// Lets the chooser of the dialog list monospace families only; false when the toolkit offers no filter.
bool FilterMonospace(wxFontDialog& dialog) {
    HMODULE gtk = LoadModule("libgtk-3.so.0");
    HMODULE pango = LoadModule("libpango-1.0.so.0");
    auto setFilter = reinterpret_cast<SetFilterFunc>(GetModuleSymbol(gtk, "gtk_font_chooser_set_filter_func"));
    g_isMonospace = reinterpret_cast<IsMonospaceFunc>(GetModuleSymbol(pango, "pango_font_family_is_monospace"));
    const bool done = setFilter && g_isMonospace && dialog.GetHandle();
    if (done) setFilter(dialog.GetHandle(), &MonospaceOnly, nullptr, nullptr);
    // Both libraries were loaded before (the toolkit runs on them): dropping these loads unloads nothing.
    if (gtk) FreeModule(gtk);
    if (pango) FreeModule(pango);
    return done;
}

}  // namespace

bool ChooseFontText(wxWindow* parent, CWString& fontText, bool fixedPitchOnly) {
    const std::int32_t dpi = 96;
    LOGFONTW font{};
    ParseFontText(fontText.GetText(), nullptr, font);
    wxFontData data;
    data.SetInitialFont(MakeWxFont(font, dpi));
    data.EnableEffects(false);
    wxFontDialog dialog(parent, data);
    if (fixedPitchOnly) FilterMonospace(dialog);
    if (dialog.ShowModal() != wxID_OK) return false;
    WxFontToLogFont(dialog.GetFontData().GetChosenFont(), dpi, font);
    FormatFontText(font, fontText);
    return true;
}
