// CWinCompileInfo: the Windows build's own information about one element, attached to the element's
// compiling data: the resource a value file was stored in.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

class CWinCompileInfo : public CCommonBaseWithDestroyer {
public:
    // The value file's resource identifier; negative for a UTF-8 text file (the identifier is then its
    // absolute value); 0 for none.
    std::int32_t valueFileResource = 0;
};

// The element's Windows information, or null.
inline const CWinCompileInfo* GetWinCompileInfo(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data ? dynamic_cast<const CWinCompileInfo*>(data->GetAttachedObject()) : nullptr;
}

// The value file's resource identifier of the element, 0 for none.
inline std::int32_t GetValueFileResource(const CPrgElement* element) {
    const CWinCompileInfo* info = GetWinCompileInfo(element);
    return info ? info->valueFileResource : 0;
}
