// The clearing loops of the owning object arrays.
#include "base/obj_array.h"

void CMObjArray::DestroyAll() {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (CCommonBaseWithDestroyer* obj = GetAt(i)) obj->Destroy();
    Free();
}

void CMRefArray::ReleaseAll() {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (CCommonRefBase* obj = GetAt(i)) obj->Release(0);
    Free();
}
