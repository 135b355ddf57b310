// The change records a program document writes into its undo log: their kinds, the fixed heads of their
// payloads, the element state snapshot taken before a content edit, and the element serialisation the
// removal, insertion and content records carry. Element references are ids, so records outlive renumbering.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/mem.h"

class CPrgElement;
class CPrgElementGroup;

enum NEUndoRecordKind : std::int32_t {
    kUndoColumnWidth = 1,     // a declaration's user column width
    kUndoContentChanged = 2,  // an element's record body
    kUndoElementRemoved = 3,
    kUndoElementInserted = 4,
    kUndoModifiersChanged = 5,
    kUndoElementMoved = 6,  // one element to another place
    kUndoBodyMoved = 7,     // every element of one body into another body
    kUndoNamesRenamed = 8,  // elements given one new name
};

// Field of a column-width record: the initial-value column; any other value names the attribute-value one.
inline constexpr std::int32_t kUndoWidthInitialValue = 2;

#pragma pack(push, 1)
struct UndoColumnWidthPayload {
    std::int64_t elementId;
    std::int32_t field;
    std::int32_t oldValue;
    std::int32_t newValue;
};
// Followed by the element's body before the change (length bytes). The body after it is not logged: the
// record's undo keeps the body it replaces as the record's redo entry.
struct UndoContentPayload {
    std::int64_t elementId;
    std::int64_t length;
};
// Removal and insertion. A removal is followed by length bytes: the element as a one-element list. An
// insertion holds none (length 0): its undo keeps the element for the redo.
struct UndoPlacePayload {
    std::int64_t parentId;    // 0: the document's top group
    std::int64_t childGroup;  // which child group of the parent; -1 without parent
    std::int64_t index;
    std::int64_t length;
};
struct UndoModifiersPayload {
    std::int64_t elementId;
    std::int32_t oldWord;
    std::int32_t newWord;
};
struct UndoMovePayload {
    std::int64_t sourceParentId;  // 0: the top group
    std::int64_t sourceIndex;
    std::int64_t targetParentId;  // 0: the top group
    std::int64_t targetIndex;
};
// Followed by the new name (newLength units), then count times an element id (8 bytes), the length of
// its old name (4 bytes) and the old name's units. Its undo gives the old names back, its redo the new one.
struct UndoRenamePayload {
    std::int64_t count;
    std::int32_t newLength;
};
struct UndoBodyMovePayload {
    std::int64_t sourceId;
    std::int64_t count;
    std::int64_t targetId;
    std::int64_t targetIndex;
};
#pragma pack(pop)

// Element state snapshot: the content record's head (id, body length) and the body, then a trailer
// (method type, modifier word, global-class flag, the name with its zero, and the trailer's offset).
inline constexpr std::int64_t kSnapshotStep = 1024;

// A package, class, constant, variable or method with no method above it: changing it changes the class
// structure the rest of the program sees.
bool IsStructureDeclaration(const CPrgElement& element);
// The element is a method or lies inside one (null: the top level, outside every method).
bool IsInsideMethod(const CPrgElement* element);

// The element at index of the group appended to buffer as a one-element list; false on a write error.
bool SerializeGroupElement(CPrgElementGroup& group, CMMem& buffer, std::int64_t index);
// Reads an element list from bytes into the group at index, keeping the stored ids.
bool DeserializeElementsInto(CPrgElementGroup& group, const BYTE* bytes, std::int64_t length,
                             std::int64_t index);
// The element's own record (not its body group) appended to buffer, and read back from bytes.
bool SerializeElementBody(CPrgElement& element, CMMem& buffer);
// The element's body against bytes SerializeElementBody wrote: 0 the same, 1 different (found at the
// first byte that differs, without writing the body anywhere), -1 when the element cannot be written.
int CompareElementBody(CPrgElement& element, const BYTE* bytes, std::int64_t length);
bool LoadElementRecord(CPrgElement& element, const BYTE* bytes, std::int64_t length);

// Fixed-size head of a payload, read without alignment; false when the payload is too short.
template <class Payload>
bool ReadPayload(const BYTE* data, std::int64_t length, Payload& out) {
    if (!data || length < static_cast<std::int64_t>(sizeof(Payload))) return false;
    std::memcpy(&out, data, sizeof(Payload));
    return true;
}
