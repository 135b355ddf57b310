// Tests of the undo log: record layout, groups, merging, joining, the saved state and the memory limit,
// and a comparison with a small reference model over seeded random edit, undo and redo sequences.
#include "model/doc_undo_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Drives CDocUndoLog through a small document of integer cells. An edit changes a cell and logs a
// record inside an open group; closing the group merges neighbouring records through the
// document's callback, and undo or redo hands the records back to the document to apply. The fixed
// tests check bytes, serials, marks and the modified state directly. The random test runs the same
// operations on the log and on a model that keeps whole steps in a list, and compares the two
// after every step.
constexpr int kCells = 4;
constexpr std::int32_t kSetCell = 1;  // data: cell, old value, new value
constexpr std::int32_t kAddCell = 2;  // data: cell, delta
// data: cell, old value; the new value is not logged: the undo keeps it as a redo entry. Never merges.
constexpr std::int32_t kSetCellKeepingNew = 3;

using Bytes = std::vector<BYTE>;

// Payload bytes without the 12-byte head: three integers for kSetCell, two for the other kinds.
std::int32_t DataSize(std::int32_t kind) { return kind == kSetCell ? 12 : 8; }
bool Merges(std::int32_t kind) { return kind == kSetCell || kind == kAddCell; }

// Copies rather than casts, because a payload need not be aligned: after a two-byte group state
// the first change record starts at 14 and its data at 26.
void ReadInts(const BYTE* data, std::int32_t* out, int n) {
    std::memcpy(out, data, n * sizeof(std::int32_t));
}

// A document of a few integer cells that records its edits in an undo log, as an editor would.
class CellDocument : public IDocSupportUndo {
public:
    // The log is given the saved state by reference, so saved has to stay declared before log:
    // members are built in that order and destroyed in reverse.
    CellDocument() : log(*this, saved) {}

    void SetModifiedState(bool modified) override { saved.SetModifiedState(log, modified); }
    bool IsModified() override { return saved.IsModified(log); }
    void SetChangedFlag() override { saved.SetChangedFlag(); }
    bool TakeChangedFlag() override { return saved.TakeChangedFlag(); }

    void ApplyUndoRecord(int direction, std::int32_t kind, const BYTE* data, std::int32_t length,
                         void* context) override {
        // A failed ASSERT leaves just this callback, not the test or the log's loop over the
        // records.
        ASSERT_EQ(context, &contextTag);
        ASSERT_EQ(length, DataSize(kind));
        journal += 'r';
        // Two-integer records fill only the first two slots, so the third may be read for kSetCell
        // alone.
        std::int32_t v[3];
        ReadInts(data, v, length / 4);
        const bool undo = direction == kUndoDirectionUndo;
        if (kind == kSetCellKeepingNew) return ApplyKeepingNew(undo, v[0], v[1]);
        if (kind == kSetCell) {
            // Undo must find the new value and redo the old one. After Set(0, 5) on a zero cell
            // the data is {0, 0, 5}: undo expects 5 and writes 0, redo expects 0 and writes 5. Any
            // other order of records about that cell tends to show here.
            EXPECT_EQ(cells[v[0]], undo ? v[2] : v[1]) << "records applied out of order";
            cells[v[0]] = undo ? v[1] : v[2];
        } else {
            // The record holds no cell value to check against, so undo just subtracts the delta
            // that redo adds.
            cells[v[0]] += undo ? -v[1] : v[1];
        }
    }

    void FinishUndoGroup(int direction, void* context) override {
        EXPECT_EQ(context, &contextTag);
        journal += direction == kUndoDirectionUndo ? 'U' : 'R';
    }

