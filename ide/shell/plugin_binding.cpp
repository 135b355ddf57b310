// Binding what the accepted libraries offer: document managers, project types with their compilers
// and debuggers, project wizards, wizard templates and input methods.
#include <string>
#include <vector>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/text_property_table.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/project_file_identifier.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "port/file_system.h"
#include "port/os_path.h"

namespace {

// Rows past this many are not read: a table that never ends is not a table.
constexpr int kMaxDocTypeRows = 4096;

// Accepts only a table with at least one full row, closed by a row whose four texts are all empty.
// FindDocTypeByExt later walks the same table with no row limit and stops at the first empty
// extension, so a table let through here without a proper end would send it past the array.
bool IsValidDocTypeTable(const CQDocTypeRow* rows) {
    if (!rows) return false;
    for (int i = 0; i < kMaxDocTypeRows; ++i) {
        const CQDocTypeRow& row = rows[i];
        // Counts the empty texts of the row: 4 marks the closing row, 0 a full row, and 1 to 3 a
        // half-filled row that rejects the whole table. The kind and icon of the closing row are
        // not looked at.
        const int empty = IsEmptyText(row.typeId) + IsEmptyText(row.version) + IsEmptyText(row.category) +
                          IsEmptyText(row.extension);
        if (empty == 4) return i > 0;
        if (empty != 0 || row.kind < 0 || row.kind > 3 || row.iconId == 0) return false;
    }
    return false;
}

// BindProjectTypes ends its walk at an empty projectTypeId, so an empty id never arrives here. A
// record that fails costs the library that one project type, not the rest of its table.
bool IsValidProjectTypeRecord(const CProjectTypeRecord& record) {
    return IsDottedAsciiIdentifier(record.projectTypeId) && !IsEmptyText(record.version) &&
           !IsEmptyText(record.templatePath) && !IsEmptyText(record.documentKinds) && record.bitmapId != 0;
}

// The project manager of the platform, with the compiler and debugger its querier offers.
template <class Manager, class Compiler, class Debugger>
IComProjectManagerBase* BindPlatform(CComObject* component, CProjectTypeEntry* entry,
                                     IDebugCallBack* callback) {
    Manager* manager = QueryComInterface<Manager>(component);
    // A null entry makes this a mere probe: the manager is looked up, but no compiler or debugger
    // is stored and no callback is set.
    if (!manager || !entry) return manager;
    IInterfaceQuerier* querier = manager;
    // The compiler and debugger are asked of the manager's own querier, not of the component.
    // Either may be null, and the entry is kept all the same.
    entry->compiler = QueryComInterface<Compiler>(querier);
    Debugger* debugger = QueryComInterface<Debugger>(querier);
    entry->debugger = debugger;
    if (debugger) debugger->SetDebugCallBack(callback);
    return manager;
}

// The platform kind picks which three interfaces are asked for. A kind outside the three cases
// gives null, and BindProjectTypes then binds no project types for that library.
IComProjectManagerBase* FindPlatformManager(int kind, CComObject* component, CProjectTypeEntry* entry,
                                            IDebugCallBack* callback) {
    switch (kind) {
        case kPlatformAndroid:
            return BindPlatform<IComAndroidProjectManager, IComAndroidProjectCompiler,
                                IComAndroidProjectDebugger>(component, entry, callback);
        case kPlatformWindows:
            return BindPlatform<IComWinProjectManager, IComWinProjectCompiler, IComWinProjectDebugger>(
                component, entry, callback);
        case kPlatformServer:
            return BindPlatform<IComServerProjectManager, IComServerProjectCompiler,
                                IComServerProjectDebugger>(component, entry, callback);
        default:
            return nullptr;
    }
}

// A "/"-separated template name: not empty, not starting with "/", no empty part.
bool IsValidTemplateName(const WCHAR* name) {
    // "a/b" passes, while "/a", "a//b" and "a/" fail. Reading p[1] stays inside the text because
    // *p is not the closing zero there.
    if (IsEmptyText(name) || *name == u'/') return false;
    for (const WCHAR* p = name; *p; ++p)
        if (*p == u'/' && (p[1] == u'/' || p[1] == 0)) return false;
    return true;
}

// Each result is the folder's text, the entry's name and a backslash, so the folder passed in must
// already end with a separator. A folder that cannot be listed gives an empty list, the same as
// one without subfolders.
std::vector<CWString> ListSubfolders(const CWString& folder) {
    std::vector<CWString> result;
    std::vector<FolderEntry> entries;
    if (!ListFolder(ToOsPath(folder.GetText()), entries)) return result;
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::Folder) continue;
        CWString path(folder.GetText());
        path.Append(FromOsPath(entry.name).c_str());
        path.AppendBackslash();
        result.push_back(std::move(path));
    }
    return result;
}

}  // namespace

