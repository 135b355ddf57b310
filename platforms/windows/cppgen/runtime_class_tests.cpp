// Runtime-class tests over a class's chain of bases.
#include "platforms/windows/cppgen/runtime_class_tests.h"

#include <string_view>

#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// The first class of the chain (a cycle ends the walk) whose chosen name is the runtime row's.
bool ChainHasName(const CPrgElement* cls, int runtimeRow, bool nativeName) {
    const std::u16string_view wanted = RuntimeNameTable[runtimeRow].text;
    for (std::size_t steps = 0; cls && steps < 4096; ++steps) {
        const CPrgElementCompilingData* data = cls->GetCompilingData();
        if (!data) return false;
        if (wanted == (nativeName ? data->GetAltOutName() : data->Declaration().outName.GetText()))
            return true;
        cls = data->Declaration().baseClass;
    }
    return false;
}

}  // namespace

bool IsKindOfRuntimeClass(const CPrgElement* classElement, int runtimeRow) {
    return ChainHasName(classElement, runtimeRow, false);
}

bool IsOfRuntimeClassType(const CPrgElement* element, int runtimeRow) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data && data->dataType.dimensionCount == 0 && IsKindOfRuntimeClass(data->dataType.classElement, runtimeRow);
}

bool HasNativeRuntimeName(const CPrgElement* classElement, int runtimeRow) {
    return ChainHasName(classElement, runtimeRow, true);
}
