// CPrgStructPages: the pages of the program-structure viewer, built from its document records: the
// overviews of the project's own documents (0x1000000) and of its class-library documents (0x1000001),
// the page of a document and the page of an element or of a description (a basic data type, keyword or
// special attribute). Own documents list all their members, class-library documents the public ones.
// The overview reads the tree's notes; a document's or an element's page asks the documents it shows
// for their outlines again, as the tree keeps none.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"
#include "ide/docs/doc_links.h"
#include "ide/docs/structure_viewer/prg_struct_tree.h"

class CProjectInstanceInfoSimpleImpl;

// The outlines a page asked its documents for again, released with the holder.
class CPrgStructOutlines {
public:
    CPrgStructOutlines() = default;
    ~CPrgStructOutlines();
    CPrgStructOutlines(const CPrgStructOutlines&) = delete;
    CPrgStructOutlines& operator=(const CPrgStructOutlines&) = delete;
    // The root item of the document's outline, asked for again; null when the document gives none or
    // one of another key.
    const CQDocStructItem* Ask(CComQDocument& document, std::int64_t key);

private:
    std::vector<CQDocStructInfo*> m_outlines;
};

// The two overview pages.
inline constexpr std::uint64_t kOwnDocumentsPage = 0x1000000;
inline constexpr std::uint64_t kLibraryDocumentsPage = 0x1000001;

class CPrgStructPages {
public:
    // instance: what the editor describes elements in.
    CPrgStructPages(const CPrgStructTree& tree, CProjectInstanceInfoSimpleImpl* instance)
        : m_tree(tree), m_instance(instance) {}

    // The page of a target (emptied first); false when the target has none.
    bool MakePageHtml(const CDocLinkTarget& target, CWString& page) const;
    void MakeOverviewPage(std::uint64_t value, CWString& page) const;
    bool MakeDocumentPage(std::int64_t docKey, CWString& page) const;
    bool MakeElementPage(const CDocLinkTarget& target, CWString& page) const;
    // The members to show for an item: for a top item, its children merged with those of every other
    // document of the same type and library flag whose root is the same item (those documents go to
    // documents, when given, and their outlines, asked for again, to outlines), sorted; for any other
    // item, or without contributors, its own children.
    CDocStructItemRun GatherMergedMembers(const CQDocStructItem* item,
                                          std::vector<const CPrgStructDocRecord*>* documents,
                                          CDocStructItemSortArray& merge, CPrgStructOutlines& outlines) const;

private:
    // The first record whose outline carries the key, when the IDE's list has a document under it.
    const CPrgStructDocRecord* FindRecord(std::int64_t key, CComQDocument** document) const;

    const CPrgStructTree& m_tree;
    CProjectInstanceInfoSimpleImpl* m_instance;
};
