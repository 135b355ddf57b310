// Fuzzing the program text form reader with any bytes, decoded as a text file is. A document that loads
// is written again; when all its statements parsed, that text must load too (a statement kept as raw
// text that does not parse is written as it is, and may read back differently).
#include <cstddef>
#include <cstdint>

#include "base/input_stream.h"
#include "model/prg_doc_data.h"

namespace {

bool HoldsRawStatement(const CPrgElementGroup& group) {
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i) {
        const CPrgElement* element = group.GetAt(i);
        if (element->GetKind() == kPrgKindStatement && element->GetMethodType() == kPrgStatementRawText)
            return true;
        for (int which = 0; which < 2; ++which) {
            const CPrgElementGroup* child = element->GetChildGroupIfAny(which);
            if (child && HoldsRawStatement(*child)) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* doc = new CPrgDocData(kPrgDocKindText);
    CMemoryInputStream stream(data, static_cast<std::int64_t>(size));
    if (doc->LoadFromStream(stream, nullptr)) {
        CMMem saved;
        if (!doc->SaveToMemory(saved)) __builtin_trap();
        auto* again = new CPrgDocData(kPrgDocKindText);
        CMemoryInputStream savedStream(saved.GetData(), saved.GetSize());
        if (!again->LoadFromStream(savedStream, nullptr) && !HoldsRawStatement(doc->GetTopGroup()))
            __builtin_trap();
        again->Release();
    }
    doc->Release();
    return 0;
}
