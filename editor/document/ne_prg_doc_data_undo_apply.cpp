// Undoing and redoing the change records of a program document, and merging two adjacent records of one
// element into one step. Records whose elements or places are gone are skipped. Removals and insertions
// of adjacent elements in one group are gathered into a run that moves the group's pointers once. An
// insertion record holds no element, and a content record no body after the change: their undo keeps
// those bytes as a redo entry of the undo log, and their redo reads them from there.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_undo_records.h"

namespace {

struct StructureFacts {
    CWString name;
    std::uint32_t structureBits;
    int methodType;
    bool globalClass;
};

StructureFacts FactsOf(const CPrgElement& e) {
    return {CWString(e.GetName()), e.GetModifiers() & (PRG_MOD_PUBLIC | PRG_MOD_STATIC), e.GetMethodType(),
            e.IsGlobalClass()};
}

bool SameFacts(const StructureFacts& a, const StructureFacts& b) {
    return a.structureBits == b.structureBits && a.methodType == b.methodType &&
           a.globalClass == b.globalClass &&
           std::char_traits<WCHAR>::compare(a.name.GetText(), b.name.GetText(),
                                            std::char_traits<WCHAR>::length(a.name.GetText()) + 1) == 0;
}

// The element id a record of a merging kind is about; -1 for kinds that never merge.
std::int64_t MergeableElementId(const UndoRecordHeader* header) {
    const auto* data = reinterpret_cast<const BYTE*>(header + 1);
    std::int64_t id = -1;
    switch (header->kind) {
        case kUndoColumnWidth:
        case kUndoContentChanged:
        case kUndoModifiersChanged:
            if (header->length >= 8) std::memcpy(&id, data, 8);
            return id;
        default:
            return -1;
    }
}

// The element list of a place record holds one element: its count word (1 XOR the document's key), then
// the element's kind word (kind + key), id and record.
constexpr std::int64_t kListCountBytes = 4;

// The key of a one-element list; false when the list is too short to hold one. Every element may join
// a run: a folded run of constants or variables read back as one list keeps its first element's
// collapsed-run flag, which that element read on its own would drop.
bool ReadListKey(const BYTE* list, std::int64_t length, std::int32_t& key) {
    std::int32_t countWord = 0;
    if (length < 2 * kListCountBytes) return false;
    std::memcpy(&countWord, list, 4);
    key = countWord ^ 1;
    return true;
}

template <class Payload>
bool ReadRecord(const UndoRecordHeader* header, Payload& out) {
    return ReadPayload(reinterpret_cast<const BYTE*>(header + 1), header->length, out);
}

}  // namespace

CPrgElement* CNEPrgDocData::FindUndoElement(std::int64_t id) const {
    return id > 0 ? FindElementById(static_cast<std::uint64_t>(id)) : nullptr;
}

bool CNEPrgDocData::FindUndoParent(std::int64_t id, CPrgElement*& parent) const {
    parent = id == 0 ? nullptr : FindUndoElement(id);
    return id == 0 || parent;
}

void CNEPrgDocData::ApplyUndoRecord(int direction, std::int32_t kind, const BYTE* data, std::int32_t length,
                                    void*) {
    const bool undo = direction == kUndoDirectionUndo;
    if (kind != kUndoElementRemoved && kind != kUndoElementInserted) FinishPlaceRun();
    switch (kind) {
        case kUndoColumnWidth:
            return ApplyColumnWidth(undo, data, length);
        case kUndoContentChanged:
            return ApplyContent(undo, data, length);
        case kUndoElementRemoved:
        case kUndoElementInserted:
            return ApplyPlace(kind == kUndoElementInserted, undo, data, length);
        case kUndoModifiersChanged:
            return ApplyModifiers(undo, data, length);
        case kUndoNamesRenamed:
            return ApplyRename(undo, data, length);
        case kUndoElementMoved:
            return ApplyMove(undo, data, length);
        case kUndoBodyMoved:
            return ApplyBodyMove(undo, data, length);
        default:
            return;
    }
}

void CNEPrgDocData::ApplyColumnWidth(bool undo, const BYTE* data, std::int64_t length) {
    UndoColumnWidthPayload p;
    if (!ReadPayload(data, length, p)) return;
    CPrgElement* e = FindUndoElement(p.elementId);
    if (!e) return;
    const bool declaration = IsPrgDeclarationKind(e->GetKind());
    SetUserColumnWidth(*e, p.field, declaration ? (undo ? p.oldValue : p.newValue) : 0);
}

