// The module name of a module definition file, through the shared module file reader.
#include "model/module_name.h"

#include "base/qcom_info.h"

bool LoadQGrpModuleName(const WCHAR* path, CWString& outText) {
    outText.Free();
    CQComInfo record;
    if (!LoadQGrpFile(record, path, kEmptyText, nullptr)) return false;
    outText.Assign(record.name.GetText());
    return true;
}
