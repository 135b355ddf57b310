// The server compile driver: one build request of the IDE turned into Go sources and programs on the
// compile thread, step by step, ending with one SetCompileState; and the generation stage between the
// front end and the Go tools.
#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_doc_walker.h"
#include "compiler/compile_output.h"
#include "compiler/debug_info_object.h"
#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/server/go_extra_methods.h"
#include "platforms/server/go_name_tables.h"
#include "platforms/server/ps_build_setup.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/ps_go_class_generator.h"
#include "platforms/server/server_attribute_table.h"
#include "platforms/server/server_message_table.h"
#include "plugin_api/build_documents.h"
#include "port/os_path.h"
#include "port/text_codec.h"

namespace {

// The flag bits of the server type's target language that the front end reads.
constexpr std::uint64_t kServerTargetTraits = 0x141;
// The name Go gives the package of a program's entry point.
constexpr WCHAR kGoMainPackage[] = u"main";
constexpr WCHAR kUserAppAlias[] = u"quarr.CUserApp";
constexpr WCHAR kObjectAlias[] = u"quarr.CObject";

// The folders a build writes into, created in this order.
constexpr BuildFolderIndex kBuildOutputFolders[] = {kBuildFolderClassLibraryProject, kBuildFolderCompiler,
                                                    kBuildFolderDebugger, kBuildFolderProjectOutput,
                                                    kBuildFolderLinker};

// The compile-time command lines of a build, by configuration (release first).
enum CommandLineStage : int { kBeforeCompile = 0, kAfterGenerating = 1, kAfterLinking = 2 };
// The debug lines follow the three release lines: kAfterLinking is 2 in a release build and 2 + 3
// = 5 in a debug build.
int CommandLineIndex(CommandLineStage stage, bool release) { return release ? stage : stage + 3; }

const WCHAR* AltOutName(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    // The empty text stands in for a missing element or missing compiling data, so callers can
    // compare the result without testing the element first.
    return data ? data->GetAltOutName() : kEmptyText;
}

// Whether a base class of the class, at any depth, carries the alias.
bool DerivesFromAlias(const CPrgElement* cls, const WCHAR* alias) {
    // Remembers the classes already visited. If A derives from B and B from A, the walk comes back
    // to A and ends with false; without the list it would never end. The class's own alias is not
    // tested, only those of its bases.
    std::vector<const CPrgElement*> seen{cls};
    for (const CPrgElementCompilingData* data = cls->GetCompilingData();
         data && data->Declaration().baseClass; data = data->Declaration().baseClass->GetCompilingData()) {
        const CPrgElement* base = data->Declaration().baseClass;
        if (std::find(seen.begin(), seen.end(), base) != seen.end()) return false;
        if (std::u16string_view(AltOutName(base)) == alias) return true;
        seen.push_back(base);
    }
    return false;
}

int RemoveUnusedConstant(CPrgCompileContext&, CPrgElement*, CPrgElementCompilingData* data, std::int64_t,
                         std::int64_t*, void*, void*) {
    // A constant without compiling data counts as unused, just like one whose referenced flag is
    // not set. The removal relies on the walk being started with WALK_ALLOW_REMOVAL.
    return data && (data->flags2 & PECD2_REFERENCED) ? kWalkSkipChildren : kWalkRemove;
}

int ScanClassExtraMethods(CPrgCompileContext&, CPrgElement* cls, CPrgElementCompilingData* data, std::int64_t,
                          std::int64_t*, void* helper, void*) {
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    // Classes that carry an alias are passed over; only those without one have their text lines
    // scanned.
    if (!members || !data || *data->GetAltOutName()) return kWalkSkipChildren;
    for (std::int64_t i = 0; i < members->GetCount();) {
        // ScanExtraMethods returns the index to go on from, so the loop header has no step of its
        // own. The helper pointer was turned into an ICompileHelper pointer before it became
        // void*, and the cast back must name that same type, because a base class may lie at
        // another address than the whole object.
        if (members->GetAt(i)->GetKind() == kPrgKindTextLine)
            i = ScanExtraMethods(*members, i, cls, static_cast<ICompileHelper*>(helper));
        else
            ++i;
    }
    return kWalkSkipChildren;
}

int CheckAttributes(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                    std::int64_t*, void* compiler, void*) {
    // RunGenerationWalks passes the compiler itself here and not its helper interface, so the cast
    // names CPSCompiler.
    static_cast<CPSCompiler*>(compiler)->CheckServerAttributes(element);
    return kWalkContinue;
}

}  // namespace

