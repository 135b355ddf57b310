// The IDE's library catalogue and help pages over the application: project types, images, the help
// page document, slot 34 and the requests of the pages.
#include "ide/docs/ide_help.h"

#include "base/system_shell.h"

#include "ide/docs/help_page_doc.h"
#include "ide/docs/help_site/help_site_generator.h"
#include "ide/docs/help_site/make_html_help_doc_dialog.h"
#include "ide/docs/ide_sample_search.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/doc_view_helper.h"
#include "ide/documents/document_host.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/modules/module_changes.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/scratch_surface.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_project.h"
#include "ui/link_opener.h"
#include "ui/resource_images.h"

// The status bar of the main window through the plug-in owner's operations.
class CIdeHelp::CHostStateBar : public IStateBar {
public:
    // Holds only a reference to the host and forwards each call to it, so the host must outlive
    // this adapter.
    explicit CHostStateBar(CQuarrDevHost& host) : m_host(host) {}
    void SetStateText(const WCHAR* text) override { m_host.SetStateText(text); }
    std::int64_t GetStateText(CWString& text) override { return m_host.GetStateText(text); }
    BOOL BeginProgress(const WCHAR* text, std::uint32_t delayMs, BOOL flag) override {
        return m_host.BeginProgress(text, delayMs, flag);
    }
    void SetProgress(int percent) override { m_host.SetProgress(percent); }
    void EndProgress() override { m_host.EndProgress(); }

private:
    CQuarrDevHost& m_host;
};

// Nothing is offered to the plug-ins' manual service here, as there is neither a manual nor a
// maker yet; SetManual or SetManualMaker does that later. The catalogue is built by its member
// initializer from this object and m_images, so m_images must stay declared before it.
CIdeHelp::CIdeHelp(CQuarrDevHost& host, CAppDocuments& documents, CAppMessages& messages,
                   CScratchSurface& scratch, const std::string& dataFolder)
    : m_host(host),
      m_documents(documents),
      m_messages(messages),
      m_scratch(scratch),
      m_dataFolder(dataFolder),
      m_stateBar(std::make_unique<CHostStateBar>(host)),
      m_images(host, dataFolder),
      m_samples(std::make_unique<CIdeSampleSearch>(host, documents, messages, dataFolder)) {
    SetElementHelp(this);
}

// Both registrations hold plain pointers to this object, so they are withdrawn before the members
// go; otherwise a later help or manual request would reach a destroyed object.
CIdeHelp::~CIdeHelp() {
    SetElementHelp(nullptr);
    SetLibraryManualService(nullptr, nullptr);
}

// Passing null withdraws the manual, but the service stays offered as long as a maker is set,
// since the manual can then be made again on demand.
void CIdeHelp::SetManual(CLibManualDialog* manual) {
    m_manual = manual;
    OfferManualService();
}

void CIdeHelp::SetManualMaker(std::function<void()> makeManual) {
    m_makeManual = std::move(makeManual);
    OfferManualService();
}

// Service and hook are registered or withdrawn together, and both are this object seen through two
// interfaces. With a null manual and a maker set, both are offered; with neither, both become
// null.
void CIdeHelp::OfferManualService() {
    const bool offered = m_manual || m_makeManual;
    SetLibraryManualService(offered ? this : nullptr, offered ? this : nullptr);
}

CLibManualDialog* CIdeHelp::ProvideManual() {
    // The maker returns nothing: it has to hand the manual over through SetManual, which fills
    // m_manual. If it does not, the result is null and the next call tries again, so callers must
    // check for null.
    if (!m_manual && m_makeManual) m_makeManual();
    return m_manual;
}

// A manual not made yet reads the new catalogue when it is made.
void CIdeHelp::ReloadLibraries() {
    if (m_manual) m_manual->ReloadLibraries(false);
}

void CIdeHelp::ShowModuleFile(const WCHAR* path, const WCHAR* projectIdentifier) {
    // The argument order differs from this method's own: the project identifier goes first, then
    // the path.
    if (CLibManualDialog* manual = ProvideManual()) manual->SelectInstalledModule(projectIdentifier, path);
}

// Asking may make the manual as a side effect. The answer is false both for a file of no known
// module and when no manual can be made.
bool CIdeHelp::IsFileInBasicModule(const WCHAR* path) {
    CLibManualDialog* manual = ProvideManual();
    const CQComInfo* module = manual ? manual->FindModuleOfFile(path) : nullptr;
    return module && module->IsBasic();
}

bool CIdeHelp::SearchLibrary(const WCHAR* text, const WCHAR* projectTypeId) {
    CLibManualDialog* manual = ProvideManual();
    return manual && manual->SearchLibrary(text, projectTypeId);
}

std::int64_t CIdeHelp::GetProjectTypeCount() { return std::int64_t(m_host.GetProjectTypes().size()); }

// The index is not checked here: it must lie between 0 and GetProjectTypeCount() - 1, and a
// negative one would turn into a huge unsigned index.
const CProjectTypeRecord* CIdeHelp::GetProjectType(std::int64_t index) {
    return m_host.GetProjectTypes()[std::size_t(index)]->typeRecord;
}

