// CPACompiler: the Android plug-in's project compiler: the copy of one build request and of the global
// options, the per-build state, the message sink that counts and forwards the build's messages, the
// Java answers to the front end's questions, and the steps of a build on the compile thread (documents,
// front end, build folders and settings, command lines, source generation, the APK stage).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "platforms/android/imm_value_res_table.h"
#include "model/compile/project_build_request.h"
#include "platforms/android/android_sdk_discovery.h"
#include "plugin_api/build_folders.h"
#include "plugin_api/owner_interfaces.h"
#include "system/env_table.h"

class CCompileOutput;
class CMEvent;
class CPAGlobalSetting;
class CGenCodeWriter;
class CPrgDocDataGroup;
class CPrgElementGroup;
class CPrgAttribute;
class CMXmlNode;
class CControlHelperList;
class CWinControlSetting;
struct CPrgDocDataGroupEntry;
class CPrgCompileContext;
class CPrgGroupDebugInfoObject;
class IComPYHelper;
struct ProcessWatchInfo;
struct CAndroidSdkBuildRequest;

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

// The component lists of a build.
enum ComponentList : int { kComponentServices = 0, kComponentReceivers, kComponentWindows, kComponentListCount };

// What a file import brings: a resource file of a folder kind, or a library.
enum ImportKind : int { kImportResource = 0, kImportNativeLibrary, kImportJar, kImportAar };

// The compile-time command lines by phase; a debug build uses the phase plus 3.
enum CommandLinePhase : int { kBeforeCompile = 0, kAfterGenerateSource = 1, kAfterLink = 2 };

// What the component lends a build besides the request, taken on the IDE's thread.
struct AndroidBuildServices {
    const CPAGlobalSetting* options = nullptr;
    IComPYHelper* pinyin = nullptr;
    const WCHAR* jdkFolder = nullptr;
    const WCHAR* sdkFolder = nullptr;
    const WCHAR* installFolder = nullptr;
    const CControlHelperList* helpers = nullptr;  // the registered design helpers; the built-in ones when null
};

// The leading decimal digits of an API level text, when the text ends there or goes on with a blank or
// "("; 0 otherwise.
std::int64_t ParseApiLevelText(const WCHAR* text);

class CMXmlAttr;
// The manifest's merge rule for an attribute that meets one of its name: "tools:replace" lists joined
// (the existing one kept); the compiler's own values give way to a class's; a class's own value
// overrides its bases'; unrelated sources (or one without a class) must agree. 0 replace, 1 must be
// equal, 2 keep.
int ResolveManifestAttribute(CMXmlAttr& existing, const CMXmlAttr& incoming);

