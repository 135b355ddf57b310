/*
 * Decides whether a library may be loaded, asking the user when its location does not settle the
 * matter. The path is resolved first, and that resolved form is used both for the folder
 * comparison and as the key of remembered answers. Answers live in two process-wide sets, so every
 * caller shares them until they are cleared.
 */
#include "editor/library_trust.h"

#include <set>
#include <string>

#include "editor/document/ne_com_lib_plugin.h"
#include "plugin_api/owner_interfaces.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "ui/message_box.h"

namespace {

// Answers given during this run, by the library's resolved system path.
std::set<std::string>& AllowedLibraries() {
    static std::set<std::string> allowed;
    return allowed;
}
std::set<std::string>& RefusedLibraries() {
    static std::set<std::string> refused;
    return refused;
}

// The resolved system path; for a path that does not exist (which cannot load anyway) its own form.
std::string ResolvedOsPath(const WCHAR* path) {
    const std::string os = ToOsPath(path);
    std::string real = GetRealPath(os);
    // The fallback keeps the key non-empty, so an answer about an unresolvable path is remembered
    // too.
    return real.empty() ? os : real;
}

// The library lies in the folder or below it (whole path components compared).
bool IsBelowFolder(const std::string& library, const CWString& folder) {
    // An unset folder matches nothing.
    if (folder.IsEmpty()) return false;
    std::string root = GetRealPath(ToOsPath(folder.GetText()));
    if (root.empty()) return false;
    // The closing slash makes the comparison stop at a component boundary: without it "/a/plug"
    // would also match "/a/plugins/x.so".
    if (root.back() != '/') root += '/';
    return library.size() > root.size() && library.compare(0, root.size(), root) == 0;
}

}  // namespace

LibraryTrustFolders GetLibraryTrustFolders() {
    LibraryTrustFolders folders;
    IComPluginOwner* owner = GetNEPluginOwner();
    if (!owner) return folders;
    WCHAR buffer[kIdePathUnits];
    folders.installPlugins.Assign(owner->GetIdePath(kPathPlugins, buffer, nullptr));
    folders.userPlugins.Assign(owner->GetIdePath(kPathUserPluginData, buffer, nullptr));
    return folders;
}

// The order matters: folders, then earlier answers, then the question. Libraries in the plug-in
// folders are never entered in the sets.
bool IsLibraryLoadAllowed(const WCHAR* path, const LibraryTrustFolders& folders, wxWindow* owner) {
    if (!path || !*path) return false;
    const std::string library = ResolvedOsPath(path);
    if (IsBelowFolder(library, folders.installPlugins) || IsBelowFolder(library, folders.userPlugins)) return true;
    if (AllowedLibraries().count(library)) return true;
    if (RefusedLibraries().count(library)) return false;
    const std::u16string shown = ToOsPathText(path);
    // Reached only for a library in neither set. A refusal is stored like a consent, so the same
    // library is not asked about again.
    const bool yes = AskYesNoDefaultNo(owner,
                                       u"文档要求载入集成开发环境插件目录以外的库文件\"%s\"来编辑属性值,"
                                       u"该库将在本程序中运行.\n请确认此库文件可以信任.是否载入?",
                                       shown.c_str());
    (yes ? AllowedLibraries() : RefusedLibraries()).insert(library);
    return yes;
}

// Both sets must be emptied together; otherwise one kind of answer would survive.
void ForgetLibraryTrustAnswers() {
    AllowedLibraries().clear();
    RefusedLibraries().clear();
}
