// The build configuration of a Windows build: the project options read into CWinBuildSettings, the
// paths they name resolved, and the library and include folder lists.
#include "platforms/windows/build/win_build_settings.h"

#include <ctime>
#include <string>
#include <vector>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "model/name_text.h"
#include "model/number_parse.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/project_options.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "port/clock.h"
#include "port/os_path.h"

namespace {

// The loader name counts seconds from this moment (2017-07-05 07:54:38 UTC).
constexpr std::int64_t kLoaderEpoch = 1499241278;

// The tests run left to right and stop at the terminator, so "C" or "C:" is not read past its end.
// "C:work" is no drive root, since the backslash is required.
bool IsDriveRoot(const WCHAR* path) {
    return ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) && path[1] == u':' &&
           path[2] == u'\\';
}
// A leading backslash is enough, with or without a drive. Everything else is taken as relative by
// ResolvePath.
bool IsAbsoluteStored(const WCHAR* path) { return path[0] == u'\\' || IsDriveRoot(path); }

// One trailing backslash dropped, never the one after a drive colon or a lone root.
void DropTrailingBackslash(CWString& text) {
    const std::int64_t n = text.GetLength();
    // "D:\out\" becomes "D:\out", while "C:\" and "\" stay as they are, because without the
    // backslash they would no longer name the root.
    if (n > 1 && text.GetText()[n - 1] == u'\\' && text.GetText()[n - 2] != u':') text.AssignN(text.GetText(), n - 1);
}

// The value of a real option: decimal text, negative values as 0; fallback when absent or no number.
double ReadRealOption(const WCHAR* text, double fallback) {
    double value = fallback;
    // The fallback is assigned again in case the failed parse has written to value. "-2" gives 0
    // and "abc" gives the fallback.
    if (*text && !ParseDoubleText(text, value)) value = fallback;
    return value < 0 ? 0 : value;
}

bool ReadBoolOption(const WCHAR* text, bool fallback) {
    bool truth = fallback;
    // The fallback goes in as the starting value, so an absent option returns it unchanged.
    if (*text) ParseBoolWord(text, truth);
    return truth;
}

// Every code up to the blank counts, including the terminator, tabs and line ends.
bool IsSpaceOrEnd(WCHAR ch) { return ch <= u' '; }

}  // namespace

