// Program elements: construction and destruction, texts, child groups, compiler data and the element's
// own framed data (its marks).
#include "model/prg_element.h"

#include <algorithm>
#include <utility>

#include "base/text_length.h"
#include "model/forms/prg_record_codec.h"
#include "model/numbering_shifts.h"
#include "model/pooled_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_element_group.h"
#include "model/record_pool.h"
#include "model/top_group_changes.h"
#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

namespace {

constexpr std::size_t kElementsPerRegion = 256;

// The pool's slots add a header word: 120 bytes fill a 128-byte slot, whose block starts a cache line.
static_assert(sizeof(CPrgElement) <= 120, "an element record fills one 128-byte pool slot");

CRecordPool& Elements() {
    static CRecordPool* pool = new CRecordPool(sizeof(CPrgElement), kElementsPerRegion);  // for the whole process
    return *pool;
}

// A reader makes its elements one or a few at a time: they come from runs the thread took ahead.
CRecordSpares& ElementSpares() {
    thread_local CRecordSpares spares(Elements());
    return spares;
}

bool IsBlank(WCHAR c) { return c <= 0x20; }

const WCHAR* SkipBlanks(const WCHAR* text) {
    while (*text && IsBlank(*text)) ++text;
    return text;
}

// The word at the start of text, followed by nothing but blanks and an optional "//" comment.
bool IsMarkWord(const WCHAR* text, const WCHAR* word) {
    std::size_t n = wcslen(word);
    if (wcsncmp(text, word, n) != 0) return false;
    const WCHAR* rest = SkipBlanks(text + n);
    return *rest == 0 || (rest[0] == u'/' && rest[1] == u'/');
}

// The pool of extras made for the element where it stands: a declaration at the top level or in a class
// takes the declarations' pool. Readers make an element in its group before they fill it, so its place
// is known when its extras are made.
PrgExtrasPool ExtrasPoolOfPlace(const CPrgElement& e) {
    return IsPrgDeclarationKind(e.GetKind()) && e.IsTopLevelOrClassMember() ? PrgExtrasPool::kDeclarations
                                                                           : PrgExtrasPool::kBody;
}

}  // namespace

void* CPrgElement::operator new(std::size_t size) { return ElementSpares().TakeRecord(size); }

void CPrgElement::operator delete(void* block, std::size_t size) { Elements().FreeRecord(block, size); }

void CPrgElement::AllocRecords(void** blocks, std::int64_t count) {
    ElementSpares().TakeMany(blocks, static_cast<std::size_t>(count));
}

void CPrgElement::FreeRecords(void* const* blocks, std::int64_t count) {
    Elements().FreeMany(blocks, static_cast<std::size_t>(count));
}

const CComTypeId& CPrgElement::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CPrgElement");
    return identity;
}

bool CPrgElement::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObjectS::IsKindOf(id));
}

// An element goes only after its group let it go (a group holds a reference to each of its elements):
// nothing of a document's numbering changes, so its parts go without the notes an edit of them makes.
void CPrgElement::ReleaseChildGroups() {
    for (CPrgElementGroup*& child : m_children)
        if (child) CPrgElementGroup::ReleaseHeld(std::exchange(child, nullptr));
}

void CPrgElement::ReleaseExtras() {
    if (m_extras && m_extras->attributes.GetCount() > 0) {
        NoteAttributeChange();
        m_extras->attributes.Remove(0, m_extras->attributes.GetCount());
    }
    if (m_compilingData) std::exchange(m_compilingData, nullptr)->Destroy();
    m_extras.reset();
}

// ---- extras ----

CPrgElementExtras& CPrgElement::MakeExtras() {
    if (!m_extras) m_extras.reset(CPrgElementExtras::Make(ExtrasPoolOfPlace(*this)));
    return *m_extras;
}

void CPrgElement::ReleaseEmptyExtras() {
    if (m_extras && m_extras->IsEmpty()) m_extras.reset();
}

const std::uint32_t* CPrgElement::GetEditInfo() const {
    static constexpr std::uint32_t kNoEditInfo[kPrgEditInfoWords] = {};
    return m_extras ? m_extras->editInfo : kNoEditInfo;
}

void CPrgElement::SetEditInfoWords(const std::uint32_t* words) {
    const bool none =
        std::all_of(words, words + kPrgEditInfoWords, [](std::uint32_t word) { return word == 0; });
    if (none && !m_extras) return;
    std::copy(words, words + kPrgEditInfoWords, MakeExtras().editInfo);
}

namespace {
const CCompactText kNoText;
}  // namespace

const CCompactText& CPrgElement::GetValueField() const { return m_extras ? m_extras->value : kNoText; }

const CCompactText& CPrgElement::GetLineTextField() const { return m_extras ? m_extras->lineText : kNoText; }

