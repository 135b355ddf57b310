// Fuzzing the program text form reader with any bytes, decoded as a text file is. A document that loads
// is written again, and that text must load too.
#include <cstddef>
#include <cstdint>

#include "base/input_stream.h"
#include "model/prg_doc_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* doc = new CPrgDocData(kPrgDocKindText);
    CMemoryInputStream stream(data, static_cast<std::int64_t>(size));
    if (doc->LoadFromStream(stream, nullptr)) {
        CMMem saved;
        if (!doc->SaveToMemory(saved)) __builtin_trap();
        auto* again = new CPrgDocData(kPrgDocKindText);
        CMemoryInputStream savedStream(saved.GetData(), saved.GetSize());
        if (!again->LoadFromStream(savedStream, nullptr)) __builtin_trap();
        again->Release();
    }
    doc->Release();
    return 0;
}
