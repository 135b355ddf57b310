// The APK stage: after the Java project is written, the JDK and API levels the build needs, the signing
// key, the SDK tools or Gradle that make the APK, and the hand-over record with which the IDE installs
// and starts it.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "base/folder_files.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_output.h"
#include "compiler/debug_info_object.h"
#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_sdk_discovery.h"
#include "platforms/android/android_sdk_pipeline.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/pa_compiler.h"
#include "plugin_api/build_folders.h"
#include "port/os_path.h"
#include "port/special_folders.h"

namespace {

// Makes the APK from the written project and prepares the data for starting it. BuildApk empties
// the linker folder, settles signer, dexer, JDK version and compile level, and then takes either
// the Gradle or the SDK tools route. The order matters: the choice of tools can raise the required
// JDK version, that version can raise the API level, and FindAndroidJar later searches for that
// level. A run that does not link stops after the preparations and counts as success without an
// APK. Aborts are checked between the long steps and end the build without a failure message.
constexpr int kToolOutputKind = 1;
constexpr int kToolErrorKind = 3;
constexpr std::uint32_t kToolProgressInterval = 2000;
constexpr std::int64_t kLaunchComponentLimit = CCompileStateInfo::kTextUnits - 1;  // 1043 units or more are refused

void ShowToolProgress(void* owner, const WCHAR* text, std::uint32_t) {
    // The cast relies on BuildWithSdkTools storing the compiler itself as the owner of the
    // progress record.
    static_cast<CPACompiler*>(owner)->ReportToolProgress(text);
}

// Copies a text into a fixed field, cut to its size.
template <std::size_t N>
void CopyCut(const WCHAR* text, WCHAR (&field)[N]) {
    std::size_t n = 0;
    // One unit is kept for the terminator, so the field always ends in 0: "abcdef" in a field of 4
    // becomes "abc".
    for (; text[n] && n + 1 < N; ++n) field[n] = text[n];
    field[n] = 0;
}

std::int64_t TextLength(const WCHAR* text) { return static_cast<std::int64_t>(std::char_traits<char16_t>::length(text)); }

}  // namespace

// Only the IDE's own linker folder of this build is emptied; no link is followed, and a root or the
// home folder is never touched.
bool CPACompiler::EmptyIntermediateFolder() {
    const WCHAR* folder = GetFolder(kBuildFolderLinker);
    const std::u16string shown = ToOsFolderText(folder);
    const std::u16string home = FromOsPath(GetHomeFolder());
    // Trailing backslashes are cut from both paths so that the comparison with the home folder
    // does not depend on them. One unit is always left, so a root of only backslashes ends with
    // size 1 and fails the size test below.
    std::u16string plain = folder;
    while (plain.size() > 1 && plain.back() == u'\\') plain.pop_back();
    std::u16string plainHome = home;
    while (plainHome.size() > 1 && plainHome.back() == u'\\') plainHome.pop_back();
    // All three conditions must hold before anything is deleted: the linker folder's name at the
    // end, not the home folder, and more than one unit. If one fails, DeleteFolderTree is not
    // called and the same message is shown as for a failed deletion.
    const bool marked = CWString(folder).EndsWith(kLinkerFolderName) && plain != plainHome && plain.size() > 1;
    if (marked && DeleteFolderTree(folder, kDeleteContentsOnly)) return true;
    OutputCatalogueMessage(this, nullptr, kPaMsgDataFolderNotDeleted, GetProjectName(), shown.c_str());
    return false;
}

