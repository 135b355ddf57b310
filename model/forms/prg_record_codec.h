// The element, group and attribute records of the binary forms, shared by binary documents, component
// programs and the model's copies of elements through memory. Readers take their input as hostile:
// counts are checked against what remains and against caps, and trees nest at most kMaxNestingDepth deep.
#pragma once

#include <cstdint>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "model/nesting_limit.h"
#include "model/prg_element_group.h"

class CPrgDocData;
class CPrgElement;

// A stream flag of the writers: no element writes its marks (copies that leave the document).
inline constexpr std::uint32_t kStreamFlagWithoutMarks = 4;

// More attribute records on one element are refused (stream error -6).
inline constexpr std::int64_t kMaxAttributeCount = 65536;

// 1 for the records of a component program's document, else 0: it enters several fields.
int RecordK2(const CPrgDocData* document);

// Sets stream error -6 unless an error is set already; false.
bool RefuseMalformed(CBaseStream& stream);

// Little-endian 32-bit words in byte blocks.
inline std::uint32_t LoadWordLe(const BYTE* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline void StoreWordLe(BYTE* p, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<BYTE>(v >> (8 * k));
}

// What a reader carries down the tree.
struct PrgRecordContext {
    int k2 = 0;
    ElementIdCallback idCallback = nullptr;
    void* user = nullptr;
    int depth = 0;
};

// Counts one more level of nesting for the life of the object; Entered is false past the limit, after
// setting stream error -6.
class RecordDepthGuard {
public:
    RecordDepthGuard(PrgRecordContext& context, CBaseStream& stream);
    ~RecordDepthGuard() { --m_context.depth; }
    RecordDepthGuard(const RecordDepthGuard&) = delete;
    RecordDepthGuard& operator=(const RecordDepthGuard&) = delete;
    bool Entered() const { return m_entered; }

private:
    PrgRecordContext& m_context;
    bool m_entered;
};

// The record readers and writers, with the k2 of the form given explicitly.
class PrgRecordCodec {
public:
    static bool SaveElements(CPrgElementGroup& group, CBaseOutputStream& stream, std::int64_t first,
                             std::int64_t count, int k2);
    // withBlock false writes a statement without its block (as if it had none).
    static bool SaveRecord(CPrgElement& element, CBaseOutputStream& stream, int k2, bool withBlock = true);
    static bool SaveRecordBody(CPrgElement& element, CBaseOutputStream& stream, int k2);

    static bool LoadElements(CPrgElementGroup& group, CBaseInputStream& stream, std::int64_t insertAt,
                             PrgRecordContext& context);
    // Reads an element list and appends its elements, made for the group but not inserted, to read; false
    // when the list cannot be read (what was made stays in read for the caller to release).
    static bool ReadElementList(CPrgElementGroup& group, CBaseInputStream& stream, PrgRecordContext& context,
                                CMPtrArray& read);
    static bool LoadWithChildren(CPrgElement& element, CBaseInputStream& stream, PrgRecordContext& context);
    static bool LoadRecord(CPrgElement& element, CBaseInputStream& stream, PrgRecordContext& context);

    // A list of elements made by a reader and not yet in a group: one reference each.
    static void ReleaseElements(CMPtrArray& elements);
    // Inserts the elements read for a group and enters them in its document's id map, raising the
    // document's id counter to the largest issuable id among them.
    static void AdoptElements(CPrgElementGroup& group, std::int64_t insertAt, CMPtrArray& elements);
    // Makes the attribute records of an element that a reader fills: count zeroed records.
    static bool MakeAttributeRecords(CPrgElement& element, std::int64_t count, std::int64_t minimumBytes,
                                     CBaseInputStream& stream);
    // A new element of the group that no group lists yet.
    static CPrgElement* MakeElement(int kind, std::uint64_t id, CPrgElementGroup* group);
    // Skips the extension blocks of a stored form (tag and size, then the bytes), deciphering as it goes.
    static bool SkipExtensionBlocks(CBaseInputStream& stream, std::int32_t count);
    // Refuses a count of items of at least minimumBytes each that the stream cannot hold (error -6).
    static bool CheckCount(CBaseInputStream& stream, std::int64_t count, std::int64_t minimumBytes);

    // Copies made in memory, without a stored form, of what the records carry (prg_doc_copy.cpp).
    // Appends to the target copies of the source's elements under the same ids: records, stored marks,
    // edit state, source lines and non-empty child groups, entered in the target document's id map.
    static void CopyElements(const CPrgElementGroup& source, CPrgElementGroup& target);
    // Empties the copy, then gives it the source's tree, id counter, options and flags.
    static void CopyDocumentTree(const CPrgDocData& source, CPrgDocData& copy);
};
