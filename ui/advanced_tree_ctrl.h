// CMAdvancedTreeCtrl: the toolkit's tree control with multiple selection kept in the items' selected
// state (own handling of clicks and of the Up and Down keys: Shift ranges, Ctrl toggling), dragging the
// selected items inside the tree (hover highlight, edge scrolling, Shift for copy) with hooks that let
// a derived tree decide about dragging and dropping, and a text colour for bold items. Item data are
// CTreeDataWord objects holding one word that the tree never owns. Free utility functions over any
// tree follow.
#pragma once

#include <wx/treectrl.h>

#include <vector>

// Sent to the tree's parent (a command event) when a click on an item ends; no event for a click
// beside the items or a press that became a drag.
wxDECLARE_EVENT(EVT_ADVANCED_TREE_CLICK, wxTreeEvent);

// The data word of an item; the owner of what it points to frees it.
class CTreeDataWord : public wxTreeItemData {
public:
    explicit CTreeDataWord(void* word) : word(word) {}
    void* word;
};

// The look an item is given: its text colour, background colour and font (invalid: the tree's own).
struct CTreeItemDrawLook {
    wxColour text;
    wxColour back;
    wxFont font;
};

class CMAdvancedTreeCtrl : public wxTreeCtrl {
public:
    CMAdvancedTreeCtrl(wxWindow* parent, wxWindowID id, long style);

    // Text colour of bold items; an invalid colour draws them normally.
    wxColour boldTextColour;
    // No drag starts when set.
    bool dragDisabled = false;

    // The data word of an item; null for none.
    void* GetItemWord(const wxTreeItemId& item) const;

    // Selection, in the items' selected state. SelectOnly clears every root's subtree, then makes the
    // item the caret and selects it; a null item only clears.
    void SelectOnly(const wxTreeItemId& item);
    void MarkSelected(const wxTreeItemId& item) { SetSelectedState(item, true); }
    // Makes the item the caret without changing its selected state.
    void SetCaretItem(const wxTreeItemId& item);
    void SetSelectedState(const wxTreeItemId& item, bool selected);
    // The item and its descendants, except the excepted item itself (its descendants still change).
    void SetSubtreeSelected(const wxTreeItemId& item, bool selected, const wxTreeItemId& excepted);
    // Clears the selection, then selects the visible items from whichever of the two comes first to the
    // other, both included.
    void SelectRange(const wxTreeItemId& first, const wxTreeItemId& second);
    // The selected items of every root's subtree in pre-order; with stopAtSelected the descendants of
    // a selected item are passed over.
    std::size_t GetSelectedItems(std::vector<wxTreeItemId>& items, bool stopAtSelected);
    void CollectSelectedItems(const wxTreeItemId& item, std::vector<wxTreeItemId>& items,
                              bool stopAtSelected);
    void InvalidateSelectedItems();
    // The first root (the hidden root's first child when the root is hidden) and the visible walk.
    wxTreeItemId GetFirstRoot() const;
    wxTreeItemId GetNextVisibleItem(const wxTreeItemId& item) const;
    wxTreeItemId GetPrevVisibleItem(const wxTreeItemId& item) const;

    // Sets the bold state and gives the item its look.
    void SetItemBoldState(const wxTreeItemId& item, bool bold);
    // Gives the item its look: OnCustomDrawItem first, else the bold text colour for a bold item.
    void ApplyItemLook(const wxTreeItemId& item);

    // The drag in progress: the dragged items and the highlighted target.
    bool IsDragging() const { return m_state == State::kDragging; }
    const std::vector<wxTreeItemId>& GetDraggedItems() const { return m_dragged; }
    wxTreeItemId GetHoverItem() const { return m_hover; }
    wxTreeItemId GetRangeAnchor() const { return m_anchor; }

    // Pointer events as the window gets them (tests drive them too). Each returns after the tree's own
    // handling; the press ends when the button is released, the capture is lost or the drag ends.
    // HandleLeftDown returns true when the press belongs to the control's own handling (the expand
    // button).
    bool HandleLeftDown(const wxPoint& point, bool shift, bool ctrl);
    void HandleMotion(const wxPoint& point, bool shift);
    void HandleButtonUp(const wxPoint& point, bool shift);
    void HandleRightDown(const wxPoint& point);
    void HandleCaptureLost();
    // Up (-1) or Down (1) with or without Shift.
    void HandleUpDown(int direction, bool shift);

protected:
    // May a drag of the current selection begin.
    virtual bool CanBeginDrag() { return false; }
    virtual bool CanDropOn(const wxTreeItemId&, bool /*copy*/) { return false; }
    virtual void DropOn(const wxTreeItemId&, bool /*copy*/) {}
    // Asked whenever an item's look is applied; true when the derived tree set the look itself.
    virtual bool OnCustomDrawItem(const wxTreeItemId&, CTreeItemDrawLook&) { return false; }

private:
    enum class State { kIdle, kPressed, kDragging };

    void ClearAllSelected();
    void EndPress();
    void BeginDrag();
    void AutoScroll(const wxPoint& point);
    wxTreeItemId UpdateHoverItem(const wxPoint& point, bool copy);
    void Notify(const wxTreeItemId& item);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnButtonUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    wxTreeItemId m_anchor;
    State m_state = State::kIdle;
    wxTreeItemId m_pressed;
    wxPoint m_pressPoint;
    bool m_pressShift = false, m_pressCtrl = false;
    std::vector<wxTreeItemId> m_dragged;
    wxTreeItemId m_hover;
};

// Expands the item and every descendant; nothing for a null item.
void ExpandTreeAll(wxTreeCtrl& tree, const wxTreeItemId& item);
// Pre-order search of the item's subtree for the first item whose data word is value.
wxTreeItemId FindTreeItemByData(wxTreeCtrl& tree, const wxTreeItemId& item, void* value);
// Position among the visible items from the first root (0 also when not found), and the visible item
// at a position (the last one beyond the end; null for an empty tree).
int GetVisibleItemIndex(CMAdvancedTreeCtrl& tree, const wxTreeItemId& item);
wxTreeItemId GetVisibleItemAt(CMAdvancedTreeCtrl& tree, int position);
