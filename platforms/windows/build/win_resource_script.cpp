// The resource script of a Windows build: the version resource from the project options, the
// program's icon, and the external resource scripts; written in UTF-16 beside the generated sources.
#include <cmath>
#include <string>

#include "base/file_name_parts.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/build/win_include_names.h"

namespace {

// Builds the text of a Windows resource script and writes it under the project's name with the
// extension .rc. CPWCompiler::WriteResourceScript adds the parts in a fixed order: includes, icon,
// version block, string table, file resources, external scripts. The helpers above it turn one
// number or text into script form, and option texts and paths have to pass through ScriptText
// before they stand between quotes. The input is m_settings and m_lists, so both must be filled
// before the call.
constexpr double kVersionSlack = 0.000001;

std::u16string FormatInt(int value) {
    CWString text;
    text.Format(u"%d", value);
    return text.GetText();
}

// %.15G drops trailing zeros and a bare point, so 5.0 comes out as "5"; VersionText relies on
// testing for the point afterwards.
std::u16string FormatReal(double value) {
    CWString text;
    text.Format(u"%.15G", value);
    return text.GetText();
}

// major.minor with ".0" where a part has no point; a minor version within the slack of zero gives ".0.0".
std::u16string VersionText(double major, double minor) {
    std::u16string text = FormatReal(major);
    if (text.find(u'.') == std::u16string::npos) text += u".0";
    // A rounding remainder such as 0.0000005 would otherwise be printed as "5E-07" and spoil the
    // version.
    if (std::fabs(minor) <= kVersionSlack) return text + u".0.0";
    const std::u16string minorText = FormatReal(minor);
    text += u"." + minorText;
    if (minorText.find(u'.') == std::u16string::npos) text += u".0";
    return text;
}

// An option's text as a script string's content: backslashes doubled, double quotes doubled as the
// resource compiler reads a quote inside a string.
std::u16string ScriptText(const WCHAR* text) {
    // C:\a"b becomes C:\\a""b. The text must not be null, since the loop reads it at once.
    std::u16string out;
    for (; *text; ++text) {
        out += *text;
        if (*text == u'\\' || *text == u'"') out += *text;
    }
    return out;
}

// A string-table text: printable characters kept, every other one, the quotes and the backslash as a
// backslash and three octal digits.
std::u16string StringTableText(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        // What fails this test is at most 92, so three octal digits are enough: a line feed (10)
        // becomes \012 and a double quote (34) becomes \042. Characters above 92, Chinese ones
        // included, pass unchanged.
        if ((c >= 32 && c <= 91 && c != u'"' && c != u'\'') || c > 92) {
            out += c;
            continue;
        }
        out += u'\\';
        for (int shift = 6; shift >= 0; shift -= 3) out += static_cast<char16_t>(u'0' + ((c >> shift) & 7));
    }
    return out;
}

}  // namespace

