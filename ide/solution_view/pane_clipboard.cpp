// The solution pane's own clipboard (cut, copy, paste), dragging items within the tree, and the order
// of a folder's contents (move up and down, sort).
#include <algorithm>

#include "base/folder_files.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/command_state.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/pane_commands.h"
#include "ide/solution_view/solution_view.h"
#include "plugin_api/function_processor.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {


// Returns a pointer into path itself, so the result lives only as long as path does. A path
// without a backslash is its own file name.
const WCHAR* FileNamePart(const WCHAR* path) {
    const WCHAR* slash = wcsrchr(path, u'\\');
    return slash ? slash + 1 : path;
}

// The walk begins with filter itself, so a folder lies within itself, and a null filter lies
// within nothing. PasteFilter relies on both: a move passes the target, a copy passes the target's
// parent.
bool LiesWithin(const CQFilter* filter, const CQFilter* ancestor) {
    for (; filter; filter = filter->GetParent())
        if (filter == ancestor) return true;
    return false;
}

bool HoldsProject(const CQFilter& filter) {
    return filter.GetKind() == CQFilter::kKindProject || filter.CountDescendants(CQFilter::kKindProject) > 0;
}

// Refusals are gathered line by line instead of shown at once, so PasteAt can try every object and
// then show one box.
void AppendRefusal(CWString& errors, int id, const WCHAR* name) {
    CWString line;
    line.Format(GetIdeMessageText(id), name);
    if (!errors.IsEmpty()) errors.Append(u"\r\n");
    errors.Append(line.GetText());
}

}  // namespace

// ---- clipboard ----

bool CSolutionView::PutOnClipboard(int mode, const Selection& items, bool testOnly) {
    // The clipboard keeps the solution's objects, not tree items. PasteAt has to look each one up
    // again before using it.
    std::vector<void*> objects;
    for (const wxTreeItemId& item : items) {
        // Unsuitable or stale items are passed over without a message; one usable item is enough
        // for the command to be enabled.
        const CSolutionTreeItemData* data = m_tree->GetData(item);
        if (data && data->kind >= kItemProject && data->kind <= kItemDocument && IsItemUsable(item))
            objects.push_back(data->ObjectAs<void>());
    }
    // Leaving before anything is stored keeps the previous cut or copy when the selection offers
    // nothing.
    if (objects.empty()) return false;
    if (!testOnly) {
        m_clipMode = mode;
        m_clipObjects = std::move(objects);
    }
    return true;
}

void CSolutionView::OnCutCopy(int id, CCommandState* state, const Selection& items) {
    // A non-null state means a menu update that only asks. Passing it on as testOnly keeps such an
    // update from replacing the clipboard.
    const bool enabled = PutOnClipboard(id == kCmdPaneCut ? kClipMove : kClipCopy, items, state != nullptr);
    SetCommandDisabled(state, !enabled);
}

void CSolutionView::OnPaste(int, CCommandState* state, const Selection& items) {
    if (RefuseEditing(state)) return;
    const CSolutionTreeItemData* data = SingleValid(items);
    // Pasting onto a document means pasting into the folder that owns it.
    const CQFilter* target = data && data->kind <= kItemDocument ? FilterOf(*data) : nullptr;
    const bool enabled = target && m_clipMode != kClipEmpty && !target->IsInModuleFolder();
    SetCommandDisabled(state, !enabled);
    if (!state && enabled) PasteAt(items[0]);
}

bool CSolutionView::BeginDragCopy() {
    // A drag has to start from the selection as it is now, not from the one cached by earlier menu
    // updates.
    ForgetSelection();
    return PutOnClipboard(kClipCopy, CachedSelection(), false);
}

void CSolutionView::DropAt(const wxTreeItemId& target, bool copy) {
    // BeginDragCopy has filled the clipboard in copy mode; whether the drag moves or copies is
    // known only at the drop, so the mode is switched here.
    if (!copy) m_clipMode = kClipMove;
    PasteAt(target);
}