bool CIdeHelp::GetProjectTypePluginFolder(std::int64_t index, CWString& folder) {
    return m_host.GetPluginFolder(m_host.GetProjectTypes()[std::size_t(index)]->component, folder);
}

IComQDocManager* CIdeHelp::FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) {
    return m_host.FindDocTypeByExt(extension, row);
}

// The adapter exists from construction on, but it is handed out only while the host has a frame
// status bar, so callers must expect null.
IStateBar* CIdeHelp::GetStateBar() { return m_host.FrameStateBar() ? m_stateBar.get() : nullptr; }

// Takes the first help document that already has a view; one without a view is passed over rather
// than ending the search.
CHelpPageWnd* CIdeHelp::FindHelpView() const {
    for (const auto& document : m_documents.Template().Documents())
        if (auto* help = dynamic_cast<CHelpPageDummyDoc*>(document.get()))
            if (help->GetView()) return help->GetView();
    return nullptr;
}

CHelpPageDummyDoc* CIdeHelp::OpenHelpPage() {
    IDocumentHost* host = m_documents.GetHost();
    if (!host) return nullptr;
    auto document =
        std::make_unique<CHelpPageDummyDoc>(*this, GetGlobalSetting(), m_host.Folders().docFolder.GetText());
    // The unique_ptr is given away on the next line, so the document is reached through this plain
    // pointer from here on.
    CHelpPageDummyDoc* made = document.get();
    m_documents.AddDocument(std::move(document));
    // The document is already in the list when its frame is made, so a failure has to take it out
    // again before null is returned.
    if (!host->CreateDocumentFrame(*made)) {
        m_documents.CloseDocument(made, true);
        return nullptr;
    }
    host->PostFrameUpdate();
    return made;
}

void CIdeHelp::CloseHelpPages() {
    // The pages are collected first because closing a document can change the list that the loop
    // walks.
    std::vector<IFrameDocument*> pages;
    for (const auto& document : m_documents.Template().Documents())
        if (document->GetKind() == kDocKindHelp) pages.push_back(document.get());
    for (IFrameDocument* page : pages) m_documents.CloseDocument(page, true);
}

bool CIdeHelp::ShowElementHelp(CQFilter* project, const CLoadedLibraryInfo* library, std::int64_t docKey,
                               std::int64_t elementId, bool openAllowed) {
    CHelpPageWnd* view = FindHelpView();
    if (!view && openAllowed)
        if (CHelpPageDummyDoc* opened = OpenHelpPage()) view = opened->GetView();
    if (!view || !library) return false;
    // Without a project given, the page keeps its own. Project and library are set before the
    // target is opened, because the document key and element id only have meaning within that
    // library.
    view->SetPageProject(project ? project : view->GetPageProject());
    view->SetLibrary(library);
    return view->OpenTarget({std::uint64_t(docKey), std::uint64_t(elementId), 0, 0}, 0, -1);
}

// Works from the viewer owner to its document, project and project type, then to that type's
// library. A break anywhere in this chain leaves entry null and gives false.
bool CIdeHelp::ShowHelpOfElement(IComViewerOwner* viewerOwner, std::int64_t libraryDocumentId,
                                 std::int64_t elementId, bool testOnly) {
    CQuarrDevDoc* document = nullptr;
    for (CQuarrDevDoc* open : m_documents.ListPluginDocuments())
        for (CQuarrDevDocViewHelper* helper : open->GetViewHelpers())
            if (static_cast<IComViewerOwner*>(helper) == viewerOwner) document = open;
    CQProject* project = document ? document->GetDocProject() : nullptr;
    const CProjectTypeEntry* type = project ? project->GetTypeEntry() : nullptr;
    // Called for its effect, not its result: the library is looked up in the catalogue next, and
    // the catalogue may depend on the manual having been made.
    if (type) ProvideManual();
    const CLoadedLibraryInfo* library = type ? m_catalogue.FindLibrary(type->typeRecord) : nullptr;
    // The given id belongs to the host's document cache, not to the catalogue. The cached
    // document's path links the two, and the catalogue entry found by it supplies the key that the
    // help page needs.
    const CQuarrComDoc* cached = m_host.DocCache().FindById(libraryDocumentId);
    const CLoadedDocStructInfo* entry =
        library && cached ? library->FindDocByPath(cached->GetPath()) : nullptr;
    if (!entry) return false;
    // A test opens no page and confirms only that the document is in the library; the element id
    // itself is not looked up.
    if (testOnly) return true;
    return ShowElementHelp(project, library, entry->GetKey(), elementId, true);
}

CQFilter* CIdeHelp::GetActiveProject() { return m_host.Solution().GetActiveProject(); }

bool CIdeHelp::IsProjectInSolution(const CQFilter* project) {
    // Index 0 is a valid find, hence the comparison with >= 0; a null project is never looked up.
    return project && m_host.Solution().Root().FindObjectIndex(project, nullptr) >= 0;
}

