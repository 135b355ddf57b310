// The code assistance that typing drives, called through one function each until the completion list,
// the value lists and the parameter tip are in the editor: none of them shows yet.
#include "editor/view/ne_prg_viewer_wnd.h"

void CNEPrgViewerWnd::UpdateAutoTipList() {}
bool CNEPrgViewerWnd::IsAutoTipListShown() { return false; }
bool CNEPrgViewerWnd::IsParamTipShown() { return false; }
void CNEPrgViewerWnd::UpdateParamTip(bool) {}
