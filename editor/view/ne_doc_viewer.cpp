// The editor's document viewer: its windows, the host's operations and the document data's hooks.
#include "editor/view/ne_doc_viewer.h"

#include "editor/document/ne_prg_doc_data.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "plugin_api/viewer_owner.h"

CComNEDocViewer::CComNEDocViewer(CNEPrgDocData* data) : m_data(data) {}

// If the container went first, OnContainerDestroyed has already cleared the pointer and nothing is
// left to destroy.
CComNEDocViewer::~CComNEDocViewer() { DestroyViewWindow(); }

bool CComNEDocViewer::CreateWindows(wxWindow* parent, IComViewerOwner* owner) {
    if (!m_data || !parent) return false;
    m_container = new CPrgViewerContainerWnd(*this, *m_data, owner, GetNEDocSetting());
    if (m_container->Create(parent)) return true;
    // The container may have failed before or after getting its handle; DestroyViewWindow handles
    // both, and GetView is null again afterwards.
    DestroyViewWindow();
    return false;
}

// Null before CreateWindows and after the container is gone, which is why the operations below
// test it and fall back to false, 0 or no action.
CNEPrgViewerWnd* CComNEDocViewer::GetView() const { return m_container ? &m_container->GetView() : nullptr; }

void CComNEDocViewer::DestroyAndFree(std::int64_t flags) {
    DestroyViewWindow();
    // Only bit 0 frees the object; without it the viewer lives on without windows.
    if (flags & 1) delete this;
}

void CComNEDocViewer::DestroyViewWindow() {
    if (!m_container) return;
    CPrgViewerContainerWnd* container = m_container;
    // Cleared before the destruction, so that a call arriving while the window goes down finds no
    // view and cannot destroy it twice.
    m_container = nullptr;
    // A created window is given to wx to destroy; one that never got a handle is a plain object
    // and is deleted.
    if (container->GetHandle()) container->Destroy();
    else delete container;
}

bool CComNEDocViewer::IsCaretInComment() {
    CNEPrgViewerWnd* view = GetView();
    return view && view->IsPositionInRemark();
}

bool CComNEDocViewer::InsertText(const WCHAR* text) {
    CNEPrgViewerWnd* view = GetView();
    return view && view->InsertTextAtCaret(text);
}

std::uint64_t CComNEDocViewer::SetActive(bool active) {
    CNEPrgViewerWnd* view = GetView();
    if (!view) return 0;
    if (!active) {
        // Only bit 0 is dropped. Bit 1, the structure-moved flag, stays, so an update still
        // waiting for the idle pass is not lost.
        view->SetMoveFlags(view->GetMoveFlags() & ~1u);
        INEViewerWindowHost* host = view->GetHost();
        // The tip is cleared only while this window has the focus; otherwise it may belong to
        // another window.
        if (host && host->HasFocus() && view->GetViewerOwner()) view->GetViewerOwner()->ShowStatusTip(u"");
        return 0;
    }
    const std::uint64_t tick = view->GetHost() ? view->GetHost()->GetTick() : 0;
    // Activation sets both bits, so the idle pass also treats the class structure as moved. The
    // tick returned is the one stored, or 0 without a host.
    view->SetMoveFlags(view->GetMoveFlags() | 3u);
    view->SetCaretMoveTick(tick);
    return tick;
}

// The options argument is ignored: the view's content is replaced in every case.
bool CComNEDocViewer::InsertDocumentContent(CComQDocument* document, std::int64_t) {
    CNEPrgViewerWnd* view = GetView();
    return view && view->ReplaceContentFromDocument(document);
}
void CComNEDocViewer::CloseTipWindows() {
    if (CNEPrgViewerWnd* view = GetView()) view->CloseTipWindows();
}
// The host gets the outer container, not the editor window inside it.
wxWindow* CComNEDocViewer::GetWindowHandle() { return m_container; }
CComQDocument* CComNEDocViewer::GetDocument() { return m_data ? m_data->GetOwnerDocument() : nullptr; }

bool CComNEDocViewer::HasSelection() {
    const CNEPrgViewerWnd* view = GetView();
    return view && view->HasSelection();
}

