// Searches over the solution's bookmarks.
#include "ide/bookmarks/bookmark_search.h"

#include <climits>

#include "base/mem.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/doc_lookup.h"
#include "ide/documents/search_doc_list.h"
#include "ide/documents/search_steps.h"
#include "ide/shell/app_messages.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

namespace {

// Walks the solution's documents to find one bookmark or to list them all. Each search takes the
// sorted path list from CollectDocuments, fetches documents through a CDocLookup and runs as a
// step function under RunSearchSteps, where a step returns false once it has nothing more to do.
// Results are copied into CBookmarkRow, and a jump then opens the row's path at its element id.
// The two limits stand in for a caret line when a document is to be searched as a whole.
constexpr std::int64_t kBeforeAll = -1;
constexpr std::int64_t kAfterAll = 0x7FFFFFFF;

// The first bookmark below the line (next), or the last one above it (previous).
const CBookmarkRow* FindNeighbour(const std::vector<CBookmarkRow>& rows, int direction, std::int64_t line) {
    const CBookmarkRow* found = nullptr;
    for (const CBookmarkRow& row : rows) {
        if (direction > 0 && row.line > line) return &row;
        if (direction < 0 && row.line < line) found = &row;
    }
    return found;
}

}  // namespace

std::vector<CBookmarkRow> ListDocumentBookmarks(CComQDocument& document, const std::u16string& path) {
    CMMem buffer;
    const std::int64_t count = document.GetBookmarks(buffer);
    const auto* records = reinterpret_cast<const CQDocBookmarkRecord*>(buffer.GetBlock());
    std::vector<CBookmarkRow> rows;
    // The texts are copied into the row, so the rows outlive the buffer. A null name or remark
    // becomes empty text, since a string cannot be built from a null pointer.
    for (std::int64_t i = 0; i < count; ++i)
        rows.push_back({path, records[i].name ? records[i].name : u"", records[i].remark ? records[i].remark : u"",
                        records[i].elementId, records[i].lineOrdinal});
    return rows;
}

bool CBookmarkSearch::IsSolutionOpen() const {
    const CQSolution& solution = m_documents.Solution();
    return !IsEmptyText(solution.GetName()) && !IsEmptyText(solution.GetPath());
}

std::vector<std::u16string> CBookmarkSearch::CollectDocuments() const {
    if (!IsSolutionOpen()) return {};
    return CollectSearchDocFiles(m_documents.Solution().Root(), GetGlobalSetting().findBookmarkInsideSysLib != 0);
}

bool CBookmarkSearch::OpenAt(const std::u16string& path, std::int64_t elementId) {
    return m_documents.OpenDocumentInProject(m_documents.Solution().GetActiveProject(), path.c_str(), elementId,
                                             false) != nullptr;
}

bool CBookmarkSearch::GotoNeighbour(int direction, const CComQDocument* from, std::int64_t line) {
    const std::vector<std::u16string> paths = CollectDocuments();
    const std::int64_t count = std::int64_t(paths.size());
    const std::int64_t wholeLine = direction < 0 ? kAfterAll : kBeforeAll;
    std::int64_t start = direction < 0 ? count - 1 : 0;
    std::int64_t current = wholeLine;
    // The caret's document replaces the default start, which is the first document for next and
    // the last for previous. When that document is not in the list, the default start and the
    // whole-document limit stay.
    for (std::int64_t i = 0; from && i < count; ++i)
        if (_wcsicmp(paths[i].c_str(), from->path.GetText()) == 0) {
            start = i;
            current = line;
        }
    CBookmarkRow found;
    bool stopped = false;
    if (count > 0) {
        CDocLookup lookup(m_documents);
        std::int64_t index = start, visited = 0;
        bool wrapped = false;
        stopped = !RunSearchSteps([&](double& progress) {
            progress = double(++visited) / double(count);
            // A document that cannot be had is passed over, and the walk goes on with the next
            // path.
            if (CComQDocument* document = lookup.Find(paths[index].c_str())) {
                const std::vector<CBookmarkRow> rows = ListDocumentBookmarks(*document, paths[index]);
                if (const CBookmarkRow* match = FindNeighbour(rows, direction, current)) {
                    found = *match;
                    return false;
                }
            }
            // This test comes after the search, so the start document is searched a second time,
            // now as a whole, to reach the bookmarks on the far side of the caret. With documents
            // A, B, C and the caret in B, next visits B below the caret, C, A, then all of B, and
            // ends.
            if (index == start && wrapped) return false;
            // The caret line counts for the first document visited; from here on the whole
            // document is open to the search.
            current = wholeLine;
            index += direction;
            if (index < 0 || index >= count) {
                index = index < 0 ? count - 1 : 0;
                wrapped = true;
            }
            return true;
        });
    }
    if (stopped) return false;
    // A bookmark that was found but could not be opened returns false without the "no next
    // bookmark" text.
    if (!found.path.empty() && OpenAt(found.path, found.elementId)) return true;
    if (found.path.empty()) m_documents.Messages().SetStateTextFormat(kMsgNoNextBookmark);
    return false;
}

bool CBookmarkSearch::SearchAndGoto(const WCHAR* name) {
    if (IsEmptyText(name) || !IsSolutionOpen()) return false;
    const std::vector<std::u16string> paths = CollectDocuments();
    CDocLookup lookup(m_documents);
    std::size_t next = 0;
    CBookmarkRow found;
    const bool finished = RunSearchSteps([&](double& progress) {
        // Also ends the search at once for an empty list, before the division by its size.
        if (next >= paths.size()) return false;
        const std::u16string& path = paths[next++];
        progress = double(next) / double(paths.size());
        CQDocBookmarkRecord record{};
        if (CComQDocument* document = lookup.Find(path.c_str()); document && document->FindBookmark(name, &record)) {
            // The remark is left empty because the jump needs just the path and the element id.
            found = {path, name, u"", record.elementId, record.lineOrdinal};
            return false;
        }
        return next < paths.size();
    });
    return finished && !found.path.empty() && OpenAt(found.path, found.elementId);
}

bool CBookmarkSearch::ListAll(std::vector<CBookmarkRow>& rows) const {
    rows.clear();
    const std::vector<std::u16string> paths = CollectDocuments();
    CDocLookup lookup(m_documents);
    std::size_t next = 0;
    return RunSearchSteps([&](double& progress) {
        if (next >= paths.size()) return false;
        const std::u16string& path = paths[next++];
        progress = double(next) / double(paths.size());
        if (CComQDocument* document = lookup.Find(path.c_str())) {
            const std::vector<CBookmarkRow> listed = ListDocumentBookmarks(*document, path);
            rows.insert(rows.end(), listed.begin(), listed.end());
        }
        // Releasing after every document keeps a large solution from piling up background
        // documents; the rows hold their own copies by now.
        lookup.ReleaseBackground();
        return next < paths.size();
    });
}
