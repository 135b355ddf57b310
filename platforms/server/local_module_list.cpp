// The list of local Go modules: scanning folders for go.mod files (each real folder once, no link
// followed), settling duplicates, dropping modules the SDK is too old for, resolving requirements to
// modules of the list, and finding the module that provides an imported package.
#include "platforms/server/local_module_list.h"

#include <set>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "platforms/server/server_message_table.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {

// Gathers Go modules from disk into a list with one record per module path, then links the
// records. ScanRoot starts the recursive ScanFolder, which hands newly visited folders to
// AddModule. Resolve belongs after the scan: it first drops modules, then stores plain pointers
// from requirements to records the list owns. Replacing or removing a record ends the life of such
// pointers, so Resolve has to run again after a change. CollectNonLocalDependencies follows those
// pointers, while FindModuleForPackage needs only the list and the disk.
bool IsZero(const GoVersion& version) { return CompareGoVersion(version, GoVersion()) == 0; }

// The folder holds a file (not a link) whose name ends in ".go".
bool HoldsGoFile(const std::u16string& folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(ToOsPath(folder.c_str()), entries)) return false;
    // "a.go" counts, a file named just ".go" does not; the compare is case-sensitive.
    for (const FolderEntry& entry : entries)
        if (entry.kind == FileKind::File && entry.name.size() > 3 &&
            entry.name.compare(entry.name.size() - 3, 3, ".go") == 0)
            return true;
    return false;
}

// folder must end in a backslash, since the name is joined on as it is.
bool HoldsGoMod(const std::u16string& folder) {
    FileStatus status;
    return GetLinkStatus(ToOsPath((folder + u"go.mod").c_str()), status) && status.kind == FileKind::File;
}

// Walks the package path's elements below the module folder: null when a folder on the way is missing
// or holds its own go.mod (a nested module), else whether the last one holds a ".go" file.
bool ProvidesPackage(const LocalGoModule& module, const std::u16string& rest) {
    std::u16string folder = std::u16string(module.folder.GetText()) + u'\\';
    std::size_t start = 0;
    // For rest "a/b" the passes check folder a, then b. The bound is <= so that "a/" gets one more
    // pass at start 2, where the empty name refuses it.
    while (start <= rest.size()) {
        const std::size_t slash = rest.find(u'/', start);
        const std::u16string name = rest.substr(start, slash == std::u16string::npos ? slash : slash - start);
        // Refusing the dot names keeps the walk from stepping out of the module folder.
        if (name.empty() || name == u"." || name == u"..") return false;
        folder += name + u'\\';
        FileStatus status;
        if (!GetLinkStatus(ToOsPath(folder.c_str()), status) || status.kind != FileKind::Folder) return false;
        if (HoldsGoMod(folder)) return false;
        if (slash == std::u16string::npos) break;
        start = slash + 1;
    }
    return HoldsGoFile(folder);
}

}  // namespace

// Both go together: with m_visited kept, ScanFolder would turn back at folders seen before and
// their modules would stay out of the list.
void LocalModuleList::Clear() {
    m_visited.Texts().RemoveAll();
    m_modules.clear();
}

// other must be a different list, since this one is emptied first. The copied requirements are
// unresolved, so Resolve has to run on the copy.
void LocalModuleList::CopyFrom(const LocalModuleList& other) {
    Clear();
    for (std::int64_t i = 0; i < other.m_visited.GetCount(); ++i) m_visited.Add(other.m_visited.GetAt(i));
    for (const auto& module : other.m_modules) m_modules.push_back(module->Clone());
}

