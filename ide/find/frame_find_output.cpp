// Find reports in the main window.
#include "ide/find/frame_find_output.h"

#include "ide/shell/main_frame.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/state_bar.h"
#include "ui/output_edit.h"

namespace {

constexpr int kFirstFindResultTab = 3;

}  // namespace

void CFrameFindOutput::ClearFindResults(int tab) {
    m_frame.GetOutputWnd()->GetEdit(kFirstFindResultTab + tab)->GetLog().Clear();
    m_frame.ShowOutputTab(kFirstFindResultTab + tab);
}

void CFrameFindOutput::WriteFindResult(int tab, const WCHAR* text) {
    CEditLogBuffer& log = m_frame.GetOutputWnd()->GetEdit(kFirstFindResultTab + tab)->GetLog();
    log.AddLine(nullptr, false, text);
    log.Refresh(false);
}

// The status bar beeps for a leading U+0007 itself.
void CFrameFindOutput::SetStatusText(const WCHAR* text) {
    if (CMStateBar* bar = m_frame.GetStateBar()) bar->SetStateText(text);
}
