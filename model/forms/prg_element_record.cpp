// The element and attribute records of the binary forms: the record body with its keyed texts and
// attribute records, the attribute identifier block, the whole record with edit state and children,
// and the copies of one element's record through memory.
#include <cstring>
#include <new>
#include <utility>

#include "model/forms/prg_record_codec.h"
#include "model/forms/scramble_constants.h"
#include "model/forms/scrambled_fields.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/top_group_changes.h"

namespace {

// Block tags of the attribute identifier frame (k2 is added to each).
constexpr std::int32_t kAttributeIdsTag = 0x10000001;
// The records' flag words, written only when one is set. Readers that do not know the block skip it.
constexpr std::int32_t kAttributeFlagsTag = 0x10000011;

// The smallest stored attribute record: the hash and the lengths of name and value.
constexpr std::int64_t kMinAttributeRecordBytes = 12;

// Tests the value after k2 is XORed out: a component record stores -1 as -2, and LoadRecord turns
// it back before asking.
bool IsMethodTypeValue(std::int32_t type) { return type >= -1 && type <= 5; }

// Save and load must both pass the plain values, before k2 is mixed in. The shift leaves only the
// low 16 bits of the mix in the key, or 15 when k2 is 1: modifiers 4, method type 1 and count 2
// mix to 7, which gives 0x70000 or 0xE0000.
std::uint32_t RecordKey(int k2, std::uint32_t modifiers, std::int32_t methodType, std::int64_t count,
                        std::uint32_t typeHash, std::uint32_t nameHash) {
    const std::uint32_t mixed =
        modifiers ^ static_cast<std::uint32_t>(methodType) ^ static_cast<std::uint32_t>(count);
    return (k2 ? kRecordKeyKind2 : kRecordKeyKind0) ^ (mixed << (16 + k2)) ^ typeHash ^ nameHash;
}

}  // namespace

// The attribute identifier frame of one element: one int32 per attribute record, in record order, and
// the records' flag words when any is set.
class CPrgElementSelfDataSerialize : public IObjectSerialize {
public:
    CPrgElementSelfDataSerialize(CPrgElement& element, int k2) : m_element(element), m_k2(k2) {}

    // An element without attributes still gets an empty identifier block, because LoadRecord
    // refuses a record for which HaveIds stays false. The flags are gathered in the same pass,
    // since only its end tells whether one of them is set.
    bool SaveSelfData(CBaseOutputStream& stream) override {
        const std::int64_t count = m_element.GetAttributeCount();
        CMMem ids, flags;
        bool anyFlags = false;
        for (std::int64_t i = 0; i < count; ++i) {
            const CPrgAttribute* record = m_element.GetAttributeAt(i);
            StoreWordLe(ids.AppendSpace(4, false), static_cast<std::uint32_t>(record->GetId()));
            StoreWordLe(flags.AppendSpace(4, false), record->GetFlags());
            anyFlags = anyFlags || record->GetFlags() != 0;
        }
        if (!stream.WriteBlockHeader(kAttributeIdsTag + m_k2, ids.GetData(), ids.GetSize())) return false;
        return !anyFlags ||
               stream.WriteBlockHeader(kAttributeFlagsTag + m_k2, flags.GetData(), flags.GetSize());
    }

    // The attribute records must already exist, as the block's length is checked against their
    // number and the values go in by position: two records need exactly 8 bytes. Adding k2 to the
    // tag keeps a component's identifier block from matching in a plain record, 0x10000002 against
    // 0x10000001.
    bool LoadSelfData(std::int32_t id, std::int32_t, const BYTE* data, std::int64_t length,
                      const WCHAR*) override {
        const std::int64_t count = m_element.GetAttributeCount();
        if (length != count * 4) return false;
        if (id == kAttributeIdsTag + m_k2) {
            for (std::int64_t i = 0; i < count; ++i)
                m_element.GetAttributeAt(i)->SetId(static_cast<std::int32_t>(LoadWordLe(data + 4 * i)));
            m_haveIds = true;
            return true;
        }
        if (id == kAttributeFlagsTag + m_k2) {
            for (std::int64_t i = 0; i < count; ++i)
                m_element.GetAttributeAt(i)->SetFlags(LoadWordLe(data + 4 * i));
            return true;
        }
        return false;
    }

