// One sort per written file instead of a sorted insertion per key, and the save through the host.
#include "ide/solution/table_file.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

#include "ide/shell/ide_messages.h"
#include "ide/solution/solution_host.h"
#include "port/file_sync.h"
#include "port/os_path.h"

void SortTableInto(const CTableStore& from, CSortedTextPropertyTable& to) {
    std::vector<std::int64_t> order(static_cast<std::size_t>(from.GetCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int64_t a, std::int64_t b) {
        return std::u16string_view(from.GetKeyAt(a)) < std::u16string_view(from.GetKeyAt(b));
    });
    CTableStore& store = *to.GetStore();
    store.RemoveAll();
    // Each key goes after the last one, so every insertion lands at the end.
    for (std::int64_t index : order) store.Set(from.GetKeyAt(index), from.GetValueAt(index));
}

bool LoadTableFile(CTextPropertyTable& table, const WCHAR* path, CWString* error) {
    std::int64_t limitLine = 0;
    if (table.LoadFile(path, &limitLine)) return true;
    if (limitLine > 0) AppendIdeMessageLine(error, kMsgTableFileTooCostly, path, static_cast<int>(limitLine));
    return false;
}

bool SaveSortedTableFile(const CTextPropertyTable& table, const WCHAR* path) {
    ISolutionHost* host = GetSolutionHost();
    if (!host) return false;
    CSortedTextPropertyTable sorted;
    SortTableInto(*table.GetStore(), sorted);
    return host->SaveTableFile(sorted, path);
}

bool IsReadOnlyTargetFile(const WCHAR* path) { return !IsEmptyText(path) && IsReadOnlyFile(ToOsPath(path)); }
