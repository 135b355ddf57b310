// The advanced tree: selection in the items' state, click tracking and the tree's own drag as a state
// machine (pressed, dragging), the Up and Down keys, item looks and the tree utilities.
#include "ui/advanced_tree_ctrl.h"

#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

// Runs selection, caret and drag and drop of a multiple-selection tree in place of the toolkit's
// own mouse handling. The event handlers pass position and modifier keys to the Handle methods.
// There a left press leads to the pressed state, a move beyond the drag distance to dragging, and
// a release or lost capture back to idle. The toolkit's selected flag is the only record of the
// selection and also marks the drop target during a drag, so the dragged items are copied before
// the first target is marked. Range selection, the arrow keys and the index functions share one
// walk over the rows that expansion leaves showing.
wxDEFINE_EVENT(EVT_ADVANCED_TREE_CLICK, wxTreeEvent);

namespace {

// Pixels within which the pointer scrolls the tree during a drag.
constexpr int kEdgeScroll = 10;

// GetMetric gives -1 for a metric the platform does not know; 4 pixels are used then, and also for
// 0.
int DragDistance(wxSystemMetric metric) {
    const int distance = wxSystemSettings::GetMetric(metric);
    return distance > 0 ? distance : 4;
}

}  // namespace

// wxTR_MULTIPLE is added whatever style the caller gives, because the methods below select and
// unselect items one by one.
CMAdvancedTreeCtrl::CMAdvancedTreeCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style | wxTR_MULTIPLE) {
    Bind(wxEVT_LEFT_DOWN, &CMAdvancedTreeCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CMAdvancedTreeCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CMAdvancedTreeCtrl::OnButtonUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CMAdvancedTreeCtrl::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CMAdvancedTreeCtrl::OnRightUp, this);
    // wxWidgets expects a window that captures the mouse to handle the loss of the capture, which
    // can come at any moment of a press or drag.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { HandleCaptureLost(); });
    Bind(wxEVT_KEY_DOWN, &CMAdvancedTreeCtrl::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &CMAdvancedTreeCtrl::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CMAdvancedTreeCtrl::OnFocusChange, this);
}

// The cast is unchecked: all item data in this tree must be CTreeDataWord. An invalid item or one
// without data gives null.
void* CMAdvancedTreeCtrl::GetItemWord(const wxTreeItemId& item) const {
    if (!item.IsOk()) return nullptr;
    auto* data = static_cast<CTreeDataWord*>(GetItemData(item));
    return data ? data->word : nullptr;
}

// With a hidden root the rows begin at its first child, which is invalid in an empty tree. Loops
// over the top level start here and go on with GetNextSibling.
wxTreeItemId CMAdvancedTreeCtrl::GetFirstRoot() const {
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk() || !HasFlag(wxTR_HIDE_ROOT)) return root;
    wxTreeItemIdValue cookie;
    return GetFirstChild(root, cookie);
}

// The row below is the first child of an expanded item, else the next sibling of the item or of
// its nearest ancestor that has one. The item itself must be showing, since the ancestors are not
// checked for being expanded.
wxTreeItemId CMAdvancedTreeCtrl::GetNextVisibleItem(const wxTreeItemId& item) const {
    if (!item.IsOk()) return {};
    if (IsExpanded(item)) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = GetFirstChild(item, cookie);
        if (child.IsOk()) return child;
    }
    const wxTreeItemId hiddenRoot = HasFlag(wxTR_HIDE_ROOT) ? GetRootItem() : wxTreeItemId();
    // The climb ends at the hidden root, which is no row itself; running out of ancestors means
    // that the item was the last row.
    for (wxTreeItemId at = item; at.IsOk() && at != hiddenRoot; at = GetItemParent(at)) {
        const wxTreeItemId next = GetNextSibling(at);
        if (next.IsOk()) return next;
    }
    return {};
}

// The mirror of GetNextVisibleItem: the row above is the parent for a first child, else the lowest
// showing descendant of the previous sibling. A hidden root is never returned, so the first row
// gives an invalid item.
wxTreeItemId CMAdvancedTreeCtrl::GetPrevVisibleItem(const wxTreeItemId& item) const {
    if (!item.IsOk()) return {};
    wxTreeItemId previous = GetPrevSibling(item);
    if (!previous.IsOk()) {
        const wxTreeItemId parent = GetItemParent(item);
        return HasFlag(wxTR_HIDE_ROOT) && parent == GetRootItem() ? wxTreeItemId() : parent;
    }
    while (IsExpanded(previous)) {
        const wxTreeItemId last = GetLastChild(previous);
        if (!last.IsOk()) break;
        previous = last;
    }
    return previous;
}

