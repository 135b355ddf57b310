// Measuring how deep a program tree nests, for the readers' and writers' common limit.
#include "model/nesting_limit.h"

#include <algorithm>

#include "base/wstring.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// The walk recurses once per level and stops one level past the limit.
int DepthBelow(const CPrgElementGroup* group, int level) {
    if (!group || group->IsEmpty()) return 0;
    if (level > kMaxNestingDepth) return 1;
    int deepest = 0;
    for (std::int64_t i = 0, n = group->GetCount(); i < n && deepest <= kMaxNestingDepth - level; ++i) {
        const CPrgElement* element = group->GetAt(i);
        for (int which = 0; which < 2; ++which)
            deepest = std::max(deepest, DepthBelow(element->GetChildGroupIfAny(which), level + 1));
    }
    return 1 + deepest;
}

}  // namespace

int GetNestingLevel(const CPrgElement* element) {
    int level = 0;
    for (; element; element = element->GetParent()) ++level;
    return level;
}

int MeasureNestingDepth(const CPrgElementGroup* group) { return DepthBelow(group, 1); }

bool ExceedsNestingLimit(const CPrgElementGroup* group, int level) {
    return level - 1 + DepthBelow(group, level) > kMaxNestingDepth;
}

bool CheckNestingForSave(const CPrgElementGroup& top, CBaseStream& stream) {
    if (!ExceedsNestingLimit(&top)) return true;
    CWString message;
    message.Format(u"程序的嵌套超过 %d 层, 这样的文件无法重新打开, 所以没有保存", kMaxNestingDepth);
    stream.SetError(kStreamMalformed, message.GetText());
    return false;
}
