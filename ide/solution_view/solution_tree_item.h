// The data word of a solution tree item: its kind, the object it shows and one extra value (a document
// item's serial), with the kinds, images and class-list record the solution view uses.
#pragma once

#include <cstdint>

#include "port/win_types.h"

enum SolutionItemKind : std::uint32_t {
    kItemSolution = 0,
    kItemProject = 1,
    kItemFolder = 2,
    kItemModuleFolder = 3,
    kItemDocument = 4,
    // A class-list record: its outline icon index (0-22) plus kItemFirstClass.
    kItemFirstClass = 5,
    kItemLastClass = 27,
    // Stands under a collapsed item whose children are built when it expands.
    kItemPlaceholder = 28,
};

// 24 bytes, kept in the view's block pool while an item shows them.
struct CSolutionTreeItemData {
    std::uint32_t kind = 0;
    // A filter or document entry for kinds 0-4, an element id for class items.
    std::uint64_t object = 0;
    // Kind 4: the bound document's serial, negated when built collapsed; 0 when none is bound.
    std::int64_t extra = 0;

    template <class T>
    T* ObjectAs() const {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(object));
    }
    static std::uint64_t Word(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }
};
static_assert(sizeof(CSolutionTreeItemData) == 24);

// Images of the solution tree's strip.
enum SolutionItemImage : int {
    kImageFolder = 0,
    kImageFolderOpen = 1,
    kImageCompiledDocument = 2,
    kImageExcludedDocument = 3,
    kImageOtherFile = 4,
    kImageProject = 5,
    kImageSolution = 6,
    kImageActiveProject = 7,
    kImageModuleFolder = 8,
    kImageModuleFolderOpen = 9,
    // A class-list record's image is its icon index plus this.
    kImageFirstClass = 10,
    kImagePlaceholder = 3,
    kImageCount = 33,
};
