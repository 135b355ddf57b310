// The sample search in the IDE.
#include "ide/docs/ide_sample_search.h"

#include <wx/app.h>

#include "ide/documents/app_documents.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"
#include "ui/resource_images.h"

namespace {

// Handed to the process waiter with every run that RunSteps starts.
constexpr std::int64_t kGraceMs = 1000;
constexpr int kResultDialogIcon = 400;

// Null when there is no application object, so the dialogs opened from here are then created
// without a parent window.
wxWindow* DialogParent() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

}  // namespace

// Passes this object as the search's host: the folder lookup, the stepped wait and the result
// dialog are all reached through the overrides below.
bool CIdeSampleSearch::Search(const CProjectTypeRecord& type, const WCHAR* name, CWString& message) {
    return SearchRelatedSamples(m_host.SampleCache(), *this, type, name, message);
}

// Compares the ids by their text, not by pointer, so projectTypeId must not be null. Entries
// without a type record, an id or a samples folder are passed over, so a later entry with the same
// id can still supply the folder. On false, folder keeps its old content.
bool CIdeSampleSearch::GetSamplesFolder(const WCHAR* projectTypeId, CWString& folder) {
    for (const auto& entry : m_host.GetProjectTypes())
        if (entry->typeRecord && entry->typeRecord->projectTypeId &&
            std::u16string_view(entry->typeRecord->projectTypeId) == std::u16string_view(projectTypeId) &&
            !entry->samplesFolder.IsEmpty()) {
            folder.Assign(entry->samplesFolder.GetText());
            return true;
        }
    return false;
}

const WCHAR* CIdeSampleSearch::GetPluginFolder() { return m_host.Folders().pluginsFolder.GetText(); }

IComQDocManager* CIdeSampleSearch::FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) {
    return m_host.FindDocTypeByExt(extension, row);
}

int CIdeSampleSearch::RunSteps(const WCHAR* text, ProcessStepFunction step, void* data) {
    return CProcessWaiter(DialogParent()).Run(text, step, data, kGraceMs);
}

void CIdeSampleSearch::ClearStateText() { m_host.SetStateText(u""); }

void CIdeSampleSearch::ShowResults(const WCHAR* projectTypeId, const WCHAR* name,
                                   const std::vector<CSampleMatch>& matches) {
    // The dialog lives on the stack and ShowModal returns after it closes, so matches and this
    // object, its result host, stay valid for as long as it is open.
    CSampleSearchDialog dialog(DialogParent(), *this, projectTypeId, name, matches);
    const wxBitmap picture = LoadResourceImage(m_dataFolder, kResultDialogIcon);
    // A picture that could not be loaded leaves the dialog with its default icon.
    if (picture.IsOk()) {
        wxIcon icon;
        icon.CopyFromBitmap(picture);
        dialog.SetIcon(icon);
    }
    dialog.ShowModal();
}

bool CIdeSampleSearch::OpenSampleHere(const WCHAR* path, std::int64_t elementId) {
    return m_documents.OpenDocumentInProject(nullptr, path, elementId, false) != nullptr;
}

const WCHAR* CIdeSampleSearch::GetSolutionPath() { return m_host.Solution().GetPath(); }

// True means that an instance with the solution was found; process 0 means none. That instance is
// activated once the request was sent to it.
bool CIdeSampleSearch::SendToInstanceWithSolution(const WCHAR* solution, const std::u16string& request) {
    const std::string folder = GetInstanceFolder();
    const int process = FindInstanceWithSolution(folder, solution, u"");
    if (!process) return false;
    if (SendSampleRequest(folder, process, request)) ActivateInstance(folder, process);
    return true;
}

// The new instance reads the settings saved here.
void CIdeSampleSearch::StartInstance(const std::u16string& request) {
    m_host.SaveAllSettings();
    // Nothing waits for the started process, so the settings have to be saved before this call,
    // not after it.
    StartDetachedProcess(SampleInstanceArguments(m_host.Folders().programFile.GetText(), request));
}

void CIdeSampleSearch::ShowErrorText(const WCHAR* text) {
    m_messages.ShowMessageBox(text, GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

double CIdeSampleSearch::GetDpiScale() { return m_host.GetDpiScale(); }

std::vector<std::string> SampleInstanceArguments(const WCHAR* program, const std::u16string& request) {
    return {ToOsPath(program), Utf16ToUtf8(request.data(), request.size())};
}
