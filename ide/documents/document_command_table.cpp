// The document window's command table and its handlers, each answering a query (state given) or
// running the command.
#include "ide/documents/document_command_table.h"

#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/solution_view.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

namespace {

using Handler = void (*)(ICommandDocument&, IDocumentCommandHost&, std::uint64_t*);

// One entry reads "name (*.ext)|*.ext|", the name being what follows the last "/" of the category:
// "Source/Module" with the extension "abc" gives "Module (*.abc)|*.abc|". A category without a
// slash is used whole. A null category or extension counts as empty text, so both "|" are written
// in either case and the text and pattern pairs stay in step.
void AppendFilterEntry(const CQDocTypeRow& row, CWString& out) {
    const WCHAR* category = row.category ? row.category : u"";
    const WCHAR* slash = wcsrchr(category, u'/');
    out.Append(slash ? slash + 1 : category);
    for (const WCHAR* part : {u" (*.", row.extension, u")|*.", row.extension, u"|"})
        out.Append(part ? part : u"");
}

void Close(ICommandDocument& document, IDocumentCommandHost&, std::uint64_t* state) {
    if (!state) document.Close();
}

void Save(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    CComQDocument* object = document.GetPluginDocument();
    // A missing plug-in document counts as unmodified, so object is not null once the check before
    // the save is passed.
    const bool modified = object && object->IsModified();
    if (state) {
        if (!modified) *state |= kCommandDisabled;
        return;
    }
    if (!modified || !host.SaveFileWithBackup(*object, document.GetPath())) return;
    // Both marks are cleared after the file was written. A failed save returns above and leaves
    // the document modified, so the command stays enabled for another try.
    object->SetModifiedState(FALSE);
    // A user data value other than 0 makes CQuarrDevDoc::CloseDocument save even an unmodified
    // document, so it is reset together with the modified state.
    object->SetUserData(0);
}

// The folder part of a stored path, with its last "\".
const WCHAR* FolderOf(const WCHAR* path, CWString& out) {
    const WCHAR* slash = wcsrchr(path, u'\\');
    // For "C:\work\a.txt" the last "\" has index 7, so 8 characters are copied. A path without one
    // gives an empty folder.
    out.AssignN(path, slash ? slash - path + 1 : 0);
    return out.GetText();
}

void SaveAs(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    CComQDocument* object = document.GetPluginDocument();
    // A query ends here with the state still 0, as DocumentCommandTable set it, so the command
    // shows as enabled.
    if (state || !object) return;
    CWString filter, path;
    CQDHistorySetting& history = GetHistorySetting();
    if (!host.ChooseSaveAsPath(MakeSaveAsFilter(*object, filter), document.GetPath(),
                               history.lastDocFileSaveAsDir.GetText(), path))
        return;
    // Choosing the document's own path, compared without case, ends the command with nothing
    // written.
    if (_wcsicmp(path.GetText(), document.GetPath()) == 0) return;
    // A document already open under the chosen path must close before its file is written over.
    // When it stays open, nothing is written.
    if (ICommandDocument* other = host.FindOpenDocument(path.GetText()); other && !other->Close()) return;
    if (!host.SaveFileWithBackup(*object, path.GetText())) return;
    // The folder is remembered after a successful write only, as the starting folder of the next
    // dialog. This window's document keeps its path and modified state; the new file is opened as
    // a document of its own, at the element that is current here.
    CWString folder;
    history.lastDocFileSaveAsDir.Assign(FolderOf(path.GetText(), folder));
    const std::int64_t element = document.GetCurrentElement();
    if (ICommandDocument* saved = host.OpenDocumentPath(path.GetText())) saved->SelectElement(element);
}

void CopyPath(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    if (!state) host.CopyTextToClipboard(document.GetPath());
}

void ShowInFileManager(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    if (!state) host.ShowFileInExplorer(document.GetPath());
}

void ToggleReadOnly(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    const bool forbidden = host.IsEditingForbidden();
    // Running the command while editing is forbidden ends with the status text. A query goes on,
    // because the check mark has to be shown even for a disabled command.
    if (forbidden && !state) {
        host.SetStatusText(GetIdeMessageText(kMsgEditingForbidden));
        return;
    }
    CComQDocument* object = document.GetPluginDocument();
    const bool readOnly = object && object->IsReadOnly();
    // Setting read-only needs no more than a document. Lifting it is refused while
    // ReservedOperation gives anything but 0.
    const bool refused = !object || (readOnly && object->ReservedOperation() != 0);
    if (state) {
        *state |= readOnly ? kCommandChecked : kCommandUnchecked;
        // The bits add up: a read-only document while editing is forbidden gives 2 | 1 = 3,
        // checked and disabled.
        if (forbidden || refused) *state |= kCommandDisabled;
        return;
    }
    if (refused) return;
    object->SetReadOnly(readOnly ? FALSE : TRUE);
    // Either direction marks the document modified, so the switch itself counts as a change to
    // save.
    object->SetModifiedState(TRUE);
}

// The document's project when a solution with a path and a name is open.
CQProject* ProjectInOpenSolution(ICommandDocument& document, IDocumentCommandHost& host) {
    CQProject* project = document.GetProject();
    return project && host.GetOpenSolution() ? project : nullptr;
}

void SelectProject(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    // A query takes the null branch and leaves the state at 0. SelectDocument and
    // MakeProjectActive work the same way, so a missing project or solution shows only as a
    // command that does nothing.
    CQProject* project = state ? nullptr : ProjectInOpenSolution(document, host);
    if (!project) return;
    if (CSolutionView* view = host.ShowSolutionPane()) view->SelectFilter(project, false);
}

void SelectDocument(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    CQProject* project = state ? nullptr : ProjectInOpenSolution(document, host);
    if (!project) return;
    CSolutionView* view = host.ShowSolutionPane();
    // The pane is shown before the entry is looked up, so it comes forward even when the project
    // has no entry for the path.
    CQDocFile* entry = project->FindDocFile(document.GetPath(), nullptr);
    if (!view || !entry) return;
    CSolutionTreeCtrl& tree = view->GetTree();
    // Tree items are found by their data pointer, so this must be the project's own entry object
    // and not a copy.
    tree.SelectOnly(tree.FindItemByData(entry));
}

void MakeProjectActive(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    CQProject* project = state ? nullptr : ProjectInOpenSolution(document, host);
    if (!project) return;
    if (host.IsEditingForbidden() || host.IsBusyBuildingOrDebugging()) {
        host.SetStatusText(GetIdeMessageText(kMsgBusyBuildingOrDebugging));
        return;
    }
    // The true passed here is the one difference from the call in SelectProject, which selects
    // without activating.
    if (CSolutionView* view = host.ShowSolutionPane()) view->SelectFilter(project, true);
}

void GenerateComponentProgram(ICommandDocument& document, IDocumentCommandHost& host, std::uint64_t* state) {
    CComQDocument* object = document.GetPluginDocument();
    // With a null argument the call serves as a test whether a component program can be made. It
    // is asked on every query and once more before running.
    const bool possible = object && object->GenerateComponentData(nullptr);
    if (state) {
        if (!possible) *state |= kCommandDisabled;
        return;
    }
    if (possible) host.MakeComponentProgram(*object);
}

// DocumentCommandTable and GetDocumentCommandPrompt both search these rows, so a new command needs
// a handler and a row. Ids must be unique, as the first match wins, and lie outside 0x4000-0x7FFF,
// which is turned away before the search.
constexpr struct {
    int id;
    Handler handler;
    int prompt;  // message of the status-bar prompt; 0 for none
} kRows[] = {
    {57602, Close, 0},
    {57603, Save, 0},
    {57604, SaveAs, 0},
    {32876, CopyPath, kMsgPromptCopyPath},
    {32877, ShowInFileManager, kMsgPromptOpenFolder},
    {32887, ToggleReadOnly, kMsgPromptReadOnly},
    {32976, SelectProject, kMsgPromptSelectProject},
    {33040, SelectDocument, kMsgPromptSelectDocument},
    {32977, MakeProjectActive, kMsgPromptMakeActive},
    {33034, GenerateComponentProgram, kMsgPromptComponentProgram},
};

}  // namespace

