// The undo log of an edited document and the saved state its owner keeps beside it.
#include "model/doc_undo_log.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t kLogStep = 4096;
constexpr std::int64_t kHeaderSize = sizeof(UndoRecordHeader);

}  // namespace

// ---- saved state ----

void CUndoSavedState::SetModifiedState(const CDocUndoLog& log, bool modified) {
    m_modified = modified;
    if (modified) return;
    m_savedMark = log.GetMark();
    m_savedSerial = log.GetLastChangeSerialBelowMark();
}

bool CUndoSavedState::IsModified(const CDocUndoLog& log) const {
    return m_modified || log.GetMark() != m_savedMark || log.GetLastChangeSerialBelowMark() != m_savedSerial;
}

bool CUndoSavedState::TakeChangedFlag() { return std::exchange(m_changed, false); }

// ---- log ----

CDocUndoLog::CDocUndoLog(IDocSupportUndo& owner, const CUndoSavedState& savedState)
    : m_owner(owner), m_savedState(savedState) {
    m_log.SetStep(kLogStep);
    m_pending.SetStep(kLogStep);
}

void CDocUndoLog::Clear() {
    m_mark = 0;
    m_groups.clear();
    m_applied = 0;
    m_log.Free();
    m_openGroupLength = 0;
    m_pending.Free();
    m_redoEntries.clear();
}

std::int64_t CDocUndoLog::RecordEnd(std::int64_t pos) const {
    return pos + kHeaderSize + HeaderAt(pos)->length;
}

std::int32_t CDocUndoLog::TakeSerial() {
    m_serial = NextUndoSerial(m_serial);
    return static_cast<std::int32_t>(m_serial);
}

void CDocUndoLog::AppendRecord(CMMem& buffer, std::int32_t kind, const void* data, std::int64_t length) {
    if (!data || length < 0) length = 0;
    // Growth by half the size held: a step that writes thousands of records stays linear.
    buffer.SetStep(std::max(kLogStep, (buffer.GetSize() + length) / 2));
    const UndoRecordHeader header{TakeSerial(), kind, static_cast<std::int32_t>(length)};
    buffer.Append(&header, kHeaderSize);
    if (length > 0) buffer.Append(data, length);
}

std::int32_t CDocUndoLog::GetLastChangeSerialBelowMark() const {
    return m_applied > 0 ? m_groups[m_applied - 1].lastSerial : 0;
}

void CDocUndoLog::OpenGroup(const void* before, std::int32_t length) {
    m_pending.Free();
    AppendRecord(m_pending, kUndoGroupStart, before, length);
    m_openGroupLength = m_pending.GetSize();
}

void CDocUndoLog::AddRecord(std::int32_t kind, const void* data, std::int32_t length) {
    AppendRecord(m_pending, kind, data, length);
    if (kind > 0) m_owner.SetChangedFlag();
}

CMMem& CDocUndoLog::BeginRecord() {
    m_recordStart = m_pending.GetSize();
    m_pending.AppendSpace(kHeaderSize, false);
    return m_pending;
}

void CDocUndoLog::EndRecord(std::int32_t kind, bool keep) {
    const std::int64_t length = m_pending.GetSize() - m_recordStart - kHeaderSize;
    if (!keep || length < 0) {
        m_pending.SetSize(m_recordStart);
        return;
    }
    const UndoRecordHeader header{TakeSerial(), kind, static_cast<std::int32_t>(length)};
    std::memcpy(m_pending.GetBlock() + m_recordStart, &header, kHeaderSize);
    if (kind > 0) m_owner.SetChangedFlag();
}

bool CDocUndoLog::CloseGroup(const void* after, std::int32_t length, bool join) {
    if (!IsGroupOpen()) return false;
    const std::int64_t pendingSize = m_pending.GetSize();
    if (pendingSize == m_openGroupLength) {
        m_pending.Free();
        m_openGroupLength = 0;
        return false;
    }
    if (m_mark < m_savedState.GetSavedMark()) m_owner.SetModifiedState(true);
    m_log.SetSize(m_mark);
    m_groups.resize(m_applied);
    m_redoEntries.clear();
    std::int64_t previous = m_mark + m_openGroupLength;
    if (join && m_applied > 0) {
        // The step's records go after the last change of the last group; its end record is rewritten.
        previous = m_groups.back().lastChange;
        m_log.SetSize(RecordEnd(previous));
        AppendPending(m_openGroupLength);
    } else {
        m_groups.push_back(GroupSpan{m_mark, 0, 0});
        AppendPending(0);
    }
    const std::int64_t lastChange = MergeFrom(previous);
    m_groups.back().lastChange = lastChange;
    m_groups.back().lastSerial = HeaderAt(lastChange)->serial;
    AppendRecord(m_log, kUndoGroupEnd, after, length);
    m_pending.Free();
    m_openGroupLength = 0;
    m_mark = m_log.GetSize();
    m_applied = m_groups.size();
    ApplyMemoryLimit();
    return true;
}

// A step larger than the log kept (a replace all of thousands of cells in a fresh document) takes the kept
// log in front of its records in its own buffer, and that buffer becomes the log: the fewer bytes are
// copied, and the step's records, already in touched memory, are not written to fresh pages again.
void CDocUndoLog::AppendPending(std::int64_t from) {
    const std::int64_t kept = m_log.GetSize(), moved = m_pending.GetSize() - from;
    if (kept >= moved) {
        m_log.Append(m_pending.GetBlock() + from, moved);
        return;
    }
    const std::int64_t size = kept + moved;
    if (size > m_pending.GetSize()) m_pending.SetSize(size);
    BYTE* block = m_pending.GetBlock();
    if (kept != from) std::memmove(block + kept, block + from, std::size_t(moved));
    if (kept > 0) std::memcpy(block, m_log.GetBlock(), std::size_t(kept));
    m_pending.SetSize(size);
    m_log.SwapBlock(m_pending);
}

