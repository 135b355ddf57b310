// The output file name, the predefined macros, the build folders below the source folder, the project
// settings a build reads, the application icon and the removal of stale generated sources.
#include <algorithm>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/prg_element_kind.h"
#include "base/text_array.h"
#include "compiler/compile_context.h"
#include "compiler/compile_doc_walker.h"
#include "model/compile/compiling_data.h"
#include "model/name_text.h"
#include "model/prg_element.h"
#include "platforms/android/android_helpers.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/pa_compiler.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"
#include "system/plugin_file_helpers.h"

namespace {

constexpr WCHAR kDefaultOutputName[] = u"QuarrUserApp";
// LoadPredefinedMacros adds this name without a value in debug builds.
constexpr WCHAR kDebugMacro[] = u"_QUARR_DEBUG";
// Gradle builds with more than one DEX file need at least this runtime level.
constexpr std::int64_t kMultiDexGradleMinLevel = 21;

// What CleanBuildFolder does with a folder that the current mode uses. In the other mode the whole
// folder is deleted, whatever its rule.
enum FolderCleanUp : int { kKeepContent = 0, kEmptyContent = 1, kDeleteDirectFiles = 2 };

// A folder relative to the project output folder. Rows are addressed by index from the two
// active-row tables, so inserting or moving one means renumbering those. Parents stand before
// their children: "app" has to be handled before "app\\libs".
struct BuildFolderRow {
    const WCHAR* name;
    int cleanUp;
    bool gradle;
};

// The folders of the generated project below the source folder, for the SDK tool pipeline or Gradle.
constexpr BuildFolderRow kBuildFolders[] = {
    {u"src", kKeepContent, false},
    {u"res", kEmptyContent, false},
    {u"assets", kEmptyContent, false},
    {u"libs", kEmptyContent, false},
    {u"np_libs", kEmptyContent, false},
    {u"aar", kEmptyContent, false},
    {u"app", kDeleteDirectFiles, true},
    {u"app\\libs", kEmptyContent, true},
    {u"app\\np_libs", kEmptyContent, true},
    {u"app\\misc", kEmptyContent, true},
    {u"app\\src", kDeleteDirectFiles, true},
    {u"app\\src\\main", kKeepContent, true},
    {u"app\\src\\main\\java", kKeepContent, true},
    {u"app\\src\\main\\res", kEmptyContent, true},
    {u"app\\src\\main\\assets", kEmptyContent, true},
    {u"app\\src\\main\\jniLibs", kEmptyContent, true},
    {u"gradle", kKeepContent, true},
    {u"gradle\\wrapper", kKeepContent, true},
};
// The rows of the six active folders in each mode; -1: none.
constexpr int kSdkActiveRows[kActiveFolderCount] = {0, 1, 2, 3, 4, 5};
// Index 12 is app\src\main\java, 13 and 14 are its res and assets neighbours, 7 and 8 are app\libs
// and app\np_libs. The sixth active folder has no Gradle counterpart and stays empty.
constexpr int kGradleActiveRows[kActiveFolderCount] = {12, 13, 14, 7, 8, -1};

// Accepts a leading backslash or a drive such as "C:\"; "C:res" and "C:/res" count as relative. OR
// with 0x20 folds the letter to lower case ('C' 0x43 becomes 0x63). Each test stops at the
// terminator, so short texts are not read past their end, but path must not be null.
bool IsAbsoluteSettingPath(const WCHAR* path) {
    return path[0] == u'\\' ||
           (((path[0] | 0x20) >= u'a' && (path[0] | 0x20) <= u'z') && path[1] == u':' && path[2] == u'\\');
}

// A build folder that is a link is taken away as the link; its target stays as it was.
bool RemoveIfLink(const WCHAR* folder) {
    // A trailing slash would make the system follow the link and report on its target, so it is
    // cut off first; a bare "/" is kept.
    std::string path = ToOsPath(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    FileStatus status;
    return GetLinkStatus(path, status) && status.kind == FileKind::Link && RemoveFileEntry(path);
}

// Clears a build folder by its row's rule (the whole folder when unused in this mode); false on failure.
bool CleanBuildFolder(const WCHAR* folder, const BuildFolderRow& row, bool inUse) {
    // A removed link or an absent folder needs no more cleaning; PrepareOutputFolders then creates
    // a real folder there if the mode uses it.
    if (RemoveIfLink(folder) || !PathExists(folder)) return true;
    // Tested before the row's rule: in Gradle mode even "src", marked kKeepContent, is deleted
    // whole.
    if (!inUse) return DeleteFolderTree(folder, kDeleteFolderAndContents);
    if (row.cleanUp == kEmptyContent) return DeleteFolderTree(folder, kDeleteContentsOnly);
    if (row.cleanUp == kDeleteDirectFiles) return DeleteFolderFiles(folder);
    return true;
}

// Walker callback for MarkCaptionConstant. It flags the first element whose name matches exactly,
// case included, and ends the walk; an element without compiling data is passed over.
int MarkReferenced(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData* data, std::int64_t,
                   std::int64_t*, void* name, void*) {
    if (data && wcscmp(element->GetName(), static_cast<const WCHAR*>(name)) == 0) {
        data->flags2 |= PECD2_REFERENCED;
        return kWalkStop;
    }
    return kWalkSkipChildren;
}

}  // namespace

// Reads the leading digits and returns 0 for anything unusable, which ReadApiLevelSetting reports
// as invalid. "21" and "21 (5.0)" both give 21; "21.5", "v21" and " 21" give 0.
std::int64_t ParseApiLevelText(const WCHAR* text) {
    if (IsEmptyText(text)) return 0;
    std::int64_t value = 0;
    const WCHAR* p = text;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (*p - u'0');
        // Checking after each digit keeps the 64-bit value far from overflow: 2147483647 is
        // accepted, 2147483648 gives 0.
        if (value > 0x7FFFFFFF) return 0;
    }
    // After the digits, the end of the text, a blank or control character, or "(" may follow; the
    // rest is then ignored.
    if (p == text || (*p && *p > u' ' && *p != u'(')) return 0;
    return value;
}

