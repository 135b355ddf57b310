// Fuzzing the stream form of the table stores: the first byte picks the kind, the rest is read as a
// store; a store that reads is written again and must read back to the same entries.
#include "base/input_stream.h"
#include "base/output_stream.h"
#include "fuzz/fuzz_support.h"

namespace {

std::unique_ptr<CTableStore> NewStore(int kind) {
    if (kind == CTableStore::kSorted) return std::make_unique<CSortedTableStore>();
    if (kind == CTableStore::kUnique) return std::make_unique<CUniqueTableStore>();
    return std::make_unique<CNotSortedTableStore>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int kind = data[0] % 3;
    auto store = NewStore(kind);
    CMemoryInputStream stream(data + 1, static_cast<std::int64_t>(size - 1));
    if (!store->ReadFrom(stream)) return 0;
    CMMem written;
    {
        CMemoryOutputStream out(written);
        if (!store->WriteTo(out) || !out.Flush()) FuzzFinding("a store that was read cannot be written");
    }
    auto again = NewStore(kind);
    CMemoryInputStream back(written.GetData(), written.GetSize());
    if (!again->ReadFrom(back)) FuzzFinding("a written store does not read");
    if (!SameEntries(*store, *again)) FuzzFinding("a written store reads other entries");
    return 0;
}
