// The editor's program document data: undo state, read-only flag, changed mark, structure revision,
// viewers, the private clipboard format, edit refusal and element messages.
#include "editor/document/ne_prg_doc_data.h"

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_undo_records.h"
#include "editor/view/ne_doc_viewer.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/owner_interfaces.h"
#include "port/clock.h"
#include "ui/clipboard_format.h"

namespace {

constexpr std::uint32_t kReadOnlyFlag = 1;
constexpr int kMarkMarginWidth = 20;
constexpr WCHAR kClipboardFormatName[] = u"QuarrNESrcClip";
// The two user column widths are kept in these words of a declaration's editing information.
// The words stored documents keep the two user column widths in.
constexpr int kInitialValueWidthWord = 1;
constexpr int kAttributeValueWidthWord = 0;

// Any field other than the initial value's selects the attribute value's word.
int WidthWord(std::int32_t field) {
    return field == kUndoWidthInitialValue ? kInitialValueWidthWord : kAttributeValueWidthWord;
}

}  // namespace

// The saved state is declared before the undo log and so is built first; the log takes a reference
// to it, so that order must stay.
CNEPrgDocData::CNEPrgDocData(int kind, const CQDocTypeRow* typeRow, const CQDocTypeRow* const* saveAsTypes,
                             CComQDocument* owner, std::int64_t undoLimit)
    : CPrgDocData(kind),
      m_undoLog(*this, m_savedState),
      m_typeRow(typeRow),
      m_saveAsTypes(saveAsTypes),
      m_owner(owner) {
    // A negative limit is passed on as 0, the value for no limit.
    m_undoLog.SetMemoryLimit(undoLimit < 0 ? 0 : undoLimit);
    GetClipboardFormat();
}

CNEPrgDocData::~CNEPrgDocData() {
    // Gives back the one reference the list holds for each viewer.
    for (CComNEDocViewer* viewer : m_viewers) viewer->Release();
}

const wxDataFormat& CNEPrgDocData::GetClipboardFormat() {
    static const wxDataFormat& format = RegisterPrivateClipboardFormat(kClipboardFormatName);
    return format;
}

const CComTypeId& CNEPrgDocData::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CNEPrgDocData");
    return identity;
}

bool CNEPrgDocData::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CPrgDocData::IsKindOf(id));
}

void CNEPrgDocData::Clear() {
    m_undoLog.Clear();
    CPrgDocData::Clear();
}

bool CNEPrgDocData::LoadFrom(CBaseInputStream& stream, const WCHAR* context) {
    // A failed load returns before the renumbering and leaves the viewers unrefreshed.
    if (!CPrgDocData::LoadFrom(stream, context)) return false;
    if (TakeChangedFlag()) RenumberLines();
    for (CComNEDocViewer* viewer : m_viewers) viewer->RefreshView(0, true);
    return true;
}

void CNEPrgDocData::SetModifiedState(bool modified) {
    m_savedState.SetModifiedState(m_undoLog, modified);
    // Only clearing the modified state resets the changed mark; setting it leaves the mark as it
    // was.
    if (!modified) m_changedMark = 0;
}

void CNEPrgDocData::SetReadOnly(bool readOnly) {
    const std::uint32_t flags = readOnly ? (m_flags | kReadOnlyFlag) : (m_flags & ~kReadOnlyFlag);
    // The flags are filtered and stored only when the bit really changes; the other flags are
    // carried over.
    if (flags != m_flags) m_flags = FilterFlags(flags);
}

std::int64_t CNEPrgDocData::GetStructureRevision() {
    if (m_structureRevision <= 0) m_structureRevision = 1;
    return m_structureRevision;
}

void CNEPrgDocData::MarkClassStructureChanged() {
    ++m_structureRevision;
    // One tick is taken for the whole round, so every viewer is told the same time.
    const std::uint64_t tick = GetTickCount64();
    for (CComNEDocViewer* viewer : m_viewers) viewer->NoteClassStructureChanged(tick);
}

