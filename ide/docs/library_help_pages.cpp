// The library help pages: the module list, module, document and element pages of a loaded library.
#include "ide/docs/library_help_pages.h"

#include <algorithm>
#include <string_view>

#include "base/doc_text.h"
#include "base/text_escape.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"

namespace {

// Mark-up of the pages; U+0001 and U+0002 stand for "<" and ">".
constexpr WCHAR kBreak[] = u"\u0001br /\u0002";
constexpr WCHAR kBlockEnd[] = u"\u0001/blockquote\u0002";
constexpr WCHAR kDocumentListOpening[] = u"\u0001br /\u0002共有 %I64d 个文档:\u0001br /\u0002";
constexpr WCHAR kTypeHeader[] = u"[%s %s %s: %s]";
constexpr WCHAR kDocumentLine[] =
    u"%I64d. \u0001a href=\"doc://%X\" title=\"%s\"\u0002\u0001b\u0002%s\u0001/b\u0002\u0001/a\u0002 "
    u"(\u0001a href=\"doc://%X.%I64X\"\u0002%s\u0001/a\u0002) %s\u0001br /\u0002";
constexpr WCHAR kMemberSeparator[] = u" - ";
constexpr WCHAR kFlatListOpening[] = u"\u0001blockquote\u0002";
constexpr WCHAR kFlatLine[] =
    u"\u0001a href=\"doc://%X.%I64X\"\u0002%s\u0001/a\u0002%s %s%s%s\u0001br /\u0002";
// The number counts the groups of one page from 1; kIndexEntry links to it with document key 0.
// The anchor is decimal and the link hexadecimal: group 10 appears as 10 here and as A there.
constexpr WCHAR kGroupAnchor[] = u"\u0001t_bookmark value=\"%d\" /\u0002";
constexpr WCHAR kIndexOpening[] = u"[成员分类:";
constexpr WCHAR kIndexEntry[] = u"\u0001a href=\"doc://0.%X\"\u0002%s\u0001/a\u0002";
constexpr WCHAR kGroupHeader[] = u"\u0001b\u0002%s\u0001/b\u0002\u0001blockquote\u0002";
constexpr WCHAR kGroupLine[] =
    u"%I64d. \u0001a href=\"doc://%X.%I64X\"\u0002%s\u0001/a\u0002 %s%s%s\u0001br /\u0002";
constexpr WCHAR kNoKindName[] = u"[无类别]";
constexpr WCHAR kBasicModule[] = u"[基础模块]";
constexpr WCHAR kAbandonedModule[] = u"[已废弃]";
constexpr WCHAR kDependencesOpening[] = u"依赖模块: ";
constexpr WCHAR kModuleLink[] = u"\u0001a href=\"doc://0.%I64X\"\u0002%s\u0001/a\u0002";
// The third part of a link selects an action: here 7, adding the module to the current project.
constexpr WCHAR kAddModuleLink[] = u"\u0001a href=\"doc://0.%I64X.7\"\u0002[加入到当前项目]\u0001/a\u0002";
constexpr WCHAR kNoProject[] = u"[当前没有可加入模块的项目]";
constexpr WCHAR kDocumentModuleLink[] = u"\u0001a href=\"doc://0.%I64X\"\u0002[模块: %s]\u0001/a\u0002";
constexpr WCHAR kItemLink[] = u"\u0001a href=\"doc://%X.%I64X\"\u0002%s\u0001/a\u0002";
// The number written here has to be kModuleListValue in hexadecimal, by which MakePageHtml
// recognises the list page.
constexpr WCHAR kModuleListLink[] = u"\u0001a href=\"doc://0.1000000\"\u0002[类库文档列表]\u0001/a\u0002";
constexpr WCHAR kDocumentActions[] =
    u"\u0001a href=\"doc://%X.%I64X.1\" title=\"%s\"\u0002[打开源文档]\u0001/a\u0002 %s %s";
constexpr WCHAR kHeaderEnd[] = u"\u0001hr /\u0002";
constexpr WCHAR kElementTitle[] =
    u"\u0001font size=big2\u0002\u0001b\u0002%s\u0001/b\u0002\u0001/font\u0002 [%s] [%s] %s\u0001br /\u0002";
constexpr WCHAR kPublicLabel[] = u"公开";
constexpr WCHAR kNonPublicLabel[] = u"非公开";
constexpr WCHAR kComment[] = u"\u0001blockquote\u0002%s\u0001/blockquote\u0002";
constexpr WCHAR kLocationLabel[] = u"[位置: ";
constexpr WCHAR kChainSeparator[] = u" -> ";
constexpr WCHAR kSiblingsLabel[] = u"[兄弟成员: ";
constexpr WCHAR kFilesLabel[] = u"[所处文件: ";
constexpr WCHAR kFileLink[] = u"\u0001a href=\"doc://%X\" title=\"%s\"\u0002%s\u0001/a\u0002";
// The three links name the same item and differ only in the third part, so key and element id are
// passed three times.
constexpr WCHAR kElementActions[] =
    u"\u0001a href=\"doc://%X.%I64X.1\"\u0002[打开源文档]\u0001/a\u0002 "
    u"\u0001a href=\"doc://%X.%I64X.2\"\u0002[在手册中定位]\u0001/a\u0002 "
    u"\u0001a href=\"doc://%X.%I64X.6\"\u0002[相关例程]\u0001/a\u0002 %s %s";
constexpr WCHAR kSummaryPage[] = u"%s\u0001br /\u0002";
constexpr WCHAR kBodyText[] = u"\u0001br /\u0002%s";

// Narrows the key to the 32 bits that %X prints.
std::uint32_t LinkKey(std::int64_t key) { return std::uint32_t(key); }
bool IsPublic(const CQDocStructItem* item) { return (item->m_flags & CQDocStructItem::kPublic) != 0; }
bool IsTopItem(const CQDocStructItem* item) { return (item->m_flags & CQDocStructItem::kTopItem) != 0; }

// A comment ready for the page: unwrapped, without the units that stand for tag delimiters.
const WCHAR* PreparedComment(const WCHAR* comment, CWString& out) {
    out.EmptyKeepingBlock();  // UnwrapDocText leaves out untouched for an empty comment
    UnwrapDocText(comment, out);
    // Compacts in place, which works because kept never passes i. Left in, U+0001 and U+0002 would
    // be read as tag delimiters: the units a, U+0001, b become "ab" with a length of 2.
    WCHAR* units = out.GetBuffer();
    const std::int64_t length = out.GetLength();
    std::int64_t kept = 0;
    for (std::int64_t i = 0; i < length; ++i)
        if (units[i] != u'\u0001' && units[i] != u'\u0002') units[kept++] = units[i];
    if (kept != length) out.SetLengthPadded(kept);
    return out.GetText();
}

// The key comes from the item's outline; AppendDocumentLine puts the entry's key in its place.
CMemberLine MemberLineOf(const CQDocStructItem& item) {
    return {item.GetOutlineDocument(), item.m_elementId, item.m_name, item.m_comment, item.m_kindIndex,
            IsPublic(&item)};
}

const WCHAR* KindName(const CQDocStructItem* item) {
    const WCHAR* name = GetDocItemKindName(item->m_kindIndex);
    return name ? name : kNoKindName;
}

}  // namespace

