// The Android compile driver: one build request turned into a generated Android project on the compile
// thread: work folders, documents, translation table, macros and output name, the before-compile
// command line, the front end, source generation and the APK stage, ending with one SetCompileState.
#include <string_view>
#include <vector>

#include "base/file_name_parts.h"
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
#include "platforms/android/android_attribute_table.h"
#include "platforms/android/android_helpers.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/pa_compiler.h"
#include "plugin_api/build_documents.h"
#include "port/os_path.h"

namespace {

// The flag bits of the Android type's target language that the front end reads.
constexpr std::uint64_t kAndroidTargetTraits = 0x1C8;
// The work folders of a build, created in this order.
constexpr BuildFolderIndex kWorkFolders[] = {kBuildFolderClassLibraryProject, kBuildFolderCompiler,
                                             kBuildFolderDebugger, kBuildFolderProjectOutput,
                                             kBuildFolderLinker};
// The runtime classes a startup class may derive from.
constexpr AndroidRuntimeName kStartupBases[] = {kRtAndComActivity, kRtAndComService,
                                                kRtAndComBroadcastReceiver};
constexpr WCHAR kSiteAddress[] = u"";

// The three release command lines come first and the debug ones follow in the same order: a phase
// of value 1 is index 1 in a release build and 4 in a debug build. A further phase would need the
// offset 3 changed as well.
int CommandLineIndex(CommandLinePhase phase, bool release) { return release ? phase : phase + 3; }

// The class is one of the runtime classes a startup class may be, or derives from one.
bool DerivesFromStartupBase(const CPrgElement* cls) {
    for (AndroidRuntimeName which : kStartupBases)
        if (IsRuntimeClass(cls, which, false)) return true;
    return false;
}

// Walker callback that decides the fate of one constant. It stays only if its compiling data
// carries PECD2_REFERENCED; a constant without compiling data counts as unreferenced and goes too.
int RemoveUnreferencedConstant(CPrgCompileContext&, CPrgElement*, CPrgElementCompilingData* data,
                               std::int64_t, std::int64_t*, void*, void*) {
    return data && (data->flags2 & PECD2_REFERENCED) ? kWalkSkipChildren : kWalkRemove;
}

// A folder text for messages: the system form without its final separator (a root keeps it).
std::u16string ShownFolder(const WCHAR* folder) {
    std::u16string text = ToOsPathText(folder);
    while (text.size() > 1 && text.back() == u'/') text.pop_back();
    return text;
}

}  // namespace

// Body of the compile thread. The stop flag has to be stored before the build, since the steps
// poll it through IsAborted. The result of CompileProject is not needed here because FinishBuild
// has already told the caller. ResetState then drops all per-build data, so nothing handed out
// from this object may be used after that point.
void CPACompiler::CompileThreadProc(void* compiler, const std::atomic<std::intptr_t>* stopFlag, CMEvent*) {
    auto* self = static_cast<CPACompiler*>(compiler);
    self->m_stopFlag = stopFlag;
    self->CompileProject();
    self->ResetState();
}

// Runs the steps in order and lets the first failing one skip the rest, but FinishBuild is reached
// on every path, so the caller hears of the end even when no document loaded. The result is true
// only for a build that was not stopped and counted no error.
bool CPACompiler::CompileProject() {
    bool linked = false;
    if (CreateWorkFolders() && LoadDocuments()) {
        FindDefaultResourceFolder();
        LoadTranslationTable();
        LoadPredefinedMacros(!IsRelease());
        // Needed before the first command line, whose QUARR_OUT_ variables are taken from
        // m_outputFile. The macros loaded one line earlier are likewise needed by RunFrontEnd,
        // which passes them on as condition macros.
        ResolveOutputFileName();
        // The order of the tests matters: the command line after source generation stands before
        // IsLinking, so a build that only compiles still runs it and then skips the APK stage. The
        // error count is tested separately because RunFrontEnd can return true although source
        // generation reported errors.
        if (!IsAborted() &&
            RunCustomCommandLine(CommandLineIndex(kBeforeCompile, IsRelease()), m_environment) &&
            !IsAborted() && RunFrontEnd() && !IsAborted() && GetErrorCount() == 0 &&
            RunCustomCommandLine(CommandLineIndex(kAfterGenerateSource, IsRelease()), m_environment) &&
            IsLinking() && !IsAborted()) {
            linked = BuildApk(m_environment);
            // Covers an APK stage that failed without counting an error, which would otherwise end
            // without a word about the missing package.
            if (!linked && GetErrorCount() == 0 && !IsAborted())
                OutputCatalogueMessage(this, nullptr, kPaMsgApkNotBuilt);
        }
    }
    FinishBuild(linked, m_environment);
    return !IsAborted() && GetErrorCount() == 0;
}

