// CPrgElementExtras: the parts of a program element that most elements leave empty (a statement's
// operands, the bulk of a program, have none of them): the data type, value and line texts, the attribute
// records, the block mark, the editing information and the marks. An element makes its extras when one
// of them is first given content, and drops them when a reset leaves them empty.
#pragma once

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
