// CPWCompiler: the Windows plug-in's build driver, one per plug-in: the copy of a build request and of
// the global options, the message path of the build, the C++ answers to the front end's questions, the
// build configuration with its macro table and folder lists, path variables and custom command lines,
// the tool chain's environment, and the stages of a build on the plug-in's worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "base/string_sort_array.h"
#include "base/text_property_table.h"
#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/compile/project_build_request.h"
#include "platforms/windows/build/win_build_settings.h"
#include "platforms/windows/build/win_generation_lists.h"
#include "platforms/windows/cppgen/win_name_tables.h"
#include "platforms/windows/plugin/pw_global_setting.h"
#include "plugin_api/build_folders.h"
#include "plugin_api/owner_interfaces.h"
#include "system/env_table.h"

class CCompileOutput;
class CGenCodeWriter;
class CMEvent;
class CPrgAttribute;
class CPrgCompileContext;
class CPrgDocData;
class CPrgDocDataGroup;
class CPrgElementGroup;
class IComPYHelper;
struct CPrgDocDataGroupEntry;
struct EmbeddedTextWriters;
struct WinPackagePass;

// What the component lends a build besides the request, taken on the IDE's thread.
struct WinBuildServices {
    // The live global options: copied for the build; a replacement compiler the user accepts is
    // written back here.
    CPWGlobalSetting* options = nullptr;
    IComPYHelper* pinyin = nullptr;
    bool consoleMode = false;
    // A yes/no question owned by the IDE's main window; true for yes.
    std::function<bool(const WCHAR* text)> askYesNo;
    // Offers the build tools' installer with the text when no native compiler is found; false when the
    // user turned the offer off (the error is reported then).
    std::function<bool(const WCHAR* text)> offerBuildTools;
    // An error line in the IDE's message output.
    std::function<void(const WCHAR* text)> reportError;
};

// One entry of the build's macro table.
struct WinMacroEntry {
    std::u16string value;
    CPrgElement* element = nullptr;  // null for project options and built-in macros
};

// The custom command lines of a build, by stage; a debug build uses the stage plus 3.
enum WinCommandStage : int { kCmdBeforeCompile = 0, kCmdAfterGenSource = 1, kCmdAfterLink = 2 };

class CPWCompiler : public ICompileHelper {
public:
    // Captured environments the driver keeps, the most recently used last.
    static constexpr std::size_t kEnvCacheSize = 4;

    CPWCompiler();
    virtual ~CPWCompiler();
    CPWCompiler(const CPWCompiler&) = delete;
    CPWCompiler& operator=(const CPWCompiler&) = delete;

    // Back to idle: counts, request, options, texts, lists and documents emptied, platform choice -1,
    // build counter 1. The environment cache stays.
    void Reset();
    // On the IDE's thread: reset, the request and the global options copied, the native compiler
    // found (or a replacement accepted). 0 when the build is not to start (the installer offered or the
    // error reported, driver reset).
    int PrepareCompile(const ProjectCompileRequest& request, ICompileCallerHelp* caller,
                       const WinBuildServices& services, int platformChoice);
    // The worker's body: RunBuild with the worker's stop flag, then Reset.
    static void CompileThreadProc(void* compiler, const std::atomic<std::intptr_t>* stopFlag,
                                  CMEvent* stopEvent);
    // The whole build (pw_build_driver.cpp), ending with one SetCompileState; true on success.
    bool RunBuild(const std::atomic<std::intptr_t>* stopFlag);

    // The message path: a null text is ignored, a repeat of the last message of the same element is
    // dropped; errors and warnings are counted and, unless the request is quiet, the message goes to
    // the caller located at the element's document and line.
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override;