// The path with "aar_", the archive name and "_" put before its file name.
const WCHAR* MakeAarItemPath(const WCHAR* path, CWString& out, const WCHAR* archiveName);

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

    // Tool output reported with the lines that name generated Java files mapped to their program
    // elements from the start position on (-1: not mapped), see JavaBuildOutputMapper (pa_build_output.cpp).
    void MapBuildOutput(int kind, const WCHAR* text, std::int64_t start);
    // The watch callback of a Gradle run (callerValue1 is the compiler): the complete lines of standard
    // output reported as they are, those of standard error mapped, an incomplete last line kept for
    // the next call. Stops waiting once the run finished or the build was stopped.
    static int PumpGradleOutput(ProcessWatchInfo* info);
    // The progress callback of the SDK tool pipeline: the text as build output, shown at once.
    void ReportToolProgress(const WCHAR* text);

    // The Java source files (pa_java_files.cpp, pa_embedded_java.cpp).
    // Every compiled document's Java files, until the build is stopped.
    void GenerateJavaFiles();
    // One document: its package's folder, the embedded imports and classes, a file per generated class.
    void GenerateDocumentJava(const CPrgDocDataGroupEntry& document);
    // The "@java.导入" names of the element into the set; the first invalid name gives message 200 and
    // its attribute is removed.
    void AddImportsOfElement(CPrgElement* element, CUniqueStringArray& imports);
    // The imports the Java generator needs for a class or method: its own, its class's for a method,
    // and those of the package that opens its document.
    CUniqueStringArray& CollectImportsOf(CPrgElement* element, CUniqueStringArray& imports);
    // The import statements of the embedded text lines from start on; the index of the first line that
    // is not embedded text or holds anything but imports, comments and blanks.
    std::int64_t ReadEmbeddedImports(CPrgElementGroup& group, std::int64_t start, CUniqueStringArray& imports);
    // Each class or interface of the embedded text lines from start on written as a Java file of its
    // own; the index after the lines read (at least start + 1).
    std::int64_t WriteEmbeddedClasses(const CPrgDocDataGroupEntry& document, CPrgElementGroup& group,
                                      std::int64_t start, const WCHAR* packageName, const WCHAR* packageFolder,
                                      const WCHAR* importLines);
    // The package folder + class name + ".java", with its line map in the debug information; a file that
    // another class of this build wrote already is not overwritten (an error names both classes).
    bool WriteJavaFile(const CGenCodeWriter& code, const WCHAR* className, const WCHAR* packageFolder,
                       const WCHAR* packageName, const CPrgDocDataGroupEntry& document,
                       CPrgElement* declaringElement);

    // The Java source folder + the package name with "." as "\" + "\".
    const WCHAR* MakeJavaPackageFolder(const WCHAR* packageName, CWString& out) const;
    // An external Java source (the element's "@java.外部源文件", or a project setting without element)
    // into the Java source folder below its package: copied when it has a package statement, else
    // written with the package of the element's document put in front. A destination already produced
    // from another source is an error naming both; from the same source it is done.
    bool ImportExternalJavaSource(CPrgElement* element, const WCHAR* path);

    // The Java class of a generated class element written into the empty writer; false when nothing
    // was generated (a class that stands for a native Java class).
    virtual bool GenerateClassJava(CPrgElement* classElement, const CUniqueStringArray& packageImports,
                                   const WCHAR* packageName, CGenCodeWriter& out);

    // The component class pass (pa_component_classes.cpp).
    // One top-level class: message 240 for a window or layout base, the application class, the
    // component lists, message 244 once while the layout classes are missing, message 241 for a
    // window component class without a layout configuration.
    void RegisterComponentClass(CPrgElement* cls);
    // Marks the class public and keeps the most derived class of a chain in the list.
    void AddComponent(ComponentList list, CPrgElement* cls);
    bool IsRegisteredWindow(const CPrgElement* cls) const;
    CPrgElement* GetApplicationClass() const { return m_applicationClass; }
    const std::vector<CPrgElement*>& GetComponents(ComponentList list) const { return m_components[list]; }
    // The layout configuration the attribute pass read for a window component class, by the native
    // view class it names; "LinearLayout" and "FrameLayout" configure the layout classes.
    void SetLayoutConfiguration(const CPrgElement* cls, const WCHAR* nativeClass);
    // The native view class of the nearest configuration on the class's base chain; null without one.
    const WCHAR* FindLayoutConfiguration(const CPrgElement* cls) const;
    // A window component class's layout configuration ("@安卓.窗口组件.布局配置") parsed and attached to
    // the class; message 237 when it fails (pa_layout_config.cpp).
    // "@name" rows name classes of the documents.
    void ApplyLayoutConfiguration(CPrgElement* cls, const std::u16string& value, const CPrgDocDataGroup& documents);
    // The setting attached to the class or to the nearest base class that has one; null without one.
    const CWinControlSetting* FindControlSetting(const CPrgElement* cls) const;
    const CWinControlSetting* GetLinearLayoutSetting() const { return m_linearLayoutSetting; }
    const CWinControlSetting* GetFrameLayoutSetting() const { return m_frameLayoutSetting; }
    // The runtime's window container class (output name "AndroidViewGroup"), once configured.
    const CPrgElement* GetWindowContainerClass() const { return m_windowContainerClass; }

    // The Java class generator's share of the build: the "rp_" temporary numbers (from 1 in every
    // build), and the multidex library the application class asked for, imported as a jar library.
    std::int64_t NextTemporaryNumber() { return m_temporaryCounter++; }
    void AddMultiDexLibrary();
    bool IsMultiDexSupportAdded() const { return m_multiDexSupportAdded; }

    // The program attribute passes (pa_attribute_pass.cpp): the Gradle dependencies of one element
    // (packages, classes and methods only), and every platform attribute of one element applied to the
    // build, the attributes handled here removed from it.
    void CollectGradleDependencies(CPrgElement* element);
    void ApplyPlatformAttributes(CPrgElement* element);
    bool IsGradleRequired() const { return m_gradleRequired; }
    bool IsAndroidX() const { return m_androidX; }
    const std::vector<std::u16string>& GetGradleDependencies() const { return m_gradleDependencies; }
    // "file,label,content" texts, each once.
    const std::vector<std::u16string>& GetGradleScripts() const { return m_gradleScripts; }
    const std::set<std::u16string>& GetPermissions() const { return m_permissions; }
    const std::vector<CPrgElement*>& GetMainDexClasses() const { return m_mainDexClasses; }
    // The aar files of the SDK tool pipeline, as written, with the element that named each.
    const std::vector<std::pair<std::u16string, CPrgElement*>>& GetAarLibraries() const { return m_aarLibraries; }
    double GetRequiredJdkVersion() const { return m_requiredJdkVersion; }
    bool IsUsingD8() const { return m_useD8; }
    std::int64_t GetCompileApiLevel() const { return m_compileApiLevel; }

    // File import (pa_file_import.cpp).
    // A resource file of the folder kind ("drawable", "values" ...) with its qualifier variants, or a
    // library (folderKind then "so", "jar" or "aar"), copied into its build folder; referenceName
    // receives the resource's name. Failures are messages at the element under the caption.
    bool ImportResourceFile(CPrgElement* element, const WCHAR* caption, const std::u16string& path, int kind,
                            const std::u16string& folderKind, std::u16string* referenceName, bool doNotPackage);
    // An asset file or folder tree into the asset folder; a resource folder tree into the resource folder.
    bool ImportAssets(CPrgElement* element, const std::u16string& path);
    bool ImportResourceFolder(CPrgElement* element, const std::u16string& path);
    // "*" starts in the plug-in's data folder, a relative path at the element's document folder (the
    // project folder without element); an absolute path stays.
    std::u16string ResolveSourcePath(CPrgElement* element, const std::u16string& path) const;
    // Registers "<folder kind>.<pure name>" for the path: true when new or already imported from the
    // same file (*alreadyImported), else messages 186 and 187/188 and false.
    bool RegisterReferenceName(CPrgElement* element, const WCHAR* caption, const std::u16string& path,
                               const std::u16string& folderKind, const std::u16string& pureName,
                               bool* alreadyImported);

    // Resource values (pa_resource_values.cpp).
    // One program member: message 374 for an output name starting with "_"; a constant or variable of a
    // resource class, and each attribute whose value type is one, resolved to its Java reference.
    void ResolveResourceMembers(CPrgElement* element);
    // A value of the resource kind (4 ... 17) as a resource: "@name" names an existing one; immediate
    // values go to the value tables, ids to the id set, files are imported. The references of its
    // name (R.<type>.<name>, with the startup package in front outside it; @<type>/<name>) on success.
    bool ResolveResourceValue(CPrgElement* element, const WCHAR* caption, const std::u16string& value, int kind,
                              std::u16string* javaReference, std::u16string* xmlReference, bool nameFromElement);
    // The value under the default qualifier and under each "@安卓.值资源.<qualifier>" of the element.
    bool AddValueResource(CPrgElement* element, const std::u16string& value, int kind, std::u16string& name,
                          CPrgElement* owner);
    // The element's output name when it is an ASCII resource name, else "rp_" and the build's next
    // number; lowered.
    std::u16string ResourceNameOf(const CPrgElement* element);
    std::u16string MakeJavaResourceReference(const CPrgElement* element, const std::u16string& type,
                                             const std::u16string& name) const;
    // The class the element's type names (also a constant class, which the compiled type replaces by its
    // basic type); null for a basic type or an array.
    const CPrgElement* DeclaredClassOf(const CPrgElement* element) const;
    // The package that opens the element's document; null without one.
    const CPrgElement* PackageOf(const CPrgElement* element) const;
    bool IsGeneratedResource(const CPrgElement* element) const { return m_generatedResources.count(element) != 0; }
    CImmValueResTables& GetValueTables() { return m_valueTables; }

    // The manifest (pa_manifest.cpp).
    // The first pass: the "@安卓.附加清单" XML of a package, class or method merged into the model (the
    // relative roots of a component class wait for its entry).
    void ApplyManifestAttributes(CMXmlNode& model, CPrgElement* element);
    // "@sn<current_class>" and "@sn<startup_package>" replaced (349 for the class mark outside a class).
    std::u16string ExpandManifestMarks(CPrgElement* element, const CPrgElement* cls, const std::u16string& text);
    // A fragment merged; message 329 with the model's text on failure.
    bool MergeManifestText(CMXmlNode& model, CPrgElement* element, const std::u16string& text, CMXmlNode* current,
                           CPrgElement* owner, int mode, CMXmlNode** firstNode);
    // The class's manifest name relative to the startup package (".Main"); empty, with 327, when it is
    // not public.
    std::u16string ComponentName(const CPrgElement* cls);
    // The component's entry below the path, with the manifest XML of the class, its methods and its
    // component bases merged into it; null when refused.
    CMXmlNode* AddComponentEntry(CMXmlNode& model, CPrgElement* cls, const std::u16string& path);
    void AddCompilerComponentAttributes(CMXmlNode& model, int list, CPrgElement* cls, std::int64_t targetLevel,
                                        const std::u16string& label);
    void AddExportedAttributes(CMXmlNode& model);
    // The label of "project.app_caption" = "@<constant>": the constant's string resource or its text.
    bool ResolveCaptionResource(const std::u16string& constantName, std::u16string& label, const WCHAR* caption);
    // "project.target_adk_ver" checked against the minimum runtime level (33 at least with Gradle).
    std::int64_t ResolveTargetApiLevel();
    std::int64_t GetTargetApiLevel() const { return m_targetApiLevel; }

    // The APK stage; a build that links ends with its result.
    virtual bool BuildApk(EnvTable& environment);

    // The platform's android.jar for the compile API level (or the project's explicit level), with
    // message 10; messages 221, 224, or 222/223 followed by the elements that ask for the level (73,
    // 74) when there is none (pa_android_jar.cpp).
    bool FindAndroidJar(CWString& path);
    // The element with its level when its "@安卓.系统需求" or "@安卓.编译时系统需求" asks for the level
    // or more.
    void CollectApiLevelElements(CPrgElement* element, std::int64_t level,
                                 std::vector<std::pair<CPrgElement*, std::int64_t>>& found);

    // The AAR libraries of the SDK tool pipeline, unpacked, merged and spread over the build folders,
    // with the resource folders they add (nothing to do with Gradle); stops at the first failure
    // (pa_aar_libraries.cpp).
    bool ProcessAarLibraries(std::vector<std::u16string>& extraResourceFolders);
    bool ProcessAarLibrary(CPrgElement* element, const std::u16string& path,
                           std::vector<std::u16string>& extraResourceFolders);

    // The key store that signs the build with its alias and passwords (pa_signing_keys.cpp): the
    // project's own for a release build (or "project.debug_ver_sign"), the per-user release key for a
    // system project without one (156 for any other project), the per-user random debug key store (the
    // data folder's fixed one when it cannot be made, 122/123) for a debug build.
    struct SigningKey {
        CWString store, alias, storePassword, keyPassword;
    };
    bool ChooseSigningKey(SigningKey& key);
    // The project lies below the installation root (the parent of the IDE's program folder).
    bool IsSystemProject() const;
    // The JDK and SDK tools found by the last discovery, kept across builds.
    const CAndroidToolSet& GetToolSet() const { return m_toolSet; }

    // The Gradle route (pa_gradle_project.cpp). The Gradle user home: the "gradle_cache_path" option or
    // ~/.QuarrDevGradle, seeded from the installation's tools/.QuarrDevGradle when missing or empty
    // (118), checked for wrapper/dists and caches (301); 300 without a home folder.
    bool PrepareGradleHome(CWString& path);
    // The template of the name (relative, with backslashes) from the project's gradle\ folder, else the
    // data folder's (302), written to the source folder when its bytes changed (199): byte for byte
    // without values, else with its placeholder lines replaced by the values and the program's script
    // additions.
    bool ProcessGradleTemplate(const WCHAR* name, const std::vector<std::pair<std::string, std::string>>* values);
    // The wrapper and the build scripts of the project for the JDK version; the signing passwords go
    // to the environment, proxy credentials to the Gradle home's properties.
    bool WriteGradleProject(double jdkVersion, EnvTable& environment);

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
    void SetActiveFolder(ActiveBuildFolder which, const WCHAR* path) { m_activeFolders[which].Assign(path); }
    void SetAppPackageName(const WCHAR* name) { m_appPackageName.Assign(name); }
    const WCHAR* GetAppPackageName() const { return m_appPackageName.GetText(); }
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
    // The running build's debug information (the generated files' line maps go there).
    CPrgGroupDebugInfoObject* GetDebugInfo() const;

