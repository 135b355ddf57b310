// Fuzzing the reader of module definition files: any bytes as the file. A module found usable has a
// name and a project type; one that is not leaves the record reset and says why.
#include "base/qcom_info.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CWString path = InputAsFile(data, size);
    CQComInfo record;
    CWString error;
    if (LoadQGrpFile(record, path.GetText(), u"", &error)) {
        if (record.name.IsEmpty() || record.projectTypeId.IsEmpty())
            FuzzFinding("a usable module lacks its name");
    } else if (error.IsEmpty() || !record.name.IsEmpty()) {
        FuzzFinding("a refused module gives no reason or keeps its fields");
    }
    return 0;
}
