// Window messages known by name: inside one process each name becomes one custom event type, the same
// for every caller and every module (the program and its plug-ins) that registers the name. (Messages between IDE instances travel over the instance
// channel, which carries the same names.)
#pragma once

#include <wx/event.h>

#include "port/win_types.h"

// The event a registered message is sent as: the message's two parameters.
class CRegisteredMessageEvent : public wxEvent {
public:
    CRegisteredMessageEvent(wxEventType type, UINT_PTR wParam = 0, INT_PTR lParam = 0)
        : wxEvent(0, type), m_wParam(wParam), m_lParam(lParam) {}
    wxEvent* Clone() const override { return new CRegisteredMessageEvent(*this); }

    UINT_PTR GetWParam() const { return m_wParam; }
    INT_PTR GetLParam() const { return m_lParam; }
    // The handler's answer, read by the sender after processing.
    INT_PTR GetResult() const { return m_result; }
    void SetResult(INT_PTR result) { m_result = result; }

private:
    UINT_PTR m_wParam;
    INT_PTR m_lParam;
    INT_PTR m_result = 0;
};

// The event type of the name (a new one the first time); 0 for an empty name.
wxEventType RegisterWindowMessageName(const WCHAR* name);
// The name a type was registered with, or null.
const WCHAR* GetRegisteredMessageName(wxEventType type);
// For Bind: the typed tag of a registered message.
inline wxEventTypeTag<CRegisteredMessageEvent> RegisteredMessageTag(wxEventType type) {
    return wxEventTypeTag<CRegisteredMessageEvent>(type);
}

// Registered at start-up. The tip windows' message: its name is also the tip window's title.
extern const wxEventType g_msgTipWnd;
// Between IDE instances: is a solution open; open a sample (by name); open a document.
extern const wxEventType g_msgIsSolutionOpened;
extern const wxEventType g_msgOpenSample;
extern const wxEventType g_msgOpenDocument;
// Between IDE instances: the instance-number query.
extern const wxEventType g_msgGetSerialNumber;

inline constexpr WCHAR kTipWndMessageName[] = u"TovikTipWnd";
inline constexpr WCHAR kIsSolutionOpenedMessageName[] = u"IsQuarrDevSolutionOpened";
inline constexpr WCHAR kOpenSampleMessageName[] = u"OpenQuarrDevSampleMessage";
inline constexpr WCHAR kOpenDocumentMessageName[] = u"OpenQuarrDevDocument";
inline constexpr WCHAR kGetSerialNumberMessageName[] = u"GetQuarrDevSerialNumber";
