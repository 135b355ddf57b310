// The payload form of a whole program that a component program carries packed: its own header and
// keystream state, then every group and element enciphered with the modified keystream, their texts
// keyed by one word that runs through the whole tree. Comments do not travel; the start class stays
// behind unless it asks to go into the component.
#include <utility>

#include "base/attr_words.h"
#include "model/forms/prg_record_codec.h"
#include "model/forms/scrambled_fields.h"
#include "model/prg_doc_data.h"
#include "model/top_group_changes.h"

namespace {

constexpr std::uint32_t kPayloadMagic = 37917991;
constexpr std::int32_t kPayloadVersion = 1;
constexpr std::int32_t kPayloadWord26 = 26;
constexpr std::int32_t kPayloadLanguage = 2052;
constexpr std::int32_t kPayloadWord2 = 2;
// The smallest stored element slot: its omitted flag.
constexpr std::int64_t kMinElementSlotBytes = 4;
// The smallest stored attribute: the value's length, the id and the name's length.
constexpr std::int64_t kMinAttributeBytes = 12;

// The start class goes into the component only when its "@输出到部件" reads as true.
bool IsLeftOut(const CPrgElement& e) {
    // Any other kind, or a class of another name, is carried along. For the start class, a missing
    // attribute has the same effect as one that reads as false.
    if (e.GetKind() != kPrgKindClass || !e.IsSameName(kStartClassName)) return false;
    const CPrgAttribute* record =
        e.FindAttribute(kAttrNameOutputToComponent.text, kAttrNameOutputToComponent.hash);
    return !(record && record->GetBoolValue());
}

// Moves the key on after each stored element by an amount that depends on its index: index 0 adds
// 0, index 3 adds 3 | 24 = 27, and index 8, whose shift is back at 0, adds 8. Unsigned arithmetic
// lets the sum wrap the same way on both sides.
std::uint32_t NextSlotKey(std::uint32_t key, std::int64_t index) {
    const auto i = static_cast<std::uint32_t>(index);
    return key + (i | (i << (index % 8)));
}

// Mixes three header words of an element into the key. Method type 1, modifiers 4 and count 2 give
// 7, shifted to 896; the key's low seven bits stay as they were. A method type of -1 turns into
// all ones before the shift.
std::uint32_t ElementKey(std::uint32_t key, std::uint32_t modifiers, std::int32_t methodType,
                         std::int64_t count) {
    return key ^
           ((static_cast<std::uint32_t>(methodType) ^ modifiers ^ static_cast<std::uint32_t>(count)) << 7);
}

// One level deeper for the life of the object.
struct SaveLevel {
    // A reference to the counter in the context, so nested SaveGroup calls count together and each
    // early return takes its level back.
    int& level;
    explicit SaveLevel(int& counter) : level(++counter) {}
    ~SaveLevel() { --level; }
    SaveLevel(const SaveLevel&) = delete;
    SaveLevel& operator=(const SaveLevel&) = delete;
};

// Asks for every cache line of the bytes.
void FetchBytes(const void* first, std::size_t size) {
    const char* bytes = static_cast<const char*>(first);
    for (std::size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(bytes + offset);
    // The steps of 64 can miss the last line when the bytes do not start on a line boundary: 100
    // bytes from position 60 of a line touch three lines, but offsets 0 and 64 reach only two. The
    // size must not be 0.
    __builtin_prefetch(bytes + size - 1);
}

}  // namespace

class PrgPackedCodec {
public:
    struct Context {
        // One running word for the whole tree, not one for each level. Saving and loading must
        // therefore visit elements and texts in exactly the same order.
        std::uint32_t key;
        // Used by loading only, and may be null.
        const CPrgDocData* interfaceDocument;
        PrgRecordContext records;  // for the depth
        // The writer's level (the top group is level 1), and whether a list lay too deep to be read back.
        int saveLevel = 0;
        bool tooDeep = false;
    };

