// One local Go module: reading folder\go.mod through the module-file library's line format into a
// record (kind by place in the data folder, folder version from a "@v1.2.3" name, requirements and
// the replace lines that point at local folders).
#include <string>
#include <vector>

#include "base/file_path.h"
#include "platforms/server/go_module_path.h"
#include "platforms/server/local_module_list.h"
#include "platforms/server/server_message_table.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Fills a LocalGoModule from the go.mod in one folder. Load clears the record, takes version and
// kind from the folder path, then passes the file to the parse callback and reads the answer as
// lines in a fixed order. Requirements are read before the replace lines, which ApplyReplaceLine
// applies to them. A failure clears the record again, so no half-read data stays behind. Paths are
// held in the stored backslash form and converted by ToOsPath for file access, the parser and
// messages.
constexpr WCHAR kGoModName[] = u"go.mod";

struct KindPrefix {
    const WCHAR* prefix;
    int kind;
};
// Below the plug-in data folder, the first matching prefix decides.
constexpr KindPrefix kKindPrefixes[] = {
    {u"classlib\\shared\\pkg\\mod\\", kSharedSystemModule},
    {u"classlib\\user\\shared\\mod\\", kSharedUserModule},
    {u"classlib\\", kSystemModule},
};

bool StartsWithNoCase(const WCHAR* text, const WCHAR* prefix) {
    const std::size_t n = wcslen(prefix);
    return _wcsnicmp(text, prefix, n) == 0;
}

int KindOfModFile(const WCHAR* goModPath, const WCHAR* dataFolder) {
    if (IsEmptyText(dataFolder) || !StartsWithNoCase(goModPath, dataFolder)) return kUserModule;
    const WCHAR* rest = goModPath + wcslen(dataFolder);
    for (const KindPrefix& row : kKindPrefixes)
        if (StartsWithNoCase(rest, row.prefix)) return row.kind;
    return kUserModule;
}

// The result of ParseModFile as lines (split at line feeds, nothing trimmed, empty lines kept).
std::vector<std::u16string> SplitResultLines(const char* result) {
    // A null result becomes one empty line, which Load refuses as too short.
    const std::u16string text = result ? Utf8ToUtf16(result, strlen(result)) : std::u16string();
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u'\n', start);
        lines.push_back(text.substr(start, end == std::u16string::npos ? end : end - start));
        if (end == std::u16string::npos) return lines;
        start = end + 1;
    }
}

// A decimal count of at most nine digits; -1 for anything else.
std::int64_t ReadCount(const std::u16string& line) {
    // Nine digits keep the value small enough that Load's index sums cannot overflow.
    if (line.empty() || line.size() > 9) return -1;
    std::int64_t value = 0;
    for (WCHAR ch : line) {
        if (ch < u'0' || ch > u'9') return -1;
        value = value * 10 + (ch - u'0');
    }
    return value;
}

// "path,version": the path and the version read after a lower-case "v" (0.0.0 when unreadable or
// absent).
void SplitPathAndVersion(const std::u16string& text, std::u16string& path, GoVersion& version) {
    version = GoVersion();
    const std::size_t comma = text.find(u',');
    path = text.substr(0, comma);
    if (comma == std::u16string::npos) return;
    std::u16string rest = text.substr(comma + 1);
    if (!rest.empty() && rest[0] == u'v') rest.erase(0, 1);
    // The return value is not needed, because a failed parse leaves 0.0.0.
    ParseGoVersion(rest.c_str(), true, version);
}

bool FolderHoldsGoMod(const WCHAR* folder) {
    CWString path(folder);
    if (!path.EndsWithChar(u'\\')) path.AppendBackslash();
    path.Append(kGoModName);
    FileStatus status;
    return GetLinkStatus(ToOsPath(path.GetText()), status) && status.kind == FileKind::File;
}

// A replace target as the module file wrote it: a system path ("../x", "/x") in the stored form.
std::u16string StoredReplaceTarget(const std::u16string& target) {
    // Conversion comes before IsLocalDirectoryPath, which accepts a leading backslash but not a
    // leading slash. Module paths pass unchanged.
    if (target.empty() || (target[0] != u'.' && target[0] != u'/')) return target;
    return FromOsPath(Utf16ToUtf8(target.data(), target.size()));
}

// One "old[,version]|new[,version]" line: the first requirement with the old path (any version) is
// pointed at a local folder holding a go.mod, or renamed to another module and version.
void ApplyReplaceLine(LocalGoModule& module, const std::u16string& line) {
    const std::size_t bar = line.find(u'|');
    if (bar == std::u16string::npos) return;
    std::u16string oldPath, newPath;
    GoVersion oldVersion, newVersion;
    SplitPathAndVersion(line.substr(0, bar), oldPath, oldVersion);
    if (!IsValidModulePath(oldPath.c_str())) return;
    ModuleRequirement* requirement = nullptr;
    for (const auto& entry : module.requirements) {
        if (oldPath == entry->modulePath.GetText()) {
            requirement = entry.get();
            break;
        }
    }
    if (!requirement) return;
    SplitPathAndVersion(StoredReplaceTarget(line.substr(bar + 1)), newPath, newVersion);
    if (IsLocalDirectoryPath(newPath.c_str())) {
        CWString joined;
        // A relative target counts from the module's own folder, not from the current directory.
        // If no go.mod is found there, the requirement stays as it was.
        MakeAbsolutePath(module.folder.GetText(), newPath.c_str(), joined);
        if (!IsAbsolutePath(joined.GetText()) || !FolderHoldsGoMod(joined.GetText())) return;
        joined.RemoveTrailingBackslash();
        requirement->replacementFolder = std::move(joined);
    } else if (IsValidModulePath(newPath.c_str())) {
        // Later replace lines are matched against this new path, so their order matters.
        requirement->modulePath.Assign(newPath.c_str());
        requirement->version = newVersion;
    }
}

}  // namespace

