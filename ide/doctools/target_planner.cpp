// Unique target names within one run.
#include "ide/doctools/target_planner.h"

#include "base/file_name_parts.h"

namespace {

// The identity of a planned name: its ASCII letters folded.
std::u16string FoldedKey(const WCHAR* text) {
    std::u16string key(text);
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return key;
}

}  // namespace

// With "Main.txt" planned first, "main.txt" finds its folded key taken and becomes "main1.txt"; a
// later "MAIN.txt" becomes "MAIN2.txt", since the counter is not reset between targets.
void CTargetPlanner::Plan(CWString& target) {
    if (m_planned.count(FoldedKey(target.GetText()))) {
        const WCHAR* dot = FindFileExt(target.GetText());
        CWString stem, extension, candidate;
        if (dot) {
            stem.AssignN(target.GetText(), dot - target.GetText());
            extension.Assign(dot);
        } else {
            stem.Assign(target.GetText());
        }
        do {
            candidate.Format(u"%s%I64d%s", stem.GetText(), m_counter++, extension.GetText());
        } while (m_planned.count(FoldedKey(candidate.GetText())));
        target.Assign(candidate.GetText());
    }
    // Recorded after any renaming, so the set holds the final name; the key of a renamed target's
    // first name is there already.
    m_planned.insert(FoldedKey(target.GetText()));
}
