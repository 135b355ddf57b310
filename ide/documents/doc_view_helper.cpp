// The helper of a plug-in document's view.
#include "ide/documents/doc_view_helper.h"

#include <wx/dcmemory.h>
#include <wx/scrolbar.h>
#include <wx/window.h>

#include <algorithm>
#include <iterator>

#include "ide/bookmarks/bookmark_content.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/document_host.h"
#include "ide/documents/project_doc_list.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/plugin_commands.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/com_query.h"
#include "plugin_api/function_processor.h"

namespace {

// The function processor of the library whose manager made the document.
IComFunctionProcessor* ProcessorOf(CComQDocument* document) {
    // Asks the plug-in object behind the document's manager. A null document or manager gives
    // null, which RunViewerCommand never accepts as a match.
    IComQDocManager* manager = document ? document->GetDocManager() : nullptr;
    return manager ? QueryComInterface<IComFunctionProcessor>(manager->GetPluginObject()) : nullptr;
}

}  // namespace

// Helper and document point at each other from here until the destructor or DetachDocument ends
// the link. Either scroll bar may be null; the scroll methods check for that.
CQuarrDevDocViewHelper::CQuarrDevDocViewHelper(CQuarrDevDoc& document, wxWindow* view, wxScrollBar* horizontal,
                                               wxScrollBar* vertical)
    : CBaseViewHelper(view), m_document(&document), m_bars{horizontal, vertical} {
    document.AddViewHelper(this);
}

CQuarrDevDocViewHelper::~CQuarrDevDocViewHelper() {
    if (m_document) {
        // The tip is cleared first, while the host can still be reached through the document.
        // After DetachDocument neither step runs.
        if (IDocumentHost* host = m_document->App().GetHost()) host->ShowStatusTip(this, u"");
        m_document->RemoveViewHelper(this);
    }
}

bool CQuarrDevDocViewHelper::CreateViewer() {
    // The viewer is asked for once per helper. The flag is set before the call, so a failed
    // creation is not retried, a nested call returns false, and no second viewer appears after
    // ReleaseViewer.
    if (m_viewerAsked || !m_document) return m_viewer != nullptr;
    m_viewerAsked = true;
    CComQDocument* document = m_document->GetPluginDocument();
    m_viewer = document ? document->CreateViewer(GetView(), this) : nullptr;
    // The document's list owns the creation reference; the view keeps one of its own.
    if (m_viewer) m_viewer->AddRef();
    return m_viewer != nullptr;
}

void CQuarrDevDocViewHelper::ReleaseViewer() {
    CComQDocViewer* viewer = m_viewer;
    if (!viewer) return;
    // Cleared before the teardown, because the viewer holds this helper as its owner and may call
    // back: commands and a nested release then find no viewer.
    m_viewer = nullptr;
    viewer->DestroyViewWindow();
    viewer->DetachFromDocument();
    // The view's own reference goes last, so the viewer stays alive through the two calls above.
    viewer->Release();
}

void CQuarrDevDocViewHelper::DetachDocument() {
    // The viewer goes while m_document is still set, so owner calls made during its teardown can
    // still reach the document. It also keeps the rule that a helper with a viewer has a document,
    // on which RunViewerCommand relies.
    ReleaseViewer();
    m_document = nullptr;
}

bool CQuarrDevDocViewHelper::PassToViewer(std::int64_t code, CCommandState* state) {
    // The caller must have checked m_viewer. No state record means run the command; with one, the
    // viewer only fills in an answer.
    if (!state) return m_viewer->ExecuteCommand(code, nullptr, 0);
    CQDocCommandState answer;
    answer.flags = state->flags;
    // When the viewer declines, the caller's state stays as it was.
    if (!m_viewer->ExecuteCommand(code, &answer, 0)) return false;
    state->flags = answer.flags;
    // One unit is kept for the terminator: with room for 8 units, a text of 10 is cut to 7 and the
    // zero goes to index 7. An empty answer leaves the caller's text alone.
    const int length = std::min<int>(answer.text.GetLength(), kCommandStateTextUnits - 1);
    if (length > 0) {
        std::copy_n(answer.text.GetText(), length, state->text);
        state->text[length] = u'\0';
    }
    return true;
}

