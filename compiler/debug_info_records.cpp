// The document and generated-file records of the debug information and their stored form.
#include "compiler/debug_info_records.h"

#include <algorithm>

#include "base/file_name_parts.h"
#include "base/hashed_text.h"
#include "model/stored_text.h"
#include "port/wide_crt.h"

namespace {

// A stored int32 that must be 0 or 1; the reader takes only 1 as true.
bool ReadFlag(CBaseInputStream& stream, bool* flag) {
    std::int32_t value = 0;
    if (!stream.ReadInt32(&value)) return false;
    *flag = value == 1;
    return true;
}

// Writes the least significant byte first whatever the byte order of the machine, so line entries
// can go to the stream as they lie in memory. The value 0x0102 becomes the bytes 02 01 and six
// zeros.
void PutUInt64(BYTE* p, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
}

std::uint64_t GetUInt64(const BYTE* p) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

}  // namespace

// The key keeps only a pointer for the name, so the path must outlive it. The hash is taken from
// the name member, which works because the struct declares name before hash; swapping the two
// declarations would hash an unset pointer.
CDocNameKey::CDocNameKey(const WCHAR* path)
    : name(GetFileNamePart(path ? path : u"")), hash(HashWideTextNoCase(name)) {}

// The hash is stored as given and not checked against the name, so the caller must pass the one
// made from that name; with another, Matches would refuse the right text.
void CDocName::Set(const WCHAR* name, std::uint32_t nameHash) {
    if (IsEmptyText(name))
        text.Free();
    else
        text.Assign(name);
    hash = nameHash;
}

bool CDocName::Matches(const WCHAR* name, std::uint32_t nameHash) const {
    return hash == nameHash && _wcsicmp(text.GetText(), name ? name : u"") == 0;
}

bool CDocName::Save(CBaseOutputStream& stream) const {
    return WriteStoredText(stream, text) && stream.WriteUInt32(hash);
}

// The stored hash is taken over without being computed again. A change to the hash function would
// therefore stop records of older files from matching keys made now.
bool CDocName::Load(CBaseInputStream& stream) {
    return ReadStoredText(stream, text) && stream.ReadUInt32(&hash);
}

// ---- one program document ----

CPrgDebugInfo::CPrgDebugInfo(std::int64_t bucketCount)
    : m_outNames(&m_pool, bucketCount),
      m_altNames(&m_pool, bucketCount),
      m_nameIds(&m_pool, kDebugMapCompileBuckets) {}

// The maps hold offsets into the pool, so they are emptied together with it; an entry left behind
// would point at whatever text is appended next.
void CPrgDebugInfo::ClearNames() {
    m_outNames.RemoveAll();
    m_altNames.RemoveAll();
    m_nameIds.RemoveAll();
    m_pool.Clear();
}

const WCHAR* CPrgDebugInfo::TextAt(std::int32_t offset) const {
    const WCHAR* text = m_pool.TextAt(offset);
    return text ? text : u"";
}

// The pool offset links both directions. If the name of element 7 lands at offset 40, the first
// map gets 7 to 40 and the name map 40 to 7. The alternative name is not entered in the name map
// here; callers that want it found by name use AddOutNameForId.
void CPrgDebugInfo::RecordElementNames(std::uint64_t id, const WCHAR* outName, const WCHAR* altName) {
    const std::int32_t offset = m_pool.Append(outName);
    m_outNames.SetAt(id, offset);
    m_nameIds.SetAt(offset, id);
    if (!IsEmptyText(altName)) m_altNames.SetAt(id, m_pool.Append(altName));
}

// Only the name map changes, so one id can be found under several names while GetOutName still
// returns the one from RecordElementNames.
void CPrgDebugInfo::AddOutNameForId(const WCHAR* name, std::uint64_t id) {
    if (!IsEmptyText(name)) m_nameIds.SetAt(m_pool.Append(name), id);
}

bool CPrgDebugInfo::SaveToStream(CBaseOutputStream& stream) {
    return WriteHeader(stream) && m_docName.Save(stream) && m_pool.Save(stream) &&
           m_outNames.Save(stream, kDebugNumberMapTag) && m_altNames.Save(stream, kDebugNumberMapTag) &&
           m_nameIds.Save(stream, kDebugNameMapTag);
}