void CPrgElement::SetExtrasText(CCompactText CPrgElementExtras::*field, const WCHAR* text) {
    if (m_extras || !IsEmptyText(text)) (MakeExtras().*field).Set(text);
}

void CPrgElement::SetExtrasText(CCompactText CPrgElementExtras::*field, const WCHAR* text, std::int64_t length) {
    if (m_extras || (length > 0 && text[0])) (MakeExtras().*field).Set(text, length);
}

void CPrgElement::TakeText(CCompactText CPrgElementExtras::*field, CCompactText&& text) {
    if (text.IsHeld())
        MakeExtras().*field = std::move(text);
    else if (m_extras)
        (*m_extras.*field).Free();
}

void CPrgElement::TakePooledType(const WCHAR* pooled, std::uint32_t hash) {
    if (!pooled && !m_extras) return;
    CPrgElementExtras& extras = MakeExtras();
    SetPooledText(&extras.typeText, nullptr);
    extras.typeText = pooled;
    extras.typeHash = hash;
}

void CPrgElement::CopyStoredType(const CPrgElement& other) {
    const WCHAR* type = other.GetStoredTypeText();
    if (!type && !m_extras) return;
    CPrgElementExtras& extras = MakeExtras();
    SetPooledText(&extras.typeText, type);  // interns the new text before the old goes back
    extras.typeHash = other.GetDataTypeHash();
}

CPrgElementMarkArray& CPrgElement::GetMarks() {
    CPrgElementExtras& extras = MakeExtras();
    if (!extras.marks) extras.marks = std::make_unique<CPrgElementMarkArray>();
    return *extras.marks;
}

const CPrgElementMarkArray& CPrgElement::GetMarks() const {
    static const CPrgElementMarkArray kNoMarks;
    return m_extras && m_extras->marks ? *m_extras->marks : kNoMarks;
}

// The document whose numbering holds the element: its group's, or for a group made while its element was
// out of every document (and never told since), the tree's.
const CPrgDocData* CPrgElement::GetNumberingDocument() const {
    if (!m_group) return nullptr;
    const CPrgDocData* document = m_group->GetDocument();
    return document ? document : m_group->GetTreeDocument();
}

std::int64_t CPrgElement::GetOrdinal() const {
    if (CountDocumentsWithNumberingShifts() == 0) return m_ordinal;
    const CPrgDocData* document = GetNumberingDocument();
    return document ? document->ShiftedOrdinal(m_ordinal, m_numberingWalk) : m_ordinal;
}

std::int64_t CPrgElement::GetDisplayRow() const {
    if (CountDocumentsWithNumberingShifts() == 0) return m_displayRow;
    const CPrgDocData* document = GetNumberingDocument();
    return document ? document->ShiftedRow(m_displayRow, m_numberingWalk) : m_displayRow;
}

// ---- texts ----

const WCHAR* CPrgElement::GetDataTypeText() const {
    const WCHAR* type = GetStoredTypeText();
    return IsPrgTypedKind(m_kind) && type ? type : kEmptyText;
}

void CPrgElement::SetDataTypeText(const WCHAR* text) {
    if (!IsPrgTypedKind(m_kind)) return;
    if (IsEmptyText(text)) {
        TakePooledType(nullptr, 0);
    } else {
        CPrgElementExtras& extras = MakeExtras();
        SetPooledText(&extras.typeText, text);
        extras.typeHash = HashWideText(extras.typeText);
    }
    NoteContentChange();
}

bool CPrgElement::HasNoDataType() const {
    return !IsPrgTypedKind(m_kind) || IsEmptyText(GetStoredTypeText());
}

void CPrgElement::SetEditFlags(std::uint32_t flags) {
    if (flags == m_editFlags) return;
    m_editFlags = flags;
    NoteNumberingChange();
}

void CPrgElement::NoteNumberingChange() const {
    if (m_group) m_group->NoteElementNumberingChange(this);
}

void CPrgElement::NoteContentChange() const {
    if (m_group) m_group->NoteContentChange();
}

void CPrgElement::SetValueText(const WCHAR* text) {
    // A method's value text (its return comment) takes rows.
    if (m_kind == kPrgKindMethod) NoteNumberingChange();
    SetExtrasText(&CPrgElementExtras::value, text);
    NoteContentChange();
    // A class's base text: look-ups of derived classes keyed on the group's stamp must see it.
    if (m_kind == kPrgKindClass && m_group) m_group->NoteChange();
}

void CPrgElement::SetLineText(const WCHAR* text) { SetLineText(text, TextLength(text)); }

void CPrgElement::SetLineText(const WCHAR* text, std::int64_t length) {
    // A declaration's comment lines take rows.
    if (IsPrgDeclarationKind(m_kind)) NoteNumberingChange();
    SetExtrasText(&CPrgElementExtras::lineText, text, length);
    NoteContentChange();
    UpdateEmbeddedBlockMark();
}