// A content record holds the body before the change. Its undo keeps the body it replaces as the record's
// redo entry (an empty one when the element is gone), and its redo loads that entry back.
void CNEPrgDocData::ApplyContent(bool undo, const BYTE* data, std::int64_t length) {
    UndoContentPayload p{};
    const bool valid = ReadPayload(data, length, p) && p.length >= 0 &&
                       static_cast<std::int64_t>(sizeof(p)) + p.length <= length;
    CPrgElement* e = valid ? FindUndoElement(p.elementId) : nullptr;
    const BYTE* body = data + sizeof(p);
    std::int64_t bodyLength = p.length;
    if (undo) {
        if (CMMem* entry = m_undoLog.BeginRedoEntry()) {
            const std::int64_t start = entry->GetSize();
            if (e && !SerializeElementBody(*e, *entry)) entry->SetSize(start);
            m_undoLog.EndRedoEntry();
        }
    } else if (!m_undoLog.TakeRedoEntry(body, bodyLength)) {
        return;
    }
    if (!e || bodyLength == 0) return;
    const StructureFacts before = FactsOf(*e);
    LoadElementRecord(*e, body, bodyLength);
    if (IsStructureDeclaration(*e) && !SameFacts(before, FactsOf(*e))) MarkClassStructureChanged();
}

// The names are read unit by unit: the record's bytes need not be aligned for them.
void CNEPrgDocData::ApplyRename(bool undo, const BYTE* data, std::int64_t length) {
    UndoRenamePayload p;
    if (!ReadPayload(data, length, p) || p.count < 0 || p.newLength < 0) return;
    std::int64_t at = sizeof(p);
    const auto readName = [&](std::int64_t units, std::u16string& out) {
        if (units < 0 || units * 2 > length - at) return false;
        out.resize(std::size_t(units));
        std::memcpy(out.data(), data + at, std::size_t(units) * 2);
        at += units * 2;
        return true;
    };
    std::u16string newName, oldName;
    if (!readName(p.newLength, newName)) return;
    for (std::int64_t i = 0; i < p.count; ++i) {
        std::int64_t id = 0;
        std::int32_t units = 0;
        if (length - at < 12) return;
        std::memcpy(&id, data + at, 8);
        std::memcpy(&units, data + at + 8, 4);
        at += 12;
        if (!readName(units, oldName)) return;
        if (CPrgElement* e = FindUndoElement(id)) e->SetName(undo ? oldName.c_str() : newName.c_str());
    }
}

void CNEPrgDocData::FinishUndoGroup(int, void*) { FinishPlaceRun(); }

void CNEPrgDocData::ApplyPlace(bool insertion, bool undo, const BYTE* data, std::int64_t length) {
    UndoPlacePayload p;
    if (!ReadPayload(data, length, p) || p.index < 0 || p.length < 0) return;
    if (static_cast<std::int64_t>(sizeof(p)) + p.length > length) return;
    const bool remove = insertion == undo;
    const BYTE* list = data + sizeof(p);
    if (insertion && !undo && (!m_undoLog.TakeRedoEntry(list, p.length) || p.length == 0))
        return FinishPlaceRun();
    std::int64_t taken = -1;
    if (!JoinPlaceRun(remove, p, list, taken)) {
        FinishPlaceRun();
        std::int32_t key = 0;
        if (remove || ReadListKey(list, p.length, key))
            taken = StartPlaceRun(remove, p, list);
        else
            InsertListApart(p, list);
    }
    if (insertion && undo) KeepForRedo(taken);
}

// An element list too short to join a run, read in on its own.
void CNEPrgDocData::InsertListApart(const UndoPlacePayload& p, const BYTE* list) {
    CPrgElement* parent = nullptr;
    if (!FindUndoParent(p.parentId, parent)) return;
    const int which = static_cast<int>(p.childGroup & 1);
    CPrgElementGroup* group = parent ? parent->GetChildGroup(which) : &GetTopGroup();
    if (p.index <= group->GetCount()) DeserializeElementsInto(*group, list, p.length, p.index);
    if (parent) parent->ReleaseEmptyChildGroup(which);
    if (!IsInsideMethod(parent)) MarkClassStructureChanged();
}

// The redo entry of an undone insertion: the element the run takes out at the index, as a one-element list;
// empty when the record took nothing out, so that the redo skips it.
void CNEPrgDocData::KeepForRedo(std::int64_t index) {
    CMMem* entry = m_undoLog.BeginRedoEntry();
    if (!entry) return;
    const std::int64_t start = entry->GetSize();
    if (index >= 0 && !SerializeGroupElement(*m_placeRun.group, *entry, index)) entry->SetSize(start);
    m_undoLog.EndRedoEntry();
}

