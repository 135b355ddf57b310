// The Windows build on the plug-in's worker: work folders, documents, translation dictionary,
// configuration, the before-compile command line, the front end, source generation, the native build
// and the final report with one SetCompileState.
#include <unordered_map>
#include <vector>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_doc_walker.h"
#include "compiler/compile_output.h"
#include "compiler/debug_info_object.h"
#include "model/compile/compiling_data.h"
#include "model/name_table_file.h"
#include "model/number_parse.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_name_tables.h"
#include "plugin_api/build_documents.h"
#include "port/os_path.h"

namespace {

// The flag bits of the Windows type's target language that the front end reads.
constexpr std::uint64_t kWinTargetTraits = 0xB5;
// Searched for along the startup class's whole base chain, so an indirect descendant passes too.
constexpr WCHAR kUserAppName[] = u"CQuarrUserApp";
// Compared with the default base class's own output name only; base classes are not searched for
// this one.
constexpr WCHAR kObjectName[] = u"CQuarrObject";
// The work folders of a build, created in this order.
constexpr BuildFolderIndex kWorkFolders[] = {kBuildFolderClassLibraryProject, kBuildFolderCompiler,
                                             kBuildFolderDebugger, kBuildFolderProjectOutput, kBuildFolderLinker};
// A parsed version at or below this counts as no version, so a text such as "0" is refused just
// like a missing one.
constexpr double kVersionSlack = 0.000001;

// Release builds use slots 0 to 2 and debug builds slots 3 to 5: kCmdAfterLink, which is 2,
// becomes 5 in a debug build.
int CommandLineIndex(WinCommandStage stage, bool release) { return release ? stage : stage + 3; }

// Whether the class or a base class up its chain has the output name.
bool HasOutNameInChain(const CPrgElement* cls, const WCHAR* name) {
    // Remembers the classes already passed, because a base chain that loops back on itself would
    // otherwise never end.
    std::vector<const CPrgElement*> seen;
    // A class without compiling data has no known base class, so the chain ends there.
    for (; cls; cls = cls->GetCompilingData() ? cls->GetCompilingData()->Declaration().baseClass : nullptr) {
        for (const CPrgElement* visited : seen)
            if (visited == cls) return false;
        // The starting class itself is tested too, not just its bases.
        if (std::u16string_view(OutNameOf(cls)) == name) return true;
        seen.push_back(cls);
    }
    return false;
}

// Constants not needed at run time leave the model, except the public constants of a class exported
// from a component DLL, which its interface program copies.
int KeepConstant(CPrgCompileContext&, CPrgElement* constant, CPrgElementCompilingData* data, std::int64_t,
                 std::int64_t*, void* compiler, void*) {
    // A referenced constant stays; skipping its children leaves the walk nothing more to do below
    // it. A constant without compiling data falls through and stays only if the export exception
    // could apply.
    if (data && (data->flags2 & PECD2_REFERENCED)) return kWalkSkipChildren;
    const CPrgElement* owner = constant->GetOwnerClass();
    const CPrgElementCompilingData* ownerData = owner ? owner->GetCompilingData() : nullptr;
    // The walker hands back the driver as an untyped pointer; RunGenerationWalks passes `this`,
    // which is what makes the cast here and in the callbacks below valid.
    const bool componentDll = static_cast<CPWCompiler*>(compiler)->GetSettings().resultType == kWinResultComDll;
    if (componentDll && constant->IsPublic() && ownerData && (ownerData->flags2 & PECD2_COMPONENT_EXPORT))
        return kWalkSkipChildren;
    // Takes effect through WALK_ALLOW_REMOVAL, which only the constant walk in RunGenerationWalks
    // passes.
    return kWalkRemove;
}

// This and the next three callbacks only forward the element to a member function and return
// kWalkContinue, so none of them removes an element through its return value.
int ScanClassCallback(CPrgCompileContext&, CPrgElement* cls, CPrgElementCompilingData*, std::int64_t, std::int64_t*,
                      void* compiler, void*) {
    static_cast<CPWCompiler*>(compiler)->ScanClass(cls);
    return kWalkContinue;
}

int CollectMacros(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                  std::int64_t*, void* compiler, void*) {
    static_cast<CPWCompiler*>(compiler)->CollectMacroAttributes(element);
    return kWalkContinue;
}

int AssignResourceIdsCallback(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                              std::int64_t*, void* compiler, void*) {
    static_cast<CPWCompiler*>(compiler)->AssignResourceIds(element);
    return kWalkContinue;
}

int CollectPlatformAttributesCallback(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*,
                                      std::int64_t, std::int64_t*, void* compiler, void*) {
    static_cast<CPWCompiler*>(compiler)->CollectPlatformAttributes(element);
    return kWalkContinue;
}

}  // namespace

