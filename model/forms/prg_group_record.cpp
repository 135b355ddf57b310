// The group record and the element lists of the binary forms, and the deep copy of elements through
// them.
#include <algorithm>

#include "model/forms/prg_record_codec.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr std::uint32_t kGroupRecordMagic = 20151111;
constexpr std::int32_t kGroupRecordVersion = 2;
constexpr std::int32_t kGroupRecordWord26 = 26;
constexpr std::int32_t kGroupRecordLanguage = 2052;
constexpr std::int32_t kGroupRecordWord2 = 2;

// The smallest stored element of a list: its kind and its id.
constexpr std::int64_t kMinListedElementBytes = 12;
// The smallest extension block: its tag and size.
constexpr std::int64_t kMinExtensionBytes = 8;

bool IsElementKind(std::int64_t kind) { return kind >= 0 && kind < kPrgKindCount; }

bool IsDeclarationRunKind(int kind) { return kind == kPrgKindConstant || kind == kPrgKindVariable; }

// The list holds untyped pointers, so the cast is right only while the lists passed in hold
// nothing but CPrgElement pointers.
CPrgElement* ElementAt(const CMPtrArray& elements, std::int64_t i) {
    return static_cast<CPrgElement*>(elements.GetAt(i));
}

// The collapsed-run flag stays only on the first element of a run of two or more.
void FixRunFlags(const CMPtrArray& elements) {
    for (std::int64_t i = 0, n = elements.GetCount(); i < n; ++i) {
        CPrgElement* e = ElementAt(elements, i);
        const int kind = e->GetKind();
        if (!IsDeclarationRunKind(kind)) continue;
        // For kinds variable, variable, constant, method: index 0 may keep its flag, index 1 loses
        // it because its predecessor has the same kind, and index 2 loses it because a method
        // follows. Flags are only cleared here, so a run that was stored open stays open.
        const bool startsRun = (i == 0 || ElementAt(elements, i - 1)->GetKind() != kind) && i + 1 < n &&
                               ElementAt(elements, i + 1)->GetKind() == kind;
        if (!startsRun) e->SetEditFlags(e->GetEditFlags() & ~PRG_EDIT_RUN_COLLAPSED);
    }
}

}  // namespace

// The element is told its group here but does not stand in the group's list until AdoptElements
// inserts it.
CPrgElement* PrgRecordCodec::MakeElement(int kind, std::uint64_t id, CPrgElementGroup* group) {
    return new CPrgElement(kind, id, group);
}

// For elements that were read but not inserted. The list holds bare pointers, so each element must
// be released before the list itself is freed.
void PrgRecordCodec::ReleaseElements(CMPtrArray& elements) {
    for (std::int64_t i = 0, n = elements.GetCount(); i < n; ++i) ElementAt(elements, i)->Release();
    elements.Free();
}

// Hands the elements over to the group: they are inserted, then registered with the document if
// there is one, and the list is emptied without releasing them. The caller must not release them
// afterwards.
void PrgRecordCodec::AdoptElements(CPrgElementGroup& group, std::int64_t insertAt, CMPtrArray& elements) {
    const std::int64_t n = elements.GetCount();
    if (n == 0) return;
    group.InsertElements(insertAt, reinterpret_cast<CPrgElement* const*>(elements.GetBlock()), n);
    if (CPrgDocData* document = group.m_document) {
        for (std::int64_t i = 0; i < n; ++i) {
            CPrgElement* e = ElementAt(elements, i);
            document->RegisterElement(e);
            // Keeps the counter at or above the ids taken in: with the counter at 40, ids 38 and
            // 45 leave it at 45. Ids above kLastIssuedElementId do not move it.
            if (e->GetId() <= kLastIssuedElementId && e->GetId() > document->m_idCounter)
                document->m_idCounter = e->GetId();
        }
    }
    elements.Free();
}

bool PrgRecordCodec::SkipExtensionBlocks(CBaseInputStream& stream, std::int32_t count) {
    // The count is checked against the stream before the loop starts, at 8 bytes for each block.
    if (count < 0 || !CheckCount(stream, count, kMinExtensionBytes)) return false;
    for (std::int32_t k = 0; k < count; ++k) {
        std::int32_t tag = 0, size = 0;
        if (!stream.ReadInt32(&tag) || !stream.ReadInt32(&size)) return false;
        // The tag is not interpreted; a block of any non-negative tag is passed over by its size.
        // A negative tag or size ends the load.
        if (tag < 0 || size < 0 || !stream.SkipDeciphered(size)) return false;
    }
    return true;
}

