// The program-structure viewer in the IDE.
#include "ide/docs/structure_viewer/ide_structure_viewer.h"

#include <wx/image.h>

#include "ide/docs/ide_help.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/project_doc_list.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/scratch_surface.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"
#include "ui/link_opener.h"
#include "ui/resource_images.h"

namespace {

// Connects the program-structure dialog to the IDE: it settles which project or document to show,
// runs the dialog modally and serves it with documents, options, images and help from the IDE's
// own objects. The constructor puts the viewer into this pointer and the destructor resets it, so
// users of GetProgramStructure must expect null. ShowProgramStructure is the way in, and the
// dialog it opens is handed the viewer itself for its requests.
IProgramStructure* g_programStructure = nullptr;

constexpr int kViewerIcon = 398;
constexpr int kDividerCursor = 2015;

// Returns a pointer into path behind the last slash of either kind, so a/b\c.txt gives c.txt. A
// path without a slash comes back whole, and null comes back as null.
const WCHAR* FileNameOf(const WCHAR* path) {
    const std::u16string_view text(path ? path : u"");
    const std::size_t slash = text.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? path : path + slash + 1;
}

}  // namespace

void SetProgramStructure(IProgramStructure* viewer) { g_programStructure = viewer; }
IProgramStructure* GetProgramStructure() { return g_programStructure; }

CIdeStructureViewer::CIdeStructureViewer(CQuarrDevHost& host, CAppDocuments& documents,
                                         CAppMessages& messages, CScratchSurface& scratch, CIdeHelp* help,
                                         const std::string& dataFolder)
    : m_host(host),
      m_documents(documents),
      m_messages(messages),
      m_scratch(scratch),
      m_help(help),
      m_dataFolder(dataFolder),
      m_images(host, dataFolder) {
    SetProgramStructure(this);
}

// The pointer is reset without a check of who set it, so at most one viewer may exist at a time.
CIdeStructureViewer::~CIdeStructureViewer() { SetProgramStructure(nullptr); }

// The target is, in this order, the given entry, the given project, the active plug-in document,
// or the solution's active project. With testOnly it reports whether there is such a target and
// shows neither message nor dialog. While a viewer is open the answer is false.
bool CIdeStructureViewer::ShowProgramStructure(CQDocFile* entry, CQProject* project, bool testOnly) {
    if (CPrgStructViewDialog::IsOpen()) return false;
    CComQDocument* preselected = nullptr;
    const WCHAR* documentPath = nullptr;
    if (entry) {
        // An entry is bound to its document on demand. If that yields none, the viewer still opens
        // for the project, with nothing preselected.
        if (!entry->GetBoundDoc()) entry->BindComDocument();
        preselected = entry->GetBoundDoc() ? entry->GetBoundDoc()->GetDocument() : nullptr;
        // The entry's own project replaces the one passed in.
        project = entry->GetOwningProject();
        if (!project) {
            if (!testOnly) m_messages.ShowWarningBox(kMsgPrgStructDocOutsideProject, entry->GetPath());
            return false;
        }
    } else if (!project) {
        // The active document may belong to no project. project then stays null, and the title
        // uses the document's file name instead.
        if (CQuarrDevDoc* active = m_documents.GetActivePluginDocument()) {
            project = active->GetDocProject();
            preselected = active->GetPluginDocument();
            documentPath = preselected ? preselected->path.GetText() : nullptr;
            if (!preselected) return false;
        } else {
            CQSolution& solution = m_host.Solution();
            // A solution without a path counts as no solution.
            if (IsEmptyText(solution.GetPath())) {
                if (!testOnly) m_messages.ShowWarningBox(kMsgPrgStructNoSolution);
                return false;
            }
            project = solution.GetActiveProject();
            if (!project) {
                if (!testOnly) m_messages.ShowWarningBox(kMsgPrgStructNoActiveProject);
                return false;
            }
        }
    }
    // True at this point means that a target was found, not that a document list could be made for
    // it.
    if (testOnly) return true;

    CProjectInstanceInfoSimpleImpl* list = MakeProjectDocList(project, preselected);
    if (!list) return false;
    bool listed = false;
    for (std::int64_t i = 0; i < list->GetDocumentCount(); ++i)
        listed |= list->GetDocumentAt(i) == preselected;
    // preselected is tested too, because a null document in the list would equal a null
    // preselected. A document missing from the list leaves the remembered page as it was.
    if (preselected && listed) {
        CPrgStructViewState& state = GetHistorySetting().prgStructViewState;
        // Replaces the page remembered in the history setting, before the dialog is made, and
        // starts it at the top.
        state.currentPage = {std::uint64_t(preselected->hostValue), 0, 0, 0};
        state.currentScroll = 0;
    }
    CWString title;
    FormatIdeMessage(title, kMsgPrgStructTitle, project ? project->GetName() : FileNameOf(documentPath));
    {
        // The inner block destroys the dialog before the list it was given is released.
        CPrgStructViewDialog dialog(*this, *list, project, title.GetText());
        if (dialog.Create(nullptr)) dialog.ShowModal();
    }
    list->Release();
    return true;
}