    // The C++ answers to the front end (pw_compile_helper.cpp).
    bool IsGlobalAttributeSupported(int) override { return true; }
    // 64-bit integers with "ll", reals with a point with "f", characters and texts in _T (...),
    // Booleans as TRUE or FALSE.
    const WCHAR* FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) override;
    bool IsClassAlwaysKept(const CPrgElement*) override { return false; }
    // A class whose "@输出名", or a base class's, is "@CQuarrWinControl".
    bool IsPlatformMarkedClass(const CPrgElement* classElement) override;
    bool IsNameHidden(int, int, const WCHAR*) override { return true; }
    const WCHAR* MapOutputName(const CPrgElement*, const WCHAR* outName, const WCHAR*, bool,
                               CWString&) override {
        return outName;
    }
    // ASCII kept, other characters spelled by the pinyin helper (mode 3 for names longer than 19
    // characters, else 2; characters up to 255 themselves when it gives nothing); "UnknownName" for an
    // empty result. Unchanged without the pinyin helper.
    const WCHAR* MakeAsciiIdentifier(const WCHAR* name, CWString& out) override;
    // The native type names of the basic types; a class name with "::" for "."; with stripPointer a
    // trailing "*", or a leading "LP" or "P" with one "_" after it, dropped.
    const WCHAR* GetNativeTypeName(int basicTypeId, const WCHAR* className, bool asScope,
                                   const CPrgElement* classElement, bool stripPointer, CWString& out) override;
    // Top-level items of a parenthesised argument text; -1 for a malformed one.
    std::int64_t CountCallArguments(const WCHAR* argumentText) override;

    // Build configuration (win_build_settings.cpp).
    void LoadBuildSettings();
    // The absolute form of a stored path: "\" or a drive starts an absolute one, "*" the plug-in data
    // folder, "?" the link output folder; with an element its document's folder, else the project
    // folder. "." and ".." are folded; ".." never climbs above the root.
    const WCHAR* ResolvePath(const CPrgElement* element, const WCHAR* path, CWString& scratch) const;

    // Conditions and macros (win_conditions.cpp).
    // Whether every "-"-joined modifier word of the condition holds; unknown words give 291 at the
    // element. order (when given) receives the "全局" order value, else INT32_MIN.
    bool MatchCompileCondition(CPrgElement* element, const WCHAR* condition, std::int32_t* order,
                               bool allowMacroTests);
    // True for a name without suffix after its base name, else the suffix's condition.
    bool MatchAttributeSuffix(CPrgElement* element, const WCHAR* fullName, std::int64_t baseLength,
                              std::int32_t* order);
    bool MatchVsVersion(const WCHAR* list, WCHAR rangeChar) const;
    bool TestMacroCondition(const WCHAR* list) const;
    void DefinePredefinedMacros(bool debug);
    void DefineMacroList(CPrgElement* element, const WCHAR* list, const WCHAR* separators);
    void DefineMacro(const WCHAR* name, const WCHAR* value, CPrgElement* element);
    // The "@视窗.预定义宏" attributes of one element (walker callback body).
    void CollectMacroAttributes(CPrgElement* element);

    // Path variables and custom command lines (win_command_lines.cpp).
    // The path with its "$(name)" references replaced; the given text when nothing was replaced.
    const WCHAR* ExpandPathVariables(const WCHAR* path, CWString& scratch) const;
    // Runs the command line of the index when it is not empty, in the project folder with the build's
    // variables; 212 first, 345 or 346 on failure. True when there was nothing to run or it succeeded.
    bool RunCustomCommandLine(int index, EnvTable& variables);

    // Tool chain (win_toolchain_env.cpp).
    // The cached or newly captured environment of the native compiler; null when the capture failed
    // (reported).
    const EnvTable* CaptureToolchainEnvironment();
    // The environment to build with and the SDK's version text; false (reported) when there is none.
    bool SelectWindowsSdk(const EnvTable& captured, EnvTable& environment, std::u16string& sdkVersion);

    // Copies the attached files and folders into the folder ("source>sub" into its sub-folder, made
    // first); true when every item was copied (win_native_build.cpp).
    bool CopyExtraFiles(const std::u16string& folder);
    // The install package's parameter file and the package: beside the output file, named after the
    // project (win_component_dll_output.cpp).
    void GetInstallPackagePaths(CWString& paramFile, CWString& package) const;
    // The record handed to the IDE with a successful build (win_compile_state.cpp).
    const CCompileStateInfo& GetCompileStateRecord() const { return m_compileState; }

    // Generation (pw_build_driver.cpp).
    void GenerateSources();
    // The makefile, the module-definition file of a DLL and the make parameters; stale objects and
    // outputs deleted (win_makefile.cpp).
    void WriteMakefile();
    // The files the last makefile's dependency scan read; the others were taken over from its cache.
    std::int64_t GetDependencyFilesRead() const { return m_dependencyFilesRead; }
    // "rw_" and the build's next number.
    const WCHAR* MakeTempName(CWString& buffer) { return m_tempNames.MakeTempName(buffer); }
    WinGenerationLists& GetGenerationLists() { return m_lists; }
    // The root class every generated class derives from when it names no other.
    CPrgElement* GetRootClass() const;
    CPrgDocDataGroup* GetDocuments() const { return m_documents.get(); }
    // The start method the front end found, or null.
    CPrgElement* GetStartupMethod() const;
    // Records a function the built DLL exports under the name; false when the name is already taken.
    bool RegisterDllExport(const WCHAR* exportedName, const WCHAR* internalName);

    // The Windows attribute walk (win_platform_attributes.cpp): external inputs into the build's lists,
    // requirements checked, elements marked for the generators; consumed attributes removed.
    void CollectPlatformAttributes(CPrgElement* element);
    // The global external headers in their order, then the others not already among them.
    void MergeExternalHeaders();
    // Resource identifiers (win_resource_ids.cpp): string and file resources of constants, members and
    // class-typed attribute values get their numbers, the values become them.
    void AssignResourceIds(CPrgElement* element);
    // Whether the class is a resource class; identifier receives the number (0 when none was given).
    bool AssignResourceId(CPrgElement* element, const std::u16string& value, const CPrgElement* cls,
                          std::int32_t& identifier);
    // Reports 274 when the file does not exist; returns the path.
    const WCHAR* CheckFileExists(const WCHAR* path, CPrgElement* element);

    // The class walk (win_class_scan.cpp): exported and alias classes, and the special methods a
    // class's embedded text declares.
    void ScanClass(CPrgElement* cls);

    // Generated files (win_generated_files.cpp).
    // Writes the text, encoded as the file's name says, unless the file already holds exactly these
    // bytes; 300 (blamed on the element) when it cannot be written. True when the file was written.
    bool WriteGeneratedFile(const CWString& text, const WCHAR* path, CPrgElement* blame);
    // Records the writer's line map as that of the generated file in the build's debug information.
    void RegisterLineMap(const CGenCodeWriter& writer, const WCHAR* path, const CPrgDocDataGroupEntry& document);

    // Package sources (win_package_sources.cpp).
    // Routes the run of text lines that starts at index into the writers by its "<include>" and
    // "<global>" blocks, rewriting include and library names; returns the index after the run.
    std::int64_t RouteEmbeddedLines(const WCHAR* sourceFolder, CPrgElementGroup& group, std::int64_t index,
                                    const EmbeddedTextWriters& writers);
    // A header item as "stdafx.h" or an embedded include names it: "<name>", a stored path, or empty.
    const WCHAR* MakeIncludeSpec(CPrgElement* element, const WCHAR* item, CWString& out);

    // Component DLL functions (win_com_dll_functions.cpp).
    // Appends the class's qualified name, "::" and the text to the DLL's functions; returns its index.
    std::int64_t RegisterComDllFunction(const WCHAR* methodText, const CPrgElement* element);
    // Registers the function and returns the call "((type)loader (index))" by which the interface
    // program reaches it.
    const WCHAR* MakeComDllCallExpression(const WCHAR* methodText, const WCHAR* functionType,
                                          const CPrgElement* element, CWString& out);

    // Component DLL interface (win_component_interface.cpp).
    // The "@视窗.附属文件" text of the interface program: the DLL's line, then one per attached file of
    // this project, as the projects that use the interface copy them beside their output.
    std::u16string MakeInterfaceAttachedFiles() const;
    // A new interface document for an exported package: the package's copy with the attached files and,
    // in the first interface document of the build, the loader block and the unload class.
    CPrgDocData* BeginInterfaceDocument(CPrgElement* package, WinPackagePass& pass);
    // The exported class's copy at the end of the interface document with its public constants; null
    // without a document, for a class not exported and for a constant class.
    CPrgElement* MakeInterfaceClass(CPrgDocData* interfaceDocument, CPrgElement* cls);
    // The source's content into the target, adjusted for a program that uses the interface.
    void CopyElementForInterface(CPrgElement* target, const CPrgElement* source);
    // The class's member constants that are not needed at run time removed.
    void RemoveUnneededConstants(CPrgElement* cls);
    // The interface document written below the interface folder's "src"; the file recorded in the pass.
    void WriteInterfaceDocument(CPrgDocData* interfaceDocument, const CPrgDocDataGroupEntry& document,
                                WinPackagePass& pass);
    // get_quarr_com_dll_info: the DLL's function table and class sizes (368 without functions).
    std::u16string MakeComDllInfoText();
    // The module definition file and the install-package parameter file, when interface files were written.
    void WriteModuleFiles(const WinPackagePass& pass);

    bool IsRelease() const { return m_request.firstCount != 0; }
    bool IsAnalysisOnly() const { return m_request.words[1] != 0; }
    bool IsNativeBuild() const { return m_request.finalCount != 0 && !IsAnalysisOnly(); }
    bool IsQuiet() const { return m_request.words[2] != 0; }
    bool IsPassingState() const { return m_request.words[3] != 0; }
    bool IsAborted() const { return m_stopFlag && m_stopFlag->load(std::memory_order_relaxed) != 0; }
    const WCHAR* GetFolder(BuildFolderIndex index) const { return m_request.pathTexts[index].GetText(); }
    const WCHAR* GetProjectName() const { return m_request.texts[0].GetText(); }
    const WCHAR* GetProjectFileName() const { return m_request.texts[1].GetText(); }
    const WCHAR* GetProjectOption(const WCHAR* key) const;

    const CWinBuildSettings& GetSettings() const { return m_settings; }
    const CIUniqueStringArray& GetLibraryFolders() const { return m_libraryFolders; }
    const CIUniqueStringArray& GetIncludeFolders() const { return m_includeFolders; }
    const std::map<std::u16string, WinMacroEntry>& GetMacroTable() const { return m_macros; }
    // The build's copy of the global options.
    const CPWGlobalSetting& GetGlobalOptions() const { return m_options; }
    const CWString& GetNativeCompilerPath() const { return m_nativeCompiler; }
    double GetVsVersion() const { return m_vsVersion; }
    void SetVsVersion(double version) { m_vsVersion = version; }
    bool IsRebuildAll() const { return m_rebuildAll; }
    const CWString& GetTagText() const { return m_tagText; }
    // The cache of captured environments, each with its key (the capture's command line).
    struct CachedEnv {
        std::u16string key;
        EnvTable table;
    };
    const std::list<CachedEnv>& GetEnvCache() const { return m_envCache; }
    // The clock the component DLL's loader name reads: seconds since 1970 (tests fix it).
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }
    // The tick count the loader name falls back to when neither the output file nor the project is named
    // in ASCII (tests fix it).
    void SetTickSource(std::function<std::uint32_t()> ticks) { m_ticks = std::move(ticks); }

