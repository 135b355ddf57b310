/*
 * Reads the project's keyword and special name tables, both led by a 64-bit count, and stores the
 * collected list items.
 */
#include "editor/assist/completion_items.h"

KeywordAvailability NEProjectEditorData::Keywords() const {
    if (!keywordTable) return {};
    return KeywordAvailability{keywordTable[0], reinterpret_cast<const std::uint8_t*>(keywordTable + 1)};
}

const NESpecialName* NEProjectEditorData::SpecialNames() const {
    return specialNames ? *reinterpret_cast<const NESpecialName* const*>(specialNames + 1) : nullptr;
}

void CompletionItems::Add(const WCHAR* text, int score, std::int64_t image, std::int64_t identifier) {
    m_items.push_back(TipListItem{text, std::uint64_t(std::uint32_t(score)), image, identifier, 0});
}

void CompletionItems::AddOwned(std::u16string text, int score, std::int64_t image, std::int64_t identifier) {
    // A deque does not move its strings when it grows at the end, so the text pointers held by
    // earlier items stay valid.
    m_owned.push_back(std::move(text));
    Add(m_owned.back().c_str(), score, image, identifier);
}