void CPSCompiler::CompileThreadProc(void* compiler, const std::atomic<std::intptr_t>* stopFlag, CMEvent*) {
    auto* self = static_cast<CPSCompiler*>(compiler);
    // Set before any step runs, because the front end is given this flag to notice a stop request.
    self->m_stopFlag = stopFlag;
    self->CompileProject();
    std::unique_ptr<CPrgDocDataGroup> lastDocuments;
    // When the process ends after its builds, the documents are moved out before ClearCompileState
    // and kept aside afterwards, so that the clearing finds no documents of its own to deal with.
    if (self->m_processEndsAfterBuilds) lastDocuments = std::exchange(self->m_ownDocuments, nullptr);
    self->ClearCompileState();
    self->m_documentsKeptAside = std::move(lastDocuments);
}

bool CPSCompiler::CompileProject() {
    // Lives for the whole build because the command lines before compiling, after generating and
    // after linking all receive this same table.
    EnvTable commandVariables;
    m_stepTimes.Reset();
    if (!m_parseModFile || !m_modScanCleanup) {
        ReportServerMessage(this, nullptr, kPsMsgModScanMissing);
    } else {
        StartGoSdkProbe();  // the SDK is looked for while the documents load
        if (CreateBuildFolders() && LoadDocuments()) BuildAfterFrontEnd(commandVariables);
    }
    // Reached on every path, also when the library is missing or a step has failed, so the caller
    // hears of the outcome in each case.
    FinishBuild(commandVariables);
    return !IsAborted() && GetErrorCount() == 0;
}

bool CPSCompiler::CreateBuildFolders() {
    for (BuildFolderIndex index : kBuildOutputFolders) {
        if (CreateFolderTree(GetFolder(index))) continue;
        ReportServerMessage(this, nullptr, kPsMsgDataFolderNotCreated, GetProjectName(),
                            OsPath(GetFolder(index)).c_str());
        return false;
    }
    return true;
}

bool CPSCompiler::LoadDocuments() {
    // A document of a module folder belongs to that folder's group: its position among the request's
    // module folders plus one; the project's own documents are group 0.
    const CBuildStepTimes::CStep step(m_stepTimes, "documents");
    std::unordered_map<const void*, std::int64_t> groupNumbers;
    const std::int64_t count = m_request.documentPaths.GetCount();
    for (std::int64_t i = 0; i < count && !IsAborted(); ++i) {
        // The list of folders may be shorter than the list of paths; a document beyond its end
        // counts as one of the project's own.
        const void* folder = i < m_request.documents.GetCount() ? m_request.documents.GetAt(i) : nullptr;
        // Worked out before the insertion and used only when the folder is new. Documents with the
        // folders none, A, B, A get the groups 0, 1, 2, 1.
        const std::int64_t next = static_cast<std::int64_t>(groupNumbers.size()) + 1;
        const std::int64_t groupNumber = folder ? groupNumbers.try_emplace(folder, next).first->second : 0;
        if (!AddDocument(i, groupNumber)) return false;
    }
    // An interrupted load may also leave the group empty, so that case is kept from being reported
    // as a project without program files.
    if (m_documents->GetCount() == 0 && !IsAborted()) {
        ReportServerMessage(this, nullptr, kPsMsgNoProgramFiles);
        return false;
    }
    return !IsAborted();
}

