// CIdeSampleSearch: the IDE's side of the sample search and its result dialog: the project types'
// samples folders, the document managers, the wait dialog, the dialog itself, opening a match here,
// in the instance that has the samples open, or in a new instance.
#pragma once

#include <string>
#include <vector>

#include "ide/docs/sample_search_dialog.h"
#include "ide/shell/idle_pass.h"

class CAppDocuments;
class CAppMessages;
class CQuarrDevHost;

class CIdeSampleSearch : public ISampleSearchHost, public ISampleResultHost {
public:
    CIdeSampleSearch(CQuarrDevHost& host, CAppDocuments& documents, CAppMessages& messages, std::string dataFolder)
        : m_host(host), m_documents(documents), m_messages(messages), m_dataFolder(std::move(dataFolder)) {}

    // Searches the project type's samples for the name; false with the reason in message.
    bool Search(const CProjectTypeRecord& type, const WCHAR* name, CWString& message);

    // ISampleSearchHost
    bool GetSamplesFolder(const WCHAR* projectTypeId, CWString& folder) override;
    const WCHAR* GetPluginFolder() override;
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) override;
    int RunSteps(const WCHAR* text, ProcessStepFunction step, void* data) override;
    std::uint64_t GetTickCount64() override { return m_clock.GetTickCount64(); }
    void ClearStateText() override;
    void ShowResults(const WCHAR* projectTypeId, const WCHAR* name, const std::vector<CSampleMatch>& matches) override;

    // ISampleResultHost
    bool OpenSampleHere(const WCHAR* path, std::int64_t elementId) override;
    const WCHAR* GetSolutionPath() override;
    bool SendToInstanceWithSolution(const WCHAR* solution, const std::u16string& request) override;
    void StartInstance(const std::u16string& request) override;
    void ShowErrorText(const WCHAR* text) override;
    double GetDpiScale() override;

private:
    CQuarrDevHost& m_host;
    CAppDocuments& m_documents;
    CAppMessages& m_messages;
    std::string m_dataFolder;  // the IDE's pictures (the result dialog's icon)
    CSteadyIdleClock m_clock;  // the idle pass's clock, which expires the cache
};

// The argument vector of a new instance for a sample request: the program, then the request as one
// argument.
std::vector<std::string> SampleInstanceArguments(const WCHAR* program, const std::u16string& request);
