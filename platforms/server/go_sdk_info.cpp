// Finding the Go SDK, its standard packages and version, and running its tools.
#include "platforms/server/go_sdk_info.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/system_shell.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"
#include "system/child_process.h"
#include "system/env_table.h"

namespace {

// Finds a Go SDK on disk and runs its tools as child processes. Locate comes first: it has
// FindGoSdk choose the root, stores the tool paths in m_tools and lists the standard packages
// unless told not to. RunTool refuses a tool whose entry is empty, so the version and target
// queries fail until Locate has succeeded. Prepare joins these steps and reports the first one
// that fails. SDK folder texts carry a final backslash so that names can be appended directly, and
// pass through ToOsPath before the disk is touched.
constexpr WCHAR kGoProgram[] = u"bin\\go";
constexpr WCHAR kGoimportsProgram[] = u"tools\\goimports";
constexpr WCHAR kSdkFolder[] = u"sdk\\GoLang\\";

bool IsFile(const std::string& osPath) {
    FileStatus status;
    return GetTargetStatus(osPath, status) && status.kind == FileKind::File;
}

// Expects root with its final separator, since the program name is appended as it is.
bool HoldsGo(const std::u16string& root) { return IsFile(ToOsPath((root + kGoProgram).c_str())); }

// The stored form of a folder (a "/" typed by the user counts as a backslash) with its final backslash.
std::u16string WithBackslash(const WCHAR* folder) {
    std::u16string text(folder ? folder : u"");
    for (WCHAR& ch : text)
        if (ch == u'/') ch = u'\\';
    // An empty folder stays empty; a backslash added to it would turn it into the file system's
    // root.
    if (!text.empty() && text.back() != u'\\') text += u'\\';
    return text;
}

// The subfolder of sdk\GoLang\ with the greatest version in its name that holds bin\go.
bool FindVersionedSdk(const std::u16string& sdkFolder, std::u16string& root) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(ToOsPath(sdkFolder.c_str()), entries)) return false;
    GoVersion best;
    bool found = false;
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::Folder) continue;
        const std::u16string name = FromOsPath(entry.name);
        const std::u16string candidate = sdkFolder + name + u'\\';
        GoVersion version;
        if (!ParseGoVersionFromFirstDigit(name.c_str(), version) || !HoldsGo(candidate)) continue;
        // The first usable folder is taken without a comparison, as best holds no real version
        // yet. Of equal versions the one listed first stays.
        if (!found || CompareGoVersion(version, best) > 0) {
            best = version;
            root = candidate;
            found = true;
        }
    }
    return found;
}

// The first PATH folder whose "go" resolves to a program in a "bin" folder: the folder above it.
bool FindSdkOnPath(std::u16string& root) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    // After the last item start lies past the size, which ends the loop. An empty PATH gives one
    // empty item, which is skipped.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t colon = list.find(':', start);
        if (colon == std::string::npos) colon = list.size();
        std::string item = list.substr(start, colon - start);
        start = colon + 1;
        while (!item.empty() && static_cast<unsigned char>(item.back()) <= ' ') item.pop_back();
        while (!item.empty() && static_cast<unsigned char>(item.front()) <= ' ') item.erase(0, 1);
        if (item.empty()) continue;
        const std::string real = GetRealPath(item + "/go");
        if (real.empty() || !IsFile(real)) continue;
        const std::string folder = real.substr(0, real.rfind('/') + 1);
        // Refuses "/bin/" itself, whose parent would make the file system's root the SDK.
        if (folder.size() <= 5 || !folder.ends_with("/bin/")) continue;
        // For "/opt/go/bin/go" folder is "/opt/go/bin/"; dropping the four characters "bin/"
        // leaves "/opt/go/" with its final separator.
        root = FromOsPath(folder.substr(0, folder.size() - 4));
        return true;
    }
    return false;
}

// Limits the scan to names of 1 to 64 ASCII letters, digits and underscores that do not begin with
// a digit. A folder with a dot or hyphen in its name is left out together with everything below
// it.
bool IsIdentifierName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
        if (!letter && (i == 0 || ch < '0' || ch > '9')) return false;
    }
    return true;
}

// Applies at every depth and without case, and drops the whole subtree: programs cannot import
// these packages as standard ones.
bool IsExcludedPackageFolder(const std::string& name) {
    std::string lower;
    for (char ch : name) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return lower == "vendor" || lower == "internal" || lower == "testdata";
}