// The stages are nested so that a failure at any depth skips the rest but still reaches
// FinishBuild, which tells the caller how the build ended. The stop flag is stored first because
// IsAborted polls it between stages.
bool CPWCompiler::RunBuild(const std::atomic<std::intptr_t>* stopFlag) {
    m_stopFlag = stopFlag;
    if (CreateBuildFolders() && LoadDocuments()) {
        // These three steps come before the front end because RunFrontEnd hands it the dictionary,
        // the settings and the macro table as they stand at that moment.
        SetDataFolders();
        LoadTranslationDictionary();
        LoadBuildSettings();
        // The operands run left to right: a failing before-compile command line keeps the front
        // end from starting at all.
        if (!IsAborted() && RunCustomCommandLine(CommandLineIndex(kCmdBeforeCompile, IsRelease()), m_commandVariables) &&
            RunFrontEnd()) {
            // RunFrontEnd returns true even if generation reported errors, since GenerateSources
            // has no result; the error count is what reveals them here.
            const bool generated = !IsAborted() && GetErrorCount() == 0 &&
                                   RunCustomCommandLine(CommandLineIndex(kCmdAfterGenSource, IsRelease()),
                                                        m_commandVariables);
            // Only a generation without errors reaches the native build: stale objects never become a
            // program.
            if (generated && IsNativeBuild() && !IsAborted() && !RunNativeBuild() && !IsAborted() &&
                GetErrorCount() == 0)
                OutputCatalogueMessage(this, nullptr, kPwMsgOutputNotCreated);
        }
    }
    // Runs after early failures as well, so the caller is not left waiting for a state.
    FinishBuild();
    return !IsAborted() && GetErrorCount() == 0;
}

bool CPWCompiler::CreateBuildFolders() {
    // Stops at the first folder that cannot be made and names it in the message; the folders made
    // before it are left in place.
    for (BuildFolderIndex index : kWorkFolders) {
        if (CreateFolderTree(GetFolder(index))) continue;
        OutputCatalogueMessage(this, nullptr, kPwMsgDataFolderNotCreated, GetProjectName(),
                               ToOsFolderText(GetFolder(index)).c_str());
        return false;
    }
    return true;
}

bool CPWCompiler::LoadDocuments() {
    // A document of a module folder belongs to that folder's group: its position among the request's
    // module folders plus one; the project's own documents are group 0.
    std::unordered_map<const void*, std::int64_t> groupNumbers;
    // Walks the paths, not the folders: the folder list may be shorter, and a path beyond its end
    // counts as one of the project's own documents.
    for (std::int64_t i = 0; i < m_request.documentPaths.GetCount(); ++i) {
        const void* folder = i < m_request.documents.GetCount() ? m_request.documents.GetAt(i) : nullptr;
        // Computed before the insertion, so the first folder gets 1. For a folder met again
        // try_emplace keeps the old number: folders A, B, A, null give the groups 1, 2, 1, 0.
        const std::int64_t next = static_cast<std::int64_t>(groupNumbers.size()) + 1;
        const std::int64_t groupNumber = folder ? groupNumbers.try_emplace(folder, next).first->second : 0;
        // The stop flag is polled before each document, and the first document that fails ends the
        // loading.
        if (IsAborted() || !AddDocument(i, groupNumber)) return false;
    }
    if (IsAborted()) return false;
    if (m_documents->GetCount() == 0) {
        OutputCatalogueMessage(this, nullptr, kPwMsgNoProgramFiles);
        return false;
    }
    return true;
}

// Any load result other than success or a missing file is reported as unreadable. The index must
// be valid in the request's path list, because the message takes its path from there.
bool CPWCompiler::AddDocument(std::int64_t index, std::int64_t groupNumber) {
    const BuildDocumentLoad load = LoadBuildDocument(m_request, index, groupNumber, *m_documents);
    if (load == BuildDocumentLoad::kLoaded) return true;
    const std::u16string shown = ToOsPathText(m_request.documentPaths.GetAt(index));
    OutputCatalogueMessage(this, nullptr,
                           load == BuildDocumentLoad::kMissing ? kPwMsgProgramFileMissing : kPwMsgProgramFileUnreadable,
                           shown.c_str());
    return false;
}

void CPWCompiler::SetDataFolders() {
    m_resourceFolder.Assign(GetFolder(kBuildFolderPluginData));
    m_resourceFolder.Append(u"res\\");
    // An emptied text stands for "no resource folder"; the class library folder below is stored
    // without such a test.
    if (!PathExists(m_resourceFolder.GetText())) m_resourceFolder.Free();
    m_classLibFolder.Assign(GetFolder(kBuildFolderPluginData));
    m_classLibFolder.Append(u"classlib\\");
}

