// Measures the peak resident bytes of loading one program document, in a process of its own so that no
// earlier work's heap or pools hide or inflate the figure. Usage: quarr_model_load_peak <program>
// <warm-up program>. The warm-up program (a small one of the same form) is loaded and released first, so
// that what every load sets up once per process is not counted. Prints "<peak growth bytes> <elements>"
// and exits 0, or exits 1 when a document cannot be read.
#include <cstdio>
#include <string>

#include "model/forms/prg_doc_storage.h"
#include "port/os_path.h"
#include "port/process_memory.h"

namespace {

CPrgDocData* Load(const char* path) {
    CPrgDocData* document = nullptr;
    return LoadPrgDocDataFromFile(FromOsPath(path).c_str(), nullptr, &document) ? document : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    CPrgDocData* warmUp = Load(argv[2]);
    if (!warmUp) return 1;
    warmUp->Release();
    ResetPeakResidentBytes();
    const std::int64_t base = GetResidentBytes();
    CPrgDocData* document = Load(argv[1]);
    if (!document) return 1;
    const std::int64_t peak = GetPeakResidentBytes() - base;
    std::printf("%lld %lld\n", static_cast<long long>(peak), static_cast<long long>(document->GetIdMap().GetCount()));
    document->Release();
    return 0;
}