    bool HaveIds() const { return m_haveIds; }

private:
    CPrgElement& m_element;
    int m_k2;
    bool m_haveIds = false;
};

// ---- attribute records ----

bool CPrgAttribute::SaveToStream(CBaseOutputStream& stream) const {
    // The name hash goes ahead of the name because the reader derives the key from it. The same
    // key then serves name and value, and its state between them decides a skip of 3 to 18
    // keystream bytes, so LoadFromStream must handle the key in exactly the same order.
    std::uint32_t key = GetNameHash() ^ kRecordKeyAttribute;
    if (!stream.WriteUInt32(GetNameHash()) || !WriteScrambledText(GetName(), stream, &key)) return false;
    stream.AdvanceKeystream(key % 16 + 3);
    return WriteScrambledTextBlock(m_value, stream, &key);
}

bool CPrgAttribute::LoadFromStream(CBaseInputStream& stream) {
    std::uint32_t hash = 0;
    if (!stream.ReadUInt32(&hash)) return false;
    std::uint32_t key = hash ^ kRecordKeyAttribute;
    if (!ReadScrambledText(m_name, stream, &key)) return false;
    if (m_name.GetHash() != hash) return RefuseMalformed(stream);
    NoteAttributeChange();
    stream.AdvanceKeystream(key % 16 + 3);
    return ReadScrambledTextBlock(m_value, stream, &key);
}

// ---- the codec ----

bool RefuseMalformed(CBaseStream& stream) {
    if (stream.GetErrorCode() == kStreamOk) stream.SetErrorCode(kStreamMalformed);
    return false;
}

// A null document and the text kind give 0 too. The result is XORed into method types and presence
// words, added to counts and block tags, and changes the record key and the keystream skips.
int RecordK2(const CPrgDocData* document) {
    return document && document->GetKind() == kPrgDocKindComponent ? 1 : 0;
}

RecordDepthGuard::RecordDepthGuard(PrgRecordContext& context, CBaseStream& stream)
    : m_context(context), m_entered(++context.depth <= kMaxNestingDepth) {
    if (!m_entered) RefuseMalformed(stream);
}

// Dividing avoids the overflow that count * minimumBytes could reach. With 100 bytes left and 12
// per record, 8 records are accepted and 9 refused. A negative count passes, so LoadRecord tests
// for that first.
bool PrgRecordCodec::CheckCount(CBaseInputStream& stream, std::int64_t count, std::int64_t minimumBytes) {
    if (count <= stream.GetRemainingBytes() / minimumBytes) return true;
    return RefuseMalformed(stream);
}

// The records are all created before the first is read, so the checks have to come first: a
// damaged count would otherwise allocate records the stream cannot fill.
bool PrgRecordCodec::MakeAttributeRecords(CPrgElement& element, std::int64_t count, std::int64_t minimumBytes,
                                          CBaseInputStream& stream) {
    if (count > kMaxAttributeCount || !CheckCount(stream, count, minimumBytes))
        return RefuseMalformed(stream);
    for (std::int64_t i = 0; i < count; ++i) element.InsertAttributeAt(i);
    return true;
}

