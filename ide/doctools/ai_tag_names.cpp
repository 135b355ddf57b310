// Tag names of the AI knowledge base's samples.
#include "ide/doctools/ai_tag_names.h"

#include "base/name_rules.h"
#include "ide/solution/q_filter.h"
#include "port/wide_crt.h"

namespace {

// Walks a solution tree depth first, gathers the names that qualify as tags into a unique string
// array, and joins them into one text.
constexpr std::size_t kMaxTagLength = 64;

// The token skip has to consume the whole name, so a name with anything left after its first token
// fails, as does an empty one or one of 65 characters.
bool IsTagName(const WCHAR* name) {
    const std::size_t length = wcslen(name);
    return length > 0 && length <= kMaxTagLength &&
           SkipNameTokenInRange(name, name + length) == name + length;
}

// The climb starts at the node itself and ends at the first ancestor that is not a folder.
bool IsInModuleFolder(const CQFilter& node) {
    for (const CQFilter* p = &node; p && p->GetKind() == CQFilter::kKindFolder; p = p->GetParent())
        if (p->IsModuleFolder()) return true;
    return false;
}

}  // namespace

void CollectFilterTagNames(const CQFilter& node, CUniqueStringArray& names) {
    const bool tagged =
        node.GetKind() == CQFilter::kKindProject || (IsInModuleFolder(node) && !node.IsBasicModule());
    if (tagged && IsTagName(node.GetName())) names.Add(node.GetName());
    // Children are visited even when this node gave no tag.
    for (std::int64_t i = 0; i < node.GetChildCount(); ++i) CollectFilterTagNames(*node.GetChildAt(i), names);
}

const WCHAR* GetTagText(const CQFilter& project, CWString& out) {
    CUniqueStringArray names;
    CollectFilterTagNames(project, names);
    out.Assign(u"");
    for (std::int64_t i = 0; i < names.GetCount(); ++i) {
        if (i > 0) out.Append(u", ");
        out.Append(names.GetAt(i));
    }
    return out.GetText();
}
