/*
 * Flattens a group's classes and their members into records appended to one byte buffer. Each
 * class record goes in before its members, and only the stretch of members just added is sorted,
 * so the classes keep the group's order and every member stays behind its own class. Unnamed
 * elements get no record.
 */
#include "editor/info/class_list.h"

#include "editor/info/fetch_ahead.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_document.h"

namespace {

// Non-public icons are the public ones shifted by this count: 0 to 10 are public, and 11 stands
// for the non-public form of 0.
constexpr int kPublicIconCount = 11;

void AppendRecord(CMMem& buffer, const CPrgElement& element, int iconIndex) {
    const CQDocClassListRecord record{std::int64_t(element.GetId()), iconIndex, 0, element.GetName()};
    // The list grows geometrically: with a fixed step, a list of many classes would be copied again
    // every few records once the block cannot grow where it is.
    buffer.GrowStepWithSize();
    buffer.Append(&record, sizeof(record));
}

// Icon 15 folds to 4 and then ranks 3, next to the getters.
int IconRank(int icon) {
    if (icon > 10) icon -= kPublicIconCount;
    switch (icon) {
        case 4: return 3;  // property setters with getters
        case 7: return 8;  // static variables with variables
        case 9: return 10;  // static methods with methods
        default: return icon;
    }
}

int CompareNames(const WCHAR* a, const WCHAR* b) {
    while (*a && *a == *b) ++a, ++b;
    // The difference of the first unequal units, so case counts; a name that is the start of
    // another comes first, as its closing zero is the smaller unit.
    return int(*a) - int(*b);
}

bool Precedes(const CQDocClassListRecord& a, const CQDocClassListRecord& b) {
    const int ra = IconRank(a.iconIndex), rb = IconRank(b.iconIndex);
    if (ra != rb) return ra < rb;
    return CompareNames(a.name, b.name) < 0;
}

}  // namespace

// Records equal in rank and name may change their relative order. With fewer than two records the
// gap starts at 0 and nothing moves.
void SortMemberRecords(CQDocClassListRecord* first, std::int64_t count) {
    for (std::int64_t gap = count / 2; gap > 0; gap /= 2) {
        for (std::int64_t i = gap; i < count; ++i) {
            const CQDocClassListRecord moving = first[i];
            std::int64_t j = i;
            for (; j >= gap && Precedes(moving, first[j - gap]); j -= gap) first[j] = first[j - gap];
            first[j] = moving;
        }
    }
}

void AddMemberRecords(const CPrgElementGroup& members, CMMem& buffer, bool sortMembers) {
    // Kept as an offset, because appending can move the block; the pointer is formed only after
    // the last record is in.
    const std::int64_t start = buffer.GetSize();
    FetchGroupStart(members);
    for (std::int64_t i = 0; i < members.GetCount(); ++i) {
        FetchAhead(members, i);
        const CPrgElement& member = *members.GetAt(i);
        if (!member.GetName()[0]) continue;
        const int icon = member.GetOutlineIconIndex();
        if (icon != -1) AppendRecord(buffer, member, icon);
    }
    if (!sortMembers) return;
    auto* first = reinterpret_cast<CQDocClassListRecord*>(buffer.GetData() + start);
    SortMemberRecords(first, (buffer.GetSize() - start) / std::int64_t(sizeof(CQDocClassListRecord)));
}

void CollectClassList(const CPrgElementGroup& group, CMMem& buffer, bool sortMembers) {
    FetchGroupStart(group);
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        FetchAhead(group, i);
        const CPrgElement& element = *group.GetAt(i);
        if (element.GetKind() != kPrgKindClass || !element.GetName()[0]) continue;
        // Gives 0 or 1 for a public class and 11 or 12 for another, the higher one for a global
        // class.
        const int icon = (element.IsGlobalClass() ? 1 : 0) +
                         (element.IsPublic() ? 0 : kPublicIconCount);
        AppendRecord(buffer, element, icon);
        if (const CPrgElementGroup* members = element.GetChildGroupIfAny(1))
            AddMemberRecords(*members, buffer, sortMembers);
    }
}
