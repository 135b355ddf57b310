// Writing the undo records of a program document: content snapshots, removals, insertions, modifier
// changes, moves of one element and of whole bodies, each appended to the open group of the undo log.
#include <cstring>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_undo_records.h"

namespace {

// What a content change compares to tell whether the class structure changed.
struct StructureState {
    int methodType;
    std::uint32_t modifiers;
    // Kept as a 0 or 1 word, not a bool, because the snapshot trailer stores it as one of three
    // 32-bit words and compares it in that form.
    std::int32_t globalClass;
};

// Takes the whole modifier word; callers narrow it to the public and static bits through
// StructureBitsDiffer.
StructureState StructureStateOf(const CPrgElement& e) {
    return {e.GetMethodType(), e.GetModifiers(), e.IsGlobalClass() ? 1 : 0};
}

// The XOR leaves a bit set where the two words disagree, and the mask drops every modifier except
// public and static, so a change to another flag alone gives false.
bool StructureBitsDiffer(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & (PRG_MOD_PUBLIC | PRG_MOD_STATIC)) != 0;
}

// Where the element stands, for a removal or insertion record naming index; false outside a group.
bool PlaceOf(CPrgElement& element, std::int64_t index, UndoPlacePayload& out) {
    const CPrgElementGroup* group = element.GetGroup();
    if (!group) return false;
    const CPrgElement* parent = group->GetParent();
    // Parent id 0 stands for the top group, which is how FindUndoParent reads it back. The length
    // starts at 0: a removal fills it in once the element is serialised, an insertion leaves it
    // so.
    out = UndoPlacePayload{parent ? static_cast<std::int64_t>(parent->GetId()) : 0,
                           parent ? element.GetIndexInParent() : -1, index, 0};
    return true;
}

}  // namespace

// A null parent means the top level of the document. Without create the result can be null for an
// element that has no body group, so such callers must test it.
CPrgElementGroup* CNEPrgDocData::BodyGroupOf(CPrgElement* parent, bool create) {
    if (!parent) return &GetTopGroup();
    return create ? parent->GetChildGroup(1) : parent->GetChildGroupIfAny(1);
}

void CNEPrgDocData::ReleaseEmptyBody(CPrgElement* parent) {
    if (parent) parent->ReleaseEmptyChildGroup(1);
}

void CNEPrgDocData::AddUndoRecord(std::int32_t kind, const void* data, std::int64_t length) {
    m_undoLog.AddRecord(kind, data, static_cast<std::int32_t>(length));
}

// The class structure stays unmarked only when both ends lie inside a method; a move that enters
// or leaves one still marks it.
void CNEPrgDocData::ApplyMoveStructureRule(const CPrgElement* source, const CPrgElement* target) {
    if (!IsInsideMethod(source) || !IsInsideMethod(target)) MarkClassStructureChanged();
}

// Buffer layout: head, element body, three structure words, the zero-terminated name, then the
// offset at which the words start. The part up to the words is already a complete content record,
// so LogSnapshotDifference can log it as it stands. Take the snapshot before the edit.
bool CNEPrgDocData::SnapshotElement(CPrgElement& element, CMMem& buffer) {
    buffer.Free();
    buffer.SetStep(kSnapshotStep);
    UndoContentPayload head{static_cast<std::int64_t>(element.GetId()), 0};
    buffer.Append(&head, sizeof(head));
    if (!SerializeElementBody(element, buffer)) return false;
    head.length = buffer.GetSize() - static_cast<std::int64_t>(sizeof(head));
    // The body length is known only after serialising, so the head is written twice: first as a
    // placeholder, then over itself with the real length.
    std::memcpy(buffer.GetBlock(), &head, sizeof(head));
    const StructureState state = StructureStateOf(element);
    const std::int32_t trailerOffset = static_cast<std::int32_t>(buffer.GetSize());
    const std::int32_t words[3] = {state.methodType, static_cast<std::int32_t>(state.modifiers),
                                   state.globalClass};
    buffer.Append(words, sizeof(words));
    const WCHAR* name = element.GetName();
    buffer.Append(name, (std::char_traits<WCHAR>::length(name) + 1) * sizeof(WCHAR));
    // Placed last so that a reader can find it from the end of the buffer and check it against the
    // end computed from the head.
    buffer.Append(&trailerOffset, sizeof(trailerOffset));
    return true;
}

// Call after the edit, with the snapshot taken before it. The snapshot is freed whether or not a
// record was written, so it serves for one call.
bool CNEPrgDocData::LogElementChange(CPrgElement& element, CMMem& snapshot, bool markOwningStatements) {
    // Whatever the edit changed (an attribute record's text included) is new content.
    element.NoteContentChange();
    const bool logged = LogSnapshotDifference(element, snapshot, markOwningStatements);
    snapshot.Free();
    return logged;
}