// Leaves the result in out and returns out's own text, so the pointer holds until out is next
// changed. Null becomes an empty text; empty and absolute paths are taken as they are.
const WCHAR* CPACompiler::ResolveProjectPath(const WCHAR* path, CWString& out) const {
    if (IsEmptyText(path) || IsAbsoluteSettingPath(path)) {
        out.Assign(path ? path : u"");
        return out.GetText();
    }
    // The join is built apart from out, so path may point at out's own text while it is being
    // read.
    CWString joined;
    MakeAbsolutePath(GetFolder(kBuildFolderProject), path, joined);
    out = std::move(joined);
    return out.GetText();
}

void CPACompiler::ResolveOutputFileName() {
    // Both conditions must hold: a debug build yields an .apk even with compile_aab switched on.
    m_buildAab = IsRelease() && m_request.settings.GetBool(u"project.compile_aab");
    const WCHAR* name = GetProjectOption(u"project.out_apk_file_pure_name");
    if (!*name) name = GetProjectName();
    // An unusable name is reported but does not stop the build; a debug build then writes
    // QuarrUserApp.apk.
    if (!IsAsciiIdentifierText(name)) {
        OutputCatalogueMessage(this, nullptr, kPaMsgInvalidOutputName, name);
        name = kDefaultOutputName;
    }
    // The name is appended without a separator, so the linker folder has to end in a backslash.
    m_outputFile.Assign(GetFolder(kBuildFolderLinker));
    m_outputFile.Append(name);
    m_outputFile.Append(m_buildAab ? u".aab" : u".apk");
}

