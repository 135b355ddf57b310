// What the open documents need of the main window: their pages, the status tip, the scratch surface,
// the command menu a viewer asks for and the plug-ins' commands.
#include <wx/aui/auibook.h>

#include "ide/documents/base_doc.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/child_frame.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/scratch_surface.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/com_query.h"

bool CIdeFrameHost::CreateDocumentFrame(CMBaseDoc& document) {
    if (!m_frame) return false;
    CChildFrame* child = m_frame->OpenDocumentWindow(&document);
    if (!child || !child->GetView()) return false;
    child->GetView()->SetFocus();
    return true;
}

void CIdeFrameHost::ActivateDocumentFrame(CMBaseDoc& document) {
    CChildFrame* child = m_frame ? m_frame->FindChildFrame(&document) : nullptr;
    if (!child) return;
    m_frame->ActivateChild(child);
    if (wxWindow* view = child->GetView(); view && !view->HasFocus()) view->SetFocus();
}

void CIdeFrameHost::DestroyDocumentFrame(CMBaseDoc& document) {
    if (m_frame) m_frame->DestroyDocumentWindow(&document);
}

CMBaseDoc* CIdeFrameHost::GetActiveDocument() {
    return m_frame ? dynamic_cast<CMBaseDoc*>(m_frame->GetActiveDocument()) : nullptr;
}

// The frame refreshes its title and indicators once the current work is done.
void CIdeFrameHost::PostFrameUpdate() {
    if (!m_frame) return;
    m_frame->CallAfter([frame = m_frame] {
        frame->UpdateTitle(true);
        frame->UpdateIndicators();
    });
}

// A tip is cleared only by its own owner; nothing reaches a frame that is going away.
void CIdeFrameHost::ShowStatusTip(const void* owner, const WCHAR* text) {
    if (!m_frame || m_frame->IsBeingDeleted() || !m_frame->GetOutputWnd()) return;
    const bool clear = !text || !*text;
    if (clear && owner != m_statusTipOwner) return;
    m_statusTipOwner = clear ? nullptr : owner;
    m_frame->GetOutputWnd()->SetStatusTip(clear ? u"" : text);
}

wxMemoryDC* CIdeFrameHost::GetScratchDC(int width, int height) {
    return m_scratch ? m_scratch->GetScratchDC(width, height) : nullptr;
}

// The menu carries the document's project type and the function processor of the document's plug-in.
void CIdeFrameHost::ShowDocumentCommandMenu(CQuarrDevDoc& document, int x, int y, const CDocCommandEntry* entries) {
    if (!m_frame) return;
    const CProjectTypeEntry* type = document.GetDocProject() ? document.GetDocProject()->GetTypeEntry() : nullptr;
    CComQDocument* object = document.GetPluginDocument();
    IComQDocManager* manager = object ? object->GetDocManager() : nullptr;
    IComFunctionProcessor* processor =
        manager ? QueryComInterface<IComFunctionProcessor>(manager->GetPluginObject()) : nullptr;
    m_frame->ShowDocumentCommandMenu(type ? type->typeRecord : nullptr, processor, x, y, entries);
}

const CComCommandRecord* CIdeFrameHost::FindPluginCommand(int id, IComFunctionProcessor** processor) {
    const CToolbarProvider* provider = nullptr;
    const CComCommandRecord* command = m_commands.FindButton(id, &provider);
    if (processor) *processor = provider ? provider->processor : nullptr;
    return command;
}
