// Fuzzing package parameter files (.qcipp): a file that reads is written again, and the written file
// reads back to the same texts (the password is never written, only whether one is needed).
#include "fuzz/fuzz_support.h"
#include "ide/packages/package_maker.h"

namespace {

bool SameParams(const PACKAGE_PARAMS& a, const PACKAGE_PARAMS& b) {
    return wcscmp(a.project_identifier.GetText(), b.project_identifier.GetText()) == 0 &&
           wcscmp(a.install_sub_dir.GetText(), b.install_sub_dir.GetText()) == 0 &&
           wcscmp(a.cert_file.GetText(), b.cert_file.GetText()) == 0 &&
           wcscmp(a.data_path.GetText(), b.data_path.GetText()) == 0 &&
           wcscmp(a.install_package_file.GetText(), b.install_package_file.GetText()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CWString path = InputAsFile(data, size, "p.qcipp");
    PACKAGE_PARAMS params;
    if (!ReadPackageParamFile(path.GetText(), params)) return 0;
    const CWString again(FromOsPath(PrivateFolder() + "/again.qcipp").c_str());
    if (!WritePackageParamFile(again.GetText(), params)) FuzzFinding("parameters that were read cannot be written");
    PACKAGE_PARAMS reread;
    if (!ReadPackageParamFile(again.GetText(), reread)) FuzzFinding("a written parameter file does not read");
    if (!SameParams(params, reread)) FuzzFinding("a written parameter file reads other parameters");
    return 0;
}