// One folder of the scan: adds its package when it holds a .go file, then walks its subfolders.
void ScanPackageFolder(const std::string& folder, const std::string& packagePath, CMTextArray& found,
                       const std::vector<FolderEntry>& entries) {
    bool hasGoFile = false;
    for (const FolderEntry& entry : entries)
        if (entry.kind == FileKind::File && entry.name.size() > 3 && entry.name.ends_with(".go"))
            hasGoFile = true;
    // The source folder itself has an empty path and so is no package, even when it holds .go
    // files.
    if (hasGoFile && !packagePath.empty())
        found.Add(Utf8ToUtf16(packagePath.data(), packagePath.size()).c_str());
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::Folder || !IsIdentifierName(entry.name) ||
            IsExcludedPackageFolder(entry.name))
            continue;
        const std::string child = folder + "/" + entry.name;
        std::vector<FolderEntry> childEntries;
        // The child is listed here and not in the recursive call, so that its go.mod is seen
        // before anything is added; the list is then passed on to avoid a second read. A folder
        // that cannot be listed is skipped and the scan goes on.
        if (!ListFolder(child, childEntries)) continue;
        bool ownModule = false;
        for (const FolderEntry& inner : childEntries) ownModule = ownModule || inner.name == "go.mod";
        // A folder with its own go.mod is a separate module. Only children are tested, so a go.mod
        // in the source folder itself does not stop the scan.
        if (ownModule) continue;
        ScanPackageFolder(child, packagePath.empty() ? entry.name : packagePath + "/" + entry.name, found,
                          childEntries);
    }
}

}  // namespace

bool FindGoSdk(CWString& root, const WCHAR* configuredRoot, const WCHAR* dataFolder) {
    root.Free();
    std::u16string found;
    if (!IsEmptyText(configuredRoot)) {
        found = WithBackslash(configuredRoot);
        // A configured root is final: when it holds no bin\go the search fails and does not fall
        // back to another SDK.
        if (!HoldsGo(found)) return false;
    } else {
        const std::u16string sdkFolder = WithBackslash(dataFolder) + kSdkFolder;
        // A versioned subfolder wins over sdk\GoLang itself, and PATH is tried last. Without a
        // data folder the first two are skipped, since their path would be relative to the current
        // folder.
        const bool inDataFolder =
            !IsEmptyText(dataFolder) &&
            (FindVersionedSdk(sdkFolder, found) || (HoldsGo(sdkFolder) && (found = sdkFolder, true)));
        if (!inDataFolder && !FindSdkOnPath(found)) return false;
    }
    root.Assign(found.c_str());
    return true;
}

void GoSdkInfo::Clear() {
    m_root.Free();
    m_standardPackages.Texts().RemoveAll();
    for (CWString& tool : m_tools) tool.Free();
    m_version = GoVersion{};
}

bool GoSdkInfo::Locate(const WCHAR* dataFolder, const WCHAR* configuredRoot, bool skipStandardPackages) {
    // Clears m_root before the arguments are read, so neither of them may point into this object's
    // own texts.
    Clear();
    if (!FindGoSdk(m_root, configuredRoot, dataFolder)) return false;
    CWString path;
    if (!IsFile(ToOsPath(GetToolPath(dataFolder, kGoToolGo, path)))) {
        Clear();
        return false;
    }
    m_tools[kGoToolGo] = std::move(path);
    // A missing goimports does not fail Locate: its entry stays empty, and Prepare reports it as
    // the missing tool.
    if (IsFile(ToOsPath(GetToolPath(dataFolder, kGoToolGoimports, path))))
        m_tools[kGoToolGoimports] = std::move(path);
    if (!skipStandardPackages) {
        CWString source;
        source.InitConcatText(m_root, u"src\\");
        ScanStandardPackages(source.GetText());
    }
    return true;
}

// missingTool is written only when the result is kToolMissing; for the other states it keeps the
// caller's value.
GoSdkState GoSdkInfo::Prepare(const WCHAR* dataFolder, const WCHAR* configuredRoot, int& missingTool) {
    if (!Locate(dataFolder, configuredRoot, false)) return GoSdkState::kNoSdk;
    for (int tool = kGoToolGo; tool < kGoToolCount; ++tool) {
        if (*GetTool(tool)) continue;
        missingTool = tool;
        return GoSdkState::kToolMissing;
    }
    // A version that parses but equals the default GoVersion counts as unknown too.
    if (!QueryGoVersion() || CompareGoVersion(m_version, GoVersion{}) == 0) return GoSdkState::kVersionUnknown;
    return GoSdkState::kReady;
}

