// CBookmarkSearch: the solution-wide side of bookmarks: the previous or next bookmark across the
// solution's documents (wrapping round once), the document holding a bookmark of a name, and every
// bookmark of the solution for the bookmark viewer. Documents that are not open are loaded in the
// background, one at a time, and released again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class CAppDocuments;
class CComQDocument;

// One bookmark as the viewer lists it.
struct CBookmarkRow {
    std::u16string path, name, remark;
    std::int64_t elementId = 0;
    std::int64_t line = 0;
};

class CBookmarkSearch {
public:
    explicit CBookmarkSearch(CAppDocuments& documents) : m_documents(documents) {}

    // A solution is open (its path and name are set).
    bool IsSolutionOpen() const;
    // The solution's documents, sorted without case; those in the plug-ins folder only with the
    // find_bookmark_inside_sys_lib option.
    std::vector<std::u16string> CollectDocuments() const;
    // direction -1 previous, +1 next; from: the document the caret is in (null for none). The found
    // bookmark's document opens in the active project at its element. Without a result the status bar
    // says so; a stopped search does nothing more.
    bool GotoNeighbour(int direction, const CComQDocument* from, std::int64_t line);
    // The first document, in list order, with a bookmark of the name is opened at it.
    bool SearchAndGoto(const WCHAR* name);
    // Every bookmark of the solution's documents in list order; false when the user stopped it.
    bool ListAll(std::vector<CBookmarkRow>& rows) const;

private:
    bool OpenAt(const std::u16string& path, std::int64_t elementId);

    CAppDocuments& m_documents;
};

// The bookmarks of a document in its order.
std::vector<CBookmarkRow> ListDocumentBookmarks(CComQDocument& document, const std::u16string& path);