// Fills two parallel arrays, where m_macroValues[i] belongs to the name at index i of
// m_macroNames; both must change together.
void CPACompiler::LoadPredefinedMacros(bool debug) {
    m_macroNames.Texts().RemoveAll();
    m_macroValues.RemoveAll();
    const auto put = [this](const WCHAR* name, const WCHAR* value) {
        std::int64_t index = -1;
        // A new name gets its value inserted at the same index, which shifts the later values
        // along with the names. A repeated name overwrites: "A=1;A=2" leaves A with 2.
        if (m_macroNames.InsertUnique(name, &index) >= 0)
            m_macroValues.InsertCopyAt(index, value);
        else
            m_macroValues.SetAt(index, value);
    };
    CMTextArray items;
    SplitText(GetProjectOption(u"project.predefine_macros"), items, u",;", true, true);
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        CWString name(items.GetAt(i)), value;
        const WCHAR* equals = wcschr(name.GetText(), u'=');
        if (equals) {
            // The value is taken out before name is cut, because equals points into name's own
            // buffer.
            value.Assign(equals + 1);
            value.Trim();
            name.AssignN(name.GetText(), equals - name.GetText());
            name.Trim();
        }
        if (name.IsEmpty()) continue;
        if (!IsAsciiIdentifierText(name.GetText())) {
            OutputCatalogueMessage(this, nullptr, kPaMsgInvalidMacroName, name.GetText());
            continue;
        }
        // "A" passes null and "A=" an empty text, so the two forms stay distinct. By now equals
        // serves just as a flag, since the text it pointed into has been rewritten.
        put(name.GetText(), equals ? value.GetText() : nullptr);
    }
    // Put last, so it also replaces the value of a project macro with the same name.
    if (debug) put(kDebugMacro, nullptr);
}

// Cleans the folders of both modes, recreates those of the current one and points m_activeFolders
// at them. m_useGradle must be settled beforehand, and whatever fills the active folders has to
// run afterwards, or its files are wiped.
void CPACompiler::PrepareOutputFolders() {
    const WCHAR* source = GetFolder(kBuildFolderProjectOutput);
    // Everything below is deleted or emptied: only ever below an absolute source folder.
    if (!IsAbsoluteSettingPath(source)) return;
    for (const BuildFolderRow& row : kBuildFolders) {
        CWString folder(source);
        folder.Append(row.name);
        folder.AppendBackslash();
        const bool inUse = row.gradle == m_useGradle;
        // A folder that cannot be cleaned is reported and the loop goes on with the next row.
        if (!CleanBuildFolder(folder.GetText(), row, inUse))
            OutputCatalogueMessage(this, nullptr, kPaMsgDataFolderNotDeleted, GetProjectName(),
                                   ToOsPathText(folder.GetText()).c_str());
        if (inUse && !CreateFolderTree(folder.GetText()))
            OutputCatalogueMessage(this, nullptr, kPaMsgCreateFolderFailed,
                                   ToOsPathText(folder.GetText()).c_str());
    }
    const int* rows = m_useGradle ? kGradleActiveRows : kSdkActiveRows;
    for (int i = 0; i < kActiveFolderCount; ++i) {
        // Freed first, so that a row of -1 leaves an empty path rather than one from an earlier
        // build.
        m_activeFolders[i].Free();
        if (rows[i] < 0) continue;
        m_activeFolders[i].Assign(source);
        m_activeFolders[i].Append(kBuildFolders[rows[i]].name);
        m_activeFolders[i].AppendBackslash();
    }
}

void CPACompiler::CopySettingFolder(const WCHAR* key, std::unordered_set<std::u16string>* seen,
                                    ActiveBuildFolder target) {
    const WCHAR* setting = GetProjectOption(key);
    if (!*setting) return;
    CWString path;
    ResolveProjectPath(setting, path);
    // With the backslash added before the lookup, "D:\res" and "D:\res\" count as one folder in
    // seen.
    if (!path.EndsWithChar(u'\\')) path.AppendBackslash();
    // The folder is recorded before copying, so a later request for it is skipped even if this
    // copy fails. A null seen switches the check off.
    if (seen && !seen->insert(PathIdentity(path.GetText())).second) return;
    CopyFolderContent(nullptr, path.GetText(), m_activeFolders[target].GetText());
}

