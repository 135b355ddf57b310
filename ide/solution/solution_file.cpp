// Solution files (".qsln"): the format version, the name, the options and the tree with references
// to the project files; creating, saving, loading and closing a solution, and its history file.
#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/name_rules.h"
#include <vector>

#include "base/text_property_table.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "ide/solution/table_file.h"

namespace {

// Writes a solution into a text property table and reads it back, with the tree and the options
// under separate key prefixes that saving and loading must share. SaveToFile and LoadFromFile do
// the work and report through an error string; CreateWithMessage, Save and Open collect that text
// and show it in a box through the solution host. A successful save clears the modified flag, and
// Open sets it when loading reported something.
constexpr WCHAR kRootPrefix[] = u"root_filter";
constexpr WCHAR kSettingsPrefix[] = u"property";

template <typename... A>
void ShowBox(int kind, int number, const A&... args) {
    // Without a host the message is dropped, and callers learn of a failure only from their return
    // value.
    if (ISolutionHost* host = GetSolutionHost()) {
        CWString text;
        host->ShowMessageBox(kind, FormatIdeMessage(text, number, args...));
    }
}

}  // namespace

void CQSolution::AppendUnloadedReasons(CWString& out) const {
    std::vector<CQFilter*> projects;
    m_root.CollectChildren(projects, CQFilter::kKindProject, false);
    // The cast relies on the kKindProject filter in the call above.
    for (const CQFilter* filter : projects)
        out.Append(static_cast<const CQProject*>(filter)->GetUnloadedReason());
}

const WCHAR* MakeSolutionHistoryPath(const WCHAR* solutionPath, CWString& out) {
    return ReplaceFileExt(out, solutionPath, u"qhistory");
}

void CQSolution::SetPath(const WCHAR* path) { MakeFullPath(path, m_path); }

// Ends the debug session first, while the path, options and tree are still in place. The options
// become a new object, so pointers to the old ones do not outlive a reset.
void CQSolution::Reset() {
    EndDebugSession();
    m_modified = 0;
    m_path.Free();
    m_name.Free();
    m_settings = std::make_unique<CQSolutionSetting>(this);
    m_root.Clear();
}

bool CQSolution::Create(const WCHAR* name, const WCHAR* path, CWString* error) {
    // Tested before Reset, so a bad name or path leaves the current content alone.
    if (!IsValidName(name) || IsEmptyText(path)) return false;
    Reset();
    m_name.Assign(name);
    SetPath(path);
    // Set ahead of the save, so that a new solution whose file could not be written still counts
    // as modified; SaveToFile clears it on success.
    m_modified = 1;
    return SaveToFile(path, nullptr, error);
}

bool CQSolution::CreateWithMessage(const WCHAR* name, const WCHAR* path, bool silent) {
    CWString messages;
    if (Create(name, path, silent ? nullptr : &messages)) return true;
    // Create refuses a null name or path, and the message then shows it as empty text.
    const WCHAR* shownName = name ? name : kEmptyText;
    const WCHAR* shownPath = path ? path : kEmptyText;
    if (silent) return false;
    // Some failures, such as an invalid name, add no text; the plain message covers them.
    if (messages.IsEmpty())
        ShowBox(ISolutionHost::kBoxError, kMsgSolutionCreateFailedPlain, shownName, shownPath);
    else
        ShowBox(ISolutionHost::kBoxError, kMsgSolutionCreateFailed, shownName, shownPath, messages.GetText());
    return false;
}

bool CQSolution::SaveToFile(const WCHAR* path, const CTextPropertyTable* history, CWString* error) {
    if (IsEmptyText(path)) return false;
    if (IsReadOnlyTargetFile(path)) {
        AppendIdeMessageLine(error, kMsgSaveReadOnly, path);
        return false;
    }
    CNotSortedTextPropertyTable table;
    CTableStore& store = *table.GetStore();
    // LoadFromFile accepts only this version, so both places must change together.
    store.Set(u"doc_format_version", u"1");
    store.Set(u"name", m_name.GetText());
    m_settings->SaveToTable(kSettingsPrefix, table, true);
    CWString base;
    ExtractFolderPath(path, base);
    // The tree goes into the table first; when that fails, no file is written, and m_path and
    // m_modified stay as they were.
    if (!m_root.SaveToTable(kRootPrefix, table, base.GetText(), error) || !SaveSortedTableFile(table, path))
        return false;
    // Compares pointers, not text: a caller that passes m_path's own buffer must not have SetPath
    // read from the string it is writing.
    if (path != m_path.GetText()) SetPath(path);
    // The history file is named after m_path, which by now is the saved file. Its outcome has no
    // part in the return value.
    if (history) {
        CWString historyPath;
        history->SaveFile(MakeSolutionHistoryPath(m_path.GetText(), historyPath));
    }
    m_modified = 0;
    return true;
}

