// Bookmark commands of the document view and the application.
#include "ide/bookmarks/bookmark_commands.h"

#include "ide/bookmarks/bookmark_content.h"
#include "ide/bookmarks/bookmark_search.h"
#include "ide/bookmarks/bookmark_view_dialog.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/function_processor.h"

namespace {

constexpr std::int64_t kBeforeAll = -1;
constexpr std::int64_t kAfterAll = 0x7FFFFFFF;

// Returns true even when disabled, because the result says that the id was handled, not that the
// command can run. The disabled bit is only added, never cleared, so the caller must pass flags
// without it.
bool Answer(CCommandState* state, bool enabled) {
    if (state && !enabled) state->flags |= kCommandStateDisabled;
    return true;
}

}  // namespace

bool RunBookmarkCommand(CAppDocuments& documents, int id, CCommandState* state, wxWindow* dialogParent) {
    CQuarrDevDoc* active = documents.GetActivePluginDocument();
    CComQDocViewer* viewer = active ? active->GetEditorViewer() : nullptr;
    switch (id) {
        case kCmdToggleBookmark:
        case kCmdEditBookmark: {
            if (!active || !active->GetPluginDocument()) return false;
            // A missing viewer gives element 0, the same value as a caret on no element, so one
            // test covers both.
            const std::int64_t element = viewer ? viewer->GetCaretElementId(nullptr) : 0;
            // A state query ends here, before anything changes. So does a run on element 0: with a
            // null state Answer does nothing and the command still counts as handled.
            if (state || element == 0) return Answer(state, element != 0);
            if (id == kCmdToggleBookmark)
                ToggleElementBookmark(*active->GetPluginDocument(), element);
            else
                EditElementBookmark(*active->GetPluginDocument(), element, documents.Messages(), dialogParent);
            return true;
        }
        case kCmdPreviousBookmark:
        case kCmdNextBookmark: {
            CBookmarkSearch search(documents);
            if (state || !search.IsSolutionOpen()) return Answer(state, search.IsSolutionOpen());
            const int direction = id == kCmdNextBookmark ? 1 : -1;
            // The search starts from the viewer's tag. Without a viewer, next starts at -1 and
            // previous at 0x7FFFFFFF, so each enters from its own end.
            const std::int64_t line =
                viewer ? std::int64_t(viewer->GetViewTag()) : direction < 0 ? kAfterAll : kBeforeAll;
            search.GotoNeighbour(direction, active ? active->GetPluginDocument() : nullptr, line);
            return true;
        }
        case kCmdViewBookmarks: {
            const bool open = CBookmarkSearch(documents).IsSolutionOpen();
            // A query must not open the dialog, so state is tested as well as the open solution.
            if (!state && open) ShowBookmarkViewer(documents, dialogParent);
            return Answer(state, open);
        }
        default:
            return false;
    }
}
