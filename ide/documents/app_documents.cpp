// The application's open documents.
#include "ide/documents/app_documents.h"

#include <wx/defs.h>

#include <algorithm>

#include "base/number_text.h"
#include "base/object_serialize.h"
#include "base/output_stream.h"
#include "base/text_property_table.h"
#include "ide/docs/help_page_doc.h"
#include "ide/docs/help_page_wnd.h"
#include "ide/documents/dialog_viewer_owner.h"
#include "ide/documents/doc_view_helper.h"
#include "ide/documents/document_command_table.h"
#include "ide/documents/document_host.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/documents/quarr_dev_view.h"
#include "ide/shell/app_file_save.h"
#include "ide/shell/app_messages.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/doc_extension.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/stored_doc_path.h"
#include "ide/welcome/welcome_page_doc.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/function_processor.h"
#include "port/wide_crt.h"

namespace {

constexpr int kDialogTypeKind = 1;

// Session keys of document number i (from 1).
const WCHAR* SessionKey(int i, const WCHAR* field, CWString& out) {
    out.Format(u"opened_files.file%d.%s", i, field);
    return out.GetText();
}

}  // namespace

CQuarrDevDoc* CAppDocuments::OpenDocumentPath(CQProject* project, const WCHAR* path, bool quiet,
                                              bool* alreadyOpen, bool postFrameMessage, bool recordPosition) {
    const bool was = m_history.SetRecording(recordPosition);
    CQuarrDevDoc* document = OpenPath(project, path, quiet, alreadyOpen, postFrameMessage);
    m_history.SetRecording(was);
    return document;
}

