// The undo log of an edited document: each undoable step is a group of change records in one byte log,
// undone and redone a whole group at a time. The owner gives the records their meaning (it applies and
// merges them) and keeps, beside the log, the saved state that tells whether the document is modified.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "base/mem.h"

#pragma pack(push, 1)
// The head of every record of an undo log; the record's data bytes follow it at once and records lie
// back to back. Packed, so that a head anywhere in the log can be read in place.
struct UndoRecordHeader {
    std::int32_t serial;  // the serial counter's value when the record was written
    std::int32_t kind;    // kUndoGroupStart, kUndoGroupEnd, or a change kind of the owner
    std::int32_t length;  // bytes of data after the head
};
#pragma pack(pop)
static_assert(sizeof(UndoRecordHeader) == 12 && alignof(UndoRecordHeader) == 1);
static_assert(std::endian::native == std::endian::little, "undo records are stored little-endian");

inline constexpr std::int32_t kUndoGroupStart = -1;
inline constexpr std::int32_t kUndoGroupEnd = -2;
// Directions of IDocSupportUndo::ApplyUndoRecord.
inline constexpr int kUndoDirectionRedo = 0;
inline constexpr int kUndoDirectionUndo = 1;

// The serial that follows another: counting up and, after 0xFFFFFFFF, going on at 1, so 0 is never used.
constexpr std::uint32_t NextUndoSerial(std::uint32_t serial) {
    return serial == 0xFFFFFFFFu ? 1 : serial + 1;
}

// What the owner of an undo log does for it, in this slot order.
class IDocSupportUndo {
public:
    // Declares the document modified (true) or saved as it now stands (false).
    virtual void SetModifiedState(bool modified) = 0;
    virtual bool IsModified() = 0;
    virtual void SetChangedFlag() = 0;
    // The changed flag, cleared.
    virtual bool TakeChangedFlag() = 0;
    // Undoes (kUndoDirectionUndo) or redoes one change record; data points into the log for the call.
    virtual void ApplyUndoRecord(int direction, std::int32_t kind, const BYTE* data, std::int32_t length,
                                 void* context) = 0;
    // Above 0: the two adjacent records become one record of that kind whose data the owner wrote into
    // outData; 0 or less keeps them apart.
    virtual std::int32_t MergeUndoRecords(const UndoRecordHeader* first, const UndoRecordHeader* second,
                                          CMMem& outData) = 0;
    // After the last record of an undone or redone group: an owner that defers work across a group's
    // records (putting a run of elements back at once, say) finishes it here.
    virtual void FinishUndoGroup(int /*direction*/, void* /*context*/) {}

protected:
    ~IDocSupportUndo() = default;
};

class CDocUndoLog;

// The saved state an owner keeps beside its log; its operations are the owner's slots 0 to 3.
class CUndoSavedState {
public:
    // modified flag := modified; when false, the log's present point becomes the saved one.
    void SetModifiedState(const CDocUndoLog& log, bool modified);
    // The flag is set, or the log stands elsewhere than at the saved point.
    bool IsModified(const CDocUndoLog& log) const;
    void SetChangedFlag() { m_changed = true; }
    bool TakeChangedFlag();
    std::int64_t GetSavedMark() const { return m_savedMark; }

private:
    std::int64_t m_savedMark = 0;
    std::int32_t m_savedSerial = 0;
    bool m_changed = false;
    bool m_modified = false;
};

class CDocUndoLog {
public:
    // The owner embeds both the log and its saved state; they must outlive the log's use.
    CDocUndoLog(IDocSupportUndo& owner, const CUndoSavedState& savedState);

    // Bytes the log may hold; 0 or less means no limit. Whole groups are dropped from the start.
    void SetMemoryLimit(std::int64_t bytes) { m_memoryLimit = bytes; }
    // Forgets every group, an open one included; the limit stays.
    void Clear();