// Points into path without copying, so path must not be null and has to outlive the result. Only
// backslashes separate: "lib\a.txt" has one at 3 and gives the text from 4, "a.txt".
const WCHAR* DocFileName(const WCHAR* path) {
    const std::u16string_view text(path);
    const std::size_t slash = text.rfind(u'\\');
    return slash == std::u16string_view::npos ? path : path + slash + 1;
}

const WCHAR* EscapedDocPath(const WCHAR* path, CMMem& buffer) {
    return EscapeCText(path, path + std::char_traits<char16_t>::length(path), buffer);
}

// Null fields become empty text, since they are passed to %s. The description goes before the
// display name, and a null row gives an empty string.
const WCHAR* DocTypeText(const CQDocTypeRow* row, CWString& out) {
    out.Assign(u"");
    if (!row) return out.GetText();
    const WCHAR* display = !IsEmptyText(row->description) ? row->description : row->displayName;
    out.Format(kTypeHeader, row->category ? row->category : u"", row->typeId ? row->typeId : u"",
               row->version ? row->version : u"", display ? display : u"");
    return out.GetText();
}

const WCHAR* FormatItemLink(std::int64_t key, const CQDocStructItem* item, CWString& out) {
    return out.Format(kItemLink, LinkKey(key), item->m_elementId, item->m_name).GetText();
}

