// CPrgStructViewState: what the last program-structure viewer of the IDE's run leaves to the next one:
// the first visible and the selected tree item, the expanded items (folders by path, other items by
// key) and the page shown with its scroll position. Kept for the run only, never written to a file.
#pragma once

#include <cstdint>

#include "base/sort_array.h"
#include "base/text_array.h"
#include "base/wstring.h"
#include "ide/docs/doc_links.h"

class CPrgStructTree;

// What identifies a tree item across viewers: {document key, element id, 0, 0}; ordered by the four
// numbers as unsigned values.
struct CPrgStructItemInfo {
    std::uint64_t docKey = 0;
    std::uint64_t elementId = 0;
    std::uint64_t reserved1 = 0;
    std::uint64_t reserved2 = 0;

    bool operator==(const CPrgStructItemInfo&) const = default;
};

// A sorted array of unique item keys.
class CPrgStructItemInfoArray : public CUniqueArray<CPrgStructItemInfo> {
public:
    int Compare(const CPrgStructItemInfo* pA, const CPrgStructItemInfo* pB) const override;
    // The index of the key, -1 when absent.
    std::int64_t Find(const CPrgStructItemInfo& key) const;
};

// A tree item remembered by its key, its folder path and its position among the visible items.
struct CPrgStructRememberedItem {
    CPrgStructItemInfo key;
    CWString path;
    std::int64_t visibleIndex = 0;
};

class CPrgStructViewState {
public:
    CPrgStructViewState() = default;
    CPrgStructViewState(const CPrgStructViewState&) = delete;
    CPrgStructViewState& operator=(const CPrgStructViewState&) = delete;

    // Keys and target 0, texts and lists emptied, positions and scroll 0.
    void Reset();

    CPrgStructRememberedItem firstVisible;
    CPrgStructRememberedItem selected;
    CPrgStructItemInfoArray expandedKeys;
    CMTextArray expandedPaths;
    CDocLinkTarget currentPage;
    std::int32_t currentScroll = 0;
};

// The places of a tree the state speaks of (items of the viewer's model).
struct CPrgStructTreePlace {
    std::int64_t selected = 0;
    std::int64_t firstVisible = 0;
};

// Fills the state from the model's tree (its expanded flags), the control's selected and first visible
// items, and the current page (null when there is none) with the view's scroll position.
void SaveViewState(const CPrgStructTree& tree, const CPrgStructTreePlace& place, const CDocLinkTarget* page,
                   std::int32_t scroll, CPrgStructViewState& state);
// Expands the remembered items in the model's tree and answers the items to select and to show first:
// the remembered ones when they still exist, else those at the remembered visible positions.
CPrgStructTreePlace RestoreTreeState(CPrgStructTree& tree, const CPrgStructViewState& state);
