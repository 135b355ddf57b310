// CPSCompiler: the server plug-in's compiler object: the snapshot of a build request and of the global
// options, the message sink of the build, and the set-up a build runs before the front end: the Go
// SDK and the child environment, the project options, the macros and the compile-time command lines,
// and the Go answers to the front end's questions (literals, identifiers, type names, output names).
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/compile/project_build_request.h"
#include "platforms/server/build_step_times.h"
#include "platforms/server/go_import_set.h"
#include "platforms/server/go_path_resolver.h"
#include "platforms/server/go_sdk_info.h"
#include "platforms/server/go_runtime_warm_up.h"
#include "platforms/server/go_target_query.h"
#include "platforms/server/local_module_list.h"
#include "plugin_api/build_folders.h"
#include "plugin_api/owner_interfaces.h"
#include "system/env_table.h"

class CMEvent;
class CPrgAttribute;
class CPrgCompileContext;
class CPrgDocDataGroup;
class CPrgElementGroup;
class CGenCodeWriter;
struct CPrgDocDataGroupEntry;
struct GoGenerationState;
class GoFileNameSet;
class CPrgGroupDebugInfoObject;
class ICompileCallerHelp;
class IComPYHelper;
struct GoOutputType;

// One "@服务器.附属文件" entry: a full source path, optionally ">" and a folder below the output's.
struct AttachedFileEntry {
    std::u16string text;
    CPrgElement* element;
};

// The "@服务器.是否启用CGO" state of a build.
enum CgoState : int { kCgoUnset = 0, kCgoEnabled = 1, kCgoDisabled = 2 };

// The module path of a project whose option names none, and the proxy list of a build whose option
// names none.
inline constexpr WCHAR kDefaultUserModulePath[] = u"example.com/quarrdev/userprj";
inline constexpr WCHAR kDefaultGoProxy[] = u"https://proxy.golang.org,direct";

// One argument of a Go tool's command line in double quotes by the quoting rules the command line is
// split with, so that any character of the text reaches the tool as it is (ps_run_step.cpp).
std::u16string QuoteArgument(const std::u16string& text);

class CPSCompiler : public ICompileHelper, public IGoPathResolver {
public:
    CPSCompiler();
    ~CPSCompiler();
    CPSCompiler(const CPSCompiler&) = delete;
    CPSCompiler& operator=(const CPSCompiler&) = delete;

    // On the IDE's thread before a build: clears the state, copies the request and the global options
    // (the seek mode clamped to 0..4, the default proxy for an empty one). Messages of the build go to
    // the caller; the stop flag is watched while command lines run.
    void PrepareCompile(const ProjectCompileRequest& request, ICompileCallerHelp* caller,
                        const std::atomic<std::intptr_t>* stopFlag);
    // What the component lends a build, taken on the IDE's thread after PrepareCompile: the module-file
    // library's entry points, the pinyin helper, and a copy of the shared local modules unless the seek
    // mode leaves them out.
    void TakeComponentServices(ParseModFileFunction parse, ModScanCleanupFunction cleanup,
                               IComPYHelper* pinyin, const LocalModuleList* sharedModules);
    // Back to the idle state: counts, request, options, texts, macro names, environment, documents,
    // modules, file sets and the state record emptied; a new debug-information object.
    void ClearCompileState();
    // Whether the process ends once its builds are done (a console build). Then the compile thread does
    // not free the last build's documents element by element, which would keep the exit waiting: they
    // are kept aside until a next build starts, or left to the system at the end
    // (LeaveDocumentsToExit).
    void SetProcessEndsAfterBuilds(bool ends) { m_processEndsAfterBuilds = ends; }
    // When the library unloads: the documents kept aside are let go without being freed (under a leak
    // checker they are freed, so that it reports only real leaks).
    void LeaveDocumentsToExit();
    // The compile thread's body (ThreadCallback): the build with the thread's stop flag, then the idle
    // state again.
    static void CompileThreadProc(void* compiler, const std::atomic<std::intptr_t>* stopFlag,
                                  CMEvent* stopEvent);

    // The build's message sink: a null text is ignored, a repeat of the previous message of the same
    // element is shown once; errors and warnings are counted and, unless the request suppresses it, the
    // message goes to the caller with the request's path of the element's document and its position.
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override;