// Binds each library completely before the next one. The order within a turn matters:
// BindProjectTypes appends the library's entries, and BindWizards and BindWizardTemplates then
// attach to those entries. All the lists end up in load order, which decides who wins when two
// libraries offer the same thing.
void CQuarrDevHost::BindPlugins(CWString& report) {
    for (std::int64_t i = 0; i < m_libraries.GetCount(); ++i) {
        CComFileLoader& library = *m_libraries.GetAt(i);
        CComObject* component = library.GetComponent();
        IComLibInfo* info = QueryComInterface<IComLibInfo>(component);
        const CComLibInfoRecord* record = info ? info->GetLibInfo() : nullptr;
        if (!record || IsEmptyText(record->name)) continue;
        BindDocManager(component);
        // Taken before the project types are added, so a search from here on sees this library's
        // entries alone. With 5 entries bound so far and 2 added now, the wizards are matched
        // against entries 5 and 6.
        const std::size_t firstEntry = m_projectTypes.size();
        BindProjectTypes(library, *record, report);
        BindWizards(component, *record, firstEntry, report);
        BindWizardTemplates(library, firstEntry);
        BindInputMethod(component);
    }
    // The global options offer and resolve the bound input methods.
    GetGlobalSetting().SetLoadedInputMethods(&m_inputMethods);
    // UnloadPlugins tests this flag to know that the global setting still points at m_inputMethods
    // and must be told to let go.
    m_inputMethodsLent = true;
}

// The table is checked once, here. FindDocTypeByExt fetches it again from the manager and relies
// on this check.
void CQuarrDevHost::BindDocManager(CComObject* component) {
    IComQDocManager* manager = QueryComInterface<IComQDocManager>(component);
    if (manager && IsValidDocTypeTable(manager->GetDocTypes())) m_docManagers.push_back(manager);
}

void CQuarrDevHost::BindProjectTypes(CComFileLoader& library, const CComLibInfoRecord& record,
                                     CWString& report) {
    CComObject* component = library.GetComponent();
    const int kind = static_cast<int>(record.platformKind);
    // A probe with no entry, to learn whether the component has a manager for its platform and to
    // read its type table. The compiler and debugger are bound later, per entry.
    IComProjectManagerBase* manager = FindPlatformManager(kind, component, nullptr, nullptr);
    if (!manager) return;
    CWString samples(m_folders.installRoot.GetText());
    samples.Append(u"samples\\");
    samples.Append(GetLibraryBaseName(library.GetPath()).GetText());
    samples.AppendBackslash();
    CWString sampleSolution(samples.GetText());
    sampleSolution.Append(u"samples.qsln");
    // Without a samples.qsln in it the samples folder counts as absent, and the entries below get
    // an empty samplesFolder.
    if (!PathExists(sampleSolution.GetText())) samples.Free();

    const CProjectTypeRecord* types = manager->GetProjectTypeInfo();
    CWString line;
    // The table ends at the first empty projectTypeId, and a null table is simply not walked. A
    // bad or duplicate record is reported and skipped, and the walk goes on.
    for (const CProjectTypeRecord* type = types; type && !IsEmptyText(type->projectTypeId); ++type) {
        if (!IsValidProjectTypeRecord(*type)) {
            report.Append(FormatIdeMessage(line, kMsgBadProjectTypeRecord, record.name));
            report.AppendNewLine();
            continue;
        }
        // The ids are compared exactly and across all libraries bound so far, including earlier
        // rows of this table. The first one bound keeps the id.
        if (FindProjectType(type->projectTypeId)) {
            report.Append(FormatIdeMessage(line, kMsgDuplicateProjectType, type->projectTypeId, record.name));
            report.AppendNewLine();
            continue;
        }
        auto entry = std::make_unique<CProjectTypeEntry>();
        // The entry keeps pointers into the library (component, record and type row), so it must
        // be gone before the library is unloaded. UnloadPlugins sees to that.
        entry->component = component;
        entry->libraryRecord = &record;
        entry->typeRecord = type;
        entry->samplesFolder.Assign(samples.GetText());
        entry->platformKind = kind;
        // The second look-up passes the entry, which fills its compiler and debugger and makes
        // this host the debugger's callback. It runs once per accepted type, so three types of one
        // library set the callback three times.
        entry->manager = FindPlatformManager(kind, component, entry.get(), this);
        m_projectTypes.push_back(std::move(entry));
    }
}

