// Fuzzing the reading of a project file's type identifier: any bytes as the project file. What comes
// back is empty or a dotted identifier.
#include "base/name_rules.h"
#include "fuzz/fuzz_support.h"
#include "ide/solution/project_file_identifier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CWString path = InputAsFile(data, size);
    CWString identifier;
    const WCHAR* result = ReadProjectFileIdentifier(path.GetText(), identifier);
    if (result != identifier.GetText() || (!identifier.IsEmpty() && !IsDottedAsciiIdentifier(result)))
        FuzzFinding("the identifier read is not a dotted identifier");
    return 0;
}
