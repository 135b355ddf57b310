// The sample search over the cached sample documents of one project type.
#include "ide/docs/sample_search.h"

#include <unordered_map>
#include <unordered_set>

#include "base/string_sort_array.h"
#include "ide/docs/doc_links.h"
#include "ide/docs/library_catalogue.h"
#include "ide/documents/sample_reference.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/sample_search_cache.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_query.h"
#include "plugin_api/doc_find_replace.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/q_document_file.h"

namespace {

// Finds every occurrence of a name in the sample documents of one project type and hands the
// matches to the host for display. SearchRelatedSamples empties the cache when the project type
// changes, then makes one CSampleSearchRun that either loads the sample solution, searching each
// document as it comes in, or goes over the cached documents. Both ways run as small steps under
// the host, so the user can stop them, and both end in SearchSampleDocument, whose callback
// OnFound appends to the match list. The cache keeps project names and documents in two parallel
// lists, ordered by name.
constexpr std::uint32_t kFindOptions = 5;  // case-sensitive, not whole words, the editor's third option
constexpr int kFindAll = 2;
constexpr int kAllScopes = -1;
constexpr int kStepsDone = 1;

// Folds A to Z only, so paths that differ in the case of other letters count as different. A null
// path gives an empty string.
std::u16string FoldedPath(const WCHAR* path) {
    std::u16string folded(path ? path : u"");
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return folded;
}

// Travels through the find call as an integer and is cast back in OnFound. It lives on the stack
// of SearchSampleDocument, so it is valid only while that call runs.
struct FindAllContext {
    const WCHAR* project;
    CComQDocument* document;
    std::vector<CSampleMatch>* matches;
};

void OnFound(const WCHAR* text, std::int64_t line, std::uint64_t elementId, INT_PTR value) {
    auto* context = reinterpret_cast<FindAllContext*>(value);
    // The project name and the text are copied, so a match outlives the loaded solution; the
    // document stays a bare pointer to what the cache holds.
    context->matches->push_back(
        {context->project, context->document, line, std::int64_t(elementId), text ? text : u""});
}

// Climbs from the entry's owner to the nearest project node. The name is the node's own, so
// whoever needs it after the solution is gone must copy it.
const WCHAR* ProjectNameOf(const CQDocFile& entry) {
    for (const CQFilter* node = entry.GetOwner(); node; node = node->GetParent())
        if (node->GetKind() == CQFilter::kKindProject) return node->GetName();
    return nullptr;
}

// One search: the loading of the sample solution's documents, or the search of the cached ones.
class CSampleSearchRun {
public:
    CSampleSearchRun(CSampleSearchCache& cache, ISampleSearchHost& host, const WCHAR* name)
        : m_cache(cache), m_host(host), m_name(name) {}

    // false with the error text when the solution cannot be found or read.
    bool Load(const CProjectTypeRecord& type, CWString& error, bool& stopped);
    bool SearchCached(bool& stopped);
    std::vector<CSampleMatch>& Matches() { return m_matches; }

private:
    static int LoadStep(double* progress, std::int64_t* counter, std::int64_t*, void* data);
    static int SearchStep(double* progress, std::int64_t* counter, std::int64_t*, void* data);
    void LoadEntry(const CQDocFile& entry);
    void AddToCache(const WCHAR* project, CComQDocument* document);