protected:
    // The native build of the generated sources (win_native_build.cpp); true when the program was made.
    virtual bool RunNativeBuild();
    // The walks over the compiled documents that mark their elements for the generators, run before
    // any file is written (pw_build_driver.cpp).
    virtual void RunGenerationWalks();

private:
    // The driver's stages (pw_build_driver.cpp).
    bool CreateBuildFolders();
    bool LoadDocuments();
    bool AddDocument(std::int64_t index, std::int64_t groupNumber);
    void SetDataFolders();
    void LoadTranslationDictionary();
    bool RunFrontEnd();
    void CheckFrontEndOutput();
    void FinishBuild();
    // Project files, package sources and the resource script (win_project_files.cpp,
    // win_package_sources.cpp, win_resource_script.cpp).
    void GenerateProjectFiles();
    void GeneratePackageSources(const CPrgDocDataGroupEntry& document, WinPackagePass& pass, bool lastDocument);
    void WritePackageHeader(const CPrgDocDataGroupEntry& document, CPrgElement* package, const std::u16string& name,
                            WinPackagePass& pass, CGenCodeWriter& globalHeader, CGenCodeWriter& namespaceHeader);
    void WritePackageSource(const CPrgDocDataGroupEntry& document, CPrgElement* package, const std::u16string& name,
                            CGenCodeWriter& globalSource, CGenCodeWriter& namespaceSource, bool lastDocument);
    void WriteImportTable(CPrgElement* package, CGenCodeWriter& globalHeader, CGenCodeWriter& globalSource);
    void WriteStaticDataFile(WinPackagePass& pass);
    void WriteUserAppHeader(WinPackagePass& pass);
    void WriteResourceScript();
    void DeleteStaleSourceFiles();

    // The Windows attribute walk's steps (win_platform_attributes.cpp); true when the attribute stays.
    bool ProcessPlatformAttribute(CPrgElement* element, CPrgAttribute& attribute, int id);
    bool IsValidLayoutPlace(const CPrgElement* element) const;
    void CollectListItem(CPrgElement* element, int id, const std::u16string& item, std::int32_t order);
    void AddExternalHeader(const std::u16string& spec, std::int32_t order);
    void AddExternalSource(CPrgElement* element, const WCHAR* path);
    void CollectAttachedFile(CPrgElement* element, const WCHAR* item);
    void CollectExtraParameters(CPrgElement* element, const std::u16string& value);
    void CollectSystemHeader(CPrgElement* element, const std::u16string& value);
    void ReportCompileInfo(CPrgElement* element, const std::u16string& value);
    bool CollectImportExport(CPrgElement* method, CPrgAttribute& attribute, bool import);
    void CollectImport(CPrgElement* method, const std::u16string& value, std::uint64_t& flags);
    void CollectOutputParameter(CPrgElement* parameter, CPrgAttribute& attribute);
    // Value files and file resources (win_resource_ids.cpp).
    void CollectValueFile(CPrgElement* element, const CPrgAttribute& attribute);
    // The identifier of a file resource: a known path keeps its own (327 and 328 when its type differs;
    // then 0), a new one gets the next number.
    std::int32_t FileResourceId(CPrgElement* element, const std::u16string& path, const std::u16string& type);

    // Build configuration helpers (win_build_settings.cpp).
    void ReadIconFile();
    void ReadOutputFile();
    void ReadComDllLoaderName();
    void AddFolderList(const WCHAR* key, CIUniqueStringArray& list);
    const WCHAR* ReadPathOption(const WCHAR* key, CWString& scratch) const;
    const WCHAR* ReadDebugFirstOption(const WCHAR* key) const;

    // Command-line variables (win_command_lines.cpp).
    void FillCommandLineVariables(EnvTable& variables) const;
    std::u16string GetPathVariable(const std::u16string& name) const;

    // Tool chain (win_toolchain_env.cpp).
    bool FindCompilerOrAsk(const WinBuildServices& services);

    // Native build (win_native_build.cpp).
    // Whether every required system header is found in the include folders or the environment's
    // INCLUDE; each missing one is reported at its element.
    bool CheckRequiredHeaders(const EnvTable& environment);
    // A built component DLL copied with its attached files into the interface program's folder, its
    // install package made when asked (win_component_dll_output.cpp); false on a failed copy.
    bool FinishComponentDll(const std::u16string& target);
    // Fills the compile state record of the built program; a text too long for its field is reported
    // and not stored (win_compile_state.cpp).
    void FillCompileStateRecord();
    // Runs nmake in the generated-source folder; true when it succeeded and the target exists.
    bool RunNmake(const EnvTable& environment, const std::u16string& target);
    // Reports the tool chain's output.
    void MapBuildOutput(const WCHAR* text);
    // Copies a file or a folder's content; failures are reported at the element.
    bool CopyFolderContent(CPrgElement* element, const std::u16string& source, const std::u16string& destination);
    bool CopyOneFile(CPrgElement* element, const std::u16string& source, const std::u16string& destination);

    ICompileCallerHelp* m_caller = nullptr;
    const std::atomic<std::intptr_t>* m_stopFlag = nullptr;
    CProjectBuildRequest m_request;
    CPWGlobalSetting m_options{nullptr, nullptr};
    IComPYHelper* m_pinyin = nullptr;
    int m_platformChoice = -1;
    bool m_rebuildAll = false;
    bool m_consoleMode = false;
    CWString m_nativeCompiler;

    CPrgElement* m_lastElement = nullptr;
    CWString m_lastText;
    CTempNameCounter m_tempNames;
    CWString m_tagText;
    WinGenerationLists m_lists;
    std::int64_t m_dependencyFilesRead = 0;
    double m_vsVersion = 0;

    CWinBuildSettings m_settings;
    CIUniqueStringArray m_libraryFolders;
    CIUniqueStringArray m_includeFolders;
    std::map<std::u16string, WinMacroEntry> m_macros;
    CWString m_resourceFolder;
    CWString m_classLibFolder;
    std::function<std::int64_t()> m_clock;
    std::function<std::uint32_t()> m_ticks;

    std::unique_ptr<CPrgDocDataGroup> m_documents;
    std::unique_ptr<CCompileOutput> m_output;
    std::unique_ptr<CUniqueTextPropertyTable> m_dictionary;
    CPrgCompileContext* m_compileContext = nullptr;  // while the front end's context lives
    CCompileStateInfo m_compileState;
    EnvTable m_commandVariables;
    std::list<CachedEnv> m_envCache;
};