// Offers each pair of adjacent records from previous to the log's end to the owner for merging. The record
// that later ones may still join is built apart; the records kept are written back in place (a merged
// record is never longer than the two it replaces, so writing never overtakes reading), so a step of many
// records merges in linear time.
std::int64_t CDocUndoLog::MergeFrom(std::int64_t previous) {
    const std::int64_t end = m_log.GetSize();
    std::int64_t next = RecordEnd(previous);
    if (next >= end) return previous;
    std::int64_t write = previous;
    CMMem joining, merged, mergedData;
    joining.Append(m_log.GetBlock() + previous, next - previous);
    for (; next < end; next = RecordEnd(next)) {
        mergedData.Free();
        const auto* first = reinterpret_cast<const UndoRecordHeader*>(joining.GetBlock());
        const std::int32_t kind = m_owner.MergeUndoRecords(first, HeaderAt(next), mergedData);
        if (kind > 0) {
            merged.Free();
            AppendRecord(merged, kind, mergedData.GetBlock(), mergedData.GetSize());
            joining.SwapBlock(merged);
        } else {
            std::memmove(m_log.GetBlock() + write, joining.GetBlock(), std::size_t(joining.GetSize()));
            write += joining.GetSize();
            joining.Free();
            joining.Append(m_log.GetBlock() + next, RecordEnd(next) - next);
        }
    }
    std::memmove(m_log.GetBlock() + write, joining.GetBlock(), std::size_t(joining.GetSize()));
    m_log.SetSize(write + joining.GetSize());
    return write;
}

// Drops the oldest groups while the log exceeds the limit; the newest group always stays.
void CDocUndoLog::ApplyMemoryLimit() {
    const std::int64_t size = m_log.GetSize();
    if (m_memoryLimit <= 0 || size <= m_memoryLimit || m_groups.empty()) return;
    std::size_t keep = 0;
    while (keep + 1 < m_groups.size() && m_groups[keep].start < size - m_memoryLimit) ++keep;
    const std::int64_t cut = m_groups[keep].start;
    if (cut <= 0) return;
    m_log.Remove(0, cut);
    m_groups.erase(m_groups.begin(), m_groups.begin() + std::ptrdiff_t(keep));
    for (GroupSpan& group : m_groups) {
        group.start -= cut;
        group.lastChange -= cut;
    }
    m_applied = m_groups.size();
    m_mark = m_log.GetSize();
    m_owner.SetModifiedState(true);
}

void CDocUndoLog::ApplyRecord(std::int64_t pos, int direction, void* context) {
    const UndoRecordHeader* header = HeaderAt(pos);
    m_owner.ApplyUndoRecord(direction, header->kind, m_log.GetBlock() + pos + kHeaderSize, header->length,
                            context);
    m_owner.SetChangedFlag();
}

bool CDocUndoLog::Undo(void* context, CMMem* outState) {
    if (outState) outState->Free();
    if (IsGroupOpen() || m_applied == 0) return false;
    const GroupSpan& group = m_groups[--m_applied];
    const std::int64_t start = group.start;
    m_mark = start;
    if (outState) outState->Append(m_log.GetBlock() + start + kHeaderSize, HeaderAt(start)->length);
    std::vector<std::int64_t> changes;
    for (std::int64_t pos = RecordEnd(start); pos <= group.lastChange; pos = RecordEnd(pos)) changes.push_back(pos);
    m_redoEntries.emplace_back();
    m_undoing = true;
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        ApplyRecord(*it, kUndoDirectionUndo, context);
    m_owner.FinishUndoGroup(kUndoDirectionUndo, context);
    m_undoing = false;
    return true;
}

bool CDocUndoLog::Redo(void* context, CMMem* outState) {
    if (outState) outState->Free();
    if (IsGroupOpen() || m_applied >= m_groups.size()) return false;
    const GroupSpan& group = m_groups[m_applied++];
    std::int64_t pos = RecordEnd(group.start);
    m_entryEnd = m_redoEntries.back().GetSize();
    for (; pos <= group.lastChange; pos = RecordEnd(pos)) ApplyRecord(pos, kUndoDirectionRedo, context);
    m_owner.FinishUndoGroup(kUndoDirectionRedo, context);
    m_entryEnd = -1;
    m_redoEntries.pop_back();
    if (outState) outState->Append(m_log.GetBlock() + pos + kHeaderSize, HeaderAt(pos)->length);
    m_mark = RecordEnd(pos);
    return true;
}

// An entry is its bytes followed by their count, so that Redo takes entries from the end.
CMMem* CDocUndoLog::BeginRedoEntry() {
    if (!m_undoing) return nullptr;
    CMMem& entries = m_redoEntries.back();
    entries.SetStep(std::max(kLogStep, entries.GetSize() / 2));
    m_entryStart = entries.GetSize();
    return &entries;
}

void CDocUndoLog::EndRedoEntry() {
    if (!m_undoing) return;
    CMMem& entries = m_redoEntries.back();
    const std::int64_t length = entries.GetSize() - m_entryStart;
    entries.Append(&length, sizeof length);
}

bool CDocUndoLog::TakeRedoEntry(const BYTE*& data, std::int64_t& length) {
    if (m_entryEnd < std::int64_t(sizeof length)) return false;
    const BYTE* entries = m_redoEntries.back().GetBlock();
    m_entryEnd -= std::int64_t(sizeof length);
    std::memcpy(&length, entries + m_entryEnd, sizeof length);
    m_entryEnd -= length;
    data = entries + m_entryEnd;
    return true;
}
