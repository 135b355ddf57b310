// The IDE's side of the welcome page.
#include "ide/welcome/welcome_page.h"

#include <filesystem>
#include <system_error>

#include "ide/documents/app_documents.h"
#include "ide/documents/document_host.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/welcome/welcome_page_doc.h"
#include "ide/welcome/welcome_page_host.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"

// Shows the welcome page as a document of the IDE and answers the page's questions from the IDE's
// state. ShowWelcomePage needs a document host, a page host and the page file, then activates an
// open page or makes a document and its frame. The CWelcomePage methods read lists, project types
// and settings at each call and pass page commands to m_target.
bool CanShowWelcomePage(IWelcomePageServices& services) {
    std::error_code error;
    return IsWelcomePageHostAvailable() && std::filesystem::is_regular_file(services.GetPageFile(), error);
}

bool ShowWelcomePage(CAppDocuments& documents, IWelcomePageServices& services) {
    IDocumentHost* host = documents.GetHost();
    if (!host || !CanShowWelcomePage(services)) return false;
    for (const auto& held : documents.Template().Documents())
        if (auto* open = dynamic_cast<CWelcomePageDummyDoc*>(held.get())) {
            host->ActivateDocumentFrame(*open);
            return true;
        }
    auto document = std::make_unique<CWelcomePageDummyDoc>(services);
    // Taken before the move below empties document; the frame calls still need the pointer.
    CWelcomePageDummyDoc* made = document.get();
    documents.AddDocument(std::move(document));
    if (!host->CreateDocumentFrame(*made)) {
        // The document was added before its frame, so it is taken out again; left in, the next
        // call would find it and activate a frame never made.
        documents.CloseDocument(made, true);
        return false;
    }
    host->ActivateDocumentFrame(*made);
    host->PostFrameUpdate();
    return true;
}

CRecentLists& CWelcomePage::GetRecentLists() { return m_documents.Recent(); }

std::vector<CWelcomeSample> CWelcomePage::GetSampleSolutions() {
    std::vector<CWelcomeSample> samples;
    // Null captions and ids become empty texts, as a string cannot be built from null.
    for (const auto& type : m_host.GetProjectTypes())
        if (!type->samplesFolder.IsEmpty() && type->typeRecord)
            samples.push_back({type->typeRecord->caption ? type->typeRecord->caption : u"",
                               type->typeRecord->projectTypeId ? type->typeRecord->projectTypeId : u""});
    return samples;
}

int CWelcomePage::GetTheme() { return GetGlobalSetting().mainFrameSkin; }

COLORREF CWelcomePage::GetBackgroundColour() { return GetGlobalSetting().GetColour(CQDGlobalSetting::kBackNormal); }

std::string CWelcomePage::GetPageFile() {
    CWString path(m_host.Folders().docFolder.GetText());
    path.Append(u"welcome\\index.html");
    return ToOsPath(path.GetText());
}

void CWelcomePage::PostPageCommand(const std::u16string& command, const std::u16string& argument) {
    // With no target set, the command is dropped.
    if (m_target) m_target(command, argument);
}