// Leaves m_dictionary null when the option is empty or the file cannot be loaded, and the front
// end then gets a null name table. The function has no result, so RunBuild goes on to the settings
// either way.
void CPWCompiler::LoadTranslationDictionary() {
    const WCHAR* option = GetProjectOption(u"project.trans_lib");
    if (!*option) return;
    CWString resolved;
    // The null element makes a relative path start at the project folder. The returned pointer may
    // refer to the scratch text, which therefore has to live until the last use of the path.
    const WCHAR* path = ResolvePath(nullptr, option, resolved);
    auto table = std::make_unique<CUniqueTextPropertyTable>();
    if (!LoadNameTable(*table, path)) {
        OutputCatalogueMessage(this, nullptr, kPwMsgDictionaryNotLoaded, ToOsPathText(path).c_str());
        return;
    }
    OutputCatalogueMessage(this, nullptr, kPwMsgDictionaryLoaded, GetFileNamePart(path),
                           static_cast<int>(table->GetStore()->GetCount()));
    // Moved in only after a complete load, so a table that failed halfway is never seen by the
    // front end.
    m_dictionary = std::move(table);
}

// True means that generation was attempted, not that it succeeded. An analysis-only request gives
// false even after a clean compile, which skips the command line after generation and the native
// build; FinishBuild then reports success if no error was counted.
bool CPWCompiler::RunFrontEnd() {
    CCompileEnvironment environment;
    environment.targetTraits = kWinTargetTraits;
    environment.targetLanguage = &WinTargetLanguage;
    environment.helper = this;
    environment.debugBuild = !IsRelease();
    environment.wideIntegers = m_settings.targetPlatform == kWinPlatformX64;
    environment.componentBuild = m_settings.resultType == kWinResultComDll;
    environment.libraryNameTable = m_dictionary.get();
    environment.projectAttributes = WinAttributeTable;
    // Bounded by both counts, since the environment's array and the request's array have sizes of
    // their own.
    for (int i = 0; i < kCompileFolderCount && i < kBuildPathTextCount; ++i)
        environment.folders[i] = m_request.pathTexts[i].GetText();
    std::vector<const WCHAR*> macroNames;
    // The pointers refer to the keys inside m_macros. A std::map does not move its nodes on
    // insertion, so they stay valid when the macro walk adds entries while the context is alive.
    for (const auto& [name, entry] : m_macros) macroNames.push_back(name.c_str());
    environment.conditionMacroCount = static_cast<std::int64_t>(macroNames.size());
    environment.conditionMacros = macroNames.data();

    // The context is given the address of the environment, so the environment and the macro name
    // array are declared before it and outlive it.
    CPrgCompileContext context(m_stopFlag, m_documents.get(), &environment);
    // The naming tables are set up before CompilePrograms, using the same dictionary that the
    // environment carries.
    context.outNames.Init(this, environment.targetLanguage, environment.namingOptions, m_dictionary.get());
    m_output->Reset();
    const bool compiled = CompilePrograms(context, false, *m_output);
    if (!compiled || IsAnalysisOnly() || IsAborted()) return false;
    // Tested again after the compile, because the check in LoadDocuments only covers the group as
    // it was loaded.
    if (m_documents->GetCount() == 0) {
        OutputCatalogueMessage(this, nullptr, kPwMsgNoProgramFiles);
        return false;
    }
    // The context lives on this function's stack, so the member is set just for the generation and
    // cleared before the function returns; a later use would dangle.
    m_compileContext = &context;
    GenerateSources();
    m_compileContext = nullptr;
    return true;
}

// Reports each problem and returns nothing, so one run can show several at once and generation
// still continues. What was counted as an error keeps RunBuild from starting the native build.
void CPWCompiler::CheckFrontEndOutput() {
    CPrgElement* startup = m_output->startupClass;
    if (!startup)
        OutputCatalogueMessage(this, nullptr, kPwMsgNoStartupClass);
    else if (!HasOutNameInChain(startup, kUserAppName))
        OutputCatalogueMessage(this, startup, kPwMsgStartupClassBase, kUserAppName);
    if (!m_output->startupMethod) OutputCatalogueMessage(this, nullptr, kPwMsgNoStartupMethod);
    if (!m_output->defaultBaseClass)
        OutputCatalogueMessage(this, nullptr, kPwMsgNoDefaultBaseClass);
    else if (std::u16string_view(OutNameOf(m_output->defaultBaseClass)) != kObjectName)
        OutputCatalogueMessage(this, m_output->defaultBaseClass, kPwMsgInvalidDefaultBaseClass);
}

