// CFindForm: the find bar without its window: the values of its controls, its lists (histories, scopes,
// content types) and the search routine over the current document, the open documents, the project or
// solution, a sample solution or a folder. Options and histories live in the IDE's history group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ide/find/find_scopes.h"

class CAppDocuments;
class CComQDocument;
class CComQDocViewer;
class CQuarrDevDoc;
struct CCommandState;
class IComDocFindReplace;

// Where the find bar reports: the two find-result tabs of the output pane (0 and 1) and the status bar.
class IFindOutput {
public:
    // Empties the tab and brings it forward.
    virtual void ClearFindResults(int tab) = 0;
    virtual void WriteFindResult(int tab, const WCHAR* text) = 0;
    // A leading U+0007 beeps and is not shown.
    virtual void SetStatusText(const WCHAR* text) = 0;

protected:
    ~IFindOutput() = default;
};

enum FindMode : int { kFindPrevious = 0, kFindNext = 1, kFindAll = 2, kFindHighlight = 3 };

class CFindForm {
public:
    CFindForm(CAppDocuments& documents, IFindOutput& output, std::vector<CFindSampleScope> samples);

    // The controls' values.
    std::u16string findText, replaceText, scopeText;
    bool replaceMode = false, matchCase = true, wholeWord = true, secondResultTab = false;
    int contentItem = 0;  // 0: all kinds

    // The check boxes and the result tab from the stored options.
    void LoadOptions();
    void StoreOptions() const;
    const std::vector<std::u16string>& GetScopeEntries() const { return m_scopes; }
    // The content-type names of the active document (without the all-kinds item); empty without one.
    std::vector<std::u16string> GetContentTypeNames() const;
    // The scope entry that begins with the last scope searched; empty when none does.
    std::u16string GetLastScopeEntry() const;
    // Empties the three histories and the last scope.
    void ClearHistories();

    // Find previous and next work only on the current document with a viewer and find support.
    bool AreStepButtonsEnabled() const;
    // The search routine; mode is a FindMode. Returns the viewer to focus afterwards (null: the find
    // field).
    CComQDocViewer* Search(int mode, bool fromKey, bool highlight);
    // Find previous (Shift+F3) and next (F3) of a document view: the active document's own last search
    // again, reported as a step of the search routine; disabled while it has none. state null runs it.
    void RepeatLastSearch(bool next, CCommandState* state);
    // Escape: the active document's highlight goes; returns its viewer.
    CComQDocViewer* ClearActiveHighlight();

private:
    // One search: what it looks for and what it found so far.
    struct Query {
        const WCHAR* text;
        const WCHAR* replacement;  // null: find only
        int mode;
        bool highlight;
        std::int64_t found = 0;
        std::int64_t documents = 0;
    };
    std::uint32_t Options() const { return (matchCase ? 1u : 0u) | (wholeWord ? 2u : 0u); }
    int ContentIndex() const { return contentItem - 1; }
    std::int64_t Run(IComDocFindReplace& find, const Query& query, CComQDocViewer* viewer, BOOL* passedEnd) const;
    // False when the user stopped the run.
    bool SearchOpenDocuments(Query& query);
    bool SearchFiles(const std::vector<std::u16string>& paths, int scope, Query& query);
    void SearchFile(CComQDocument* document, const WCHAR* path, int scope, Query& query);
    std::vector<std::u16string> CollectScopeFiles(int scope);
    std::vector<std::u16string> CollectFolderFiles(const std::u16string& folder) const;
    void Report(const Query& query, bool passedEnd);

    CAppDocuments& m_documents;
    IFindOutput& m_output;
    std::vector<CFindSampleScope> m_samples;
    std::vector<std::u16string> m_scopes;
};

// The find interface of a plug-in document; null for none.
IComDocFindReplace* GetDocFindReplace(const CQuarrDevDoc* document);
// The active plug-in document's own last find text (what Find previous and next repeat); null for none.
const WCHAR* GetActiveLastFindText(CAppDocuments& documents);
