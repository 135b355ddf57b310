// Opening and closing the IDE's solution.
#include "ide/shell/solution_session.h"

#include <wx/defs.h>

#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/text_property_table.h"
#include "base/text_search.h"
#include "ide/build/project_builder.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_project.h"
#include "ide/solution/solution_host.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

// Replaces the open solution by another and takes the old one down in a fixed order: questions and
// saves first, then the session, then documents and solution. Opening goes through CloseSolution,
// and a project file without a solution first gets one written to disk, which then opens the same
// way. Whether m_documents is set decides the manner: with it the session is kept and questions
// can be asked, without it saving is quiet and failures only show in the result. In the closing
// methods a false return stops the close, while the failed flag lets it go on and turns the final
// result false.
bool CSolutionSession::OpenSolution(const WCHAR* path) {
    if (IsEmptyText(path)) return false;
    CWString full;
    MakeFullPath(path, full);
    CQSolution& solution = m_host.Solution();
    // The comparison needs the full path, so that a relative path to the open solution is
    // recognised and not loaded a second time.
    if (_wcsicmp(full.GetText(), solution.GetPath()) == 0) return true;
    if (!PathExists(full.GetText())) {
        m_messages.ShowErrorBox(kMsgDocFileNotFound, full.GetText());
        return false;
    }
    // The user's choice to stop is no error, so it gives true; false is left for a bad path or a
    // failed load.
    if (IsOpenElsewhere(full.GetText())) return true;
    if (!CloseSolution(false)) return true;
    CNotSortedTextPropertyTable session;
    // The previous solution is closed by now, so a failed load does not bring it back.
    if (!solution.Open(full.GetText(), &session, false)) return false;
    RequestSolutionTreeRebuild(3);
    if (m_documents) {
        // Reached only after a successful load, so a file that fails to open does not enter the
        // recent list.
        m_documents->Recent().AddSolution(full.GetText());
        m_documents->RestoreSession(session);
    }
    return true;
}

// Yes brings the other instance forward and Cancel opens nothing: both end the opening here.
bool CSolutionSession::IsOpenElsewhere(const WCHAR* path) {
    // 0 stands for no other instance and is also the answer when no instances were set.
    const int other = m_instances ? m_instances->FindWithSolution(path) : 0;
    if (other == 0) return false;
    const int answer = m_messages.AskYesNoCancel(kMsgAskSolutionOpenElsewhere, path);
    if (answer == wxID_YES) m_instances->Activate(other);
    return answer != wxID_NO;
}

bool CSolutionSession::OpenProjectOrSolutionFile(const WCHAR* path) {
    if (IsEmptyText(path)) return false;
    if (EndsWithNoCase(path, u".qsln")) return OpenSolution(path);
    if (!EndsWithNoCase(path, u".qprj")) {
        const WCHAR* dot = wcsrchr(path, u'.');
        // A path without any dot gives the message an empty extension.
        m_messages.ShowErrorBox(kMsgOpenNotSolutionFile, path, dot ? dot : u"");
        return false;
    }
    CWString full;
    MakeFullPath(path, full);
    if (!PathExists(full.GetText())) {
        m_messages.ShowErrorBox(kMsgOpenProjectNotFound, full.GetText());
        return false;
    }
    return OpenLoneProject(full.GetText());
}

// The solution is named after the project file (up to its first "."), "package" when that is no valid
// solution name.
bool CSolutionSession::OpenLoneProject(const WCHAR* projectPath) {
    constexpr std::int64_t kMaxSolutionName = 64;
    const WCHAR* slash = wcsrchr(projectPath, u'\\');
    const WCHAR* fileName = slash ? slash + 1 : projectPath;
    const WCHAR* dot = wcschr(fileName, u'.');
    CWString name, solutionPath;
    // For "C:\work\tool.v2.qprj" fileName is "tool.v2.qprj", the first dot is at 4 and the name
    // becomes "tool"; the solution path is then "C:\work\tool.qsln".
    name.AssignN(fileName, dot ? dot - fileName : WideLength(fileName));
    if (!IsValidName(name.GetText()) || name.GetLength() > kMaxSolutionName) name.Assign(u"package");
    // The length runs up to fileName and so includes the last backslash; a bare file name gives an
    // empty folder part.
    solutionPath.AssignN(projectPath, fileName - projectPath);
    solutionPath.Append(name.GetText());
    solutionPath.Append(u".qsln");
    if (!m_messages.AskYesNoDefaultNo(kMsgAskCreateSolutionForProject, projectPath, solutionPath.GetText()))
        return false;
    if (PathExists(solutionPath.GetText()) &&
        !m_messages.AskYesNoDefaultNo(kMsgAskOverwriteSolution, solutionPath.GetText()))
        return false;
    {
        // The solution made here is separate from the host's and only serves to write the file;
        // the block ends its life before OpenSolution reads that file.
        CQSolution made;
        CWString error;
        if (!made.Create(name.GetText(), solutionPath.GetText(), &error)) {
            m_messages.ShowErrorBox(kMsgSolutionSaveFailed, name.GetText(), solutionPath.GetText(), error.GetText());
            return false;
        }
        auto* project = new CQDummyProject(&made, &made.Root());
        project->SetProjectFilePath(projectPath);
        made.Root().AppendChild(project);
        if (!made.SaveToFile(solutionPath.GetText(), nullptr, &error)) {
            m_messages.ShowErrorBox(kMsgSolutionSaveFailed, name.GetText(), solutionPath.GetText(), error.GetText());
            return false;
        }
    }
    // The new file is on disk by now and stays there even if the user then refuses to close the
    // current solution.
    return OpenSolution(solutionPath.GetText());
}