std::u16string ShownPath(const WCHAR* path) {
    const std::string os = ToOsPath(path);
    return Utf8ToUtf16(os.data(), os.size());
}

const WCHAR* LocalModuleKindName(int kind) {
    switch (kind) {
        case kSharedUserModule:
            return u"共享用户本地模块";
        case kSharedSystemModule:
            return u"共享系统本地模块";
        case kSystemModule:
            return u"系统本地模块";
        case kUserModule:
            return u"用户本地模块";
        default:
            return kEmptyText;
    }
}

// Each character is read only after the one before it has matched, so short texts are not overrun.
// ..\x, \x and C:\x are local; C:x is not.
bool IsLocalDirectoryPath(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    if (text[0] == u'.' || text[0] == u'\\') return true;
    const bool letter = (text[0] >= u'a' && text[0] <= u'z') || (text[0] >= u'A' && text[0] <= u'Z');
    return letter && text[1] == u':' && text[2] == u'\\';
}

void LocalGoModule::Clear() {
    kind = kLocalModuleCleared;
    folder.Free();
    modulePath.Free();
    folderVersion = GoVersion();
    requiredVersion = GoVersion();
    requirements.clear();
}

// Requirements are owned through unique_ptr, so each is rebuilt for the copy. A new field needs a
// line here and in Clear.
std::unique_ptr<LocalGoModule> LocalGoModule::Clone() const {
    auto copy = std::make_unique<LocalGoModule>();
    copy->kind = kind;
    copy->folder.Assign(folder.GetText());
    copy->modulePath.Assign(modulePath.GetText());
    copy->folderVersion = folderVersion;
    copy->requiredVersion = requiredVersion;
    for (const auto& requirement : requirements) {
        auto entry = std::make_unique<ModuleRequirement>();
        entry->modulePath.Assign(requirement->modulePath.GetText());
        entry->version = requirement->version;
        entry->replacementFolder.Assign(requirement->replacementFolder.GetText());
        copy->requirements.push_back(std::move(entry));
    }
    return copy;
}

// A false result with an empty error means that the arguments or folder did not qualify or the
// folder's version was unreadable; failures after parsing fill error.
bool LocalGoModule::Load(const WCHAR* moduleFolder, ParseModFileFunction parse, const WCHAR* dataFolder,
                         CWString& error) {
    Clear();
    error.Free();
    if (!IsAbsolutePath(moduleFolder) || !parse || !FolderHoldsGoMod(moduleFolder)) return false;
    folder.Assign(moduleFolder);
    folder.RemoveTrailingBackslash();
    CWString goModPath(folder.GetText());
    goModPath.AppendBackslash();
    goModPath.Append(kGoModName);

    const WCHAR* at = wcsrchr(folder.GetText(), u'@');
    if (at && (at[1] == u'v' || at[1] == u'V') && !ParseGoVersion(at + 2, false, folderVersion)) {
        Clear();
        return false;
    }
    kind = KindOfModFile(goModPath.GetText(), dataFolder);

    // Messages 106, 107 and 109 name the file and a detail, 108 the file alone.
    const auto fail = [&](int message, const WCHAR* detail) {
        if (message == kPsMsgModFileInvalid)
            error.Format(GetServerMessageText(message), ShownPath(goModPath.GetText()).c_str());
        else
            error.Format(GetServerMessageText(message), ShownPath(goModPath.GetText()).c_str(), detail);
        Clear();
        return false;
    };
    const std::vector<std::u16string> lines = SplitResultLines(parse(ToOsPath(goModPath.GetText()).c_str()));
    if (lines.size() < 2) return fail(kPsMsgModFileInvalid, kEmptyText);
    if (lines[0] == u"0") return fail(kPsMsgModFileParseFailed, lines[1].c_str());
    if (!IsValidModulePath(lines[1].c_str())) return fail(kPsMsgModFileInvalidPath, lines[1].c_str());
    modulePath.Assign(lines[1].c_str());
    if (lines.size() == 2) return fail(kPsMsgModFileInvalid, kEmptyText);
    // An empty version line is accepted and gives 0.0.0.
    if (!ParseGoVersion(lines[2].c_str(), true, requiredVersion))
        return fail(kPsMsgModFileInvalidGoVersion, lines[2].c_str());
    if (lines.size() == 3) return true;

    const std::int64_t count = ReadCount(lines[3]);
    const auto lineCount = static_cast<std::int64_t>(lines.size());
    if (count < 0 || lineCount < count + 4) return fail(kPsMsgModFileInvalid, kEmptyText);
    std::u16string path;
    for (std::int64_t i = 0; i < count; ++i) {
        auto requirement = std::make_unique<ModuleRequirement>();
        SplitPathAndVersion(lines[4 + i], path, requirement->version);
        // Entries with an invalid path are skipped, so requirements can hold fewer than count.
        if (!IsValidModulePath(path.c_str())) continue;
        requirement->modulePath.Assign(path.c_str());
        requirements.push_back(std::move(requirement));
    }
    if (lineCount == count + 4) return true;
    const std::int64_t replaceCount = ReadCount(lines[4 + count]);
    // With two requirements and one replace line, the replace count is at index 6 and its line at
    // 7, so eight lines are needed. Further lines are ignored.
    if (replaceCount < 0 || lineCount < 4 + count + replaceCount + 1)
        return fail(kPsMsgModFileInvalid, kEmptyText);
    for (std::int64_t i = 0; i < replaceCount; ++i) ApplyReplaceLine(*this, lines[5 + count + i]);
    return true;
}