// The fixed fields come first because the reader needs both hashes, the modifiers, the method type
// and the count to build the key for the texts. SaveRecordToMemory uses this method alone, so
// whatever a record copy must carry belongs here and not in SaveRecord.
bool PrgRecordCodec::SaveRecordBody(CPrgElement& e, CBaseOutputStream& stream, int k2) {
    const std::int64_t count = e.GetAttributeCount();
    const bool memoryCopy = (stream.GetFlags() & kStreamFlagMemoryCopy) != 0;
    const std::uint32_t typeHash = e.GetDataTypeHash(), nameHash = e.GetNameHash();
    if (!stream.WriteInt32(e.m_methodType ^ k2) || !stream.WriteUInt32(e.m_modifiers) ||
        !stream.WriteUInt32(typeHash) || !stream.WriteUInt32(nameHash) ||
        !stream.WriteInt32(static_cast<std::int32_t>(count + k2)))
        return false;
    // Only memory copies carry this word, so the writing and the reading stream need the same
    // flag; otherwise the type text would be read four bytes off.
    if (memoryCopy && !stream.WriteInt32(static_cast<std::int32_t>(e.m_textFormLine))) return false;
    std::uint32_t key = RecordKey(k2, e.m_modifiers, e.m_methodType, count, typeHash, nameHash);
    const WCHAR* type = e.GetStoredTypeText();
    if (!WriteScrambledPooledText(&type, stream, &key)) return false;
    // With k2 = 1 and key % 32 = 5 this skips 8 + 5 + 7 = 20 bytes.
    stream.AdvanceKeystream(k2 * 8 + key % 32 + 7);
    if (!WriteScrambledTextBlock(e.GetValueField(), stream, &key)) return false;
    // Each attribute derives its own key from its own name hash, so this record's key passes over
    // them unchanged to the element's name.
    for (std::int64_t i = 0; i < count; ++i)
        if (!e.GetAttributeAt(i)->SaveToStream(stream)) return false;
    if (!WriteScrambledText(e.GetName(), stream, &key) ||
        !WriteScrambledTextBlock(e.GetLineTextField(), stream, &key))
        return false;
    if (e.m_kind == kPrgKindStatement) {
        CPrgElementGroup* operands = e.m_children[0];
        const bool present = operands && !operands->IsEmpty();
        // For a component the word is 0 when operands follow and 1 when none do.
        if (!stream.WriteInt32((present ? 1 : 0) ^ k2)) return false;
        if (present && !SaveElements(*operands, stream, 0, operands->GetCount(), k2)) return false;
    }
    CPrgElementSelfDataSerialize identifiers(e, k2);
    return identifiers.WriteHeader(stream);
}

// The element is reset before anything is read and its fields are filled as they arrive, so after
// a false return it is partly filled and no longer holds its old record.
bool PrgRecordCodec::LoadRecord(CPrgElement& e, CBaseInputStream& stream, PrgRecordContext& context) {
    e.NoteNumberingChange();
    const int k2 = context.k2;
    e.ResetStatement();
    std::int32_t methodWord = 0, countWord = 0;
    std::uint32_t modifiers = 0, typeHash = 0, nameHash = 0;
    if (!stream.ReadInt32(&methodWord) || !stream.ReadUInt32(&modifiers) || !stream.ReadUInt32(&typeHash) ||
        !stream.ReadUInt32(&nameHash) || !stream.ReadInt32(&countWord))
        return false;
    const std::int32_t methodType = methodWord ^ k2;
    // Widened before k2 is taken off, so that the smallest int32 cannot overflow.
    const std::int64_t count = std::int64_t{countWord} - k2;
    if (!IsMethodTypeValue(methodType) || count < 0) return false;
    if (stream.GetFlags() & kStreamFlagMemoryCopy) {
        std::int32_t line = 0;
        if (!stream.ReadInt32(&line) || line < 0) return false;
        e.m_textFormLine = line;
    }
    e.m_methodType = static_cast<std::int8_t>(methodType);
    e.m_modifiers = modifiers;
    std::uint32_t key = RecordKey(k2, modifiers, methodType, count, typeHash, nameHash);
    const WCHAR* type = nullptr;
    if (!ReadScrambledPooledText(&type, stream, &key)) return false;
    e.TakePooledType(type, typeHash);
    if (HashWideText(type) != typeHash) return RefuseMalformed(stream);
    stream.AdvanceKeystream(k2 * 8 + key % 32 + 7);
    CCompactText text;
    if (!ReadScrambledTextBlock(text, stream, &key)) return false;
    e.TakeText(&CPrgElementExtras::value, std::move(text));
    if (!MakeAttributeRecords(e, count, kMinAttributeRecordBytes, stream)) return false;
    for (std::int64_t i = 0; i < count; ++i)
        if (!e.GetAttributeAt(i)->LoadFromStream(stream)) return false;
    if (!ReadScrambledText(e.m_name, stream, &key)) return false;
    if (e.GetNameHash() != nameHash) return RefuseMalformed(stream);
    if (e.m_group) e.m_group->NoteChange();
    if (!ReadScrambledTextBlock(text, stream, &key)) return false;
    e.TakeText(&CPrgElementExtras::lineText, std::move(text));
    e.UpdateEmbeddedBlockMark();
    if (e.m_kind == kPrgKindStatement) {
        std::int32_t presence = 0;
        if (!stream.ReadInt32(&presence)) return false;
        if (presence != k2) {
            if (!LoadElements(*e.GetChildGroup(0), stream, 0, context)) return false;
            e.ReleaseEmptyChildGroup(0);
        }
    }
    CPrgElementSelfDataSerialize identifiers(e, k2);
    // A readable header may still lack the identifier block, or hold one of the wrong length; the
    // attributes would then be without their stored ids, so the record is refused.
    return identifiers.ReadHeader(stream, nullptr) && identifiers.HaveIds();
}