void CSolutionView::PasteAt(const wxTreeItemId& item) {
    if (!item.IsOk() || m_clipMode == kClipEmpty || m_clipObjects.empty()) return;
    // DropAt comes here without the checks made in OnPaste, so they are repeated. The null state
    // makes RefuseEditing report the reason instead of disabling a command.
    if (RefuseEditing(nullptr)) return;
    CAppMessages& messages = m_host->Messages();
    const CSolutionTreeItemData* data = m_tree->GetData(item);
    if (!IsItemValid(data)) return;
    CQFilter* target = data->kind <= kItemDocument ? FilterOf(*data) : nullptr;
    if (!target) {
        messages.ShowErrorBox(kMsgPasteNothingHere);
        return;
    }
    if (target->IsInModuleFolder()) {
        messages.ShowErrorBox(kMsgPasteIntoModule, target->GetName());
        return;
    }
    const bool move = m_clipMode == kClipMove;
    CWString errors;
    const void* first = nullptr;
    for (void* object : m_clipObjects) {
        bool isDocument = false;
        // An object may have left the solution since it was cut or copied. The lookup needs only
        // the pointer value, so a missing object is skipped before it is cast, and isDocument then
        // picks the right cast.
        if (m_solution.Root().FindObjectIndex(object, &isDocument) < 0) continue;
        const void* done = isDocument ? PasteDocument(*static_cast<CQDocFile*>(object), *target, move, errors)
                                      : PasteFilter(*static_cast<CQFilter*>(object), *target, move, errors);
        // The first result is the item to select later, and it also tells that at least one paste
        // went through.
        if (!first) first = done;
    }
    if (first) {
        MarkSolutionModified();
        target->SetCollapsed(false);
        RebuildAndSelect(first);
        // A finished move empties the clipboard, while a copy can be pasted again. When every
        // object was refused, first is null and a cut stays available for another target.
        if (move) {
            m_clipMode = kClipEmpty;
            m_clipObjects.clear();
        }
    }
    // Refusals do not undo the rest: with three objects and one refused, two are pasted and the
    // box names the third.
    if (!errors.IsEmpty())
        messages.ShowMessageBox(errors.GetText(), GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

// The object pasted (the folder moved, or its copy), or null when refused.
const void* CSolutionView::PasteFilter(CQFilter& object, CQFilter& target, bool move, CWString& errors) {
    if (IsEmptyText(object.GetName())) return nullptr;
    // A copy may go into the folder itself (the copy is made before it is appended), never below it.
    if (move ? LiesWithin(&target, &object) : LiesWithin(target.GetParent(), &object)) {
        AppendRefusal(errors, kMsgPasteIntoChild, object.GetName());
        return nullptr;
    }
    if (HoldsProject(object)) {
        // A project, or a folder with one somewhere below it, may not go into another project.
        if (target.GetOwningProject()) {
            AppendRefusal(errors, kMsgPasteProjectIntoProject, object.GetName());
            return nullptr;
        }
        // Answering no is the user's choice, so nothing is added to errors.
        if (!move && !m_host->Messages().AskYesNo(kMsgAskCopyWithProjects, object.GetName())) return nullptr;
    }
    if (move) {
        if (object.HasModuleFolderAncestor()) return &object;
        if (object.GetParent() == &target) {
            AppendRefusal(errors, kMsgPasteIntoOwnParent, object.GetName());
            return nullptr;
        }
        // Own parent and name clashes are checked for a move only; a copy goes straight on to
        // CloneInto.
        if (target.HasChildNamed(object.GetName(), &object)) {
            AppendRefusal(errors, kMsgPasteNameExists, object.GetName());
            return nullptr;
        }
        object.GetParent()->MoveChildFilterTo(&target, &object);
        return &object;
    }
    // CloneInto can return null, as it does for an unloaded project, which has no content to copy.
    // The copy is not yet among the target's children; AppendChild puts it there.
    CQFilter* copy = object.CloneInto(&target);
    if (!copy) {
        AppendRefusal(errors, kMsgPasteCloneFailed, object.GetName());
        return nullptr;
    }
    target.AppendChild(copy);
    return copy;
}

const void* CSolutionView::PasteDocument(CQDocFile& entry, CQFilter& target, bool move, CWString& errors) {
    const CWString path(entry.GetPath());
    if (path.IsEmpty()) return nullptr;
    if (entry.GetOwner() != &target) {
        if (target.HasChildNamed(path.GetText(), nullptr)) {
            AppendRefusal(errors, kMsgPasteDocNameExists, FileNamePart(path.GetText()));
            return nullptr;
        }
        // A copy into another folder adds a second entry for the same path with the same settings;
        // the file on disk is not duplicated.
        if (!move) {
            CQDocFile* copy = target.AddDocFile(path.GetText());
            if (copy) copy->Settings().CopyFrom(entry.Settings());
            return copy;
        }
        if (!entry.HasModuleFolderAncestor()) entry.GetOwner()->MoveDocFileTo(&target, &entry);
        return &entry;
    }
    if (move) {
        AppendRefusal(errors, kMsgPasteDocIntoOwnFolder, path.GetText());
        return nullptr;
    }
    // Copying into the folder that already holds the entry needs a new file, so the user is asked
    // first. Declining adds no refusal line.
    if (!m_host->Messages().AskYesNo(kMsgAskCopyDocumentHere, path.GetText())) return nullptr;
    // The numbered name is taken exclusively: a file that appeared meanwhile is never replaced.
    CWString copyPath;
    MakeNumberedFileName(path.GetText(), copyPath);
    // An empty copyPath means no numbered name was produced; it is tested first so that no copy to
    // an empty path is tried.
    if (copyPath.IsEmpty() || !CopyFileEntry(ToOsPath(path.GetText()), ToOsPath(copyPath.GetText()), true)) {
        m_host->Messages().ShowErrorBox(kMsgRenameFileMoveFailed, path.GetText(), copyPath.GetText());
        return nullptr;
    }
    CQDocFile* copy = target.AddDocFile(copyPath.GetText());
    if (copy) copy->Settings().CopyFrom(entry.Settings());
    return copy;
}

// ---- order ----

void CSolutionView::OnMove(int id, CCommandState* state, const Selection& items) {
    const int direction = id == kCmdPaneMoveUp ? -1 : 1;
    const CSolutionTreeItemData* data = SingleValid(items);
    CQFilter* holder = nullptr;
    void* object = data ? data->ObjectAs<void>() : nullptr;
    std::int64_t index = -1, count = 0;
    // Child folders and documents are two separate lists in the holder, so the position and the
    // count are taken from the list the object belongs to.
    if (data && data->kind >= kItemProject && data->kind <= kItemModuleFolder) {
        holder = data->ObjectAs<CQFilter>()->GetParent();
        for (std::int64_t i = 0; holder && index < 0 && i < holder->GetChildCount(); ++i)
            if (holder->GetChildAt(i) == object) index = i;
        count = holder ? holder->GetChildCount() : 0;
    } else if (data && data->kind == kItemDocument) {
        holder = data->ObjectAs<CQDocFile>()->GetOwner();
        for (std::int64_t i = 0; holder && index < 0 && i < holder->GetDocFileCount(); ++i)
            if (holder->GetDocFileAt(i) == object) index = i;
        count = holder ? holder->GetDocFileCount() : 0;
    }
    // With three entries, moving up is possible from index 1 or 2 and moving down from 0 or 1. An
    // object not found keeps index -1, which disables both directions.
    const bool enabled = holder && !holder->IsInModuleFolder() && index >= 0 &&
                         (direction < 0 ? index > 0 : index < count - 1);
    SetCommandDisabled(state, !enabled);
    if (state || !enabled) return;
    const bool moved = data->kind == kItemDocument
                           ? holder->MoveDocFileBy(static_cast<CQDocFile*>(object), direction)
                           : holder->MoveChildFilterBy(static_cast<CQFilter*>(object), direction);
    if (!moved) return;
    MarkSolutionModified();
    // Selecting the moved object again lets the user repeat the command to move it several places.
    RebuildAndSelect(object);
}

void CSolutionView::OnSort(int, CCommandState* state, const Selection& items) {
    const CSolutionTreeItemData* data = SingleValid(items);
    CQFilter* filter = data && data->kind <= kItemModuleFolder ? data->ObjectAs<CQFilter>() : nullptr;
    // Sorting needs a folder that holds at least one child or document, and contents under a
    // module folder keep their order.
    const bool enabled = filter && !filter->IsInModuleFolder() &&
                         (filter->GetChildCount() > 0 || filter->GetDocFileCount() > 0);
    SetCommandDisabled(state, !enabled);
    if (state || !enabled) return;
    filter->SortChildren();
    MarkSolutionModified();
}