void AppendDocumentTitle(const WCHAR* path, const CQDocTypeRow* row, CWString& page) {
    CWString typeText, text;
    page.Append(FormatIdeMessage(text, kMsgHelpDocumentTitle, DocFileName(path), DocTypeText(row, typeText)));
}

// The comment is tested after preparation, so one made up only of delimiter units leaves no empty
// quote block.
void AppendElementTitle(const CQDocStructItem* item, const WCHAR* summary, CWString& page) {
    page.AppendFormat(kElementTitle, item->m_name, KindName(item),
                      IsPublic(item) ? kPublicLabel : kNonPublicLabel, summary ? summary : u"");
    CWString comment;
    if (!IsEmptyText(PreparedComment(item->m_comment, comment)))
        page.AppendFormat(kComment, comment.GetText());
}

void CPageHeader::Append(const WCHAR* text) {
    if (!m_text.IsEmpty()) m_text.Append(u" ");
    m_text.Append(text);
}

void CPageHeader::Break() {
    if (!m_text.IsEmpty()) m_text.Append(kBreak);
}

// The first piece follows the line break directly, and m_afterBreak makes the later ones start
// with a space. Testing for empty text, as Append does, would not do, since the location may
// already stand in front.
void CPageHeader::AppendAfterBreak(const WCHAR* text) {
    if (m_afterBreak) m_text.Append(u" ");
    m_text.Append(text);
    m_afterBreak = true;
}

// Links the ancestors from the nearest parent up to and including the top item: for a method in
// class C below root R the chain names C, then R. A top item has no chain.
void CPageHeader::AppendLocation(const CQDocStructItem* item, std::int64_t key) {
    if (IsTopItem(item)) return;
    Append(kLocationLabel);
    bool first = true;
    for (const auto* up = static_cast<const CQDocStructItem*>(item->m_parent); up;
         up = IsTopItem(up) ? nullptr : static_cast<const CQDocStructItem*>(up->m_parent)) {
        if (!first) m_text.Append(kChainSeparator);
        m_text.AppendFormat(kItemLink, LinkKey(key), up->m_elementId, up->m_name);
        first = false;
    }
    m_text.Append(u"]");
}

// Offers up to four links. With 5 siblings and the item at 0 only next (1) and last (4) are shown;
// at 2 the links lead to 1, 3, 0 and 4. An item missing from its parent's list, or an only child,
// gets nothing.
void CPageHeader::AppendSiblingLinks(const CQDocStructItem* item, std::int64_t key) {
    if (IsTopItem(item) || !item->m_parent) return;
    const auto& siblings = static_cast<const CQDocStructItem*>(item->m_parent)->m_children;
    const std::int64_t count = siblings.GetCount();
    std::int64_t at = 0;
    while (at < count && siblings.GetAt(at) != item) ++at;
    if (count < 2 || at >= count) return;
    struct Link {
        bool shown;
        int message;
        std::int64_t sibling;
    } links[] = {{at > 0, kMsgHelpSiblingPrevious, at - 1},
                 {at + 1 < count, kMsgHelpSiblingNext, at + 1},
                 {at > 0, kMsgHelpSiblingFirst, 0},
                 {at + 1 < count, kMsgHelpSiblingLast, count - 1}};
    bool firstLink = true;
    for (const Link& link : links) {
        if (!link.shown) continue;
        const CQDocStructItem* sibling = siblings.GetAt(link.sibling);
        // The label waits for the first link that is shown, so that it is written once whichever
        // link that is.
        if (firstLink) {
            AppendAfterBreak(kSiblingsLabel);
            firstLink = false;
        } else {
            m_text.Append(u" ");
        }
        m_text.AppendFormat(GetIdeMessageText(link.message), LinkKey(key), sibling->m_elementId,
                            sibling->m_name);
    }
    if (!firstLink) m_text.Append(u"]");
}