bool PrgRecordCodec::SaveElements(CPrgElementGroup& group, CBaseOutputStream& stream, std::int64_t first,
                                  std::int64_t count, int k2) {
    const std::int64_t total = group.GetCount();
    // Out-of-range requests are clamped, not refused. With 10 elements, first 7 and count 5 write
    // 3 elements, a count of -1 writes all from first on, and first 12 writes an empty list.
    if (first < 0) first = 0;
    if (first > total) first = total;
    if (count < 0 || count > total - first) count = total - first;
    // The count is masked with XOR but the kinds below by addition, and ReadElementList undoes
    // each in its own way. With k2 = 5, count 3 is stored as 6 and kind 4 as 9.
    if (!stream.WriteInt32(static_cast<std::int32_t>(count) ^ k2)) return false;
    for (std::int64_t i = first; i < first + count; ++i) {
        CPrgElement* e = group.GetAt(i);
        if (!stream.WriteInt32(e->GetKind() + k2) ||
            !stream.WriteInt64(static_cast<std::int64_t>(e->GetId())) || !SaveRecord(*e, stream, k2))
            return false;
    }
    return true;
}

bool PrgRecordCodec::LoadElements(CPrgElementGroup& group, CBaseInputStream& stream, std::int64_t insertAt,
                                  PrgRecordContext& context) {
    // Elements gather in a list of their own, so a record that breaks off halfway leaves the
    // group's list as it was.
    CMPtrArray read;
    if (!ReadElementList(group, stream, context, read)) {
        ReleaseElements(read);
        return false;
    }
    FixRunFlags(read);
    AdoptElements(group, insertAt, read);
    return true;
}

// Appends to whatever the list already holds, which lets CopyElementsFrom collect several batches
// in it. On false the list may end in a half-loaded element, and the caller has to release
// everything in it.
bool PrgRecordCodec::ReadElementList(CPrgElementGroup& group, CBaseInputStream& stream, PrgRecordContext& context,
                                     CMPtrArray& read) {
    RecordDepthGuard depth(context, stream);
    if (!depth.Entered()) return false;
    std::int32_t word = 0;
    if (!stream.ReadInt32(&word)) return false;
    const std::int32_t count = word ^ context.k2;
    if (count < 0 || !CheckCount(stream, count, kMinListedElementBytes)) return false;
    const bool declarationsOnly = (stream.GetFlags() & kStreamFlagDeclarationsOnly) != 0;
    CPrgDocData* document = group.m_document;
    // Counts the items already held as well: 3 held and 5 to come ask for room for 8. The step is
    // only ever raised here, so the larger one set by CopyElementsFrom survives its smaller
    // batches.
    const std::int64_t listBytes = (read.GetCount() + std::max<std::int64_t>(count, 1)) * CMPtrArray::kItemSize;
    if (read.GetStep() < listBytes) read.SetStep(listBytes);  // one block for the list
    bool ok = true;
    for (std::int32_t i = 0; i < count && ok; ++i) {
        std::int32_t kindWord = 0;
        std::int64_t storedId = 0;
        if (!stream.ReadInt32(&kindWord) || !stream.ReadInt64(&storedId)) {
            ok = false;
            break;
        }
        // Subtracted in 64 bits, because a stored word near the lower end of the 32-bit range
        // minus k2 would overflow an int. The range check then sees the true difference.
        const std::int64_t kind = std::int64_t{kindWord} - context.k2;
        if (!IsElementKind(kind)) {
            ok = false;
            break;
        }
        // The record still has to be read in full, children included, so that the stream stands at
        // the next element.
        if (declarationsOnly && (kind == kPrgKindTextLine || kind == kPrgKindStatement)) {
            // Read and dropped; belonging to no group, it enters no id map and asks no callback.
            CPrgElement* scratch =
                MakeElement(static_cast<int>(kind), static_cast<std::uint64_t>(storedId), nullptr);
            // The depth is carried over although the callback is not, so that dropped elements
            // count toward the same nesting limit.
            PrgRecordContext plain{context.k2, nullptr, nullptr, context.depth};
            ok = LoadWithChildren(*scratch, stream, plain);
            scratch->Release();
            continue;
        }
        // The callback, if there is one, has the first say and may replace the id through the
        // pointer. Without it, a stored id of 0 gets a new one from the document, and any other id
        // is kept.
        std::uint64_t id = static_cast<std::uint64_t>(storedId);
        if (context.idCallback)
            context.idCallback(nullptr, id, &id, context.user);
        else if (id == 0 && document)
            id = document->NextElementId();
        CPrgElement* e = MakeElement(static_cast<int>(kind), id, &group);
        // Appended before its contents are read, so that the caller's release also reaches an
        // element whose loading fails.
        read.Append(e);
        // The second callback comes once the element and its children are complete. It gets the
        // stored id, not the replaced one, and a false result stops the load.
        ok = LoadWithChildren(*e, stream, context) &&
             (!context.idCallback ||
              context.idCallback(e, static_cast<std::uint64_t>(storedId), nullptr, context.user));
    }
    return ok;
}

