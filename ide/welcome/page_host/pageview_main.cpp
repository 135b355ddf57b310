// pageview: the welcome page's host. The IDE starts it with the window of its page view (an X11 window
// id in hexadecimal), the page's background colour (0x00BBGGRR in hexadecimal) and the page's address,
// and gives it the channel as its descriptor 3. It embeds its own window in that window, shows the page
// there, hands what the page posts (a data request or a command) to the IDE and runs the scripts the IDE
// sends. It ends when its window's parent goes away or the channel closes.
#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ide/welcome/page_host/page_host_packet.h"
#include "ide/welcome/welcome_page_message.h"
#include "port/packet_channel.h"

namespace {

constexpr char kMessageHandler[] = "quarrdev";

struct CPageHost {
    std::string page;
    WebKitWebView* web = nullptr;
};

std::u16string ToUtf16(const char* text) {
    glong units = 0;
    gunichar2* converted = g_utf8_to_utf16(text, -1, nullptr, &units, nullptr);
    std::u16string result(converted ? reinterpret_cast<const char16_t*>(converted) : u"",
                          converted ? static_cast<std::size_t>(units) : 0);
    g_free(converted);
    return result;
}

// The address without its fragment, as a file name when it is a file address; empty otherwise.
std::string FileOfAddress(const std::string& address) {
    gchar* file = g_filename_from_uri(address.substr(0, address.find('#')).c_str(), nullptr, nullptr);
    std::string result = file ? file : "";
    g_free(file);
    return result;
}

// The page stays the only page: a link that would navigate elsewhere is refused (its commands go to the
// IDE instead); reloading the page itself, or moving to one of its anchors, is allowed.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
    const auto* host = static_cast<const CPageHost*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string file = uri ? FileOfAddress(uri) : std::string();
        if (!file.empty() && file == FileOfAddress(host->page)) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The page posts JSON texts (another value counts as its JSON text): each that is a page message goes
// to the IDE.
void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
    if (!text) return;
    const CWelcomePageMessage message = ParseWelcomePageMessage(ToUtf16(text));
    g_free(text);
    if (message.kind != CWelcomePageMessage::kNone) SendChannelPacket(kPageHostChannelFd, MakePageHostPacket(message));
}

// Each script of the IDE runs in the page; the end of the channel ends the host.
gboolean OnChannel(gint fd, GIOCondition, gpointer data) {
    const auto* host = static_cast<const CPageHost*>(data);
    std::string packet;
    for (;;) {
        const ChannelReceive received = ReceiveChannelPacket(fd, packet, true);
        if (received == ChannelReceive::kNothing) return G_SOURCE_CONTINUE;
        if (received == ChannelReceive::kEnd) break;
        std::u16string script;
        if (!ReadPageScriptPacket(packet, script)) continue;
        gchar* text = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(script.c_str()),
                                      static_cast<glong>(script.size()), nullptr, nullptr, nullptr);
        if (text) webkit_web_view_evaluate_javascript(host->web, text, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
        g_free(text);
    }
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

GdkRGBA ToRgba(std::uint32_t colour) {
    return GdkRGBA{(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0, 1.0};
}

// The window shows the page's background colour wherever the page has not drawn (before it has loaded).
gboolean OnDrawBackground(GtkWidget*, cairo_t* cairo, gpointer data) {
    gdk_cairo_set_source_rgba(cairo, static_cast<const GdkRGBA*>(data));
    cairo_paint(cairo);
    return FALSE;
}

WebKitWebView* MakeWebView(CPageHost& host, std::uint32_t background) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, kMessageHandler);
    g_signal_connect(content, (std::string("script-message-received::") + kMessageHandler).c_str(),
                     G_CALLBACK(OnScriptMessage), nullptr);
    auto* web = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
    g_object_unref(content);
    const GdkRGBA colour = ToRgba(background);
    webkit_web_view_set_background_color(web, &colour);
    g_signal_connect(web, "decide-policy", G_CALLBACK(OnDecidePolicy), &host);
    // No context menu: the page is the IDE's, not a browser's.
    g_signal_connect(web, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                                         WebKitHitTestResult*, gpointer) { return TRUE; }),
                     nullptr);
    return web;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const auto parent = static_cast<Window>(std::strtoull(argv[1], nullptr, 16));
    const auto background = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16));
    // The window goes into an X11 window, whatever the session's own display is.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) return 1;
    GtkWidget* plug = gtk_plug_new(parent);
    if (!gtk_plug_get_embedded(GTK_PLUG(plug))) return 1;
    g_signal_connect(plug, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    const GdkRGBA colour = ToRgba(background);
    gtk_widget_set_app_paintable(plug, TRUE);
    g_signal_connect(plug, "draw", G_CALLBACK(OnDrawBackground), const_cast<GdkRGBA*>(&colour));
    CPageHost host;
    host.page = argv[3];
    host.web = MakeWebView(host, background);
    gtk_container_add(GTK_CONTAINER(plug), GTK_WIDGET(host.web));
    g_unix_fd_add(kPageHostChannelFd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnChannel, &host);
    webkit_web_view_load_uri(host.web, host.page.c_str());
    gtk_widget_show_all(plug);
    gtk_main();
    return 0;
}
