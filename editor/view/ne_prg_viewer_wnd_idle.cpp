// The editor window's idle tick: 200 ms after the caret settles, the status bar describes the caret's
// element and the navigation bar selects its class and member; then the parameter-name tip when due.
#include "editor/ne_doc_setting.h"
#include "editor/view/nav_bar_window.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/tip_windows.h"
#include "plugin_api/viewer_owner.h"

namespace {

// The test in OnIdleTick is strict, so a caret move stamped at tick 1000 is followed up from tick
// 1201 on, not at 1200.
constexpr std::uint64_t kFollowUpDelay = 200;
// Bits of m_moveFlags. They are tested one by one, so a caret move can ask for the status text,
// the navigation bar, both or neither.
constexpr std::uint32_t kFollowStatus = 1, kFollowNavBar = 2;

// The index of the element among the elements of its kind in its group.
std::int64_t IndexAmongKind(const CPrgElement& element) {
    std::int64_t index = 0;
    // Walks backwards from the element, so a class whose earlier siblings are a class and a
    // variable gets index 1: the variable is passed without counting.
    for (const CPrgElement* e = element.GetPrevSibling(); e; e = e->GetPrevSibling())
        if (e->GetKind() == element.GetKind()) ++index;
    return index;
}

}  // namespace

// A zero m_caretMoveTick means no follow-up is pending. The tip work below runs on its own
// conditions, whether or not the caret has moved.
void CNEPrgViewerWnd::OnIdleTick(std::uint64_t tick) {
    if (m_caretMoveTick && tick > m_caretMoveTick + kFollowUpDelay) {
        ElementRowPos pos;
        const bool found = m_data.FindRow(m_selection.caretRow, pos);
        if (found && (m_moveFlags & kFollowStatus)) ShowCaretElementStatus(m_selection.caretRow);
        if (found && (m_moveFlags & kFollowNavBar)) SyncNavigationBar(pos.element);
        // Cleared even when the caret's row was not found; otherwise the failed search would be
        // repeated on every later tick.
        m_caretMoveTick = 0;
        m_moveFlags = 0;
    }
    if (m_setting.enable_param_name_tip && m_tipDueTick && tick >= m_tipDueTick) UpdateParamNameTips();
    if (m_tipLabel) m_tipLabel->HideIfStale(tick);
}

void CNEPrgViewerWnd::ShowCaretElementStatus(std::int64_t row) {
    // The bit is dropped before the row is looked up, so a direct call also cancels the pending
    // request, even if the row turns out not to exist.
    m_moveFlags &= ~kFollowStatus;
    ElementRowPos pos;
    if (!m_data.FindRow(row, pos)) return;
    CWString text;
    BuildCaretInformation(pos, RowPos{row, m_selection.caretCell, m_selection.caretChar}, text);
    // The text goes out only while this window has the focus, so a window in the background does
    // not overwrite the status of the active one.
    if (m_owner && m_host && m_host->HasFocus()) m_owner->ShowStatusTip(text.GetText());
}

// Climbs from the element to the nearest enclosing class. The last element passed on the way is
// that class's direct child, so a statement nested deep in a method still selects the method.
// Starting on the class itself leaves no member, and reaching the top without a class leaves both
// selections at their defaults.
void CNEPrgViewerWnd::SyncNavigationBar(CPrgElement* element) {
    m_moveFlags &= ~kFollowNavBar;
    const CPrgElement* member = nullptr;
    const CPrgElement* klass = element;
    while (klass && klass->GetKind() != kPrgKindClass) {
        member = klass;
        klass = klass->GetParent();
    }
    NavSelection next;
    if (klass) {
        next.classIndex = IndexAmongKind(*klass);
        next.className.Assign(klass->GetName());
    }
    if (klass && member) {
        next.memberIndex = member->GetIndexInGroup();
        next.memberName.Assign(member->GetName());
    }
    // Names are compared besides the indexes because renaming a class or member leaves its index
    // as it was, yet the boxes must show the new text.
    const bool changed = next.classIndex != m_navSelection.classIndex || next.memberIndex != m_navSelection.memberIndex ||
                         std::u16string_view(next.className.GetText()) != m_navSelection.className.GetText() ||
                         std::u16string_view(next.memberName.GetText()) != m_navSelection.memberName.GetText();
    if (!changed) return;
    // From here on next has been moved from, so the names for the boxes must be read from
    // m_navSelection.
    m_navSelection = std::move(next);
    CPrgViewerContainerWnd* container = m_viewer ? m_viewer->GetContainer() : nullptr;
    CNavBarWindow* bar = container ? container->GetNavBar() : nullptr;
    if (!bar) return;
    bar->GetBar().SetBox(0, -1, m_navSelection.className.GetText());
    bar->GetBar().SetBox(1, -1, m_navSelection.memberName.GetText());
    bar->Refresh(false);
}
