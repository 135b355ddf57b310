// CPACompiler: the Android plug-in's project compiler: the copy of one build request and of the global
// options, the per-build state, the message sink that counts and forwards the build's messages, the
// Java answers to the front end's questions, and the steps of a build on the compile thread (documents,
// front end, build folders and settings, command lines, source generation, the APK stage).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/compile/project_build_request.h"
#include "plugin_api/build_folders.h"
#include "plugin_api/owner_interfaces.h"
#include "system/env_table.h"

class CCompileOutput;
class CMEvent;
class CPAGlobalSetting;
class CPrgDocDataGroup;
class CPrgCompileContext;
class IComPYHelper;

// The six folders a build fills, in the order of the build folder table's SDK entries.
enum ActiveBuildFolder : int {
    kActiveJavaSource = 0,
    kActiveResource,
    kActiveAsset,
    kActiveLibrary,
    kActiveNotPackagedLibrary,
    kActiveAar,
    kActiveFolderCount
};

// The compile-time command lines by phase; a debug build uses the phase plus 3.
enum CommandLinePhase : int { kBeforeCompile = 0, kAfterGenerateSource = 1, kAfterLink = 2 };

// What the component lends a build besides the request, taken on the IDE's thread.
struct AndroidBuildServices {
    const CPAGlobalSetting* options = nullptr;
    IComPYHelper* pinyin = nullptr;
    const WCHAR* jdkFolder = nullptr;
    const WCHAR* sdkFolder = nullptr;
    const WCHAR* installFolder = nullptr;
};

// The leading decimal digits of an API level text, when the text ends there or goes on with a blank or
// "("; 0 otherwise.
std::int64_t ParseApiLevelText(const WCHAR* text);

class CPACompiler : public ICompileHelper {
public:
    CPACompiler();
    virtual ~CPACompiler();
    CPACompiler(const CPACompiler&) = delete;
    CPACompiler& operator=(const CPACompiler&) = delete;

    // On the IDE's thread before the compile thread starts: the previous state reset, the request, the
    // global options and the component's services copied. Messages go to the caller.
    void SetBuildRequest(const ProjectCompileRequest& request, ICompileCallerHelp* caller,
                         const AndroidBuildServices& services);
    // Every per-build field emptied and the per-build flags back to their defaults (after every build).
    void ResetState();
    void ResetBuildFlags();
    // The compile thread's body: the build with the thread's stop flag, then ResetState.
    static void CompileThreadProc(void* compiler, const std::atomic<std::intptr_t>* stopFlag,
                                  CMEvent* stopEvent);
    // The whole build, ending with one SetCompileState; true on success.
    bool CompileProject();
    // The generation stage between the front end and the APK stage.
    void GenerateProjectSources();
    // "values\quarr_app_ids.xml" below the resource folder from the id set; nothing for an empty set.
    void WriteIdValuesFile(const WCHAR* resourceFolder);
    // Debug-information folder + output base name + ".dbg".
    const WCHAR* GetDebugInfoPath(CWString& out) const;

    // The message sink: a null text is ignored; a repeat of the previous message of the same element is
    // dropped; errors and warnings are counted; unless the request suppresses messages, the message goes
    // to the caller located at the element's document and row.
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override;

