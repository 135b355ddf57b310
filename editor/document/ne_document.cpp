// The editor's program document: saving in a target format, bookmarks, class counts and the states the
// host asks for.
#include "editor/document/ne_document.h"

#include <string_view>
#include <vector>

#include "base/output_stream.h"
#include "editor/document/ne_doc_manager.h"
#include "editor/document/project_doc_data.h"
#include "editor/info/class_list.h"
#include "editor/info/doc_info_request.h"
#include "editor/info/element_description.h"
#include "editor/info/element_type_link.h"
#include "editor/info/interface_description.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/info/doc_struct_info.h"
#include "editor/ne_setting_groups.h"
#include "model/prg_doc_data_group.h"
#include "port/wide_crt.h"

namespace {

constexpr std::int32_t kBookmarkFlags = 4;
// The two option bits that WithTextSaveOptions overrides for a save and puts back afterwards.
constexpr std::uint64_t kSavedOptionBits = PRG_DOC_OPTION_ENGLISH_WORDS | PRG_DOC_OPTION_NO_COLLAPSE_STATE;

// The empty plug-in name and the key together identify a bookmark among an element's marks. The
// index is needed only for removal, which works by position.
CPrgElementMark* FindBookmarkMark(const CPrgElement& element, std::int64_t* index = nullptr) {
    return FindPrgElementMark(element.GetMarks(), u"", CComNEDocument::kBookmarkKey, index);
}

// The id is passed separately because GetBookmark reports the id it was asked for, while the
// ordinal is taken from the element that holds the mark.
CQDocBookmarkRecord RecordOf(const CPrgElementMark& mark, std::int64_t elementId,
                             const CPrgElement& element) {
    return CQDocBookmarkRecord{mark.GetFirstText(), mark.GetSecondText(), elementId, element.GetOrdinal()};
}

// Visits the bookmarked elements of a group in document order (an element before its child groups; of
// a statement only its block) until visit returns false.
template <class Visit>
bool VisitBookmarks(const CPrgElementGroup& group, Visit& visit) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* element = group.GetAt(i);
        if (CPrgElementMark* mark = FindBookmarkMark(*element))
            if (!visit(*element, *mark)) return false;
        // Group 0 of a statement holds its parameter lines, and it is skipped because
        // FindBookmarkHolder moves their bookmarks to the outermost statement. Other kinds have
        // both groups visited. A false result passes up through each level of the recursion and
        // ends the whole walk.
        for (int which = element->GetKind() == kPrgKindStatement ? 1 : 0; which < 2; ++which)
            if (const CPrgElementGroup* children = element->GetChildGroupIfAny(which))
                if (!VisitBookmarks(*children, visit)) return false;
    }
    return true;
}

}  // namespace

// The data receives a pointer to this document while the document is still being constructed.
// m_find is bound to m_data, so m_data has to stay declared before it.
CComNEDocument::CComNEDocument(CComNEDocManager* manager, int kind, const CQDocTypeRow* typeRow,
                               const CQDocTypeRow* const* saveAsTypes)
    : m_manager(manager),
      m_data(kind, typeRow, saveAsTypes, this, GetNEGlobalSetting().GetUndoMemoryLimit()) {}

// The find interface is a member of the document, so the returned pointer is valid only as long as
// the document lives.
IComInterfaceBase* CComNEDocument::QueryInterfaceById(const CComTypeId* id) {
    if (id && IsSameComTypeId(*id, IComDocFindReplace::kInterfaceId)) return &m_find;
    return CComQDocument::QueryInterfaceById(id);
}

const CComTypeId& CComNEDocument::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComNEDocument");
    return identity;
}

bool CComNEDocument::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComQDocument::IsKindOf(id));
}