CQuarrDevDoc* CAppDocuments::OpenPath(CQProject* project, const WCHAR* path, bool quiet, bool* alreadyOpen,
                                      bool postFrameMessage) {
    if (alreadyOpen) *alreadyOpen = false;
    if (IsEmptyText(path)) {
        if (!quiet) m_messages.ShowErrorBox(kMsgOpenNoFileName);
        return nullptr;
    }
    CWString full;
    MakeFullPath(path, full);
    if (project && !project->FindDocFile(full.GetText(), nullptr)) project = nullptr;
    if (CQuarrDevDoc* open = FindOpenDocument(full.GetText())) {
        if (alreadyOpen) *alreadyOpen = true;
        return ActivateOpenDocument(*open, project);
    }
    const CQDocTypeRow* row = nullptr;
    const WCHAR* extension = DocExtension(full.GetText());
    if (IsEmptyText(extension) || !m_types.FindDocTypeByExt(extension, &row)) {
        if (!quiet) m_messages.ShowErrorBox(kMsgOpenTypeNotSupported, full.GetText());
        return nullptr;
    }
    CQuarrComDoc* entry = nullptr;
    CWString error;
    if (!m_cache.GetOrCreate(full.GetText(), &entry, quiet ? nullptr : &error)) {
        if (!quiet) m_messages.ShowMessageBox(error.GetText(), GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
        return nullptr;
    }
    if (CQuarrDevDoc* open = FindDocumentOfComDoc(entry)) {
        entry->Release();
        if (alreadyOpen) *alreadyOpen = true;
        return ActivateOpenDocument(*open, project);
    }
    if (!project) project = ChooseProject(full.GetText());
    CComQDocument* object = entry->GetDocument();
    const CQDocTypeRow* type = object->GetDocTypeRow();
    if (type && type->kind == kDialogTypeKind) {
        ShowInOwnDialog(project, *object);
        entry->Release();
        return nullptr;
    }
    auto owned = std::make_unique<CQuarrDevDoc>(*this, project, entry);
    entry->Release();
    CQuarrDevDoc* document = owned.get();
    m_template.AddDocument(std::move(owned));
    if (m_host && !m_host->CreateDocumentFrame(*document)) {
        if (!quiet) m_messages.ShowErrorBox(kMsgOpenNoWindow, full.GetText());
        document->CloseDocument(true);
        m_template.RemoveDocument(document);
        return nullptr;
    }
    if (!quiet) m_recent.AddFile(full.GetText());
    if (postFrameMessage && m_host) m_host->PostFrameUpdate();
    return document;
}

CQuarrDevDoc* CAppDocuments::OpenDocumentInProject(CQProject* project, const WCHAR* path, std::int64_t elementId,
                                                   bool onlyOpened) {
    if (IsEmptyText(path) || elementId == 0) return nullptr;
    CQuarrComDoc* entry = m_cache.FindByName(path);
    CQuarrDevDoc* document = entry ? FindDocumentOfComDoc(entry) : nullptr;
    if (!document && !onlyOpened) document = OpenDocumentPath(project, path, true, nullptr, true, false);
    return document && document->GotoElement(elementId) ? document : nullptr;
}

bool CAppDocuments::JumpTo(const CNavEntry& entry, bool onlyOpened) {
    return OpenDocumentInProject(static_cast<CQProject*>(entry.project), entry.path.GetText(), entry.element,
                                 onlyOpened) != nullptr;
}

bool CAppDocuments::IsProjectInSolution(const CQFilter* project) {
    std::vector<CQFilter*> projects;
    m_solution.Root().CollectChildren(projects, CQFilter::kKindProject, false);
    return std::find(projects.begin(), projects.end(), project) != projects.end();
}

bool CAppDocuments::IsActiveDocument(const WCHAR* path) {
    auto* active = m_host ? dynamic_cast<CQuarrDevDoc*>(m_host->GetActiveDocument()) : nullptr;
    return active && active->GetEditorViewer() && _wcsicmp(active->GetPathText(), path) == 0;
}

void CAppDocuments::ShowJumpFailed() { m_messages.SetStateTextFormat(kMsgNavigationFailed); }

void CAppDocuments::OpenAndShowElement(CQProject* project, const WCHAR* path, std::int64_t elementId) {
    CQuarrDevDoc* document = OpenDocumentPath(project, path, false, nullptr, true);
    if (elementId != 0 && document && !document->GotoElement(elementId))
        m_messages.ShowErrorBox(kMsgElementNotReached, path);
}

// A document is shown for one project only: asked for another, it says so and stays where it is.
CQuarrDevDoc* CAppDocuments::ActivateOpenDocument(CQuarrDevDoc& document, CQProject* project) {
    if (project && document.GetDocProject() != project) {
        const WCHAR* own = document.GetDocProject() ? document.GetDocProject()->GetName() : u"";
        m_messages.ShowWarningBox(kMsgOpenOtherProject, document.GetPathText(), own, project->GetName());
    }
    if (m_host) m_host->ActivateDocumentFrame(document);
    return &document;
}

// The active project (or the first) holds it, else the first project of the tree that does.
CQProject* CAppDocuments::ChooseProject(const WCHAR* path) const {
    if (IsEmptyText(m_solution.GetPath())) return nullptr;
    CQFilter& root = m_solution.Root();
    CQProject* active = m_solution.GetActiveProject();
    if (!active) active = root.FindFirstChildProject();
    if (active && active->FindDocFile(path, nullptr)) return active;
    return root.FindFilterOfDocFile(path, active);
}

void CAppDocuments::ShowInOwnDialog(CQProject* project, CComQDocument& document) {
    CComDialogViewerOwner owner(project, document, m_host);
    document.CreateViewer(m_dialogParent, &owner);
}

CQuarrDevDoc* CAppDocuments::FindOpenDocument(const WCHAR* path) const {
    if (IsEmptyText(path)) return nullptr;
    for (const auto& held : m_template.Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        if (document && document->GetComDoc() && _wcsicmp(document->GetPathText(), path) == 0) return document;
    }
    return nullptr;
}

CQuarrDevDoc* CAppDocuments::GetActivePluginDocument() const {
    return m_host ? dynamic_cast<CQuarrDevDoc*>(m_host->GetActiveDocument()) : nullptr;
}

void CAppDocuments::PushThemeToViews() const {
    for (CQuarrDevDoc* document : ListPluginDocuments()) document->PushTheme();
    for (const auto& held : m_template.Documents())
        if (auto* help = dynamic_cast<CHelpPageDummyDoc*>(held.get()))
            if (CHelpPageWnd* view = help->GetView()) view->ApplySettings();
    for (const auto& held : m_template.Documents())
        if (auto* welcome = dynamic_cast<CWelcomePageDummyDoc*>(held.get())) welcome->PushTheme();
}

std::vector<CQuarrDevDoc*> CAppDocuments::ListPluginDocuments() const {
    std::vector<CQuarrDevDoc*> documents;
    for (const auto& held : m_template.Documents())
        if (auto* document = dynamic_cast<CQuarrDevDoc*>(held.get())) documents.push_back(document);
    return documents;
}

CQuarrDevDoc* CAppDocuments::FindDocumentOfComDoc(const CQuarrComDoc* entry) const {
    for (const auto& held : m_template.Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        if (document && document->GetComDoc() == entry) return document;
    }
    return nullptr;
}

CQuarrDevDoc* CAppDocuments::FindDocumentOfPluginDocument(const CComQDocument* object) const {
    if (!object) return nullptr;
    for (const auto& held : m_template.Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        if (document && document->GetPluginDocument() == object) return document;
    }
    return nullptr;
}

bool CAppDocuments::IsAnyDocumentModified() const {
    return std::any_of(m_template.Documents().begin(), m_template.Documents().end(), [](const auto& held) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        CComQDocument* object = document ? document->GetPluginDocument() : nullptr;
        return object && object->IsModified();
    });
}