void CPWCompiler::RunGenerationWalks() {
    // Needs m_compileContext, so the walks can run only inside GenerateSources while RunFrontEnd
    // holds the context.
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    // Comes first so that the later walks do not spend work, such as resource numbers, on
    // constants that are leaving the model.
    walker.ForEachElement(kPrgKindConstant, WALK_ALLOW_REMOVAL | WALK_DECLARATIONS_ONLY, KeepConstant, this,
                          nullptr);
    if (IsAborted()) return;
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, CollectMacros, this, nullptr);
    if (IsAborted()) return;
    walker.ForEachElement(kPrgKindClass, WALK_DECLARATIONS_ONLY, ScanClassCallback, this, nullptr);
    if (IsAborted()) return;
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, AssignResourceIdsCallback, this, nullptr);
    if (IsAborted()) return;
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, CollectPlatformAttributesCallback, this, nullptr);
    // Merging has to wait for the last walk, which is what collects the external headers.
    MergeExternalHeaders();
}

void CPWCompiler::GenerateSources() {
    // Reset restarts the counter behind these names.
    MakeTempName(m_tagText);
    CheckFrontEndOutput();
    const WCHAR* sourceFolder = GetFolder(kBuildFolderProjectOutput);
    // The folder of the generated sources is added before the class library's.
    AddExistingFolder(sourceFolder, m_includeFolders);
    AddExistingFolder(m_classLibFolder.GetText(), m_includeFolders);
    // Null means that the capture failed and has already been reported, so no second message is
    // needed.
    const EnvTable* toolchain = CaptureToolchainEnvironment();
    if (!toolchain || IsAborted()) return;
    const WCHAR* version = toolchain->Find(u"VisualStudioVersion");
    double vsVersion = 0;
    // All three cases end alike: variable absent, text not a number, or number not above zero. A
    // text such as "17.0" passes and is kept as 17.0.
    if (!version || !ParseDoubleText(version, vsVersion) || vsVersion <= kVersionSlack) {
        OutputCatalogueMessage(this, nullptr, kPwMsgNotVisualStudio);
        return;
    }
    m_vsVersion = vsVersion;
    // The walks run before any generator, since they mark and prune the elements that the
    // generators write.
    RunGenerationWalks();
    if (IsAborted()) return;
    GenerateProjectFiles();
    if (IsAborted()) return;
    WriteResourceScript();
    if (IsAborted()) return;
    WriteMakefile();
    if (IsAborted()) return;
    // Follows the writing steps and is reached only by a build that was not stopped, so an
    // interrupted generation deletes nothing here.
    DeleteStaleSourceFiles();
    if (GetErrorCount() == 0)
        OutputCatalogueMessage(this, nullptr, kPwMsgSourcesGenerated, ToOsFolderText(sourceFolder).c_str());
}

// Null when the front end found no default base class, a case CheckFrontEndOutput reports.
CPrgElement* CPWCompiler::GetRootClass() const { return m_output->defaultBaseClass; }

CPrgElement* CPWCompiler::GetStartupMethod() const { return m_output ? m_output->startupMethod : nullptr; }

// Has three exits, stopped, failed and succeeded, each with one SetCompileState if there is a
// caller. The stop test comes first, so a stopped build that also has errors is reported as
// stopped.
void CPWCompiler::FinishBuild() {
    const int warnings = static_cast<int>(GetWarningCount());
    if (IsAborted()) {
        OutputCatalogueMessage(this, nullptr, kPwMsgBuildStopped, GetProjectName());
        if (m_caller) m_caller->SetCompileState(kCompileStopped, nullptr);
        return;
    }
    if (GetErrorCount() > 0) {
        OutputCatalogueMessage(this, nullptr, kPwMsgBuildFailed, GetProjectName(), warnings,
                               static_cast<int>(GetErrorCount()));
        if (m_caller) m_caller->SetCompileState(kCompileFailed, nullptr);
        return;
    }
    if (IsNativeBuild()) {
        if (!IsRelease()) {
            // For a project file name "demo" the result is "demo.dbg" in the debugger folder;
            // release builds write no such file.
            CWString path(GetFolder(kBuildFolderDebugger));
            path.Append(GetProjectFileName());
            path.Append(u".dbg");
            if (!m_output->debugInfo->SaveToFile(path.GetText()))
                OutputCatalogueMessage(this, nullptr, kPwMsgDebugInfoNotSaved, ToOsPathText(path.GetText()).c_str());
        }
        // Runs only for a native build that got here without errors, before the caller learns of
        // the success.
        RunCustomCommandLine(CommandLineIndex(kCmdAfterLink, IsRelease()), m_commandVariables);
    }
    // The warnings are counted anew because the steps above may have added some since the function
    // began.
    OutputCatalogueMessage(this, nullptr, IsNativeBuild() ? kPwMsgBuildLinked : kPwMsgBuildCompiled, GetProjectName(),
                           static_cast<int>(GetWarningCount()));
    // The record is a member of the driver and CompileThreadProc resets it after RunBuild, so its
    // content holds only until then. Without the request's flag the caller gets null.
    if (m_caller) m_caller->SetCompileState(kCompileSucceeded, IsPassingState() ? &m_compileState : nullptr);
}