// With both settings off, the save runs with the document's own options. Once either is on, the
// settings decide both bits: if the document has the no-collapse-state bit and only the
// English-keyword setting is on, the save sees the English bit alone, and the document's bit
// returns afterwards.
template <class Save>
bool CComNEDocument::WithTextSaveOptions(Save save) {
    const CNEDocSetting& setting = GetNEDocSetting();
    if (!setting.text_prg_save_en_keyword && !setting.text_prg_save_ignore_edit_info) return save();
    const std::uint64_t options = m_data.GetOptions();
    std::uint64_t forced = options & ~kSavedOptionBits;
    if (setting.text_prg_save_en_keyword) forced |= PRG_DOC_OPTION_ENGLISH_WORDS;
    if (setting.text_prg_save_ignore_edit_info) forced |= PRG_DOC_OPTION_NO_COLLAPSE_STATE;
    m_data.SetOptions(forced);
    const bool saved = save();
    // Reads the options again instead of writing back the old value, so a change the save made to
    // other bits survives and only the two overridden bits are restored.
    m_data.SetOptions((m_data.GetOptions() & ~kSavedOptionBits) | (options & kSavedOptionBits));
    return saved;
}

// A null stream returns 0 with an empty error text. Otherwise the error receives whatever message
// WriteAsKind left, which starts out as the empty text.
BOOL CComNEDocument::SaveToStream(CBaseOutputStream* stream, const WCHAR* targetExtension, CWString& error) {
    error.Assign(u"");
    if (!stream) return 0;
    const WCHAR* message = kEmptyText;
    const bool saved = WithTextSaveOptions([&] { return m_data.WriteAsKind(*stream, targetExtension, &message); });
    error.Assign(message);
    return saved;
}

bool CComNEDocument::LoadFrom(CBaseInputStream& stream, const WCHAR* context) {
    return m_data.LoadFrom(stream, context);
}

bool CComNEDocument::SaveTo(CBaseOutputStream& stream) {
    return WithTextSaveOptions([&] { return m_data.SaveTo(stream); });
}

// A null buffer makes this a question: can this document generate component data at all?
// Structured and text documents answer yes. With a buffer, a component document is refused before
// anything is generated.
BOOL CComNEDocument::GenerateComponentData(CMMem* buffer) {
    if (!buffer) return GetDocKind() != kPrgDocKindComponent;
    if (GetDocKind() == kPrgDocKindComponent) return 0;
    return m_data.GenerateComponentData(*buffer);
}

// Returns null on success and a message on failure, the reverse of the BOOL methods. With no
// further documents it falls back to this document's own component data.
const WCHAR* CComNEDocument::MergeGenerateComponentData(CComQDocument** documents, std::int64_t count,
                                                        CMMem& buffer) {
    if (count < 1)
        return GenerateComponentData(&buffer) && GetDocKind() != kPrgDocKindComponent
                   ? nullptr
                   : u"合并生成部件程序失败";
    // This document's data comes first and the others follow in the caller's order.
    std::vector<CPrgDocData*> data{&m_data};
    for (std::int64_t i = 0; i < count; ++i) {
        CComQDocument* document = documents ? documents[i] : nullptr;
        // The class check must come before the cast, since the array may hold documents of another
        // class. One null or foreign entry, or a null array with a positive count, fails the call
        // before the merge starts.
        if (!document || !document->IsKindOf(&ClassIdentity())) return u"存在无效文档";
        data.push_back(&static_cast<CComNEDocument*>(document)->m_data);
    }
    return CPrgDocData::MergeGenerateComponentData(data.data(), static_cast<std::int64_t>(data.size()), buffer);
}

// Setting, reading and removing a bookmark by id all go through here, so they agree on the element
// that carries it. An unknown id gives null.
CPrgElement* CComNEDocument::FindBookmarkHolder(std::int64_t elementId) const {
    CPrgElement* element = m_data.FindElementById(static_cast<std::uint64_t>(elementId));
    if (element && element->GetKind() == kPrgKindStatement && element->IsInParentGroup0())
        return element->GetGroup0ChainRoot();
    return element;
}

