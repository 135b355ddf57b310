// Taking over another editor document's program: written as a clip and pasted over everything, as one
// edit that a read-only document allows too.
#include "editor/document/ne_document.h"
#include "editor/editing/ne_clip_data.h"
#include "editor/view/ne_prg_viewer_wnd.h"

bool CNEPrgViewerWnd::ReplaceContentFromDocument(CComQDocument* document) {
    if (!document || !document->IsKindOf(&CComNEDocument::ClassIdentity())) return false;
    CMMem clip;
    if (!WriteGroupAsClipData(static_cast<CComNEDocument*>(document)->GetData().GetTopGroup(), clip)) return false;
    m_data.SetInternalEdit(true);
    if (BeginEdit(0)) {
        const EditStart start = StartEdit(false);
        RowPos last{std::max<std::int64_t>(m_data.GetTotalRows() - 1, 0), INT64_MAX, INT64_MAX};
        ClampPosition(last);
        m_selection = ViewSelection{0, last.row, 0, last.cell, true, 0, last.character};
        DeleteSelectionForEdit();
        InsertTextAt(RowPos{0, 0, 0}, reinterpret_cast<const WCHAR*>(clip.GetData()), clip.GetSize());
        FinishEdit(start, false, 1, false);
    }
    m_data.SetInternalEdit(false);
    return true;
}
