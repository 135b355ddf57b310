// Loading, accepting and checking plug-in libraries, the libraries' notification and the start-up
// report, and the look-ups by component object.
#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "port/wide_crt.h"

namespace {

// Takes plug-in libraries from their folder to a usable state and back. LoadPlugins lets
// AcceptPlugin refuse libraries during loading, unloads those whose requirements are missing,
// binds the rest and then notifies them, adding to one report text along the way. UnloadPlugins
// first drops what points into the libraries and unloads them last. The look-ups search the lists
// filled by binding from front to back, so the library loaded first wins.
const WCHAR* const kGradeNames[] = {u"A", u"B", u"C", u"S"};
const WCHAR* const kEditionNames[] = {u"", u"第一版协议", u"第二版协议"};
const WCHAR* const kPlatformNames[] = {u"", u"安卓", u"视窗", u"服务器"};

// Null when the component has no IComLibInfo or that gives no record, so callers must test the
// result.
const CComLibInfoRecord* LibraryRecordOf(CComObject* component) {
    IComLibInfo* info = QueryComInterface<IComLibInfo>(component);
    return info ? info->GetLibInfo() : nullptr;
}

// A grade out of range is moved to the nearest end, so -2 reads "A" and 7 reads "S". EditionName
// gives an empty text in that case instead.
const WCHAR* GradeName(std::int64_t grade) { return kGradeNames[grade < 0 ? 0 : grade > 3 ? 3 : grade]; }

const WCHAR* EditionName(INT_PTR edition) {
    return edition >= 0 && edition < 3 ? kEditionNames[edition] : kEmptyText;
}

bool IsCompatibleLibraryLoaded(const CComLibManager& libraries, std::int64_t self, const WCHAR* required) {
    for (std::int64_t i = 0; i < libraries.GetCount(); ++i) {
        // A library cannot meet its own requirement, so it is left out of the search.
        if (i == self) continue;
        const CComLibInfoRecord* record = LibraryRecordOf(libraries.GetAt(i)->GetComponent());
        if (record && IsNewerOrSameVersionName(record->libraryId, required)) return true;
    }
    return false;
}

}  // namespace

// Cuts at the first dot of the file name, not the last: "abc.x.dll" gives "abc". A name without a
// dot is taken whole.
CWString GetLibraryBaseName(const WCHAR* path) {
    const WCHAR* name = GetFileNamePart(path);
    const WCHAR* dot = wcschr(name, u'.');
    CWString base;
    base.AssignN(name, dot ? dot - name : static_cast<std::int64_t>(wcslen(name)));
    return base;
}

// The data folder lies beside the library and has its base name: a library abc.dll in the folder p
// gets the folder abc inside p, with a closing backslash. A path without a folder part fails, and
// IsAcceptablePlugin refuses such a library.
bool MakePluginFolder(const WCHAR* libraryPath, CWString& out) {
    ExtractFolderPath(libraryPath, out);
    if (out.IsEmpty()) return false;
    out.Append(GetLibraryBaseName(libraryPath).GetText());
    out.AppendBackslash();
    return true;
}

CQuarrDevHost::CQuarrDevHost() { m_docCache.SetProvider(this); }

CQuarrDevHost::~CQuarrDevHost() { UnloadPlugins(); }

// The cached documents, and those the open solution's entries hold, are the plug-ins' objects: they go
// before the libraries.
// What holds objects of the plug-ins lets them go before the libraries are unloaded.
void CQuarrDevHost::UnloadPlugins() {
    m_sampleCache.Clear();
    m_solution.Reset();
    m_docCache.ReleaseAll();
    m_docManagers.clear();
    m_projectTypes.clear();
    m_inputMethods.clear();
    // The global setting is touched only if BindPlugins lent it the list, so a host that never
    // bound a plug-in, or is unloaded a second time, leaves it alone.
    if (m_inputMethodsLent) GetGlobalSetting().SetLoadedInputMethods(nullptr);
    m_inputMethodsLent = false;
    m_pluginsLoaded = false;
    // Must stay last. The objects and pointers released above belong to the libraries, and letting
    // them go after this would run code that is no longer loaded.
    m_libraries.UnloadAll();
}