bool CAppDocuments::SaveModifiedDocuments(bool quiet) {
    bool saved = true;
    for (const auto& held : m_template.Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        CComQDocument* object = document ? document->GetPluginDocument() : nullptr;
        if (!object || (!object->IsModified() && object->GetUserData() == 0)) continue;
        if (!document->Save(quiet, false)) saved = false;
    }
    return saved;
}

bool CAppDocuments::SaveDocumentFile(CComQDocument& document, const WCHAR* path, bool quiet, bool noBackup) {
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    CWString error;
    if (!document.SaveToStream(&stream, DocExtension(path), error) || !stream.Flush()) {
        if (!quiet) m_messages.ShowErrorBox(kMsgSaveWriteFailed, path);
        return false;
    }
    return SaveBytesWithBackup(m_messages, bytes.GetBlock(), bytes.GetSize(), path, quiet, noBackup);
}

namespace {

// "1. path" lines, one per document.
const WCHAR* NumberedPaths(const std::vector<CQuarrDevDoc*>& list, CWString& out) {
    out.Assign(u"");
    CWString line;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.Append(line.Format(u"%d. %s\r\n", static_cast<int>(i + 1), list[i]->GetPathText()).GetText());
    return out.GetText();
}

}  // namespace

void CAppDocuments::CheckChangedDocuments() {
    std::vector<CQuarrComDoc*> shown;
    std::vector<CQuarrDevDoc*> changed;
    for (const auto& held : m_template.Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        if (!document || !document->GetComDoc()) continue;
        shown.push_back(document->GetComDoc());
        if (document->GetComDoc()->HasFileChanged()) changed.push_back(document);
    }
    CWString errors, notices;
    m_cache.RefreshAll(shown, &errors, notices);
    if (errors.GetLength() > 1) m_messages.OutputMessageAndShow(kMsgChangedReloadErrors, errors.GetText());
    if (notices.GetLength() > 1) m_messages.OutputMessageAndShow(kMsgChangedReloaded, notices.GetText());
    if (changed.empty()) return;
    CWString lines;
    if (!m_messages.AskYesNo(kMsgAskReloadChanged, NumberedPaths(changed, lines))) return;
    for (std::size_t i = changed.size(); i-- > 0;)
        if (ReloadThroughViewer(*changed[i])) changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
    if (!changed.empty()) m_messages.ShowErrorBox(kMsgChangedNotReloaded, NumberedPaths(changed, lines));
}

bool CAppDocuments::ReloadThroughViewer(CQuarrDevDoc& document) {
    CComQDocViewer* viewer = document.GetEditorViewer();
    CComQDocument* object = document.GetPluginDocument();
    IComQDocManager* manager = object ? object->GetDocManager() : nullptr;
    const CQDocTypeRow* row = object ? object->GetDocTypeRow() : nullptr;
    if (!viewer || !manager || !row) return false;
    CComQDocument* fresh = nullptr;
    if (manager->CreateDocument(row->extension, &fresh) != 0 || !fresh) return false;
    const bool replaced =
        LoadObjectFromFile(*fresh, document.GetPathText(), 0, nullptr) && viewer->InsertDocumentContent(fresh, 0);
    fresh->Release();
    if (replaced) document.GetComDoc()->MarkReloaded();
    return replaced;
}

void CAppDocuments::CloseAllDocuments() {
    while (!m_template.Documents().empty()) CloseDocument(m_template.Documents().back().get(), true);
}

void CAppDocuments::WriteSession(CTextPropertyTable& table) const {
    CTableStore& store = *table.GetStore();
    CMBaseDoc* active = m_host ? m_host->GetActiveDocument() : nullptr;
    int count = 0;
    CWString key, value;
    for (const auto& held : m_template.Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        if (!document || !document->GetComDoc()) continue;
        ++count;
        store.SetOrAdd(SessionKey(count, u"name", key),
                       MakeStoredDocPath(document->GetPathText(), document->GetDocProject(), value));
        value.Format(u"%I64d", document->GetCurrentElement());
        store.SetOrAdd(SessionKey(count, u"pos", key), value.GetText());
        if (document == active) store.SetOrAdd(SessionKey(count, u"active", key), u"true");
        if (document->GetDocProject())
            store.SetOrAdd(SessionKey(count, u"inside_project", key), document->GetDocProject()->GetName());
    }
    if (count > 0) table.SetInt(u"opened_files.num_files", count);
}