// True means that the module path is in the list, not that this record was kept: a duplicate that
// loses also returns true.
bool LocalModuleList::AddModule(const WCHAR* folder, ParseModFileFunction parse, const WCHAR* dataFolder,
                                IMessageOuter* sink, CPrgElement* element) {
    auto module = std::make_unique<LocalGoModule>();
    CWString error;
    if (!module->Load(folder, parse, dataFolder, error)) {
        if (sink && !error.IsEmpty()) sink->OutputMessage(element, 3, error.GetText());
        return false;
    }
    LocalGoModule* existing = nullptr;
    const std::int64_t index = FindByPath(module->modulePath.GetText(), &existing);
    if (index < 0) {
        m_modules.push_back(std::move(module));
        return true;
    }
    // Duplicates of different kinds, and those of one non-user kind in different folders, are
    // settled without a message.
    if (sink && existing->kind == module->kind &&
        (module->kind == kUserModule ||
         _wcsicmp(existing->folder.GetText(), module->folder.GetText()) == 0)) {
        CWString newVersion, oldVersion;
        ReportServerMessage(
            sink, element, kPsMsgDuplicateModulePath, ShownPath(module->folder.GetText()).c_str(),
            FormatGoVersion(module->folderVersion, newVersion), ShownPath(existing->folder.GetText()).c_str(),
            FormatGoVersion(existing->folderVersion, oldVersion), module->modulePath.GetText());
    }
    // The version counts before the kind: a shared module at 1.2.0 replaces a user module at
    // 0.0.0. With version and kind equal, the record already listed stays. A winner takes over the
    // index, and the old record is destroyed.
    const int order = CompareGoVersion(module->folderVersion, existing->folderVersion);
    if (order > 0 || (order == 0 && existing->kind < module->kind)) m_modules[index] = std::move(module);
    return true;
}

void LocalModuleList::ScanRoot(const WCHAR* folder, ParseModFileFunction parse, const WCHAR* dataFolder,
                               IMessageOuter* sink, CPrgElement* element) {
    if (!IsAbsolutePath(folder) || !parse) return;
    CWString withBackslash(folder);
    // ScanFolder builds child paths by plain joining and relies on this backslash.
    if (!withBackslash.EndsWithChar(u'\\')) withBackslash.AppendBackslash();
    ScanFolder(withBackslash.GetText(), parse, dataFolder, sink, element);
}

void LocalModuleList::ScanFolder(const WCHAR* folder, ParseModFileFunction parse, const WCHAR* dataFolder,
                                 IMessageOuter* sink, CPrgElement* element) {
    // A folder reached again through another spelling or a parent link counts as visited.
    const std::string osFolder = ToOsPath(folder);
    const std::string real = GetRealPath(osFolder);
    // Turning back here also ends the recursion on folder cycles. m_visited lasts across ScanRoot
    // calls, so a folder below two roots is loaded once, under the spelling that reached it first.
    if (real.empty() || m_visited.Add(FromOsPath(real).c_str()) < 0) return;
    // The result is ignored: the walk goes on below a module too, so nested modules are found.
    AddModule(folder, parse, dataFolder, sink, element);
    std::vector<FolderEntry> entries;
    if (!ListFolder(osFolder, entries)) return;
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::Folder) continue;
        const std::u16string child = folder + FromOsPath(entry.name) + u'\\';
        ScanFolder(child.c_str(), parse, dataFolder, sink, element);
    }
}