bool CPACompiler::BuildApk(EnvTable& environment) {
    if (!EmptyIntermediateFolder()) return false;
    // Both folders are tested before the return, so a user who lacks both learns it in one run.
    if (m_jdkFolder.IsEmpty()) OutputCatalogueMessage(this, nullptr, kPaMsgJdkNotFound);
    if (m_sdkFolder.IsEmpty()) OutputCatalogueMessage(this, nullptr, kPaMsgSdkNotFound);
    if (m_jdkFolder.IsEmpty() || m_sdkFolder.IsEmpty() || IsAborted()) return false;
    const std::u16string shownOutput = ToOsPathText(m_outputFile.GetText());
    if (IsLinking()) {
        OutputCatalogueMessage(this, nullptr, kPaMsgLinkingApk, shownOutput.c_str());
        FlushMessages();
    }
    // Android asks for the v2 signature scheme from target level 30 on, so the project option
    // matters only below that level.
    m_useApksigner = m_targetApiLevel >= 30 || m_request.settings.GetBool(u"project.v2_signer");
    // The attribute pass may have switched D8 on already; the option can add it but not take it
    // away.
    m_useD8 = m_useD8 || m_request.settings.GetBool(u"project.gen_dex_use_d8");
    // This must come before the next two calls, which both start from the required version: a
    // project needing 1.7 that uses D8 continues with 1.8.
    if ((m_useApksigner || m_useD8) && m_requiredJdkVersion < 1.8) m_requiredJdkVersion = 1.8;
    if (!RaiseApiLevelForJdk()) return false;
    ChooseCompileJdkVersion();
    bool built = m_useGradle ? BuildWithGradle(environment) : BuildWithSdkTools();
    if (IsAborted()) return false;
    // A route that reports success still counts as failed when the output file is not on disk.
    if (built && IsLinking()) built = PathExists(m_outputFile.GetText());
    if (!IsLinking() && built) return true;
    OutputCatalogueMessage(this, nullptr, built ? kPaMsgApkBuilt : kPaMsgApkFileNotBuilt, shownOutput.c_str());
    FlushMessages();
    if (IsAborted() || !built) return false;
    if (IsStartAfterBuild()) FillCompileState();
    return true;
}

// Takes the first level from 7 to 34 whose table row offers the required JDK version and raises
// the compile level to it; a higher compile level stays. The small tolerance keeps equal versions
// equal despite the rounding of doubles. If no row is sufficient, the build ends with a message.
bool CPACompiler::RaiseApiLevelForJdk() {
    for (std::int64_t level = 7; level <= 34; ++level) {
        if (GetAndroidApiLevelRow(level).jdkVersion < m_requiredJdkVersion - 0.00001) continue;
        m_compileApiLevel = std::max(m_compileApiLevel, level);
        return true;
    }
    OutputCatalogueMessage(this, nullptr, kPaMsgNoSdkForJdk, m_requiredJdkVersion);
    return false;
}

// The project option counts only if it parses, is finite and is not below the required version;
// otherwise the required version is used without a message. With 1.8 required, "11" is taken and
// "1.7" is not. m_compileJdkText stays empty in that case, which tells BuildWithSdkTools to derive
// the text itself.
void CPACompiler::ChooseCompileJdkVersion() {
    m_compileJdkVersion = m_requiredJdkVersion;
    m_compileJdkText.Free();
    const WCHAR* setting = GetProjectOption(u"project.jdk_ver_while_compile");
    double version = 0;
    if (*setting && ParseDoubleLiteralText(setting, TextLength(setting), version) && std::isfinite(version) &&
        version >= m_requiredJdkVersion - 0.00001) {
        m_compileJdkVersion = version;
        m_compileJdkText.Assign(setting);
    }
}