// The edit flags, the edit info words and the child groups follow the body, each group behind a
// presence word. withBlock matters only for statements: false leaves out their group 1 and writes
// the word for an absent group in its place.
bool PrgRecordCodec::SaveRecord(CPrgElement& e, CBaseOutputStream& stream, int k2, bool withBlock) {
    if (!e.WriteHeader(stream) || !SaveRecordBody(e, stream, k2) || !stream.WriteUInt32(e.m_editFlags))
        return false;
    const std::uint32_t* editInfo = std::as_const(e).GetEditInfo();
    for (int i = 0; i < kPrgEditInfoWords; ++i)
        if (!stream.WriteUInt32(editInfo[i])) return false;
    for (int which = 0; which < 2; ++which) {
        if (which == 0 && e.m_kind == kPrgKindStatement) continue;  // the body carries the operands
        CPrgElementGroup* group = e.m_children[which];
        const bool present = group && !group->IsEmpty() && (withBlock || e.m_kind != kPrgKindStatement);
        if (!stream.WriteInt32((present ? 1 : 0) ^ k2)) return false;
        if (present && !SaveElements(*group, stream, 0, group->GetCount(), k2)) return false;
    }
    return true;
}

namespace {

bool HasLineFeed(const WCHAR* text) {
    for (; *text; ++text)
        if (*text == u'\n') return true;
    return false;
}

// The edit-state bits that the element read cannot use.
std::uint32_t NormalEditFlags(const CPrgElement& e, std::uint32_t flags) {
    // The tests need the attributes, line text and child groups in place, so LoadWithChildren
    // calls this last. With fewer than two attributes, PRG_EDIT_ONE_ROW survives only on an
    // element that is neither text line nor statement and whose line text has a line feed.
    const int kind = e.GetKind();
    if (e.GetAttributeCount() < 2 &&
        (kind == kPrgKindTextLine || kind == kPrgKindStatement || !HasLineFeed(e.GetLineText())))
        flags &= ~PRG_EDIT_ONE_ROW;
    if ((kind == kPrgKindClass || kind == kPrgKindMethod) && !e.HasChildrenInGroup(0) &&
        !e.HasChildrenInGroup(1))
        flags &= ~PRG_EDIT_FOLDED;
    if (kind != kPrgKindStatement || e.IsInParentGroup0()) flags &= ~PRG_EDIT_BLOCK_COLLAPSED;
    return flags;
}

}  // namespace

