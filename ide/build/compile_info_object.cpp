// Preparing the build request of one project.
#include "ide/build/compile_info_object.h"

#include <algorithm>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "ide/build/build_folder_guard.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/program_documents.h"
#include "ide/solution/q_solution.h"
#include "model/com_object.h"
#include "model/prg_doc_data.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/platform_interfaces.h"
#include "port/wide_crt.h"

namespace {

// The document kind of the text source form, whose program data a request snapshots.
constexpr int kTextSourceDocKind = 1;

// Outputs a message of the build channel unless the build is quiet; returns false for the caller's
// failure path.
template <typename... A>
bool Fail(CAppMessages& messages, bool quiet, int id, const A&... args) {
    if (!quiet) messages.OutputMessage(id, args...);
    return false;
}

// Empties the project's intermediate folder of this configuration before a forced rebuild; only a
// folder the IDE made, and never a protected one.
bool EmptyIntermediateFolder(const CIdeFolders& folders, CAppMessages& messages, const CQSolution& solution,
                             const CWString& folder, bool quiet) {
    if (!quiet) messages.OutputMessage(kMsgForceRebuildDeleting, folder.GetText());
    CWString solutionFolder;
    ExtractFolderPath(solution.GetPath(), solutionFolder);
    // Being outside the solution's folder is merely reported; the emptying goes on.
    if (!quiet && !IsInsideFolder(folder.GetText(), solutionFolder.GetText()))
        messages.OutputMessage(kMsgFolderOutsideSolution, folder.GetText());
    const CProtectedFolders protectedFolders =
        MakeProtectedFolders(folders.userRoot.GetText(), folders.installRoot.GetText());
    // DeleteMarkedFolder makes the same tests, but its false does not tell a refusal from a failed
    // deletion. Testing here first gives each its own message. A folder that does not exist yet
    // passes and counts as emptied.
    if (IsProtectedFolder(folder.GetText(), protectedFolders) ||
        (PathExists(folder.GetText()) && !IsMarkedFolder(folder.GetText())))
        return Fail(messages, quiet, kMsgForceRebuildRefused, folder.GetText());
    if (!DeleteMarkedFolder(folder.GetText(), true, protectedFolders))
        return Fail(messages, quiet, kMsgForceRebuildFailed, folder.GetText());
    return true;
}

// Joins without adding a separator, so base must already end with a backslash.
CWString FolderBelow(const CWString& base, const WCHAR* name) {
    CWString out(base.GetText());
    out.Append(name);
    return out;
}

}  // namespace

CWString GetProjectBaseName(const WCHAR* projectFile) {
    const WCHAR* name = GetFileNamePart(projectFile ? projectFile : kEmptyText);
    // The name is cut at its first dot, not its last: C:\work\app.v2.prj gives app. A null path
    // gives an empty name.
    const WCHAR* dot = wcschr(name, u'.');
    CWString out;
    out.AssignN(name, dot ? dot - name : static_cast<std::int64_t>(wcslen(name)));
    return out;
}

// Each snapshot was handed over by CloneDocData and belongs to this object until here, also when
// Prepare failed halfway.
CIdeCompileInfoObject::~CIdeCompileInfoObject() {
    for (Document& document : m_documents)
        if (document.snapshot) document.snapshot->Release();
}

// Works in a fixed order: save, check and lay out the folders, collect the documents, copy the
// settings, and last build the request from the results. A failing step ends it with false. The
// document lists are appended to and not cleared, so one object serves one call.
bool CIdeCompileInfoObject::Prepare(CQuarrDevHost& host, CAppMessages& messages,
                                    IComProjectCompilerBase* compiler, CQProject& project,
                                    const CBuildFlags& flags) {
    // Open editors take in what they still hold when the document windows come; until then the saved
    // documents are what the build sees.
    if (!host.SaveModifiedDocuments(flags.quiet ? 1 : 0)) return false;
    m_projectName.Assign(project.GetName());
    m_baseName = GetProjectBaseName(project.GetProjectFilePath());
    const CProjectTypeEntry* type = project.GetTypeEntry();
    // A missing type is let through here because FillFolders rejects it with a message.
    m_typeRecord = type ? type->typeRecord : nullptr;
    if (!FillFolders(host, messages, compiler, project, flags)) return false;
    if (!CollectDocuments(host, messages, project, flags.quiet)) return false;
    // The request gets its own copy of the settings, so later changes to the project do not reach
    // it.
    m_settings.GetStore()->CopyFrom(*project.Settings().GetStore());
    project.CollectNonBasicModules(m_moduleLists);
    // Must come last, since it stores raw pointers into the members filled above.
    FillRecord(host, project, flags);
    return true;
}

