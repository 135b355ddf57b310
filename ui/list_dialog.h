// CListDialog: the borderless popup list from which the user picks one entry (the editor's completion
// list, lent to plug-ins). It opens below an anchor rectangle (above it near the monitor's bottom),
// follows the mouse, takes the keys its caller forwards and reports the choice to a listener.
#pragma once

#include <cstdint>

#include "base/event_listener.h"
#include "ui/choose_items.h"

class wxImageList;
class wxKeyEvent;
class wxWindow;

// The choice: the entry's text, its user data and the list's context value.
using CChooseListener = CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>;

class CListDialog {
public:
    // keepColours: the list keeps its own colours instead of the IDE's scheme.
    explicit CListDialog(bool keepColours);
    ~CListDialog();
    CListDialog(const CListDialog&) = delete;
    CListDialog& operator=(const CListDialog&) = delete;

    // Shows the entries (flags: ChooseListFlags) under anchor (screen). The list owns listener from
    // here on, also when it refuses to show. preselected (or null) picks the last entry with that user
    // data. The focus stays with (or returns to) focusWindow unless kListTakeFocus.
    bool ShowList(const UiRect& anchor, wxImageList* images, const CChooseItem* items, std::int64_t count,
                  std::uint32_t flags, CChooseListener* listener, std::uint64_t context,
                  const std::uint64_t* preselected, wxWindow* focusWindow);
    // Destroys the listener, drops the entries and destroys the popup.
    void CloseList();
    // A key-down event of the caller's window; true when the list used it (the caller drops it).
    bool HandleKeyMessage(const wxKeyEvent& event);

    // The popup; null while the list is closed.
    wxWindow* GetWindow() const;
    // The selected row (-1 for none) and the number of rows (the "..." row of a cut list included).
    std::int64_t GetSelection() const;
    std::int64_t GetRowCount() const;
    // The list box inside the popup, null while closed.
    wxWindow* GetListBox() const;

    // OK: the selected entry goes to the listener; the list closes in every case.
    void Choose();

private:
    class CAutoListBox;
    class CListPopup;
    friend class CAutoListBox;

    void Fill();
    void Place();
    void PostCommand(bool ok);

    bool m_keepColours;
    CChooseItemSortArray m_entries;
    CChooseListener* m_listener = nullptr;
    CListPopup* m_popup = nullptr;
    CAutoListBox* m_listBox = nullptr;
    UiRect m_anchor;
    bool m_alignRight = false;
    wxImageList* m_images = nullptr;
    double m_scale = 1;  // the display's scale, taken when the popup opens
    std::uint64_t m_context = 0;
    bool m_hasPreselection = false;
    std::uint64_t m_preselected = 0;
};