    // Adjacent records of one kind about one cell become one.
    std::int32_t MergeUndoRecords(const UndoRecordHeader* first, const UndoRecordHeader* second,
                                  CMMem& outData) override {
        // Zero refuses the merge and leaves both records as they are; a merge returns the kind of
        // the joined record, which is why change kinds must not be zero.
        if (first->kind != second->kind || !Merges(first->kind)) return 0;
        std::int32_t a[3], b[3];
        // The payload follows its head directly, so first + 1 points at the first data byte.
        ReadInts(reinterpret_cast<const BYTE*>(first + 1), a, first->length / 4);
        ReadInts(reinterpret_cast<const BYTE*>(second + 1), b, second->length / 4);
        if (a[0] != b[0]) return 0;
        // A joined Set keeps the first old value and the last new one: 0 to 1 and 1 to 2 become
        // {0, 0, 2}. Joined Adds sum their deltas, so 5 and 3 become 8.
        const std::int32_t joined[3] = {a[0], first->kind == kSetCell ? a[1] : a[1] + b[1], b[2]};
        outData.Append(joined, DataSize(first->kind));
        return first->kind;
    }

    void Set(int cell, std::int32_t value) {
        // The old value has to be read before the cell is overwritten, or undo would restore the
        // new one.
        const std::int32_t data[3] = {cell, cells[cell], value};
        cells[cell] = value;
        log.AddRecord(kSetCell, data, 12);
    }
    void Add(int cell, std::int32_t delta) {
        const std::int32_t data[2] = {cell, delta};
        cells[cell] += delta;
        log.AddRecord(kAddCell, data, 8);
    }
    void SetKeepingNew(int cell, std::int32_t value) {
        const std::int32_t data[2] = {cell, cells[cell]};
        cells[cell] = value;
        log.AddRecord(kSetCellKeepingNew, data, 8);
    }
    bool Undo(Bytes* state = nullptr) { return Step(&CDocUndoLog::Undo, state); }
    bool Redo(Bytes* state = nullptr) { return Step(&CDocUndoLog::Redo, state); }

    std::vector<std::int32_t> cells = std::vector<std::int32_t>(kCells, 0);
    CUndoSavedState saved;
    CDocUndoLog log;
    // Its address alone matters: the callbacks compare it to prove that the log passes the
    // caller's context through unchanged.
    int contextTag = 0;
    std::string journal;  // r for each applied record, U or R for the end of an undone or redone group

private:
    // Undo saves the current value as a redo entry before it restores the old one; swapping these
    // steps would lose the new value, which the log record does not hold. Redo fetches that entry
    // and has no use for the old value.
    void ApplyKeepingNew(bool undo, int cell, std::int32_t old) {
        if (undo) {
            CMMem* entry = log.BeginRedoEntry();
            ASSERT_NE(entry, nullptr);
            entry->Append(&cells[cell], sizeof cells[cell]);
            log.EndRedoEntry();
            cells[cell] = old;
            return;
        }
        const BYTE* entry = nullptr;
        std::int64_t length = 0;
        ASSERT_TRUE(log.TakeRedoEntry(entry, length)) << "no redo entry left";
        ASSERT_EQ(length, std::int64_t(sizeof cells[cell]));
        std::memcpy(&cells[cell], entry, sizeof cells[cell]);
    }
    // Undo and Redo share this path through a member pointer; the state bytes are copied out even
    // when the step is refused.
    bool Step(bool (CDocUndoLog::*step)(void*, CMMem*), Bytes* state) {
        CMMem out;
        const bool done = (log.*step)(&contextTag, &out);
        if (state) state->assign(out.GetData(), out.GetData() + out.GetSize());
        return done;
    }
};

// One edit step: Set one cell (in an open group) and close it.
bool EditStep(CellDocument& doc, int cell, std::int32_t value, bool join = false) {
    // With one state byte at each end and a single Set, such a group takes 13 + 24 + 13 = 50
    // bytes, a size several tests rely on.
    doc.log.OpenGroup("b", 1);
    doc.Set(cell, value);
    return doc.log.CloseGroup("a", 1, join);
}

UndoRecordHeader HeaderAt(const CMMem& log, std::int64_t pos) {
    UndoRecordHeader header;
    // Copied out because pos may be unaligned; a whole head must lie at pos.
    std::memcpy(&header, log.GetBlock() + pos, sizeof header);
    return header;
}

