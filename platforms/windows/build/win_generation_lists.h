// What the generation steps of one Windows build collect and share: the classes the application object
// calls around its start and exit, the classes with a static initialiser, the alias and exported
// classes, the external headers of "stdafx.h", the component-DLL functions, the functions loaded from
// DLLs and the files this build wrote.
#pragma once

#include <cstdint>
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
    CPrgElement* element = nullptr;  // the element that named it first
};

// A file an attribute named, with the element that named it (messages point there).
struct WinElementFile {
    std::u16string path;  // stored form; for an attached file the source, ">" and the destination
    CPrgElement* element = nullptr;
};

// A system header the native build requires, with the error text to show when it is missing.
struct WinRequiredHeader {
    std::u16string name;
    std::u16string errorText;
    CPrgElement* element = nullptr;
};

struct WinGenerationLists {
    // Each kept base classes first (InsertClassBaseFirst).
    std::vector<CPrgElement*> beforeAppInitClasses;
    std::vector<CPrgElement*> afterAppExitClasses;
    std::vector<CPrgElement*> staticInitClasses;
    std::vector<std::u16string> aliasClassNames;  // native names with "::"
    std::vector<CPrgElement*> exportedClasses;
    // Global headers by their order value, then the others as met: "<name>" or a stored path. While
    // the attribute walk runs the global ones wait with their order values and the others apart.
    std::vector<std::u16string> externalHeaders;
    std::vector<std::pair<std::int32_t, std::u16string>> globalHeaders;
    std::vector<std::u16string> otherHeaders;
    // External inputs of "@视窗." attributes (stored paths), each list unique without regard to case.
    std::vector<WinElementFile> externalSources;
    std::vector<WinElementFile> attachedFiles;
    CIUniqueStringArray manifests;
    CIUniqueStringArray libraries;
    std::vector<WinRequiredHeader> requiredSystemHeaders;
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
    // The next resource identifier; 100 is the application's icon.
    std::int32_t nextResourceId = kFirstResourceId;
    static constexpr std::int32_t kFirstResourceId = 500;

    void Clear() {
        beforeAppInitClasses.clear();
        afterAppExitClasses.clear();
        staticInitClasses.clear();
        aliasClassNames.clear();
        exportedClasses.clear();
        externalHeaders.clear();
        globalHeaders.clear();
        otherHeaders.clear();
        externalSources.clear();
        attachedFiles.clear();
        manifests.Texts().RemoveAll();
        libraries.Texts().RemoveAll();
        requiredSystemHeaders.clear();
        comDllFunctions.clear();
        dllExports.clear();
        importedFunctions.clear();
        resourceStrings.clear();
        fileResources.clear();
        resourceScripts.clear();
        generatedFiles.Texts().RemoveAll();
        nextResourceId = kFirstResourceId;
    }
};