bool CIdeStructureViewer::GotoComDocument(CQFilter* project, std::int64_t docKey, std::int64_t elementId) {
    // Key 0 means no document and is not looked up.
    const CQuarrComDoc* cached = docKey ? m_host.DocCache().FindById(docKey) : nullptr;
    if (!cached) return false;
    // Becomes null when the node is not a project, and the document is then opened without one.
    auto* asProject = dynamic_cast<CQProject*>(project);
    // Element 0 means the document as a whole; any other id is passed on so that the element is
    // opened.
    if (elementId != 0)
        return m_documents.OpenDocumentInProject(asProject, cached->GetPath(), elementId, false) != nullptr;
    return m_documents.OpenDocumentPath(asProject, cached->GetPath(), false, nullptr, true) != nullptr;
}

// Gives null for a key the document cache does not know.
CComQDocument* CIdeStructureViewer::FindDocumentById(std::int64_t key) {
    const CQuarrComDoc* cached = m_host.DocCache().FindById(key);
    return cached ? cached->GetDocument() : nullptr;
}

// Help is optional: without it there is no state bar, and OpenHelpManual does nothing.
IStateBar* CIdeStructureViewer::GetStateBar() { return m_help ? m_help->GetStateBar() : nullptr; }

void CIdeStructureViewer::OpenHelpManual() {
    if (m_help) m_help->OpenHelpManual();
}

void CIdeStructureViewer::ShowErrorText(const WCHAR* text) {
    m_messages.ShowMessageBox(text, GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

bool CIdeStructureViewer::OpenUrl(const WCHAR* link) { return OpenLink(link); }

wxDC* CIdeStructureViewer::GetScratchDC(std::int32_t width, std::int32_t height) {
    return m_scratch.GetScratchDC(width, height);
}

// The viewer is its own scale host, answering through GetDpiScale.
IDpiScaleHost* CIdeStructureViewer::GetScaleHost() { return this; }

double CIdeStructureViewer::GetDpiScale() { return m_host.GetDpiScale(); }

const CQDGlobalSetting& CIdeStructureViewer::GetOptions() { return GetGlobalSetting(); }

const WCHAR* CIdeStructureViewer::GetDocFolder() { return m_host.Folders().docFolder.GetText(); }

wxIcon CIdeStructureViewer::GetViewerIcon() {
    wxIcon icon;
    const wxBitmap bitmap = LoadResourceImage(m_dataFolder, kViewerIcon);
    // If the image cannot be loaded, the caller gets an empty icon.
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

wxCursor CIdeStructureViewer::GetDividerCursor() {
    const wxBitmap bitmap = LoadResourceImage(m_dataFolder, kDividerCursor);
    if (!bitmap.IsOk()) return wxCursor();
    wxImage image = bitmap.ConvertToImage();
    // The hot spot goes to the middle, at 16 for a width of 32. It must be set before the cursor
    // is made, because wxCursor reads it from the image's options.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image.GetWidth() / 2);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image.GetHeight() / 2);
    return wxCursor(image);
}
