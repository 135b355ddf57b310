// Emptying the sample-search cache.
#include "ide/shell/sample_search_cache.h"

// Gives back each document's reference before the vector drops its raw pointers, which release
// nothing themselves.
void CSampleSearchCache::Clear() {
    lastUse = 0;
    key.Free();
    texts.RemoveAll();
    for (CCommonRefBase* object : objects) object->Release();
    objects.clear();
    incomplete = false;
}