    // The Go forms of the compile-helper questions (ps_compile_helper.cpp).
    bool IsGlobalAttributeSupported(int attributeId) override { return true; }
    // 字符 and 整数 texts starting with an apostrophe and 文本型 texts as Go literals; 逻辑型 as true or
    // false; other kinds, and texts that are no single quoted literal, unchanged.
    const WCHAR* FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) override;
    bool IsClassAlwaysKept(const CPrgElement* classElement) override { return false; }
    bool IsPlatformMarkedClass(const CPrgElement* classElement) override { return false; }
    bool IsNameHidden(int namingMode, int nameClass, const WCHAR* name) override { return true; }
    // "pobjThis." before a dynamic member variable or method of a class, unless kept or written after ".".
    const WCHAR* MapOutputName(const CPrgElement* element, const WCHAR* outName, const WCHAR* writtenSoFar,
                               bool keep, CWString& out) override;
    // ASCII kept, other characters spelled by the pinyin helper (characters below 256 themselves when it
    // cannot); "UnknownName" for an empty result. Unchanged without the pinyin helper.
    const WCHAR* MakeAsciiIdentifier(const WCHAR* name, CWString& out) override;
    // Go names of the basic types; for a class its name, its package part (asScope), or "*" and the name
    // for native classes and structures when stripPointer is set.
    const WCHAR* GetNativeTypeName(int basicTypeId, const WCHAR* className, bool asScope,
                                   const CPrgElement* classElement, bool stripPointer,
                                   CWString& out) override;
    // Top-level commas of a parenthesised argument text, Go raw texts skipped: "(a, f(b, c))" has 2.
    std::int64_t CountCallArguments(const WCHAR* argumentText) override;

    void SetPinyinHelper(IComPYHelper* pinyin) { m_pinyin = pinyin; }

    // Fills the build's macro-name set from the configuration's macro text; an invalid name gives
    // message 73 and is skipped; "_QUARR_DEBUG" in a debug build.
    void CollectPredefinedMacros(bool debug);
    // Runs the command line of index (clamped to 0..5) when it is not empty: the variable table is
    // filled on first use (the build's environment and the QUARR_* variables) and given to the child as
    // its environment; the child runs in the project folder. Messages 4, 75 and 76; false on failure.
    bool RunCompileCommandLine(int index, EnvTable& variables);
    // Looks for the SDK and its tools and reads its version on a thread of its own (GoSdkInfo::Prepare),
    // for PrepareGoEnvironment to take.
    void StartGoSdkProbe();
    // Finds the SDK and its tools, reads its version (or takes what the probe found) and fills the
    // child environment (PATH, GOROOT, GOPROXY). Messages 91, 93, 92 on failure, 9 on success.
    bool PrepareGoEnvironment();
    // The required Go version (94, 95), the output file (74), the module path (96) and the macros.
    void ReadProjectOptions();
    // A path of the project options: empty or absolute stays, "*" starts below the plug-in data folder,
    // "?" below the link-output folder, anything else below the project folder. "/" counts as "\".
    const WCHAR* ResolvePath(const WCHAR* path, CWString& out) const;
    std::u16string ResolveValueFilePath(const WCHAR* path, const WCHAR* documentFolder) const override;

    bool IsRelease() const { return m_request.firstCount != 0; }
    bool IsLinking() const { return m_request.finalCount != 0; }
    bool IsAborted() const { return m_stopFlag && m_stopFlag->load(std::memory_order_relaxed) != 0; }
    const WCHAR* GetFolder(BuildFolderIndex index) const { return m_request.pathTexts[index].GetText(); }
    const WCHAR* GetProjectOption(const WCHAR* key) const;

    const CWString& GetGoSdkRoot() const { return m_goSdkRoot; }
    int GetSeekMode() const { return m_seekMode; }
    bool GetTranslateGoErrors() const { return m_translateGoErrors; }
    bool GetReportSdkRequirements() const { return m_reportSdkRequirements; }
    const CWString& GetGoProxy() const { return m_goProxy; }
    const GoSdkInfo& GetGoSdk() const { return m_sdk; }
    const EnvTable& GetEnvironment() const { return m_environment; }
    const CUniqueStringArray& GetMacroNames() const { return m_macroNames; }
    bool IsMessageForwardingSuppressed() const { return m_request.words[2] != 0; }
    bool IsAnalysisOnly() const { return m_request.words[1] != 0; }
    bool IsDebugStartRequested() const { return m_request.words[3] != 0; }
    const WCHAR* GetProjectName() const { return m_request.texts[0].GetText(); }
    const CWString& GetModulePath() const { return m_modulePath; }
    const CWString& GetOutputFile() const { return m_outputFile; }

    // The build (ps_compile_driver.cpp). CompileProject runs the whole build on the compile thread and
    // ends with one SetCompileState; GenerateSources is its generation stage.
    bool CompileProject();
    void GenerateSources(EnvTable& environment);

    // Local modules and the module file (ps_go_modules.cpp). The "@服务器.导入" imports of one element
    // into the file's import set, checked against the seek mode; then go.mod written and tidied.
    void ProcessImportAttributes(const CPrgElement* element, GoImportSet& imports);
    void WriteGoModAndTidy(EnvTable& environment);
    LocalModuleList& GetLocalModules() { return m_localModules; }

    // Go source files (ps_go_sources.cpp).
    void CheckServerAttributes(CPrgElement* element);
    void WriteGoSources();
    void DeleteStaleFiles();
    // The "@服务器.导入" imports of the element, of its class when it is a method, and of its document's
    // package, into the file's import set.
    void AddElementImports(const CPrgElement* element, GoImportSet& imports);
    // One named build step: messages 14/15, a flush, the tool run in the target-source folder with the
    // environment; 133/134 and false on failure (ps_run_step.cpp).
    bool RunStep(int tool, const WCHAR* stepName, const WCHAR* detail, const WCHAR* arguments,
                 EnvTable& environment);
    // The times of this build's steps (QUARR_BUILD_TIMES).
    const CBuildStepTimes& GetStepTimes() const { return m_stepTimes; }

    // Builds per output type (ps_go_build.cpp).
    bool BuildOutputTypes(EnvTable& environment);
    bool CopyAttachedFiles(const WCHAR* outputFolder);
    void ReportGoBuildOutput(const WCHAR* output);
    const WCHAR* GetDebugInfoPath(CWString& out) const;
    // What a debugger needs to start the program; filled when the build is to be debugged.
    const CCompileStateInfo& GetCompileStateRecord() const { return m_compileState; }