// Only takes the viewer off the data's list; the windows stay until DestroyViewWindow.
void CComNEDocViewer::DetachFromDocument() {
    if (m_data) m_data->RemoveViewer(this);
}

// The tag is the caret's line number, with 0 for a viewer without windows.
std::uint64_t CComNEDocViewer::GetViewTag() {
    const CNEPrgViewerWnd* view = GetView();
    return view ? view->GetCaretLineNumber() : 0;
}

std::int64_t CComNEDocViewer::GetCaretLineNumber() {
    const CNEPrgViewerWnd* view = GetView();
    // This is the caret's character position counted from 1: a caret before the first character
    // gives 1, so 0 is left to mean that there is no view.
    return view ? view->GetSelection().caretChar + 1 : 0;
}

bool CComNEDocViewer::GetSelectedText(CWString& text) {
    CNEPrgViewerWnd* view = GetView();
    return view && view->GetSelectedOrCaretWord(text);
}

bool CComNEDocViewer::GotoLine(std::int64_t lineNumber) {
    CNEPrgViewerWnd* view = GetView();
    return view && view->GotoLine(lineNumber);
}

std::int64_t CComNEDocViewer::GetCaretElementId(bool* isStatement) {
    CNEPrgViewerWnd* view = GetView();
    if (!view) {
        // The flag is written here too, so the caller never reads an unset value.
        if (isStatement) *isStatement = false;
        return 0;
    }
    return std::int64_t(view->GetCaretElementIdOf(isStatement));
}

bool CComNEDocViewer::ShowElement(std::int64_t elementId) {
    CNEPrgViewerWnd* view = GetView();
    // Id 0 stands for no element and is refused before the lookup.
    return view && elementId && view->RevealElementById(std::uint64_t(elementId), 0, 2, true, 1);
}

bool CComNEDocViewer::ShowElementAgain(std::int64_t elementId) { return ShowElement(elementId); }

bool CComNEDocViewer::ExecuteCommand(std::int64_t id, CQDocCommandState* state, std::int64_t argument) {
    CNEPrgViewerWnd* view = GetView();
    if (!view) return false;
    // Negative ids carry the standard commands as their complement: -1 runs command 0 and -2 runs
    // command 1. Ids from 0 up go to the editor's own commands unchanged.
    return id < 0 ? view->RunStandardCommand(int(~id), state) : view->RunEditorCommand(id, state, argument);
}

void CComNEDocViewer::RecalcLayout() {
    if (m_container) m_container->RecalcLayout(false);
}

// The host's call without arguments goes through the virtual overload below, so a class overriding
// that one receives both.
void CComNEDocViewer::RefreshView() { RefreshView(0, false); }
void CComNEDocViewer::OnIdleTick(std::uint64_t tick) {
    if (CNEPrgViewerWnd* view = GetView()) view->OnIdleTick(tick);
}

void CComNEDocViewer::RefreshView(int options, bool dropSelection) {
    if (CNEPrgViewerWnd* view = GetView()) view->RefreshView(options, dropSelection);
}

void CComNEDocViewer::InvalidateMarkMargin(int width) {
    CNEPrgViewerWnd* view = GetView();
    INEViewerWindowHost* host = view ? view->GetHost() : nullptr;
    if (!host) return;
    // The strip runs the full height of the view, so marks on all visible rows are redrawn while
    // the text to the right is left alone.
    const UiRect strip{0, 0, width, host->GetViewSize().cy};
    host->Invalidate(&strip);
}

void CComNEDocViewer::NoteClassStructureChanged(std::uint64_t tick) {
    CNEPrgViewerWnd* view = GetView();
    if (!view) return;
    // Bit 0 is left as it is, since a structure change does not make the view active.
    view->SetMoveFlags(view->GetMoveFlags() | 2u);
    view->SetCaretMoveTick(tick);
}

CComNEDocViewer* CreateNEDocViewer(CNEPrgDocData& data, wxWindow* parent, IComViewerOwner* owner) {
    auto* viewer = new CComNEDocViewer(&data);
    if (viewer->CreateWindows(parent, owner)) return viewer;
    // The failed viewer is given up through its reference count, like any other, not deleted
    // directly.
    viewer->Release();
    return nullptr;
}