bool CNEPrgDocData::LogSnapshotDifference(CPrgElement& element, CMMem& snapshot, bool markOwningStatements) {
    UndoContentPayload head;
    const std::int64_t size = snapshot.GetSize();
    std::int32_t trailerOffset = 0;
    if (!ReadPayload(snapshot.GetBlock(), size, head) || size < 4) return false;
    std::memcpy(&trailerOffset, snapshot.GetBlock() + size - 4, 4);
    const std::int64_t oldEnd = static_cast<std::int64_t>(sizeof(head)) + head.length;
    // The smallest trailer is 12 bytes of words, 2 for an empty name's terminator and 4 for the
    // offset. With oldEnd at 100, the snapshot must hold at least 118 bytes.
    if (head.length < 0 || trailerOffset != oldEnd || oldEnd + 12 + 2 + 4 > size) return false;

    std::int32_t words[3];
    std::memcpy(words, snapshot.GetBlock() + oldEnd, sizeof(words));
    const auto* oldName = reinterpret_cast<const WCHAR*>(snapshot.GetBlock() + oldEnd + sizeof(words));
    const StructureState now = StructureStateOf(element);
    const bool structureChanged =
        IsStructureDeclaration(element) &&
        (StructureBitsDiffer(static_cast<std::uint32_t>(words[1]), now.modifiers) ||
         words[0] != now.methodType || words[2] != now.globalClass || !element.HasName(oldName));

    // The record keeps the old body alone; the body after the edit is only compared with it.
    if (CompareElementBody(element, snapshot.GetBlock() + sizeof(head), head.length) != 1) return false;
    if (structureChanged) MarkClassStructureChanged();
    // The owners' modifier records enter the log ahead of the content record.
    if (markOwningStatements) MarkOwningStatementsChanged(element);
    // Stops at oldEnd, which leaves the trailer out of the record.
    AddUndoRecord(kUndoContentChanged, snapshot.GetBlock(), oldEnd);
    return true;
}

// A removal record carries the element, which its undo puts back: it is serialised straight into the undo
// log's open group, behind the record's head.
bool CNEPrgDocData::LogElementRemovedAt(CPrgElement& element, std::int64_t index, std::int64_t at) {
    // Two indexes are needed: index is the place written into the record, while at is where the
    // element stands now. They differ when a run is logged before any of it has left the group.
    UndoPlacePayload head;
    if (!PlaceOf(element, index, head)) return false;
    CMMem& record = m_undoLog.BeginRecord();
    const std::int64_t headAt = record.GetSize();
    record.Append(&head, sizeof(head));
    if (!SerializeGroupElement(*element.GetGroup(), record, at)) {
        // Ends the begun record as not kept, since the head is already in the log's buffer.
        m_undoLog.EndRecord(kUndoElementRemoved, false);
        return false;
    }
    // Measured from headAt because the open group may already hold earlier records, so the
    // buffer's size alone is not this record's length.
    head.length = record.GetSize() - headAt - static_cast<std::int64_t>(sizeof(head));
    std::memcpy(record.GetBlock() + headAt, &head, sizeof(head));
    if (IsStructureDeclaration(element)) MarkClassStructureChanged();
    m_undoLog.EndRecord(kUndoElementRemoved, true);
    return true;
}

bool CNEPrgDocData::LogElementRemoved(CPrgElement& element, std::int64_t index) {
    return LogElementRemovedAt(element, index, index);
}

// Call while the elements are still in the group. Each record names the same index, because a
// replayed removal closes the gap: for first 4 and count 3, elements 4, 5 and 6 are serialised but
// all three records say 4. JoinPlaceRun relies on this to gather them. A failure midway returns
// false and leaves the earlier records in the log.
bool CNEPrgDocData::LogRunRemoved(CPrgElementGroup& group, std::int64_t first, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i)
        if (!LogElementRemovedAt(*group.GetAt(first + i), first, first + i)) return false;
    return true;
}

// An insertion record names the place only: its undo takes out what stands there, and keeps the element's
// bytes for the redo then (so an edit that is never undone writes no copy of what it inserted).
bool CNEPrgDocData::LogElementInserted(CPrgElement& element, std::int64_t index) {
    // The element must already be in its group, otherwise it has no place and nothing is logged.
    UndoPlacePayload head;
    if (!PlaceOf(element, index, head)) return false;
    if (IsStructureDeclaration(element)) MarkClassStructureChanged();
    AddUndoRecord(kUndoElementInserted, &head, sizeof(head));
    return true;
}

// Indexes rise here, unlike in a removed run: first 4 and count 3 give 4, 5, 6. Undone from the
// last record back, they fall as 6, 5, 4, which JoinPlaceRun accepts as one run.
void CNEPrgDocData::LogRunInserted(CPrgElementGroup& group, std::int64_t first, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) LogElementInserted(*group.GetAt(first + i), first + i);
}

