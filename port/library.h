// Loading shared libraries (plug-ins and the libraries they name) and finding their files.
#pragma once

#include <string>

// A loaded library; null means none. The main program is the null module where a module is asked for.
using HMODULE = void*;

// Loads a library by system path with every symbol bound now and none made global. A path without
// '/' is looked up as the dynamic loader does. Null on failure, with the loader's reason in error.
HMODULE LoadModule(const std::string& path, std::string* error = nullptr);
// Drops one load of the library.
void FreeModule(HMODULE module);
// The address of an exported symbol, or null.
void* GetModuleSymbol(HMODULE module, const char* name);
// The system path of a loaded library's file; of the running program for a null module. Empty when
// it cannot be found.
std::string GetModuleFilePath(HMODULE module);
// The system path of the file (program or library) whose code or data holds the address.
std::string GetModuleFilePathOfAddress(const void* address);