bool CQuarrDevDocViewHelper::RunViewerCommand(int id, CCommandState* state) {
    if (!m_viewer) return false;
    if (!IsPluginCommandId(id)) {
        const int row = FindBindableCommand(id);  // the viewer gets -1 - its binding number
        // Row 0 is sent as -1 and row 4 as -5, so these codes are always negative. An id without a
        // row is not handled here.
        return row >= 0 && PassToViewer(-1 - row, state);
    }
    IDocumentHost* host = m_document->App().GetHost();
    IComFunctionProcessor* processor = nullptr;
    const CComCommandRecord* command = host ? host->FindPluginCommand(id, &processor) : nullptr;
    // Command numbers belong to one library, so the command reaches the viewer only if the library
    // that owns it also made the document. The null test keeps two missing processors from
    // counting as equal.
    if (command && processor && processor == ProcessorOf(m_document->GetPluginDocument()) &&
        PassToViewer(command->commandId, state))
        return true;
    // A command not flagged as a library command is left for other handlers. A flagged one, or a
    // plug-in id no command is found for, ends here: disabled in a state query, and swallowed
    // without effect when run.
    if (command && !(command->flags & kCommandFlagLibraryCommand)) return false;
    if (state) state->flags |= kCommandStateDisabled;
    return true;
}

// The module file of the first node of the project's subtree with that identifier.
void CQuarrDevDocViewHelper::GetDocFilePathById(const WCHAR* identifier, CWString& path) {
    // Emptied first, so no old path survives when the project or the node is missing.
    path.Assign(u"");
    CQProject* project = m_document ? m_document->GetDocProject() : nullptr;
    if (CQFilter* node = project ? project->FindByIdentifier(identifier, nullptr) : nullptr)
        path.Assign(node->GetGroupFile());
}

void CQuarrDevDocViewHelper::ShowStatusTip(const WCHAR* text) {
    IDocumentHost* host = m_document ? m_document->App().GetHost() : nullptr;
    if (host) host->ShowStatusTip(this, text ? text : u"");
}

// Without an active view, only a helper that has no view counts as active.
bool CQuarrDevDocViewHelper::IsActiveViewer() {
    IDocumentHost* host = m_document ? m_document->App().GetHost() : nullptr;
    CMBaseDoc* active = host ? host->GetActiveDocument() : nullptr;
    if (!active) return GetView() == nullptr;
    auto* document = dynamic_cast<CQuarrDevDoc*>(active);
    // Being in the active document is not enough: only its editor view counts, so a helper of
    // another view of it answers false. A page that is no plug-in document fails the cast.
    return document && document->FindEditorView() == this;
}

const WCHAR* const* CQuarrDevDocViewHelper::GetProjectMacros(std::int64_t* count) {
    // Set before the early return, so a null list always comes with a count of 0.
    if (count) *count = 0;
    CQProject* project = m_document ? m_document->GetDocProject() : nullptr;
    const CProjectTypeEntry* type = project ? project->GetTypeEntry() : nullptr;
    if (!type || !type->compiler) return nullptr;
    return type->compiler->GetPredefinedMacros(1, &project->Settings(), count);
}

const CProjectTypeRecord* CQuarrDevDocViewHelper::GetProjectTypeInfo() {
    CQProject* project = m_document ? m_document->GetDocProject() : nullptr;
    const CProjectTypeEntry* type = project ? project->GetTypeEntry() : nullptr;
    return type ? type->typeRecord : nullptr;
}

wxScrollBar* CQuarrDevDocViewHelper::Bar(int bar) const {
    // The two constants index m_bars, which is filled horizontal first. Any other number gives
    // null, and callers treat it like a missing bar.
    return bar == kViewerBarHorizontal || bar == kViewerBarVertical ? m_bars[bar] : nullptr;
}

void CQuarrDevDocViewHelper::GetScrollRange(int bar, std::int32_t* minimum, std::int32_t* maximum) {
    wxScrollBar* control = Bar(bar);
    // The minimum is always reported as 0, because SetScrollRange stores only the distance between
    // the two ends.
    if (minimum) *minimum = 0;
    if (maximum) *maximum = control ? control->GetRange() : 0;
}

void CQuarrDevDocViewHelper::SetScrollPos(int bar, std::int32_t position, bool) {
    wxScrollBar* control = Bar(bar);
    // An unchanged position is not set again.
    if (control && control->GetThumbPosition() != position) control->SetThumbPosition(position);
}

