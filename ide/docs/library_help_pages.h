// CLibraryHelpPages: the help pages of one project type's loaded class libraries: the module list, a
// module, a document and an element, as mark-up for the HTML view (U+0001 and U+0002 around every tag)
// whose links are "doc://" addresses. The merged member list of a package is shared with the help site.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/wstring.h"
#include "ide/docs/doc_links.h"

class CLibraryHelpPages {
public:
    // solutionHasProject: the open solution holds a project, so module pages offer the add link.
    CLibraryHelpPages(const CLoadedLibraryInfo& library, bool solutionHasProject)
        : m_library(library), m_hasProject(solutionHasProject) {}

    // The page of a target (emptied first) with the navigation text at its head; false when the target
    // has no page here.
    bool MakePageHtml(const CDocLinkTarget& target, CWString& page, const WCHAR* navigation) const;

    void MakeModuleListPage(CWString& page, const WCHAR* navigation) const;
    void MakeModulePage(std::int64_t moduleIndex, CWString& page, const WCHAR* navigation) const;
    bool MakeDocumentPage(std::int64_t docKey, CWString& page, const WCHAR* navigation) const;
    bool MakeElementPage(const CDocLinkTarget& target, CWString& page, const WCHAR* navigation) const;
    // A link to the page of the entry's module (with an add link when there is a project), or the text
    // for a document outside every module.
    void MakeModuleLinkHtml(const CLoadedDocStructInfo& entry, CWString& out) const;

    // The members to show for an item: for a top item, its children merged with those of every other
    // document of the same module and type whose root is the same item (those documents go to
    // documents, when given), sorted; for any other item, or without contributors, its own children.
    CDocStructItemRun GatherMergedMembers(const CQDocStructItem* item,
                                          std::vector<const CLoadedDocStructInfo*>* documents,
                                          CDocStructItemSortArray& merge) const;

private:
    const CLoadedLibraryInfo& m_library;
    bool m_hasProject;
};

// What the library help pages and the program-structure pages build their pages from.

// The file name of a path: the part after the last backslash.
const WCHAR* DocFileName(const WCHAR* path);
// The path escaped C-style, kept in buffer.
const WCHAR* EscapedDocPath(const WCHAR* path, CMMem& buffer);
// "[category typeId version: display name]" of a document type row; empty without a row.
const WCHAR* DocTypeText(const CQDocTypeRow* row, CWString& out);

// A list of documents being written: the number it lists, the type of the previous line, and the
// number of the next line.
struct CDocumentListState {
    std::int64_t count = 0;
    const CQDocTypeRow* previousRow = nullptr;
    bool started = false;
    std::int64_t lineNumber = 1;
};
// One document line of a list: the list opening before the first line (with the count), a group header
// when the document type changes, the line, then the root's members as a flat list (public ones only
// with publicOnly). Nothing without a root.
void AppendDocumentLine(const CQDocStructItem* root, std::int64_t key, const WCHAR* path,
                        const CQDocTypeRow* row, bool publicOnly, CDocumentListState& list, CWString& page);
// What a document line and a flat member line show of an outline item.
struct CMemberLine {
    std::int64_t docKey;
    std::int64_t elementId;
    const WCHAR* name;
    const WCHAR* comment;
    std::int32_t kindIndex;
    bool isPublic;
};
// AppendDocumentLine's parts, for a caller whose items are no outline items: the document line without
// its members, then the members' flat list line by line.
void AppendDocumentHead(const CMemberLine& root, const WCHAR* path, const CQDocTypeRow* row,
                        CDocumentListState& list, CWString& page);
class CFlatMemberList {
public:
    explicit CFlatMemberList(CWString& page) : m_page(page) {}
    // One member's line, after the list's opening for the first.
    void Append(const CMemberLine& item);
    // Ends a list that has lines; false when it has none.
    bool Close();

private:
    CWString& m_page;
    bool m_any = false;
    CWString m_comment;
};
// The member lines of items (public ones only with publicOnly): grouped by kind name with anchors and an
// index (when index is given), else a flat list; with nested, each item's children follow as a nested
// flat list. True when any line was written.
bool AppendMemberList(CDocStructItemRun items, CWString& page, CWString* index, bool publicOnly, bool nested);
// The children of item followed by those of every contributor root, sorted into merge; the item's own
// children when there is no contributor.
CDocStructItemRun MergeMembers(const CQDocStructItem* item,
                               const std::vector<const CQDocStructItem*>& contributors,
                               CDocStructItemSortArray& merge);

// The head of an element page: the title line (name, kind, public label, summary), then the comment.
void AppendElementTitle(const CQDocStructItem* item, const WCHAR* summary, CWString& page);
// A document page's title line.
void AppendDocumentTitle(const WCHAR* path, const CQDocTypeRow* row, CWString& page);
// The body text, and a description page's summary, in their wrappers; nothing for an empty text.
void AppendBodyText(const WCHAR* body, CWString& page);
void AppendSummaryPage(const WCHAR* summary, CWString& page);
// The link to an outline item.
const WCHAR* FormatItemLink(std::int64_t key, const CQDocStructItem* item, CWString& out);

// The header line of a document or element page as it is put together: pieces before the line break
// and pieces after it, each after a blank once something precedes it on its side.
class CPageHeader {
public:
    explicit CPageHeader(const WCHAR* start = nullptr) : m_text(start ? start : u"") {}
    CWString& Text() { return m_text; }
    bool IsEmpty() const { return m_text.IsEmpty(); }
    // Before the break: a blank when the header is not empty, then the text.
    void Append(const WCHAR* text);
    // The line break, when the header is not empty.
    void Break();
    // After the break: a blank when something follows the break already, then the text.
    void AppendAfterBreak(const WCHAR* text);
    // Appended as it is.
    void AppendRaw(const WCHAR* text) { m_text.Append(text); }
    bool HasAfterBreak() const { return m_afterBreak; }

    // The chain of the item's ancestors up to its top item, for an item that is not a top item.
    void AppendLocation(const CQDocStructItem* item, std::int64_t key);
    // The previous, next, first and last sibling links of an item that is not a top item and has
    // siblings.
    void AppendSiblingLinks(const CQDocStructItem* item, std::int64_t key);
    // The file list: the item's own document, then every other one.
    void AppendFileList(std::int64_t key, const WCHAR* path,
                        const std::vector<std::pair<std::int64_t, const WCHAR*>>& others);
    // Wraps the header and puts it in front of the page.
    void PutInFront(CWString& page);

private:
    CWString m_text;
    bool m_afterBreak = false;
};