    CSampleSearchCache& m_cache;
    ISampleSearchHost& m_host;
    const WCHAR* m_name;
    std::vector<CSampleMatch> m_matches;
    // These point into the solution that is local to Load, so they can be used only while Load
    // runs.
    std::vector<CQDocFile*> m_entries;
    std::unordered_set<std::u16string> m_visited;
    std::u16string m_pluginFolder;
    // Documents an earlier, stopped load left in the cache, by folded path, with their project names.
    std::unordered_map<std::u16string, std::pair<CComQDocument*, std::u16string>> m_cached;
};

bool CSampleSearchRun::Load(const CProjectTypeRecord& type, CWString& error, bool& stopped) {
    CWString folder;
    if (!m_host.GetSamplesFolder(type.projectTypeId, folder)) {
        FormatIdeMessage(error, kMsgSampleNoSolution, type.caption ? type.caption : type.projectTypeId);
        return false;
    }
    folder.Append(kSampleSolutionFileName);
    CQSolution solution;
    CWString loadError;
    // A solution that loads but leaves an error text is refused as well.
    if (!solution.LoadFromFile(folder.GetText(), nullptr, &loadError) || !loadError.IsEmpty()) {
        FormatIdeMessage(error, kMsgSampleSolutionFailed, folder.GetText());
        return false;
    }
    solution.Root().CollectDocFileEntries(m_entries);
    m_pluginFolder = FoldedPath(m_host.GetPluginFolder());
    // Keyed by path and with a copy of the name rather than an index, because AddToCache shifts
    // the indexes while the steps run.
    for (std::int64_t i = 0; i < std::int64_t(m_cache.objects.size()); ++i) {
        auto* document = static_cast<CComQDocument*>(m_cache.objects[std::size_t(i)]);
        m_cached.emplace(FoldedPath(document->path.GetText()),
                         std::make_pair(document, std::u16string(m_cache.texts.GetAt(i))));
    }
    const int result = m_host.RunSteps(GetIdeMessageText(kMsgSampleLoading), &LoadStep, this);
    stopped = result != kStepsDone;
    // Makes the next search come back to Load instead of searching a partial cache as if it were
    // whole.
    m_cache.incomplete = stopped;
    return true;
}

bool CSampleSearchRun::SearchCached(bool& stopped) {
    stopped = m_host.RunSteps(GetIdeMessageText(kMsgSampleLoading), &SearchStep, this) != kStepsDone;
    return true;
}

int CSampleSearchRun::LoadStep(double* progress, std::int64_t* counter, std::int64_t*, void* data) {
    auto& run = *static_cast<CSampleSearchRun*>(data);
    const std::int64_t count = std::int64_t(run.m_entries.size());
    // One entry per step, and a skipped entry counts as progress too. With 4 entries the first
    // step reports 0.25 and the fourth reports 1 and ends the run; an empty list reports 1 at once
    // instead of dividing by zero.
    if (*counter < count) run.LoadEntry(*run.m_entries[std::size_t((*counter)++)]);
    *progress = count ? double(*counter) / double(count) : 1;
    return *counter < count ? kStepGoOn : kStepsDone;
}

int CSampleSearchRun::SearchStep(double* progress, std::int64_t* counter, std::int64_t*, void* data) {
    auto& run = *static_cast<CSampleSearchRun*>(data);
    const std::int64_t count = std::int64_t(run.m_cache.objects.size());
    // This run adds nothing to the cache, so the counter can index it directly, whereas LoadStep
    // counts solution entries.
    if (*counter < count) {
        const std::int64_t i = (*counter)++;
        SearchSampleDocument(run.m_cache.texts.GetAt(i), static_cast<CComQDocument*>(run.m_cache.objects[std::size_t(i)]),
                             run.m_name, run.m_matches);
    }
    *progress = count ? double(*counter) / double(count) : 1;
    return *counter < count ? kStepGoOn : kStepsDone;
}

// Files listed twice, inside the plug-in folder, outside every project, of no known type or not
// loadable are passed over; a file an earlier load left in the cache is only searched.
void CSampleSearchRun::LoadEntry(const CQDocFile& entry) {
    const WCHAR* path = entry.GetPath();
    const std::u16string folded = FoldedPath(path);
    if (!m_visited.insert(folded).second) return;
    // An empty folder is a prefix of every path and would exclude all files, hence the first test.
    // The folder ends in a backslash, so a sibling folder whose name merely starts the same is not
    // caught.
    if (!m_pluginFolder.empty() && folded.compare(0, m_pluginFolder.size(), m_pluginFolder) == 0) return;
    const WCHAR* project = ProjectNameOf(entry);
    if (!project) return;
    // Returning here also avoids a second AddToCache, which would list the document twice.
    if (const auto cached = m_cached.find(folded); cached != m_cached.end()) {
        SearchSampleDocument(cached->second.second.c_str(), cached->second.first, m_name, m_matches);
        return;
    }
    const std::u16string extension = GetCatalogueExtension(path);
    const CQDocTypeRow* row = nullptr;
    IComQDocManager* manager = extension.empty() ? nullptr : m_host.FindDocTypeByExt(extension.c_str(), &row);
    if (!manager) return;
    CWString error;
    CComQDocument* document = OpenQDocumentFile(*manager, extension.c_str(), path, error);
    if (!document) return;
    SetLoadedDocSource(document, path, -1, false);
    // Cached before the search, because the matches found will point at the document.
    AddToCache(project, document);
    SearchSampleDocument(project, document, m_name, m_matches);
}

// After the names equal to project, so that each project keeps its documents in solution order.
void CSampleSearchRun::AddToCache(const WCHAR* project, CComQDocument* document) {
    std::int64_t low = 0, high = m_cache.texts.GetCount();
    // Finds the first name greater than project, ignoring case. With A, B, B, C and project b,
    // middle 2 is B, so low becomes 3; middle 3 is C, so high becomes 3, and the document goes in
    // at 3, behind both Bs.
    while (low < high) {
        const std::int64_t middle = (low + high) / 2;
        if (CompareTextNoCase(m_cache.texts.GetAt(middle), project) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    // Both lists must grow at the same index, since names and documents are paired by position
    // alone.
    m_cache.texts.InsertCopyAt(low, project);
    m_cache.objects.insert(m_cache.objects.begin() + low, document);
}

}  // namespace

void SearchSampleDocument(const WCHAR* project, CComQDocument* document, const WCHAR* name,
                          std::vector<CSampleMatch>& matches) {
    // A null document, or one without the find interface, adds no matches and is no error.
    IComDocFindReplace* find = document ? QueryComInterface<IComDocFindReplace>(document) : nullptr;
    if (!find) return;
    FindAllContext context{project, document, &matches};
    find->FindReplace(name, nullptr, kFindAll, kFindOptions, kAllScopes, nullptr, nullptr, 0,
                      reinterpret_cast<INT_PTR>(&OnFound), reinterpret_cast<INT_PTR>(&context));
}

bool SearchRelatedSamples(CSampleSearchCache& cache, ISampleSearchHost& host, const CProjectTypeRecord& type,
                          const WCHAR* name, CWString& error) {
    // The cache serves one project type at a time; a null type id compares as an empty key.
    if (std::u16string_view(cache.key.GetText()) != std::u16string_view(type.projectTypeId ? type.projectTypeId : u"")) {
        cache.Clear();
        cache.key.Assign(type.projectTypeId);
    }
    CSampleSearchRun run(cache, host, name);
    bool stopped = false;
    // An empty cache is loaded again even when the last load ran to its end.
    if (cache.objects.empty() || cache.incomplete) {
        if (!run.Load(type, error, stopped)) return false;
    } else {
        run.SearchCached(stopped);
    }
    // 0 stands for a cache with nothing in it, so a clock reading of 0 is raised to 1.
    cache.lastUse = cache.objects.empty() ? 0 : std::max<std::uint64_t>(host.GetTickCount64(), 1);
    // Matches found before the stop are dropped, but the documents loaded so far stay cached for
    // the next search.
    if (stopped) {
        error.Assign(GetIdeMessageText(kMsgSampleSearchStopped));
        return false;
    }
    if (run.Matches().empty()) {
        FormatIdeMessage(error, kMsgSampleNoMatch, name);
        return false;
    }
    host.ClearStateText();
    // The matches belong to run, which lives until this function returns, so a modal dialog can
    // refer to them without a copy.
    host.ShowResults(type.projectTypeId, name, run.Matches());
    return true;
}

std::u16string MakeSampleRequestText(const WCHAR* projectTypeId, const WCHAR* project, std::int64_t elementId,
                                     const WCHAR* path) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string id;
    // Taken as unsigned, so a negative id keeps its bits: -1 becomes sixteen Fs.
    std::uint64_t value = std::uint64_t(elementId);
    // Digits come out lowest first and are put in front: 26 gives A, then 1, so 1A. Testing at the
    // end lets 0 still yield one digit.
    do {
        id.insert(id.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value);
    return std::u16string(kSampleReferencePrefix) + projectTypeId + u"," + project + u"," + id + u"," + path;
}