// A caption such as "@title" refers to the constant "title", which gets marked as referenced.
// Plain captions and a lone "@" are left alone.
void CPACompiler::MarkCaptionConstant() {
    const WCHAR* caption = GetProjectOption(u"project.app_caption");
    if (caption[0] != u'@' || !caption[1] || !m_compileContext) return;
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    walker.ForEachElement(kPrgKindConstant, WALK_DECLARATIONS_ONLY, MarkReferenced,
                          const_cast<WCHAR*>(caption + 1), nullptr);
}

void CPACompiler::ReadApiLevelSetting() {
    const WCHAR* text = GetProjectOption(u"project.min_runtime_adk_ver");
    if (!*text) return;
    const std::int64_t level = ParseApiLevelText(text);
    if (level < 1)
        OutputCatalogueMessage(this, nullptr, kPaMsgApiLevelOptionInvalid, text);
    else
        RaiseMinRuntimeApiLevel(level);
}

// Expects PrepareOutputFolders to have run, since the copies go into the active folders it sets
// up.
void CPACompiler::ReadBuildSettings() {
    CopySettingFolder(u"project.res_dir", &m_importedResourceFolders, kActiveResource);
    CopySettingFolder(u"project.assets_dir", &m_importedAssetPaths, kActiveAsset);
    CopySettingFolder(u"project.extern_libs_dir", nullptr, kActiveLibrary);
    MarkCaptionConstant();
    ReadApiLevelSetting();
    m_multiDex = m_request.settings.GetBool(u"project.use_mutil_dex");
    if (m_useGradle && m_multiDex) RaiseMinRuntimeApiLevel(kMultiDexGradleMinLevel);
    m_gradleObfuscation = m_request.settings.GetBool(u"project.enable_gradle_proguard");
    m_versionNumber = GetAppVersionNumber(&m_request.settings);
    const WCHAR* name = GetProjectOption(u"project.app_ver_name");
    if (*name) {
        m_versionName.Assign(name);
    } else {
        // AppendInt adds to existing text, so the old name is cleared first. Version number 3
        // gives "3.0".
        m_versionName.Free();
        m_versionName.AppendInt(m_versionNumber);
        m_versionName.Append(u".0");
    }
}

void CPACompiler::AddProjectIcon() {
    m_iconReference.Free();
    const WCHAR* setting = GetProjectOption(u"project.icon_file_name");
    // A configured icon is final: if it cannot be resolved, the default icon is not tried.
    if (*setting) {
        ResolveIconResource(setting, m_iconReference);
        return;
    }
    CWString defaultIcon(GetFolder(kBuildFolderPluginData));
    defaultIcon.Append(u"res\\icons\\quarrapp-hdpi.png");
    if (PathExists(defaultIcon.GetText())) ResolveIconResource(defaultIcon.GetText(), m_iconReference);
}

// The Java source folder keeps its content in PrepareOutputFolders, so sources of earlier builds
// are still there. Files not listed in m_keptGeneratedFiles are deleted, which means the list must
// be complete before this runs; with an empty list every listed file would go.
void CPACompiler::RemoveStaleSourceFiles() {
    const CWString& folder = m_activeFolders[kActiveJavaSource];
    if (folder.IsEmpty() || !IsAbsoluteSettingPath(folder.GetText())) return;
    CMTextArray files;
    ListFolderFiles(folder.GetText(), true, files, nullptr, nullptr);
    for (std::int64_t i = 0; i < files.GetCount(); ++i)
        if (m_keptGeneratedFiles.Find(files.GetAt(i)) < 0) DeleteFileIfNamed(files.GetAt(i));
}
