// The solution pane on a real display over a small solution: two projects, a module folder with a
// sub-folder, program documents with class lists and a text file; the view records its context menus.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "ide/shell/frame_menus.h"
#include "ide/shell/menu_model.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/solution_view.h"
#include "ide/tests/class_list_doc_provider.h"
#include "ide/tests/fake_idle_clock.h"
#include "ide/tests/fake_solution_host.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace solution_pane_fixture {

using namespace fake_solution_host;

// Records the context menus it is asked to show instead of showing them.
class TestView : public CSolutionView {
public:
    using CSolutionView::CSolutionView;
    int menusShown = 0;

    // The rebuild the shell asks for when a solution opens, done by the next idle pass.
    void RebuildFromScratch() {
        RequestRebuild(kRebuildFromScratch);
        OnIdleRefresh();
        ASSERT_EQ(GetPendingRebuild(), kRebuildNone);
    }

protected:
    void ShowContextMenu(wxMenu&, const wxPoint&) override { ++menusShown; }
};

// A shown frame holding the pane over the solution; the frame is the caller's to destroy.
inline TestView* ShowPaneInFrame(CQSolution& solution, IIdleClock& clock, wxFrame*& frame) {
    frame = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(0, 0), wxSize(320, 480));
    auto* view = new TestView(frame, solution, clock);
    frame->Show();
    PumpEvents();
    return view;
}

// The command ids of the pane's context menu (174), its sub-menus included.
inline std::vector<int> ContextMenuIds() {
    std::vector<int> ids;
    const std::function<void(const std::vector<CMenuItem>&)> collect = [&](const std::vector<CMenuItem>& items) {
        for (const CMenuItem& item : items) {
            if (item.popup) collect(item.items);
            if (item.id != 0) ids.push_back(item.id);
        }
    };
    collect(LoadIdeMenu(kMenuSolution).front().items);
    return ids;
}

// The context menu's items the pane enables, sorted: their updates reach the pane through the tree,
// whatever has the focus.
inline std::vector<int> EnabledContextMenuItems(CSolutionTreeCtrl& tree) {
    std::vector<int> enabled;
    for (const int id : ContextMenuIds()) {
        wxUpdateUIEvent update(ToMenuId(id));
        update.SetEventObject(&tree);
        EXPECT_TRUE(tree.GetEventHandler()->ProcessEvent(update)) << id;
        if (update.GetEnabled()) enabled.push_back(id);
    }
    std::sort(enabled.begin(), enabled.end());
    return enabled;
}

class SolutionPane : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ClassListSpecs().clear();
        FakeDocument::living = 0;
        docs.SetProvider(&provider);
        host.docList = &docs;
        host.openSolution = &solution;
        std::filesystem::create_directories(folder.OsFile("s"));
        solution.SetName(u"示例");
        solution.SetPath(folder.File("s/示例.qsln").c_str());
        CQFilter& root = solution.Root();
        app = root.AddNewProject(&solution, host.Type(kAlphaType), u"app", folder.File("s/app.qprj").c_str());
        lib = root.AddNewProject(&solution, host.Type(kAlphaType), u"lib", folder.File("s/lib.qprj").c_str());
        ASSERT_TRUE(app && lib);
        module = app->AddChildFilter(u"mod");
        module->SetGroupFile(u"mod.qgrp");
        sub = module->AddChildFilter(u"sub");
        sub->AddDocFile(WriteDoc("s/m.q").c_str());
        a = app->AddDocFile(WriteDoc("s/a.q").c_str());
        none = app->AddDocFile(WriteDoc("s/none.q").c_str());
        readme = app->AddDocFile(folder.File("s/readme.txt").c_str());
        ClassListSpecs()[u"a.q"].records = {{0, u"A"},  {2, u"k"},   {10, u"run"},
                                            {11, u"B"}, {3, u"get"}, {23, u"x"}};
        view = ShowPaneInFrame(solution, clock, frame);
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        PumpEvents();
        for (std::int64_t i = 0; i < solution.Root().GetChildCount(); ++i) {
            std::vector<CQDocFile*> entries;
            solution.Root().GetChildAt(i)->CollectDocFileEntries(entries);
            for (CQDocFile* entry : entries) entry->SetBoundDoc(nullptr);
        }
        docs.ReleaseAll();
    }
    std::u16string WriteDoc(const std::string& name) {
        FakeDocument document(&kProgramRow);
        EXPECT_TRUE(document.SaveToFile(folder.File(name).c_str()));
        return folder.File(name);
    }

    CSolutionTreeCtrl& Tree() { return view->GetTree(); }
    wxTreeItemId Item(const void* object) { return Tree().FindItemByData(object); }
    std::string Text(const wxTreeItemId& item) { return Tree().GetItemText(item).utf8_string(); }
    // The children's texts with their kinds, "A:5".
    std::vector<std::string> Children(const wxTreeItemId& item) {
        std::vector<std::string> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = Tree().GetFirstChild(item, cookie); child.IsOk();
             child = Tree().GetNextChild(item, cookie))
            out.push_back(Text(child) + ":" + std::to_string(Tree().GetData(child)->kind));
        return out;
    }
    std::vector<wxTreeItemId> ChildItems(const wxTreeItemId& item) {
        std::vector<wxTreeItemId> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = Tree().GetFirstChild(item, cookie); child.IsOk();
             child = Tree().GetNextChild(item, cookie))
            out.push_back(child);
        return out;
    }
    void RebuildFromScratch() { view->RebuildFromScratch(); }
    void Idle() {
        clock.now += 1000;
        view->OnIdleRefresh();
    }

    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    ClassListDocProvider provider;
    CComDocList docs;
    CQSolution solution;
    CFakeIdleClock clock;
    CQProject *app = nullptr, *lib = nullptr;
    CQFilter *module = nullptr, *sub = nullptr;
    CQDocFile *a = nullptr, *none = nullptr, *readme = nullptr;
    wxFrame* frame = nullptr;
    TestView* view = nullptr;
};

}  // namespace solution_pane_fixture
