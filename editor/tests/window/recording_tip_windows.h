// The IDE's tip windows as recordings, and a plug-in owner that lends them: what the editor window asks
// of its list popup and its tip label (shows, closes, hides, stale checks) and the window each was
// made for, without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin_api/tip_windows.h"
#include "tests/support/fake_plugin_owner.h"

class CRecordingTipList : public CComTipListWindow {
public:
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    BOOL ShowList(const RECT*, wxImageList*, const CChooseItem*, std::int64_t, std::uint32_t,
                  CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>* listener, std::uint64_t,
                  const std::uint64_t*) override {
        if (listener) listener->Destroy();  // the list owns it; this one never calls it
        ++shows;
        if (journal) journal->push_back("list shown");
        return 0;
    }
    void CloseList() override {
        ++closes;
        if (journal) journal->push_back("list closed");
    }
    wxWindow* GetWindowHandle() override { return nullptr; }
    BOOL HandleKeyMessage(const wxKeyEvent&) override { return 0; }

    int shows = 0;
    int closes = 0;
    std::vector<std::string>* journal = nullptr;  // the calls of list and label in order, when given
};

class CRecordingTipLabel : public CComTipLabelWindow {
public:
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    BOOL ShowTip(const WCHAR*, const CTipPoint*, int, BOOL) override {
        if (journal) journal->push_back("tip shown");
        return visible = true;
    }
    void HideTip() override {
        visible = false;
        ++hides;
        if (journal) journal->push_back("tip hidden");
    }
    BOOL IsTipVisible() override { return visible; }
    void HideIfStale(std::uint64_t now) override { staleChecks.push_back(now); }

    bool visible = false;
    int hides = 0;
    std::vector<std::uint64_t> staleChecks;  // the tick of each check
    std::vector<std::string>* journal = nullptr;
};

// Lends a new recording list and label on each request and keeps a reference to every one it lent, so a
// test still reads them after the window released its own; list and label are the last lent.
class CTipLendingOwner : public CFakePluginOwner {
public:
    CTipLendingOwner() = default;
    CTipLendingOwner(const CTipLendingOwner&) = delete;
    CTipLendingOwner& operator=(const CTipLendingOwner&) = delete;
    ~CTipLendingOwner() {
        for (CComObject* lent : m_lent) lent->Release();
    }
    BOOL CreateTipListWindow(wxWindow* parent, std::int64_t, CComTipListWindow** window) override {
        if (!window) return 0;
        *window = list = Keep(new CRecordingTipList);
        list->journal = &journal;
        listParent = parent;
        return 1;
    }
    BOOL CreateTipLabelWindow(wxWindow* parent, CComTipLabelWindow** window) override {
        if (!window) return 0;
        *window = label = Keep(new CRecordingTipLabel);
        label->journal = &journal;
        labelParent = parent;
        return 1;
    }

    CRecordingTipList* list = nullptr;
    CRecordingTipLabel* label = nullptr;
    wxWindow* listParent = nullptr;
    wxWindow* labelParent = nullptr;
    std::vector<std::string> journal;  // what the lent lists and labels were asked, in order

private:
    template <class T>
    T* Keep(T* made) {
        made->AddRef();
        m_lent.push_back(made);
        return made;
    }
    std::vector<CComObject*> m_lent;
};