// Works on text alone and does not look at the disk. "D:\proj\src" with "..\res\a.ico" gives
// "D:\proj\res\a.ico".
std::u16string JoinFolded(const std::u16string& folder, const WCHAR* rel) {
    std::u16string whole = folder;
    if (!whole.empty() && whole.back() != u'\\') whole += u'\\';
    whole += rel;
    // The root is kept out of the parts so that ".." cannot remove it: one character for a leading
    // backslash, three for "C:\", none for a relative path.
    const std::size_t rootLength = whole[0] == u'\\' ? 1 : IsDriveRoot(whole.c_str()) ? 3 : 0;
    std::vector<std::u16string> parts;
    std::size_t start = rootLength;
    // The bound is inclusive, so start may equal the size after a trailing backslash. That pass
    // yields an empty part, which is dropped, and then start passes the end.
    while (start <= whole.size()) {
        std::size_t end = whole.find(u'\\', start);
        if (end == std::u16string::npos) end = whole.size();
        const std::u16string part = whole.substr(start, end - start);
        if (part == u"..") {
            // A ".." with nothing left to remove is ignored, so "C:\..\a" becomes "C:\a".
            if (!parts.empty()) parts.pop_back();
        } else if (part != u"." && !part.empty()) {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string out = whole.substr(0, rootLength);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += u'\\';
        out += parts[i];
    }
    // A trailing backslash survives when there are parts. Without parts the root already carries
    // its own.
    if (!parts.empty() && whole.back() == u'\\') out += u'\\';
    return out;
}

void AddExistingFolder(const WCHAR* folder, CIUniqueStringArray& list) {
    if (IsEmptyText(folder)) return;
    CWString text(folder);
    // The backslash goes before the search, so "D:\lib" and "D:\lib\" count as one folder.
    DropTrailingBackslash(text);
    // A folder that does not exist is left out without a message.
    if (PathExists(text.GetText()) && list.Find(text.GetText()) < 0) list.Add(text.GetText());
}

// The first matching switch decides, and isStatic is left untouched when none is found. "/MT" and
// "/MTd" give 1, "/MD" and "/MDd" give 0.
bool FindRuntimeLibrarySwitch(const WCHAR* params, int& isStatic) {
    for (const WCHAR* p = params ? params : u""; *p; ++p) {
        // Quoted text is skipped, so a switch inside a quoted value does not count. The inner loop
        // stops before the closing quote, stepping over a backslash together with the character
        // after it. The increment then lands on the quote, and the for loop moves past it.
        if (*p == u'"' || *p == u'\'') {
            const WCHAR quote = *p;
            while (p[1] && p[1] != quote) p += p[1] == u'\\' && p[2] ? 2 : 1;
            // A quote that is not closed swallows the rest of the text, so there is nothing more
            // to find.
            if (!p[1]) return false;
            ++p;
            continue;
        }
        if (p[0] != u'/' || p[1] != u'M' || (p[2] != u'T' && p[2] != u'D')) continue;
        // The switch must end here, with or without the "d". Something like "/MTx" is passed over.
        if (IsSpaceOrEnd(p[3]) || (p[3] == u'd' && IsSpaceOrEnd(p[4]))) {
            isStatic = p[2] == u'T';
            return true;
        }
    }
    return false;
}

const WCHAR* CPWCompiler::GetProjectOption(const WCHAR* key) const {
    return LookUpProjectOption(&m_request.settings, key);
}

// The result may point to the path passed in or into scratch, so both must live as long as it is
// used. An absolute path comes back as it is. Others are joined to the folder their first
// character selects, else to the element's document folder, else to the project folder.
const WCHAR* CPWCompiler::ResolvePath(const CPrgElement* element, const WCHAR* path, CWString& scratch) const {
    const WCHAR* text = path ? path : u"";
    if (IsAbsoluteStored(text)) return text;
    const WCHAR* folder = nullptr;
    // The mark selects the folder and is then skipped: "*res\default.ico" means res\default.ico in
    // the plugin data folder, and "?" does the same for the linker folder.
    if (*text == u'*' || *text == u'?') {
        folder = GetFolder(*text == u'*' ? kBuildFolderPluginData : kBuildFolderLinker);
        ++text;
    } else if (element) {
        const CPrgDocData* document = element->GetDocument();
        const CPrgDocDataGroupEntry* entry = document ? m_documents->FindEntryByDocData(document) : nullptr;
        // An element whose document has no entry gives no folder to start from, so the path is
        // returned unresolved.
        if (!entry) return path;
        CWString documentFolder;
        ExtractFolderPath(entry->path, documentFolder);
        scratch.Assign(JoinFolded(documentFolder.GetText(), text).c_str());
        return scratch.GetText();
    } else {
        folder = GetFolder(kBuildFolderProject);
        if (!*folder) return path;
    }
    // Only marked paths get here with an empty folder, since the project branch has already
    // returned. The text is passed on without its mark.
    if (!*folder) {
        scratch.Assign(text);
        return scratch.GetText();
    }
    scratch.Assign(JoinFolded(folder, text).c_str());
    return scratch.GetText();
}

// The option expanded and resolved; empty when the option is.
const WCHAR* CPWCompiler::ReadPathOption(const WCHAR* key, CWString& scratch) const {
    CWString expanded;
    const WCHAR* text = ExpandPathVariables(GetProjectOption(key), expanded);
    // Empty text must not reach ResolvePath, which would join it to the project folder and turn an
    // unset option into that folder.
    if (!*text) {
        scratch.Free();
        return scratch.GetText();
    }
    CWString resolved;
    // The resolved text may lie in one of the two local strings, so it is copied to scratch before
    // they go.
    scratch.Assign(ResolvePath(nullptr, text, resolved));
    return scratch.GetText();
}

// In a debug build the "dbg_" key first, the plain key when that is empty; the plain key in a release
// build.
const WCHAR* CPWCompiler::ReadDebugFirstOption(const WCHAR* key) const {
    // The key comes without its "project." part: "link_params" is looked up as
    // "project.dbg_link_params" and then as "project.link_params".
    if (!IsRelease()) {
        const std::u16string debugKey = std::u16string(u"project.dbg_") + key;
        const WCHAR* value = GetProjectOption(debugKey.c_str());
        if (*value) return value;
    }
    return GetProjectOption((std::u16string(u"project.") + key).c_str());
}

// The order matters: the result type is needed for the icon and output defaults, the platform for
// the manifest, and the output file for the loader name and the interface folder. Problems are
// reported as messages, and loading goes on to the end.
void CPWCompiler::LoadBuildSettings() {
    CWinBuildSettings& s = m_settings;
    const WCHAR* appName = GetProjectOption(u"project.app_name");
    s.appName.Assign(*appName ? appName : u"Quarr应用程序");
    s.appDesc.Assign(GetProjectOption(u"project.app_desc"));
    s.versionNumber = ReadRealOption(GetProjectOption(u"project.version_number"), 1.0);
    s.minorVersionNumber = ReadRealOption(GetProjectOption(u"project.minor_version_number"), 0);
    s.versionName.Assign(GetProjectOption(u"project.version_name"));
    s.authorName.Assign(GetProjectOption(u"project.author_name"));
    const WCHAR* copyright = GetProjectOption(u"project.legal_copy_right");
    s.legalCopyright.Assign(*copyright ? copyright : u"(C) 版权所有");
    s.resultType = GetProjectResultType(&m_request.settings);
    ReadIconFile();
    s.targetPlatform = GetProjectTargetPlatformIndex(&m_request.settings, m_platformChoice);
    s.comInterfaceProgram = ReadBoolOption(GetProjectOption(u"project.qcom_interface_prg"), true);
    s.autoMakeInstallPackage = ReadBoolOption(GetProjectOption(u"project.AutoMakeQComInstallPackage"), false);
    s.staticRuntime = ReadBoolOption(GetProjectOption(u"project.static_runtime_lib"), true);
    s.autoHighDpi = ReadBoolOption(GetProjectOption(u"project.auto_support_high_dpi"), false);
    s.linkMode = GetProjectClassLibLinkMode(&m_request.settings);
    // The conflict is only reported. Neither of the two settings is changed here.
    if (!s.staticRuntime && s.linkMode == kWinLinkStatic)
        OutputCatalogueMessage(this, nullptr, kPwMsgStaticLinkNeedsStaticRuntime);
    s.requireAdministrator = ReadBoolOption(GetProjectOption(u"project.require_administrator"), false);
    s.multiProcessorCompile = ReadBoolOption(GetProjectOption(u"project.multi_processor_compile"), false);

    CWString scratch;
    const WCHAR* debugCommand = ExpandPathVariables(GetProjectOption(u"project.debug_command_line"), scratch);
    const std::u16string command(debugCommand);
    CWString resolved;
    // The length test keeps the start of the last four characters inside the text. "bin\app.exe"
    // is resolved against the project folder, while "app.exe /x" does not end in ".exe" and stays
    // as written.
    const bool namesProgram =
        command.size() > 3 && CompareTextNoCase(command.c_str() + command.size() - 4, u".exe") == 0;
    s.debugCommandLine.Assign(namesProgram ? ResolvePath(nullptr, command.c_str(), resolved) : command.c_str());

    s.comDllRelativeFolder.Assign(ExpandPathVariables(GetProjectOption(u"project.qcom_dll_rel_path"), scratch));
    // The folder has to be relative, so an absolute one is reported and then cleared. The message
    // comes first because it shows the text.
    if (IsAbsoluteStored(s.comDllRelativeFolder.GetText())) {
        OutputCatalogueMessage(this, nullptr, kPwMsgRelativeFolderNotRelative, s.comDllRelativeFolder.GetText());
        s.comDllRelativeFolder.Free();
    }
    DropTrailingBackslash(s.comDllRelativeFolder);
    s.additionalModuleSources.Assign(
        ExpandPathVariables(GetProjectOption(u"project.qgrp_addi_source_files"), scratch));
    if (*GetProjectOption(u"project.qcip_cert_file_name_param"))
        ReadPathOption(u"project.qcip_cert_file_name_param", s.installCertificateFile);
    s.installPassword.Assign(GetProjectOption(u"project.qcip_password_param"));
    ReadPathOption(u"project.debug_working_dir", s.debugWorkingFolder);
    // ReadPathOption leaves the field empty when the option is, and the project folder takes its
    // place.
    if (s.debugWorkingFolder.IsEmpty()) s.debugWorkingFolder.Assign(GetFolder(kBuildFolderProject));

    const WCHAR* manifest = ExpandPathVariables(GetProjectOption(u"project.manifest_file_name"), scratch);
    // The defaults carry the "*" mark, so ResolvePath looks for them in the plugin data folder.
    if (!*manifest)
        manifest = s.targetPlatform == kWinPlatformWin32 ? u"*res\\default-win32.manifest"
                                                         : u"*res\\default-x64.manifest";
    s.manifestFile.Assign(ResolvePath(nullptr, manifest, resolved));
    // A missing manifest is reported, but its path stays in the settings.
    if (!PathExists(s.manifestFile.GetText()))
        OutputCatalogueMessage(this, nullptr, kPwMsgFileNotFound, ToOsPathText(s.manifestFile.GetText()).c_str());

    ReadOutputFile();
    if (s.resultType == kWinResultComDll) ReadComDllLoaderName();
    ReadPathOption(u"project.qcom_dll_interface_out_path", s.interfaceOutputFolder);
    if (!s.interfaceOutputFolder.IsEmpty()) {
        DropTrailingBackslash(s.interfaceOutputFolder);
    } else {
        // Without an option the interface folder is derived from the output file, which
        // ReadOutputFile must have set by now.
        ExtractFolderPath(s.outputFile.GetText(), s.interfaceOutputFolder);
        s.interfaceOutputFolder.Append(u"_interface");
    }

    s.cppCompileParams.Assign(ReadDebugFirstOption(u"cpp_compile_params"));
    s.asmCompileParams.Assign(ReadDebugFirstOption(u"asm_compile_params"));
    s.linkParams.Assign(ReadDebugFirstOption(u"link_params"));
    int isStatic = 0;
    // A switch written in the compile parameters overrules the static_runtime_lib option: with the
    // option true and "/MD" in the parameters, staticRuntime ends up false. Without a switch the
    // option stands.
    if (FindRuntimeLibrarySwitch(s.cppCompileParams.GetText(), isStatic)) s.staticRuntime = isStatic != 0;

    AddFolderList(u"project.lib_path", m_libraryFolders);
    AddFolderList(u"project.include_path", m_includeFolders);
    DefinePredefinedMacros(!IsRelease());
}

// Reads m_settings.resultType, which must be set before the call.
void CPWCompiler::ReadIconFile() {
    const WCHAR* icon = GetProjectOption(u"project.icon_file_name");
    if (!*icon) {
        const bool dll = m_settings.resultType == kWinResultDll || m_settings.resultType == kWinResultComDll;
        icon = dll ? u"*res\\mini_default.ico" : u"*res\\default.ico";
    } else if (CompareTextNoCase(icon, u"@none") == 0) {
        m_settings.iconFile.Free();
        return;
    }
    CWString resolved;
    m_settings.iconFile.Assign(ResolvePath(nullptr, icon, resolved));
    if (!PathExists(m_settings.iconFile.GetText()))
        OutputCatalogueMessage(this, nullptr, kPwMsgFileNotFound, ToOsPathText(m_settings.iconFile.GetText()).c_str());
}

// A debug build tries its own output name first and falls back to the plain one. The two
// expansions use separate strings, so the second cannot overwrite text that out still points to.
void CPWCompiler::ReadOutputFile() {
    CWString scratch;
    const WCHAR* out = u"";
    if (!IsRelease()) out = ExpandPathVariables(GetProjectOption(u"project.dbg_out_file_name"), scratch);
    CWString plain;
    if (!*out) out = ExpandPathVariables(GetProjectOption(u"project.out_file_name"), plain);
    CWString& file = m_settings.outputFile;
    if (!*out) {
        const bool dll = m_settings.resultType == kWinResultDll || m_settings.resultType == kWinResultComDll;
        // The default is the linker folder, the project file name and the extension, put together
        // without a separator. The folder text must therefore bring its own closing backslash.
        file.Assign(GetFolder(kBuildFolderLinker));
        file.Append(GetProjectFileName());
        file.Append(dll ? u".dll" : u".exe");
        return;
    }
    CWString resolved;
    file.Assign(ResolvePath(nullptr, out, resolved));
    CWString folder;
    ExtractFolderPath(file.GetText(), folder);
    // The folder of a named output file is created when needed. A failure is reported, and the
    // file name is kept.
    if (!folder.IsEmpty() && !CreateFolderTree(folder.GetText()))
        OutputCatalogueMessage(this, nullptr, kPwMsgFolderNotCreated, ToOsFolderText(folder.GetText()).c_str());
}

// The name is built from the output file's name, so ReadOutputFile has to run first.
void CPWCompiler::ReadComDllLoaderName() {
    const std::u16string name(GetFileNamePart(m_settings.outputFile.GetText()));
    // Cuts at the first dot, so "shop.v2.dll" gives "shop". A name without a dot is taken whole.
    std::u16string stem = name.substr(0, name.find(u'.'));
    // The stem must be a plain ASCII identifier. If it is not, the project file name is tried, and
    // then the tick count in hex, which has digits and letters only.
    if (!IsAsciiIdentifierText(stem.c_str())) {
        stem = GetProjectFileName();
        if (!IsAsciiIdentifierText(stem.c_str())) {
            CWString tick;
            tick.Format(u"%X", static_cast<unsigned>(m_ticks ? m_ticks() : GetTickCount()));
            stem = tick.GetText();
        }
    }
    const std::int64_t now = m_clock ? m_clock() : static_cast<std::int64_t>(std::time(nullptr));
    // A clock before the epoch gives 0, since a negative difference would turn into a huge number
    // in the unsigned cast below. With the stem "shop", 255 seconds after the epoch give
    // "gcf_shop_FF".
    const std::int64_t seconds = now > kLoaderEpoch ? now - kLoaderEpoch : 0;
    m_settings.comDllLoaderName.Format(u"gcf_%s_%X", stem.c_str(), static_cast<unsigned>(seconds));
}

// Splits at commas and semicolons, then resolves each item against the project folder unless it is
// absolute or marked. AddExistingFolder drops the missing and repeated ones.
void CPWCompiler::AddFolderList(const WCHAR* key, CIUniqueStringArray& list) {
    const std::u16string value(GetProjectOption(key));
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find_first_of(u",;", start);
        if (end == std::u16string::npos) end = value.size();
        CWString item;
        item.AssignN(value.c_str() + start, static_cast<std::int64_t>(end - start));
        item.Trim();
        if (!item.IsEmpty()) {
            CWString expanded, resolved;
            // Variables are expanded after the split, so a comma or semicolon inside a variable's
            // value does not divide the folder.
            AddExistingFolder(ResolvePath(nullptr, ExpandPathVariables(item.GetText(), expanded), resolved), list);
        }
        start = end + 1;
    }
}

// Each character of separators divides on its own: "a, ;b" with ",;" gives "a" and "b". Order and
// duplicates are kept.
std::vector<std::u16string> SplitListItems(std::u16string_view text, std::u16string_view separators) {
    std::vector<std::u16string> items;
    std::size_t start = 0;
    // The inclusive bound also admits the empty item after a closing separator, which the test
    // below drops. An empty text takes one pass and gives an empty list.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string item = TrimmedControls(text.substr(start, end - start));
        if (!item.empty()) items.push_back(std::move(item));
        start = end + 1;
    }
    return items;
}
