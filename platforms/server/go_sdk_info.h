// GoSdkInfo: the Go SDK of a build: where it is found (configured root, the versioned SDKs of the data
// folder, then PATH), its tools, its standard packages, its version and its targets, and how the go
// tools run. Go settings reach a go child only through its environment block, never "go env -w".
#pragma once

#include <cstdint>

#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/wstring.h"
#include "platforms/server/go_output_type.h"
#include "platforms/server/go_version.h"

class EnvTable;

// The tools of a build, by index.
enum GoToolIndex : int { kGoToolGo = 0, kGoToolGoimports = 1, kGoToolCount = 2 };

// Finds the SDK root (a stored folder ending with a backslash). A configured root is taken when it
// holds "bin\go", else the search fails there. Otherwise the subfolder of dataFolder "sdk\GoLang\" with
// the greatest version in its name that holds "bin\go", then "sdk\GoLang\" itself, then the first PATH
// folder ("/"-separated system paths joined with ":") holding a "go" whose real path lies in a "bin"
// folder: the folder above that "bin".
bool FindGoSdk(CWString& root, const WCHAR* configuredRoot, const WCHAR* dataFolder);

// How far GoSdkInfo::Prepare got: the SDK ready, or the first thing that was missing.
enum class GoSdkState { kReady, kNoSdk, kToolMissing, kVersionUnknown };

class GoSdkInfo {
public:
    void Clear();
    // Locate (with the standard packages), every tool present and QueryGoVersion giving a version
    // other than 0.0.0, stopping at the first that fails; for kToolMissing the missing tool's index
    // goes to missingTool.
    GoSdkState Prepare(const WCHAR* dataFolder, const WCHAR* configuredRoot, int& missingTool);
    // FindGoSdk, the tool paths (go must exist; goimports only when its file exists) and, unless
    // skipped, the standard package set. The version is read apart (QueryGoVersion).
    bool Locate(const WCHAR* dataFolder, const WCHAR* configuredRoot, bool skipStandardPackages);
    // Where a tool is expected: the root's "bin\go", the data folder's "tools\goimports".
    const WCHAR* GetToolPath(const WCHAR* dataFolder, int tool, CWString& out) const;
    // "go env GOVERSION"; false (and 0.0.0) when go is unknown, fails or prints no version.
    bool QueryGoVersion();
    // "go tool dist list", one "os/arch" item per line.
    bool ListDistTargets(CMTextArray& list) const;
    // Runs the tool with the arguments (a Windows-style argument text) in the folder (null: this
    // process's current folder; empty: the tool's own folder), with the environment block (null: this
    // process's). Standard output and error, read as UTF-8, go together into output when given. True
    // when the tool ran and exited with 0. No stop check: a go run always runs to its end.
    bool RunTool(const WCHAR* environment, int tool, const WCHAR* arguments, const WCHAR* folder,
                 CWString* output) const;

    // Go settings of a go child: each name with a non-empty value is set in its environment, each
    // other name removed from it, so an inherited variable cannot change what the child does.
    static void SetGoEnv(EnvTable& childEnvironment, const WCHAR* const* names, const WCHAR* const* values,
                         int count);
    // SetGoEnv of GOPROXY alone; null or empty removes it.
    static void SetGoProxy(EnvTable& childEnvironment, const WCHAR* proxy);

    const WCHAR* GetRoot() const { return m_root.GetText(); }
    const WCHAR* GetTool(int tool) const { return m_tools[tool].GetText(); }
    const GoVersion& GetVersion() const { return m_version; }
    // Package paths written with "/" (encoding/json), sorted.
    const CUniqueStringArray& GetStandardPackages() const { return m_standardPackages; }
    bool IsStandardPackage(const WCHAR* path) const { return m_standardPackages.Find(path) >= 0; }

    // Fills the set from a "src" folder: every identifier-named folder below it (not vendor, internal
    // or testdata, nor one holding its own go.mod, nor anything below those) that holds a ".go" file.
    void ScanStandardPackages(const WCHAR* sourceFolder);

private:
    CWString m_root;
    CUniqueStringArray m_standardPackages;
    CWString m_tools[kGoToolCount];
    GoVersion m_version;
};

// The system and architecture the SDK itself runs on ("go env GOHOSTOS GOHOSTARCH"), with the
// environment block (null: this process's).
bool QueryHostOutputType(const GoSdkInfo& sdk, const WCHAR* environment, GoOutputType& host);