bool CPACompiler::BuildWithSdkTools() {
    if (m_buildAab) {
        OutputCatalogueMessage(this, nullptr, kPaMsgAabNeedsGradle);
        return false;
    }
    CWString versionText(m_compileJdkText.GetText());
    if (versionText.IsEmpty()) {
        // Every requirement up to 1.8 is written as "1.8", so 1.6 gives "1.8" too; a higher one
        // such as 11 is written without decimals as "11".
        if (m_requiredJdkVersion <= 1.80001)
            versionText.Assign(u"1.8");
        else
            versionText.Format(u"%.8G", m_requiredJdkVersion);
    }
    CAndroidToolRequest toolRequest;
    if (!FindAndroidJar(toolRequest.androidJar)) return false;
    // The folder lies inside the linker folder that BuildApk emptied at the start, so nothing from
    // an earlier build is left in it.
    toolRequest.tempFolder.Format(u"%stemp", GetFolder(kBuildFolderLinker));
    if (!CreateFolderTree(toolRequest.tempFolder.GetText())) {
        OutputCatalogueMessage(this, nullptr, kPaMsgCreateFolderFailed, ToOsPathText(toolRequest.tempFolder.GetText()).c_str());
        return false;
    }
    toolRequest.jdkFolder.Assign(m_jdkFolder.GetText());
    toolRequest.jdkVersion.Assign(versionText.GetText());
    toolRequest.useD8 = m_useD8;
    toolRequest.useApksigner = m_useApksigner;
    CWString error, note;
    const bool found = PrepareAndroidToolSet(m_toolSet, toolRequest, error, note);
    // The note is independent of the result and is shown even when the tool set was found.
    if (!note.IsEmpty()) OutputCatalogueMessage(this, nullptr, kPaMsgApkPackagerProblem, note.GetText());
    if (!found) {
        if (!IsAborted()) MapBuildOutput(kToolErrorKind, error.GetText(), -1);
        return false;
    }
    CAndroidSdkBuildRequest apk;
    // The AAR libraries put aside by ImportLibraryItem are handled before the linking test, so a
    // run without linking processes them as well.
    if (!ProcessAarLibraries(apk.extraResourceFolders) || IsAborted()) return false;
    if (!IsLinking()) return true;
    OutputCatalogueMessage(this, nullptr, kPaMsgJdkVersionInUse, m_toolSet.requiredJdkVersion.GetText(),
                           static_cast<int>(m_toolSet.jdkMajor), static_cast<int>(m_toolSet.jdkMinor));
    if (m_multiDex) CollectMainDexClasses(apk);
    SigningKey key;
    if (!ChooseSigningKey(key)) return false;
    // ChooseSigningKey can succeed and still leave the store empty; without a key store there is
    // nothing to sign with, so the build ends here.
    if (key.store.IsEmpty()) {
        OutputCatalogueMessage(this, nullptr, kPaMsgOwnReleaseKeyRequired);
        return false;
    }
    apk.root.Assign(GetFolder(kBuildFolderProjectOutput));
    apk.keyStore.Assign(key.store.GetText());
    apk.keyAlias.Assign(key.alias.GetText());
    apk.storePassword.Assign(key.storePassword.GetText());
    apk.keyPassword.Assign(key.keyPassword.GetText());
    apk.debug = !IsRelease();
    apk.jvmOptions.Assign(m_jvmOptions.GetText());
    apk.outputPath.Assign(m_outputFile.GetText());
    ToolProgressRecord progress;
    progress.callback = ShowToolProgress;
    progress.interval = kToolProgressInterval;
    // The record is a local that refers to this compiler; it has to outlive the tool run below.
    progress.owner = this;
    CWString log;
    std::int64_t errorStart = -1;
    const bool built = BuildApkWithSdkTools(m_toolSet, apk, log, errorStart, m_verboseLog, &progress, m_stopFlag) &&
                       PathExists(m_outputFile.GetText());
    if (IsAborted()) return false;
    // A log of at most one character is not worth showing. After success the log is plain output
    // without an error position; after failure errorStart is passed on with it.
    if (log.GetLength() > 1) MapBuildOutput(built ? kToolOutputKind : kToolErrorKind, log.GetText(), built ? -1 : errorStart);
    return built;
}

// The main-dex list: with the multi-dex support in the application class, that class, the startup class
// and every class forced into the main dex, each with the classes it needs at start; without it, 140.
void CPACompiler::CollectMainDexClasses(CAndroidSdkBuildRequest& apk) {
    if (!IsMultiDexSupportAdded() || !m_applicationClass) {
        OutputCatalogueMessage(this, nullptr, kPaMsgMultiDexNeedsApplication);
        return;
    }
    std::vector<const CPrgElement*> classes;
    // The set is shared by all the calls below, so a class reached from several starting points is
    // listed once, where it was first met.
    std::set<const CPrgElement*> visited;
    AddProjectClosure(m_applicationClass, visited, classes);
    AddProjectClosure(m_output->startupClass, visited, classes);
    for (const CPrgElement* element : m_mainDexClasses) AddProjectClosure(element, visited, classes);
    apk.multiDex = true;
    for (const CPrgElement* cls : classes) {
        const CPrgElement* package = PackageOf(cls);
        // A class without a package is listed under its bare name; package "com.demo" and class
        // "Main" give "com.demo.Main".
        std::u16string name = package ? std::u16string(OutNameOf(package)) + u"." : u"";
        apk.mainDexClasses.push_back(name + OutNameOf(cls));
    }
}

