// The component-program dialog's state and checks.
#include "ide/doctools/component_programs_form.h"

#include <algorithm>

#include "ide/shell/app_messages.h"
#include "plugin_api/com_q_document.h"

// Keeps one check flag per document, in a vector parallel to the documents and all set at the
// start, and turns the flags into the chosen list when the user generates or merges. The
// syntax-check choice counts only with a project and, while on, locks the flags. That choice, the
// folder and the merge path sit in function-local statics, so they outlast a form and the next one
// sees them.
CComponentProgramsForm::CComponentProgramsForm(CAppMessages& messages, std::vector<CComQDocument*> documents,
                                               CQFilter* project)
    : m_messages(messages),
      m_documents(std::move(documents)),
      m_checked(m_documents.size(), true),
      m_project(project) {}

bool& CComponentProgramsForm::RememberedSyntaxCheck() {
    static bool on = false;
    return on;
}

CWString& CComponentProgramsForm::RememberedFolder() {
    static CWString folder;
    return folder;
}

CWString& CComponentProgramsForm::RememberedMergePath() {
    static CWString path;
    return path;
}

const WCHAR* CComponentProgramsForm::GetItemText(std::int64_t index) const {
    return m_documents[std::size_t(index)]->path.GetText();
}

void CComponentProgramsForm::SetChecked(std::int64_t index, bool checked) {
    if (AreControlsEnabled()) m_checked[std::size_t(index)] = checked;
}

void CComponentProgramsForm::CheckAll(bool checked) {
    if (AreControlsEnabled()) std::fill(m_checked.begin(), m_checked.end(), checked);
}

// Fills the flags directly, since CheckAll does nothing once the choice is on. Turning the choice
// off leaves every item checked.
void CComponentProgramsForm::SetSyntaxCheck(bool on) {
    if (!m_project) return;
    RememberedSyntaxCheck() = on;
    if (on) std::fill(m_checked.begin(), m_checked.end(), true);
}

std::int64_t CComponentProgramsForm::CountChecked() const {
    return std::count(m_checked.begin(), m_checked.end(), true);
}

// Rebuilds the list in document order; without the clearing, a second run would add the same
// documents again.
void CComponentProgramsForm::TakeChecked() {
    m_chosen.clear();
    for (std::size_t i = 0; i < m_documents.size(); ++i)
        if (m_checked[i]) m_chosen.push_back(m_documents[i]);
}

bool CComponentProgramsForm::Generate(const WCHAR* folder) {
    if (CountChecked() < 1) {
        m_messages.ShowErrorBox(kMsgConvNoneChecked);
        return false;
    }
    m_folder.Assign(folder ? folder : u"");
    m_folder.Trim();
    RememberedFolder().Assign(m_folder.GetText());
    // A path from an earlier AcceptMerge must not stay beside a result that is no merge.
    m_mergePath.Assign(u"");
    TakeChecked();
    return true;
}

bool CComponentProgramsForm::CanMerge() {
    if (!IsMergeEnabled()) return false;
    if (CountChecked() >= 2) return true;
    m_messages.ShowErrorBox(kMsgCompNeedTwo);
    return false;
}

void CComponentProgramsForm::AcceptMerge(const WCHAR* path) {
    TakeChecked();
    m_mergePath.Assign(path ? path : u"");
    RememberedMergePath().Assign(m_mergePath.GetText());
}
