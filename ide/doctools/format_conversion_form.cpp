// The program-format conversion dialog's state and checks.
#include "ide/doctools/format_conversion_form.h"

#include "base/folder_files.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/doctools/format_conversion.h"
#include "ide/shell/app_messages.h"

// Keeps the document list behind the conversion dialog and decides what may be converted. Paths
// and check marks sit in two parallel vectors, so each change to one needs the same change to the
// other. The method decides which paths count as matching; documents enter through the
// constructor, AddFiles or AddFolder, and Generate collects the checked ones into the result.
CFormatConversionForm::CFormatConversionForm(CAppMessages& messages, const CMTextArray& files, int method)
    : m_messages(messages), m_method(method) {
    for (std::int64_t i = 0; i < files.GetCount(); ++i) {
        m_items.emplace_back(files.GetAt(i));
        m_checked.push_back(MatchesMethod(files.GetAt(i), method));
    }
}

CWString& CFormatConversionForm::RememberedFolder() {
    // One string for all forms, so a new dialog starts with the folder of the last accepted one.
    static CWString folder;
    return folder;
}

void CFormatConversionForm::SetMethod(int method) {
    m_method = method;
    // With no valid method nothing matches, so all marks are cleared.
    for (std::size_t i = 0; i < m_items.size(); ++i) m_checked[i] = MatchesMethod(m_items[i].c_str(), method);
}

void CFormatConversionForm::CheckMatching() {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (MatchesMethod(m_items[i].c_str(), m_method)) m_checked[i] = true;
}

void CFormatConversionForm::UncheckAll() { m_checked.assign(m_items.size(), false); }

void CFormatConversionForm::Clear() {
    m_items.clear();
    m_checked.clear();
}

bool CFormatConversionForm::CanAdd() {
    if (GetMethodSourceExt(m_method)) return true;
    m_messages.ShowErrorBox(kMsgConvNoMethod);
    return false;
}

// The scan of m_items also sees paths appended earlier in this call, so "C:\a.q" followed by
// "c:\A.Q" adds one entry and returns 1.
std::int64_t CFormatConversionForm::AddFiles(const std::vector<std::u16string>& paths) {
    std::int64_t added = 0;
    for (const std::u16string& path : paths) {
        if (path.empty()) continue;
        bool listed = false;
        for (const std::u16string& item : m_items)
            if (IsSameTextNoCase(item.c_str(), path.c_str())) {
                listed = true;
                break;
            }
        if (listed) continue;
        m_items.push_back(path);
        m_checked.push_back(MatchesMethod(path.c_str(), m_method));
        ++added;
    }
    return added;
}

std::int64_t CFormatConversionForm::AddFolder(const WCHAR* folder) {
    // Returns 0 silently; the box for a missing method comes from CanAdd, to be called first.
    if (!GetMethodSourceExt(m_method) || IsEmptyText(folder)) return 0;
    CMTextArray files;
    CWString root(folder);
    EnsureTrailingBackslash(root);
    ListFolderFilesByExt(root.GetText(), true, GetMethodSourceExt(m_method), files);
    std::vector<std::u16string> paths;
    for (std::int64_t i = 0; i < files.GetCount(); ++i) paths.emplace_back(files.GetAt(i));
    // Goes through AddFiles so that files already listed are not added twice.
    return AddFiles(paths);
}

int CFormatConversionForm::Generate(const WCHAR* outputFolder) {
    // The form can be asked again after a refusal, so results of the earlier try must go.
    m_result.RemoveAll();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The user can tick a document of another kind by hand; its mark is dropped here, before
        // collecting.
        if (!MatchesMethod(m_items[i].c_str(), m_method)) m_checked[i] = false;
        if (m_checked[i]) m_result.Add(m_items[i].c_str());
    }
    if (m_result.GetCount() == 0) {
        m_messages.ShowErrorBox(kMsgConvNoneChecked);
        return kListControl;
    }
    if (!GetMethodSourceExt(m_method)) {
        m_messages.ShowErrorBox(kMsgConvNoMethod);
        m_method = -1;
        return kMethodBox;
    }
    CWString folder(outputFolder ? outputFolder : u"");
    folder.Trim();
    // Reached only on success, so a refused try keeps the old folder. A blank entry is remembered
    // as empty.
    RememberedFolder().Assign(folder.GetText());
    return 0;
}