// What the log's own index answers, found by reading its bytes from the start: the last group start
// below the mark and the serial of the last change record below it.
struct PlainScan {
    // Stays -1 when no group lies below the mark.
    std::int64_t lastGroupStart = -1;
    // Zero can mean "no change" because serials skip it when they wrap.
    std::int32_t lastChangeSerial = 0;
};
PlainScan ScanBelowMark(const CDocUndoLog& log) {
    PlainScan scan;
    // Stops at the mark, since the records above it belong to undone steps.
    for (std::int64_t pos = 0; pos < log.GetMark();) {
        const UndoRecordHeader header = HeaderAt(log.GetLog(), pos);
        if (header.kind == kUndoGroupStart) scan.lastGroupStart = pos;
        // Changes have positive kinds, here 1 to 3, so the group start with its kind of -1 is
        // passed over.
        if (header.kind > 0) scan.lastChangeSerial = header.serial;
        pos += std::int64_t(sizeof header) + header.length;
    }
    return scan;
}

TEST(UndoSerialTest, CountsUpAndSkipsZero) {
    // The pairs cover the start, the crossing of the signed limit and the wrap, where 0xFFFFFFFF
    // goes to 1 instead of 0.
    const std::uint32_t cases[][2] = {
        {0, 1}, {1, 2}, {0x7FFFFFFF, 0x80000000}, {0xFFFFFFFE, 0xFFFFFFFF}, {0xFFFFFFFF, 1}};
    for (const auto& c : cases) EXPECT_EQ(NextUndoSerial(c[0]), c[1]) << c[0];
}

TEST(DocUndoLogTest, GroupIsStartChangesEndWithPackedLittleEndianHeads) {
    CellDocument doc;
    doc.log.OpenGroup("xy", 2);
    doc.Set(0, 5);
    doc.Add(1, 3);
    ASSERT_TRUE(doc.log.CloseGroup("z", 1));
    const CMMem& log = doc.log.GetLog();
    // start (12 + 2), set (12 + 12), add (12 + 8), end (12 + 1)
    ASSERT_EQ(log.GetSize(), 14 + 24 + 20 + 13);
    EXPECT_EQ(doc.log.GetMark(), log.GetSize());
    const BYTE* b = log.GetBlock();
    // The low bytes at 0, 4 and 8 belong to serial, kind and length, four bytes each, and the
    // group state begins at 12.
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[4], 0xFF);  // kind -1 in little-endian
    EXPECT_EQ(b[8], 2);
    EXPECT_EQ(std::memcmp(b + 12, "xy", 2), 0);
    const std::int32_t expected[][3] = {
        {1, kUndoGroupStart, 2}, {2, kSetCell, 12}, {3, kAddCell, 8}, {4, kUndoGroupEnd, 1}};
    // The walk visits 0, 14, 38 and 58 and ends at 71, the size of the log.
    std::int64_t pos = 0;
    for (const auto& e : expected) {
        const UndoRecordHeader h = HeaderAt(log, pos);
        EXPECT_EQ(h.serial, e[0]);
        EXPECT_EQ(h.kind, e[1]);
        EXPECT_EQ(h.length, e[2]);
        pos += 12 + h.length;
    }
    // The Add has serial 3; the group end has 4 but is not a change.
    EXPECT_EQ(doc.log.GetLastChangeSerialBelowMark(), 3);
}