// The toolkit moves its caret only by selecting an item that is not selected: an item selected already
// is unselected first, and one that was not is unselected again afterwards.
void CMAdvancedTreeCtrl::SetCaretItem(const wxTreeItemId& item) {
    if (!item.IsOk() || GetFocusedItem() == item) return;
    const bool selected = IsSelected(item);
    if (selected) SelectItem(item, false);
    SelectItem(item, true);
    if (!selected) SelectItem(item, false);
}

// Selecting moves the toolkit's caret: the caret is put back.
void CMAdvancedTreeCtrl::SetSelectedState(const wxTreeItemId& item, bool selected) {
    if (!item.IsOk() || IsSelected(item) == selected) return;
    if (!selected) {
        SelectItem(item, false);
        return;
    }
    // The caret has to be read before SelectItem moves it. SetCaretItem uses SelectItem directly,
    // so the two methods do not call each other in a circle, and it leaves the caret item's own
    // selection as it was.
    const wxTreeItemId caret = GetFocusedItem();
    SelectItem(item, true);
    if (caret.IsOk()) SetCaretItem(caret);
}

// Covers collapsed children too. The excepted item keeps its state, but its children are still
// changed.
void CMAdvancedTreeCtrl::SetSubtreeSelected(const wxTreeItemId& item, bool selected,
                                            const wxTreeItemId& excepted) {
    if (!item.IsOk()) return;
    if (item != excepted) SetSelectedState(item, selected);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        SetSubtreeSelected(child, selected, excepted);
}

void CMAdvancedTreeCtrl::ClearAllSelected() {
    for (wxTreeItemId root = GetFirstRoot(); root.IsOk(); root = GetNextSibling(root))
        SetSubtreeSelected(root, false, wxTreeItemId());
}

// An invalid item just clears the selection, which callers use for clicks beside the rows.
void CMAdvancedTreeCtrl::SelectOnly(const wxTreeItemId& item) {
    ClearAllSelected();
    // Selecting an unselected item makes it the caret too.
    if (item.IsOk()) SelectItem(item, true);
}

// Takes the two ends in either order: whichever the walk meets first makes the other one the end.
// With rows A B C D, first D and second B, it meets B, sets the end to D and selects B, C and D.
// If one end is invalid, only the other is selected.
void CMAdvancedTreeCtrl::SelectRange(const wxTreeItemId& first, const wxTreeItemId& second) {
    ClearAllSelected();
    wxTreeItemId end;
    for (wxTreeItemId item = GetFirstRoot(); item.IsOk(); item = GetNextVisibleItem(item)) {
        if (!end.IsOk()) {
            if (item == first)
                end = second;
            else if (item == second)
                end = first;
            else
                continue;
        }
        SetSelectedState(item, true);
        // Tested after selecting, so the end row belongs to the range, and equal ends select a
        // single row.
        if (item == end) break;
    }
}

