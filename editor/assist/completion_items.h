// What the completion sources collect: the list popup's items (the score is the item's highlight word,
// the identifier its sort key) with the texts built while collecting, kept until the popup has its own
// copies, and the limit that every source checks before each addition.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/choose_items.h"

using TipListItem = CChooseItem;

inline constexpr std::size_t kCompletionLimit = 128;

// Images of the editor's element icon strip that items without an element use.
enum CompletionImage : std::int64_t {
    kImageAttributeName = 4,
    kImagePackageSegment = 22,
    kImageWord = 23,
    kImageValueKeyword = 24,
    kImageTypeKeyword = 25,
};

// The project's switch per keyword index; a null table offers every keyword.
struct KeywordAvailability {
    std::int64_t count = 0;
    const std::uint8_t* offered = nullptr;
    bool Offers(int index) const { return !offered || (index < count && offered[index] != 0); }
};

// A special output name of the project, offered for "@输出名".
struct NESpecialName {
    const WCHAR* text;
    std::int64_t value;
};

// The editor's project-level data (type "tovik.qproject.ne.data.1") as the completion reads it: the
// keyword switches {count; one byte per index} and the special output names {count; entries}.
struct NEProjectEditorData {
    const std::int64_t* keywordTable = nullptr;  // count, then the bytes
    const std::int64_t* specialNames = nullptr;  // count, then a pointer to the entries
    KeywordAvailability Keywords() const;
    std::int64_t SpecialNameCount() const { return specialNames ? specialNames[0] : 0; }
    const NESpecialName* SpecialNames() const;
};

class CompletionItems {
public:
    bool IsFull() const { return m_items.size() >= kCompletionLimit; }
    std::size_t GetCount() const { return m_items.size(); }
    const std::vector<TipListItem>& GetItems() const { return m_items; }
    // A text that outlives the collection (a model name or a table entry).
    void Add(const WCHAR* text, int score, std::int64_t image, std::int64_t identifier);
    // A text built while collecting: the items keep a copy until they are dropped.
    void AddOwned(std::u16string text, int score, std::int64_t image, std::int64_t identifier);

private:
    std::vector<TipListItem> m_items;
    std::deque<std::u16string> m_owned;
};