protected:
    // The Gradle-dependency pass, which may set the use-Gradle flag, and the platform attribute pass.
    virtual void RunGradleDependencyPass();
    virtual void RunAttributePass();
    virtual void RunResourceMembersPass();
    // The steps of later stages, each called at its place in the build; they do nothing yet.
    // The class pass over every top-level class; false for a fatal problem that ends generation.
    virtual bool RunClassPass();
    virtual void WriteJavaFiles() { GenerateJavaFiles(); }
    virtual void WriteManifest();
    virtual void WriteValueFiles();
    // The icon setting (or the default icon file) as a drawable resource: its XML reference, or empty.
    virtual void ResolveIconResource(const WCHAR* setting, CWString& reference);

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
    void CopySettingFolder(const WCHAR* key, std::unordered_set<std::u16string>* seen, ActiveBuildFolder target);
    // The attribute pass's parts; false when the attribute is to be dropped.
    bool ApplyPlatformAttribute(CPrgElement* element, const CPrgAttribute* record);
    void AddPermissions(CPrgElement* element, const std::u16string& value);
    void ApplyApiLevel(CPrgElement* element, bool runtime, const std::u16string& name, const std::u16string& value);
    void RaiseRequiredJdkVersion(double version);
    void AddGradleScript(CPrgElement* element, const std::u16string& value);
    void ImportAttributeFiles(CPrgElement* element, int id, const std::u16string& name, const std::u16string& value);
    void ImportLibraryItem(CPrgElement* element, const std::u16string& caption, const std::u16string& item,
                           bool doNotPackage);
    // File import's parts.
    struct ResourceImport {
        CPrgElement* element;
        const WCHAR* caption;
        int kind;
        std::u16string folderKind, ext, pureName, suffix, destination;
    };
    // The resolved real path (the path itself when it does not exist): the identity of a source.
    static std::u16string PathIdentity(const std::u16string& path);
    std::u16string ImportDestination(int kind, bool doNotPackage) const;
    bool CopyImportedFile(const ResourceImport& import, const std::u16string& source, const std::u16string& folder,
                          const std::u16string& fileName);
    int ImportFromSiblingFolders(const ResourceImport& import, const std::u16string& source);
    bool ImportQualifiedSiblings(const ResourceImport& import, const std::u16string& source);
    void ReadApiLevelSetting();
    void ListApiLevelElements(std::int64_t level);
    // The APK stage's parts (pa_apk_stage.cpp).
    bool EmptyIntermediateFolder();
    bool RaiseApiLevelForJdk();
    void ChooseCompileJdkVersion();
    bool BuildWithSdkTools();
    bool BuildWithGradle(EnvTable& environment);
    bool RunGradleWrapper(EnvTable& environment);
    bool WriteGradleProperties();
    bool WriteGradleSigning(std::vector<std::pair<std::string, std::string>>& values, EnvTable& environment);
    void CollectMainDexClasses(CAndroidSdkBuildRequest& apk);
    void AddProjectClosure(const CPrgElement* element, std::set<const CPrgElement*>& visited,
                           std::vector<const CPrgElement*>& classes);
    void FillCompileState();
    // Signing keys' parts: a key store made by keytool with the default password (mode 0600).
    bool MakeKeyStore(const CWString& path, const WCHAR* alias);
    void ChooseDebugKeyStore(SigningKey& key);
    // AAR parts.
    bool AddAarRClass(CPrgElement* element, const CWString& content, const std::u16string& shownPath);
    bool MergeAarManifest(CPrgElement* element, const CWString& libraryFolder, const CWString& content,
                          const std::u16string& shownPath);
    bool SpreadAarContent(CPrgElement* element, const CWString& content, const CWString& jar,
                          const std::u16string& name, std::vector<std::u16string>& extraResourceFolders);
    // One import statement after its "import" word; the position after its ";" (the line's end after a
    // message).
    void RegisterApplicationClass(CPrgElement* cls);
    void RegisterOtherComponent(CPrgElement* cls);
    std::size_t ReadImportStatement(CPrgElement* line, std::u16string_view text, std::size_t at,
                                    CUniqueStringArray& imports);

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
    // Imported sources by identity, each copied once a build.
    std::unordered_set<std::u16string> m_importedResourceFolders, m_importedAssetPaths, m_importedValuesFiles;
    struct ImportedReference {
        std::u16string identity, path;
        CPrgElement* element;  // null for a project setting
    };
    std::unordered_map<std::u16string, ImportedReference> m_referenceNames;  // "<kind>.<pure name>"
    CImmValueResTables m_valueTables;
    std::unordered_set<const CPrgElement*> m_generatedResources;
    int m_resourceNameCounter = 0;
    bool m_gradleRequired = false;
    bool m_androidX = false;
    std::vector<std::u16string> m_gradleDependencies;
    std::vector<std::u16string> m_gradleScripts;
    std::set<std::u16string> m_permissions;
    std::vector<CPrgElement*> m_mainDexClasses;
    std::vector<std::pair<std::u16string, CPrgElement*>> m_aarLibraries;
    CUniqueStringArray m_keptGeneratedFiles;  // paths compare with case, as the file system does
    CUniqueStringArray m_idSet;
    std::map<std::u16string, std::u16string> m_writtenJavaFiles;  // path to the class written there
    struct ExternalJavaSource {
        std::u16string destination, source;
        CPrgElement* element;  // null for a project setting
    };
    std::vector<ExternalJavaSource> m_externalJavaSources;
    CPrgElement* m_applicationClass = nullptr;
    std::vector<CPrgElement*> m_components[kComponentListCount];
    bool m_layoutClassWarningGiven = false;
    std::map<const CPrgElement*, std::u16string> m_layoutConfigurations;  // class to native view class
    bool m_layoutClassesConfigured[2] = {};                              // LinearLayout, FrameLayout
    const CWinControlSetting* m_linearLayoutSetting = nullptr;  // owned by the class's compiling data
    const CWinControlSetting* m_frameLayoutSetting = nullptr;
    const CPrgElement* m_windowContainerClass = nullptr;
    const CControlHelperList* m_helpers = nullptr;
    std::int64_t m_temporaryCounter = 1;
    bool m_multiDexSupportAdded = false;
    EnvTable m_environment;
    CCompileStateInfo m_compileState;
    bool m_useApksigner = false;
    double m_compileJdkVersion = 1.8;
    CWString m_compileJdkText;
    CWString m_gradleHome;  // of the current Gradle build
    // Survives builds: a second build with the same request runs no discovery.
    CAndroidToolSet m_toolSet;
};
