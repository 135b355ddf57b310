// Scope entries of the find bar.
#include "ide/find/find_scopes.h"

#include <algorithm>

#include "ide/shell/ide_messages.h"

// Builds the scope captions and maps a chosen text back to its position, which serves as the
// FindScope value, so the messages must stand in the order of that enum.
std::vector<std::u16string> ComposeScopeEntries(const std::vector<CFindSampleScope>& samples) {
    std::vector<std::u16string> entries;
    for (int message = kMsgScopeCurrentDocument; message <= kMsgScopeSolutionWithSystem; ++message)
        entries.push_back(u"<" + std::u16string(GetIdeMessageText(message)) + u">");
    // With six named scopes ahead, sample 0 lands at index 6, kScopeFirstSample.
    for (const CFindSampleScope& sample : samples)
        entries.push_back(u"<" + std::u16string(GetIdeMessageText(kMsgScopeSampleSolution)) + sample.caption + u">");
    return entries;
}

int GetScopeIndex(const std::vector<std::u16string>& entries, const WCHAR* text) {
    if (IsEmptyText(text)) return kScopeDocument;
    const auto found = std::find(entries.begin(), entries.end(), text);
    return found == entries.end() ? kScopeFolder : static_cast<int>(found - entries.begin());
}