// Records written in place, dropped ones among them, against the same steps
// with every record added whole: the logs are the same bytes, serials included, and undo alike.
TEST(DocUndoLogTest, RecordsWrittenInPlaceAreTheRecordsAdded) {
    struct Step {
        std::int32_t kind;  // kSetCell, kAddCell, or 0 for a record begun and dropped
        int cell;
        std::int32_t value;
    };
    const std::vector<Step> cases[] = {
        {{kSetCell, 0, 5}, {kAddCell, 1, 3}},
        {{0, 2, 9}, {kSetCell, 0, 5}, {0, 1, 4}, {kAddCell, 1, 3}},
        {{kSetCell, 3, 7}, {kSetCell, 2, 8}, {0, 1, 1}, {kAddCell, 0, -2}},
    };
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        CellDocument added, inPlace;
        added.log.OpenGroup("b", 1);
        inPlace.log.OpenGroup("b", 1);
        for (const Step& step : cases[c]) {
            CMMem& record = inPlace.log.BeginRecord();
            // Taken before the cell changes, so the payload matches the one Set logs in the other
            // document.
            const std::int32_t data[3] = {step.cell, inPlace.cells[step.cell], step.value};
            if (step.kind == kSetCell) {
                record.Append(data, 12);
                inPlace.cells[step.cell] = step.value;
                added.Set(step.cell, step.value);
            } else if (step.kind == kAddCell) {
                const std::int32_t add[2] = {step.cell, step.value};
                record.Append(add, 8);
                inPlace.cells[step.cell] += step.value;
                added.Add(step.cell, step.value);
            } else {
                // A dropped record is given real bytes, so that any left behind would show in the
                // lengths and the comparison below.
                record.Append(data, 12);
            }
            inPlace.log.EndRecord(step.kind == 0 ? kSetCell : step.kind, step.kind != 0);
        }
        // Compared before closing, so a leftover of a dropped record is caught while the group is
        // still pending.
        EXPECT_EQ(inPlace.log.GetPendingLength(), added.log.GetPendingLength()) << c;
        ASSERT_TRUE(added.log.CloseGroup("a", 1));
        ASSERT_TRUE(inPlace.log.CloseGroup("a", 1));
        const CMMem& a = added.log.GetLog();
        const CMMem& b = inPlace.log.GetLog();
        ASSERT_EQ(b.GetSize(), a.GetSize()) << c;
        // The heads are compared too, so a dropped record must not use up a serial.
        EXPECT_EQ(std::memcmp(b.GetBlock(), a.GetBlock(), std::size_t(a.GetSize())), 0) << c;
        EXPECT_TRUE(inPlace.saved.TakeChangedFlag()) << c;
        ASSERT_TRUE(inPlace.Undo());
        EXPECT_EQ(inPlace.cells, std::vector<std::int32_t>(kCells, 0)) << c;
        ASSERT_TRUE(inPlace.Redo());
        EXPECT_EQ(inPlace.cells, added.cells) << c;
    }
}

// Entries an undo writes come back to the redo of that group in the opposite order, interleaved with records
// that need none; they are offered only while a group is undone or redone.
TEST(DocUndoLogTest, RedoEntriesOfAnUndoComeBackToItsRedo) {
    CellDocument doc;
    const BYTE* entry = nullptr;
    std::int64_t length = 0;
    // No undo is running, so there is no group to attach a redo entry to.
    EXPECT_EQ(doc.log.BeginRedoEntry(), nullptr);
    doc.log.OpenGroup(nullptr, 0);
    // Undoing this group writes the entries 8, 7 and 5, and its redo must take them as 5, 7 and 8.
    // The plain Set between them neither writes nor takes one.
    doc.SetKeepingNew(0, 5);
    doc.Set(1, 6);
    doc.SetKeepingNew(2, 7);
    doc.SetKeepingNew(0, 8);
    doc.log.CloseGroup(nullptr, 0);
    EditStep(doc, 3, 9);
    const std::vector<std::int32_t> edited = doc.cells;
    // The second round shows that entries consumed by a redo are written afresh by the next undo.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(doc.Undo());
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.cells, std::vector<std::int32_t>(kCells, 0)) << round;
        // Entries are waiting at this point, but no redo is running to receive them.
        EXPECT_FALSE(doc.log.TakeRedoEntry(entry, length));
        ASSERT_TRUE(doc.Redo());
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.cells, edited) << round;
    }
    // A new step drops what the undone steps kept; the steps below it still undo and redo.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(EditStep(doc, 1, 4));
    EXPECT_EQ(doc.cells, std::vector<std::int32_t>({8, 4, 7, 0}));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    // Cell 1 is back at 6, not 4, because only the first group has been redone.
    EXPECT_EQ(doc.cells, std::vector<std::int32_t>({8, 6, 7, 0}));
}

