// What the generation steps of one Windows build collect and share: the classes the application object
// calls around its start and exit, the classes with a static initialiser, the alias and exported
// classes, the external headers of "stdafx.h", the component-DLL functions, the functions loaded from
// DLLs and the files this build wrote.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/string_sort_array.h"

class CPrgElement;

// A method whose function is loaded from a DLL at run time.
struct WinImportedFunction {
    std::u16string dll;         // the DLL's file name
    CPrgElement* method = nullptr;
    std::u16string importName;  // the name, "@" and an ordinal, or empty for the method's output name
};

// A string of the resource script's string table, or a file resource, with its identifier.
struct WinResourceString {
    int id = 0;
    std::u16string text;
};
struct WinFileResource {
    int id = 0;
    std::u16string typeName;
    std::u16string path;  // stored form
};

struct WinGenerationLists {
    // Each kept base classes first (InsertClassBaseFirst).
    std::vector<CPrgElement*> beforeAppInitClasses;
    std::vector<CPrgElement*> afterAppExitClasses;
    std::vector<CPrgElement*> staticInitClasses;
    std::vector<std::u16string> aliasClassNames;  // native names with "::"
    std::vector<CPrgElement*> exportedClasses;
    // Global headers by their order value, then the others as met: "<name>" or a stored path.
    std::vector<std::u16string> externalHeaders;
    // Qualified class name, "::" and the method text; a function's index is its place.
    std::vector<std::u16string> comDllFunctions;
    // The functions a built DLL exports: exported name and the wrapper's name.
    std::vector<std::pair<std::u16string, std::u16string>> dllExports;
    // Sorted by DLL name without case, equal names side by side.
    std::vector<WinImportedFunction> importedFunctions;
    // The resource script's string table, file resources and external scripts (stored paths).
    std::vector<WinResourceString> resourceStrings;
    std::vector<WinFileResource> fileResources;
    std::vector<std::u16string> resourceScripts;
    CIUniqueStringArray generatedFiles;  // full stored paths

    void Clear() {
        beforeAppInitClasses.clear();
        afterAppExitClasses.clear();
        staticInitClasses.clear();
        aliasClassNames.clear();
        exportedClasses.clear();
        externalHeaders.clear();
        comDllFunctions.clear();
        dllExports.clear();
        importedFunctions.clear();
        resourceStrings.clear();
        fileResources.clear();
        resourceScripts.clear();
        generatedFiles.Texts().RemoveAll();
    }
};
