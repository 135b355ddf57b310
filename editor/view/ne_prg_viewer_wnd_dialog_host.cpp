// The editor window as the host of the editor's dialogs.
#include <wx/window.h>

#include "base/attr_table.h"
#include "editor/dialogs/viewer_dialog_host.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/project_doc_data.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/view/ne_name_resolution.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/name_lookup_result.h"
#include "model/prg_doc_data_group.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/viewer_owner.h"

namespace {

// The project type's own attribute descriptions; null without one.
const CPrgAttrDef* ProjectAttributeTable(const CProjectTypeRecord* type) {
    // Slot 3 is cast without a check, so a project type must keep a CPrgAttrDef table, or null,
    // there.
    return type ? static_cast<const CPrgAttrDef*>(type->data[3]) : nullptr;
}

}  // namespace

CNEViewerDialogHost::CNEViewerDialogHost(CNEPrgViewerWnd& view) : m_view(view) {}

// The document set was filled from the project list, so it goes first and the list's reference is
// released after it.
CNEViewerDialogHost::~CNEViewerDialogHost() {
    m_docs.reset();
    if (m_list) m_list->Release();
}

// The cast yields null when the view has no host or the host is not a wxWindow, so a caller must
// be ready for a null owner.
wxWindow* CNEViewerDialogHost::GetDialogOwner() { return dynamic_cast<wxWindow*>(m_view.GetHost()); }

IComViewerOwner* CNEViewerDialogHost::GetViewerOwner() { return m_view.GetViewerOwner(); }

const WCHAR* CNEViewerDialogHost::GetDocumentFolder() { return m_view.GetDocData().GetFileFolder(); }

// Builds the set on the first call and returns the same one afterwards, so documents that join the
// project later do not appear in it during this host's life. The host keeps ownership of the
// returned pointer.
CPrgDocDataGroup* CNEViewerDialogHost::GetProjectDocSet() {
    if (m_docs) return m_docs.get();
    m_docs = std::make_unique<CPrgDocDataGroup>();
    IComViewerOwner* owner = m_view.GetViewerOwner();
    if (owner && owner->GetProjectDocList(&m_list) && m_list) CollectProjectDocData(*m_list, nullptr, *m_docs);
    // Without an owner or a project list the set is still empty here, and a list may also lack
    // this document. Adding it makes sure names declared in the edited document can be looked up,
    // and the index test prevents a second entry.
    if (m_docs->IndexOfDocData(&m_view.GetDocData()) < 0) {
        CPrgDocDataGroupEntry entry;
        entry.data = &m_view.GetDocData();
        m_docs->AddEntry(entry, true);
    }
    return m_docs.get();
}

const CProjectTypeRecord* CNEViewerDialogHost::GetProjectTypeInfo() {
    IComViewerOwner* owner = m_view.GetViewerOwner();
    return owner ? owner->GetProjectTypeInfo() : nullptr;
}

// The window's file-name and custom value editors come with its cell buttons; until then there is no
// value to give.
bool CNEViewerDialogHost::AskFileNameValue(int, const WCHAR*, bool, const WCHAR*, const WCHAR*, CWString&) {
    return false;
}

bool CNEViewerDialogHost::CallCustomValueEditor(const WCHAR*, const WCHAR*, CWString&) { return false; }

// Looks the name up for this element with the project type's own table, which is null without a
// type. On false, out keeps its previous contents.
bool CNEViewerDialogHost::FindAttributeDefinition(CPrgElement& element, const WCHAR* name, NEAttributeDefinition& out) {
    const CPrgAttrDef* definition = FindAttributeDescription(ProjectAttributeTable(GetProjectTypeInfo()), element, name);
    if (!definition) return false;
    out.identifier = definition->id;
    out.valueKind = definition->valueKind;
    return true;
}

bool CNEViewerDialogHost::GetAttributeVariableType(CPrgElement& element, const WCHAR* name, CWString& typeText) {
    NameLookupResult result;
    // This call must come before m_list is used below, because building the set is what fetches
    // the list.
    CPrgDocDataGroup* docs = GetProjectDocSet();
    // A name that resolves but has no type text counts as a failure, and typeText is then left as
    // it was.
    if (!ResolveNameText(*docs, m_list, ProjectAttributeTable(GetProjectTypeInfo()), element, name, result, false) ||
        result.description.typeText.IsEmpty())
        return false;
    typeText.Assign(result.description.typeText.GetText());
    return true;
}

// The list's address travels through the edit action's integer parameter, so the action's handler
// must read it back as exactly this type.
bool CNEViewerDialogHost::InsertUndeclaredVariables(UndeclaredVarList& list) {
    return m_view.DoEditAction(kEditActionDeclareVariables, reinterpret_cast<std::intptr_t>(&list));
}

bool CNEViewerDialogHost::InsertPropertyMethods(NewPropertyInfo& info) {
    return m_view.DoEditAction(kEditActionInsertProperty, reinterpret_cast<std::intptr_t>(&info));
}