TEST(DocUndoLogTest, GroupWithoutChangesLeavesNoTrace) {
    CellDocument doc;
    ASSERT_TRUE(EditStep(doc, 0, 1));
    const std::int64_t size = doc.log.GetLog().GetSize();
    doc.log.OpenGroup("b", 1);
    EXPECT_TRUE(doc.log.IsGroupOpen());
    EXPECT_FALSE(doc.log.CloseGroup("a", 1));
    EXPECT_FALSE(doc.log.IsGroupOpen());
    EXPECT_EQ(doc.log.GetLog().GetSize(), size);
    // Closing when nothing is open is a refusal, not an error.
    EXPECT_FALSE(doc.log.CloseGroup("a", 1)) << "no group is open";
}

TEST(DocUndoLogTest, UndoAndRedoAreRefusedWhileAGroupIsOpenOrAtTheEnds) {
    CellDocument doc;
    EXPECT_FALSE(doc.Undo());
    EXPECT_FALSE(doc.Redo());
    ASSERT_TRUE(EditStep(doc, 0, 7));
    EXPECT_FALSE(doc.Redo());
    doc.log.OpenGroup(nullptr, 0);
    EXPECT_FALSE(doc.Undo());
    // The empty group vanishes on closing, so the step made before it can be undone again.
    doc.log.CloseGroup(nullptr, 0);
    EXPECT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.cells[0], 0);
}

TEST(DocUndoLogTest, UndoGivesTheBeforeStateAndRedoTheAfterState) {
    CellDocument doc;
    doc.log.OpenGroup("before", 6);
    doc.Set(2, 9);
    doc.Add(2, -4);
    doc.log.CloseGroup("after!", 6);
    Bytes state;
    ASSERT_TRUE(doc.Undo(&state));
    EXPECT_EQ(state, Bytes({'b', 'e', 'f', 'o', 'r', 'e'}));
    EXPECT_EQ(doc.cells[2], 0);
    ASSERT_TRUE(doc.Redo(&state));
    EXPECT_EQ(state, Bytes({'a', 'f', 't', 'e', 'r', '!'}));
    EXPECT_EQ(doc.cells[2], 5);
}

// The owner hears of a group's end after its last record, once per undo or redo, and not on a refusal.
TEST(DocUndoLogTest, TheOwnerHearsTheEndOfEveryAppliedGroup) {
    CellDocument doc;
    doc.log.OpenGroup("before", 6);
    doc.Set(2, 9);
    doc.Set(3, 1);
    doc.log.CloseGroup("after!", 6);
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_FALSE(doc.Redo());
    // The two Sets touch different cells and stay separate records, hence two r for each group;
    // the refused calls add nothing.
    EXPECT_EQ(doc.journal, "rrUrrR");
}

TEST(DocUndoLogTest, RecordsOfAStepStillOpenAreDiscardedByTheNextOpen) {
    CellDocument doc;
    doc.log.OpenGroup("b", 1);
    doc.Set(0, 1);
    doc.log.OpenGroup("b", 1);
    doc.Set(1, 2);
    ASSERT_TRUE(doc.log.CloseGroup("a", 1));
    ASSERT_TRUE(doc.Undo());
    // Opening again discards the pending record but does not revert the edit, so cell 0 keeps its
    // 1 and no undo can reach it.
    EXPECT_EQ(doc.cells, std::vector<std::int32_t>({1, 0, 0, 0}));
    EXPECT_FALSE(doc.Undo());
}