// ---- the group's operations ----

bool CPrgElementGroup::SaveToStream(CBaseOutputStream& stream, std::int64_t count) {
    // The five header words are written unmasked. The flags and the elements follow in the order
    // LoadFromStream takes them, and k2 comes from the document on both sides.
    return stream.WriteUInt32(kGroupRecordMagic) && stream.WriteInt32(kGroupRecordVersion) &&
           stream.WriteInt32(kGroupRecordWord26) && stream.WriteInt32(kGroupRecordLanguage) &&
           stream.WriteInt32(kGroupRecordWord2) && SaveWithFlags(stream) &&
           PrgRecordCodec::SaveElements(*this, stream, 0, count, RecordK2(m_document));
}

bool CPrgElementGroup::LoadFromStream(CBaseInputStream& stream, const WCHAR* context) {
    // The old elements go before the header is looked at, so a refused record does not bring them
    // back.
    RemoveElements(0, GetCount());
    std::uint32_t magic = 0;
    std::int32_t version = 0, word26 = 0, language = 0, word2 = 0;
    if (!stream.ReadUInt32(&magic) || !stream.ReadInt32(&version) || !stream.ReadInt32(&word26) ||
        !stream.ReadInt32(&language))
        return false;
    // Older versions are accepted and newer ones refused. The word 26 is read to keep the position
    // but not compared.
    if (magic != kGroupRecordMagic || version > kGroupRecordVersion || language != kGroupRecordLanguage)
        return false;
    // A version 1 header ends after the language word; reading one more there would shift
    // everything that follows.
    if (version >= 2 && !stream.ReadInt32(&word2)) return false;
    if (!LoadWithFlags(stream, context)) return false;
    // Nesting is counted from where this group sits in its tree, not from zero.
    PrgRecordContext records{RecordK2(m_document), nullptr, nullptr, GetNestingLevel(m_parent)};
    return PrgRecordCodec::LoadElements(*this, stream, 0, records);
}

bool CPrgElementGroup::SaveElements(CBaseOutputStream& stream, std::int64_t first, std::int64_t count) {
    return PrgRecordCodec::SaveElements(*this, stream, first, count, RecordK2(m_document));
}

bool CPrgElementGroup::LoadElements(CBaseInputStream& stream, std::int64_t insertAt,
                                    ElementIdCallback idCallback, void* user) {
    PrgRecordContext context{RecordK2(m_document), idCallback, user, GetNestingLevel(m_parent)};
    return PrgRecordCodec::LoadElements(*this, stream, insertAt, context);
}

// Both sides use the plain form, whatever documents the groups are in. The source is written and read
// back a batch of elements at a time through one image buffer: a copy of any size then touches a buffer
// that stays in the cache, instead of a fresh image as large as the whole run. Every batch is read before
// any element is inserted, so a failure still inserts nothing.
bool CPrgElementGroup::CopyElementsFrom(CPrgElementGroup* source, std::int64_t count,
                                        std::int64_t destinationIndex, ElementIdCallback idCallback,
                                        void* user) {
    // Nothing to copy counts as success.
    if (!source || source->IsEmpty() || count <= 0) return true;
    constexpr std::int64_t kBatchElements = 512;
    count = std::min(count, source->GetCount());
    // Counted from this group's own level, so that a copy cannot take the tree past the nesting limit.
    PrgRecordContext context{0, idCallback, user, GetNestingLevel(m_parent)};
    CMPtrArray read;
    read.SetStep(count * CMPtrArray::kItemSize);  // one block for the whole run
    CMMem image;
    image.SetStep(4096);
    // A run of 1200 elements goes in batches of 512, 512 and 176. The source's indexes stay put
    // meanwhile, even if it is this same group, because insertion waits until the loop is done.
    for (std::int64_t first = 0; first < count; first += kBatchElements) {
        image.EmptyKeepingBlock();
        CMemoryOutputStream out(image);
        const std::int64_t batch = std::min(kBatchElements, count - first);
        // The stream must be flushed before the image is read back below. A k2 of 0 leaves counts
        // and kinds unmasked, matching the 0 in the context.
        if (!PrgRecordCodec::SaveElements(*source, out, first, batch, 0) || !out.Flush()) {
            PrgRecordCodec::ReleaseElements(read);
            return false;
        }
        CMemoryInputStream in(image.GetData(), image.GetSize());
        if (!PrgRecordCodec::ReadElementList(*this, in, context, read)) {
            PrgRecordCodec::ReleaseElements(read);
            return false;
        }
    }
    // Done once over the whole run, not for each batch: a run of variables starting at index 511
    // would otherwise look like a single one at the end of its batch and lose its flag.
    FixRunFlags(read);
    PrgRecordCodec::AdoptElements(*this, destinationIndex, read);
    return true;
}