// Stops at the first folder that cannot be created and names it in the message. Folders created
// before it are left in place.
bool CPACompiler::CreateWorkFolders() {
    for (BuildFolderIndex index : kWorkFolders) {
        if (CreateFolderTree(GetFolder(index))) continue;
        OutputCatalogueMessage(this, nullptr, kPaMsgDataFolderNotCreated, GetProjectName(),
                               ToOsPathText(GetFolder(index)).c_str());
        return false;
    }
    return true;
}

// Documents load in the order of the request, and the first one that fails ends the loop, so at
// most one bad file is named per build. A stop returns false without a message. Success promises
// at least one document in the group.
bool CPACompiler::LoadDocuments() {
    for (std::int64_t i = 0; i < m_request.documentPaths.GetCount(); ++i)
        if (IsAborted() || !AddDocument(i)) return false;
    if (m_documents->GetCount() == 0 && !IsAborted()) {
        OutputCatalogueMessage(this, nullptr, kPaMsgNoProgramFiles);
        return false;
    }
    return !IsAborted();
}

// A document that does not load is named, followed by the reader's reason on a line of its own.
bool CPACompiler::AddDocument(std::int64_t index) {
    CWString reason;
    const BuildDocumentLoad load = LoadBuildDocument(m_request, index, 0, *m_documents, &reason);
    if (load == BuildDocumentLoad::kLoaded) return true;
    OutputCatalogueMessage(this, nullptr,
                           load == BuildDocumentLoad::kMissing ? kPaMsgProgramFileMissing : kPaMsgProgramFileUnreadable,
                           ToOsPathText(m_request.documentPaths.GetAt(index)).c_str());
    reason.TrimRight();  // the text form's report ends its lines with line breaks
    if (!reason.IsEmpty()) OutputCatalogueMessage(this, nullptr, kPaMsgText, reason.GetText());
    return false;
}

// An empty m_defaultResourceFolder stands for "no such folder", so the path is kept only if it
// exists. Stored paths use backslashes; ToOsPathText turns them into the system form where one is
// shown or passed to a tool.
void CPACompiler::FindDefaultResourceFolder() {
    m_defaultResourceFolder.Assign(GetFolder(kBuildFolderPluginData));
    m_defaultResourceFolder.Append(u"res\\");
    if (!PathExists(m_defaultResourceFolder.GetText())) m_defaultResourceFolder.Free();
}

// The table is optional: with no project.trans_lib setting, m_translationTable stays null and the
// front end gets a null name table. Loading goes into a local table that is moved to the member
// only on success, so a half-read table is never used.
void CPACompiler::LoadTranslationTable() {
    const WCHAR* setting = GetProjectOption(u"project.trans_lib");
    if (!*setting) return;
    CWString path;
    ResolveProjectPath(setting, path);
    auto table = std::make_unique<CUniqueTextPropertyTable>();
    if (!LoadNameTable(*table, path.GetText())) {
        OutputCatalogueMessage(this, nullptr, kPaMsgTranslationTableFailed, setting);
        return;
    }
    OutputCatalogueMessage(this, nullptr, kPaMsgTranslationTableLoaded, GetFileNamePart(path.GetText()),
                           static_cast<int>(table->GetStore()->GetCount()));
    m_translationTable = std::move(table);
}