// Puts the page's own file first. The escape buffer is shared by all lines, which is possible
// because each result is formatted into the text before the next call.
void CPageHeader::AppendFileList(std::int64_t key, const WCHAR* path,
                                 const std::vector<std::pair<std::int64_t, const WCHAR*>>& others) {
    CMMem escaped;
    AppendAfterBreak(kFilesLabel);
    m_text.AppendFormat(kFileLink, LinkKey(key), EscapedDocPath(path, escaped), DocFileName(path));
    for (const auto& [otherKey, otherPath] : others) {
        m_text.Append(u" ");
        m_text.AppendFormat(kFileLink, LinkKey(otherKey), EscapedDocPath(otherPath, escaped),
                            DocFileName(otherPath));
    }
    m_text.Append(u"]");
}

// Called last, once the member list has yielded its index, although the header is shown first. It
// also appends the closing rule to m_text, so a second call would repeat that rule.
void CPageHeader::PutInFront(CWString& page) {
    m_text.Append(kHeaderEnd);
    InsertTextAt(page, 0, m_text.GetText());
}

void AppendBodyText(const WCHAR* body, CWString& page) {
    if (IsEmptyText(body)) return;
    page.AppendFormat(kBodyText, body);
}

void AppendSummaryPage(const WCHAR* summary, CWString& page) {
    if (IsEmptyText(summary)) return;
    page.AppendFormat(kSummaryPage, summary);
}

// Sorts the target by its parts. A document key with value 0 and a kind below kDescriptionPageKind
// means the document itself; any other target with a key goes to MakeElementPage. Key 0 stands for
// the library: the module list or one module.
bool CLibraryHelpPages::MakePageHtml(const CDocLinkTarget& target, CWString& page,
                                     const WCHAR* navigation) const {
    page.Assign(u"");
    // The page is filled by appends: a block kept from an earlier page is reused rather than shrunk.
    page.SetStep(std::max(page.GetStep(), page.GetCapacity()));
    if (target.docKey != 0) {
        if (target.kind >= kDescriptionPageKind || target.value != 0)
            return MakeElementPage(target, page, navigation);
        return MakeDocumentPage(std::int64_t(target.docKey), page, navigation);
    }
    // Smaller values are the group numbers of the member index, jumps within a page for which no
    // page is built.
    if (target.value < kModuleListValue) return false;
    if (target.value == kModuleListValue)
        MakeModuleListPage(page, navigation);
    else
        MakeModulePage(std::int64_t(target.value - kFirstModuleValue), page, navigation);
    return true;
}

void CLibraryHelpPages::MakeModuleListPage(CWString& page, const WCHAR* navigation) const {
    CWString head;
    page.Append(FormatIdeMessage(head, kMsgHelpModuleListHead, navigation ? navigation : u""));
    CDocumentListState list;
    // The opening line prints the count, so it is set before the first document line is written.
    list.count = std::int64_t(m_library.documents.size());
    for (const auto& entry : m_library.documents)
        AppendDocumentLine(entry->Root(), entry->GetKey(), entry->GetPath(), entry->GetTypeRow(), true, list,
                           page);
    if (list.started) page.Append(GetIdeMessageText(kMsgHelpListClosing));
}

void CLibraryHelpPages::MakeModulePage(std::int64_t moduleIndex, CWString& page,
                                       const WCHAR* navigation) const {
    // An index outside the modules leaves the page empty.
    if (moduleIndex < 0 || moduleIndex >= m_library.modules.GetCount()) return;
    const CQComInfo& module = *m_library.modules.GetAt(moduleIndex);
    // The reverse of the subtraction in MakePageHtml, so a link made with this value comes back to
    // this module.
    const std::uint64_t ownValue = kFirstModuleValue + std::uint64_t(moduleIndex);
    CWString flags;
    if (module.IsBasic()) flags.Append(kBasicModule);
    if (module.IsAbandoned()) flags.Append(kAbandonedModule);
    CWString dependences;
    for (std::int64_t i = 0; i < module.dependences.GetCount(); ++i) {
        std::int64_t index = -1;
        const CQComInfo* found = m_library.FindModuleByPath(module.dependences.GetAt(i), &index);
        // Dependences that the library does not hold are left out; the label is then written
        // before the first one found, not the first one listed.
        if (!found) continue;
        dependences.Append(dependences.IsEmpty() ? kDependencesOpening : u", ");
        dependences.AppendFormat(kModuleLink, kFirstModuleValue + std::uint64_t(index),
                                 found->name.GetText());
    }
    CWString addLink;
    if (m_hasProject)
        addLink.Format(kAddModuleLink, ownValue);
    else
        addLink.Assign(kNoProject);
    CMMem escaped;
    CWString text;
    page.Append(FormatIdeMessage(text, kMsgHelpModulePage, kModuleListValue, ownValue,
                                 EscapedDocPath(module.filePath.GetText(), escaped), addLink.GetText(),
                                 navigation ? navigation : u"", module.name.GetText(),
                                 module.author.GetText(), module.version, module.uniqueMark.GetText(),
                                 flags.GetText(), module.comment.GetText(), dependences.GetText()));
    CDocumentListState list;
    list.count = module.files.GetCount();
    for (std::int64_t i = 0; i < module.files.GetCount(); ++i)
        if (const CLoadedDocStructInfo* entry = m_library.FindDocByPath(module.files.GetAt(i)))
            AppendDocumentLine(entry->Root(), entry->GetKey(), entry->GetPath(), entry->GetTypeRow(), true,
                               list, page);
    if (list.started) page.Append(GetIdeMessageText(kMsgHelpListClosing));
}