bool PrgRecordCodec::LoadWithChildren(CPrgElement& e, CBaseInputStream& stream, PrgRecordContext& context) {
    if (!e.ReadHeader(stream, nullptr) || !LoadRecord(e, stream, context)) return false;
    if (!stream.ReadUInt32(&e.m_editFlags)) return false;
    std::uint32_t editInfo[kPrgEditInfoWords];
    for (std::uint32_t& word : editInfo)
        if (!stream.ReadUInt32(&word)) return false;
    e.SetEditInfoWords(editInfo);
    const bool declarationsOnly = (stream.GetFlags() & kStreamFlagDeclarationsOnly) != 0;
    for (int which = 0; which < 2; ++which) {
        if (which == 0 && e.m_kind == kPrgKindStatement) continue;
        std::int32_t presence = 0;
        if (!stream.ReadInt32(&presence)) return false;
        if (presence == context.k2) continue;
        if (which == 1 && e.m_kind == kPrgKindMethod && declarationsOnly) {
            // The body is read and dropped: its elements belong to no document.
            auto* scratch = new CPrgElementGroup(nullptr, &e);
            // The body has no stored length to jump by, and later records depend on the keystream
            // position, so it is read in full. The scratch group is released before the result is
            // tested, so that a failed read lets go of it too.
            bool read = LoadElements(*scratch, stream, 0, context);
            scratch->Release();
            if (!read) return false;
            continue;
        }
        if (!LoadElements(*e.GetChildGroup(which), stream, 0, context)) return false;
        e.ReleaseEmptyChildGroup(which);
    }
    e.m_editFlags = NormalEditFlags(e, e.m_editFlags);
    return true;
}

// ---- the element's operations ----

bool CPrgElement::SaveRecord(CBaseOutputStream& stream) {
    return PrgRecordCodec::SaveRecord(*this, stream, RecordK2(GetDocument()));
}

bool CPrgElement::LoadWithChildren(CBaseInputStream& stream, ElementIdCallback idCallback, void* user) {
    // The context starts from the element's own nesting level, so the depth limit counts from the
    // top of the tree even when a single element is loaded into it.
    PrgRecordContext context{RecordK2(GetDocument()), idCallback, user, GetNestingLevel(this)};
    return PrgRecordCodec::LoadWithChildren(*this, stream, context);
}

bool CPrgElement::SaveRecordBody(CBaseOutputStream& stream) {
    return PrgRecordCodec::SaveRecordBody(*this, stream, RecordK2(GetDocument()));
}

bool CPrgElement::LoadRecord(CBaseInputStream& stream, ElementIdCallback idCallback, void* user) {
    PrgRecordContext context{RecordK2(GetDocument()), idCallback, user, GetNestingLevel(this)};
    return PrgRecordCodec::LoadRecord(*this, stream, context);
}

// Copies of a record through memory always use the plain form, whatever documents the elements are in.
bool CPrgElement::SaveRecordToMemory(CMMem& out) {
    out.SetSize(0);
    CMemoryOutputStream stream(out);
    return PrgRecordCodec::SaveRecordBody(*this, stream, 0) && stream.Flush();
}

bool CPrgElement::LoadRecordFromMemory(const void* data, std::int64_t length) {
    CMemoryInputStream stream(data, length);
    PrgRecordContext context{0, nullptr, nullptr, GetNestingLevel(this)};
    return PrgRecordCodec::LoadRecord(*this, stream, context);
}

// The copy carries the record body only, operands included, but not the edit flags, the edit info
// or a statement's block. The kinds must match because the body has an operand word just for
// statements.
bool CPrgElement::AssignRecordFrom(CPrgElement* other) {
    if (!other || other->m_kind != m_kind) return false;
    CMMem record;
    return other->SaveRecordToMemory(record) && LoadRecordFromMemory(record.GetData(), record.GetSize());
}

void CPrgElement::ChangeId(std::uint64_t id) {
    if (id == m_id) return;
    CPrgDocData* document = GetDocument();
    // The element leaves the document's register while it still has the old id and enters it again
    // under the new one; changing m_id first could leave the old entry behind.
    if (document) document->UnregisterElement(this);
    m_id = id;
    if (document) document->RegisterElement(this);
}