bool CPSCompiler::AddDocument(std::int64_t index, std::int64_t groupNumber) {
    CWString reason;
    const BuildDocumentLoad load = LoadBuildDocument(m_request, index, groupNumber, *m_documents, &reason);
    const WCHAR* path = m_request.documentPaths.GetAt(index);
    if (load == BuildDocumentLoad::kMissing) {
        ReportServerMessage(this, nullptr, kPsMsgProgramFileMissing, OsPath(path).c_str());
        return false;
    }
    if (load == BuildDocumentLoad::kUnreadable) {
        reason.TrimRight();  // the text form's report ends its lines with line breaks
        ReportServerMessage(this, nullptr, kPsMsgLoadFailedBecause, OsPath(path).c_str(), reason.GetText());
        return false;
    }
    CWString folder;
    ExtractFolderPath(path, folder);
    // The document's own folder is searched for local modules too, and BuildAfterFrontEnd resolves
    // the collected list later. A document whose folder is not an absolute path adds nothing.
    if (m_parseModFile && IsAbsolutePath(folder.GetText()))
        m_localModules.ScanFolder(folder.GetText(), m_parseModFile, GetFolder(kBuildFolderPluginData), this,
                                  nullptr);
    return true;
}

// Steps from the Go environment to the programs; each one ends the build when it fails.
void CPSCompiler::BuildAfterFrontEnd(EnvTable& commandVariables) {
    {
        const CBuildStepTimes::CStep step(m_stepTimes, "go environment");
        // Comes first because the modules are resolved against the SDK version, which is read from
        // m_sdk once the environment is prepared. The braces around this part keep the command
        // line below out of the measured step.
        if (!PrepareGoEnvironment()) return;
        m_localModules.Resolve(m_sdk.GetVersion(), this);
        ReadProjectOptions();
    }
    if (IsAborted() ||
        !RunCompileCommandLine(CommandLineIndex(kBeforeCompile, IsRelease()), commandVariables))
        return;
    // The go builds at the end need the SDK's targets and host, and compile the runtime module first:
    // the go tool does both meanwhile.
    if (IsLinking() && !IsAnalysisOnly()) {
        m_targetQuery.Start(m_sdk, m_environment.BuildEnvironmentBlock());
        StartRuntimeWarmUp();
    }
    // A true result only says that generation was entered: GenerateSources returns nothing and
    // leaves its problems in the error count, so that count is tested as well. An analysis-only
    // build ends here, since RunFrontEnd returns false for it.
    if (!RunFrontEnd() || IsAborted() || GetErrorCount() != 0) return;
    if (!RunCompileCommandLine(CommandLineIndex(kAfterGenerating, IsRelease()), commandVariables)) return;
    if (!IsLinking() || IsAborted()) return;
    // The general message is only for a failure that left no error behind. Without it, such a
    // build would reach FinishBuild with an error count of zero and be announced as successful.
    if (!BuildOutputTypes(m_environment) && !IsAborted() && GetErrorCount() == 0)
        ReportServerMessage(this, nullptr, kPsMsgOutputNotCreated);
}