// Body first, header last: AppendMemberList fills index while it writes the members, and
// PutInFront then inserts the finished header at position 0. False means that no document has the
// key.
bool CLibraryHelpPages::MakeDocumentPage(std::int64_t docKey, CWString& page, const WCHAR* navigation) const {
    const CLoadedDocStructInfo* entry = m_library.FindDocByKey(docKey);
    if (!entry) return false;
    AppendDocumentTitle(entry->GetPath(), entry->GetTypeRow(), page);
    CWString index;
    const CQDocStructItem* root = entry->Root();
    if (root) AppendMemberList(root->m_children, page, &index, true, false);

    CPageHeader header;
    CWString piece;
    if (root) header.Append(FormatItemLink(docKey, root, piece));
    if (!index.IsEmpty()) header.Append(index.GetText());
    header.Append(kModuleListLink);
    CWString moduleLink;
    MakeModuleLinkHtml(*entry, moduleLink);
    CMMem escaped;
    // Value 0 in the link stands for the document as a whole.
    header.Append(piece
                      .Format(kDocumentActions, LinkKey(docKey), std::uint64_t(0),
                              EscapedDocPath(entry->GetPath(), escaped), moduleLink.GetText(),
                              navigation ? navigation : u"")
                      .GetText());
    header.PutInFront(page);
    return true;
}

void CLibraryHelpPages::MakeModuleLinkHtml(const CLoadedDocStructInfo& entry, CWString& out) const {
    const std::int64_t index = entry.moduleIndex;
    // A document listed by no module has index -1 and gets a message in place of a link.
    if (index < 0 || index >= m_library.modules.GetCount()) {
        out.Assign(GetIdeMessageText(kMsgHelpNotInModule));
        return;
    }
    const CQComInfo* module = m_library.modules.GetAt(index);
    const std::uint64_t value = kFirstModuleValue + std::uint64_t(index);
    out.Format(kDocumentModuleLink, value, module->name.GetText());
    if (m_hasProject) {
        out.Append(u" ");
        out.AppendFormat(kAddModuleLink, value);
    }
}

