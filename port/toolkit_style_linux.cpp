// The menu style sheet through GTK's CSS providers, with the toolkit's functions found by name.
#include "port/toolkit_style.h"

#include "port/toolkit_symbol.h"

namespace {

using NewProvider = void* (*)();
using LoadData = int (*)(void* provider, const char* data, long length, void** error);
using DefaultScreen = void* (*)();
using AddProvider = void (*)(void* screen, void* provider, unsigned priority);
using RemoveProvider = void (*)(void* screen, void* provider);
using Unref = void (*)(void* object);
using FreeError = void (*)(void* error);

// The application's priority among style providers: above the theme's, below the user's own sheet.
constexpr unsigned kApplicationPriority = 600;

// The sheet in force. A null provider means that there is none, and css is then empty.
struct Applied {
    void* provider = nullptr;
    std::string css;
};

Applied& Current() {
    static Applied applied;
    return applied;
}

}  // namespace

bool SetToolkitMenuStyle(const std::string& css) {
    // The old sheet goes first, so a refused new one leaves the menus with no sheet instead of the
    // old one.
    RemoveToolkitMenuStyle();
    const auto newProvider = ToolkitSymbol<NewProvider>("gtk_css_provider_new");
    const auto load = ToolkitSymbol<LoadData>("gtk_css_provider_load_from_data");
    const auto screen = ToolkitSymbol<DefaultScreen>("gdk_screen_get_default");
    const auto add = ToolkitSymbol<AddProvider>("gtk_style_context_add_provider_for_screen");
    const auto unref = ToolkitSymbol<Unref>("g_object_unref");
    const auto freeError = ToolkitSymbol<FreeError>("g_error_free");
    // Everything is looked up before a provider is made, so this exit has nothing to release. A
    // null screen means that there is no display to style.
    if (!newProvider || !load || !screen || !add || !unref || !freeError || !screen()) return false;
    void* provider = newProvider();
    void* error = nullptr;
    if (!load(provider, css.data(), long(css.size()), &error)) {
        if (error) freeError(error);
        // Gives up the one reference that newProvider returned, as the provider is not going to be
        // used.
        unref(provider);
        return false;
    }
    add(screen(), provider, kApplicationPriority);
    // The reference from newProvider is kept here until RemoveToolkitMenuStyle releases it.
    Current() = Applied{provider, css};
    return true;
}

void RemoveToolkitMenuStyle() {
    Applied& applied = Current();
    if (!applied.provider) return;
    const auto screen = ToolkitSymbol<DefaultScreen>("gdk_screen_get_default");
    const auto remove = ToolkitSymbol<RemoveProvider>("gtk_style_context_remove_provider_for_screen");
    const auto unref = ToolkitSymbol<Unref>("g_object_unref");
    // The provider leaves the screen before its reference is given up below.
    if (screen && remove && screen()) remove(screen(), applied.provider);
    if (unref) unref(applied.provider);
    // Clearing the record makes a second call return at the null test instead of releasing the
    // provider twice.
    applied = Applied{};
}

// The reference is to the stored string itself, so the next set or removal changes what it reads;
// copy it to keep the old sheet.
const std::string& GetToolkitMenuStyle() { return Current().css; }