bool CIdeCompileInfoObject::FillFolders(CQuarrDevHost& host, CAppMessages& messages,
                                        IComProjectCompilerBase* compiler, CQProject& project,
                                        const CBuildFlags& flags) {
    const bool quiet = flags.quiet;
    CQSolution* solution = project.GetSolution();
    // The solution and the project must both have a file, because their folders are derived from
    // those paths.
    if (!solution) return Fail(messages, quiet, kMsgBuildNoSolution);
    if (IsEmptyText(solution->GetPath()))
        return Fail(messages, quiet, kMsgBuildSolutionNoFile, solution->GetName());
    if (IsEmptyText(project.GetProjectFilePath()))
        return Fail(messages, quiet, kMsgBuildProjectNoFile, project.GetName());
    const CIdeFolders& folders = host.Folders();
    m_folders[kBuildFolderProgram].Assign(folders.programFolder.GetText());
    ExtractFolderPath(solution->GetPath(), m_folders[kBuildFolderSolution]);
    ExtractFolderPath(project.GetProjectFilePath(), m_folders[kBuildFolderProject]);
    m_folders[kBuildFolderPlugins].Assign(folders.pluginsFolder.GetText());
    const CProjectTypeEntry* type = project.GetTypeEntry();
    CWString libraryPath;
    // The plug-in's data folder and library path are both needed: the first is handed on as a
    // build folder, the second names the class library folder below.
    if (!type || !host.GetPluginFolder(type->component, m_folders[kBuildFolderPluginData]) ||
        m_folders[kBuildFolderPluginData].IsEmpty() || !host.GetPluginPath(type->component, libraryPath))
        return Fail(messages, quiet, kMsgBuildNoPluginFolder, project.GetName());

    // Configuration 0 takes the first folder name and every other value the second, which keeps
    // the index within the two names used here.
    const WCHAR* configuration = kConfigurationFolderNames[flags.configuration == 0 ? 0 : 1];
    CWString libraryRoot(folders.userRoot.GetText());
    libraryRoot.Append(u"_int\\");
    CreateMarkedFolder(libraryRoot.GetText());
    CWString title;
    // The class library's folders lie below _int in the user root, one per plug-in library. The
    // data folder is shared by the configurations, while the project folder has a subfolder for
    // each.
    libraryRoot.Append(GetFileTitle(libraryPath.GetText(), title));
    libraryRoot.AppendBackslash();
    m_folders[kBuildFolderClassLibraryData] = FolderBelow(libraryRoot, u"data\\");
    m_folders[kBuildFolderClassLibraryProject] = FolderBelow(libraryRoot, u"project\\");
    m_folders[kBuildFolderClassLibraryProject].Append(configuration);
    m_folders[kBuildFolderClassLibraryProject].AppendBackslash();

    CWString intermediate;
    if (IsEmptyText(project.GetIntermediateFolder(intermediate)))
        return Fail(messages, quiet, kMsgBuildNoIntermediate, project.GetName());
    CWString solutionIntermediate;
    solution->GetIntermediatePath(solutionIntermediate);
    // Order matters when the project's folder lies below the solution's: creating the inner one
    // first would create the outer one as a plain parent, and CreateMarkedFolder would then find
    // it existing and leave it without a marker.
    CreateMarkedFolder(solutionIntermediate.GetText());
    CreateMarkedFolder(intermediate.GetText());
    intermediate.Append(configuration);
    // Without a compiler or a platform name the platform level is left out, and the path ends at
    // the configuration.
    const WCHAR* platform = compiler ? compiler->GetTargetPlatformName() : nullptr;
    if (!IsEmptyText(platform)) {
        intermediate.AppendBackslash();
        intermediate.Append(platform);
    }
    intermediate.AppendBackslash();
    // Emptying comes before the folder is created below, and it covers this configuration and
    // platform alone. A failure stops the build instead of mixing old results with new ones.
    if (GetGlobalSetting().compileForceRebuild &&
        !EmptyIntermediateFolder(folders, messages, *solution, intermediate, quiet))
        return false;
    // Creates and marks the folder if it is still missing; after an emptying it is already there
    // with its marker, and this does nothing.
    CreateMarkedFolder(intermediate.GetText());
    // The four folders are named here but not created.
    m_folders[kBuildFolderCompiler] = FolderBelow(intermediate, kCompilerFolderName);
    m_folders[kBuildFolderDebugger] = FolderBelow(intermediate, kDebuggerFolderName);
    m_folders[kBuildFolderProjectOutput] = FolderBelow(intermediate, kProjectOutputFolderName);
    m_folders[kBuildFolderLinker] = FolderBelow(intermediate, kLinkerFolderName);
    return true;
}

