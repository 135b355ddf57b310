// CPrgElementExtras: the parts of a program element that most elements leave empty (a statement's
// operands, the bulk of a program, have none of them): the data type, value and line texts, the attribute
// records, the block mark, the editing information and the marks. An element makes its extras when one
// of them is first given content, and drops them when a reset leaves them empty. The records come from a
// pool of their own (model/record_pool.h): a load makes one for about every sixteenth element, and the
// general allocator's calls for them cost more than the pool's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/compact_text.h"
#include "model/prg_attribute_list.h"
#include "model/prg_element_mark.h"

inline constexpr int kPrgEditInfoWords = 4;

struct CPrgElementExtras {
    CPrgElementExtras() = default;
    ~CPrgElementExtras();
    CPrgElementExtras(const CPrgElementExtras&) = delete;
    CPrgElementExtras& operator=(const CPrgElementExtras&) = delete;
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    // Records taken from the pool and not given back to it, those a thread holds to hand out included.
    static std::size_t CountPooled();

    // Nothing is held: every part is empty or zero.
    bool IsEmpty() const;

    const WCHAR* typeText = nullptr;  // in the shared constant-text pool
    std::uint32_t typeHash = 0;
    std::int16_t blockMark = 0;
    CCompactText value;
    CCompactText lineText;
    CPrgAttributeList attributes;
    std::uint32_t editInfo[kPrgEditInfoWords] = {};  // the editor's column widths and the like
    std::unique_ptr<CPrgElementMarkArray> marks;     // made on demand
};
