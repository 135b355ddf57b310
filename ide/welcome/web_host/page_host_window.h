// CPageHostWindow: the window of the page host program (bin/pageview) inside the welcome page's view, as
// the IDE sees it: a socket window of the toolkit that the program embeds its own window in, and the
// channel to the program. Scripts the IDE gives this window go to the program; the page's data requests
// and commands that come back go to the view. Destroying the window closes the channel, and the program
// ends. A program that ends by itself leaves the window empty.
#pragma once

#include <wx/nativewin.h>

#include <string>

#include "port/win_types.h"
#include "ui/fd_watch.h"

class CPageHostWindow : public wxNativeWindow {
public:
    // Makes the window as the view's child and starts the program on it (from its argument list, not
    // waited for): the window's id and the background colour in hexadecimal, then the page address.
    // Null, with no window left, when either cannot be made.
    static CPageHostWindow* Start(wxWindow* view, const std::string& program, COLORREF background,
                                  const std::string& pageAddress);
    ~CPageHostWindow() override;

    // The program's process id.
    int GetProcessId() const { return m_pid; }

private:
    CPageHostWindow() = default;
    bool MakeSocket(wxWindow* view);
    bool StartProgram(const std::string& program, COLORREF background, const std::string& pageAddress);
    void OnScript(wxCommandEvent& event);
    void OnChannel();
    void CloseChannel();

    unsigned long m_socketId = 0;
    int m_channel = -1;
    int m_pid = -1;
    CFdWatch m_watch;
};