// The buffer is emptied first and then filled with records laid end to end, so three bookmarks
// leave 3 * sizeof(CQDocBookmarkRecord) bytes and a return value of 3.
std::int64_t CComNEDocument::GetBookmarks(CMMem& buffer) {
    buffer.EmptyKeepingBlock();
    std::int64_t count = 0;
    auto append = [&](const CPrgElement& element, const CPrgElementMark& mark) {
        const CQDocBookmarkRecord record =
            RecordOf(mark, static_cast<std::int64_t>(element.GetId()), element);
        buffer.Append(&record, sizeof(record));
        ++count;
        return true;
    };
    VisitBookmarks(m_data.GetTopGroup(), append);
    return count;
}

BOOL CComNEDocument::GetBookmark(std::int64_t elementId, CQDocBookmarkRecord* record) {
    CPrgElement* holder = FindBookmarkHolder(elementId);
    CPrgElementMark* mark = holder ? FindBookmarkMark(*holder) : nullptr;
    if (!mark) return 0;
    // For a parameter line the record carries the line's own id but the ordinal of the statement
    // that holds the mark.
    if (record) *record = RecordOf(*mark, elementId, *holder);
    return 1;
}

// An element has one bookmark at most through this method: an existing mark is rewritten in place.
// The parameter lines of one statement share its mark, so setting it through a second line
// replaces the name and remark set through the first.
BOOL CComNEDocument::SetBookmark(std::int64_t elementId, const WCHAR* name, const WCHAR* remark) {
    CPrgElement* holder = FindBookmarkHolder(elementId);
    if (!holder) return 0;
    if (CPrgElementMark* mark = FindBookmarkMark(*holder))
        mark->SetFields(kBookmarkFlags, u"", kBookmarkKey, name, remark);
    else
        AddPrgElementMark(holder->GetMarks(), kBookmarkFlags, u"", kBookmarkKey, name, remark, nullptr,
                          nullptr);
    m_data.SetModifiedState(true);
    return 1;
}

BOOL CComNEDocument::RemoveBookmark(std::int64_t elementId) {
    CPrgElement* holder = FindBookmarkHolder(elementId);
    std::int64_t index = -1;
    // The index is valid only once the mark has been found, so this test has to precede
    // RemoveMarkAt. With no bookmark to remove, the document is not marked as modified.
    if (!holder || !FindBookmarkMark(*holder, &index)) return 0;
    holder->GetMarks().RemoveMarkAt(index);
    m_data.SetModifiedState(true);
    return 1;
}

// Names are compared exactly, letter case included, and with duplicates the first in document
// order wins. A null or empty name finds nothing, even if a bookmark has an empty name.
BOOL CComNEDocument::FindBookmark(const WCHAR* name, CQDocBookmarkRecord* record) {
    if (!name || !name[0]) return 0;
    BOOL found = 0;
    auto match = [&](const CPrgElement& element, const CPrgElementMark& mark) {
        if (std::u16string_view(mark.GetFirstText()) != name) return true;
        if (record) *record = RecordOf(mark, static_cast<std::int64_t>(element.GetId()), element);
        found = 1;
        return false;
    };
    VisitBookmarks(m_data.GetTopGroup(), match);
    return found;
}

BOOL CComNEDocument::CloneDocData(CPrgDocData** out) { return m_data.Clone(out); }

IComQDocManager* CComNEDocument::GetDocManager() { return m_manager; }

// Counts classes in the top group only. The line count is returned even when counts is null; with
// three top-level classes of which one is public, the record gets classes 3 and publicClasses 1.
std::int64_t CComNEDocument::GetClassCounts(CQDocClassCounts* counts) {
    CQDocClassCounts found{0, 0, m_data.GetOrdinalCount()};
    const CPrgElementGroup& top = m_data.GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i) {
        const CPrgElement* element = top.GetAt(i);
        if (element->GetKind() != kPrgKindClass) continue;
        ++found.classes;
        if (element->IsPublic()) ++found.publicClasses;
    }
    if (counts) *counts = found;
    return found.lines;
}

