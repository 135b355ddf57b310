// The parameter tip of the call being typed, shown in the tip label the IDE lends.
#include "editor/view/ne_prg_viewer_wnd.h"
#include "plugin_api/tip_windows.h"

bool CNEPrgViewerWnd::IsParamTipShown() { return m_paramTipLabel && m_paramTipLabel->IsTipVisible(); }

void CNEPrgViewerWnd::HideParamTip() {
    if (m_paramTipLabel) m_paramTipLabel->HideTip();
}

void CNEPrgViewerWnd::UpdateParamTip(bool) {}
