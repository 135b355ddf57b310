// The page host program's window in the view: a GtkSocket, made through the toolkit's functions found
// at run time, and the channel to the program.
#include "ide/welcome/web_host/page_host_window.h"

#include <cstdio>

#include "ide/welcome/page_host/page_host_packet.h"
#include "ide/welcome/welcome_page_host.h"
#include "port/packet_channel.h"
#include "port/process.h"
#include "port/toolkit_symbol.h"
#include "ui/wx_convert.h"

namespace {

// The socket widget, shown; null when the toolkit has none (not on X11).
GtkWidget* NewSocketWidget() {
    const auto make = ToolkitSymbol<GtkWidget* (*)()>("gtk_socket_new");
    const auto connect = ToolkitSymbol<unsigned long (*)(void*, const char*, void (*)(), void*, void*, int)>(
        "g_signal_connect_data");
    if (!make || !connect) return nullptr;
    GtkWidget* socket = make();
    // A socket whose program went away stays, empty: by default the toolkit would destroy it under the
    // window that owns it.
    const auto keep = +[](void*, void*) -> int { return 1; };
    connect(socket, "plug-removed", reinterpret_cast<void (*)()>(keep), nullptr, nullptr, 0);
    return socket;
}

unsigned long SocketId(GtkWidget* socket) {
    const auto realize = ToolkitSymbol<void (*)(GtkWidget*)>("gtk_widget_realize");
    const auto id = ToolkitSymbol<unsigned long (*)(GtkWidget*)>("gtk_socket_get_id");
    if (!realize || !id) return 0;
    realize(socket);
    return id(socket);
}

std::string Hex(unsigned long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", value);
    return text;
}

}  // namespace

CPageHostWindow* CPageHostWindow::Start(wxWindow* view, const std::string& program, COLORREF background,
                                        const std::string& pageAddress) {
    auto* window = new CPageHostWindow();
    if (!window->MakeSocket(view) || !window->StartProgram(program, background, pageAddress)) {
        window->Destroy();
        return nullptr;
    }
    return window;
}

CPageHostWindow::~CPageHostWindow() { CloseChannel(); }

bool CPageHostWindow::MakeSocket(wxWindow* view) {
    GtkWidget* socket = NewSocketWidget();
    // The window holds the widget's one reference and destroys it with itself.
    if (!socket || !Create(view, wxID_ANY, socket)) return false;
    m_socketId = SocketId(socket);
    Bind(EVT_WELCOME_PAGE_SCRIPT, &CPageHostWindow::OnScript, this);
    return m_socketId != 0;
}

bool CPageHostWindow::StartProgram(const std::string& program, COLORREF background, const std::string& pageAddress) {
    int ends[2];
    if (!MakePacketChannel(ends)) return false;
    ProcessStartInfo info;
    info.argv = {program, Hex(m_socketId), Hex(background), pageAddress};
    info.passedFd = ends[1];
    CChildProcess child;
    const bool started = child.Start(info);
    CloseFd(ends[1]);
    if (!started) {
        CloseFd(ends[0]);
        return false;
    }
    m_pid = child.GetPid();
    child.Detach();
    m_channel = ends[0];
    m_watch.Watch(m_channel, [this] { OnChannel(); });
    return true;
}

// A script goes to the program; without the channel it is not taken.
void CPageHostWindow::OnScript(wxCommandEvent& event) {
    const std::u16string script = FromWxString(event.GetString());
    if (m_channel < 0 || !SendChannelPacket(m_channel, MakePageScriptPacket(m_socketId, script))) event.Skip();
}

void CPageHostWindow::OnChannel() {
    std::string packet;
    for (;;) {
        switch (ReceiveChannelPacket(m_channel, packet, true)) {
            case ChannelReceive::kPacket:
                PassPageMessageToView(GetParent(), ReadPageHostPacket(packet));
                break;
            case ChannelReceive::kNothing:
                return;
            case ChannelReceive::kEnd:
                CloseChannel();
                return;
        }
    }
}

void CPageHostWindow::CloseChannel() {
    m_watch.Stop();
    CloseFd(m_channel);
}