    // The Java answers to the front end (pa_compile_helper.cpp).
    bool IsGlobalAttributeSupported(int attributeId) override { return true; }
    // 64-bit integers with "L", reals with a point with "f", Booleans as true or false.
    const WCHAR* FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) override;
    bool IsClassAlwaysKept(const CPrgElement* classElement) override { return false; }
    bool IsPlatformMarkedClass(const CPrgElement* classElement) override { return false; }
    bool IsNameHidden(int namingMode, int nameClass, const WCHAR* name) override { return false; }
    const WCHAR* MapOutputName(const CPrgElement* element, const WCHAR* outName, const WCHAR* writtenSoFar,
                               bool noParentheses, CWString& out) override {
        return outName;
    }
    // ASCII kept, other characters spelled by the pinyin helper (capitalised, or in mode 3 for a name of
    // 20 characters or more; characters up to 255 themselves when it gives nothing); "UnknownName" for
    // an empty result. Unchanged without the pinyin helper.
    const WCHAR* MakeAsciiIdentifier(const WCHAR* name, CWString& out) override;
    // Java names of the basic types 0 to 17 (empty past 9); the class name for any other id.
    const WCHAR* GetNativeTypeName(int basicTypeId, const WCHAR* className, bool asScope,
                                   const CPrgElement* classElement, bool stripPointer,
                                   CWString& out) override;
    std::int64_t CountCallArguments(const WCHAR* argumentText) override;

    // Output name, macros, build folders and settings (pa_build_settings.cpp).
    void ResolveOutputFileName();
    void LoadPredefinedMacros(bool debug);
    void PrepareOutputFolders();
    void ReadBuildSettings();
    void AddProjectIcon();
    void RemoveStaleSourceFiles();
    // A path of the settings: absolute when it starts with "\" or a drive, else below the project folder.
    const WCHAR* ResolveProjectPath(const WCHAR* path, CWString& out) const;

    // The compile-time command line of the index (clamped to 0 ... 5), run when not empty
    // (pa_command_lines.cpp); the variable table is filled on first use. False on failure.
    bool RunCustomCommandLine(int index, EnvTable& variables);

    // Copies and written files (pa_build_files.cpp).
    bool CopyFolderContent(CPrgElement* element, const WCHAR* sourceFolder, const WCHAR* targetFolder);
    bool CopyFileToFolder(CPrgElement* element, const WCHAR* caption, const WCHAR* source,
                          const WCHAR* targetFolder, const WCHAR* fileName);
    // WriteTextFileUtf8 with message 199 at the element when the write fails.
    bool WriteGeneratedFile(const WCHAR* text, const WCHAR* path, CPrgElement* element);
    // Records a file written into the Java source folder, so that RemoveStaleSourceFiles keeps it.
    void KeepGeneratedFile(const WCHAR* path) { m_keptGeneratedFiles.Add(path); }

    // The APK stage; a build that links ends with its result.
    virtual bool BuildApk(EnvTable& environment);

    bool IsRelease() const { return m_request.firstCount != 0; }
    bool IsLinking() const { return m_request.finalCount != 0 && !IsAnalysisOnly(); }
    bool IsAnalysisOnly() const { return m_request.words[1] != 0; }
    bool IsMessageForwardingSuppressed() const { return m_request.words[2] != 0; }
    bool IsStartAfterBuild() const { return m_request.words[3] != 0; }
    bool IsAborted() const { return m_stopFlag && m_stopFlag->load(std::memory_order_relaxed) != 0; }
    const WCHAR* GetFolder(BuildFolderIndex index) const { return m_request.pathTexts[index].GetText(); }
    const WCHAR* GetProjectName() const { return m_request.texts[0].GetText(); }
    const WCHAR* GetProjectOption(const WCHAR* key) const;
    void SetStopFlag(const std::atomic<std::intptr_t>* stopFlag) { m_stopFlag = stopFlag; }

    const CWString& GetOutputFile() const { return m_outputFile; }
    bool IsBuildingAab() const { return m_buildAab; }
    bool IsUsingGradle() const { return m_useGradle; }
    void SetUseGradle(bool use) { m_useGradle = use; }
    const CWString& GetActiveFolder(ActiveBuildFolder which) const { return m_activeFolders[which]; }
    const CUniqueStringArray& GetMacroNames() const { return m_macroNames; }
    // The value of a macro; null for a macro without one or a name not in the table.
    const WCHAR* GetMacroValue(const WCHAR* name) const;
    std::int64_t GetMinRuntimeApiLevel() const { return m_minRuntimeApiLevel; }
    void RaiseMinRuntimeApiLevel(std::int64_t level) {
        if (level > m_minRuntimeApiLevel) m_minRuntimeApiLevel = level;
    }
    bool IsMultiDex() const { return m_multiDex; }
    bool IsGradleObfuscation() const { return m_gradleObfuscation; }
    int GetVersionNumber() const { return m_versionNumber; }
    const CWString& GetVersionName() const { return m_versionName; }
    const CWString& GetIconReference() const { return m_iconReference; }
    CUniqueStringArray& GetIdSet() { return m_idSet; }
    const CWString& GetDefaultResourceFolder() const { return m_defaultResourceFolder; }
    const CTextPropertyTable* GetTranslationTable() const { return m_translationTable.get(); }
    const CCompileStateInfo& GetCompileStateRecord() const { return m_compileState; }
    CPrgDocDataGroup& GetDocuments() { return *m_documents; }

