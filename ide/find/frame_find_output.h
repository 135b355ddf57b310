// CFrameFindOutput: the find bar's reports in the main window: find-result tabs 3 and 4 of the output
// pane and the status bar.
#pragma once

#include "ide/find/find_form.h"

class CMainFrame;

class CFrameFindOutput : public IFindOutput {
public:
    explicit CFrameFindOutput(CMainFrame& frame) : m_frame(frame) {}

    void ClearFindResults(int tab) override;
    void WriteFindResult(int tab, const WCHAR* text) override;
    void SetStatusText(const WCHAR* text) override;

private:
    CMainFrame& m_frame;
};