bool CLibraryHelpPages::MakeElementPage(const CDocLinkTarget& target, CWString& page,
                                        const WCHAR* navigation) const {
    const CLoadedDocStructInfo* entry = m_library.FindDocByKey(std::int64_t(target.docKey));
    if (!entry) return false;
    // Kinds from kDescriptionPageKind on are pages that the document describes itself: no item is
    // looked up, and value, kind and extra go to the document as they came.
    const bool describesItem = target.kind < kDescriptionPageKind;
    const CQDocStructItem* item = nullptr;
    if (describesItem) {
        if (target.value == 0 || !entry->Root()) return false;
        item = m_library.FindItemById(entry->Root(), std::int64_t(target.value));
        if (!item) return false;
    }
    CPageHeader header;
    CWString summary, body;
    // The document may write into the header before anything else does, so its text stands in
    // front of the location and links.
    entry->document->GetElementDescription(m_library.instance, std::int64_t(target.value),
                                           describesItem ? 0 : std::int64_t(target.kind),
                                           std::int64_t(target.extra), header.Text(), summary, body);
    const std::int64_t key = std::int64_t(target.docKey);
    if (item) {
        AppendElementTitle(item, summary.GetText(), page);
        std::vector<const CLoadedDocStructInfo*> others;
        CDocStructItemSortArray merge;
        CWString index;
        // The call also fills others, which is read below for the file list, so that list has to
        // come later.
        AppendMemberList(GatherMergedMembers(item, &others, merge), page, &index, true, false);
        header.AppendLocation(item, key);
        // Adds nothing to an empty header, as on a top item for which the document wrote no text.
        header.Break();
        if (!index.IsEmpty()) header.AppendAfterBreak(index.GetText());
        header.AppendSiblingLinks(item, key);
        std::vector<std::pair<std::int64_t, const WCHAR*>> files;
        for (const CLoadedDocStructInfo* other : others)
            files.emplace_back(other->GetKey(), other->GetPath());
        header.AppendFileList(key, entry->GetPath(), files);
    } else {
        AppendSummaryPage(summary.GetText(), page);
    }
    header.AppendAfterBreak(kModuleListLink);
    if (item) {
        CWString moduleLink;
        MakeModuleLinkHtml(*entry, moduleLink);
        header.AppendRaw(u" ");
        header.Text().AppendFormat(kElementActions, LinkKey(key), target.value, LinkKey(key), target.value,
                                   LinkKey(key), target.value, moduleLink.GetText(),
                                   navigation ? navigation : u"");
    }
    AppendBodyText(body.GetText(), page);
    header.PutInFront(page);
    return true;
}

// Merges only for the root item of a document's own entry; for another item the plain children
// come back. Others must lie in the same module, describe the same item with the same document
// type row, and have members to add.
CDocStructItemRun CLibraryHelpPages::GatherMergedMembers(const CQDocStructItem* item,
                                                         std::vector<const CLoadedDocStructInfo*>* documents,
                                                         CDocStructItemSortArray& merge) const {
    if (!IsTopItem(item)) return item->m_children;
    const CLoadedDocStructInfo* own = m_library.FindDocOfItem(item);
    if (!own || own->Root() != item) return item->m_children;
    std::vector<const CQDocStructItem*> contributors;
    for (const CLoadedDocStructInfo* other :
         m_library.EntriesWithRootHash(own->moduleIndex, item->m_nameHash)) {
        const CQDocStructItem* root = other->Root();
        // The key has to lead back to this very entry, since the file list links to documents by
        // key; key 0 would be read as no document.
        if (other == own || root->m_children.GetCount() == 0 || !IsSameItem(other->outline, own->outline) ||
            other->GetKey() == 0 || m_library.FindDocByKey(other->GetKey()) != other ||
            other->GetTypeRow() != own->GetTypeRow())
            continue;
        if (documents) documents->push_back(other);
        contributors.push_back(root);
    }
    return MergeMembers(item, contributors, merge);
}

// Without contributors merge is left untouched and the children keep their stored order. Otherwise
// the item's own members and the others are appended first and sorted once. merge is not emptied
// here, so it must come in empty.
CDocStructItemRun MergeMembers(const CQDocStructItem* item,
                               const std::vector<const CQDocStructItem*>& contributors,
                               CDocStructItemSortArray& merge) {
    if (contributors.empty()) return item->m_children;
    for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i) merge.Append(item->m_children.GetAt(i));
    for (const CQDocStructItem* root : contributors)
        for (std::int64_t i = 0; i < root->m_children.GetCount(); ++i)
            merge.Append(root->m_children.GetAt(i));
    merge.Sort();
    return merge;
}

void AppendDocumentLine(const CQDocStructItem* root, std::int64_t key, const WCHAR* path,
                        const CQDocTypeRow* row, bool publicOnly, CDocumentListState& list, CWString& page) {
    if (!root) return;
    CMemberLine line = MemberLineOf(*root);
    line.docKey = key;
    AppendDocumentHead(line, path, row, list, page);
    // With no index the members come out as a flat list.
    AppendMemberList(root->m_children, page, nullptr, publicOnly, false);
}

