// The component-program dialog's state and checks without a window: the documents with their check
// and enable states, the syntax-check choice of a project, the output folder and the merge path, and
// the three values remembered while the IDE runs.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

class CAppMessages;
class CComQDocument;
class CQFilter;

class CComponentProgramsForm {
public:
    // The list control, which gets the focus after a refusal.
    static constexpr int kListControl = 2166;

    CComponentProgramsForm(CAppMessages& messages, std::vector<CComQDocument*> documents, CQFilter* project);

    // Remembered while the IDE runs: the syntax-check choice, the last output folder and merge path.
    static bool& RememberedSyntaxCheck();
    static CWString& RememberedFolder();
    static CWString& RememberedMergePath();

    std::int64_t GetCount() const { return std::int64_t(m_documents.size()); }
    // The document's path; the empty text for a document without one.
    const WCHAR* GetItemText(std::int64_t index) const;
    bool IsChecked(std::int64_t index) const { return m_checked[std::size_t(index)]; }
    void SetChecked(std::int64_t index, bool checked);
    void CheckAll(bool checked);
    // The syntax-check box shows only with a project; with the choice on, every document is generated
    // after the build, so the list and the folder are disabled and every item checked.
    bool HasSyntaxCheckBox() const { return m_project != nullptr; }
    bool IsSyntaxCheckOn() const { return m_project && RememberedSyntaxCheck(); }
    void SetSyntaxCheck(bool on);
    bool AreControlsEnabled() const { return !IsSyntaxCheckOn(); }
    bool IsMergeEnabled() const { return AreControlsEnabled() && m_documents.size() >= 2; }

    // "生成(&O)": at least one checked item (else a box, false); the trimmed folder becomes the returned
    // and the remembered folder, the chosen documents the checked ones, and the merge path is emptied.
    bool Generate(const WCHAR* folder);
    // "合并生成(&M)" before its file dialog: at least two checked items, else a box and false.
    bool CanMerge();
    // After the file dialog's OK: the chosen documents and the merge path (also remembered).
    void AcceptMerge(const WCHAR* path);

    const std::vector<CComQDocument*>& GetChosen() const { return m_chosen; }
    const CWString& GetFolder() const { return m_folder; }
    const CWString& GetMergePath() const { return m_mergePath; }
    CQFilter* GetProject() const { return m_project; }

private:
    void TakeChecked();
    std::int64_t CountChecked() const;

    CAppMessages& m_messages;
    std::vector<CComQDocument*> m_documents;
    std::vector<bool> m_checked;
    CQFilter* m_project;
    std::vector<CComQDocument*> m_chosen;
    CWString m_folder, m_mergePath;
};