    static bool SaveGroup(CPrgElementGroup& group, CBaseOutputStream& stream, Context& context);
    static bool SaveElement(CPrgElement& e, CBaseOutputStream& stream, Context& context);
    // What SaveElement reads of the element, asked for while the elements before it are written (the
    // elements of a large program lie far apart in memory): the record first, its name, extras and
    // attribute records once the record has come in.
    static void FetchRecord(const CPrgElement& e) { FetchBytes(&e, sizeof e); }
    static void FetchParts(const CPrgElement& e);
    static bool LoadGroup(CPrgElementGroup& group, CBaseInputStream& stream, Context& context);
    static bool LoadElement(CPrgElement& e, CBaseInputStream& stream, Context& context);
    static bool LoadAttributes(CPrgElement& e, std::int64_t count, CBaseInputStream& stream,
                               Context& context);
};

// Reads fields of the element to find the addresses, which is why it runs one element later than
// FetchRecord. Null pointers do no harm here, since a prefetch is only a hint and does not fault.
void PrgPackedCodec::FetchParts(const CPrgElement& e) {
    __builtin_prefetch(e.GetName());
    __builtin_prefetch(e.m_extras.get());
    if (const std::int64_t count = e.GetAttributeCount())
        FetchBytes(e.GetAttributeAt(0), std::size_t(count) * sizeof(CPrgAttribute));
    for (const CPrgElementGroup* group : e.m_children) __builtin_prefetch(group);
}

// The nesting limit is checked as the walk goes down, not by a walk of its own beforehand: a non-empty
// list below the limit's level, also inside a left-out element, stops the save.
bool PrgPackedCodec::SaveGroup(CPrgElementGroup& group, CBaseOutputStream& stream, Context& context) {
    const std::int64_t count = group.GetCount();
    const SaveLevel level(context.saveLevel);
    // An empty list may lie one level below the limit, as it holds nothing that would go deeper.
    if (count > 0 && level.level > kMaxNestingDepth) {
        context.tooDeep = true;
        return false;
    }
    if (!stream.WriteInt32(static_cast<std::int32_t>(count)) || !group.SaveWithFlags(stream)) return false;
    // The loop asks for records two ahead, starting with index 2, so the first two are asked for
    // here.
    if (count > 0) FetchRecord(*group.GetAt(0));
    if (count > 1) FetchRecord(*group.GetAt(1));
    for (std::int64_t i = 0; i < count; ++i) {
        CPrgElement* e = group.GetAt(i);
        if (i + 2 < count) FetchRecord(*group.GetAt(i + 2));
        if (i + 1 < count) FetchParts(*group.GetAt(i + 1));
        // The step runs from 2 to 9 and starts again every eight slots. LoadGroup makes the same
        // step before it reads the flag; a difference of one byte would garble everything after
        // it.
        stream.AdvanceKeystream(i % 8 + 2);
        const bool leftOut = IsLeftOut(*e);
        // A left-out element still takes up its slot: it is included in the count and uses up an
        // index, but only its flag is written and the key does not move.
        if (!stream.WriteInt32(leftOut ? 1 : 0)) return false;
        if (leftOut) {
            // SaveElement will not descend into this element, so the depth of its children has to
            // be checked here.
            for (const CPrgElementGroup* child : e->m_children)
                if (ExceedsNestingLimit(child, level.level + 1)) {
                    context.tooDeep = true;
                    return false;
                }
            continue;
        }
        // The kind is masked with the key as it stands before NextSlotKey moves it on; the reader
        // unmasks in the same order.
        if (!stream.WriteInt64(static_cast<std::int64_t>(e->GetId())) ||
            !stream.WriteUInt32(static_cast<std::uint32_t>(e->GetKind()) ^ context.key))
            return false;
        context.key = NextSlotKey(context.key, i);
        if (!SaveElement(*e, stream, context)) return false;
    }
    return true;
}

bool PrgPackedCodec::SaveElement(CPrgElement& e, CBaseOutputStream& stream, Context& context) {
    const std::int64_t count = e.GetAttributeCount();
    if (!stream.WriteUInt32(e.m_modifiers) || !stream.WriteInt32(e.m_methodType) ||
        !stream.WriteInt32(static_cast<std::int32_t>(count)) || !stream.WriteInt32(e.GetBlockMark()))
        return false;
    std::uint32_t& key = context.key;
    // The four words above are written without the key, so the reader has them in hand when it
    // makes the same change.
    key = ElementKey(key, e.m_modifiers, e.m_methodType, count);
    // Methods have no value block in the stream at all, not even an empty one. LoadElement makes
    // the same choice from the kind.
    if (e.m_kind != kPrgKindMethod && !WriteScrambledTextBlock(e.GetValueField(), stream, &key)) return false;
    // Uses the key as the value text left it, so this step must stay behind that write. A key of
    // 37 advances the keystream by 37 % 16 + 3 = 8.
    stream.AdvanceKeystream(key % 16 + 3);
    const WCHAR* type = e.GetStoredTypeText();
    if (!WriteScrambledPooledText(&type, stream, &key)) return false;
    for (std::int64_t k = 0; k < count; ++k) {
        const CPrgAttribute* record = e.GetAttributeAt(k);
        // Steps of 3 to 10 by the attribute's index, mirrored in LoadAttributes.
        stream.AdvanceKeystream(k % 8 + 3);
        if (!WriteScrambledTextBlock(record->m_value, stream, &key) || !stream.WriteInt32(record->m_id) ||
            !WriteScrambledText(record->GetName(), stream, &key))
            return false;
    }
    // Other elements write an empty text in this place, so that the reader finds a block here for
    // each element.
    const CCompactText noComment;
    if (!WriteScrambledTextBlock(e.IsEmbeddedCodeLine() ? e.GetLineTextField() : noComment, stream, &key) ||
        !WriteScrambledText(e.GetName(), stream, &key))
        return false;
    for (int which = 0; which < 2; ++which) {
        CPrgElementGroup* group = e.m_children[which];
        // A missing child group and an empty one are stored alike, as 0.
        const bool present = group && !group->IsEmpty();
        if (!stream.WriteInt32(present ? 1 : 0)) return false;
        stream.AdvanceKeystream(which % 5 + 5);
        if (present && !SaveGroup(*group, stream, context)) return false;
    }
    // The element's header comes last, after both child groups, and LoadElement reads it there.
    return e.WriteHeader(stream);
}

bool PrgPackedCodec::LoadGroup(CPrgElementGroup& group, CBaseInputStream& stream, Context& context) {
    RecordDepthGuard depth(context.records, stream);
    if (!depth.Entered()) return false;
    std::int32_t count = 0;
    if (!stream.ReadInt32(&count) || count < 0) return false;
    // The smallest slot is a lone flag of 4 bytes, since left-out elements store nothing more.
    if (!PrgRecordCodec::CheckCount(stream, count, kMinElementSlotBytes) ||
        !group.LoadWithFlags(stream, nullptr))
        return false;
    CMPtrArray read;
    bool ok = true;
    for (std::int32_t i = 0; i < count && ok; ++i) {
        stream.AdvanceKeystream(i % 8 + 2);
        std::int32_t leftOut = 0, kindWord = 0;
        std::int64_t id = 0;
        if (!stream.ReadInt32(&leftOut)) {
            ok = false;
            break;
        }
        // Skips before the key is touched, just as the writer does, while the index still moves
        // on.
        if (leftOut != 0) continue;
        if (!stream.ReadInt64(&id) || !stream.ReadInt32(&kindWord)) {
            ok = false;
            break;
        }
        const auto kind = static_cast<std::int32_t>(static_cast<std::uint32_t>(kindWord) ^ context.key);
        context.key = NextSlotKey(context.key, i);
        // The unmasked kind is the first thing that shows a key out of step, and it must be in
        // range before an element is made from it.
        if (kind < 0 || kind >= kPrgKindCount) {
            ok = false;
            break;
        }
        CPrgElement* e = PrgRecordCodec::MakeElement(kind, static_cast<std::uint64_t>(id), &group);
        // Listed before loading, so that the release below also covers an element that fails
        // partway.
        read.Append(e);
        ok = LoadElement(*e, stream, context);
    }
    if (!ok) {
        PrgRecordCodec::ReleaseElements(read);
        return false;
    }
    // Elements enter the group after the whole list has been read. Child groups are filled inside
    // LoadElement, so inner elements are registered before the ones that hold them.
    PrgRecordCodec::AdoptElements(group, group.GetCount(), read);
    return true;
}

bool PrgPackedCodec::LoadAttributes(CPrgElement& e, std::int64_t count, CBaseInputStream& stream,
                                    Context& context) {
    // Creates all the records first; the loop then fills them in place by index.
    if (!PrgRecordCodec::MakeAttributeRecords(e, count, kMinAttributeBytes, stream)) return false;
    for (std::int64_t k = 0; k < count; ++k) {
        CPrgAttribute* record = e.GetAttributeAt(k);
        stream.AdvanceKeystream(k % 8 + 3);
        if (!ReadScrambledTextBlock(record->m_value, stream, &context.key) ||
            !stream.ReadInt32(&record->m_id) || !ReadScrambledText(record->m_name, stream, &context.key))
            return false;
    }
    // Reported once, after all names and values are in, not for each attribute.
    NoteAttributeChange();
    return true;
}

bool PrgPackedCodec::LoadElement(CPrgElement& e, CBaseInputStream& stream, Context& context) {
    e.NoteNumberingChange();
    std::uint32_t modifiers = 0;
    std::int32_t methodType = 0, count = 0, blockMark = 0;
    if (!stream.ReadUInt32(&modifiers) || !stream.ReadInt32(&methodType) || !stream.ReadInt32(&count) ||
        !stream.ReadInt32(&blockMark))
        return false;
    // Checked before the narrowing cast below, which could turn a large stored word into a
    // plausible method type.
    if (methodType < -1 || methodType > 5 || count < 0 || blockMark < 0 || blockMark > 2) return false;
    e.m_modifiers = modifiers;
    e.m_methodType = static_cast<std::int8_t>(methodType);
    e.SetBlockMark(blockMark);
    std::uint32_t& key = context.key;
    // Must use the words as read, with the same count the writer used, or the texts that follow
    // will not come out.
    key = ElementKey(key, modifiers, methodType, count);
    CCompactText text;
    if (e.m_kind != kPrgKindMethod) {
        if (!ReadScrambledTextBlock(text, stream, &key)) return false;
        // The text is moved out, and the same variable is filled again with the line text further
        // down.
        e.TakeText(&CPrgElementExtras::value, std::move(text));
    }
    stream.AdvanceKeystream(key % 16 + 3);
    const WCHAR* type = nullptr;
    if (!ReadScrambledPooledText(&type, stream, &key)) return false;
    e.TakePooledType(type, HashWideText(type));
    if (!LoadAttributes(e, count, stream, context) || !ReadScrambledTextBlock(text, stream, &key))
        return false;
    e.TakeText(&CPrgElementExtras::lineText, std::move(text));
    if (!ReadScrambledText(e.m_name, stream, &key)) return false;
    if (e.m_group) e.m_group->NoteChange();
    // Positions reported for the full program point at the lines the interface shows.
    if (IsPrgDeclarationKind(e.m_kind) && context.interfaceDocument)
        if (const CPrgElement* shown = context.interfaceDocument->FindElementById(e.m_id))
            e.CopySourcePosition(shown);
    // The two child groups come in the same order as in SaveElement, each behind its own flag.
    for (int which = 0; which < 2; ++which) {
        std::int32_t present = 0;
        if (!stream.ReadInt32(&present)) return false;
        stream.AdvanceKeystream(which % 5 + 5);
        if (present == 0) continue;
        if (!LoadGroup(*e.GetChildGroup(which), stream, context)) return false;
        // A group stored as present can still come back empty: if its only element was left out,
        // its count is 1 but nothing is loaded.
        e.ReleaseEmptyChildGroup(which);
    }
    return e.ReadHeader(stream, nullptr);
}

// ---- the document's payload ----

bool CPrgDocData::SavePackedPayload(CBaseOutputStream& stream) {
    // Everything up to and including the cipher state is written in the clear, because the reader
    // needs it to set up its own. The last word is the number of extension blocks, here 0.
    if (!stream.WriteUInt32(kPayloadMagic) || !stream.WriteInt32(kPayloadVersion) ||
        !stream.WriteInt32(kPayloadWord26) || !stream.WriteInt32(kPayloadLanguage) ||
        !stream.WriteInt32(kPayloadWord2) || !stream.WriteInt32(0))
        return false;
    CipherState state;
    InitRandomRc4State(&state);
    if (!stream.WriteUInt32(state.j) || !stream.WriteUInt32(state.i) || !stream.Write(state.s, 256))
        return false;
    // The starting key is taken from the table as it was just written, before the stream gets to
    // work with the state. LoadPackedPayload derives it from the same eight bytes.
    PrgPackedCodec::Context context{LoadWordLe(state.s) ^ LoadWordLe(state.s + 4), nullptr, {}};
    stream.SetCipherState(&state);
    stream.SetCipherVariant(1);
    bool ok = stream.WriteInt64(static_cast<std::int64_t>(m_idCounter)) && SaveWithFlags(stream) &&
              PrgPackedCodec::SaveGroup(m_topGroup, stream, context);
    // The state is a local variable, so the stream has to let go of it before each return from
    // here on.
    stream.SetCipherState(nullptr);
    // The refusal the writers give for a tree the readers would not take back.
    if (context.tooDeep) {
        CheckNestingForSave(m_topGroup, stream);  // sets the stream's error and its message
        return false;
    }
    // The stream's own error code is asked as well, so an error it has recorded fails the save
    // even if each write reported success.
    return ok && stream.GetErrorCode() == kStreamOk;
}

bool CPrgDocData::LoadPackedPayload(CBaseInputStream& stream, const CPrgDocData* interfaceDocument) {
    // The document is emptied first, so a payload that is refused does not leave the earlier
    // contents.
    Clear();
    CPrgDocLoadScope reading(*this);
    std::uint32_t magic = 0;
    std::int32_t version = 0, word26 = 0, language = 0, word2 = 0, extensions = 0;
    if (!stream.ReadUInt32(&magic) || !stream.ReadInt32(&version) || !stream.ReadInt32(&word26) ||
        !stream.ReadInt32(&language) || !stream.ReadInt32(&word2) || !stream.ReadInt32(&extensions))
        return false;
    // The words 26 and 2 are read for their place in the header but not compared.
    if (magic != kPayloadMagic || version >= 2 || language != kPayloadLanguage || extensions < 0)
        return false;
    CipherState state;
    // RC4 swaps entries of a table that holds each byte value once; a table with duplicates is
    // refused before it is used.
    if (!stream.ReadUInt32(&state.j) || !stream.ReadUInt32(&state.i) || !stream.ReadExact(state.s, 256) ||
        !IsPermutation256(state.s))
        return false;
    PrgPackedCodec::Context context{LoadWordLe(state.s) ^ LoadWordLe(state.s + 4), interfaceDocument, {}};
    stream.SetCipherState(&state);
    stream.SetCipherVariant(1);
    std::int64_t counter = 0;
    // The number of extension blocks stands in the clear header, but the blocks themselves lie
    // behind the cipher state and are passed over with the cipher switched on.
    bool ok = PrgRecordCodec::SkipExtensionBlocks(stream, extensions) && stream.ReadInt64(&counter);
    // Set before the groups are read, because AdoptElements may raise it further for higher ids.
    if (ok) m_idCounter = static_cast<std::uint64_t>(counter);
    ok = ok && LoadWithFlags(stream, nullptr) && PrgPackedCodec::LoadGroup(m_topGroup, stream, context) &&
         CheckTree(false, nullptr);
    // The mark is set after the tree check has passed, so a failed load does not carry it.
    if (ok) m_topGroup.AddFlags(PRG_GROUP_FLAG_PACKED);
    // No statement between setting the state and this line returns early; failures travel in ok,
    // so that the stream does not keep a pointer to the local state.
    stream.SetCipherState(nullptr);
    return ok;
}
