// Local Go modules: the go.mod records found in the plug-in's shared module folders and next to the
// program's documents, how duplicates and version requirements are settled, and which module provides
// an imported package. go.mod files are read through the module-file library's ParseModFile.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "platforms/server/go_version.h"

class CPrgElement;
class IMessageOuter;

// The parser entry point of the module-file library (tools/modscan32.so): a UTF-8 go.mod path in, the
// line format of the module's particulars out (valid until the next call on the same thread).
using ParseModFileFunction = const char* (*)(const char* goModPath);
using ModScanCleanupFunction = void (*)();

// Kinds of local modules, in the order a duplicate of equal version prefers the higher one.
enum LocalModuleKind : int {
    kLocalModuleCleared = -1,
    kSharedUserModule = 0,    // classlib\user\shared\mod\ of the data folder
    kSharedSystemModule = 1,  // classlib\shared\pkg\mod\ of the data folder
    kSystemModule = 2,        // elsewhere below classlib\ of the data folder
    kUserModule = 3,          // next to the program's documents
};
// "共享用户本地模块", "共享系统本地模块", "系统本地模块", "用户本地模块".
const WCHAR* LocalModuleKindName(int kind);

// True when the text starts with ".", with a backslash, or with a drive letter, colon and backslash.
bool IsLocalDirectoryPath(const WCHAR* text);

struct LocalGoModule;

struct ModuleRequirement {
    CWString modulePath;
    GoVersion version;
    CWString replacementFolder;         // a local folder holding a go.mod, or empty
    LocalGoModule* resolved = nullptr;  // a module of the same list, or null
};

struct LocalGoModule {
    int kind = kLocalModuleCleared;
    CWString folder;  // the folder holding go.mod, no trailing backslash
    CWString modulePath;
    GoVersion folderVersion;    // from a "@v1.2.3" folder name; 0.0.0 without one
    GoVersion requiredVersion;  // the go directive; 0.0.0 without one
    std::vector<std::unique_ptr<ModuleRequirement>> requirements;

    void Clear();
    // Reads folder\go.mod; false (error text empty) when the folder is not absolute, has no go.mod or
    // its "@v" version does not read; false with an error text when the go.mod is unusable.
    bool Load(const WCHAR* folder, ParseModFileFunction parse, const WCHAR* dataFolder, CWString& error);
    // A copy whose requirements resolve to nothing (a copied list resolves again).
    std::unique_ptr<LocalGoModule> Clone() const;
};

class LocalModuleList {
public:
    LocalModuleList() = default;
    LocalModuleList(const LocalModuleList&) = delete;
    LocalModuleList& operator=(const LocalModuleList&) = delete;

    void Clear();
    // The visited folders and a copy of every module of the other list.
    void CopyFrom(const LocalModuleList& other);
    bool IsEmpty() const { return m_modules.empty(); }
    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_modules.size()); }
    LocalGoModule* GetAt(std::int64_t index) const { return m_modules[index].get(); }

    bool AddModule(const WCHAR* folder, ParseModFileFunction parse, const WCHAR* dataFolder,
                   IMessageOuter* sink, CPrgElement* element);
    void ScanRoot(const WCHAR* folder, ParseModFileFunction parse, const WCHAR* dataFolder,
                  IMessageOuter* sink, CPrgElement* element);
    // folder ends in a backslash.
    void ScanFolder(const WCHAR* folder, ParseModFileFunction parse, const WCHAR* dataFolder,
                    IMessageOuter* sink, CPrgElement* element);
    // Drops modules the SDK is too old for (12, 53) and resolves requirements to modules of the list.
    void Resolve(const GoVersion& sdkVersion, IMessageOuter* sink);
    // The index of the module with that path (and the record), or -1.
    std::int64_t FindByPath(const WCHAR* modulePath, LocalGoModule** module = nullptr) const;
    // The local module whose folder provides the import path's package; null when none.
    LocalGoModule* FindModuleForPackage(const WCHAR* importPath) const;

private:
    CIUniqueStringArray m_visited;
    std::vector<std::unique_ptr<LocalGoModule>> m_modules;
};

// Adds the non-local requirements of the module and of the modules it resolves to ("path@vX.Y.Z", or
// the bare path for version 0.0.0); returns the number of texts in the result.
std::int64_t CollectNonLocalDependencies(const LocalGoModule& module, CUniqueStringArray& result);
