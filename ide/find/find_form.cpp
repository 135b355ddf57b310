// The find bar's search routine and lists.
#include "ide/find/find_form.h"

#include <algorithm>

#include "base/folder_files.h"
#include "base/text_array.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/doc_lookup.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/documents/search_doc_list.h"
#include "ide/documents/search_steps.h"
#include "ide/find/find_history.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/doc_extension.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/com_query.h"
#include "plugin_api/doc_find_replace.h"
#include "plugin_api/function_processor.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {

// Keeps the files whose extension a loaded document type takes.
bool IsDocumentFile(const WCHAR*, const WCHAR* name, const void* types) {
    const CQDocTypeRow* row = nullptr;
    // The provider travels through the folder listing as a plain pointer, so the caller must pass
    // an IComDocProvider. The row is required by the call but not used.
    return static_cast<const IComDocProvider*>(types)->FindDocTypeByExt(DocExtension(name), &row) != nullptr;
}

// An empty prefix matches every text, which matters to GetLastScopeEntry: with an empty last range
// it returns the first scope entry.
bool BeginsWith(const std::u16string& text, const WCHAR* prefix) {
    return text.compare(0, std::u16string::traits_type::length(prefix), prefix) == 0;
}

bool IsSolutionOpen(const CQSolution& solution) {
    return !IsEmptyText(solution.GetName()) && !IsEmptyText(solution.GetPath());
}

}  // namespace

// The result can be null, and callers test it before use; it is how they learn that a document
// offers no find and replace.
IComDocFindReplace* GetDocFindReplace(const CQuarrDevDoc* document) {
    return document ? QueryComInterface<IComDocFindReplace>(document->GetPluginDocument()) : nullptr;
}

// The scope entries are composed from the member, not from the moved-from parameter, so m_samples
// must be declared before m_scopes.
CFindForm::CFindForm(CAppDocuments& documents, IFindOutput& output, std::vector<CFindSampleScope> samples)
    : m_documents(documents), m_output(output), m_samples(std::move(samples)),
      m_scopes(ComposeScopeEntries(m_samples)) {}

void CFindForm::LoadOptions() {
    const CQDHistorySetting& history = GetHistorySetting();
    matchCase = history.findCaseMatch != 0;
    wholeWord = history.findWordMatch != 0;
    secondResultTab = history.findOutputResultWnd2 != 0;
}

void CFindForm::StoreOptions() const {
    CQDHistorySetting& history = GetHistorySetting();
    history.findCaseMatch = matchCase ? 1 : 0;
    history.findWordMatch = wholeWord ? 1 : 0;
    history.findOutputResultWnd2 = secondResultTab ? 1 : 0;
}