// Only builds the path; Locate checks that the file exists. The go program lies in the SDK and
// needs m_root set, while goimports comes from the data folder whichever SDK was chosen.
const WCHAR* GoSdkInfo::GetToolPath(const WCHAR* dataFolder, int tool, CWString& out) const {
    if (tool == kGoToolGo)
        out.InitConcatText(m_root, kGoProgram);
    else
        out.Assign((WithBackslash(dataFolder) + kGoimportsProgram).c_str());
    return out.GetText();
}

void GoSdkInfo::ScanStandardPackages(const WCHAR* sourceFolder) {
    m_standardPackages.Texts().RemoveAll();
    std::string folder = ToOsPath(sourceFolder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::vector<FolderEntry> entries;
    // An unreadable source folder leaves the package list empty, and Locate still succeeds.
    if (!ListFolder(folder, entries)) return;
    ScanPackageFolder(folder, "", m_standardPackages.Texts(), entries);
    m_standardPackages.SortUnique();
}

bool GoSdkInfo::RunTool(const WCHAR* environment, int tool, const WCHAR* arguments, const WCHAR* folder,
                        CWString* output) const {
    if (output) output->Free();
    if (tool < 0 || tool >= kGoToolCount || m_tools[tool].IsEmpty()) return false;
    CWString commandLine, collected;
    BuildCommandLine(m_tools[tool].GetText(), arguments, commandLine);
    std::uint32_t exitCode = kExitCodeNone;
    const int result = RunProcessCaptureOutput(environment, commandLine.GetText(), folder, kOutputUtf8,
                                               &collected, &collected, false, &exitCode, nullptr);
    // Handed over before the result is judged, so a caller also gets the text of a run that
    // failed.
    if (output) *output = std::move(collected);
    return result == 0 && exitCode == 0;
}

bool GoSdkInfo::QueryGoVersion() {
    // Reset first, so a failed query does not leave an earlier version behind.
    m_version = GoVersion{};
    CWString output;
    if (!RunTool(nullptr, kGoToolGo, u"env GOVERSION", nullptr, &output) || output.IsEmpty()) return false;
    return ParseGoVersionFromFirstDigit(output.GetText(), m_version);
}

bool GoSdkInfo::ListDistTargets(CMTextArray& list) const {
    // Emptied before the run, so a failure leaves no old targets for DescribeOutputType to match
    // against.
    list.RemoveAll();
    CWString output;
    if (!RunTool(nullptr, kGoToolGo, u"tool dist list", nullptr, &output)) return false;
    SplitText(output.GetText(), list, u"\n", true, true);
    return true;
}

bool QueryHostOutputType(const GoSdkInfo& sdk, const WCHAR* environment, GoOutputType& host) {
    CWString output;
    if (!sdk.RunTool(environment, kGoToolGo, u"env GOHOSTOS GOHOSTARCH", nullptr, &output)) return false;
    CMTextArray lines;
    // go env prints one value per line in the order asked for: the system, then the architecture.
    // With any other number of lines host stays unchanged.
    if (SplitText(output.GetText(), lines, u"\r\n", true, true) != 2) return false;
    host = GoOutputType{lines.GetAt(0), lines.GetAt(1), u"", false};
    return true;
}

void GoSdkInfo::SetGoEnv(EnvTable& childEnvironment, const WCHAR* const* names, const WCHAR* const* values,
                         int count) {
    for (int i = 0; i < count; ++i) {
        // A null values array removes all the named variables; otherwise a null or empty value
        // removes just its own.
        const WCHAR* value = values ? values[i] : nullptr;
        if (IsEmptyText(value))
            childEnvironment.RemoveVariable(names[i]);
        else
            childEnvironment.SetVariable(names[i], value, false);
    }
}

void GoSdkInfo::SetGoProxy(EnvTable& childEnvironment, const WCHAR* proxy) {
    const WCHAR* name = u"GOPROXY";
    // The addresses of the two locals serve as arrays of one element. A null or empty proxy
    // removes GOPROXY, so the child uses Go's own setting.
    SetGoEnv(childEnvironment, &name, &proxy, 1);
}