// A removal at the run's place (taking out the element after the run) or just before it (undoing insertions
// at rising places); an insertion at the run's place (undoing removals there: it goes first) or just after
// it (redoing insertions). taken: the index of the element a joined removal takes out.
bool CNEPrgDocData::JoinPlaceRun(bool remove, const UndoPlacePayload& p, const BYTE* list, std::int64_t& taken) {
    PlaceRun& run = m_placeRun;
    if (!run.group || run.remove != remove || run.parentId != p.parentId || run.childGroup != (p.childGroup & 1))
        return false;
    if (remove) {
        if (p.index == run.index && run.index + run.count < run.group->GetCount()) {
            taken = run.index + run.count++;
            return true;
        }
        if (p.index + 1 == run.index) {
            taken = --run.index;
            ++run.count;
            return true;
        }
        return false;
    }
    std::int32_t key = 0;
    if (!ReadListKey(list, p.length, key) || key != run.listKey) return false;
    const CSpanInputStream::Span element{list + kListCountBytes, p.length - kListCountBytes};
    if (p.index == run.index)
        run.elements.push_front(element);
    else if (p.index == run.index + run.count)
        run.elements.push_back(element);
    else
        return false;
    ++run.count;
    return true;
}

std::int64_t CNEPrgDocData::StartPlaceRun(bool remove, const UndoPlacePayload& p, const BYTE* list) {
    CPrgElement* parent = nullptr;
    if (!FindUndoParent(p.parentId, parent)) return -1;
    const int which = static_cast<int>(p.childGroup & 1);
    CPrgElementGroup* group = parent ? parent->GetChildGroupIfAny(which) : &GetTopGroup();
    if (!remove && !group) group = parent->GetChildGroup(which);
    if (!group || (remove ? p.index >= group->GetCount() : p.index > group->GetCount())) {
        if (parent) parent->ReleaseEmptyChildGroup(which);
        if (!IsInsideMethod(parent)) MarkClassStructureChanged();
        return -1;
    }
    PlaceRun& run = m_placeRun;
    run.group = group;
    run.parent = parent;
    run.parentId = p.parentId;
    run.childGroup = which;
    run.remove = remove;
    run.index = p.index;
    run.count = 1;
    if (!remove) {
        ReadListKey(list, p.length, run.listKey);
        run.elements.push_back(CSpanInputStream::Span{list + kListCountBytes, p.length - kListCountBytes});
    }
    return p.index;
}

void CNEPrgDocData::FinishPlaceRun() {
    PlaceRun& run = m_placeRun;
    if (!run.group) return;
    if (run.remove) {
        run.group->RemoveElements(run.index, run.count);
    } else {
        // One element list of the whole run, read in at once from the records where they lie.
        const std::int32_t countWord = static_cast<std::int32_t>(run.count) ^ run.listKey;
        std::vector<CSpanInputStream::Span> list;
        list.reserve(run.elements.size() + 1);
        list.push_back({reinterpret_cast<const BYTE*>(&countWord), sizeof countWord});
        list.insert(list.end(), run.elements.begin(), run.elements.end());
        CSpanInputStream stream(std::move(list));
        run.group->LoadElements(stream, run.index, nullptr, nullptr);
    }
    const int which = static_cast<int>(run.childGroup);
    CPrgElement* parent = run.parent;
    run = PlaceRun{};
    if (parent) parent->ReleaseEmptyChildGroup(which);
    if (!IsInsideMethod(parent)) MarkClassStructureChanged();
}

void CNEPrgDocData::ApplyModifiers(bool undo, const BYTE* data, std::int64_t length) {
    UndoModifiersPayload p;
    if (!ReadPayload(data, length, p)) return;
    CPrgElement* e = FindUndoElement(p.elementId);
    if (!e) return;
    e->SetModifiers(static_cast<std::uint32_t>(undo ? p.oldWord : p.newWord));
    if (IsStructureDeclaration(*e) && ((p.oldWord ^ p.newWord) & (PRG_MOD_PUBLIC | PRG_MOD_STATIC)))
        MarkClassStructureChanged();
}