TEST(DocUndoLogTest, AdjacentRecordsMergeWithFreshSerials) {
    CellDocument doc;
    doc.log.OpenGroup(nullptr, 0);
    doc.Set(0, 1);
    doc.Set(0, 2);
    doc.Set(0, 3);
    doc.Set(1, 4);
    // Follows a Set of the same cell, yet stays separate because the kinds differ.
    doc.Add(1, 5);
    doc.log.CloseGroup(nullptr, 0);
    // start, one merged Set of cell 0, Set of cell 1, Add of cell 1, end
    const CMMem& log = doc.log.GetLog();
    EXPECT_EQ(log.GetSize(), 12 + 24 + 24 + 20 + 12);
    // The start record carries no state and takes 12 bytes, so the merged Set begins right behind
    // it.
    const UndoRecordHeader merged = HeaderAt(log, 12);
    EXPECT_EQ(merged.kind, kSetCell);
    EXPECT_EQ(merged.serial, 8) << "serials 1 to 6 were written, the two merges took 7 and 8";
    EXPECT_EQ(HeaderAt(log, log.GetSize() - 12).serial, 9);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.cells, std::vector<std::int32_t>(kCells, 0));
}

TEST(DocUndoLogTest, SavedStateFollowsUndoAndRedo) {
    CellDocument doc;
    EXPECT_FALSE(doc.IsModified());
    EditStep(doc, 0, 1);
    doc.SetModifiedState(false);
    EXPECT_FALSE(doc.IsModified());
    EditStep(doc, 1, 2);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.Redo();
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedState(true);
    EXPECT_TRUE(doc.IsModified()) << "a declared modification holds whatever the log";
}

TEST(DocUndoLogTest, DroppingTheSavedStateKeepsTheDocumentModified) {
    CellDocument doc;
    EditStep(doc, 0, 1);
    EditStep(doc, 0, 2);
    doc.SetModifiedState(false);
    doc.Undo();
    EditStep(doc, 0, 2);  // the same bytes again, but the saved step is gone
    // Both marks are 100, two groups of 50 bytes, so position alone cannot tell the new step from
    // the saved one; the modified state must rest on more than that.
    EXPECT_EQ(doc.log.GetMark(), doc.saved.GetSavedMark());
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    doc.Undo();
    // Even with every step undone the saved contents cannot be reached again, so the document
    // stays modified.
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocUndoLogTest, JoinedStepExtendsTheLastGroup) {
    CellDocument doc;
    EditStep(doc, 1, 4);
    EditStep(doc, 0, 1);
    doc.SetModifiedState(false);
    const std::int64_t mark = doc.log.GetMark();
    ASSERT_TRUE(EditStep(doc, 0, 2, /*join=*/true));
    EXPECT_EQ(doc.log.GetMark(), mark) << "the joined record merged into one of the same size";
    EXPECT_TRUE(doc.IsModified()) << "the last change below the mark has a new serial";
    ASSERT_TRUE(doc.Undo());
    // One undo takes back both edits of cell 0, from 2 straight to 0, as they now form a single
    // group.
    EXPECT_EQ(doc.cells, std::vector<std::int32_t>({0, 4, 0, 0}));
    EXPECT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Undo());
}

TEST(DocUndoLogTest, JoinOnAnEmptyLogMakesAGroupOfItsOwn) {
    CellDocument doc;
    ASSERT_TRUE(EditStep(doc, 0, 1, /*join=*/true));
    ASSERT_TRUE(EditStep(doc, 1, 1));
    doc.Undo();
    doc.Undo();  // both steps undone: now the mark is 0 again
    // The undone groups are still in the log, but none lies below the mark, so there is nothing to
    // join.
    ASSERT_TRUE(EditStep(doc, 2, 1, /*join=*/true));
    EXPECT_EQ(HeaderAt(doc.log.GetLog(), 0).kind, kUndoGroupStart);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.cells, std::vector<std::int32_t>(kCells, 0));
    EXPECT_FALSE(doc.Undo());
}

TEST(DocUndoLogTest, LimitSmallerThanOneGroupKeepsOnlyTheNewest) {
    CellDocument doc;
    doc.log.SetMemoryLimit(10);
    for (int i = 1; i <= 3; ++i) EditStep(doc, i, i);
    // Even one group of 50 bytes exceeds the limit of 10, so the newest is kept whole and the
    // older ones go.
    EXPECT_EQ(doc.log.GetLog().GetSize(), 13 + 24 + 13);
    EXPECT_EQ(doc.log.GetMark(), doc.log.GetLog().GetSize());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.cells, std::vector<std::int32_t>({0, 1, 2, 0}));
    EXPECT_FALSE(doc.Undo());
}

