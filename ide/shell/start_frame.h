// CStartFrame: the window this build shows in place of the main frame, which is not part of it yet.
// It says so, shows the output lines (the start-up report first) and answers the requests of other
// instances as the main frame would: the instance number, whether a solution is open (never), a
// document handed over (accepted: it is listed, as documents cannot be opened yet), a sample (refused).
#pragma once

#include <wx/frame.h>

#include "ide/shell/output_lines.h"

class CRegisteredMessageEvent;
class CQuarrDevHost;
class wxTextCtrl;

class CStartFrame : public wxFrame, public IOutputSink {
public:
    explicit CStartFrame(CQuarrDevHost& host);

    void AddOutputLine(int channel, int kind, const COutputLine& line) override;
    void Beep() override;
    // The text shown, for tests.
    wxString GetOutputText() const;

private:
    void OnOpenDocument(CRegisteredMessageEvent& event);
    void OnIsSolutionOpened(CRegisteredMessageEvent& event);
    void OnOpenSample(CRegisteredMessageEvent& event);
    void OnGetSerialNumber(CRegisteredMessageEvent& event);
    void OnActivate(CRegisteredMessageEvent& event);
    void AppendLine(const WCHAR* text);
    void ComeForward();

    CQuarrDevHost& m_host;
    wxTextCtrl* m_output;
};
