// Toolkit functions by name through the dynamic loader's global scope.
#include "port/toolkit_symbol.h"

#include <dlfcn.h>

void* FindToolkitSymbol(const char* name) { return dlsym(RTLD_DEFAULT, name); }
