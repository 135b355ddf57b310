// The program-structure viewer's pages.
#include "ide/docs/structure_viewer/prg_struct_pages.h"

#include "ide/docs/library_help_pages.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"

namespace {

// Turns a link target into the text of one viewer page: an overview, a document page, an element
// page or a description page. MakePageHtml picks the maker, and the others append to the page it
// emptied. Overviews are written from the tree's notes alone, while document and element pages ask
// for outlines anew and need the CPrgStructOutlines holder alive for as long as they use an item
// from it. On those pages the body comes first and the header is put in front last, as the header
// includes the index gathered while the members are listed.
std::uint32_t LinkKey(std::int64_t key) { return std::uint32_t(key); }
bool IsTopItem(const CQDocStructItem* item) { return (item->m_flags & CQDocStructItem::kTopItem) != 0; }
bool IsLibrary(const CComQDocument* document) { return (document->isSystem & 1) != 0; }

// What a document line shows of a note of the document with the key.
CMemberLine LineOf(const CPrgStructNotes& notes, const CPrgStructNote& note, std::int64_t docKey) {
    return {docKey, notes.ElementIdOf(note), note.name, note.comment, note.kindIndex, note.IsPublic()};
}

// A document's line in the overview, from its notes, as AppendDocumentLine writes it from the outline.
void AppendNotedDocumentLine(const CPrgStructNotes& notes, const CPrgStructDocRecord& record, const WCHAR* path,
                             const CQDocTypeRow* row, bool publicOnly, CDocumentListState& list, CWString& page) {
    // The root's line is written whatever its access; publicOnly filters just the children below
    // it.
    AppendDocumentHead(LineOf(notes, *record.Root(), record.GetKey()), path, row, list, page);
    CFlatMemberList members(page);
    record.Root()->ForEachChild([&](const CPrgStructNote& child) {
        if (!publicOnly || child.IsPublic()) members.Append(LineOf(notes, child, record.GetKey()));
    });
    members.Close();
}

}  // namespace

CPrgStructOutlines::~CPrgStructOutlines() {
    for (CQDocStructInfo* outline : m_outlines) outline->Release();
}

const CQDocStructItem* CPrgStructOutlines::Ask(CComQDocument& document, std::int64_t key) {
    CQDocStructInfo* outline = nullptr;
    if (!document.GetStructInfo(&outline, 0) || !outline) return nullptr;
    // Stored before the key is checked, so an outline of another key is released too. The item
    // returned points into the outline and is valid only while this holder lives.
    m_outlines.push_back(outline);
    return outline->m_docKey == key ? outline->m_rootItem : nullptr;
}

const CPrgStructDocRecord* CPrgStructPages::FindRecord(std::int64_t key, CComQDocument** document) const {
    *document = key ? m_tree.Host().FindDocumentById(key) : nullptr;
    if (!*document) return nullptr;
    for (const CPrgStructDocRecord& record : m_tree.Records())
        if (record.GetKey() == key) return &record;
    return nullptr;
}

bool CPrgStructPages::MakePageHtml(const CDocLinkTarget& target, CWString& page) const {
    page.Assign(u"");
    // With docKey 7 and a kind below kDescriptionPageKind, value 0 gives the document page and
    // value 12 the page of element 12. A description kind goes to MakeElementPage even with value
    // 0. Without a docKey, just the two overview values are accepted: 0x1000001 gives the library
    // overview, 0 gives false and an empty page.
    if (target.docKey != 0) {
        if (target.kind >= kDescriptionPageKind || target.value != 0) return MakeElementPage(target, page);
        return MakeDocumentPage(std::int64_t(target.docKey), page);
    }
    if (target.value != kOwnDocumentsPage && target.value != kLibraryDocumentsPage) return false;
    MakeOverviewPage(target.value, page);
    return true;
}

void CPrgStructPages::MakeOverviewPage(std::uint64_t value, CWString& page) const {
    const bool library = value == kLibraryDocumentsPage;
    CWString head;
    page.Append(library ? FormatIdeMessage(head, kMsgPrgLibraryOverviewHead, kOwnDocumentsPage)
                        : GetIdeMessageText(kMsgPrgOwnOverviewHead));
    struct Listed {
        const CPrgStructDocRecord* record;
        CComQDocument* document;
    };
    // Two passes, because the list state needs the number of documents before the first line is
    // written. Documents are looked up anew here, so a record whose key no longer finds one is
    // neither counted nor shown.
    std::vector<Listed> listed;
    for (const CPrgStructDocRecord& record : m_tree.Records()) {
        CComQDocument* document = m_tree.Host().FindDocumentById(record.GetKey());
        if (document && IsLibrary(document) == library) listed.push_back({&record, document});
    }
    CDocumentListState list;
    list.count = std::int64_t(listed.size());
    for (const Listed& entry : listed)
        AppendNotedDocumentLine(m_tree.Notes(), *entry.record, entry.document->path.GetText(),
                                entry.document->GetDocTypeRow(), library, list, page);
    if (list.started) page.Append(GetIdeMessageText(kMsgHelpListClosing));
}

bool CPrgStructPages::MakeDocumentPage(std::int64_t docKey, CWString& page) const {
    CComQDocument* document = nullptr;
    const CPrgStructDocRecord* record = FindRecord(docKey, &document);
    if (!record) return false;
    const WCHAR* path = document->path.GetText();
    AppendDocumentTitle(path, document->GetDocTypeRow(), page);
    CWString index;
    CPrgStructOutlines outlines;
    const CQDocStructItem* root = outlines.Ask(*document, docKey);
    // The title is already in the page at this point, so callers must go by the return value, not
    // by whether the page is empty.
    if (!root) return false;
    AppendMemberList(root->m_children, page, &index, record->library, false);

    CPageHeader header;
    CWString piece;
    header.Append(FormatItemLink(docKey, root, piece));
    if (!index.IsEmpty()) header.Append(index.GetText());
    header.Append(FormatIdeMessage(piece, kMsgPrgOverviewLink, kOwnDocumentsPage));
    CMMem escaped;
    // Links carry the low 32 bits of a key: 0x100000005 goes out as 5. The 0 stands where an
    // element's link has its id.
    header.Append(FormatIdeMessage(piece, kMsgPrgDocumentLink, LinkKey(docKey), std::uint64_t(0),
                                   EscapedDocPath(path, escaped)));
    header.PutInFront(page);
    return true;
}