bool CPSCompiler::RunFrontEnd() {
    // Declared before the context, which keeps its address, and so destroyed after it. The folder
    // texts and macro names are borrowed from the request and from m_macroNames, which must not
    // change while the front end runs.
    CCompileEnvironment environment;
    environment.targetTraits = kServerTargetTraits;
    environment.targetLanguage = &GoTargetLanguage;
    environment.helper = this;
    environment.debugBuild = !IsRelease();
    environment.projectAttributes = ServerAttributeTable;
    // Bounded by both counts, because the environment's folder array and the request's path texts
    // each have their own size.
    for (int i = 0; i < kCompileFolderCount && i < kBuildPathTextCount; ++i)
        environment.folders[i] = m_request.pathTexts[i].GetText();
    environment.conditionMacroCount = m_macroNames.GetCount();
    environment.conditionMacros = reinterpret_cast<const WCHAR* const*>(m_macroNames.Texts().GetBlock());
    // An analysis-only build (request word 1) carries the host's source-information list there, which
    // the front end fills with a record of every compiled document.
    if (IsAnalysisOnly())
        environment.sourceInfoList = reinterpret_cast<CSourceFileInfoList*>(m_request.words[1]);

    CPrgCompileContext context(m_stopFlag, m_documents, &environment);
    context.outNames.Init(this, &GoTargetLanguage, environment.namingOptions, nullptr);
    CCompileOutput output;
    // The output starts with a debug information object of its own. That reference is given up and
    // the compiler's object put in its place, with one more reference for the output, so that
    // m_debugInfo is still there when FinishBuild saves it.
    output.debugInfo->Release();
    output.debugInfo = m_debugInfo;
    m_debugInfo->AddRef();
    bool compiled = false;
    {
        const CBuildStepTimes::CStep step(m_stepTimes, "front end");
        compiled = CompilePrograms(context, false, output);
    }
    // Taken over before the output goes out of scope; CheckStartupElements tests all three.
    m_startupClass = output.startupClass;
    m_startupMethod = output.startupMethod;
    m_defaultBaseClass = output.defaultBaseClass;
    // For an analysis-only build false is no failure: no error is reported, and FinishBuild can
    // still announce success.
    if (!compiled || IsAnalysisOnly() || IsAborted()) return false;
    if (m_documents->GetCount() == 0) {
        ReportServerMessage(this, nullptr, kPsMsgNoProgramFiles);
        return false;
    }
    // The context is a local object, so the member points to it only while the sources are
    // generated and is cleared before the context is destroyed.
    m_compileContext = &context;
    GenerateSources(m_environment);
    m_compileContext = nullptr;
    return true;
}

void CPSCompiler::FinishBuild(EnvTable& commandVariables) {
    // Programs are finished only after a build without errors so far. The debug information is
    // written before the after-link command line runs, so that command already finds the file when
    // the saving succeeded.
    if (!IsAborted() && GetErrorCount() == 0 && IsLinking()) {
        if (!IsRelease()) {
            CWString path;
            GetDebugInfoPath(path);
            const CBuildStepTimes::CStep step(m_stepTimes, "debug information");
            if (!m_debugInfo->SaveToFile(path.GetText()))
                ReportServerMessage(this, nullptr, kPsMsgDebugInfoNotSaved, OsPath(path.GetText()).c_str());
        }
        // A failing after-link command line fails the build: what it was to finish is not done.
        RunCompileCommandLine(CommandLineIndex(kAfterLinking, IsRelease()), commandVariables);
    }
    // The outcome is chosen only now, because saving and the after-link command line can still add
    // errors or be interrupted. An interruption is tested first and wins over errors: a build with
    // two errors that was also stopped ends as kCompileStopped.
    const int warnings = static_cast<int>(GetWarningCount());
    if (IsAborted()) {
        ReportServerMessage(this, nullptr, kPsMsgBuildInterrupted, GetProjectName());
        if (m_caller) m_caller->SetCompileState(kCompileStopped, nullptr);
    } else if (GetErrorCount() == 0) {
        ReportServerMessage(this, nullptr, IsLinking() ? kPsMsgBuildLinked : kPsMsgBuildCompiled,
                            GetProjectName(), warnings);
        // The compile state is handed over only when the request asked for a debug start;
        // otherwise the caller gets null along with the success.
        if (m_caller)
            m_caller->SetCompileState(kCompileSucceeded, IsDebugStartRequested() ? &m_compileState : nullptr);
    } else {
        ReportServerMessage(this, nullptr, kPsMsgBuildFailed, GetProjectName(), warnings,
                            static_cast<int>(GetErrorCount()));
        if (m_caller) m_caller->SetCompileState(kCompileFailed, nullptr);
    }
    m_stepTimes.Print();
}