std::vector<std::u16string> CFindForm::GetContentTypeNames() const {
    IComDocFindReplace* find = GetDocFindReplace(m_documents.GetActivePluginDocument());
    if (!find) return {};
    std::vector<std::u16string> names;
    const std::u16string all(find->GetFindScopeNames() ? find->GetFindScopeNames() : u"");
    // "a|b" gives "a" and "b". At the last name find returns npos, min cuts that to the size, and
    // start becomes size + 1, which ends the loop. A trailing "|" would give an empty last name.
    for (std::size_t start = 0; start <= all.size() && !all.empty();) {
        const std::size_t end = std::min(all.find(u'|', start), all.size());
        names.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::u16string CFindForm::GetLastScopeEntry() const {
    const WCHAR* last = GetHistorySetting().findHistoryLastRange.GetText();
    // The stored range has to be only the beginning of an entry. Fixed scopes are tried before the
    // folders of the history, and an empty text is returned when neither matches.
    for (const std::u16string& entry : m_scopes)
        if (BeginsWith(entry, last)) return entry;
    for (const std::u16string& folder : SplitFindHistory(GetHistorySetting().findHistoryDirs.GetText()))
        if (BeginsWith(folder, last)) return folder;
    return {};
}

void CFindForm::ClearHistories() {
    CQDHistorySetting& history = GetHistorySetting();
    for (CWString* value : {&history.findHistoryFinding, &history.findHistoryReplacing, &history.findHistoryDirs,
                            &history.findHistoryLastRange})
        value->Free();
}

bool CFindForm::AreStepButtonsEnabled() const {
    CQuarrDevDoc* active = m_documents.GetActivePluginDocument();
    // scopeText is the form's copy, so the answer is as recent as the last reading of the
    // controls. Stepping needs a single viewer to move in, hence the document scope.
    return GetDocFindReplace(active) && active->GetEditorViewer() &&
           GetScopeIndex(m_scopes, scopeText.c_str()) == kScopeDocument;
}

CComQDocViewer* CFindForm::ClearActiveHighlight() {
    CQuarrDevDoc* active = m_documents.GetActivePluginDocument();
    if (IComDocFindReplace* find = GetDocFindReplace(active)) find->ClearFindHighlight();
    // The viewer is returned even when the document has no find interface, so the caller can still
    // move the focus there.
    return active ? active->GetEditorViewer() : nullptr;
}

const WCHAR* GetActiveLastFindText(CAppDocuments& documents) {
    IComDocFindReplace* find = GetDocFindReplace(documents.GetActivePluginDocument());
    return find ? find->GetLastFindText() : nullptr;
}

void CFindForm::RepeatLastSearch(bool next, CCommandState* state) {
    CQuarrDevDoc* active = m_documents.GetActivePluginDocument();
    IComDocFindReplace* find = GetDocFindReplace(active);
    const WCHAR* last = GetActiveLastFindText(m_documents);
    // With a state the call only asks whether the command is available: the state is marked
    // disabled when there is no earlier text, and nothing is searched.
    if (state) {
        if (IsEmptyText(last)) state->flags |= kCommandStateDisabled;
        return;
    }
    if (IsEmptyText(last)) return;
    // The pointer belongs to the find object, which is about to search again and may change it, so
    // the text is copied first.
    const std::u16string text(last);
    Query query{text.c_str(), nullptr, next ? kFindNext : kFindPrevious, true};
    BOOL passedEnd = 0;
    // The options and the content index come from the document's own last search, not from the
    // find bar, and the null replacement makes this a pure find. find cannot be null here, since a
    // null one gives no last text.
    query.found = find->FindReplace(query.text, nullptr, query.mode, find->GetFindOptions(), find->GetFindScopeIndex(),
                                    active->GetEditorViewer(), &passedEnd, 1, 0, 0);
    Report(query, passedEnd != 0);
}

std::int64_t CFindForm::Run(IComDocFindReplace& find, const Query& query, CComQDocViewer* viewer,
                            BOOL* passedEnd) const {
    // The bar's own searches come through here and so share the form's options and content index.
    // RepeatLastSearch does not, because it keeps those of the document.
    return find.FindReplace(query.text, query.replacement, query.mode, Options(), ContentIndex(), viewer, passedEnd,
                            query.highlight ? 1 : 0, 0, 0);
}

CComQDocViewer* CFindForm::Search(int mode, bool fromKey, bool highlight) {
    StoreOptions();
    CQDHistorySetting& history = GetHistorySetting();
    // A null replacement means find only: replace mode is off or the search came from a key. An
    // empty replacement text is not null and replaces the matches with nothing. The query points
    // into findText and replaceText, so neither may change while it is in use.
    Query query{findText.c_str(), fromKey || !replaceMode ? nullptr : replaceText.c_str(), mode, highlight};
    history.findHistoryLastRange.Assign(scopeText.c_str());
    const int scope = GetScopeIndex(m_scopes, scopeText.c_str());
    CQuarrDevDoc* active = m_documents.GetActivePluginDocument();
    CComQDocViewer* viewer = active ? active->GetEditorViewer() : nullptr;
    IComDocFindReplace* find = GetDocFindReplace(active);
    // A step that cannot run is turned away before it reaches the histories or the output.
    if ((mode == kFindPrevious || mode == kFindNext) && !AreStepButtonsEnabled()) return nullptr;
    // This stands before the test for an empty text, so the document is also told when the field
    // has been emptied. Highlighting adds nothing to the histories and reports nothing.
    if (mode == kFindHighlight) {
        if (find) Run(*find, query, viewer, nullptr);
        return nullptr;
    }
    if (findText.empty()) return nullptr;
    AddToFindHistory(history.findHistoryFinding, query.text);
    if (query.replacement) AddToFindHistory(history.findHistoryReplacing, query.replacement);
    const int tab = secondResultTab ? 1 : 0;
    if (mode == kFindAll) {
        // The old results go and the heading is written before the search starts, so that what it
        // finds comes after them.
        m_output.ClearFindResults(tab);
        CWString line;
        m_output.WriteFindResult(tab, FormatIdeMessage(line, query.replacement ? kMsgFindingReplacing : kMsgFindingText,
                                                       query.text));
    }
    BOOL passedEnd = 0;
    bool cancelled = false;
    if (scope == kScopeDocument) {
        // Replacing is refused in a read-only document, and the counts then stay 0.
        const bool refused = query.replacement && active && active->GetPluginDocument()->IsReadOnly();
        if (find && viewer && !refused) {
            query.found = Run(*find, query, viewer, &passedEnd);
            query.documents = 1;
        }
    } else if (scope == kScopeOpenDocuments) {
        // Only find all gets this far with a wider scope, because the steps were limited to the
        // document scope above.
        cancelled = !SearchOpenDocuments(query);
    } else {
        cancelled = !SearchFiles(CollectScopeFiles(scope), scope, query);
    }
    if (cancelled) m_output.WriteFindResult(tab, GetIdeMessageText(kMsgFindCancelled));
    // A stopped search is still reported, with the counts reached up to then.
    Report(query, passedEnd != 0);
    return viewer;
}

bool CFindForm::SearchOpenDocuments(Query& query) {
    const std::vector<CQuarrDevDoc*> documents = m_documents.ListPluginDocuments();
    std::size_t next = 0;
    // Each step handles one document, which lets the waiter show progress and react to its Stop
    // button. With 4 documents the first step gives 0.25. An empty list gives 1 and ends after one
    // step.
    return RunSearchSteps([&](double& progress) {
        if (next < documents.size()) {
            CQuarrDevDoc* document = documents[next++];
            IComDocFindReplace* find = GetDocFindReplace(document);
            // A read-only document is passed over when replacing and is not counted.
            if (find && !(query.replacement && document->GetPluginDocument()->IsReadOnly())) {
                query.found += Run(*find, query, document->GetEditorViewer(), nullptr);
                ++query.documents;
            }
        }
        progress = documents.empty() ? 1 : double(next) / double(documents.size());
        return next < documents.size();
    });
}

bool CFindForm::SearchFiles(const std::vector<std::u16string>& paths, int scope, Query& query) {
    CDocLookup lookup(m_documents);
    std::size_t next = 0;
    return RunSearchSteps([&](double& progress) {
        if (next < paths.size()) {
            const WCHAR* path = paths[next++].c_str();
            CComQDocument* document = lookup.Find(path);
            if (document) SearchFile(document, path, scope, query);
            // Called after each file, found or not, and only when SearchFile has finished with the
            // document.
            lookup.ReleaseBackground();
        }
        progress = paths.empty() ? 1 : double(next) / double(paths.size());
        return next < paths.size();
    });
}

// Find only searches the data as it is; a replacement opens the documents that hold the text and
// replaces through their views, so the user sees and can undo or save the changes.
void CFindForm::SearchFile(CComQDocument* document, const WCHAR* path, int scope, Query& query) {
    IComDocFindReplace* find = QueryComInterface<IComDocFindReplace>(document);
    if (!find) return;
    if (!query.replacement) {
        query.found += Run(*find, query, nullptr, nullptr);
        ++query.documents;
        return;
    }
    // The text is looked for in the data first, so a file without a match is not opened just to
    // replace nothing.
    if (document->IsReadOnly() || !find->FindText(query.text, Options(), ContentIndex())) return;
    const bool inProject = scope == kScopeProject || scope == kScopeProjectWithSystem;
    // Only the project scopes give the document a project when it opens; for solution, folder and
    // sample scopes it is null.
    CQProject* project = inProject ? m_documents.Solution().GetActiveProject() : nullptr;
    bool wasOpen = false;
    CQuarrDevDoc* opened = m_documents.OpenDocumentPath(project, path, true, &wasOpen, true, false);
    IComDocFindReplace* openedFind = GetDocFindReplace(opened);
    CComQDocViewer* viewer = opened ? opened->GetEditorViewer() : nullptr;
    if (!openedFind || !viewer) {
        // A document that this search opened itself is closed again when it offers no way to
        // replace. One that was open before stays open.
        if (opened && !wasOpen) m_documents.CloseDocument(opened, true);
        return;
    }
    query.found += Run(*openedFind, query, viewer, nullptr);
    ++query.documents;
}

std::vector<std::u16string> CFindForm::CollectScopeFiles(int scope) {
    if (scope == kScopeFolder) {
        // A typed folder enters the history here, so only when it is really searched.
        AddToFindHistory(GetHistorySetting().findHistoryDirs, scopeText.c_str());
        return CollectFolderFiles(scopeText);
    }
    // Sample scopes are numbered on from kScopeFirstSample in the order of m_samples:
    // kScopeFirstSample + 2 is m_samples[2]. The folder scope must be tested before this.
    if (scope >= kScopeFirstSample) return CollectFolderFiles(m_samples[scope - kScopeFirstSample].folder);
    CQSolution& solution = m_documents.Solution();
    // Without an open solution, or without an active project for the project scopes, the list is
    // empty and the search ends with counts of 0.
    if (!IsSolutionOpen(solution)) return {};
    const bool inProject = scope == kScopeProject || scope == kScopeProjectWithSystem;
    const CQFilter* root = inProject ? solution.GetActiveProject() : &solution.Root();
    if (!root) return {};
    // This relies on the order of the scope numbers: of those that reach this line,
    // kScopeProjectWithSystem and the ones above it include the system libraries.
    return CollectSearchDocFiles(*root, scope >= kScopeProjectWithSystem);
}

std::vector<std::u16string> CFindForm::CollectFolderFiles(const std::u16string& folder) const {
    CMTextArray files;
    const std::u16string stored = FromOsPath(ToOsPath(folder.c_str()));
    ListFolderFiles(stored.c_str(), true, files, &IsDocumentFile, &m_documents.Types());
    std::vector<std::u16string> paths;
    // The paths are copied because the array ends with this method.
    for (std::int64_t i = 0; i < files.GetCount(); ++i) paths.emplace_back(files.GetAt(i));
    // The order ignores case, as it does for the solution scopes, so results are listed alike in
    // both.
    std::sort(paths.begin(), paths.end(),
              [](const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    return paths;
}

void CFindForm::Report(const Query& query, bool passedEnd) {
    CWString text;
    // Find all puts its summary into the result tab, while a single step answers in the status
    // bar.
    if (query.mode == kFindAll) {
        const int message = query.replacement ? kMsgReplacedSummary : kMsgFoundSummary;
        m_output.WriteFindResult(secondResultTab ? 1 : 0, FormatIdeMessage(text, message, int(query.found),
                                                                           int(query.documents)));
        return;
    }
    // Having passed the end takes precedence over found or not found, so after wrapping round the
    // user reads only that. For a backward step the message names the start of the document.
    if (passedEnd)
        m_output.SetStatusText(GetIdeMessageText(query.mode == kFindPrevious ? kMsgPassedDocumentStart
                                                                             : kMsgPassedDocumentEnd));
    else
        m_output.SetStatusText(FormatIdeMessage(text, query.found ? kMsgFoundText : kMsgTextNotFound, query.text));
}
