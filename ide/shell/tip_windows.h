// The IDE's tip windows lent to plug-ins: the completion list over its choose-from-list popup and the
// tip label over a hover tip without a timer.
#pragma once

#include "plugin_api/tip_windows.h"
#include "ui/list_dialog.h"
#include "ui/tip_wnd.h"

class CQuarrDevTipListWindow : public CComTipListWindow {
public:
    // owner keeps (or gets back) the focus while the list shows.
    CQuarrDevTipListWindow(wxWindow* owner, bool keepColours) : m_owner(owner), m_list(keepColours) {}

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    BOOL ShowList(const RECT* anchor, wxImageList* images, const CChooseItem* items, std::int64_t count,
                  std::uint32_t flags, CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>* listener,
                  std::uint64_t context, const std::uint64_t* preselected) override;
    void CloseList() override { m_list.CloseList(); }
    wxWindow* GetWindowHandle() override { return m_list.GetWindow(); }
    BOOL HandleKeyMessage(const wxKeyEvent& event) override { return m_list.HandleKeyMessage(event); }

private:
    wxWindow* m_owner;
    CListDialog m_list;
};

class CQuarrDevTipLabelWindow : public CComTipLabelWindow {
public:
    // The tip window is created at once, without a timer.
    explicit CQuarrDevTipLabelWindow(wxWindow* parent) { m_tip.Create(true, parent); }

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    BOOL ShowTip(const WCHAR* text, const CTipPoint* anchor, int offset, BOOL keepPosition) override;
    void HideTip() override { m_tip.HideTip(); }
    BOOL IsTipVisible() override { return m_tip.IsTipVisible(); }
    void HideIfStale(std::uint64_t now) override { m_tip.HideIfStale(now); }
    wxWindow* GetWindow() const { return m_tip.GetWindow(); }

private:
    CTipWnd m_tip;
};
