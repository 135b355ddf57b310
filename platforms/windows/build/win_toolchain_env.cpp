// Tool-chain discovery and environment of Windows builds: the compiler lookup when a build is prepared
// (with the question for a replacement), the capture of the environment its script sets up through
// Kolbrin and a named mapping, the cache of captured environments, and the choice of the Windows SDK.
#include "platforms/windows/build/win_toolchain_env.h"

#include <atomic>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "base/table_store.h"
#include "base/text_property_table.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "port/named_mapping.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"
#include "system/compile_command_line.h"

// Finds a compiler's environment script, runs it in the system shell and prepares the environment
// table a Windows build uses. FindCompilerOrAsk stores the script's path in m_nativeCompiler,
// which CaptureToolchainEnvironment needs to build its cache key and command. The captured table
// then goes to SelectWindowsSdk, which copies it and adds SDK folders where the script supplied
// none or an XP build needs its own. The calls therefore have to come in that order, with
// m_vsVersion set before the last one. The order of the installations below is also the order in
// which a replacement is looked for.
const NativeCompilerInstallation NamedInstallations[kNamedInstallationCount] = {
    {u"<Visual Studio 2022 专业版>", u"C:\\Program Files\\Microsoft Visual Studio\\2022\\Professional"},
    {u"<Visual Studio 2022 生成工具>", u"C:\\Program Files\\Microsoft Visual Studio\\2022\\BuildTools"},
    {u"<Visual Studio 2022 社区版>", u"C:\\Program Files\\Microsoft Visual Studio\\2022\\Community"},
    {u"<Visual Studio 2022 企业版>", u"C:\\Program Files\\Microsoft Visual Studio\\2022\\Enterprise"},
    {u"<Visual Studio 2019 专业版>", u"C:\\Program Files (x86)\\Microsoft Visual Studio\\2019\\Professional"},
    {u"<Visual Studio 2019 生成工具>", u"C:\\Program Files (x86)\\Microsoft Visual Studio\\2019\\BuildTools"},
    {u"<Visual Studio 2019 社区版>", u"C:\\Program Files (x86)\\Microsoft Visual Studio\\2019\\Community"},
    {u"<Visual Studio 2019 企业版>", u"C:\\Program Files (x86)\\Microsoft Visual Studio\\2019\\Enterprise"},
    {u"<Visual Studio 2017 社区版>", u"C:\\Program Files (x86)\\Microsoft Visual Studio\\2017\\Community"},
    {u"<Visual Studio 2017 企业版>", u"C:\\Program Files (x86)\\Microsoft Visual Studio\\2017\\Enterprise"},
    {u"<Visual Studio 2015>", u"C:\\Program Files (x86)\\Microsoft Visual Studio 14.0"},
    {u"<Visual Studio 2014>", u"C:\\Program Files (x86)\\Microsoft Visual Studio 13.0"},
    {u"<Visual Studio 2013>", u"C:\\Program Files (x86)\\Microsoft Visual Studio 12.0"},
    {u"<Visual Studio 2012>", u"C:\\Program Files (x86)\\Microsoft Visual Studio 11.0"},
    {u"<Visual Studio 2010>", u"C:\\Program Files (x86)\\Microsoft Visual Studio 10.0"},
};