void CQuarrDevHost::BindWizards(CComObject* component, const CComLibInfoRecord& record,
                                std::size_t firstEntry, CWString& report) {
    IComProjectWizardManager* manager = QueryComInterface<IComProjectWizardManager>(component);
    if (!manager) return;
    // Starts at 0 so that a manager that leaves the count untouched yields no wizards.
    std::int64_t count = 0;
    const CProjectWizardRecord* wizards = manager->GetWizards(&count);
    CWString line;
    for (std::int64_t i = 0; wizards && i < count; ++i) {
        const CProjectWizardRecord& wizard = wizards[i];
        if (!IsDottedAsciiIdentifier(wizard.projectTypeId) || IsEmptyText(wizard.caption)) {
            report.Append(FormatIdeMessage(line, kMsgBadWizardRecord, record.name));
            report.AppendNewLine();
            continue;
        }
        // The match is by compatible version, not by equal text: the first of this library's own
        // types that has the same name and is at least as new as the wizard asks for gets the
        // wizard.
        CProjectTypeEntry* found = EntryCompatibleWith(wizard.projectTypeId, firstEntry);
        if (!found) {
            report.Append(
                FormatIdeMessage(line, kMsgWizardWithoutProjectType, record.name, wizard.projectTypeId));
            report.AppendNewLine();
            continue;
        }
        // Stores the address of the row in the library's own table, so the entry depends on the
        // library staying loaded.
        found->wizards.push_back({manager, &wizard});
    }
}

// One template folder can yield two templates, one for each project form it contains. Unlike
// wizards, templates that cannot be used are passed over without a line in the report.
void CQuarrDevHost::BindWizardTemplates(const CComFileLoader& library, std::size_t firstEntry) {
    // Templates lie in the library's own data folder, so that each library binds only its own.
    CWString root;
    if (!MakePluginFolder(library.GetPath(), root)) return;
    root.Append(u"wizard\\template\\");
    for (const CWString& folder : ListSubfolders(root)) {
        CUniqueTextPropertyTable config;
        CWString configPath(folder.GetText());
        configPath.Append(u"wizard.cfg");
        if (!config.LoadFile(configPath.GetText())) continue;
        const WCHAR* name = CTextPropertyTable::FindInParents(&config, u"name");
        if (!IsValidTemplateName(name)) continue;
        const WCHAR* description = CTextPropertyTable::FindInParents(&config, u"desc");
        const WCHAR* autoOpen = CTextPropertyTable::FindInParents(&config, u"auto_open");
        CWString bitmap(folder.GetText());
        bitmap.Append(u"wizard.bmp");
        // A missing picture does not drop the template; its bitmap path is just left empty.
        if (!PathExists(bitmap.GetText())) bitmap.Free();
        // The index into this list is also the template's textForm: 0 for "project", 1 for
        // "project_tsq".
        const WCHAR* const variants[] = {u"project", u"project_tsq"};
        for (int form = 0; form < 2; ++form) {
            CWString projectFolder(folder.GetText());
            projectFolder.Append(variants[form]);
            CWString projectFile(projectFolder.GetText());
            projectFile.Append(u"\\wizard.qprj");
            CWString identifier;
            ReadProjectFileIdentifier(projectFile.GetText(), identifier);
            CProjectTypeEntry* entry =
                identifier.IsEmpty() ? nullptr : EntryCompatibleWith(identifier.GetText(), firstEntry);
            // Skips this form only: the other one may still be bound. This covers a project file
            // that gave no identifier as well as one whose type is not among this library's
            // entries.
            if (!entry) continue;
            auto wizardTemplate = std::make_unique<CProjectWizardTemplate>();
            wizardTemplate->textForm = form;
            wizardTemplate->name.Assign(name);
            wizardTemplate->description.Assign(description);
            wizardTemplate->bitmap.Assign(bitmap.GetText());
            wizardTemplate->projectFolder.Assign(projectFolder.GetText());
            // Form 0 opens the file exactly as auto_open names it. Form 1 takes the same name with
            // the extension tsq, so "main.abc" becomes "main.tsq". An empty auto_open skips the
            // replacement, so that no name is made out of nothing.
            if (form == 0 || IsEmptyText(autoOpen))
                wizardTemplate->fileToOpen.Assign(autoOpen);
            else
                ReplaceFileExt(wizardTemplate->fileToOpen, autoOpen, u"tsq");
            entry->templates.push_back(std::move(wizardTemplate));
        }
    }
}

void CQuarrDevHost::BindInputMethod(CComObject* component) {
    IComInputMethod* method = QueryComInterface<IComInputMethod>(component);
    // A method that reports no plug-in object is left out, so each entry of m_inputMethods had one
    // when it was bound.
    if (method && method->GetPluginObject()) m_inputMethods.push_back(method);
}