void AppendDocumentHead(const CMemberLine& root, const WCHAR* path, const CQDocTypeRow* row,
                        CDocumentListState& list, CWString& page) {
    page.GrowStepWithSize();  // a list of every document: growing by a fixed step would copy it over and over
    if (!list.started) {
        page.AppendFormat(kDocumentListOpening, list.count);
        list.started = true;
    }
    CWString group;
    // The type text is printed only where the row changes: rows A, A, B, A give it on the first,
    // third and fourth line.
    if (row != list.previousRow) {
        list.previousRow = row;
        DocTypeText(row, group);
    }
    CMMem escaped;
    page.AppendFormat(kDocumentLine, list.lineNumber, LinkKey(root.docKey), EscapedDocPath(path, escaped),
                      DocFileName(path), LinkKey(root.docKey), root.elementId, root.name, group.GetText());
    ++list.lineNumber;
}

void CFlatMemberList::Append(const CMemberLine& item) {
    // The quote block is opened by the first item, so an empty list leaves no mark-up.
    if (!m_any) m_page.Append(kFlatListOpening);
    m_any = true;
    PreparedComment(item.comment, m_comment);
    CWString kind;
    // A kind without a name leaves this empty, whereas the grouped list shows kNoKindName.
    if (const WCHAR* name = GetDocItemKindName(item.kindIndex)) kind.Format(u"(%s)", name);
    m_page.AppendFormat(kFlatLine, LinkKey(item.docKey), item.elementId, item.name, kind.GetText(),
                        item.isPublic ? kPublicLabel : kNonPublicLabel, kMemberSeparator, m_comment.GetText());
}

// Needed once after the last item; AppendMemberList does without it because it writes the block's
// end itself.
bool CFlatMemberList::Close() {
    if (m_any) m_page.Append(kBlockEnd);
    return m_any;
}

// Writes a grouped list when index is given and a flat one otherwise. Groups follow changes of the
// kind name from one shown item to the next, so the items have to be sorted by kind, or a name
// would open several groups. Returns whether any item was written.
bool AppendMemberList(CDocStructItemRun items, CWString& page, CWString* index, bool publicOnly,
                      bool nested) {
    bool any = false;
    const WCHAR* currentGroup = nullptr;
    int groupNumber = 0;
    std::int64_t numberInGroup = 0;
    CWString comment;
    CFlatMemberList flat(page);
    for (std::int64_t i = 0, n = items.GetCount(); i < n; ++i) {
        const CQDocStructItem* item = items.GetAt(i);
        // Skipping an item also skips its children, even when nested is set.
        if (publicOnly && !IsPublic(item)) continue;
        if (index) {
            const std::uint32_t key = LinkKey(item->GetOutlineDocument());
            const WCHAR* label = IsPublic(item) ? kPublicLabel : kNonPublicLabel;
            PreparedComment(item->m_comment, comment);
            const WCHAR* name = KindName(item);
            // Names are compared by text, so two kinds with the same name share a group.
            if (!currentGroup || std::u16string_view(currentGroup) != name) {
                if (currentGroup) page.Append(kBlockEnd);
                // Items without a kind get a header but no number, anchor or index entry. With
                // kinds A, none, B the index numbers are 1 for A and 2 for B.
                if (item->m_kindIndex != -1) {
                    ++groupNumber;
                    page.AppendFormat(kGroupAnchor, groupNumber);
                    index->Append(index->IsEmpty() ? kIndexOpening : u" ");
                    index->AppendFormat(kIndexEntry, std::uint32_t(groupNumber), name);
                }
                page.AppendFormat(kGroupHeader, name);
                currentGroup = name;
                // Item numbers start over: two members of A and one of B are numbered 1, 2, 1.
                numberInGroup = 0;
            }
            page.AppendFormat(kGroupLine, ++numberInGroup, key, item->m_elementId, item->m_name, label,
                              kMemberSeparator, comment.GetText());
        } else {
            flat.Append(MemberLineOf(*item));
        }
        any = true;
        // Deeper levels get no index, so they are written as flat lists, each in a quote block of
        // its own inside the parent's.
        if (nested) AppendMemberList(item->m_children, page, nullptr, publicOnly, true);
    }
    if (index && !index->IsEmpty()) index->Append(u"]");
    // One end tag closes the last group or the flat list; earlier groups were closed when the next
    // one began.
    if (any) {
        page.Append(kBlockEnd);
        if (index) page.Append(kBreak);
    }
    return any;
}
