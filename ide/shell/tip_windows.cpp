// The tip list and tip label windows lent to plug-ins, and their class identities.
#include "ide/shell/tip_windows.h"

#include "ide/shell/quarr_dev_host.h"

// Adapts the plug-in interface's tip windows to the IDE's own popup list and hover tip. The calls
// convert the interface's rectangle or point into the UI type and pass the rest on to the wrapped
// member, while the host's two create functions hand out new wrappers. Each class answers for its
// own identity first and then asks its base.
const CComTypeId& CQuarrDevTipListWindow::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CQuarrDevTipListWindow");
    return identity;
}

bool CQuarrDevTipListWindow::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComTipListWindow::IsKindOf(id));
}

BOOL CQuarrDevTipListWindow::ShowList(const RECT* anchor, wxImageList* images, const CChooseItem* items,
                                      std::int64_t count, std::uint32_t flags,
                                      CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>* listener,
                                      std::uint64_t context, const std::uint64_t* preselected) {
    // A missing anchor becomes an all-zero rectangle, as the list takes its rectangle by value or
    // reference and not as a pointer.
    const UiRect rect = anchor ? UiRect{anchor->left, anchor->top, anchor->right, anchor->bottom} : UiRect{};
    return m_list.ShowList(rect, images, items, count, flags, listener, context, preselected, m_owner);
}

const CComTypeId& CQuarrDevTipLabelWindow::ClassIdentity() {
    // The static object lets callers keep the returned reference for the whole run.
    static constexpr CComTypeId identity = MakeComTypeId("CQuarrDevTipLabelWindow");
    return identity;
}

bool CQuarrDevTipLabelWindow::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComTipLabelWindow::IsKindOf(id));
}

BOOL CQuarrDevTipLabelWindow::ShowTip(const WCHAR* text, const CTipPoint* anchor, int offset,
                                      BOOL keepPosition) {
    const UiPoint point = anchor ? UiPoint{anchor->x, anchor->y} : UiPoint{};
    // Unlike the list, the tip is told of a missing anchor by a null pointer, so it can tell this
    // from the point 0,0.
    return m_tip.ShowTip(text, anchor ? &point : nullptr, offset, keepPosition);
}

BOOL CQuarrDevHost::CreateTipLabelWindow(wxWindow* parent, CComTipLabelWindow** window) {
    // Only a null out parameter is refused; nothing is created then.
    if (!window) return 0;
    *window = new CQuarrDevTipLabelWindow(parent);  // the pool never returns null
    return 1;
}

BOOL CQuarrDevHost::CreateTipListWindow(wxWindow* parent, std::int64_t style, CComTipListWindow** window) {
    if (!window) return 0;
    *window = new CQuarrDevTipListWindow(parent, style != 0);
    return 1;
}
