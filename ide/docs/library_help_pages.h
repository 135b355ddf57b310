// CLibraryHelpPages: the help pages of one project type's loaded class libraries: the module list, a
// module, a document and an element, as mark-up for the HTML view (U+0001 and U+0002 around every tag)
// whose links are "doc://" addresses. The merged member list of a package is shared with the help site.
#pragma once

#include <cstdint>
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
    // A link to the page of the module that lists the path (with an add link when there is a project),
    // or the text for a document outside every module.
    void MakeModuleLinkHtml(const WCHAR* path, CWString& out) const;

    // The members to show for an item: for a top item, its children merged with those of every other
    // document of the same module and type whose root is the same item (those documents go to
    // documents, when given), sorted; for any other item, or without contributors, its own children.
    const CSortArray<CQDocStructItem*>& GatherMergedMembers(
        const CQDocStructItem* item, std::vector<const CLoadedDocStructInfo*>* documents,
        CDocStructItemSortArray& merge) const;

private:
    const CLoadedLibraryInfo& m_library;
    bool m_hasProject;
};

// One document line of a list: the list opening before the first line (with count), a group header
// when the document type changes, the line, then the root's members as a flat list.
void AppendDocumentLine(const CLoadedDocStructInfo& document, std::int64_t count,
                        const CQDocTypeRow*& previousRow, bool& started, std::int64_t& lineNumber,
                        CWString& page);
// The member lines of public items: grouped by kind name with anchors and an index (when index is
// given), else a flat list; with nested, each item's children follow as a nested flat list. True when
// any line was written.
bool AppendMemberList(const CSortArray<CQDocStructItem*>& items, CWString& page, CWString* index,
                      bool nested);
