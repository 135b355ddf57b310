// A viewer owner for tests and benchmarks: the scroll bars are plain numbers, forwarded scroll codes,
// status tips, menus and bookmark requests are kept, and an off-screen device is lent when one is set.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugin_api/project_doc_list.h"
#include "plugin_api/viewer_owner.h"

// Keeps the viewer's host side as public data, so a test sets members before it drives a viewer
// and reads them afterwards. Scroll ranges and positions that the viewer stores by bar come back
// unchanged from the matching getters. Forwarded scroll codes, tips and menus are appended in call
// order and trigger no action of their own.
class CRecordingViewerOwner : public IComViewerOwner {
public:
    void EditBookmark() override { ++bookmarkEdits; }
    void GetDocFilePathById(const WCHAR*, CWString& path) override { path.Assign(u""); }
    void ShowStatusTip(const WCHAR* text) override { statusTips.emplace_back(text); }
    bool IsActiveViewer() override { return active; }
    const WCHAR* const* GetProjectMacros(std::int64_t* count) override {
        *count = 0;
        return nullptr;
    }
    void GetScrollRange(int bar, std::int32_t* minimum, std::int32_t* maximum) override {
        *minimum = lo[bar];
        *maximum = hi[bar];
    }
    const CProjectTypeRecord* GetProjectTypeInfo() override { return projectType; }
    void SetScrollPos(int bar, std::int32_t position, bool) override { pos[bar] = position; }
    void SetScrollRange(int bar, std::int32_t minimum, std::int32_t maximum, bool) override {
        lo[bar] = minimum;
        hi[bar] = maximum;
    }
    std::int32_t GetScrollPos(int bar) override { return pos[bar]; }
    // Leaves pos as it was: a forwarded code shows up in forwarded only, and the position changes
    // through SetScrollPos or a direct write by the test.
    void UpdateScrollBar(int bar, int code, std::int32_t position) override { forwarded.push_back({bar, code, position}); }
    void EnableScrollBar(int, int) override {}
    bool GetProjectDocList(CProjectInstanceInfoSimpleImpl** list) override {
        // The reference is taken before the pointer goes out, so the caller gets one of its own to
        // release. With no list set, the caller gets null and false.
        if (docList) docList->AddRef();
        *list = docList;
        return docList != nullptr;
    }
    void ShowDocumentCommandMenu(std::int32_t x, std::int32_t y, const CDocCommandEntry* entries) override {
        // Keeps the entries pointer without copying the array, so a test may read through it only
        // while the caller's array lives.
        menus.push_back({x, y, entries});
    }
    wxDC* GetScratchBitmap(std::int32_t width, std::int32_t height) override {
        return scratch ? scratch(width, height) : nullptr;
    }
    void RecordNavigationPosition(std::int64_t, std::int64_t, std::int64_t, bool) override {}

    struct Menu {
        std::int32_t x, y;
        const CDocCommandEntry* entries;
    };

    bool active = true;
    int bookmarkEdits = 0;
    std::vector<std::u16string> statusTips;
    std::vector<Menu> menus;
    const CProjectTypeRecord* projectType = nullptr;
    CProjectInstanceInfoSimpleImpl* docList = nullptr;  // lent with a reference for each caller
    // Indexed by the bar number without a range check, so bar must be 0 or 1.
    std::int32_t lo[2] = {}, hi[2] = {}, pos[2] = {};
    std::vector<std::vector<std::int32_t>> forwarded;
    std::function<wxDC*(std::int32_t, std::int32_t)> scratch;  // none: no off-screen device
};