// The pool is read before the maps, which check every offset against it.
bool CPrgDebugInfo::LoadFromStream(CBaseInputStream& stream) {
    // Names of an earlier load go first. The reads below stop at the first failure, so a false
    // result can leave the record partly filled.
    ClearNames();
    return ReadHeader(stream, nullptr) && m_docName.Load(stream) && m_pool.Load(stream) &&
           m_outNames.Load(stream, kDebugNumberMapTag) && m_altNames.Load(stream, kDebugNumberMapTag) &&
           m_nameIds.Load(stream, kDebugNameMapTag);
}

// ---- one generated source file ----

CResultSourceFileDebugInfo::CResultSourceFileDebugInfo(const WCHAR* packageName, const WCHAR* filePath,
                                                       const CDocNameKey& document, bool isLibrary)
    : CResultSourceFileDebugInfo() {
    m_packageName.Assign(packageName ? packageName : u"");
    m_filePath.Assign(filePath ? filePath : u"");
    SetDocName(document);
    m_isLibrary = isLibrary;
}

// An entry is 16 bytes, the element id in bytes 0 to 7 and the back end's value in bytes 8 to 15.
// The line with index 2 thus starts at byte 32. The getters and the size check on loading rely on
// this layout.
void CResultSourceFileDebugInfo::AddLine(std::uint64_t elementId, std::int64_t backEndValue) {
    BYTE entry[kLineEntryBytes];
    PutUInt64(entry, elementId);
    PutUInt64(entry + 8, static_cast<std::uint64_t>(backEndValue));
    m_lines.Append(entry, kLineEntryBytes);
    m_lines.GrowStepWithSize();
}

// The index is not checked here; it must lie from 0 to GetLineCount() - 1.
std::uint64_t CResultSourceFileDebugInfo::GetLineElementId(std::int64_t index) const {
    return GetUInt64(m_lines.GetData() + index * kLineEntryBytes);
}

std::int64_t CResultSourceFileDebugInfo::GetLineBackEndValue(std::int64_t index) const {
    return static_cast<std::int64_t>(GetUInt64(m_lines.GetData() + index * kLineEntryBytes + 8));
}

bool CResultSourceFileDebugInfo::SaveToStream(CBaseOutputStream& stream) {
    return WriteHeader(stream) && WriteStoredText(stream, m_packageName) &&
           WriteStoredText(stream, m_filePath) && m_docName.Save(stream) && stream.WriteBuffer(m_lines) &&
           stream.WriteInt32(m_isLibrary ? 1 : 0);
}

bool CResultSourceFileDebugInfo::LoadFromStream(CBaseInputStream& stream) {
    if (!ReadHeader(stream, nullptr) || !ReadStoredText(stream, m_packageName) ||
        !ReadStoredText(stream, m_filePath) || !m_docName.Load(stream) || !m_lines.ReadFrom(stream))
        return false;
    // A map of 40 bytes leaves a remainder of 8 and is refused, since its last entry would be cut
    // in half.
    if (m_lines.GetSize() % kLineEntryBytes != 0) {
        stream.SetErrorCode(kStreamMalformed);
        return false;
    }
    return ReadFlag(stream, &m_isLibrary);
}

// With the line ids 0, 5, 5, 0, 7, a search from index 0 gives 5 with first 1 and count 2. From
// index 2 it gives 5 with first 2 and count 1, because the run is counted only forwards from the
// start.
std::uint64_t CResultSourceFileDebugInfo::FindMarkFrom(std::int64_t lineIndex, std::int64_t* first,
                                                       std::int64_t* count) const {
    if (first) *first = lineIndex;
    if (count) *count = 0;
    const std::int64_t lines = GetLineCount();
    if (lines < 1) return 0;
    // The clamp needs at least one line, as its upper bound would otherwise be below its lower
    // one; the return above for an empty map ensures that.
    std::int64_t i = std::clamp<std::int64_t>(lineIndex, 0, lines - 1);
    while (i < lines && GetLineElementId(i) == 0) ++i;
    if (i == lines) return 0;
    const std::uint64_t mark = GetLineElementId(i);
    std::int64_t end = i + 1;
    while (end < lines && GetLineElementId(end) == mark) ++end;
    if (first) *first = i;
    if (count) *count = end - i;
    return mark;
}