bool CQSolution::Save(const WCHAR* path, const CTextPropertyTable* history, bool silent) {
    CWString messages;
    if (SaveToFile(path, history, silent ? nullptr : &messages)) return true;
    if (silent) return false;
    const WCHAR* shownPath = path ? path : kEmptyText;
    if (messages.IsEmpty())
        ShowBox(ISolutionHost::kBoxError, kMsgSolutionSaveFailedPlain, GetName(), shownPath);
    else
        ShowBox(ISolutionHost::kBoxError, kMsgSolutionSaveFailed, GetName(), shownPath, messages.GetText());
    return false;
}

bool CQSolution::LoadFromFile(const WCHAR* path, CTextPropertyTable* history, CWString* error) {
    CSortedTextPropertyTable table;
    if (IsEmptyText(path) || !LoadTableFile(table, path, error)) return false;
    const WCHAR* name = table.GetValue(u"name", kEmptyText);
    // A missing version reads as 0 and is refused like any other number but 1.
    if (table.GetInt(u"doc_format_version", 0) != 1 || !IsValidName(name)) return false;
    // Read apart, so that a failure leaves the open solution as it was.
    CQFilter loaded(u"root", nullptr);
    CWString base, messages;
    ExtractFolderPath(path, base);
    const bool read = loaded.LoadFromTable(kRootPrefix, table, this, base.GetText(), &messages);
    // Passed on after a successful read too, because Open takes this text as the sign that
    // something was dropped.
    if (error) error->Append(messages.GetText());
    if (!read) return false;
    const CWString loadedPath(path);  // path may be this solution's own path, which Reset frees
    Reset();
    SetPath(loadedPath.GetText());
    m_root.SwapContents(loaded);
    m_name.Assign(name);
    m_settings->LoadFromTable(kSettingsPrefix, table);
    // Has to follow the swap, since the stored name is looked up in the new tree. A name that
    // matches no project there is replaced by the first project's name, or emptied if there is
    // none.
    m_settings->ValidateActiveProject();
    if (history) {
        CWString historyPath;
        history->LoadFile(MakeSolutionHistoryPath(m_path.GetText(), historyPath));
    }
    return true;
}

bool CQSolution::Open(const WCHAR* path, CTextPropertyTable* history, bool silent) {
    // A copy, because path may point into m_path, which Reset frees during loading, and the boxes
    // below still need the text.
    const CWString shownPath(path);
    CWString messages;
    ISolutionHost* host = silent ? nullptr : GetSolutionHost();
    if (host) {
        CWString status;
        host->BeginWait(FormatIdeMessage(status, kMsgSolutionLoading, shownPath.GetText()));
    }
    const bool loaded = LoadFromFile(shownPath.GetText(), history, &messages);
    // Ends the wait on failure as well, and before a box can open.
    if (host) host->EndWait();
    // What was dropped is gone from the tree: the file must be written again without it. Unloaded
    // projects keep their references as they were, so their messages (shown as well) change nothing.
    if (loaded && !messages.IsEmpty()) m_modified = 1;
    if (loaded) AppendUnloadedReasons(messages);
    // A silent caller gets false for any message, unloaded projects included, although the
    // solution has then been replaced by the loaded one.
    if (silent) return loaded && messages.IsEmpty();
    if (loaded && !messages.IsEmpty())
        ShowBox(ISolutionHost::kBoxWarning, kMsgSolutionLoadWarnings, shownPath.GetText(),
                messages.GetText());
    else if (!loaded && !messages.IsEmpty())
        ShowBox(ISolutionHost::kBoxError, kMsgSolutionLoadFailed, shownPath.GetText(), messages.GetText());
    else if (!loaded)
        ShowBox(ISolutionHost::kBoxError, kMsgSolutionLoadFailedPlain, shownPath.GetText());
    return loaded;
}