bool CIdeHelp::OpenSourceAt(CQFilter* project, const WCHAR* path, std::int64_t elementId) {
    // The cast gives null for a null argument or a filter that is not a project, and the document
    // is then opened with no project.
    auto* asProject = dynamic_cast<CQProject*>(project);
    return m_documents.OpenDocumentInProject(asProject, path, elementId, false) != nullptr;
}

void CIdeHelp::ShowErrorText(const WCHAR* text) {
    m_messages.ShowMessageBox(text, GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

// Either callback may be empty, as each is tested before it is called. The module changes host is
// not owned, and while it is null no module is added to a project.
void CIdeHelp::SetFrameServices(std::function<void()> showManualPane, std::function<void()> openHelpManual,
                                IModuleChangesHost* moduleChanges) {
    m_showManualPane = std::move(showManualPane);
    m_openHelpManual = std::move(openHelpManual);
    m_moduleChanges = moduleChanges;
}

// Kind 2: the target's item in the manual's tree.
void CIdeHelp::SelectLinkTarget(const CLoadedLibraryInfo* library, const CDocLinkTarget& target) {
    if (CLibManualDialog* manual = ProvideManual()) manual->SelectLinkTarget(library, target);
}

void CIdeHelp::OpenHelpManual() {
    if (m_openHelpManual) m_openHelpManual();
}

void CIdeHelp::AddModuleToActiveProject(const CLoadedLibraryInfo& library, std::int64_t moduleIndex) {
    AddModuleToProject(library, moduleIndex, GetActiveProject());
}

void CIdeHelp::AddModuleToProject(const CLoadedLibraryInfo& library, std::int64_t moduleIndex, CQFilter* project) {
    auto* asProject = dynamic_cast<CQProject*>(project);
    // Valid indexes run from 0 to the count minus one: with three modules, -1 and 3 both do
    // nothing. The call below needs its leading :: because the member of the same name would
    // otherwise hide the free function.
    if (!asProject || !m_moduleChanges || moduleIndex < 0 || moduleIndex >= library.modules.GetCount()) return;
    ::AddModuleToActiveProject(&library.modules, library.modules.GetAt(moduleIndex), asProject, *m_moduleChanges);
}

// Without a project type or a name there is nothing to search.
bool CIdeHelp::SearchSamples(const CProjectTypeRecord* type, const WCHAR* name, CWString& message) {
    if (type && !IsEmptyText(name)) return m_samples->Search(*type, name, message);
    message.Assign(GetIdeMessageText(kMsgSampleSearchDefault));
    return false;
}

// Only an unsuccessful search writes its message to the status bar. A library without an instance
// has no project type, so it ends with the default message.
void CIdeHelp::SearchRelatedSamples(const CLoadedLibraryInfo& library, const WCHAR* name) {
    CWString message;
    const CProjectTypeRecord* type = library.instance ? library.instance->GetProjectType() : nullptr;
    if (!SearchSamples(type, name, message)) SetStateText(message.GetText());
}

// The leading :: selects the free function; without it this method would call itself without end.
bool CIdeHelp::ShowFileInExplorer(const WCHAR* path) { return ::ShowFileInExplorer(path); }

void CIdeHelp::ShowHelpSiteDialog(const CLoadedLibraryInfo* library, std::int64_t moduleIndex) {
    // Gives the catalogue its chance to be read before its libraries are listed; if it is still
    // being built, no dialog appears.
    ProvideManual();
    if (m_catalogue.IsBuilding()) return;
    std::vector<const CLoadedLibraryInfo*> libraries;
    for (std::int64_t i = 0; i < m_catalogue.GetLibraryCount(); ++i) libraries.push_back(m_catalogue.GetLibrary(i));
    CWString templateFolder(m_host.Folders().programFolder.GetText());
    templateFolder.Append(kHelpSiteTemplateFolder);
    // The form is declared before the dialog that uses it, so it is destroyed after it, and
    // ShowModal keeps both in scope until the user is done.
    CHelpSiteForm form(std::move(libraries), m_catalogue.Tree(), *this, templateFolder.GetText(), library,
                       moduleIndex);
    CMakeHtmlHelpDocDialog dialog(m_host.GetMainWindowHandle(), form);
    dialog.ShowModal();
}

CInputMethodComparator* CIdeHelp::GetInputMethodComparator() { return m_host.GetInputMethodComparator(nullptr); }

// Does nothing until SetFrameServices has supplied the callback.
void CIdeHelp::ShowManualPane() {
    if (m_showManualPane) m_showManualPane();
}

wxBitmap CIdeHelp::LoadResourceBitmap(int number) { return LoadResourceImage(m_dataFolder, number); }

bool CIdeHelp::OpenUrl(const WCHAR* link) { return OpenLink(link); }

wxDC* CIdeHelp::GetScratchDC(std::int32_t width, std::int32_t height) {
    return m_scratch.GetScratchDC(width, height);
}