bool DocumentCommandTable(ICommandDocument& document, IDocumentCommandHost& host, int id,
                          std::uint64_t* state) {
    // The mask drops the low 14 bits: 0x7FFF becomes 0x4000 and is refused, while 32876 (0x806C)
    // becomes 0x8000 and goes on to the table.
    if ((static_cast<std::uint32_t>(id) & 0xFFFFC000u) == 0x4000u) return false;
    for (const auto& row : kRows) {
        if (row.id != id) continue;
        // Handlers only add bits to the state, so it has to start at 0. For an unknown id the
        // caller's word stays untouched.
        if (state) *state = 0;
        row.handler(document, host, state);
        return true;
    }
    return false;
}

const WCHAR* MakeSaveAsFilter(CComQDocument& document, CWString& out) {
    out.Assign(u"");
    const CQDocTypeRow* own = document.GetDocTypeRow();
    if (own) AppendFilterEntry(*own, out);
    // The list may be null and ends with a null pointer. The document's own row is skipped by
    // address, since it already stands first.
    if (const CQDocTypeRow* const* rows = document.GetSaveAsDocTypes())
        for (; *rows; ++rows)
            if (*rows != own) AppendFilterEntry(**rows, out);
    out.Append(GetIdeMessageText(kMsgFilterAllFiles));
    return out.GetText();
}

const WCHAR* GetDocumentCommandPrompt(int id) {
    for (const auto& row : kRows)
        if (row.id == id && row.prompt) return GetIdeMessageText(row.prompt);
    return nullptr;
}