protected:
    // The steps of later stages, each called at its place in the build; they do nothing yet.
    // The Gradle-dependency pass, which may set the use-Gradle flag.
    virtual void RunGradleDependencyPass() {}
    virtual void RunResourceMembersPass() {}
    virtual void RunAttributePass() {}
    // The class pass; false for a fatal problem that ends generation.
    virtual bool RunClassPass() { return true; }
    virtual void WriteJavaFiles() {}
    virtual void WriteManifest() {}
    virtual void WriteValueFiles() {}
    // The icon setting (or the default icon file) as a drawable resource: its XML reference, or empty.
    virtual void ResolveIconResource(const WCHAR* setting, CWString& reference) {}

private:
    // The driver's own steps (pa_compile_driver.cpp).
    bool CreateWorkFolders();
    bool LoadDocuments();
    bool AddDocument(std::int64_t index);
    void FindDefaultResourceFolder();
    void LoadTranslationTable();
    bool RunFrontEnd();
    bool CheckStartupElements();
    void RemoveUnreferencedConstants();
    void FinishBuild(bool linked, EnvTable& variables);
    void FillCommandLineVariables(EnvTable& variables) const;
    void MarkCaptionConstant();
    void CopySettingFolder(const WCHAR* key, CUniqueStringArray* seen, ActiveBuildFolder target);
    void ReadApiLevelSetting();

    ICompileCallerHelp* m_caller = nullptr;
    const std::atomic<std::intptr_t>* m_stopFlag = nullptr;
    CProjectBuildRequest m_request;
    IComPYHelper* m_pinyin = nullptr;

    // Copies of the global options and the component's folders.
    bool m_verboseLog = false;
    bool m_translateJavaErrors = true;
    bool m_listPermissions = false, m_listRuntimeSdk = false, m_listCompileSdk = false, m_listJavaSdk = false;
    bool m_globalUseGradle = false;
    CWString m_jvmOptions;
    CWString
        m_gradleOptions[6];  // cache path, HTTP, HTTPS and SOCKS proxies, plug-in and resource repositories
    CWString m_jdkFolder, m_sdkFolder, m_installFolder;

    // The message sink's memory of the previous message.
    CPrgElement* m_lastElement = nullptr;
    CWString m_lastText;

    // Per-build state.
    std::unique_ptr<CPrgDocDataGroup> m_documents;
    std::unique_ptr<CCompileOutput> m_output;
    std::unique_ptr<CUniqueTextPropertyTable> m_translationTable;
    CPrgCompileContext* m_compileContext = nullptr;  // while the front end's context lives
    CPrgElement* m_startupPackage = nullptr;
    CWString m_appPackageName;
    CWString m_defaultResourceFolder;
    CWString m_outputFile;
    bool m_buildAab = false;
    bool m_useGradle = false;
    bool m_gradleObfuscation = false;
    bool m_multiDex = false;
    bool m_useD8 = false;
    std::int64_t m_compileApiLevel = 1;
    std::int64_t m_minRuntimeApiLevel = 1;
    std::int64_t m_targetApiLevel = 0;
    double m_requiredJdkVersion = 1.8;
    int m_versionNumber = 1;
    CWString m_versionName;
    CWString m_iconReference;
    CWString m_activeFolders[kActiveFolderCount];
    CUniqueStringArray m_macroNames;
    CMTextArray m_macroValues;  // parallel to m_macroNames; null for a macro without a value
    CUniqueStringArray m_copiedResourceFolders;
    CUniqueStringArray m_copiedAssetFolders;
    CUniqueStringArray m_keptGeneratedFiles;  // paths compare with case, as the file system does
    CUniqueStringArray m_idSet;
    EnvTable m_environment;
    CCompileStateInfo m_compileState;
};