bool CQuarrDevHost::LoadPlugins(CWString& report) {
    // Set before LoadFolder so that it is in place when the libraries are loaded. The address of
    // the report travels with it, though AcceptPlugin does not use that value.
    m_libraries.SetAcceptCallback(CMethodEventListener2<CQuarrDevHost, CComFileLoader*, int*>::Create(
        this, &CQuarrDevHost::AcceptPlugin, reinterpret_cast<std::uint64_t>(&report)));
    m_libraries.LoadFolder(m_folders.pluginsFolder.GetText(), GetQuerier());
    // Must come before binding: a library unloaded afterwards would leave its managers and project
    // types in the lists as dangling pointers.
    CheckPluginDependencies(report);
    BindPlugins(report);
    m_pluginsLoaded = true;
    // Measured from m_startTime, so it covers everything the host did before the plug-ins too, not
    // just their loading.
    m_pluginsBoundMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_startTime)
            .count();
    // The plug-ins' settings are read after binding and before OnPluginsLoaded, so a library
    // already has them when it is notified.
    if (!m_userConfigSkipped) LoadSavePluginSettings(true, false);
    NotifyPluginsLoaded(report);
    CWString line;
    report.Append(FormatIdeMessage(line, kMsgReportPluginTime, m_pluginsBoundMs));
    report.AppendNewLine();
    // The count is taken after the dependency check, so libraries unloaded there are missing from
    // it just like refused ones.
    return m_libraries.GetCount() == m_libraries.GetFoundCount();
}

void CQuarrDevHost::AcceptPlugin(CComFileLoader* loader, int* reject, std::uint64_t) {
    if (!IsAcceptablePlugin(*loader)) *reject = 1;
}

bool CQuarrDevHost::IsAcceptablePlugin(CComFileLoader& loader) {
    CComObject* component = loader.GetComponent();
    IComVersion* version = QueryComInterface<IComVersion>(component);
    if (!version || !version->IsCompatibleHost(kHostIdeVersion, kHostLanguage, kEditionNumber)) return false;
    IComLibInfo* info = QueryComInterface<IComLibInfo>(component);
    const CComLibInfoRecord* record = info ? info->GetLibInfo() : nullptr;
    if (!record || !IsDottedAsciiIdentifier(record->libraryId) || IsEmptyText(record->version)) return false;
    if (!IsValidName(record->name)) return false;
    if (record->language != kHostLanguage || record->edition != kEditionNumber) return false;
    if (record->platformKind < kPlatformNone || record->platformKind > kPlatformServer) return false;
    CWString folder;
    if (!MakePluginFolder(loader.GetPath(), folder)) return false;
    // Comes last because it hands the library its folder and this host; a library that fails an
    // earlier test never receives them. It can still refuse by returning 0.
    return info->AttachHost(folder.GetText(), this) != 0;
}

void CQuarrDevHost::CheckPluginDependencies(CWString& report) {
    // Moves on only past a library whose requirements are met. Say A needs C, and C needs D, which
    // is not loaded: A passes, C is unloaded, and the restart finds A without C and unloads it
    // too. Each restart follows a removal, so the loop ends.
    for (std::int64_t i = 0; i < m_libraries.GetCount();) {
        const CComLibInfoRecord* record = LibraryRecordOf(m_libraries.GetAt(i)->GetComponent());
        CMTextArray required;
        // A library without a record gets an empty list and counts as complete, which is why the
        // record can be used below without a test.
        if (record) SplitText(record->requiredLibraries, required, u",", true, true);
        bool complete = true;
        for (std::int64_t r = 0; r < required.GetCount() && complete; ++r)
            complete = IsCompatibleLibraryLoaded(m_libraries, i, required.GetAt(r));
        if (complete) {
            ++i;
            continue;
        }
        CWString line;
        // The message is built before UnloadAt because the record's texts belong to the library
        // being removed.
        report.Append(
            FormatIdeMessage(line, kMsgRequiredLibraryMissing, record->name, record->requiredLibraries));
        report.AppendNewLine();
        m_libraries.UnloadAt(i);
        i = 0;  // a library removed may have been required by one checked before
    }
}