// Written straight into the undo log's open group: the head, the new name, then each element's id and old
// name.
bool CNEPrgDocData::LogNamesRenamed(const std::vector<CPrgElement*>& elements, const WCHAR* name) {
    const std::uint32_t hash = HashWideText(name);
    bool changes = false;
    // One differing name is enough to log the rename, and then every element is recorded,
    // including those that already have the new name.
    for (const CPrgElement* e : elements) changes = changes || !e->HasName(name, hash);
    if (!changes) return false;
    CMMem& record = m_undoLog.BeginRecord();
    const UndoRenamePayload head{static_cast<std::int64_t>(elements.size()),
                                 static_cast<std::int32_t>(std::char_traits<WCHAR>::length(name))};
    record.Append(&head, sizeof(head));
    // Names are stored without a terminator; their lengths count WCHAR units, not bytes, as
    // ApplyRename expects.
    record.Append(name, head.newLength * std::int64_t(sizeof(WCHAR)));
    for (const CPrgElement* e : elements) {
        const std::int64_t id = static_cast<std::int64_t>(e->GetId());
        const std::int32_t length = static_cast<std::int32_t>(std::char_traits<WCHAR>::length(e->GetName()));
        record.Append(&id, sizeof(id));
        record.Append(&length, sizeof(length));
        record.Append(e->GetName(), length * std::int64_t(sizeof(WCHAR)));
    }
    m_undoLog.EndRecord(kUndoNamesRenamed, true);
    return true;
}

// Call after the modifiers have changed, passing the word from before; equal words write no
// record.
bool CNEPrgDocData::LogFlagsChange(CPrgElement& element, std::uint32_t oldWord) {
    const std::uint32_t newWord = element.GetModifiers();
    if (newWord == oldWord) return false;
    const UndoModifiersPayload payload{static_cast<std::int64_t>(element.GetId()),
                                       static_cast<std::int32_t>(oldWord),
                                       static_cast<std::int32_t>(newWord)};
    if (IsStructureDeclaration(element) && StructureBitsDiffer(oldWord, newWord)) MarkClassStructureChanged();
    AddUndoRecord(kUndoModifiersChanged, &payload, sizeof(payload));
    return true;
}

bool CNEPrgDocData::LogColumnWidthChange(CPrgElement& element, std::int32_t field, std::int32_t oldValue) {
    const std::int32_t newValue = GetUserColumnWidth(element, field);
    if (newValue == oldValue) return false;
    const UndoColumnWidthPayload payload{static_cast<std::int64_t>(element.GetId()), field, oldValue,
                                         newValue};
    AddUndoRecord(kUndoColumnWidth, &payload, sizeof(payload));
    return true;
}

// Call before the body moves, because the count is taken from the source's group. Undo needs that
// count to know how many elements to take back from targetIndex on.
bool CNEPrgDocData::LogGroupMove(CPrgElement& source, CPrgElement& target, std::int64_t targetIndex) {
    const std::int64_t count = source.GetChildGroupCount(1);
    if (count <= 0) return false;
    const UndoBodyMovePayload payload{static_cast<std::int64_t>(source.GetId()), count,
                                      static_cast<std::int64_t>(target.GetId()), targetIndex};
    ApplyMoveStructureRule(&source, &target);
    AddUndoRecord(kUndoBodyMoved, &payload, sizeof(payload));
    return true;
}

bool CNEPrgDocData::MoveElementWithUndo(CPrgElement* sourceParent, std::int64_t sourceIndex,
                                        CPrgElement* targetParent, std::int64_t targetIndex) {
    if (sourceIndex < 0 || targetIndex < 0) return false;
    // The target index counts places before the element leaves, so an element at 3 stays put for
    // target 3 and for target 4.
    if (sourceParent == targetParent && (targetIndex == sourceIndex || targetIndex == sourceIndex + 1))
        return false;
    CPrgElementGroup* from = BodyGroupOf(sourceParent, true);
    CPrgElementGroup* to = BodyGroupOf(targetParent, true);
    bool moved = false;
    if (sourceIndex < from->GetCount() && targetIndex <= to->GetCount()) {
        ApplyMoveStructureRule(sourceParent, targetParent);
        const UndoMovePayload payload{
            sourceParent ? static_cast<std::int64_t>(sourceParent->GetId()) : 0, sourceIndex,
            targetParent ? static_cast<std::int64_t>(targetParent->GetId()) : 0, targetIndex};
        // The stored indexes are those from before the move; ApplyMove corrects them for undo
        // within one group.
        AddUndoRecord(kUndoElementMoved, &payload, sizeof(payload));
        from->MoveElements(sourceIndex, 1, to, targetIndex);
        moved = true;
    }
    // Asking for the groups above may have created empty ones, so both are released even when
    // nothing moved.
    ReleaseEmptyBody(sourceParent);
    ReleaseEmptyBody(targetParent);
    return moved;
}

void CNEPrgDocData::MarkOwningStatementsChanged(CPrgElement& element) {
    // Climbs from statement to enclosing statement and stops at the first that is not in its
    // parent's group 0, or whose parent is of another kind.
    for (CPrgElement* line = &element; line->GetKind() == kPrgKindStatement && line->IsInParentGroup0();) {
        CPrgElement* owner = line->GetParent();
        if (owner->GetKind() != kPrgKindStatement) break;
        // Read before the word is replaced, so that the record can restore it. An owner that
        // already holds the new word gets no record, but the climb goes on.
        const std::uint32_t oldWord = owner->GetModifiers();
        owner->SetModifiers(PRG_MOD_REPARSE);
        LogFlagsChange(*owner, oldWord);
        line = owner;
    }
}
