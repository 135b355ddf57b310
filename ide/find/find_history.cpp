// Find histories in their stored form.
#include "ide/find/find_history.h"

#include <algorithm>

// Splits a stored history at its line feeds, and adds a text by splitting, trimming and joining
// the whole string again.
std::vector<std::u16string> SplitFindHistory(const WCHAR* stored) {
    std::vector<std::u16string> texts;
    const std::u16string all(stored ? stored : u"");
    std::size_t start = 0;
    while (start < all.size()) {
        // With no further line feed the end becomes the size, so the last text needs no closing
        // one.
        const std::size_t end = std::min(all.find(u'\n', start), all.size());
        if (end > start) texts.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

bool AddToFindHistory(CWString& stored, const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    std::vector<std::u16string> texts = SplitFindHistory(stored.GetText());
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) return false;
    // With 24 texts held, one is erased and the append makes 24 again.
    if (texts.size() >= kFindHistoryLimit) texts.erase(texts.begin(), texts.end() - (kFindHistoryLimit - 1));
    texts.emplace_back(text);
    std::u16string joined;
    for (const std::u16string& kept : texts) joined += (joined.empty() ? u"" : u"\n") + kept;
    stored.Assign(joined.c_str());
    return true;
}