bool CSolutionSession::SaveSolutionAndSession(const WCHAR* path, bool quiet) {
    CNotSortedTextPropertyTable session;
    if (m_documents) m_documents->WriteSession(session);
    // Without documents null is passed instead of the empty table, which would look like a session
    // with nothing open.
    return m_host.Solution().Save(path, m_documents ? &session : nullptr, quiet);
}

// Saves, writes the session and then closes everything. Once the questions are passed the close is
// carried through, so a false result can also mean that all is closed but something was not saved.
bool CSolutionSession::CloseSolution(bool unattended) {
    CQSolution& solution = m_host.Solution();
    const bool open = !IsEmptyText(solution.GetPath());
    if (!open && (!m_documents || m_documents->Template().Documents().empty())) return true;
    // An unattended close does not stop for a running build.
    if (!unattended && m_builder.IsBuilding()) {
        m_messages.ShowErrorBox(kMsgBuildBusy);
        return false;
    }
    bool saved = false, failed = false;
    if (!SaveForClose(unattended, saved, failed)) return false;
    // Without windows an unchanged solution is not written: its files stay exactly as they were read.
    if (open && !saved && m_documents && !SaveSolutionAndSession(solution.GetPath(), true)) {
        m_messages.OutputMessage(kMsgSolutionNotSavedOnClose, solution.GetName());
        // With a user present the message is enough; only unattended does this failure change the
        // result.
        failed = failed || unattended;
    }
    CloseEverything();
    return !failed;
}

// Questions are asked only on a display and not unattended; a save that fails without a question fails
// the close's result.
bool CSolutionSession::SaveForClose(bool unattended, bool& saved, bool& failed) {
    CQSolution& solution = m_host.Solution();
    const bool open = !IsEmptyText(solution.GetPath());
    const bool ask = m_documents && !unattended;
    const bool documentsModified = m_documents && m_documents->IsAnyDocumentModified();
    // With nothing modified there is no save question, but closing during debugging is still
    // confirmed, and documents flagged by their plug-in are still saved.
    if (!solution.IsModified() && !documentsModified) {
        if (ask && open && !solution.DebugProjectName().IsEmpty() &&
            !m_messages.AskYesNoDefaultNo(kMsgAskCloseWhileDebugging, solution.DebugProjectName().GetText()))
            return false;
        return SaveDocumentsForClose(false, true, failed);
    }
    if (ask) {
        const int answer = m_messages.AskYesNoCancel(kMsgAskSaveSolution, open ? solution.GetName() : u"");
        if (answer == wxID_CANCEL) return false;
        if (answer == wxID_NO) {
            // Nothing is written, not even the session.
            saved = true;
            return true;
        }
    }
    if (open && solution.IsModified()) {
        // Set before the attempt, so that CloseSolution does not try a failed save again.
        saved = true;
        if (!SaveSolutionAndSession(solution.GetPath(), true)) {
            if (ask && !m_messages.AskYesNoDefaultNo(kMsgAskCloseSolutionUnsaved, solution.GetName())) return false;
            m_messages.OutputMessage(kMsgSolutionNotSavedOnClose, solution.GetName());
            // A user who chose to go on has accepted the loss, so the failure counts only when
            // nobody was asked.
            failed = failed || !ask;
        }
    }
    return SaveDocumentsForClose(ask, false, failed);
}

// Documents modified or flagged by their plug-in (only flagged ones when onlyFlagged) are saved; after
// a failed save the user may stop the close when asked, else the failure counts.
bool CSolutionSession::SaveDocumentsForClose(bool ask, bool onlyFlagged, bool& failed) {
    if (!m_documents) {
        // Without windows the host saves the documents, and nobody can stop the close, so the
        // return is true even after a failure.
        failed = failed || !m_host.SaveModifiedDocuments(TRUE);
        return true;
    }
    for (const auto& held : m_documents->Template().Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        CComQDocument* object = document ? document->GetPluginDocument() : nullptr;
        // Nonzero user data is the plug-in's flag and always leads to a save. With user data 0 a
        // modified document is saved only when onlyFlagged is false, and an unmodified one is
        // skipped.
        if (!object || (object->GetUserData() == 0 && (onlyFlagged || !object->IsModified()))) continue;
        // In the onlyFlagged pass a failed save is ignored: it neither asks nor counts.
        if (document->Save(true, false) || onlyFlagged) continue;
        if (!ask) {
            failed = true;
            continue;
        }
        // Stopping here leaves the documents before this one saved.
        if (!m_messages.AskYesNoDefaultNo(kMsgAskContinueAfterSaveFailed, document->GetPathText())) return false;
    }
    return true;
}

void CSolutionSession::CloseEverything() {
    if (m_documents) {
        // Documents are closed before Reset clears the solution whose projects they were opened
        // in. They are closed even when no solution is open.
        m_documents->CloseAllDocuments();
        m_documents->History().Clear();
    }
    CQSolution& solution = m_host.Solution();
    if (IsEmptyText(solution.GetPath())) return;
    solution.Reset();
    // Requested after Reset, so the tree is rebuilt from the emptied solution.
    RequestSolutionTreeRebuild(1);
}