// Runs the shared front end and, while its context is still alive, the source generation. False
// means that compiling failed, that only analysis was asked for, or that the build was stopped.
// True does not promise complete sources, since GenerateProjectSources returns nothing; the caller
// has to look at the error count and the stop flag.
bool CPACompiler::RunFrontEnd() {
    CCompileEnvironment environment;
    environment.targetTraits = kAndroidTargetTraits;
    environment.targetLanguage = &AndroidNativeLanguage.language;
    environment.helper = this;
    environment.debugBuild = !IsRelease();
    environment.libraryNameTable = m_translationTable.get();
    environment.projectAttributes = AndroidAttributeTable;
    environment.conventionNames = &AndroidRuntimeNameTable;
    // The smaller of the two counts ends the loop, so the two constants may differ.
    for (int i = 0; i < kCompileFolderCount && i < kBuildPathTextCount; ++i)
        environment.folders[i] = m_request.pathTexts[i].GetText();
    environment.conditionMacroCount = m_macroNames.GetCount();
    // The front end gets the address of the name array itself, not a copy, so m_macroNames must
    // not change while the context is in use.
    environment.conditionMacros = reinterpret_cast<const WCHAR* const*>(m_macroNames.Texts().GetBlock());

    CPrgCompileContext context(m_stopFlag, m_documents.get(), &environment);
    context.outNames.Init(this, environment.targetLanguage, environment.namingOptions,
                          m_translationTable.get());
    m_output->Reset();
    const bool compiled = CompilePrograms(context, false, *m_output);
    if (!compiled || IsAnalysisOnly() || IsAborted()) return false;
    // The context is a local of this method. The member lends it to the generation passes and is
    // cleared right after them, because it would otherwise point at a dead stack object.
    m_compileContext = &context;
    GenerateProjectSources();
    m_compileContext = nullptr;
    return true;
}

// Finds the package that names the app. A missing or unsuitable startup class is reported but does
// not end the check, so the generation passes can still report their own errors in the same run.
// Only a missing package returns false, as no app package name can be formed without it.
bool CPACompiler::CheckStartupElements() {
    CPrgElement* startup = m_output->startupClass;
    if (!startup)
        OutputCatalogueMessage(this, nullptr, kPaMsgStartupClassMissing);
    else if (!DerivesFromStartupBase(startup))
        OutputCatalogueMessage(this, startup, kPaMsgStartupClassNotComponent);
    // Without a startup class the first document of the group stands in for its document. Only the
    // first top element is looked at, so a package element further down is not found.
    CPrgDocData* document = startup                   ? startup->GetDocument()
                            : m_documents->GetCount() ? m_documents->GetAt(0).data
                                                      : nullptr;
    const CPrgElementGroup* top = document ? &document->GetTopGroup() : nullptr;
    CPrgElement* first = top && top->GetCount() ? top->GetAt(0) : nullptr;
    m_startupPackage = first && first->GetKind() == kPrgKindPackage ? first : nullptr;
    if (!m_startupPackage) {
        OutputCatalogueMessage(this, nullptr, kPaMsgInternalError, 1);
        return false;
    }
    m_appPackageName.Assign(OutNameOf(m_startupPackage));
    return true;
}

// Needs m_compileContext, so it can run only inside GenerateProjectSources. WALK_ALLOW_REMOVAL is
// what permits the callback to answer kWalkRemove. Running it ahead of the resource, attribute and
// class passes keeps unused constants out of their sight.
void CPACompiler::RemoveUnreferencedConstants() {
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    walker.ForEachElement(kPrgKindConstant, WALK_ALLOW_REMOVAL | WALK_DECLARATIONS_ONLY,
                          RemoveUnreferencedConstant, nullptr, nullptr);
}

// Works only between the two assignments of m_compileContext in RunFrontEnd. Settings and folders
// come before the passes, and the passes before the writers. The stop flag is tested between
// groups of steps, while counted errors alone do not end the method, so one build can report
// problems from several passes.
void CPACompiler::GenerateProjectSources() {
    if (!CheckStartupElements() || IsAborted()) return;
    // The project can switch Gradle on but not off: with the global option set, a project value of
    // false changes nothing. This must be settled before the dependency pass that follows.
    if (!m_useGradle && m_request.settings.GetBool(u"project.use_gradle")) m_useGradle = true;
    RunGradleDependencyPass();
    if (IsAborted()) return;
    PrepareOutputFolders();
    ReadBuildSettings();
    if (IsAborted()) return;
    RemoveUnreferencedConstants();
    RunResourceMembersPass();
    RunAttributePass();
    if (!RunClassPass() || IsAborted()) return;
    WriteJavaFiles();
    if (IsAborted()) return;
    AddProjectIcon();
    WriteManifest();
    WriteValueFiles();
    WriteIdValuesFile(m_activeFolders[kActiveResource].GetText());
    if (IsAborted()) return;
    if (GetErrorCount() == 0)
        OutputCatalogueMessage(this, nullptr, kPaMsgJavaSourcesGenerated,
                               ShownFolder(m_activeFolders[kActiveJavaSource].GetText()).c_str());
    // A stopped build returns before this step, so no old source is removed after an incomplete
    // round of writing.
    RemoveStaleSourceFiles();
}

