// The sorted document files of a search.
#include "ide/documents/search_doc_list.h"

#include <algorithm>

#include "ide/solution/q_filter.h"
#include "ide/solution/solution_host.h"
#include "port/wide_crt.h"

// Gathers the document paths below a filter, then sorts them and drops repeats. The plug-ins
// folder is passed along as the one to leave out, or null when system libraries are wanted or no
// such folder is set.
std::vector<std::u16string> CollectSearchDocFiles(const CQFilter& root, bool includeSystemLibraries) {
    std::vector<std::u16string> paths;
    const WCHAR* plugins = GetSolutionPluginsFolder();
    root.CollectDocFiles([&paths](const WCHAR* path) { paths.emplace_back(path); },
                         includeSystemLibraries || IsEmptyText(plugins) ? nullptr : plugins);
    const auto less = [](const std::u16string& a, const std::u16string& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    };
    const auto same = [](const std::u16string& a, const std::u16string& b) {
        return _wcsicmp(a.c_str(), b.c_str()) == 0;
    };
    std::sort(paths.begin(), paths.end(), less);
    // unique removes only neighbouring equals, so the sort must come first and both must ignore
    // case alike.
    paths.erase(std::unique(paths.begin(), paths.end(), same), paths.end());
    return paths;
}
