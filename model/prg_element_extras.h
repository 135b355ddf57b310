// CPrgElementExtras: the parts of a program element that most elements leave empty (a statement's
// operands, the bulk of a program, have none of them): the data type, value and line texts, the attribute
// records, the block mark, the editing information and the marks. An element makes its extras when one
// of them is first given content, and drops them when a reset leaves them empty. The records come from
// pools of their own (model/record_pool.h): a load makes one for about every sixteenth element, and the
// general allocator's calls for them cost more than the pool's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "model/compact_text.h"
#include "model/prg_attribute_list.h"
#include "model/prg_element_mark.h"

inline constexpr int kPrgEditInfoWords = 4;

// The pools of the records. The declarations that outlines and interface descriptions walk (those of the
// top level and the class members) take theirs from a pool of their own: a load makes about eight other
// records (statements' remarks, parameters' and locals' types) for each of theirs, and among those the
// declarations of a large document lie far apart.
enum class PrgExtrasPool : std::uint8_t { kBody, kDeclarations };

struct CPrgElementExtras final {
    CPrgElementExtras() = default;
    ~CPrgElementExtras();
    CPrgElementExtras(const CPrgElementExtras&) = delete;
    CPrgElementExtras& operator=(const CPrgElementExtras&) = delete;
    // A record of the pool.
    static CPrgElementExtras* Make(PrgExtrasPool pool);
    // new gives a record of the body pool; delete gives a record back to the pool it came from.
    static void* operator new(std::size_t size);
    static void operator delete(CPrgElementExtras* extras, std::destroying_delete_t);
    // Records taken from the pool and not given back to it, those a thread holds to hand out included.
    static std::size_t CountPooled(PrgExtrasPool pool);

    // Nothing is held: every part is empty or zero.
    bool IsEmpty() const;

    const WCHAR* typeText = nullptr;  // in the shared constant-text pool
    std::uint32_t typeHash = 0;
    std::int16_t blockMark = 0;
    PrgExtrasPool pool = PrgExtrasPool::kBody;  // of the record's block, in the room after the block mark
    CCompactText value;
    CCompactText lineText;
    CPrgAttributeList attributes;
    std::uint32_t editInfo[kPrgEditInfoWords] = {};  // the editor's column widths and the like
    std::unique_ptr<CPrgElementMarkArray> marks;     // made on demand
};