// Collects parents before their children. With stopAtSelected the branch below a selected item is
// left out, so a caller that handles whole branches does not meet their children again.
void CMAdvancedTreeCtrl::CollectSelectedItems(const wxTreeItemId& item, std::vector<wxTreeItemId>& items,
                                              bool stopAtSelected) {
    if (IsSelected(item)) {
        items.push_back(item);
        if (stopAtSelected) return;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        CollectSelectedItems(child, items, stopAtSelected);
}

std::size_t CMAdvancedTreeCtrl::GetSelectedItems(std::vector<wxTreeItemId>& items, bool stopAtSelected) {
    items.clear();
    for (wxTreeItemId root = GetFirstRoot(); root.IsOk(); root = GetNextSibling(root))
        CollectSelectedItems(root, items, stopAtSelected);
    return items.size();
}

// Walks only the showing rows; those scrolled out of view have no bounding rectangle and are
// passed over.
void CMAdvancedTreeCtrl::InvalidateSelectedItems() {
    for (wxTreeItemId item = GetFirstRoot(); item.IsOk(); item = GetNextVisibleItem(item)) {
        wxRect rect;
        if (IsSelected(item) && GetBoundingRect(item, rect)) RefreshRect(rect);
    }
}

// The bold flag is set first because ApplyItemLook reads it to choose the text colour.
void CMAdvancedTreeCtrl::SetItemBoldState(const wxTreeItemId& item, bool bold) {
    SetItemBold(item, bold);
    ApplyItemLook(item);
}

void CMAdvancedTreeCtrl::ApplyItemLook(const wxTreeItemId& item) {
    CTreeItemDrawLook look;
    if (OnCustomDrawItem(item, look)) {
        SetItemTextColour(item, look.text);
        SetItemBackgroundColour(item, look.back);
        if (look.font.IsOk()) SetItemFont(item, look.font);
        return;
    }
    // wxNullColour takes back a colour set earlier, so an item that is no longer bold returns to
    // the default.
    SetItemTextColour(item, IsBold(item) && boldTextColour.IsOk() ? boldTextColour : wxNullColour);
}

// ProcessEvent runs the handlers before it returns, so the tree must be in a settled state when
// this is called.
void CMAdvancedTreeCtrl::Notify(const wxTreeItemId& item) {
    wxTreeEvent event(EVT_ADVANCED_TREE_CLICK, this, item);
    GetEventHandler()->ProcessEvent(event);
}

// Returns true when the toolkit should still handle the press, which is only the case on the
// expand button. Everything else is finished here, and OnLeftDown does not pass it on.
bool CMAdvancedTreeCtrl::HandleLeftDown(const wxPoint& point, bool shift, bool ctrl) {
    SetFocus();
    int flags = 0;
    const wxTreeItemId item = HitTest(point, flags);
    if (!item.IsOk() || (flags & (wxTREE_HITTEST_NOWHERE | wxTREE_HITTEST_ABOVE | wxTREE_HITTEST_BELOW |
                                  wxTREE_HITTEST_TOLEFT | wxTREE_HITTEST_TORIGHT))) {
        ClearAllSelected();
        return false;
    }
    if (flags & wxTREE_HITTEST_ONITEMBUTTON) return true;
    if (shift) {
        // The anchor is taken from the caret at the first Shift click and kept for the following
        // ones, so each new range starts from the same row. A click without Shift drops it.
        if (!m_anchor.IsOk()) m_anchor = GetFocusedItem();
        SelectRange(m_anchor, item);
    } else {
        // A plain press on a selected item changes nothing yet, so that several selected items can
        // be dragged together. The release narrows the selection to one item, and a Ctrl click
        // also toggles only then.
        if (!ctrl && !IsSelected(item)) SelectOnly(item);
        m_anchor = wxTreeItemId();
    }
    m_state = State::kPressed;
    m_pressed = item;
    m_pressPoint = point;
    m_pressShift = shift;
    m_pressCtrl = ctrl;
    // With the capture, motion and release still arrive when the pointer leaves the window.
    if (!HasCapture()) CaptureMouse();
    return false;
}

// Clears the drag data but not m_pressed, m_pressShift or m_pressCtrl; HandleButtonUp still reads
// the modifiers after this call.
void CMAdvancedTreeCtrl::EndPress() {
    m_state = State::kIdle;
    m_dragged.clear();
    m_hover = wxTreeItemId();
    if (HasCapture()) ReleaseMouse();
}

void CMAdvancedTreeCtrl::HandleMotion(const wxPoint& point, bool shift) {
    if (m_state == State::kPressed) {
        // The press stays a click while both distances are within the limit: with a limit of 4, a
        // move by (4, 4) is still a click and one by (5, 0) starts a drag.
        if (std::abs(point.x - m_pressPoint.x) <= DragDistance(wxSYS_DRAG_X) &&
            std::abs(point.y - m_pressPoint.y) <= DragDistance(wxSYS_DRAG_Y))
            return;
        // After a Ctrl press the item may still be unselected; it must be selected before
        // BeginDrag collects the items.
        SetSelectedState(m_pressed, true);
        // A refused drag ends the press at once, so the later release finds the tree idle and
        // reports no click.
        if (dragDisabled || !CanBeginDrag()) {
            EndPress();
            return;
        }
        BeginDrag();
    }
    if (m_state != State::kDragging) return;
    AutoScroll(point);
    UpdateHoverItem(point, shift);
}

void CMAdvancedTreeCtrl::BeginDrag() {
    m_state = State::kDragging;
    // Taken before any target is marked, or the target's selected flag would make it one of the
    // dragged items.
    GetSelectedItems(m_dragged, false);
    m_hover = wxTreeItemId();
}

void CMAdvancedTreeCtrl::HandleButtonUp(const wxPoint& point, bool shift) {
    if (m_state == State::kPressed) {
        const wxTreeItemId item = m_pressed;
        // Ended before the selection changes and Notify, so a click handler, which may open a
        // dialog, finds the tree idle and the mouse free.
        EndPress();
        // A Shift press has already selected its range on the way down.
        if (!m_pressShift) {
            if (m_pressCtrl)
                SetSelectedState(item, !IsSelected(item));
            else
                SelectOnly(item);
        }
        Notify(item);
        return;
    }
    if (m_state != State::kDragging) return;
    // The target is worked out while m_dragged and m_hover are still filled; EndPress clears both.
    // Without a target the drag ends and nothing is dropped.
    const wxTreeItemId target = UpdateHoverItem(point, shift);
    EndPress();
    if (!target.IsOk()) return;
    SelectOnly(target);
    DropOn(target, shift);
}

// The capture is already gone, so EndPress with its ReleaseMouse is not used. A target marked
// during the drag loses its mark; with none, the call does nothing.
void CMAdvancedTreeCtrl::HandleCaptureLost() {
    if (m_state == State::kDragging) SetSelectedState(m_hover, false);
    m_state = State::kIdle;
    m_dragged.clear();
    m_hover = wxTreeItemId();
}

void CMAdvancedTreeCtrl::HandleRightDown(const wxPoint& point) {
    SetFocus();
    const wxTreeItemId item = HitTest(point);
    // A right press on a selected item keeps the whole selection for the context menu. Elsewhere
    // it selects the item under the pointer, or nothing beside the rows.
    if (!item.IsOk() || !IsSelected(item)) SelectOnly(item);
    m_anchor = wxTreeItemId();
}

// Moves the target mark to the item under the pointer and returns the target, invalid when nothing
// can be dropped there. Dragged items are never targets, so taking the mark off the old target
// cannot unselect one of them.
wxTreeItemId CMAdvancedTreeCtrl::UpdateHoverItem(const wxPoint& point, bool copy) {
    const wxTreeItemId item = HitTest(point);
    // Staying on the same target returns early, which avoids unmarking and marking it at each
    // mouse move.
    if (item.IsOk() && item == m_hover) return m_hover;
    if (m_hover.IsOk()) SetSelectedState(m_hover, false);
    m_hover = wxTreeItemId();
    if (item.IsOk() && std::find(m_dragged.begin(), m_dragged.end(), item) == m_dragged.end() &&
        CanDropOn(item, copy)) {
        m_hover = item;
        SetSelectedState(item, true);
    }
    return m_hover;
}

// One line down within the bottom edge, else one line up within the top edge.
void CMAdvancedTreeCtrl::AutoScroll(const wxPoint& point) {
    const int height = GetClientSize().y;
    const int direction = point.y >= height - kEdgeScroll ? 1 : point.y <= kEdgeScroll ? -1 : 0;
    if (!direction) return;
    int unitX = 0, unitY = 0, x = 0, y = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    GetViewStart(&x, &y);
    wxRect row;
    const wxTreeItemId first = GetFirstVisibleItem();
    const int line = first.IsOk() && GetBoundingRect(first, row) ? row.height : 16;
    // Rounded up so that a step covers at least a whole row: a row of 18 pixels with units of 10
    // scrolls 2 units. The -1 in the Scroll call leaves the horizontal position alone.
    const int units = unitY > 0 ? (line + unitY - 1) / unitY : 1;
    Scroll(-1, std::max(0, y + direction * units));
}

// Moves the caret by one row, starting at the first row when there is none and staying put at
// either end. Without Shift the caret row becomes the only selection. With Shift the range runs
// from the anchor: starting at row 3, two steps down select 3 to 5, and one step up shrinks that
// to 3 to 4.
void CMAdvancedTreeCtrl::HandleUpDown(int direction, bool shift) {
    const wxTreeItemId old = GetFocusedItem();
    wxTreeItemId caret =
        old.IsOk() ? (direction > 0 ? GetNextVisibleItem(old) : GetPrevVisibleItem(old)) : GetFirstRoot();
    if (!caret.IsOk()) caret = old;
    if (caret.IsOk() && caret != old) {
        SetCaretItem(caret);
        EnsureVisible(caret);
    }
    if (!old.IsOk() || !caret.IsOk() || !shift) {
        SelectOnly(caret);
        m_anchor = wxTreeItemId();
        return;
    }
    // At the first or last row the range stays as it is.
    if (caret == old) return;
    if (!m_anchor.IsOk()) m_anchor = old;
    SelectRange(m_anchor, caret);
}

void CMAdvancedTreeCtrl::OnLeftDown(wxMouseEvent& event) {
    if (HandleLeftDown(event.GetPosition(), event.ShiftDown(), event.ControlDown())) event.Skip();
}

void CMAdvancedTreeCtrl::OnMotion(wxMouseEvent& event) {
    // Outside a press the motion belongs to the toolkit; during one it is kept from it, so the
    // toolkit starts no drag of its own.
    if (m_state == State::kIdle) {
        event.Skip();
        return;
    }
    HandleMotion(event.GetPosition(), event.ShiftDown());
}

void CMAdvancedTreeCtrl::OnButtonUp(wxMouseEvent& event) {
    if (m_state == State::kIdle) {
        event.Skip();
        return;
    }
    HandleButtonUp(event.GetPosition(), event.ShiftDown());
}

void CMAdvancedTreeCtrl::OnRightDown(wxMouseEvent& event) { HandleRightDown(event.GetPosition()); }

// The button-down is the tree's own, so the context menu is asked for on release.
void CMAdvancedTreeCtrl::OnRightUp(wxMouseEvent& event) {
    // A context menu event carries screen coordinates, while the mouse event has client ones.
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(event.GetPosition()));
    menu.SetEventObject(this);
    GetEventHandler()->ProcessEvent(menu);
}