// Collects several problems in one pass. Only a missing package or one not named "main" gives
// false; the other problems are reported and the checks go on, so the user sees them together.
bool CPSCompiler::CheckStartupElements() {
    if (!m_startupClass)
        ReportServerMessage(this, nullptr, kPsMsgNoStartupClass);
    else if (!DerivesFromAlias(m_startupClass, kUserAppAlias))
        ReportServerMessage(this, m_startupClass, kPsMsgStartupClassBase, kUserAppAlias);
    // Without a startup class the first document stands in, so the package can still be checked.
    CPrgDocData* document = m_startupClass            ? m_startupClass->GetDocument()
                            : m_documents->GetCount() ? m_documents->GetAt(0).data
                                                      : nullptr;
    const CPrgElementGroup* top = document ? &document->GetTopGroup() : nullptr;
    // Only the very first top-level element can be the package; anything else there counts as no
    // package at all.
    CPrgElement* first = top && top->GetCount() ? top->GetAt(0) : nullptr;
    m_startupPackage = first && first->GetKind() == kPrgKindPackage ? first : nullptr;
    if (!m_startupMethod) ReportServerMessage(this, m_startupClass, kPsMsgNoStartupMethod);
    if (!m_startupPackage) {
        ReportServerMessage(this, nullptr, kPsMsgInternalError, 1);
        return false;
    }
    // The name compared is the one written to the Go sources, not the one shown in the editor,
    // which the message below uses.
    m_startupPackageName.Assign(GoOutName(m_startupPackage));
    if (std::u16string_view(m_startupPackageName.GetText()) != kGoMainPackage) {
        // Go builds a program only from its package "main".
        ReportServerMessage(this, m_startupPackage, kPsMsgStartupPackageNotMain, m_startupPackage->GetName(),
                            kGoMainPackage);
        return false;
    }
    // This class has to carry the alias itself, whereas the startup class above is accepted when
    // any of its bases carries it.
    if (!m_defaultBaseClass)
        ReportServerMessage(this, nullptr, kPsMsgNoDefaultBaseClass);
    else if (std::u16string_view(AltOutName(m_defaultBaseClass)) != kObjectAlias)
        ReportServerMessage(this, m_defaultBaseClass, kPsMsgInvalidDefaultBaseClass);
    return true;
}

void CPSCompiler::RunGenerationWalks() {
    const CBuildStepTimes::CStep step(m_stepTimes, "generation walks");
    CCompileDocWalker walker(m_documents, m_compileContext);
    constexpr std::uint32_t kRemovableDeclarations = WALK_ALLOW_REMOVAL | WALK_DECLARATIONS_ONLY;
    // Runs first so that unused constants are gone before the last walk, which visits every kind
    // of declaration and would otherwise check their attributes too.
    walker.ForEachElement(kPrgKindConstant, kRemovableDeclarations, RemoveUnusedConstant, nullptr, nullptr);
    if (IsAborted()) return;
    walker.ForEachElement(kPrgKindClass, WALK_DECLARATIONS_ONLY, ScanClassExtraMethods,
                          static_cast<ICompileHelper*>(this), nullptr);
    if (IsAborted()) return;
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, CheckAttributes, this, nullptr);
}

void CPSCompiler::GenerateSources(EnvTable& environment) {
    if (!CheckStartupElements() || IsAborted()) return;
    RunGenerationWalks();
    if (IsAborted()) return;
    WriteGoSources();
    // Errors while writing the sources skip both the module file and the deletion, so files of an
    // earlier build are not removed on the strength of an incomplete set.
    if (GetErrorCount() == 0) {
        WriteGoModAndTidy(environment);
        if (!IsAborted()) DeleteStaleFiles();
        // Tested a second time because WriteGoModAndTidy can report errors of its own, and the
        // success message must not follow them.
        if (GetErrorCount() == 0)
            ReportServerMessage(this, nullptr, kPsMsgSourcesGenerated,
                                OsPath(GetFolder(kBuildFolderProjectOutput)).c_str());
    }
    // Reached even when errors were reported above. In the brief mode the remote modules share one
    // message: for the names a and b it carries the count 2 and the text "a, b".
    if (m_seekMode == CPSGlobalSetting::kSeekBriefRemoteWarning && m_nonLocalModules.GetCount() > 0) {
        CWString joined;
        for (std::int64_t i = 0; i < m_nonLocalModules.GetCount(); ++i) {
            if (i) joined.Append(u", ");
            joined.Append(m_nonLocalModules.Texts().GetAt(i));
        }
        ReportServerMessage(this, nullptr, kPsMsgRemoteModulesSummary,
                            static_cast<int>(m_nonLocalModules.GetCount()), joined.GetText());
    }
}