void CPrgElement::SetBlockMark(int mark) {
    if (mark == GetBlockMark()) return;
    MakeExtras().blockMark = static_cast<std::int16_t>(mark);
    if (m_group) m_group->NoteChange();
}

void CPrgElement::UpdateEmbeddedBlockMark() {
    int mark = kPrgBlockMarkNone;
    if (m_kind == kPrgKindTextLine) {
        const WCHAR* text = SkipBlanks(GetLineText());
        if (IsMarkWord(text, u"@begin"))
            mark = kPrgBlockMarkBegin;
        else if (IsMarkWord(text, u"@end"))
            mark = kPrgBlockMarkEnd;
    }
    SetBlockMark(mark);
}

// "@" alone, or "@" followed by a blank, after the leading blanks.
bool CPrgElement::IsLoneAtSignLine() const {
    const WCHAR* text = SkipBlanks(GetLineText());
    return text[0] == u'@' && IsBlank(text[1]);
}

bool CPrgElement::IsCommentOrNoName() const {
    const WCHAR* name = GetName();
    return name[0] == 0 || (name[0] == u'/' && name[1] == u'/');
}

bool CPrgElement::IsEmptyOrCommentedOut() const {
    return IsCommentOrNoName() && !HasChildrenInGroup(0) && !HasChildrenInGroup(1);
}

bool CPrgElement::HasMultiLineText() const {
    return IsPrgDeclarationKind(m_kind) && wcschr(GetLineText(), u'\n') != nullptr;
}

std::int64_t CPrgElement::GetTextLineCount() const {
    if (IsPrgDeclarationKind(m_kind) && (m_editFlags & PRG_EDIT_ONE_ROW)) return 1;
    std::int64_t lines = 1;
    for (const WCHAR* p = GetLineText(); *p; ++p)
        if (*p == u'\n') ++lines;
    return lines;
}

// ---- child groups ----

void CPrgElement::ReleaseChildGroup(int which) {
    if (GetChildGroupCount(which) > 0) NoteNumberingChange();
    SafeReleaseRef(m_children[which & 1]);
    if ((which & 1) == 0) m_operandsHiddenNumbered = 1;  // as the next group made there holds
}

void CPrgElement::ReleaseEmptyChildGroup(int which) {
    if (m_children[which & 1] && m_children[which & 1]->IsEmpty()) ReleaseChildGroup(which);
}

std::int64_t CPrgElement::GetChildGroupCount(int which) const {
    return m_children[which & 1] ? m_children[which & 1]->GetCount() : 0;
}

CPrgElement* CPrgElement::GetGroup0ElementAt(std::int64_t index) const { return m_children[0]->GetAt(index); }

void CPrgElement::DetachFromContainer(bool fromDocument) {
    m_group = nullptr;
    if (!fromDocument) return;
    for (CPrgElementGroup* child : m_children)
        if (child) child->SetDocumentDeep(nullptr);
}

// ---- compiler data ----

void CPrgElement::SetCompilingData(CPrgElementCompilingData* data) {
    CPrgElementCompilingData* old = m_compilingData;
    m_compilingData = data;
    if (old && old != data) old->Destroy();
}

// ---- own framed data ----

bool CPrgElement::SaveSelfData(CBaseOutputStream& stream) {
    if (stream.GetFlags() & kStreamFlagWithoutMarks) return true;
    const CPrgElementMarkArray& marks = std::as_const(*this).GetMarks();
    if (marks.GetCount() == 0) {
        // Most elements have no marks: their block, a zero count, is written without a scratch stream.
        static constexpr BYTE kNoMarks[4] = {};
        return stream.WriteBlockHeader(kMarksBlockTag, kNoMarks, sizeof kNoMarks);
    }
    CMMem block;
    CMemoryOutputStream blockStream(block);
    if (!marks.Save(blockStream)) return false;
    return stream.WriteBlockHeader(kMarksBlockTag, block.GetData(), block.GetSize());
}

bool CPrgElement::LoadSelfData(std::int32_t id, std::int32_t, const BYTE* data, std::int64_t length,
                               const WCHAR*) {
    if (id != kMarksBlockTag) return false;
    CMemoryInputStream blockStream(data, length);
    if (m_extras && m_extras->marks) return m_extras->marks->Load(blockStream);
    // Nearly every stored element has a block of no marks: it needs no array.
    if (length >= 4 && LoadWordLe(data) == 0) return true;
    auto marks = std::make_unique<CPrgElementMarkArray>();
    const bool loaded = marks->Load(blockStream);
    if (marks->GetCount() > 0) MakeExtras().marks = std::move(marks);
    return loaded;
}