std::int32_t CNEPrgDocData::GetUserColumnWidth(const CPrgElement& element, std::int32_t field) {
    return static_cast<std::int32_t>(element.GetEditInfo()[WidthWord(field)]);
}

// Nothing is logged here. LogColumnWidthChange needs the old width, so a caller that wants undo
// must read it before this call.
void CNEPrgDocData::SetUserColumnWidth(CPrgElement& element, std::int32_t field, std::int32_t width) {
    element.GetEditInfo()[WidthWord(field)] = static_cast<std::uint32_t>(width);
    element.NoteContentChange();
}

// ---- viewers ----

CComNEDocViewer* CNEPrgDocData::CreateViewer(wxWindow* parent, IComViewerOwner* owner) {
    CComNEDocViewer* viewer = CreateNEDocViewer(*this, parent, owner);
    // The list takes over the new viewer's reference, so the returned pointer is a borrowed one.
    AddViewer(viewer);
    return viewer;
}

// No reference is added: the caller's own passes to the list, and RemoveViewer or the destructor
// releases it. Null is ignored.
void CNEPrgDocData::AddViewer(CComNEDocViewer* viewer) {
    if (viewer) m_viewers.push_back(viewer);
}

void CNEPrgDocData::RemoveViewer(CComNEDocViewer* viewer) {
    for (auto it = m_viewers.begin(); it != m_viewers.end(); ++it) {
        if (*it != viewer) continue;
        // The entry leaves the list before the release, which may destroy the viewer, so the list
        // never holds a dead pointer. Erasing also invalidates the iterator, hence the return. A
        // viewer that is not listed is not released.
        m_viewers.erase(it);
        viewer->Release();
        return;
    }
}

void CNEPrgDocData::RefreshViews(const CComNEDocViewer* caller, int options, bool keepCaret) {
    for (CComNEDocViewer* viewer : m_viewers) viewer->RefreshView(viewer == caller ? options : 0, keepCaret);
}

void CNEPrgDocData::InvalidateMarkMargins() {
    for (CComNEDocViewer* viewer : m_viewers) viewer->InvalidateMarkMargin(kMarkMarginWidth);
}

// ---- edits and messages ----

bool CNEPrgDocData::IsEditRefused(IComPluginOwner* host) const {
    // Checked first, so an internal edit passes even in a read-only document. Without a host only
    // the read-only flag can refuse.
    if (m_internalEdit) return false;
    if (IsReadOnly()) return true;
    return host && host->IsEditingForbidden();
}

void CNEPrgDocData::GetContextPath(const CPrgElement& element, CWString& path) {
    path.Assign(u"");
    const CPrgElement* owningClass = element.GetOwnerClass();
    // Without a named class the path stays empty, even inside a named method. Method Run of class
    // Job gives "Run/Job"; an unnamed method leaves "Job".
    if (!owningClass || !*owningClass->GetName()) return;
    const CPrgElement* method = element.FindEnclosingMethod();
    if (method && *method->GetName()) {
        path.Assign(method->GetName());
        path.Append(u"/");
    }
    path.Append(owningClass->GetName());
}

void CNEPrgDocData::ReportElementMessage(IComPluginOwner* host, int channel, int kind, const WCHAR* text,
                                         CPrgElement* element) {
    if (!host) return;
    // A document that no other embeds has no owner, so the plug-in object stands as the message's
    // source.
    CComObject* source = m_owner ? static_cast<CComObject*>(m_owner) : &NEPlugin();
    CWString path;
    std::int64_t line = 0, outputLine = 0, id = 0;
    if (element) {
        GetContextPath(*element, path);
        // Line, output line and id come from the nearest element that has a source line, or from
        // the element itself when none is found. The path is still that of the element passed in.
        const CPrgElement* standIn = element->FindNearestWithSourceLine();
        if (!standIn) standIn = element;
        line = standIn->GetOrdinal();
        outputLine = standIn->GetTextFormLine();
        id = static_cast<std::int64_t>(standIn->GetId());
    }
    // Without an element the numbers stay 0 and the path empty, but the message is still sent.
    host->AddOutputMessage(source, u"", channel, kind, text, line, outputLine, id, path.GetText());
}