// The entries are refreshed before their documents are taken, and each snapshot comes from the entry's
// current document, so a reload cannot leave the request with a document that is gone. A document the
// IDE does not hold is not loaded here only to be copied: it goes to the platform compiler without a
// snapshot, and the compiler reads its file. So does one that does not load: the compiler's reader
// reports the file, the line and the reason, which a skipped document would hide behind "no program
// files".
bool CIdeCompileInfoObject::CollectDocuments(CQuarrDevHost& host, CAppMessages& messages, CQProject& project,
                                             bool quiet) {
    // entries and moduleFolders run in parallel: the same index gives a document and its module
    // folder.
    std::vector<CQuarrComDoc*> entries;
    std::vector<CQFilter*> moduleFolders;
    std::vector<CUnloadedProgramDoc> unloaded;
    CollectBuildDocEntries(project, entries, moduleFolders, unloaded);
    // The references keep the entries alive through the refreshes below; held gives them back on
    // every way out, the early returns included.
    for (CQuarrComDoc* entry : entries) entry->AddRef();
    struct Held {
        std::vector<CQuarrComDoc*>& entries;
        ~Held() {
            for (CQuarrComDoc* entry : entries) entry->Release();
        }
    } held{entries};

    DocumentTitles titles;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CQuarrComDoc& entry = *entries[i];
        // Runs before the snapshot is made, so that m_documents.back() below is the record of this
        // entry.
        if (!AddDocument(messages, project, quiet, titles, entry.GetPath(), moduleFolders[i])) return false;
        CComQDocument* current = entry.GetDocument();
        // Other kinds of document, and entries without one, stay in the request with their path
        // and no snapshot.
        if (current && current->GetDocKind() == kTextSourceDocKind) {
            const WCHAR* path = entry.GetPath();
            CWString error;
            if (!entry.Refresh(nullptr, &error))
                return Fail(messages, quiet, kMsgBuildDocNotLoaded, path, error.GetText());
            CPrgDocData* copy = nullptr;
            // The document is asked for again because the refresh may have replaced the one in
            // current. A clone that reports success but gives no copy is treated as a failure too.
            if (!entry.GetDocument() || !entry.GetDocument()->CloneDocData(&copy) || !copy)
                return Fail(messages, quiet, kMsgBuildDocNotCopied, path);
            // The reference passes to the request object, whose destructor releases it.
            m_documents.back().snapshot = copy;
        }
    }
    // The same titles are used on, so an unloaded document that shares its title with a loaded one
    // is caught as well.
    for (const CUnloadedProgramDoc& document : unloaded)
        if (!AddDocument(messages, project, quiet, titles, document.entry->GetPath(), document.moduleFolder))
            return false;
    // After the sort the order depends on the paths alone, not on which documents are loaded. It
    // has to follow the loops, which rely on the newest record being last, and precede FillRecord,
    // which fixes the order in its arrays.
    std::sort(m_documents.begin(), m_documents.end(), [](const Document& a, const Document& b) {
        return CompareTextNoCase(a.path.GetText(), b.path.GetText()) < 0;
    });
    return true;
}

