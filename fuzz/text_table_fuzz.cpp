// Fuzzing the text-table reader with any bytes, decoded as a text file is, for each of the three store
// kinds: a table that loads is written again, and that text must load back to the same entries.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = InputAsText(data, size);
    for (int kind : {CTableStore::kNotSorted, CTableStore::kSorted, CTableStore::kUnique}) {
        auto table = NewTextTable(kind);
        if (!table->LoadFromText(text.c_str())) continue;
        const CTableStore& store = *table->GetStore();
        CWString written;
        if (!store.WriteText(written, 0, store.GetCount(), nullptr, 0))
            FuzzFinding("a loaded key cannot be written");
        auto again = NewTextTable(kind);
        if (!again->LoadFromText(written.GetText())) {
            std::fprintf(stderr, "store kind %d, written as:\n%s\n", kind,
                         Utf16ToUtf8(written.GetText(), written.GetLength()).c_str());
            FuzzFinding("a written table does not load");
        }
        if (!SameEntries(store, *again->GetStore())) {
            std::fprintf(stderr, "store kind %d, written as:\n%s\n", kind,
                         Utf16ToUtf8(written.GetText(), written.GetLength()).c_str());
            PrintEntries("loaded", store);
            PrintEntries("read back", *again->GetStore());
            FuzzFinding("a written table loads other entries");
        }
    }
    return 0;
}
