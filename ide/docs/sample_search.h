// The sample search: every place in the program documents of a project type's sample solution where a
// name occurs. The loaded documents stay in the application's CSampleSearchCache for the next search
// of the same project type; a load the user stopped marks the cache incomplete, so the next search
// loads what is missing first. Window-free: the host runs the steps, shows the results and reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ui/process_waiter.h"

class CComQDocument;
class IComQDocManager;
struct CProjectTypeRecord;
struct CQDocTypeRow;
struct CSampleSearchCache;

struct CSampleMatch {
    std::u16string project;
    CComQDocument* document;  // not owned: the cache holds it
    std::int64_t line;
    std::int64_t elementId;
    std::u16string text;
};

// What the search asks of the IDE.
class ISampleSearchHost {
public:
    // The samples folder of the project type (ending in "\"); false when it has none.
    virtual bool GetSamplesFolder(const WCHAR* projectTypeId, CWString& folder) = 0;
    // The IDE's plug-in folder (ending in "\").
    virtual const WCHAR* GetPluginFolder() = 0;
    virtual IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) = 0;
    // Runs the steps with the text (CProcessWaiter with its grace period): the last step's result, -1
    // when the user stopped.
    virtual int RunSteps(const WCHAR* text, ProcessStepFunction step, void* data) = 0;
    // The idle pass's 64-bit clock.
    virtual std::uint64_t GetTickCount64() = 0;
    virtual void ClearStateText() = 0;
    // The result dialog, modal, over the matches.
    virtual void ShowResults(const WCHAR* projectTypeId, const WCHAR* name, const std::vector<CSampleMatch>& matches) = 0;

protected:
    ~ISampleSearchHost() = default;
};

// Runs one search; true when the result dialog was shown, else error says why.
bool SearchRelatedSamples(CSampleSearchCache& cache, ISampleSearchHost& host, const CProjectTypeRecord& type,
                          const WCHAR* name, CWString& error);
// Appends the matches of name in one document (case-sensitive, not whole words, every part).
void SearchSampleDocument(const WCHAR* project, CComQDocument* document, const WCHAR* name,
                          std::vector<CSampleMatch>& matches);

// "@sample:" type "," project "," element id in upper-case hexadecimal "," path.
std::u16string MakeSampleRequestText(const WCHAR* projectTypeId, const WCHAR* project, std::int64_t elementId,
                                     const WCHAR* path);
