// libFuzzer target of the binary readers of program documents. The first byte picks the reader: the
// binary document, the component program (then unpacked), or the packed payload; the rest is its input.
#include <cstddef>
#include <cstdint>

#include "model/prg_doc_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int reader = data[0] % 3;
    const auto length = static_cast<std::int64_t>(size - 1);
    CMemoryInputStream stream(data + 1, length);
    if (reader == 2) {
        CPrgDocData program(kPrgDocKindBinary);
        program.LoadPackedPayload(stream, nullptr);
        return 0;
    }
    CPrgDocData document(reader == 0 ? kPrgDocKindBinary : kPrgDocKindComponent);
    CPrgDocData* program = nullptr;
    if (document.LoadBinaryForm(stream, nullptr) && reader == 1 && document.UnpackComponentProgram(&program))
        program->Release();
    return 0;
}
