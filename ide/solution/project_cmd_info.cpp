// Reading and writing the remembered custom-command confirmations.
#include "ide/solution/project_cmd_info.h"

#include "base/folder_files.h"
#include "base/safe_file_save.h"

namespace {

bool HasOnlyEmptyFields(const WCHAR* value) {
    // A null value ends the loop at once and counts as empty, as "##" does; "#a#" does not.
    for (const WCHAR* p = value; p && *p; ++p)
        if (*p != u'#') return false;
    return true;
}

}  // namespace

bool CProjectCmdInfo::Load(const WCHAR* path) {
    m_paths.RemoveAll();
    m_values.RemoveAll();
    CWString text;
    if (!text.LoadUtf16File(path, false)) return false;
    CMTextArray items;
    const std::int64_t count = SplitText(text.GetText(), items, u"|\n", true, true);
    // An odd count means paths and values no longer pair up, so nothing is taken; the file itself
    // was read, so the result is still true.
    if (count % 2 != 0) return true;
    for (std::int64_t i = 0; i < count; i += 2) {
        const WCHAR* project = items.GetAt(i);
        if (m_paths.Find(project) >= 0 || !PathExists(project)) continue;
        Set(project, items.GetAt(i + 1));
    }
    return true;
}

bool CProjectCmdInfo::Save(const WCHAR* path) const {
    CWString text;
    text.AddChar(0xFEFF);
    for (std::int64_t i = 0; i < m_paths.GetCount(); ++i)
        text.AppendFormat(u"%s|%s\r\n", m_paths.GetAt(i), m_values.GetAt(i));
    // The length counts 16-bit units, the mark included, hence twice as many bytes.
    return SaveBytesToFileSafely(path, text.GetText(), text.GetLength() * 2);
}

const WCHAR* CProjectCmdInfo::Get(const WCHAR* projectFile) const {
    const std::int64_t index = m_paths.Find(projectFile);
    return index >= 0 ? m_values.GetAt(index) : kEmptyText;
}

void CProjectCmdInfo::Set(const WCHAR* projectFile, const WCHAR* value) {
    if (IsEmptyText(projectFile)) return;
    const std::int64_t index = m_paths.Find(projectFile);
    // Such a value is not stored: an empty one would be written as "path|", and Load, which drops
    // empty items, would take the next path for its value.
    if (HasOnlyEmptyFields(value)) {
        if (index >= 0) {
            // Both arrays lose the same index, which keeps each path beside its value.
            m_paths.FreeRange(index, 1);
            m_values.FreeRange(index, 1);
        }
    } else if (index >= 0) {
        m_values.SetAt(index, value);
    } else {
        m_paths.Add(projectFile);
        m_values.Add(value);
    }
}