// ---- reference model ----

struct RefRun {
    std::int32_t kind;
    int cell;
};

struct RefGroup {
    // Renewed whenever a step is closed, joined ones included, so it plays the part of the last
    // change's serial in the log.
    int id;
    std::vector<RefRun> runs;  // the change records after merging
    Bytes before, after;
    std::vector<std::int32_t> cellsAfter;

    std::int64_t ByteSize() const {
        // The 24 bytes are the heads of the start and end records; the states and the change
        // records come on top.
        std::int64_t n = 24 + static_cast<std::int64_t>(before.size() + after.size());
        for (const RefRun& run : runs) n += 12 + DataSize(run.kind);
        return n;
    }
    void AddRun(const RefRun& run) {
        // Mirrors the document's merge rule: the run adds no record when it has the same mergeable
        // kind and cell as the one before it.
        if (runs.empty() || !Merges(run.kind) || runs.back().kind != run.kind || runs.back().cell != run.cell)
            runs.push_back(run);
    }
};

// The undo log's behaviour stated over a list of whole steps instead of bytes.
struct RefUndo {
    std::vector<RefGroup> groups;
    // Number of groups in effect, matching the log's mark; those from this index on are undone and
    // can be redone.
    std::size_t applied = 0;
    std::vector<std::int32_t> baseCells = std::vector<std::int32_t>(kCells, 0);
    std::size_t savedIndex = 0;
    int savedId = 0;
    bool modifiedFlag = false;
    bool changed = false;
    std::int64_t limit = 0;
    int nextId = 1;

    int TopId() const { return applied ? groups[applied - 1].id : 0; }
    std::vector<std::int32_t> Cells() const { return applied ? groups[applied - 1].cellsAfter : baseCells; }
    std::int64_t Size(std::size_t n) const {
        std::int64_t size = 0;
        for (std::size_t i = 0; i < n; ++i) size += groups[i].ByteSize();
        return size;
    }
    // The id is needed beside the index: after an undo and a new edit the index can match the
    // saved one while the step differs.
    bool IsModified() const { return modifiedFlag || applied != savedIndex || TopId() != savedId; }
    void Save() {
        modifiedFlag = false;
        savedIndex = applied;
        savedId = TopId();
    }

    void Close(const std::vector<RefRun>& runs, const Bytes& before, const Bytes& after,
               const std::vector<std::int32_t>& cells, bool join) {
        if (runs.empty()) return;
        // The saved step is among the undone ones about to be cut off, so it can never be reached
        // again.
        if (savedIndex > applied) modifiedFlag = true;
        groups.resize(applied);
        // A joined step keeps the before state of the group it extends and replaces its after
        // state below.
        if (!join || applied == 0) groups.push_back(RefGroup{0, {}, before, {}, {}});
        RefGroup& group = groups.back();
        for (const RefRun& run : runs) group.AddRun(run);
        group.id = nextId++;
        group.after = after;
        group.cellsAfter = cells;
        applied = groups.size();
        ApplyLimit();
    }
    void ApplyLimit() {
        const std::int64_t size = Size(groups.size());
        if (limit <= 0 || size <= limit) return;
        std::size_t first = 0;
        // Finds the fewest oldest groups whose removal fits the limit, and at worst stops at the
        // last group. Three groups of 50 with a limit of 60 need 90 bytes gone, so two are
        // dropped.
        for (std::size_t i = 0; i < groups.size(); ++i) {
            first = i;
            if (Size(i) >= size - limit) break;
        }
        if (first == 0) return;
        // Undoing every remaining group now ends at the cells left by the last dropped one.
        baseCells = groups[first - 1].cellsAfter;
        groups.erase(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(first));
        applied = groups.size();
        modifiedFlag = true;
    }
};

Bytes RandomBytes(std::mt19937& rng) {
    // Zero to six bytes, so records also start at unaligned offsets and some states are empty.
    Bytes bytes(rng() % 7);
    for (BYTE& b : bytes) b = static_cast<BYTE>(rng());
    return bytes;
}

