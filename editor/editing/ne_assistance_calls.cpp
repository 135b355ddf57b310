// The completion list that typing drives: the caret cell's candidates collected over the project's
// documents and shown in the list popup the IDE lends, and the choice that replaces the typed word.
#include <memory>

#include "editor/assist/completion.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/project_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/ne_qdoc_app.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/input_method_comparator.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/tip_windows.h"
#include "plugin_api/viewer_owner.h"
#include "ui/choose_items.h"

namespace {

using CompletionListener = CMethodEventListener3<CNEPrgViewerWnd, const WCHAR*, std::uint64_t, std::uint64_t>;

// The comparator the host lends for one update, released after it.
struct ComparatorLoan {
    // Stays null when there is no host or it lends nothing; UpdateAutoTipList then closes the
    // list.
    CInputMethodComparator* comparator = nullptr;
    explicit ComparatorLoan(IComPluginOwner* host) {
        if (host) host->GetInputMethodComparator(&comparator);
    }
    ~ComparatorLoan() {
        if (comparator) comparator->Release();
    }
};

// The project's documents and editor data for one update.
struct ProjectDocuments {
    CPrgDocDataGroup group;
    NEProjectEditorData editorData;
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    // On failure list is reset to null, so the destructor releases only a list that was really
    // obtained, and the group stays empty.
    explicit ProjectDocuments(IComViewerOwner* owner) {
        if (!owner || !owner->GetProjectDocList(&list) || !list) {
            list = nullptr;
            return;
        }
        void* data = nullptr;
        CollectProjectDocData(*list, &data, group);
        // The cast rests on the type check in CollectProjectDocData, which gives null for foreign
        // data; editorData then keeps its default.
        if (data) editorData = *static_cast<const NEProjectEditorData*>(data);
    }
    ~ProjectDocuments() {
        if (list) list->Release();
    }
};

}  // namespace

bool CNEPrgViewerWnd::IsAutoTipListShown() { return m_tipList && m_tipList->GetWindowHandle(); }

CComTipListWindow* CNEPrgViewerWnd::GetShownTipList() { return IsAutoTipListShown() ? m_tipList : nullptr; }

void CNEPrgViewerWnd::CloseAutoTipList() {
    if (m_tipList) m_tipList->CloseList();
}

// Rebuilds the candidates from the caret's current place. Once the popup object exists, each
// condition that rules completion out closes a list left from an earlier update, so no stale
// choices stay on screen.
void CNEPrgViewerWnd::UpdateAutoTipList() {
    CComTipListWindow* list = GetTipList();
    if (!list) return;
    ElementRowPos pos;
    if (m_data.IsEditRefused(GetNEPluginOwner()) || !m_setting.enable_auto_tip_list || !m_caret.valid || !m_host ||
        !m_data.FindRow(m_selection.caretRow, pos))
        return CloseAutoTipList();
    CWString buffer;
    std::int64_t length = 0;
    const WCHAR* text = GetCaretCellText(buffer, &length);
    ComparatorLoan loan(GetNEPluginOwner());
    if (!text || !loan.comparator) return CloseAutoTipList();
    ProjectDocuments project(m_owner);
    CompletionRequest request;
    // The request views the text without copying it, so buffer must stay unchanged until the
    // candidates are collected. The same holds for project, whose group the request points to.
    request.cellText = std::u16string_view(text, std::size_t(length));
    request.caret = m_selection.caretChar;
    request.rowKind = pos.rowKind;
    request.cellKind = GetRowCellKind(pos, m_selection.caretCell);
    request.element = pos.element;
    request.subRow = pos.subRow;
    request.group = &project.group;
    request.project = project.editorData;
    request.projectAttributes = GetProjectAttributeTable();
    // Declared outside the branch because request.valueChoices keeps a pointer into choices that
    // CollectCompletion still reads.
    CWString choices, extra;
    if (request.cellKind == kCellValue && pos.element) {
        int detail = 0;
        GetValueEditorKind(*pos.element, detail, choices, extra);
        request.valueChoices = choices.GetText();
    }
    // The caret may stand on a sub-row with no attribute record yet; GetAttributeAt is not called
    // then and no definition is given.
    if (request.cellKind == kCellAttributeValue && pos.element && pos.subRow >= 0 &&
        pos.subRow < pos.element->GetAttributeCount())
        request.attributeDefinition =
            FindAttributeDescription(*pos.element, pos.element->GetAttributeAt(pos.subRow)->GetName());
    CompletionItems items;
    if (!CollectCompletion(request, *loan.comparator, items)) return CloseAutoTipList();
    const std::int32_t rowHeight = Layout().LineHeight();
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    // The anchor is one pixel wide and reaches four pixels beyond a text line centred on
    // m_caret.y. With a row height of 20 and y at 100 it runs from 86 to 114, before the screen
    // origin is added.
    const std::int32_t top = m_caret.y - rowHeight / 2 - 4;
    const RECT anchor{origin.x + m_caret.x, origin.y + top, origin.x + m_caret.x + 1, origin.y + top + rowHeight + 8};
    // Cell and character share one value: cell 2, character 5 gives 0x200000005. The cast to 32
    // bits keeps the character out of the upper half. The row travels separately, as an argument
    // of ShowList.
    const std::uint64_t at = (std::uint64_t(m_selection.caretCell) << 32) | std::uint32_t(m_selection.caretChar);
    auto* listener = CompletionListener::Create(this, &CNEPrgViewerWnd::OnCompletionChosen, at);
    // The parameter tip is hidden only if the list reports that it was shown.
    if (list->ShowList(&anchor, NEApp().GetElementIcons(), items.GetItems().data(), std::int64_t(items.GetCount()),
                       kListSort | kListRefuseEmpty, listener, std::uint64_t(m_selection.caretRow), nullptr))
        HideParamTip();
}