// Appends a document after checking its path and that its title is a valid name no other document of
// the request has.
bool CIdeCompileInfoObject::AddDocument(CAppMessages& messages, const CQProject& project, bool quiet,
                                        DocumentTitles& titles, const WCHAR* path, CQFilter* moduleFolder) {
    if (IsEmptyText(path)) return Fail(messages, quiet, kMsgBuildDocNoPath, project.GetName());
    CWString title;
    GetFileTitle(path, title);
    if (!IsValidName(title.GetText())) return Fail(messages, quiet, kMsgBuildDocBadTitle, path, title.GetText());
    std::int64_t at = -1;
    // A negative result means the title is already present, and at then points to it, so the
    // message can name both files.
    if (titles.names.InsertUnique(title.GetText(), &at) < 0)
        return Fail(messages, quiet, kMsgBuildDocDuplicate, titles.owners[static_cast<std::size_t>(at)], path,
                    title.GetText());
    // The owner goes in at the index where the title went in, which keeps the two lists parallel.
    // If beta enters between alpha and gamma at index 1, its path enters owners at index 1 too.
    titles.owners.insert(titles.owners.begin() + at, path);
    Document document;
    document.path.Assign(path);
    document.moduleFolder = moduleFolder;
    m_documents.push_back(std::move(document));
    return true;
}

void CIdeCompileInfoObject::FillRecord(CQuarrDevHost& host, const CQProject& project,
                                       const CBuildFlags& flags) {
    // Fills three arrays with the same index for each document. The path pointers lead into
    // m_documents, which must not change after this.
    for (const Document& document : m_documents) {
        m_pathPointers.push_back(document.path.GetText());
        m_modulePointers.push_back(document.moduleFolder);
        m_snapshotHolders.push_back(BuildDocumentHolder{document.snapshot});
    }
    for (int i = 0; i < kBuildFolderCount; ++i) m_folderPointers[i] = m_folders[i].GetText();
    m_project.word = reinterpret_cast<std::uint64_t>(m_typeRecord);

    ProjectCompileRequest& r = request;
    // The host is converted to the interface before its address becomes a number, because a base
    // class can have a different address from the whole object; a reader has to turn it back into
    // that same interface.
    r.requestWord = reinterpret_cast<std::uint64_t>(static_cast<ICompileCallerHelp*>(&host));
    r.project = &m_project;
    r.documentCount = static_cast<std::int64_t>(m_documents.size());
    // An empty project gives a count of 0 and null arrays.
    const bool any = !m_documents.empty();
    r.documentPaths = any ? m_pathPointers.data() : nullptr;
    r.documents = any ? m_modulePointers.data() : nullptr;
    r.documentHolders = any ? m_snapshotHolders.data() : nullptr;
    r.firstCount = flags.configuration;
    r.settings = &m_settings;
    r.secondCount = 2;
    r.thirdWord = 0;
    // Like the other pointers in the request, these lead into this object, which therefore has to
    // outlive every use of it.
    r.texts[0] = m_projectName.GetText();
    r.texts[1] = m_baseName.GetText();
    r.words[0] = flags.rebuild ? 1 : 0;
    r.words[1] = reinterpret_cast<std::uint64_t>(flags.sourceInfoList);
    r.words[2] = flags.quiet ? 1 : 0;
    r.words[3] = flags.debugRun ? 1 : 0;
    r.finalCount = flags.fullBuild ? 1 : 0;
    r.pathTexts = m_folderPointers;
    r.lastWord = 0;
}

void CIdeCompileInfoObject::CollectModulesOfFile(const WCHAR* path, std::vector<CWString>& names) const {
    // A file can belong to several modules, and each one adds its name. The names are appended to
    // what the caller passed in.
    for (const auto& module : m_moduleLists)
        if (module->texts.Find(path) >= 0) names.emplace_back(module->name.GetText());
}