// The class (a member's class, or the class of an element), its bases and the classes of its member
// variables, each once; native Java classes are neither listed nor followed, nor are reference members
// and the components of a window layout.
void CPACompiler::AddProjectClosure(const CPrgElement* element, std::set<const CPrgElement*>& visited,
                                    std::vector<const CPrgElement*>& classes) {
    // The element is marked before its bases and members are followed; this ends the recursion
    // when two classes have members of each other's type.
    if (!element || !visited.insert(element).second) return;
    if (element->GetKind() != kPrgKindClass) {
        // A variable stands for its declared class; elements of other kinds add nothing.
        if (element->GetKind() == kPrgKindVariable) AddProjectClosure(DeclaredClassOf(element), visited, classes);
        return;
    }
    const CPrgElementCompilingData* data = element->GetCompilingData();
    // Returning before the push also keeps the bases and members of such a class out of the list.
    if (!data || !data->Extension().altOutName.IsEmpty()) return;
    classes.push_back(element);
    AddProjectClosure(data->Declaration().baseClass, visited, classes);
    const CPrgElementGroup* members = element->GetChildGroupIfAny(1);
    if (!members) return;
    for (std::int64_t i = 0; i < members->GetCount(); ++i) {
        const CPrgElement* member = members->GetAt(i);
        if (member->GetKind() != kPrgKindVariable || (member->GetModifiers() & PRG_MOD_REFERENCE) ||
            IsWindowComponentMember(member) || !member->GetCompilingData())
            continue;
        AddProjectClosure(DeclaredClassOf(member), visited, classes);
    }
}

void CPACompiler::FillCompileState() {
    m_compileState.Reset();
    CPrgGroupDebugInfoObject* debugInfo = GetDebugInfo();
    if (debugInfo && (debugInfo->GetDocumentRecordCount() > 0 || debugInfo->GetGeneratedFileRecordCount() > 0)) {
        // The compile state keeps the pointer, so it takes a reference of its own.
        debugInfo->AddRef();
        m_compileState.shared = debugInfo;
    }
    CopyCut(m_outputFile.GetText(), m_compileState.resultFile);
    m_compileState.value1 = m_minRuntimeApiLevel;
    const bool uninstallSet = m_request.settings.GetValue(u"project.uninstall_before_debug", nullptr) != nullptr;
    // Release builds give 0. In a debug build a missing option counts as yes and gives 1; only an
    // option that is set and false gives 0.
    m_compileState.value2 =
        IsRelease() ? 0 : (!uninstallSet || m_request.settings.GetBool(u"project.uninstall_before_debug") ? 1 : 0);
    const CPrgElement* startup = m_output->startupClass;
    if (startup && IsRuntimeClass(startup, kRtAndComActivity, false)) {
        CWString launch;
        // The form is the application package, a slash and the full class name, for example
        // "com.demo/com.demo.Main".
        launch.Format(u"%s/%s.%s", m_appPackageName.GetText(), m_appPackageName.GetText(), OutNameOf(startup));
        // A shortened text would name another component, so a text that is too long is reported
        // and text2 stays as Reset left it.
        if (launch.GetLength() >= kLaunchComponentLimit)
            OutputCatalogueMessage(this, nullptr, kPaMsgLaunchTextTooLong, launch.GetText());
        else
            CopyCut(launch.GetText(), m_compileState.text2);
    }
    CopyCut(m_appPackageName.GetText(), m_compileState.text3);
}