void LocalModuleList::Resolve(const GoVersion& sdkVersion, IMessageOuter* sink) {
    CWString required, available;
    FormatGoVersion(sdkVersion, available);
    // Runs from the end, so that erasing entry i shifts only entries already checked.
    for (auto i = static_cast<std::int64_t>(m_modules.size()) - 1; i >= 0; --i) {
        const LocalGoModule& module = *m_modules[i];
        if (CompareGoVersion(module.requiredVersion, sdkVersion) <= 0) continue;
        const int message = module.kind == kSharedUserModule || module.kind == kSharedSystemModule
                                ? kPsMsgModuleNeedsGoVersion
                                : kPsMsgModuleIgnoredForGoVersion;
        ReportServerMessage(sink, nullptr, message, LocalModuleKindName(module.kind),
                            module.modulePath.GetText(), ShownPath(module.folder.GetText()).c_str(),
                            FormatGoVersion(module.requiredVersion, required), available.GetText());
        // Comes after the message, because module refers to the record destroyed here.
        m_modules.erase(m_modules.begin() + i);
    }
    for (const auto& module : m_modules) {
        for (const auto& requirement : module->requirements) {
            LocalGoModule* target = nullptr;
            FindByPath(requirement->modulePath.GetText(), &target);
            // A module never resolves to itself. A target without a version fits whatever is
            // required; otherwise 1.5.0 meets a required 1.4.0 and 1.3.9 does not.
            const bool usable = target && target != module.get() &&
                                (IsZero(target->folderVersion) ||
                                 CompareGoVersion(target->folderVersion, requirement->version) >= 0);
            requirement->resolved = usable ? target : nullptr;
            if (usable) {
                requirement->replacementFolder.Assign(target->folder.GetText());
            } else if (!requirement->replacementFolder.IsEmpty()) {
                CWString version;
                ReportServerMessage(
                    sink, nullptr, kPsMsgInvalidReplaceTarget, LocalModuleKindName(module->kind),
                    module->modulePath.GetText(), ShownPath(module->folder.GetText()).c_str(),
                    requirement->modulePath.GetText(), FormatGoVersion(requirement->version, version),
                    ShownPath(requirement->replacementFolder.GetText()).c_str());
                // After this pass only resolved requirements still have a replacement folder, and
                // it is their target's folder.
                requirement->replacementFolder.Free();
            }
        }
    }
}

// The compare is case-sensitive and a null path is taken as empty. On a miss *module becomes null,
// so callers can test the pointer alone.
std::int64_t LocalModuleList::FindByPath(const WCHAR* modulePath, LocalGoModule** module) const {
    for (std::size_t i = 0; i < m_modules.size(); ++i) {
        if (wcscmp(m_modules[i]->modulePath.GetText(), modulePath ? modulePath : kEmptyText) != 0) continue;
        if (module) *module = m_modules[i].get();
        return static_cast<std::int64_t>(i);
    }
    if (module) *module = nullptr;
    return -1;
}

LocalGoModule* LocalModuleList::FindModuleForPackage(const WCHAR* importPath) const {
    const std::u16string path(importPath ? importPath : kEmptyText);
    for (const auto& module : m_modules) {
        const std::u16string prefix(module->modulePath.GetText());
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        // An exact match settles the search, even with null when the folder has no ".go" file.
        if (path.size() == prefix.size())
            return HoldsGoFile(std::u16string(module->folder.GetText()) + u'\\') ? module.get() : nullptr;
        // The index is in range, as a shorter path failed the compare above. For module "m/a",
        // "m/a/b" leaves "b" to look for, while "m/ab" has no slash here and is passed over. When
        // the folder walk fails the loop goes on, so a nested module is found whatever the list
        // order.
        if (path[prefix.size()] == u'/' && ProvidesPackage(*module, path.substr(prefix.size() + 1)))
            return module.get();
    }
    return nullptr;
}

std::int64_t CollectNonLocalDependencies(const LocalGoModule& module, CUniqueStringArray& result) {
    // Requirements may form cycles; visited, with the start module in it, lets a module be
    // expanded only once.
    std::set<const LocalGoModule*> visited{&module};
    std::vector<const LocalGoModule*> pending{&module};
    CWString text;
    while (!pending.empty()) {
        const LocalGoModule* current = pending.back();
        pending.pop_back();
        for (const auto& requirement : current->requirements) {
            if (requirement->resolved) {
                if (visited.insert(requirement->resolved).second) pending.push_back(requirement->resolved);
                continue;
            }
            text.Assign(requirement->modulePath.GetText());
            if (!IsZero(requirement->version)) {
                CWString version;
                text.Append(u"@v");
                text.Append(FormatGoVersion(requirement->version, version));
            }
            result.Add(text.GetText());
        }
    }
    // result is not emptied at the start, so the count includes texts the caller already had in
    // it.
    return result.GetCount();
}
