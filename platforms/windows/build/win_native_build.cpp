// The native build of a Windows project: the required headers checked, the build environment chosen,
// nmake run on the generated makefile (a changed environment rebuilds everything once), and the tool
// chain's output reported.
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/folder_files.h"
#include "base/mem.h"
#include "base/text_array.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/child_process.h"
#include "system/compile_command_line.h"

namespace {

// Carries a build from the generated makefile to the finished target. RunNativeBuild captures the
// tool environment, checks the required headers against it, selects the SDK, runs nmake and then
// copies the attached files beside the target. The environment of the last successful make is kept
// in this file under the linker folder, and a difference from it forces a full rebuild. Failures
// are reported as messages and returned as false, and a stop request is tested between the steps.
constexpr WCHAR kMakeEnvFile[] = u"out\\make_env.dat";

// The folders of a search-path variable: ';' separates them, and ':' too, which this system's
// environment script writes.
std::vector<std::u16string> SearchFolders(const WCHAR* value) {
    // A null value counts as empty. The closing null ends the last folder just as a separator
    // does, and empty entries are skipped: "/a;;/b" gives two folders.
    std::vector<std::u16string> folders;
    std::u16string folder;
    for (const WCHAR* p = value ? value : u"";; ++p) {
        if (*p == u';' || *p == u':' || *p == u'\0') {
            if (!folder.empty()) folders.push_back(FromOsPath(Utf16ToUtf8(folder.data(), folder.size())));
            folder.clear();
            if (*p == u'\0') break;
        } else {
            folder += *p;
        }
    }
    return folders;
}

// An empty folder stays empty, since a lone backslash would turn a name appended to it into a path
// from the root.
std::u16string WithBackslash(std::u16string folder) {
    if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
    return folder;
}

// A leading backslash or a drive such as "C:\" makes the name absolute; "C:a.h" is not absolute.
bool IsAbsoluteHeaderName(const std::u16string& name) {
    return (!name.empty() && name[0] == u'\\') || (name.size() >= 3 && name[1] == u':' && name[2] == u'\\');
}

// Writes each unit low byte first, so the stored form does not depend on the machine: u'A' becomes
// 41 00 in hexadecimal. Nulls inside the block are kept, as the string carries its length.
std::string BlockBytes(const std::u16string& block) {
    std::string bytes;
    bytes.reserve(block.size() * 2);
    for (char16_t unit : block) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace

// Looks for a relative name first in the project's include folders, then in those of INCLUDE, and
// stops at the first hit; an absolute name is tested only as it stands. The loop goes on after a
// missing header, so one run reports them all.
bool CPWCompiler::CheckRequiredHeaders(const EnvTable& environment) {
    const std::vector<std::u16string> systemFolders = SearchFolders(environment.Find(u"INCLUDE"));
    bool allFound = true;
    for (const WinRequiredHeader& header : m_lists.requiredSystemHeaders) {
        bool found = IsAbsoluteHeaderName(header.name) && PathExists(header.name.c_str());
        for (std::int64_t i = 0; !found && !IsAbsoluteHeaderName(header.name) && i < m_includeFolders.GetCount(); ++i)
            found = PathExists((WithBackslash(m_includeFolders.GetAt(i)) + header.name).c_str());
        for (std::size_t i = 0; !found && !IsAbsoluteHeaderName(header.name) && i < systemFolders.size(); ++i)
            found = PathExists((WithBackslash(systemFolders[i]) + header.name).c_str());
        if (found) continue;
        allFound = false;
        if (header.errorText.empty())
            OutputCatalogueMessage(this, header.element, kPwMsgHeaderNotFound, header.name.c_str());
        else
            OutputCatalogueMessage(this, header.element, kPwMsgHeaderNotFoundWith, header.name.c_str(), header.errorText.c_str());
    }
    return allFound;
}

// Returns true only when the target was built, the attached files were copied and, for a component
// DLL, its last step succeeded. Without a native compiler it returns false before any message.
bool CPWCompiler::RunNativeBuild() {
    if (m_nativeCompiler.IsEmpty()) return false;
    const std::u16string target = m_settings.outputFile.GetText();
    OutputCatalogueMessage(this, nullptr, kPwMsgLinkingTarget, ToOsPathText(target.c_str()).c_str());
    FlushMessages();
    // A steady clock, so that a change of the system time during the build cannot distort the
    // elapsed time.
    const auto start = std::chrono::steady_clock::now();
    bool built = false;
    const EnvTable* captured = CaptureToolchainEnvironment();
    EnvTable environment;
    std::u16string sdkVersion;
    // The order matters: the header check and the SDK choice both read the captured environment,
    // and the SDK choice fills the environment that nmake gets. A failure in this chain still
    // leads to the "target failed" message below, while a stop returns without it.
    if (captured && CheckRequiredHeaders(*captured) && !IsAborted() && SelectWindowsSdk(*captured, environment, sdkVersion)) {
        OutputCatalogueMessage(this, nullptr, kPwMsgToolchainInfo, m_settings.targetPlatform == kWinPlatformWin32 ? 32 : 64,
                               m_vsVersion, sdkVersion.c_str());
        if (IsAborted()) return false;
        built = RunNmake(environment, target);
    }
    if (IsAborted()) return false;
    const int elapsed = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    OutputCatalogueMessage(this, nullptr, built ? kPwMsgTargetBuilt : kPwMsgTargetFailed, ToOsPathText(target.c_str()).c_str(),
                           elapsed);
    FlushMessages();
    // The folder includes its final backslash: "C:\out\app.exe" gives "C:\out\". Without any
    // backslash, rfind plus 1 wraps to 0 and the folder is empty.
    if (!built || !CopyExtraFiles(target.substr(0, target.rfind(u'\\') + 1))) return false;
    if (m_settings.resultType == kWinResultComDll && !FinishComponentDll(target)) return false;
    // Reached only after all steps have succeeded, so a failed copy leaves the record unfilled.
    if (IsPassingState()) FillCompileStateRecord();
    return true;
}

// An entry is a source path, or "source>folder" with a folder below the target's: with "C:\out\",
// "D:\a.txt>data" is copied to "C:\out\data\a.txt". A failed entry is reported and the remaining
// ones are still tried.
bool CPWCompiler::CopyExtraFiles(const std::u16string& folder) {
    const std::u16string base = WithBackslash(folder);
    bool allCopied = true;
    for (const WinElementFile& item : m_lists.attachedFiles) {
        const std::size_t mark = item.path.find(u'>');
        // Without a mark, find gives npos and this takes the whole path.
        const std::u16string source = item.path.substr(0, mark);
        std::u16string destination = base;
        if (mark != std::u16string::npos) {
            destination = WithBackslash(base + item.path.substr(mark + 1));
            if (!CreateFolderTree(destination.c_str())) {
                OutputCatalogueMessage(this, nullptr, kPwMsgFolderNotCreated, ToOsFolderText(destination.c_str()).c_str());
                allCopied = false;
                continue;
            }
        }
        FileStatus status;
        if (!GetTargetStatus(ToOsPath(source.c_str()), status)) {
            OutputCatalogueMessage(this, item.element, kPwMsgPathNotFound, ToOsPathText(source.c_str()).c_str());
            allCopied = false;
        } else if (status.kind == FileKind::Folder) {
            // The copy stands before "&& allCopied"; the other way round, one failure would skip
            // all later copies.
            allCopied = CopyFolderContent(item.element, source, destination) && allCopied;
        } else {
            allCopied = CopyOneFile(item.element, source, destination + source.substr(source.rfind(u'\\') + 1)) && allCopied;
        }
    }
    return allCopied;
}

// The failure list holds two entries per file, source and destination. An empty list after a
// failure means that no single file can be named, so only the general message is given.
bool CPWCompiler::CopyFolderContent(CPrgElement* element, const std::u16string& source, const std::u16string& destination) {
    CMTextArray failures;
    if (CopyFolderFiles(WithBackslash(source).c_str(), WithBackslash(destination).c_str(), u"*.*", kCopyWhenChanged, true,
                        &failures))
        return true;
    const std::u16string shownSource = ToOsFolderText(source.c_str()), shownDestination = ToOsFolderText(destination.c_str());
    if (failures.GetCount() == 0) {
        OutputCatalogueMessage(this, element, kPwMsgFolderCopyFailed, shownSource.c_str(), shownDestination.c_str());
        return false;
    }
    OutputCatalogueMessage(this, element, kPwMsgFolderCopyFailedFiles, shownSource.c_str(), shownDestination.c_str());
    // Steps by pairs and numbers them from 1: i = 2 is the second failed file. The test of i + 1
    // keeps an incomplete pair from being read.
    for (std::int64_t i = 0; i + 1 < failures.GetCount(); i += 2)
        OutputCatalogueMessage(this, element, kPwMsgFolderCopyFailedFile, static_cast<int>(i / 2 + 1),
                               ToOsPathText(failures.GetAt(i)).c_str(), ToOsPathText(failures.GetAt(i + 1)).c_str());
    return false;
}

bool CPWCompiler::CopyOneFile(CPrgElement* element, const std::u16string& source, const std::u16string& destination) {
    // The same file under two names (by real paths) counts as copied.
    if (CopyFileByMode(source.c_str(), destination.c_str(), kCopyWhenChanged)) return true;
    // Taken at once, because the calls that build the message may change errno.
    const int error = errno;
    OutputCatalogueMessage(this, element, error == EEXIST ? kPwMsgFileExists : kPwMsgFileCopyFailed,
                           ToOsPathText(source.c_str()).c_str(), ToOsPathText(destination.c_str()).c_str());
    return false;
}

// Takes nmake from the first PATH folder that has it, runs it in the project output folder and
// reports its output on failure.
bool CPWCompiler::RunNmake(const EnvTable& environment, const std::u16string& target) {
    std::u16string nmake;
    for (const std::u16string& folder : SearchFolders(environment.Find(u"PATH"))) {
        // This system's stand-in has no ".exe".
        for (const WCHAR* name : {u"nmake.exe", u"nmake"}) {
            const std::u16string candidate = WithBackslash(folder) + name;
            if (nmake.empty() && PathExists(candidate.c_str())) nmake = candidate;
        }
        if (!nmake.empty()) break;
    }
    if (nmake.empty()) {
        OutputCatalogueMessage(this, nullptr, kPwMsgNmakeNotFound);
        return false;
    }
    const std::u16string block = environment.BuildEnvironmentBlock();
    const std::string blockBytes = BlockBytes(block);
    const std::u16string envFile = WithBackslash(GetFolder(kBuildFolderLinker)) + kMakeEnvFile;
    std::ifstream in(ToOsPath(envFile.c_str()), std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing record counts as a change. The makefile's file times say nothing about other tools
    // or folders, so a changed environment has to rebuild everything.
    const bool environmentChanged = !in.is_open() || stored != blockBytes;
    if (environmentChanged) m_rebuildAll = true;
    OutputCatalogueMessage(this, nullptr, kPwMsgNativeBuildRunning);
    FlushMessages();

    std::vector<std::u16string> args = {ToOsPathText(nmake.c_str()), u"/S", u"/C", u"/NOLOGO", u"/ERRORREPORT:NONE"};
    // nmake's "/A" builds all targets even when they are up to date.
    if (m_rebuildAll) args.push_back(u"/A");
    std::u16string folder = GetFolder(kBuildFolderProjectOutput);
    // Drops the final backslash but keeps it for a drive root, as "C:" alone means the current
    // folder of that drive: "C:\out\" becomes "C:\out", "C:\" stays.
    if (folder.size() > 1 && folder.back() == u'\\' && folder[folder.size() - 2] != u':') folder.pop_back();
    CWString output;
    // The stand-in tools pass the compiler's UTF-8 messages on.
    const bool ran = RunCompileCommandArgs(args, environment, folder.c_str(), m_stopFlag, output, kOutputUtf8);
    // A completed run is not enough; the target file must also be there.
    const bool built = ran && PathExists(target.c_str());
    if (built) {
        // Recorded only after success, so that a failed full rebuild is not taken for a finished
        // one next time.
        if (environmentChanged) {
            CreateFolderTree((WithBackslash(GetFolder(kBuildFolderLinker)) + u"out\\").c_str());
            WriteFileBytes(envFile.c_str(), blockBytes.data(), static_cast<std::int64_t>(blockBytes.size()));
        }
        return true;
    }
    if (!IsAborted()) {
        OutputCatalogueMessage(this, nullptr, kPwMsgNativeBuildFailed);
        if (!output.IsEmpty()) MapBuildOutput(output.GetText());
    }
    // The old record must go too: after a partial build with the new environment, a return to the
    // old one would match it and skip the full rebuild that the mixed results need.
    if (environmentChanged) RemoveFileEntry(ToOsPath(envFile.c_str()));
    return false;
}