void CNEPrgDocData::ApplyMove(bool undo, const BYTE* data, std::int64_t length) {
    UndoMovePayload p;
    if (!ReadPayload(data, length, p) || p.sourceIndex < 0 || p.targetIndex < 0) return;
    const bool sameGroup = p.sourceParentId == p.targetParentId;
    if (sameGroup && (p.targetIndex == p.sourceIndex || p.targetIndex == p.sourceIndex + 1)) return;
    CPrgElement* source = nullptr;
    CPrgElement* target = nullptr;
    if (!FindUndoParent(p.sourceParentId, source) || !FindUndoParent(p.targetParentId, target)) return;
    // A move inside one group inserts before the element leaves: undo corrects both places for it.
    std::int64_t fromIndex = p.sourceIndex;
    std::int64_t toIndex = p.targetIndex;
    CPrgElement* fromParent = source;
    CPrgElement* toParent = target;
    if (undo) {
        std::swap(fromParent, toParent);
        fromIndex = p.targetIndex;
        toIndex = p.sourceIndex;
        if (sameGroup) {
            if (p.sourceIndex < p.targetIndex)
                fromIndex = p.targetIndex - 1;
            else
                toIndex = p.sourceIndex + 1;
        }
    }
    CPrgElementGroup* from = BodyGroupOf(fromParent, true);
    CPrgElementGroup* to = BodyGroupOf(toParent, true);
    if (fromIndex < from->GetCount() && toIndex <= to->GetCount()) {
        ApplyMoveStructureRule(source, target);
        from->MoveElements(fromIndex, 1, to, toIndex);
    }
    ReleaseEmptyBody(source);
    ReleaseEmptyBody(target);
}

void CNEPrgDocData::ApplyBodyMove(bool undo, const BYTE* data, std::int64_t length) {
    UndoBodyMovePayload p;
    if (!ReadPayload(data, length, p) || p.count < 1 || p.targetIndex < 0) return;
    CPrgElement* source = FindUndoElement(p.sourceId);
    CPrgElement* target = FindUndoElement(p.targetId);
    if (!source || !target) return;
    CPrgElement* fromElement = undo ? target : source;
    CPrgElement* toElement = undo ? source : target;
    const std::int64_t fromIndex = undo ? p.targetIndex : 0;
    const std::int64_t toIndex = undo ? 0 : p.targetIndex;
    CPrgElementGroup* from = fromElement->GetChildGroupIfAny(1);
    CPrgElementGroup* to = toElement->GetChildGroup(1);
    if (from && from->GetCount() >= fromIndex + p.count && to->GetCount() >= toIndex) {
        ApplyMoveStructureRule(source, target);
        from->MoveElements(fromIndex, p.count, to, toIndex);
    }
    ReleaseEmptyBody(fromElement);
    ReleaseEmptyBody(toElement);
}

std::int32_t CNEPrgDocData::MergeUndoRecords(const UndoRecordHeader* first, const UndoRecordHeader* second,
                                             CMMem& outData) {
    if (!first || !second || first->kind != second->kind) return 0;
    const std::int64_t id = MergeableElementId(first);
    if (id < 0 || id != MergeableElementId(second)) return 0;
    switch (first->kind) {
        case kUndoColumnWidth: {
            UndoColumnWidthPayload f, g;
            if (!ReadRecord(first, f) || !ReadRecord(second, g)) return 0;
            if (f.field != g.field || g.newValue == f.oldValue) return 0;
            const UndoColumnWidthPayload merged{id, f.field, f.oldValue, g.newValue};
            outData.Append(&merged, sizeof(merged));
            return kUndoColumnWidth;
        }
        case kUndoModifiersChanged: {
            UndoModifiersPayload f, g;
            if (!ReadRecord(first, f) || !ReadRecord(second, g) || g.newWord == f.oldWord) return 0;
            const UndoModifiersPayload merged{id, f.oldWord, g.newWord};
            outData.Append(&merged, sizeof(merged));
            return kUndoModifiersChanged;
        }
        case kUndoContentChanged:
            return MergeContentRecords(first, second, outData);
        default:
            return 0;
    }
}

// Two content records of one element: the first one's body is the state before both.
std::int32_t CNEPrgDocData::MergeContentRecords(const UndoRecordHeader* first, const UndoRecordHeader*,
                                                CMMem& outData) {
    UndoContentPayload f;
    if (!ReadRecord(first, f) || f.length < 0 ||
        static_cast<std::int64_t>(sizeof(UndoContentPayload)) + f.length > first->length)
        return 0;
    outData.Append(first + 1, sizeof(UndoContentPayload) + f.length);
    return kUndoContentChanged;
}