bool CPrgStructPages::MakeElementPage(const CDocLinkTarget& target, CWString& page) const {
    const std::int64_t key = std::int64_t(target.docKey);
    CComQDocument* document = nullptr;
    const CPrgStructDocRecord* record = FindRecord(key, &document);
    if (!record) return false;
    const bool describesItem = target.kind < kDescriptionPageKind;
    const CQDocStructItem* item = nullptr;
    CPrgStructOutlines outlines;
    if (describesItem) {
        // MakePageHtml sends such a target to the document page, but this method is public and can
        // be called with one directly.
        if (target.value == 0) return false;
        const CQDocStructItem* root = outlines.Ask(*document, key);
        item = root ? FindByData(root, std::int64_t(target.value)) : nullptr;
        if (!item) return false;
    }
    CPageHeader header;
    CWString summary, body;
    // For an item the kind is passed as 0; for a description it is the target's own. The call
    // comes before anything is appended to the header, so the description's text leads it.
    document->GetElementDescription(m_instance, std::int64_t(target.value),
                                    describesItem ? 0 : std::int64_t(target.kind), std::int64_t(target.extra),
                                    header.Text(), summary, body);
    CWString piece;
    if (item) {
        AppendElementTitle(item, summary.GetText(), page);
        std::vector<const CPrgStructDocRecord*> others;
        // Declared outside the call because the run returned by GatherMergedMembers may rest on it
        // while the members are written.
        CDocStructItemSortArray merge;
        CWString index;
        AppendMemberList(GatherMergedMembers(item, &others, merge, outlines), page, &index, IsLibrary(document),
                         false);
        header.AppendLocation(item, key);
        header.Break();
        if (!index.IsEmpty()) header.AppendAfterBreak(index.GetText());
        header.AppendSiblingLinks(item, key);
        std::vector<std::pair<std::int64_t, const WCHAR*>> files;
        for (const CPrgStructDocRecord* other : others) {
            // A document may be gone from the host's list by now; it then keeps its place in the
            // file list with an empty path.
            const CComQDocument* otherDocument = m_tree.Host().FindDocumentById(other->GetKey());
            files.emplace_back(other->GetKey(), otherDocument ? otherDocument->path.GetText() : u"");
        }
        header.AppendFileList(key, document->path.GetText(), files);
        header.AppendAfterBreak(FormatIdeMessage(piece, kMsgPrgOverviewLink, kOwnDocumentsPage));
        header.AppendRaw(u" ");
        header.AppendRaw(FormatIdeMessage(piece, kMsgPrgElementActions, LinkKey(key), target.value,
                                          LinkKey(key), target.value));
    } else {
        AppendSummaryPage(summary.GetText(), page);
        header.Append(FormatIdeMessage(piece, kMsgPrgOverviewLink, kOwnDocumentsPage));
    }
    AppendBodyText(body.GetText(), page);
    header.PutInFront(page);
    return true;
}

CDocStructItemRun CPrgStructPages::GatherMergedMembers(const CQDocStructItem* item,
                                                       std::vector<const CPrgStructDocRecord*>* documents,
                                                       CDocStructItemSortArray& merge,
                                                       CPrgStructOutlines& outlines) const {
    // Cleared before the early returns, so a caller's list is empty whenever the item's own
    // children are returned unmerged.
    if (documents) documents->clear();
    if (!IsTopItem(item)) return item->m_children;
    CComQDocument* document = nullptr;
    const CPrgStructDocRecord* own = FindRecord(item->GetOutlineDocument(), &document);
    // The top-item flag is not enough: the item must also be the root noted for its document, as
    // the names compared below are taken from that note.
    if (!own || m_tree.Notes().ElementIdOf(*own->Root()) != item->m_elementId) return item->m_children;
    const CQDocTypeRow* row = document->GetDocTypeRow();
    const bool library = IsLibrary(document);
    const CPrgStructNote& ownRoot = *own->Root();
    std::vector<const CQDocStructItem*> contributors;
    for (const CPrgStructDocRecord& other : m_tree.Records()) {
        const CPrgStructNote& noted = *other.Root();
        // The cheap tests come first. Equal hashes do not prove equal names, so the texts are
        // compared as well. Documents without children are passed over, having nothing to merge.
        if (&other == own || !noted.HasChildren() || other.nameHash != own->nameHash ||
            std::u16string_view(noted.name) != std::u16string_view(ownRoot.name))
            continue;
        CComQDocument* otherDocument = m_tree.Host().FindDocumentById(other.GetKey());
        // Rows are compared by address, so both documents must refer to the very same type row.
        if (!otherDocument || otherDocument->GetDocTypeRow() != row || IsLibrary(otherDocument) != library)
            continue;
        const CQDocStructItem* root = outlines.Ask(*otherDocument, other.GetKey());
        if (!root) continue;
        // Noted only once the outline is there, so the documents listed are exactly those merged.
        // If Q and R match the item's document but R gives no outline, the list holds Q alone.
        if (documents) documents->push_back(&other);
        contributors.push_back(root);
    }
    return MergeMembers(item, contributors, merge);
}