void CMAdvancedTreeCtrl::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool up = key == WXK_UP || key == WXK_NUMPAD_UP;
    const bool down = key == WXK_DOWN || key == WXK_NUMPAD_DOWN;
    // Arrows with Ctrl or Alt, and all other keys, keep the toolkit's behaviour.
    if ((!up && !down) || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    HandleUpDown(down ? 1 : -1, event.ShiftDown());
}

void CMAdvancedTreeCtrl::OnFocusChange(wxFocusEvent& event) {
    event.Skip();
    // Selected rows may look different with and without the focus, so they are repainted on both
    // changes.
    InvalidateSelectedItems();
}

// Each item is expanded before its children are read, so children that an expanding handler adds
// are reached too.
void ExpandTreeAll(wxTreeCtrl& tree, const wxTreeItemId& item) {
    if (!item.IsOk()) return;
    tree.Expand(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        ExpandTreeAll(tree, child);
}

// Searches depth first, the item itself included, and returns the first match. Items without data
// never match, not even for a null value.
wxTreeItemId FindTreeItemByData(wxTreeCtrl& tree, const wxTreeItemId& item, void* value) {
    if (!item.IsOk()) return {};
    auto* data = static_cast<CTreeDataWord*>(tree.GetItemData(item));
    if (data && data->word == value) return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie)) {
        const wxTreeItemId found = FindTreeItemByData(tree, child, value);
        if (found.IsOk()) return found;
    }
    return {};
}

// Counts rows from 0 at the top. An item that is not showing also gives 0, so the result alone
// does not tell it from the first row.
int GetVisibleItemIndex(CMAdvancedTreeCtrl& tree, const wxTreeItemId& item) {
    int index = 0;
    for (wxTreeItemId at = tree.GetFirstRoot(); at.IsOk(); at = tree.GetNextVisibleItem(at), ++index)
        if (at == item) return index;
    return 0;
}

// The position is held within the rows: 0 or less gives the first, one beyond the end gives the
// last, and only a tree without rows gives an invalid item.
wxTreeItemId GetVisibleItemAt(CMAdvancedTreeCtrl& tree, int position) {
    wxTreeItemId last;
    for (wxTreeItemId at = tree.GetFirstRoot(); at.IsOk(); at = tree.GetNextVisibleItem(at)) {
        if (position-- <= 0) return at;
        last = at;
    }
    return last;
}