void RunRandomSequence(unsigned seed) {
    std::mt19937 rng(seed);
    CellDocument doc;
    RefUndo ref;
    for (int step = 0; step < 600; ++step) {
        // Out of 100: 50 edits, 12 of them joined, 22 undos, 18 redos, 6 saves, 1 declared
        // modification and 3 changes of limit.
        const unsigned op = rng() % 100;
        Bytes state;
        if (op < 50) {  // an edit step of 0 to 4 records, sometimes joined to the last step
            const Bytes before = RandomBytes(rng), after = RandomBytes(rng);
            const bool join = op < 12;
            std::vector<RefRun> runs;
            doc.log.OpenGroup(before.data(), static_cast<std::int32_t>(before.size()));
            for (unsigned n = rng() % 5, i = 0; i < n; ++i) {
                const int cell = static_cast<int>(rng() % kCells);
                const std::int32_t kinds[] = {kSetCell, kAddCell, kSetCellKeepingNew};
                const std::int32_t kind = kinds[rng() % 3];
                const std::int32_t value = static_cast<std::int32_t>(rng() % 100);
                if (kind == kSetCell) doc.Set(cell, value);
                if (kind == kAddCell) doc.Add(cell, value);
                if (kind == kSetCellKeepingNew) doc.SetKeepingNew(cell, value);
                runs.push_back({kind, cell});
            }
            const bool closed =
                doc.log.CloseGroup(after.data(), static_cast<std::int32_t>(after.size()), join);
            ASSERT_EQ(closed, !runs.empty());
            ref.changed |= !runs.empty();
            // The model takes over the edited cells here, so the comparison of cells below tests
            // what undo and redo restore.
            ref.Close(runs, before, after, doc.cells, join);
        } else if (op < 72) {
            const bool expected = ref.applied > 0;
            ASSERT_EQ(doc.Undo(&state), expected) << "step " << step;
            if (expected) {
                EXPECT_EQ(state, ref.groups[--ref.applied].before);
                ref.changed = true;
            }
        } else if (op < 90) {
            const bool expected = ref.applied < ref.groups.size();
            ASSERT_EQ(doc.Redo(&state), expected) << "step " << step;
            if (expected) {
                EXPECT_EQ(state, ref.groups[ref.applied++].after);
                ref.changed = true;
            }
        } else if (op < 96) {
            doc.SetModifiedState(false);
            ref.Save();
        } else if (op < 97) {
            doc.SetModifiedState(true);
            ref.modifiedFlag = true;
        } else {
            const std::int64_t limits[] = {0, 0, 60, 150, 400};
            // Nothing is trimmed yet: the model applies a new limit at the next close that has
            // records, and the size check below holds the log to the same.
            ref.limit = limits[rng() % 5];
            doc.log.SetMemoryLimit(ref.limit);
        }
        ASSERT_EQ(doc.cells, ref.Cells()) << "step " << step;
        ASSERT_EQ(doc.IsModified(), ref.IsModified()) << "step " << step;
        // Taking the flag clears it in the log, so the model's flag is reset in the same step.
        ASSERT_EQ(doc.TakeChangedFlag(), std::exchange(ref.changed, false)) << "step " << step;
        ASSERT_EQ(doc.log.GetLog().GetSize(), ref.Size(ref.groups.size())) << "step " << step;
        ASSERT_EQ(doc.log.GetMark(), ref.Size(ref.applied)) << "step " << step;
        const PlainScan scan = ScanBelowMark(doc.log);
        ASSERT_EQ(doc.log.GetLastGroupStart(), scan.lastGroupStart) << "step " << step;
        ASSERT_EQ(doc.log.GetLastChangeSerialBelowMark(), scan.lastChangeSerial) << "step " << step;
    }
}

TEST(DocUndoLogTest, MatchesTheReferenceModelOverRandomSequences) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RunRandomSequence(seed);
        // A fatal failure only returns from the helper, so the loop has to stop by itself; the
        // trace names the seed that failed.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