bool CAppDocuments::RestoreSession(const CTextPropertyTable& table) {
    const int count = table.GetInt(u"opened_files.num_files", 0);
    CQuarrDevDoc* toActivate = nullptr;
    bool reopened = false;
    CWString key, path;
    for (int i = 1; i <= count; ++i) {
        const WCHAR* projectName = table.GetValue(SessionKey(i, u"inside_project", key), u"");
        auto* project = IsEmptyText(projectName) ? nullptr
                                                 : static_cast<CQProject*>(m_solution.Root().FindChildByName(
                                                       projectName, CQFilter::kKindProject, nullptr));
        if (!ResolveStoredDocPath(table.GetValue(SessionKey(i, u"name", key), u""), project, path)) continue;
        CQuarrDevDoc* document = OpenDocumentPath(project, path.GetText(), true, nullptr, false, false);
        if (!document) continue;
        reopened = true;
        const WCHAR* position = table.GetValue(SessionKey(i, u"pos", key), u"");
        const std::int64_t element =
            IsEmptyText(position) ? document->GetCurrentElement() : TextToInt64(position);
        document->SelectElement(element);
        if (_wcsicmp(table.GetValue(SessionKey(i, u"active", key), u""), u"true") == 0) toActivate = document;
    }
    if (toActivate && m_host) m_host->ActivateDocumentFrame(*toActivate);
    if (reopened && m_host) m_host->PostFrameUpdate();
    return reopened;
}

CMBaseDoc* CAppDocuments::FindHeld(IFrameDocument* document) const {
    for (const auto& held : m_template.Documents())
        if (held.get() == document) return held.get();
    return nullptr;
}

bool CAppDocuments::CloseDocument(IFrameDocument* document, bool force) {
    CMBaseDoc* held = FindHeld(document);
    if (!held) return true;
    if (!held->CloseDocument(force)) return false;
    if (m_host) m_host->DestroyDocumentFrame(*held);
    m_template.RemoveDocument(held);
    return true;
}

IFrameDocument* CAppDocuments::OpenDocumentPath(const WCHAR* path) {
    return OpenDocumentPath(nullptr, path, false, nullptr, true);
}

IFrameDocument* CAppDocuments::FindDocumentOfPluginDoc(CComObject* pluginDocument) {
    return FindDocumentOfPluginDocument(dynamic_cast<CComQDocument*>(pluginDocument));
}

bool CAppDocuments::ShowPlace(IFrameDocument* document, std::int64_t elementId, std::int64_t line) {
    auto* plugin = dynamic_cast<CQuarrDevDoc*>(FindHeld(document));
    if (!plugin) return false;
    if (elementId != 0) return plugin->SelectElement(elementId);
    return line != 0 && plugin->GotoLine(line);
}

wxWindow* CAppDocuments::CreateView(IFrameDocument* document, wxWindow* parent, int) {
    CMBaseDoc* held = FindHeld(document);
    if (auto* help = dynamic_cast<CHelpPageDummyDoc*>(held)) return help->CreateView(parent);
    if (auto* welcome = dynamic_cast<CWelcomePageDummyDoc*>(held)) return welcome->CreateView(parent);
    auto* plugin = dynamic_cast<CQuarrDevDoc*>(held);
    return plugin ? new CQuarrDevView(parent, *plugin) : nullptr;
}

void CAppDocuments::SetDocumentActive(IFrameDocument* document, bool active) {
    auto* plugin = dynamic_cast<CQuarrDevDoc*>(FindHeld(document));
    if (!plugin) return;
    for (CQuarrDevDocViewHelper* helper : plugin->GetViewHelpers())
        if (CComQDocViewer* viewer = helper->GetViewer()) viewer->SetActive(active);
}

bool CAppDocuments::RouteDocumentCommand(IFrameDocument* active, int id, CCommandState* state) {
    if (auto* welcome = dynamic_cast<CWelcomePageDummyDoc*>(FindHeld(active)))
        return welcome->HandleCommand(id, state);
    auto* plugin = dynamic_cast<CQuarrDevDoc*>(FindHeld(active));
    CQuarrDevDocViewHelper* helper = plugin ? plugin->FindEditorView() : nullptr;
    if (!plugin) return false;
    if (helper && helper->RunViewerCommand(id, state)) return true;
    if (!m_commandHost) return false;
    std::uint64_t flags = 0;
    if (!DocumentCommandTable(plugin->CommandDocument(), *m_commandHost, id, state ? &flags : nullptr))
        return false;
    if (state) state->flags |= static_cast<std::int64_t>(flags);
    return true;
}