namespace {

// Tried in this order, and the first that exists wins. The first entry serves an option that names
// the script's own folder. Each is appended directly to a folder, which must therefore end with a
// separator.
constexpr const WCHAR* kScriptPlaces[] = {u"vcvarsall.bat", u"VC\\Auxiliary\\Build\\vcvarsall.bat",
                                          u"vc\\vcvarsall.bat"};
constexpr char kMappingPrefix[] = "__quarr_native_compiler_env__";
// In bytes: 2 MiB, or 1,048,576 UTF-16 units.
constexpr std::size_t kMappingSize = 0x200000;
constexpr WCHAR kKolbrinPath[] = u"tools\\Kolbrin";
constexpr WCHAR kWinSdkFolder[] = u"sdk\\winsdk\\";
// A little below 16, the major version of Visual Studio 2019, so that a floating-point value just
// short of 16 still counts while 15.9 does not.
constexpr double kVs2019 = 15.999999;

// The step-7 error of a build that finds no compiler and cannot ask about one.
constexpr WCHAR kNoCompilerText[] =
    u"在插件属性表中所指定的本地编译器\"%s\"中未找到对应的\"Visual Studio C++ 编译器\"的编译环境启动文件"
    u"\"VC\\Auxiliary\\Build\\vcvarsall.bat\"或\"vc\\vcvarsall.bat\",请检查该目录是否正确或其中是否安装有对应"
    u"的VS编译器,或者是否未在系统的\"工具->选项->视窗项目管理器->全局->本地编译器\"中配置正确的本地编译器. "
    u"提示: 本软件内带有微软的\"Visual Studio 2019 生成工具\"安装程序,执行\"工具->安装VS 2019生成工具\"即可进行"
    u"安装. 也可以使用本插件自带的本地编译器,它来自 Debian 软件包 g++-mingw-w64-x86-64 ,可以通过系统的软件包"
    u"管理器安装.";

// Null counts as empty. Control characters go with the spaces, as everything up to code 32 is cut
// at both ends, but a full-width space stays.
std::u16string Trimmed(const WCHAR* text) {
    std::u16string value(text ? text : u"");
    std::size_t begin = 0, end = value.size();
    while (begin < end && value[begin] <= u' ') ++begin;
    while (end > begin && value[end - 1] <= u' ') --end;
    return value.substr(begin, end - begin);
}

bool HoldsScript(const std::u16string& folder) {
    for (const WCHAR* place : kScriptPlaces)
        if (PathExists((folder + place).c_str())) return true;
    return false;
}

// The shell text of a system path: single-quoted, a quote inside written as '\''.
std::u16string ShellQuoted(const std::u16string& text) {
    std::u16string out = u"'";
    // Within single quotes the shell expands nothing, so the quote itself is the one character
    // that needs treatment: it's becomes 'it'\''s'.
    for (WCHAR ch : text) out += ch == u'\'' ? std::u16string(u"'\\''") : std::u16string(1, ch);
    return out + u"'";
}

std::u16string OsText(const std::u16string& stored) { return ToOsPathText(stored.c_str()); }

// The last component of a folder, without a trailing separator.
std::u16string LastComponent(std::u16string folder) {
    while (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    const std::size_t slash = folder.find_last_of(u"\\/");
    return slash == std::u16string::npos ? folder : folder.substr(slash + 1);
}

// Each name of the mapping is new: the prefix, this process and a counter, so two captures never read
// each other's block.
std::string NewMappingName() {
    // The counter is atomic, so captures on different threads of one process get different
    // numbers; the process id keeps processes apart.
    static std::atomic<unsigned> counter{0};
    return std::string(kMappingPrefix) + "." + std::to_string(CurrentProcessId()) + "." + std::to_string(++counter);
}

// A ";"-separated list of folders, as the user writes them, as the system's ":"-joined list;
// relative ones below base.
std::u16string FolderList(const WCHAR* list, const std::u16string& base) {
    std::u16string out;
    const std::u16string text(list ? list : u"");
    std::size_t start = 0;
    // The bound includes the text's length, so an empty text makes one pass with an empty item and
    // ends with an empty result. For "a; ;b" the pieces start at 0, 2 and 4; the blank one is
    // dropped and two folders are joined.
    while (start <= text.size()) {
        std::size_t end = text.find(u';', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string item = Trimmed(text.substr(start, end - start).c_str());
        for (WCHAR& ch : item)
            if (ch == u'/') ch = u'\\';  // the system's separator written by the user
        if (!item.empty()) {
            CWString absolute;
            // The path is made absolute in its stored form and converted afterwards, because the
            // result is joined with ":" and a drive letter's colon would split an entry.
            MakeAbsolutePath(base.c_str(), item.c_str(), absolute);
            if (!out.empty()) out += u':';
            out += ToOsPathText(absolute.GetText());
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

std::u16string NativeCompilerFolder(const WCHAR* option, const WCHAR* dataFolder, bool xpSupported) {
    std::u16string folder = Trimmed(option);
    if (folder.empty()) {
        const std::u16string data(dataFolder ? dataFolder : u"");
        const std::u16string xp = data + u"sdk\\compiler\\winxp\\";
        // An XP build without a script in "winxp" falls back to the "normal" folder. That folder
        // is returned without a check; FindNativeCompiler does the looking.
        return xpSupported && HoldsScript(xp) ? xp : data + u"sdk\\compiler\\normal\\";
    }
    // The loop can run on after a match: the folder is then a path, which equals none of the
    // bracketed names.
    for (const NativeCompilerInstallation& named : NamedInstallations)
        if (CompareTextNoCase(folder.c_str(), named.name) == 0) folder = named.folder;
    // back() needs a non-empty text, which holds here because the empty option returned above and
    // the named folders are not empty.
    if (folder.back() != u'\\') folder += u'\\';
    return folder;
}

bool FindNativeCompiler(const WCHAR* option, const WCHAR* dataFolder, bool xpSupported, CWString& out) {
    const std::u16string folder = NativeCompilerFolder(option, dataFolder, xpSupported);
    for (const WCHAR* place : kScriptPlaces) {
        const std::u16string path = folder + place;
        if (PathExists(path.c_str())) {
            out.Assign(path.c_str());
            return true;
        }
    }
    out.Free();
    return false;
}

// The three folders must be system paths already, since the include list is joined with ":". An
// include folder /s/include gives "/s/include:/s/include/gl".
void AddSdkPaths(EnvTable& environment, const WCHAR* include, const WCHAR* bin, const WCHAR* lib) {
    const std::u16string includes = std::u16string(include) + u":" + include + u"/gl";
    environment.SetVariable(u"INCLUDE", includes.c_str(), true);
    environment.SetVariable(u"PATH", bin, true);
    environment.SetVariable(u"LIB", lib, true);
}

// True means m_nativeCompiler holds an existing script path; false leaves it empty. The configured
// option is tried first, and a replacement is considered only when that fails.
bool CPWCompiler::FindCompilerOrAsk(const WinBuildServices& services) {
    const WCHAR* dataFolder = GetFolder(kBuildFolderPluginData);
    const bool xp = m_options.xp_supported != 0;
    if (FindNativeCompiler(m_options.native_compiler.GetText(), dataFolder, xp, m_nativeCompiler)) return true;
    // In console mode nobody answers: the error is reported and the build does not start.
    if (!m_consoleMode && services.askYesNo) {
        // Index -1 stands for the empty option, which is the plug-in's own compiler, so that one
        // is offered ahead of the named installations.
        for (int i = -1; i < kNamedInstallationCount; ++i) {
            const WCHAR* candidate = i < 0 ? u"" : NamedInstallations[i].name;
            if (!FindNativeCompiler(candidate, dataFolder, xp, m_nativeCompiler)) continue;
            CWString question;
            question.Format(GetWinMessageText(kPwMsgReplaceCompiler), m_options.native_compiler.GetText(),
                            i < 0 ? GetWinMessageText(kPwMsgOwnCompilerName) : candidate);
            // The user is asked once at most: refusing the first candidate found ends the search,
            // and later installations are not offered.
            if (!services.askYesNo(question.GetText())) break;
            // The choice is written to this build's options and, if given, to the caller's, so
            // both name the compiler now in m_nativeCompiler.
            m_options.native_compiler.Assign(candidate);
            if (services.options) services.options->native_compiler.Assign(candidate);
            return true;
        }
    }
    // After a refused question the member still holds the refused candidate's path, which must not
    // outlive a failed search.
    m_nativeCompiler.Free();
    // With windows the build tools' installer is offered in the error's place while the user wants it.
    CWString error;
    if (!m_consoleMode && services.offerBuildTools) {
        error.Format(GetWinMessageText(kPwMsgInstallBuildTools), m_options.native_compiler.GetText());
        // An accepted offer still returns false: the build does not start, but the error is not
        // reported on top.
        if (services.offerBuildTools(error.GetText())) return false;
    }
    error.Format(kNoCompilerText, m_options.native_compiler.GetText());
    if (services.reportError) services.reportError(error.GetText());
    return false;
}

// The returned table belongs to m_envCache. A later capture may evict it, so the pointer should
// not be kept beyond the next call. Null means failure or an aborted build.
const EnvTable* CPWCompiler::CaptureToolchainEnvironment() {
    const bool win32 = m_settings.targetPlatform == kWinPlatformWin32;
    // The key joins what selects the environment: the script's path, the architecture and the
    // extra parameters. It also names the command in the failure messages.
    std::u16string key = u"\"" + std::u16string(m_nativeCompiler.GetText()) + u"\"";
    key += win32 ? u" amd64_x86" : u" amd64";
    if (!m_options.native_compie_param.IsEmpty()) key += u" " + std::u16string(m_options.native_compie_param.GetText());
    // The search runs from the back, where the most recently used entries are.
    for (auto entry = m_envCache.rbegin(); entry != m_envCache.rend(); ++entry) {
        if (entry->key != key) continue;
        // next(entry).base() is the forward iterator to the same element, because a reverse
        // iterator's base lies one past it. The splice moves the node to the back without copying
        // the table, so eviction from the front hits the least recently used entry.
        m_envCache.splice(m_envCache.end(), m_envCache, std::next(entry).base());
        return &m_envCache.back().table;
    }
    // The mapping is created before the command runs, as Kolbrin receives nothing but its name,
    // and it stays alive until this function has read the block.
    const std::string mappingName = NewMappingName();
    CNamedMapping mapping;
    if (!mapping.Create(mappingName.c_str(), kMappingSize)) {
        OutputCatalogueMessage(this, nullptr, kPwMsgEnvCaptureFailed, key.c_str());
        return nullptr;
    }
    const std::u16string tool = std::u16string(GetFolder(kBuildFolderPluginData)) + kKolbrinPath;
    if (!PathExists(tool.c_str())) {
        CWString detail;
        detail.Format(GetWinMessageText(kPwMsgEnvToolMissing), OsText(tool).c_str());
        OutputCatalogueMessage(this, nullptr, kPwMsgEnvCaptureFailedWith, key.c_str(), detail.GetText());
        return nullptr;
    }
    // "cmd.exe" is the system shell: the script is sourced after its arguments are set, so what it
    // exports reaches Kolbrin as a batch file's variables reach the next command.
    CWString scriptFolder;
    ExtractFolderPath(m_nativeCompiler.GetText(), scriptFolder);
    std::u16string command = std::u16string(u"set -- ") + (win32 ? u"amd64_x86" : u"amd64");
    if (!m_options.native_compie_param.IsEmpty()) command += u" " + std::u16string(m_options.native_compie_param.GetText());
    // The && links stop at the first failure, so Kolbrin runs only after the script succeeded. The
    // quotes keep paths with spaces, such as "Program Files", in one piece.
    command += u" && . " + ShellQuoted(OsText(m_nativeCompiler.GetText())) + u" && " + ShellQuoted(OsText(tool)) +
               u" " + ShellQuoted(Utf8ToUtf16(mappingName.data(), mappingName.size()));
    // The script starts from this process's own environment and extends it.
    EnvTable inherited;
    inherited.MergeProcessEnvironment();
    CWString output;
    const bool ran =
        RunCompileCommandArgs({u"/bin/sh", u"-c", command}, inherited, scriptFolder.GetText(), m_stopFlag, output);
    auto* view = static_cast<WCHAR*>(mapping.Map());
    // Tested before the failure below, so that a build the user stopped ends without an error
    // message.
    if (IsAborted()) return nullptr;
    if (!ran || !view) {
        // Output of nothing but white space counts as none and selects the message without a
        // detail.
        output.Trim();
        if (output.IsEmpty())
            OutputCatalogueMessage(this, nullptr, kPwMsgEnvCaptureFailed, key.c_str());
        else
            OutputCatalogueMessage(this, nullptr, kPwMsgEnvCaptureFailedWith, key.c_str(), output.GetText());
        return nullptr;
    }
    // The block ends within the mapping whatever the child wrote.
    const std::size_t units = kMappingSize / sizeof(WCHAR);
    // An environment block ends with an empty string after the last entry's zero. Clearing units
    // 1,048,574 and 1,048,575 gives the merge that end even when the block fills the mapping.
    view[units - 2] = view[units - 1] = 0;
    // Failed captures returned earlier, so they are not cached and the next build tries again.
    m_envCache.push_back({key, EnvTable()});
    m_envCache.back().table.MergeEnvironmentBlock(view);
    while (m_envCache.size() > kEnvCacheSize) m_envCache.pop_front();
    // Eviction takes from the front, so the new entry is still at the back as long as
    // kEnvCacheSize is at least one.
    return &m_envCache.back().table;
}

// There are three sources: the XP SDK for XP builds, the SDK the script itself found, and the
// configured one below the data folder. The captured table is copied, never changed, because it is
// still the cached one. On false, environment and sdkVersion are left as they were.
bool CPWCompiler::SelectWindowsSdk(const EnvTable& captured, EnvTable& environment, std::u16string& sdkVersion) {
    // Every platform other than Win32 takes the x64 folders.
    const bool x64 = m_settings.targetPlatform != kWinPlatformWin32;
    if (m_options.xp_supported) {
        if (m_vsVersion >= kVs2019) {
            OutputCatalogueMessage(this, nullptr, kPwMsgXpNeedsOlderTools);
            return false;
        }
        // No registry here: only the SDK below the data folder can serve.
        const std::u16string root = std::u16string(GetFolder(kBuildFolderPluginData)) + u"sdk\\winsdk7\\";
        // Headers are shared by both targets; only bin and lib have an x64 subfolder.
        const std::u16string include = root + u"include", bin = root + (x64 ? u"bin\\x64" : u"bin"),
                             lib = root + (x64 ? u"lib\\x64" : u"lib");
        if (!PathExists(include.c_str()) || !PathExists(bin.c_str()) || !PathExists(lib.c_str())) {
            OutputCatalogueMessage(this, nullptr, kPwMsgNoXpSdk);
            return false;
        }
        environment = captured;
        AddSdkPaths(environment, OsText(include).c_str(), OsText(bin).c_str(), OsText(lib).c_str());
        sdkVersion = u"v7.x";
        return true;
    }
    // If the script set this variable, its own SDK paths are already in the table, so nothing is
    // added. The version is the folder's last component.
    const WCHAR* sdkDir = captured.Find(u"WindowsSdkDir");
    if (sdkDir && *sdkDir) {
        environment = captured;
        sdkVersion = LastComponent(sdkDir);
        return true;
    }
    const std::u16string base = std::u16string(GetFolder(kBuildFolderPluginData)) + kWinSdkFolder;
    CUniqueTextPropertyTable config;
    const auto value = [&](const WCHAR* key) { return config.GetValue(key, u""); };
    // Platform keys carry a prefix, so "include" is read as "x64.include" or "win32.include".
    const WCHAR* prefix = x64 ? u"x64." : u"win32.";
    const auto platformValue = [&](const WCHAR* key) { return value((std::u16string(prefix) + key).c_str()); };
    // The bin folder is asked for as x64.bin for both targets, because the Win32 build uses the
    // amd64_x86 tools, which run on x64 as well. A missing libpath does not make the configuration
    // unusable.
    const bool usable = config.LoadFile((base + u"quarr_winsdk.cfg").c_str()) && !IsEmptyText(value(u"sdk_version")) &&
                        !IsEmptyText(platformValue(u"include")) && !IsEmptyText(platformValue(u"lib")) &&
                        !IsEmptyText(value(u"x64.bin"));
    if (!usable) {
        OutputCatalogueMessage(this, nullptr, kPwMsgNoWindowsSdk, m_vsVersion);
        return false;
    }
    environment = captured;
    environment.SetVariable(u"INCLUDE", FolderList(platformValue(u"include"), base).c_str(), true);
    environment.SetVariable(u"PATH", FolderList(value(u"x64.bin"), base).c_str(), true);
    environment.SetVariable(u"LIB", FolderList(platformValue(u"lib"), base).c_str(), true);
    environment.SetVariable(u"LIBPATH", FolderList(platformValue(u"libpath"), base).c_str(), true);
    sdkVersion = value(u"sdk_version");
    return true;
}