// Writes one id resource per collected name, which is how Android declares an id that no layout
// has to define: "title" becomes R.id.title. With no names collected there is no folder and no
// file. A folder that cannot be created is reported and the file is left out.
void CPACompiler::WriteIdValuesFile(const WCHAR* resourceFolder) {
    if (m_idSet.GetCount() == 0) return;
    CWString folder(resourceFolder);
    folder.Append(u"values\\");
    if (!CreateFolderTree(folder.GetText())) {
        OutputCatalogueMessage(this, nullptr, kPaMsgCreateFolderFailed,
                               ShownFolder(folder.GetText()).c_str());
        return;
    }
    CWString text(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    text.AppendFormat(u"<!-- Generated by Quarr Development Platform - %s -->\r\n\r\n<resources>\r\n",
                      kSiteAddress);
    for (std::int64_t i = 0; i < m_idSet.GetCount(); ++i)
        text.AppendFormat(u"    <item type=\"id\" name=\"%s\" />\r\n", m_idSet.GetAt(i));
    text.Append(u"</resources>\r\n");
    folder.Append(u"quarr_app_ids.xml");
    WriteGeneratedFile(text.GetText(), folder.GetText(), nullptr);
}

// Joins the debugger folder, the request's second text and ".dbg", so a text of "demo" gives
// "demo.dbg" in that folder. The returned pointer is the text of out and is good only as long as
// the caller keeps out unchanged.
const WCHAR* CPACompiler::GetDebugInfoPath(CWString& out) const {
    out.Assign(GetFolder(kBuildFolderDebugger));
    out.Append(m_request.texts[1].GetText());
    out.Append(u".dbg");
    return out.GetText();
}

// Picks one of three endings in a fixed order: stopped, failed, succeeded. A stop is tested first,
// so a stopped build that also has errors is reported as stopped. Each ending makes one
// SetCompileState call, after its message, and none when there is no caller.
void CPACompiler::FinishBuild(bool linked, EnvTable& variables) {
    const int warnings = static_cast<int>(GetWarningCount());
    if (IsAborted()) {
        OutputCatalogueMessage(this, nullptr, kPaMsgBuildInterrupted, GetProjectName());
        if (m_caller) m_caller->SetCompileState(kCompileStopped, nullptr);
        return;
    }
    if (GetErrorCount() > 0) {
        OutputCatalogueMessage(this, nullptr, kPaMsgBuildFailed, GetProjectName(), warnings,
                               static_cast<int>(GetErrorCount()));
        if (m_caller) m_caller->SetCompileState(kCompileFailed, nullptr);
        return;
    }
    if (IsLinking() && linked) {
        // Only debug builds save debug information. It is saved before the after-link command line
        // runs, so that command can already find the file.
        if (!IsRelease()) {
            CWString path;
            GetDebugInfoPath(path);
            if (!m_output->debugInfo->SaveToFile(path.GetText()))
                OutputCatalogueMessage(this, nullptr, kPaMsgDebugInfoNotSaved,
                                       ToOsPathText(path.GetText()).c_str());
        }
        RunCustomCommandLine(CommandLineIndex(kAfterLink, IsRelease()), variables);
    }
    // The warnings are counted afresh instead of using the number taken at the start, because
    // saving the debug information and the after-link command line may have added messages since.
    OutputCatalogueMessage(this, nullptr, IsLinking() ? kPaMsgBuildLinked : kPaMsgBuildCompiled,
                           GetProjectName(), static_cast<int>(GetWarningCount()));
    // A null state tells the caller that no start after the build was asked for. A non-null one
    // points into this object and holds its contents only until CompileThreadProc calls
    // ResetState.
    if (m_caller)
        m_caller->SetCompileState(kCompileSucceeded, IsStartAfterBuild() ? &m_compileState : nullptr);
}
