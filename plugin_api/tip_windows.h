// The tip windows the IDE lends to plug-ins: a completion list (the IDE's choose-from-list popup) and a
// tip label (a hover tip without its timer), reference-counted component objects made by the plug-in
// owner interface.
#pragma once

#include <cstdint>

#include "base/event_listener.h"
#include "model/com_object.h"
#include "port/win_types.h"

class wxImageList;
class wxKeyEvent;
class wxWindow;
struct CChooseItem;  // five 64-bit words: text, highlight, image, sort key, user data

// A point on the screen.
struct CTipPoint {
    std::int32_t x;
    std::int32_t y;
};

class CComTipListWindow : public CComObject {
public:
    static const CComTypeId& ClassIdentity();
    bool IsKindOf(const CComTypeId* id) const override;

    // Shows the entries under anchor (screen); flags are the list's show flags. The list owns listener
    // from here on. preselected (or null) picks the entry with that user data.
    virtual BOOL ShowList(const RECT* anchor, wxImageList* images, const CChooseItem* items,
                          std::int64_t count, std::uint32_t flags,
                          CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>* listener,
                          std::uint64_t context, const std::uint64_t* preselected) = 0;
    virtual void CloseList() = 0;
    // The popup; null while the list is closed.
    virtual wxWindow* GetWindowHandle() = 0;
    // A key-down of the plug-in's editor window; true when the list used it (the plug-in drops it).
    virtual BOOL HandleKeyMessage(const wxKeyEvent& event) = 0;
};

class CComTipLabelWindow : public CComObject {
public:
    static const CComTypeId& ClassIdentity();
    bool IsKindOf(const CComTypeId* id) const override;

    // Shows tip mark-up offset pixels below anchor (screen; null: the pointer).
    virtual BOOL ShowTip(const WCHAR* text, const CTipPoint* anchor, int offset, BOOL keepPosition) = 0;
    virtual void HideTip() = 0;
    virtual BOOL IsTipVisible() = 0;
    // Hides a tip shown more than 29,999 ms ago; 0 = now.
    virtual void HideIfStale(std::uint64_t now) = 0;
};

inline const CComTypeId& CComTipListWindow::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComTipListWindow");
    return identity;
}
inline bool CComTipListWindow::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}
inline const CComTypeId& CComTipLabelWindow::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComTipLabelWindow");
    return identity;
}
inline bool CComTipLabelWindow::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}