void CPWCompiler::WriteResourceScript() {
    const CWinBuildSettings& s = m_settings;
    const std::u16string version = VersionText(s.versionNumber, s.minorVersionNumber);
    // A version name replaces only the two version strings; FILEVERSION and PRODUCTVERSION still
    // come from the numbers.
    const std::u16string versionText = s.versionName.IsEmpty() ? version : ScriptText(s.versionName.GetText());
    std::u16string numeric = version;
    for (char16_t& c : numeric)
        if (c == u'.') c = u',';
    const WCHAR* fileName = GetFileNamePart(s.outputFile.GetText());
    // The internal name ends at the first point, not the last: "app.x64.exe" gives "app". A name
    // without a point is taken whole.
    const std::u16string internalName(fileName, std::u16string_view(fileName).find(u'.') == std::u16string_view::npos
                                                    ? std::u16string_view(fileName).size()
                                                    : std::u16string_view(fileName).find(u'.'));
    const bool dll = s.resultType == kWinResultDll || s.resultType == kWinResultComDll;
    std::u16string text = u"\r\n#include \"targetver.h\"\r\n#include \"verrsrc.h\"\r\n#include \"quarr_user_app_info.h\"\r\n\r\n"
                          u"LANGUAGE 4, 2\r\n#pragma code_page (936)\r\n\r\n";
    if (!s.iconFile.IsEmpty())
        text += u"_QUARR_USER_APP_ICON_RES_ID ICON \"" + ScriptText(ForwardSlashes(s.iconFile.GetText()).c_str()) + u"\"\r\n\r\n";
    // The content is inserted as it is, so callers escape it first. versionText is ready by then;
    // another pass through ScriptText would double its backslashes again.
    auto value = [](const WCHAR* key, const std::u16string& content, bool blank = true) {
        return u"            VALUE \"" + std::u16string(key) + (blank ? u"\", \"" : u"\",\"") + content + u"\"\r\n";
    };
    // The block name 080404B0 and the Translation pair must agree: 0x0804 is its first half, and
    // 1200 is 04B0 in hexadecimal. Changing one without the other keeps readers from finding the
    // strings.
    text += u"VS_VERSION_INFO VERSIONINFO\r\nFILEVERSION " + numeric + u"\r\nPRODUCTVERSION " + numeric +
            u"\r\nFILEFLAGSMASK VS_FFI_FILEFLAGSMASK\r\n#ifdef _DEBUG\r\n    FILEFLAGS VS_FF_DEBUG\r\n#else\r\n"
            u"    FILEFLAGS 0x0L\r\n#endif\r\nFILEOS VOS_NT_WINDOWS32\r\nFILETYPE " +
            (dll ? u"VFT_DLL" : u"VFT_APP") +
            u"\r\nFILESUBTYPE VFT2_UNKNOWN\r\nBEGIN\r\n    BLOCK \"StringFileInfo\"\r\n    BEGIN\r\n"
            u"        BLOCK \"080404B0\"\r\n        BEGIN\r\n" +
            value(u"CompanyName", ScriptText(s.authorName.GetText())) +
            value(u"FileDescription", ScriptText(s.appDesc.GetText())) + value(u"FileVersion", versionText) +
            value(u"InternalName", ScriptText(internalName.c_str())) +
            value(u"LegalCopyright", ScriptText(s.legalCopyright.GetText())) +
            value(u"OriginalFilename", ScriptText(fileName), false) +
            value(u"ProductName", ScriptText(s.appName.GetText())) + value(u"ProductVersion", versionText) +
            u"        END\r\n    END\r\n    BLOCK \"VarFileInfo\"\r\n    BEGIN\r\n"
            u"        VALUE \"Translation\", 0x0804, 1200\r\n    END\r\nEND\r\n";
    if (!m_lists.resourceStrings.empty()) {
        text += u"\r\nSTRINGTABLE\r\nBEGIN\r\n";
        for (const WinResourceString& entry : m_lists.resourceStrings)
            text += u"    " + FormatInt(entry.id) + u" \"" + StringTableText(entry.text) + u"\"\r\n";
        text += u"END\r\n";
    }
    if (!m_lists.fileResources.empty()) text += u"\r\n";
    // The type name goes out unquoted and unescaped, unlike the path, so it must already be a
    // valid resource type.
    for (const WinFileResource& entry : m_lists.fileResources)
        text += FormatInt(entry.id) + u" " + entry.typeName + u" \"" + ScriptText(ForwardSlashes(entry.path).c_str()) + u"\"\r\n";
    if (!m_lists.resourceScripts.empty()) text += u"\r\n";
    for (const std::u16string& script : m_lists.resourceScripts)
        text += u"#include \"" + ScriptText(ForwardSlashes(script).c_str()) + u"\"\r\n";
    const std::u16string path = GetFolder(kBuildFolderProjectOutput) + std::u16string(GetProjectFileName()) + u".rc";
    WriteGeneratedFile(CWString(text.c_str()), path.c_str(), nullptr);
}