// Also true for a document without classes or with only unnamed ones.
BOOL CComNEDocument::HasNoNamedClass() {
    const CPrgElementGroup& top = m_data.GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i)
        if (top.GetAt(i)->GetKind() == kPrgKindClass && top.GetAt(i)->GetName()[0]) return 0;
    return 1;
}

void CComNEDocument::GetClassList(CMMem& buffer, std::int64_t flags) {
    buffer.EmptyKeepingBlock();
    CollectClassList(m_data.GetTopGroup(), buffer, flags != 0);
}

BOOL CComNEDocument::GetStructInfo(CQDocStructInfo** out, std::int64_t publicOnly) {
    // Only the lowest bit of isSystem counts: 3 passes true, 2 passes false. The request objects
    // below are built by the same rule.
    return BuildStructInfo(m_data, hostValue, (isSystem & 1) != 0, out, publicOnly != 0);
}

void CComNEDocument::GetInterfaceDescription(CWString& text, CAddDocInterfaceInfoParam* param) {
    BuildInterfaceDescription(m_data, text, param);
}

void CComNEDocument::GetElementDescription(CProjectInstanceInfoSimpleImpl* project, std::int64_t elementId,
                                           std::int64_t pageKind, std::int64_t pageValue, CWString& relations,
                                           CWString& summary, CWString& body) {
    // No data group and no HTML helper are given here. The request is a local that must live until
    // the build call returns, because the context is obtained from it.
    const DocInfoRequest request(m_data, hostValue, (isSystem & 1) != 0, nullptr, project, nullptr);
    BuildElementDescription(request.Context(), elementId, pageKind, pageValue, relations, summary, body);
}

// Clears the output before checking the documents, so a null project leaves null there. The
// document keeps no pointer to the new group, so releasing it falls to the caller. The result is 1
// even if nothing was collected.
BOOL CComNEDocument::CreateDocDataGroup(CProjectInstanceInfoSimpleImpl* documents, CPrgDocDataGroup** group) {
    if (!group) return 0;
    *group = nullptr;
    if (!documents) return 0;
    *group = new CPrgDocDataGroup;
    CollectProjectDocData(*documents, nullptr, **group);
    return 1;
}

void CComNEDocument::GetElementHtmlDoc(CPrgDocDataGroup* group, CProjectInstanceInfoSimpleImpl* project,
                                       IGetDocItemHtmlHelper* helper, std::int64_t elementId,
                                       CQDocElementHtmlTexts& texts) {
    const DocInfoRequest request(m_data, hostValue, (isSystem & 1) != 0, group, project, helper);
    BuildElementHtmlDoc(request.Context(), elementId, texts);
}

std::int64_t CComNEDocument::GetElementRemarkById(CPrgDocDataGroup* group, CProjectInstanceInfoSimpleImpl* project,
                                                  IGetDocItemHtmlHelper* helper, std::int64_t elementId,
                                                  CWString* outText, const WCHAR** outValue) {
    const DocInfoRequest request(m_data, hostValue, (isSystem & 1) != 0, group, project, helper);
    return FindElementRemarkById(request.Context(), elementId, outText, outValue);
}

// Hands out the document's own data member, not a copy; a null or different type id gives null.
CComDocData* CComNEDocument::GetDocDataOfType(const WCHAR* typeId) {
    return typeId && std::u16string_view(typeId) == kPrgDocDataTypeId ? &m_data : nullptr;
}

void CComNEDocument::ShowInFirstViewer() {
    // front() must not be called on an empty list, and a viewer may have no view yet; in both
    // cases nothing is compiled.
    if (m_data.GetViewers().empty()) return;
    if (CNEPrgViewerWnd* view = m_data.GetViewers().front()->GetView()) view->CompileAllStatementsAsEdit();
}
