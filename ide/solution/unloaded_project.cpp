// Unloaded projects: the reference kept as it was read and written back unchanged.
#include "ide/solution/unloaded_project.h"

#include "base/file_path.h"
#include "base/file_name_parts.h"
#include "base/name_rules.h"
#include "base/text_property_table.h"
#include "port/wide_crt.h"

namespace {

constexpr WCHAR kProjectFileKey[] = u"project_file_name";

// The first index whose key may start with head: in a sorted store the keys under it form one run
// from its lower bound, in the others every entry has to be looked at.
std::int64_t FirstCandidate(const CTableStore& store, const WCHAR* head) {
    if (store.GetKind() != CTableStore::kSorted) return 0;
    std::int64_t low = 0, high = store.GetCount();
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (wcscmp(store.GetKeyAt(middle), head) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

CQUnloadedProject::CQUnloadedProject(CQSolution* solution, CQFilter* parent, const WCHAR* prefix,
                                     const CTextPropertyTable& table, const WCHAR* baseFolder,
                                     const WCHAR* reason)
    : CQProject(solution, parent), m_baseFolder(baseFolder), m_reason(reason) {
    CWString head(prefix);
    head.AddChar(u'.');
    const CTableStore& store = *table.GetStore();
    const bool sorted = store.GetKind() == CTableStore::kSorted;
    for (std::int64_t i = FirstCandidate(store, head.GetText()), n = store.GetCount(); i < n; ++i) {
        const WCHAR* key = store.GetKeyAt(i);
        if (wcsncmp(key, head.GetText(), static_cast<std::size_t>(head.GetLength())) == 0)
            m_reference.Set(key + head.GetLength(), store.GetValueAt(i));
        else if (sorted)
            break;
    }
    const std::int64_t fileIndex = m_reference.FindLast(kProjectFileKey);
    CWString file, title;
    if (fileIndex >= 0) ResolveReferencePath(m_reference.GetValueAt(fileIndex), baseFolder, file);
    SetProjectFilePath(file.GetText());
    const std::int64_t orderIndex = m_reference.FindLast(u"build_order");
    if (orderIndex >= 0) SetBuildOrder(_wtoi(m_reference.GetValueAt(orderIndex)));
    // The name lives in the unread project file; the file's title stands in for it.
    GetFileTitle(file.GetText(), title);
    SetName(IsValidName(title.GetText()) ? title.GetText() : kDefaultName);
}

bool CQUnloadedProject::SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                                    CWString*) const {
    const bool sameBase = _wcsicmp(baseFolder ? baseFolder : kEmptyText, m_baseFolder.GetText()) == 0;
    CWString key, relative;
    for (std::int64_t i = 0, n = m_reference.GetCount(); i < n; ++i) {
        const WCHAR* name = m_reference.GetKeyAt(i);
        const WCHAR* value = m_reference.GetValueAt(i);
        if (!sameBase && wcscmp(name, kProjectFileKey) == 0 && !IsEmptyText(GetProjectFilePath()))
            value = MakeRelativeFilePath(baseFolder, GetProjectFilePath(), relative);
        key.Assign(prefix);
        key.AddChar(u'.');
        key.Append(name);
        table.GetStore()->Set(key.GetText(), value);
    }
    return true;
}