    // Starts a step; the before-state comes back from Undo. Records of a step still open are discarded.
    void OpenGroup(const void* before, std::int32_t length);
    void AddRecord(std::int32_t kind, const void* data, std::int32_t length);
    // A change record written in place: BeginRecord gives the open group's buffer to append the record's
    // data to, EndRecord seals it as of that kind (keep false takes back what was appended). Between the
    // two no other record may be added.
    CMMem& BeginRecord();
    void EndRecord(std::int32_t kind, bool keep);
    // Ends the step with its after-state (which Redo gives back); true when a group was written. With
    // join set, the step's records extend the last applied group instead (when there is one).
    bool CloseGroup(const void* after, std::int32_t length, bool join = false);
    // Undo or redo one group; outState (optional) receives its before- or after-state.
    bool Undo(void* context, CMMem* outState);
    bool Redo(void* context, CMMem* outState);

    // Redo entries: what a group's records leave out because only their redo needs it. While Undo applies
    // the group, the owner writes an entry for such a record (BeginRedoEntry gives the buffer to append to,
    // or null outside Undo; EndRedoEntry seals it); while Redo applies the group, the owner takes them back,
    // one per such record, in the opposite order. Entries last while their group can be redone.
    CMMem* BeginRedoEntry();
    void EndRedoEntry();
    // False outside Redo or when the group has no entry left.
    bool TakeRedoEntry(const BYTE*& data, std::int64_t& length);

    bool IsGroupOpen() const { return m_openGroupLength > 0; }
    // Bytes of the open group so far (its start record and the records added); 0 when none is open.
    std::int64_t GetPendingLength() const { return IsGroupOpen() ? m_pending.GetSize() : 0; }
    // The byte position after the last applied group: 0 nothing to undo, the log size nothing to redo.
    std::int64_t GetMark() const { return m_mark; }
    const CMMem& GetLog() const { return m_log; }
    // Byte position of the start record of the last applied group; -1 when nothing can be undone.
    std::int64_t GetLastGroupStart() const { return m_applied > 0 ? m_groups[m_applied - 1].start : -1; }
    // The serial of the last record of a change kind (above 0) that starts below the mark; 0 when none.
    std::int32_t GetLastChangeSerialBelowMark() const;

private:
    const UndoRecordHeader* HeaderAt(std::int64_t pos) const {
        return reinterpret_cast<const UndoRecordHeader*>(m_log.GetBlock() + pos);
    }
    std::int64_t RecordEnd(std::int64_t pos) const;
    std::int32_t TakeSerial();
    void AppendRecord(CMMem& buffer, std::int32_t kind, const void* data, std::int64_t length);
    // Appends the open group's records from the offset on to the log kept so far.
    void AppendPending(std::int64_t from);
    // Merges the records from previous on; returns the position of the last one.
    std::int64_t MergeFrom(std::int64_t previous);
    void ApplyMemoryLimit();
    void ApplyRecord(std::int64_t pos, int direction, void* context);

    IDocSupportUndo& m_owner;
    const CUndoSavedState& m_savedState;
    std::int64_t m_memoryLimit = 0;
    std::uint32_t m_serial = 0;
    std::int64_t m_mark = 0;
    CMMem m_log;
    std::int64_t m_openGroupLength = 0;
    CMMem m_pending;
    std::int64_t m_recordStart = 0;  // the head of the record BeginRecord opened
    // Where each group of the log lies, so that a step never reads the log from its start.
    struct GroupSpan {
        std::int64_t start;       // its start record
        std::int64_t lastChange;  // its last change record
        std::int32_t lastSerial;  // that record's serial
    };
    std::vector<GroupSpan> m_groups;
    std::size_t m_applied = 0;  // groups below the mark
    // The redo entries of each group above the mark, the group at the mark last.
    std::vector<CMMem> m_redoEntries;
    std::int64_t m_entryStart = 0;  // where the entry BeginRedoEntry opened starts
    std::int64_t m_entryEnd = -1;   // while Redo runs: the end of the entries not yet taken; else -1
    bool m_undoing = false;
};