private:
    friend class GoSourcesTestAccess;

    void FillCommandLineVariables(EnvTable& variables) const;

    // The driver's own steps (ps_compile_driver.cpp).
    bool CreateBuildFolders();
    bool LoadDocuments();
    bool AddDocument(std::int64_t index, std::int64_t groupNumber);
    bool RunFrontEnd();
    void BuildAfterFrontEnd(EnvTable& commandVariables);
    void FinishBuild(EnvTable& commandVariables);
    bool CheckStartupElements();
    void RunGenerationWalks();

    // Local modules and the module file (ps_go_modules.cpp): one import item ("path" or "path>alias")
    // of an element, the seek-mode check of a newly imported path, and the text of go.mod.
    void RegisterImport(const CPrgElement* element, const std::u16string& item, GoImportSet& imports);
    void CheckImportLocality(const CPrgElement* element, const WCHAR* path);
    std::string BuildGoModText() const;
    // BuildGoModText with the runtime module required, as go mod tidy writes it; empty when the runtime
    // module is not local or has requirements of its own.
    std::string RuntimeGoModText() const;

    // Builds per output type (ps_go_build.cpp): the project's further go build parameters, the flags
    // with them, the runtime module's warm-up (GoRuntimeWarmUp) where it helps.
    const WCHAR* AdditionalGoBuildParameters() const;
    std::u16string GoBuildFlags() const;
    void StartRuntimeWarmUp();
    bool BuildOutputType(const GoOutputType& type, const GoOutputType& host, const WCHAR* description,
                         const std::u16string& flags, const EnvTable& environment);
    void FillCompileStateRecord();

    // Go source files (ps_server_attributes.cpp, ps_go_sources.cpp).
    void CheckCgoAttribute(CPrgElement* element, const CPrgAttribute* attribute);
    void CheckGoVersionAttribute(CPrgElement* element, const CPrgAttribute* attribute);
    bool CheckImportAttribute(CPrgElement* element, const CPrgAttribute* attribute);
    void AddAttachedFiles(CPrgElement* element, const CPrgAttribute* attribute);
    // A path of an element: relative ones start in the folder of the element's document.
    const WCHAR* ResolveElementPath(const CPrgElement* element, const WCHAR* path, CWString& out) const;
    const std::vector<std::u16string>& GetDefaultImports();
    void WriteGoFile(const CPrgDocDataGroupEntry& document, GoGenerationState& state,
                     GoFileNameSet& fileNames);
    // False when the body left out an embedded "import" line (whose package the Go import tool adds).
    bool WriteFileBody(CPrgElementGroup& top, GoGenerationState& state, CGenCodeWriter& body);
    // Counts the Go text generated, and hands the heap back to the system (the freed method-body records
    // with it) once the text has reached the next mark, or now.
    void HandBackFreedRecords(std::int64_t textBytes, bool now);
    // Lists the program's own packages once per build, for AddStandardImports.
    void CollectOwnPackageNames();
    void AddStandardImports(const CPrgElement* package, GoImportSet& imports);
    // The imports the file is to write; false when its text leaves them to the Go import tool (then
    // keep asks for every import).
    bool ChooseFileImports(const GoImportSet& imports, const CGenCodeWriter& checks,
                           const CGenCodeWriter& body, std::vector<bool>& keep) const;
    // A package of the standard library, the runtime module or the program's own module.
    bool IsPackageOfBuild(std::u16string_view path) const;
    // The whole go.mod when the imports need nothing else than what BuildGoModText names: each file's
    // imports decided, all of them packages of the build, the runtime module (when imported) as
    // RuntimeGoModText has it. Empty when go mod tidy has to decide.
    std::string GoModTextWithoutTidy() const;
    // Saves the file and empties code, whose text is let go as soon as the file's bytes are made.
    bool SaveGoFile(CGenCodeWriter& code, const WCHAR* filePath, const WCHAR* packageName,
                    const CPrgDocDataGroupEntry& document, CPrgElement* package, bool importsDecided);

    ICompileCallerHelp* m_caller = nullptr;
    IComPYHelper* m_pinyin = nullptr;
    const std::atomic<std::intptr_t>* m_stopFlag = nullptr;
    CProjectBuildRequest m_request;
    CWString m_goSdkRoot;
    int m_seekMode = 1;
    bool m_translateGoErrors = true;
    bool m_reportSdkRequirements = false;
    CWString m_goProxy;
    GoSdkInfo m_sdk;
    std::future<GoSdkState> m_sdkProbe;  // m_sdk prepared while the documents load
    int m_missingGoTool = kGoToolGo;     // the tool the probe missed
    GoTargetQuery m_targetQuery;  // the SDK's targets and host, asked while the front end runs
    GoRuntimeWarmUp m_runtimeWarmUp;  // the runtime module compiled while the front end runs
    CWString m_modulePath;
    CWString m_outputFile;
    EnvTable m_environment;
    CUniqueStringArray m_macroNames;
    CPrgElement* m_lastElement = nullptr;
    CWString m_lastText;

    // What the build's steps share.
    ParseModFileFunction m_parseModFile = nullptr;
    ModScanCleanupFunction m_modScanCleanup = nullptr;
    LocalModuleList m_localModules;
    CPrgDocDataGroup* m_documents = nullptr;          // the loaded documents
    CPrgGroupDebugInfoObject* m_debugInfo = nullptr;  // one reference, new every build
    CPrgElement* m_startupClass = nullptr;
    CPrgElement* m_startupMethod = nullptr;
    CPrgElement* m_defaultBaseClass = nullptr;
    CPrgElement* m_startupPackage = nullptr;
    CWString m_startupPackageName;
    int m_cgoState = kCgoUnset;
    CPrgElement* m_cgoElement = nullptr;
    std::vector<AttachedFileEntry> m_attachedFiles;  // unique without case, in the order found
    CIUniqueStringArray m_writtenFiles;              // full paths of every file this build produced
    // The Go files goimports is to fix, as system paths below the sources' folder: those whose imports
    // the generator left open, written now or still holding the generated text unformatted.
    std::vector<std::u16string> m_goFilesToFormat;
    // The Go names of the program's own packages other than "main", once each in document order; every
    // Go file may import them.
    std::vector<std::u16string> m_ownPackageNames;
    // Bytes of Go text generated by this build, and how many when the heap was last handed back.
    std::int64_t m_goTextBytes = 0;
    std::int64_t m_textAtHandBack = 0;
    bool m_importsOfBuildOnly = false;  // this build wrote Go files whose imports are all decided and
                                        // packages of the build
    bool m_importsRuntime = false;      // one of them imports the runtime module
    CBuildStepTimes m_stepTimes;
    CUniqueStringArray m_nonLocalModules;
    std::vector<std::u16string> m_defaultImports;  // "bytes", "context", "fmt", ...

    // The driver's own state: the document group and the debug information of a build (the shared
    // pointers above name them unless a caller points the steps elsewhere).
    std::unique_ptr<CPrgDocDataGroup> m_ownDocuments;
    std::unique_ptr<CPrgDocDataGroup> m_documentsKeptAside;  // the last build's, when the process ends
    bool m_processEndsAfterBuilds = false;
    CPrgGroupDebugInfoObject* m_ownDebugInfo = nullptr;  // one reference
    CPrgCompileContext* m_compileContext = nullptr;      // the front end's context while it lives
    CCompileStateInfo m_compileState;  // handed to the IDE when the program is to be debugged
};