void CQuarrDevHost::NotifyPluginsLoaded(CWString& report) {
    for (std::int64_t i = 0; i < m_libraries.GetCount(); ++i) {
        IComLibInfo* info = QueryComInterface<IComLibInfo>(m_libraries.GetAt(i)->GetComponent());
        if (!info) continue;
        // Called before the record is fetched, so a library without one is still notified and is
        // only missing from the report.
        info->OnPluginsLoaded();
        const CComLibInfoRecord* record = info->GetLibInfo();
        if (!record) continue;
        CWString line;
        report.Append(GetIdeMessageText(kMsgReportLibraryHeading));
        report.AppendNewLine();
        const INT_PTR platform = record->platformKind;
        report.Append(
            FormatIdeMessage(line, kMsgReportLibraryLine, record->name, record->version, record->libraryId,
                             GradeName(record->grade), EditionName(record->edition),
                             platform >= 0 && platform < 4 ? kPlatformNames[platform] : kEmptyText));
        report.AppendNewLine();
        if (!IsEmptyText(record->description)) {
            report.Append(FormatIdeMessage(line, kMsgReportLibraryDescription, record->description));
            // A description that already ends its line gets no second line break, so a single
            // blank line separates it from what follows.
            if (!report.EndsWithChar(u'\n')) report.AppendNewLine();
        }
        report.AppendNewLine();
    }
}

void CQuarrDevHost::SaveAllSettings() {
    LoadSavePluginSettings(false, !m_settingsEdited);
    LoadSaveSettings(false, !m_settingsEdited);
    // Cleared only after both calls, since both read it to learn whether anything was edited.
    m_settingsEdited = false;
}

// Needs the exact id, version included, which lets BindProjectTypes accept two versions of a type
// side by side. EntryCompatibleWith is the look-up that also takes a newer version.
const CProjectTypeEntry* CQuarrDevHost::FindProjectType(const WCHAR* id) const {
    if (IsEmptyText(id)) return nullptr;
    for (const auto& entry : m_projectTypes)
        if (wcscmp(entry->typeRecord->projectTypeId, id) == 0) return entry.get();
    return nullptr;
}

const CProjectTypeEntry* CQuarrDevHost::FindProjectTypeFrom(const WCHAR* id, std::size_t start) const {
    // The cast only lets both forms share one search, which changes nothing; the result goes out
    // as const again.
    return const_cast<CQuarrDevHost*>(this)->EntryCompatibleWith(id, start);
}

// Returns the first entry from start on that is compatible, not the newest one. A start at or past
// the end finds nothing.
CProjectTypeEntry* CQuarrDevHost::EntryCompatibleWith(const WCHAR* id, std::size_t start) {
    for (std::size_t i = start; i < m_projectTypes.size(); ++i)
        if (IsNewerOrSameVersionName(m_projectTypes[i]->typeRecord->projectTypeId, id))
            return m_projectTypes[i].get();
    return nullptr;
}

IComQDocManager* CQuarrDevHost::FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const {
    // Cleared before the first return, so the caller never keeps a row from an earlier search. The
    // extension is compared without regard to case.
    if (row) *row = nullptr;
    if (IsEmptyText(extension)) return nullptr;
    // A bound manager's table is valid: every row before the closing one has its extension.
    for (IComQDocManager* manager : m_docManagers)
        for (const CQDocTypeRow* type = manager->GetDocTypes(); !IsEmptyText(type->extension); ++type)
            if (_wcsicmp(type->extension, extension) == 0) {
                if (row) *row = type;
                return manager;
            }
    return nullptr;
}

void CQuarrDevHost::LoadSharedIconBitmaps() {
    m_sharedIcons.Load(0, m_folders.slnIconsFile.GetText());
    m_sharedIcons.Load(1, m_folders.prgItemIconsFile.GetText());
}

bool CQuarrDevHost::GetPluginPath(const CComObject* component, CWString& out) const {
    CComFileLoader* loader = m_libraries.FindLoaderOfComponent(component);
    out.Assign(loader ? loader->GetPath() : nullptr);
    return loader != nullptr;
}

bool CQuarrDevHost::GetPluginFolder(const CComObject* component, CWString& out) const {
    CWString path;
    if (!GetPluginPath(component, path)) {
        // Clears the result so that no earlier path is left in it when the component belongs to no
        // loaded library.
        out.Free();
        return false;
    }
    return MakePluginFolder(path.GetText(), out);
}
