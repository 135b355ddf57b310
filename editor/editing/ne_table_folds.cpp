/*
 * Brings the declaration run flags up to date in the groups that the last undo group touched. It
 * reads that group's records to collect the element groups in sets, then fixes the flags once the
 * walk is over, so a group named by several records is handled once.
 */
#include "editor/editing/ne_table_folds.h"

#include <cstring>
#include <set>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_undo_records.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

template <class Payload>
bool Read(const UndoRecordHeader& header, Payload& out) {
    // A record shorter than the payload is refused and out stays unset; a longer one is accepted
    // and its extra bytes are ignored.
    if (header.length < std::int32_t(sizeof out)) return false;
    std::memcpy(&out, &header + 1, sizeof out);
    return true;
}

// The child group of the element with the id (0: the document's top group).
CPrgElementGroup* GroupOf(CNEPrgDocData& data, std::int64_t parentId, std::int64_t which) {
    if (!parentId) return &data.GetTopGroup();
    CPrgElement* parent = data.FindElementById(std::uint64_t(parentId));
    // Null when the parent is no longer found or has no such group; callers may store it, as the
    // final loops skip null.
    return parent && which >= 0 ? parent->GetChildGroupIfAny(int(which)) : nullptr;
}

}  // namespace

void NormaliseTableFoldsOfLastGroup(CNEPrgDocData& data) {
    const CDocUndoLog& log = data.GetUndoLog();
    std::set<CPrgElementGroup*> groups, subtrees;
    for (std::int64_t pos = log.GetLastGroupStart(); pos >= 0 && pos < log.GetMark();) {
        const auto& header = *reinterpret_cast<const UndoRecordHeader*>(log.GetLog().GetBlock() + pos);
        if (header.kind == kUndoGroupEnd) break;
        UndoPlacePayload place;
        UndoMovePayload move;
        UndoBodyMovePayload body;
        if ((header.kind == kUndoElementRemoved || header.kind == kUndoElementInserted) && Read(header, place)) {
            CPrgElementGroup* group = GroupOf(data, place.parentId, place.parentId ? place.childGroup : 0);
            groups.insert(group);
            // The index is checked against the group's present count, since later records may have
            // removed elements again.
            if (group && header.kind == kUndoElementInserted && place.index < group->GetCount())
                subtrees.insert(group->GetAt(place.index)->GetChildGroupIfAny(1));
        } else if (header.kind == kUndoElementMoved && Read(header, move)) {
            groups.insert(GroupOf(data, move.sourceParentId, 1));
            groups.insert(GroupOf(data, move.targetParentId, 1));
        } else if (header.kind == kUndoBodyMoved && Read(header, body)) {
            groups.insert(GroupOf(data, body.sourceId, 1));
            groups.insert(GroupOf(data, body.targetId, 1));
        }
        // Steps by the record's own length, so kinds not handled here are passed over too.
        pos += std::int64_t(sizeof header) + header.length;
    }
    for (CPrgElementGroup* group : groups)
        if (group) group->FixDeclarationRunFlags();
    // An inserted element can bring a whole nested block with it, so its block is fixed at every
    // depth.
    for (CPrgElementGroup* group : subtrees)
        if (group) group->FixDeclarationRunFlagsDeep();
}