void CQuarrDevDocViewHelper::SetScrollRange(int bar, std::int32_t minimum, std::int32_t maximum, bool) {
    wxScrollBar* control = Bar(bar);
    // A range of 10 to 110 is stored as 100 and read back as 0 to 100. A maximum below the minimum
    // gives 0.
    const int range = std::max(0, maximum - minimum);
    if (!control || control->GetRange() == range) return;
    // Position, thumb and page size carry over from the bar; the sizes are raised to at least 1.
    control->SetScrollbar(control->GetThumbPosition(), std::max(1, control->GetThumbSize()), range,
                          std::max(1, control->GetPageSize()));
}

std::int32_t CQuarrDevDocViewHelper::GetScrollPos(int bar) {
    wxScrollBar* control = Bar(bar);
    return control ? control->GetThumbPosition() : 0;
}

// The view hears the bar's movement as it hears a user's drag. Codes: line up/down, page up/down, thumb
// position, thumb track, top, bottom (0-7); the end of a scroll (8) moves nothing.
void CQuarrDevDocViewHelper::UpdateScrollBar(int bar, int code, std::int32_t position) {
    // The code is the index into this table, so the order must follow the codes: 0 is line up, 7
    // is bottom.
    static const wxEventType kScrollTypes[] = {
        wxEVT_SCROLLWIN_LINEUP,       wxEVT_SCROLLWIN_LINEDOWN,   wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
        wxEVT_SCROLLWIN_THUMBRELEASE, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_TOP,    wxEVT_SCROLLWIN_BOTTOM};
    // The table has 8 entries, so code 8 fails this test, as does any negative code.
    if (!GetView() || code < 0 || code >= static_cast<int>(std::size(kScrollTypes))) return;
    wxScrollWinEvent event(kScrollTypes[code], position, bar == kViewerBarHorizontal ? wxHORIZONTAL : wxVERTICAL);
    event.SetEventObject(GetView());
    // Handled synchronously: the view has reacted to the event by the time this returns.
    GetView()->GetEventHandler()->ProcessEvent(event);
}

void CQuarrDevDocViewHelper::EnableScrollBar(int bar, int arrows) {
    constexpr int kBothArrowsDisabled = 3;
    // Only 3 disables the bar. With 1 or 2 the whole bar stays enabled, since the control has no
    // state for a single arrow.
    if (wxScrollBar* control = Bar(bar)) control->Enable(arrows != kBothArrowsDisabled);
}

// The project document list object is not kept by the IDE.
bool CQuarrDevDocViewHelper::GetProjectDocList(CProjectInstanceInfoSimpleImpl** list) {
    if (!list) return false;
    *list = m_document ? MakeProjectDocList(m_document->GetDocProject(), m_document->GetPluginDocument()) : nullptr;
    // Once detached the list is set to null, so the result tells whether the caller received an
    // object.
    return *list != nullptr;
}

void CQuarrDevDocViewHelper::ShowDocumentCommandMenu(std::int32_t x, std::int32_t y, const CDocCommandEntry* entries) {
    IDocumentHost* host = m_document ? m_document->App().GetHost() : nullptr;
    // A host is found only through m_document, so the dereference needs no check of its own.
    if (host) host->ShowDocumentCommandMenu(*m_document, x, y, entries);
}

wxDC* CQuarrDevDocViewHelper::GetScratchBitmap(std::int32_t width, std::int32_t height) {
    IDocumentHost* host = m_document ? m_document->App().GetHost() : nullptr;
    return host ? host->GetScratchDC(width, height) : nullptr;
}

// Whether the row or cell changed does not matter to the history.
void CQuarrDevDocViewHelper::RecordNavigationPosition(std::int64_t elementId, std::int64_t rangeValue,
                                                      std::int64_t kind, bool) {
    if (m_document)
        m_document->App().History().Record(m_document->GetDocProject(), m_document->GetPathText(), elementId,
                                           rangeValue, static_cast<int>(kind));
}

void CQuarrDevDocViewHelper::EditBookmark() {
    CComQDocument* document = m_document ? m_document->GetPluginDocument() : nullptr;
    // The element is the one at the viewer's caret, so without a viewer there is nothing to
    // bookmark and the call does nothing.
    if (document && m_viewer)
        EditElementBookmark(*document, m_viewer->GetCaretElementId(nullptr), m_document->App().Messages(), GetView());
}
