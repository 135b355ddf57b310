// The library manual's pane under Xvfb over the fixture's catalogue, with the real pinyin plug-in: the
// mirrored tree, help shown for items and matches, the pinyin module list, the module search's end,
// link targets, the plug-in owner's slots 20 and 40, the context menu and a screenshot.
#include "ide/docs/lib_manual_dialog.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ide/docs/lib_manual_search.h"
#include "ide/docs/tests/library_fixture.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/library_manual_service.h"
#include "ide/shell/menu_model.h"
#include "ide/solution/q_filter.h"
#include "plugin_api/input_method_comparator.h"
#include "ui/image_list_box.h"
#include "ui/message_beep.h"
#include "ui/resource_images.h"
#include "ui/wx_convert.h"

using namespace library_fixture;

namespace {

// Works the manual's pane as a user would and checks what its tree, lists and text boxes hold
// afterwards, and what it asked of a recording host. Selections, searches and commands go in;
// requests for help pages, sources, modules and messages come out as entries in the host's
// vectors. Expected items are found by text in the catalogue's model and turned into control items
// by ItemOf, because model and control use separate handles. The find page is up at the start, so
// tests that work on the tree or the module box leave it first.
struct ShownHelp {
    std::int64_t docKey, value;
    bool open;
    bool operator==(const ShownHelp&) const = default;
};

// Calls are kept in the order in which they came: tests read the last entry for the newest request
// and compare whole vectors to show that nothing else was asked. The comparator and the bitmaps
// are real, taken from the development host and the data folder.
class RecordingManualHost : public ILibManualHost {
public:
    explicit RecordingManualHost(CQuarrDevHost& host) : m_host(host) {}
    bool OpenSourceAt(CQFilter*, const WCHAR* path, std::int64_t elementId) override {
        opened.push_back(Utf8(path) + "#" + std::to_string(elementId));
        return true;
    }
    bool ShowFileInExplorer(const WCHAR* path) override {
        folders.push_back(Utf8(path));
        return true;
    }
    // The open flag is kept with the page, because selecting an item and asking for its help name
    // the same page and differ in this flag alone.
    bool ShowElementHelp(CQFilter*, const CLoadedLibraryInfo*, std::int64_t docKey, std::int64_t value,
                         bool open) override {
        shown.push_back({docKey, value, open});
        return true;
    }
    void AddModuleToProject(const CLoadedLibraryInfo& library, std::int64_t index, CQFilter*) override {
        added.push_back(Utf8(library.modules.GetAt(index)->name.GetText()));
    }
    void SearchRelatedSamples(const CLoadedLibraryInfo&, const WCHAR* name) override { samples.push_back(Utf8(name)); }
    void OpenHelpManual() override { ++manuals; }
    bool CanMakeHtmlHelpDoc() override { return false; }
    void MakeHtmlHelpDoc(const CLoadedLibraryInfo&, std::int64_t) override {}
    void ShowErrorText(const WCHAR* text) override { errors.push_back(Utf8(text)); }
    void SetStateText(const WCHAR* text) override { states.push_back(Utf8(text)); }
    CInputMethodComparator* GetInputMethodComparator() override { return m_host.GetInputMethodComparator(nullptr); }
    CQFilter* GetActiveProject() override { return project; }
    void ShowManualPane() override { ++paneShown; }
    wxBitmap LoadResourceBitmap(int number) override { return LoadResourceImage(QUARR_DATA_DIR, number); }

    // Null until a test sets it. The host does not own the project, so the test has to keep it
    // alive.
    CQFilter* project = nullptr;
    std::vector<ShownHelp> shown;
    std::vector<std::string> opened, folders, added, samples, errors, states;
    int manuals = 0, paneShown = 0;

private:
    CQuarrDevHost& m_host;
};

// The owner's slots reach the pane through the service the IDE registers.
class PaneService : public ILibraryManualService {
public:
    explicit PaneService(CLibManualDialog& pane) : m_pane(pane) {}
    bool IsFileInBasicModule(const WCHAR* path) override {
        const CQComInfo* module = m_pane.FindModuleOfFile(path);
        // A path that belongs to no module gives null, which counts as not basic.
        return module && module->IsBasic();
    }
    bool SearchLibrary(const WCHAR* text, const WCHAR* id) override { return m_pane.SearchLibrary(text, id); }

private:
    CLibManualDialog& m_pane;
};

// The tree control as lines: indentation and text, "B" for bold, "+" for expanded.
std::string DumpControl(const wxTreeCtrl& tree, const wxTreeItemId& parent, int depth = 0) {
    std::string out;
    // The cookie holds the place in one child list, so each level of the recursion needs its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk(); item = tree.GetNextChild(parent, cookie)) {
        out += std::string(std::size_t(depth) * 2, ' ') + std::string(tree.GetItemText(item).utf8_str()) +
               (tree.IsBold(item) ? " B" : "") + (tree.IsExpanded(item) ? " +" : "") + "\n";
        out += DumpControl(tree, item, depth + 1);
    }
    return out;
}

// Writes the same line format as DumpControl so that the two strings can be compared; a change to
// one format must be made in both. Parent 0 is the top of the tree and, like the control's root,
// gets no line itself.
std::string DumpModel(const CCatalogueTree& tree, CCatalogueTree::Handle parent = 0, int depth = 0) {
    std::string out;
    for (CCatalogueTree::Handle child : tree.GetChildren(parent)) {
        const CCatalogueTree::Item& item = tree.Get(child);
        out += std::string(std::size_t(depth) * 2, ' ') + Utf8(item.text) + (item.bold ? " B" : "") +
               (item.expanded ? " +" : "") + "\n";
        out += DumpModel(tree, child, depth + 1);
    }
    return out;
}

// Looks at a child, then at everything below it, then at its next sibling, so of several items
// with one text the first from the top wins. The result 0 means that nothing was found.
CCatalogueTree::Handle FindItem(const CCatalogueTree& tree, const std::u16string& text, CCatalogueTree::Handle parent = 0) {
    for (CCatalogueTree::Handle child : tree.GetChildren(parent)) {
        if (tree.Get(child).text == text) return child;
        // A hit below ends the search at once; a 0 lets it go on to the next sibling.
        if (CCatalogueTree::Handle found = FindItem(tree, text, child)) return found;
    }
    return 0;
}

class LibManualPaneTest : public LibraryFixture {
protected:
    // The fixture is constructed before SetUp is called, so the base SetUp already sees the flag.
    LibManualPaneTest() { withPinyin = true; }
    void SetUp() override {
        LibraryFixture::SetUp();
        if (!loaded) return;
        // Two modules whose names read "ji suan ji" (计算机) for t.2, after the fixture's.
        WriteText(folder.OsFile("lib/classlib/pc/pc.qgrp"),
                  "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 计算机网络\nfile.name = pc.tsq\n");
        // The group file names this source in file.name, so it is written beside it.
        WriteText(folder.OsFile("lib/classlib/pc/pc.tsq"), Program("网络", "类 连接 <公开>\n{\n}\n"));
        WriteText(folder.OsFile("lib/classlib/pd/pd.qgrp"),
                  "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 计算机图形\nfile.name = pd.tsq\n");
        WriteText(folder.OsFile("lib/classlib/pd/pd.tsq"), Program("图形", "类 画布 <公开>\n{\n}\n"));
        // The added modules must be on disk before the catalogue is made and loaded.
        catalogue = std::make_unique<CLibManualCatalogue>(catalogueHost, images);
        frame = new wxFrame(nullptr, wxID_ANY, "manual", wxDefaultPosition, wxSize(320, 560));
        pane = new CLibManualDialog;
        ASSERT_TRUE(pane->Create(frame, *catalogue, nullptr, manualHost));
        pane->SetSize(frame->GetClientSize());
        frame->Show();
        pane->ReloadLibraries(false);
        // Set after the first load, so that just the beeps of the test itself are counted.
        SetMessageBeepRecorder([this](int kind) { beeps.push_back(kind); });
        PumpEvents();
    }
    void TearDown() override {
        // The recorder captures this fixture and is removed before the window goes.
        SetMessageBeepRecorder(nullptr);
        SetLibraryManualService(nullptr, nullptr);
        if (frame) frame->Destroy();
        // Lets the queued deletion of the frame and its pane happen while the catalogue still
        // exists.
        PumpEvents();
        LibraryFixture::TearDown();
    }
    // Searches below one library only, since both types hold items with the same text, such as 做.
    // The type must be loaded, because its tree item is read without a test.
    CCatalogueTree::Handle Item(const std::u16string& text, const WCHAR* type = u"t.2") const {
        return FindItem(catalogue->Tree(), text, Library(type)->treeItem);
    }
    // Types at the end of the module box as a user would.
    void TypeModuleText(const wxString& text) {
        // WriteText inserts at the caret and raises a text event, which the tip list depends on;
        // ChangeValue would raise none. The caret goes to the end first, because typing inside the
        // text closes the list.
        pane->GetModuleBox()->SetInsertionPointEnd();
        pane->GetModuleBox()->WriteText(text);
        PumpEvents();
    }

    // Built on the base fixture's host, which is made earlier and destroyed later.
    RecordingManualHost manualHost{host};
    wxFrame* frame = nullptr;
    // A child of the frame, which destroys it.
    CLibManualDialog* pane = nullptr;
    std::vector<int> beeps;
};

TEST_F(LibManualPaneTest, TheTreeMirrorsTheCatalogueAndTheFindPageItsTypes) {
    if (!loaded) return;
    wxTreeCtrl& tree = *pane->GetTree();
    // The dumps cover nesting, order, text, bold and expanded state in one comparison.
    EXPECT_EQ(DumpControl(tree, tree.GetRootItem()), DumpModel(catalogue->Tree()));
    // Every control item names its model item and back.
    const CCatalogueTree::Handle module = Item(u"计算机网络");
    ASSERT_NE(module, 0);
    EXPECT_EQ(pane->HandleOf(pane->ItemOf(module)), module);
    EXPECT_EQ(std::string(tree.GetItemText(pane->ItemOf(module)).utf8_str()), "计算机网络");
    // The find page comes first: both project types, and for t.2 "all modules" then its modules.
    EXPECT_TRUE(pane->IsFindPageShown());
    ASSERT_EQ(pane->GetProjectTypeList()->GetCount(), 2u);
    // Index 0 is t.2; t.3 is index 1, as the search through the owner shows further down.
    EXPECT_EQ(pane->GetProjectTypeList()->GetSelection(), 0);
    EXPECT_EQ(pane->GetModuleList()->GetString(0), ToWxString(GetIdeMessageText(kMsgLibAllModules)));
    EXPECT_EQ(pane->GetModuleList()->GetCount(), 5u);  // all, 基础, 扩展模块, 计算机图形, 计算机网络
    EXPECT_EQ(pane->GetKindList()->GetCount(), 16u);
}

TEST_F(LibManualPaneTest, ItemsAndMatchesShowTheirHelp) {
    if (!loaded) return;
    pane->ShowFindPage(false, false);
    const CCatalogueTree::Handle module = Item(u"扩展模块");
    const std::int64_t moduleValue = catalogue->Tree().Get(module).value;
    pane->GetTree()->SelectItem(pane->ItemOf(module));
    PumpEvents();
    ASSERT_FALSE(manualHost.shown.empty());
    // A module's page has key 0, and its value is kModuleListValue plus the value of the tree
    // item.
    EXPECT_EQ(manualHost.shown.back(), (ShownHelp{0, std::int64_t(kModuleListValue) + moduleValue, false}));
    // The explicit request names the same page as the selection but with the open flag set.
    EXPECT_TRUE(pane->ShowSelectedItemHelp(true));
    EXPECT_EQ(manualHost.shown.back(), (ShownHelp{0, std::int64_t(kModuleListValue) + moduleValue, true}));

    // A project type item has no page.
    manualHost.shown.clear();
    // The record was emptied just before, so an entry afterwards could come from this selection
    // alone.
    pane->GetTree()->SelectItem(pane->ItemOf(Library(u"t.2")->treeItem));
    PumpEvents();
    EXPECT_TRUE(manualHost.shown.empty());

    // The find page: "做" gives one match, selected, its help opened.
    pane->ShowFindPage(true, false);
    pane->GetFindBox()->ChangeValue(ToWxString(u"做"));
    // ChangeValue raised no event, so this call is what starts the search.
    pane->RunSearch();
    const CImageListBox& list = *pane->GetMatchList();
    ASSERT_EQ(list.GetItemCount(), 1u);
    EXPECT_EQ(list.GetSelection(), 0);
    // A match row carries the address of its outline item as its value.
    const auto* item = reinterpret_cast<const CQDocStructItem*>(list.GetItemValue(0));
    ASSERT_NE(item, nullptr);
    // The page is named by the item's document and element id. The single match is selected by the
    // search itself, and its page is opened, not just shown.
    EXPECT_EQ(manualHost.shown.back(), (ShownHelp{item->GetOutlineDocument(), item->m_elementId, true}));

    // Nothing found: the single fixed line; an empty text: the error box.
    pane->GetFindBox()->ChangeValue(ToWxString(u"没有这个名字"));
    pane->RunSearch();
    ASSERT_EQ(list.GetItemCount(), 1u);
    // The fixed line has no item behind it and carries 0, so a row value must be tested before it
    // is used as an item.
    EXPECT_EQ(list.GetItemValue(0), 0u);
    pane->GetFindBox()->ChangeValue("");
    pane->RunSearch();
    // One error in all: the search that found nothing reported through its list line and not
    // through a box.
    EXPECT_EQ(manualHost.errors, std::vector<std::string>{Utf8(GetIdeMessageText(kMsgLibEmptyFindText))});
}

TEST_F(LibManualPaneTest, PinyinInitialsListModulesAndChoosingSelectsTheFirst) {
    if (!loaded) return;
    // The IDE's comparator is the pinyin plug-in's: "jsj" are the initials of 计算机.
    CInputMethodComparator* comparator = host.GetInputMethodComparator(nullptr);
    int score = 0;
    // The input is set first, as MatchChar tests a name against it.
    ASSERT_TRUE(comparator->SetInputText(u"jsj"));
    // The three letters cover just the first three characters of the name; the rest of it need not
    // be typed.
    EXPECT_TRUE(comparator->MatchChar(u"计算机网络", &score));
    // Gives back the reference obtained from the host above.
    comparator->Release();
    pane->ShowFindPage(false, false);
    TypeModuleText("jsj");
    // Opening the list leaves the typed text as it is.
    EXPECT_EQ(std::string(pane->GetModuleBox()->GetValue().utf8_str()), "jsj");
    CListDialog& list = pane->GetTipList();
    // The list has a window just while it is open, so the test for null doubles as the test for
    // closed.
    ASSERT_NE(list.GetWindow(), nullptr);
    // The two modules added in SetUp are the ones whose names begin with these initials.
    EXPECT_EQ(list.GetRowCount(), 2);
    // Choosing an entry writes its name and selects the first module item (from the top) holding it.
    list.Choose();
    PumpEvents();
    const CCatalogueTree::Handle selected = pane->GetSelectedHandle();
    ASSERT_NE(selected, 0);
    const std::string chosen = Utf8(catalogue->Tree().Get(selected).text);
    // Either module may head the list, so both names are accepted; what has to agree is the chosen
    // name, the text in the box and the selected item.
    EXPECT_TRUE(chosen == "计算机网络" || chosen == "计算机图形") << chosen;
    EXPECT_EQ(std::string(pane->GetModuleBox()->GetValue().utf8_str()), chosen);
    EXPECT_EQ(selected, Item(catalogue->Tree().Get(selected).text));
    // Choosing an entry opens the module's page, where a plain selection would pass false.
    EXPECT_EQ(manualHost.shown.back().open, true);

    // Typing with the caret inside the text closes the list.
    pane->GetModuleBox()->ChangeValue("js");
    // The box was set to js without an event, so this last letter is what opens the list, now for
    // jsj.
    TypeModuleText("j");
    ASSERT_NE(list.GetWindow(), nullptr);
    // The next j goes in after the first letter and makes jjsj, with the caret still inside the
    // text.
    pane->GetModuleBox()->SetInsertionPoint(1);
    pane->GetModuleBox()->WriteText("j");
    PumpEvents();
    EXPECT_EQ(list.GetWindow(), nullptr);
}

TEST_F(LibManualPaneTest, EnterFindsTheNextModuleAndWrapsWithABeep) {
    if (!loaded) return;
    pane->ShowFindPage(false, false);
    pane->GetModuleBox()->ChangeValue(ToWxString(u"高级"));
    // The module belongs to t.3, the second library, so the search is not bound to the first one.
    pane->FindNextModule(true);
    const CCatalogueTree::Handle advanced = Item(u"高级", u"t.3");
    EXPECT_EQ(pane->GetSelectedHandle(), advanced);
    EXPECT_TRUE(beeps.empty());
    // From the only match: the end of the list, a beep, and the same module again.
    pane->FindNextModule(true);
    // The search starts again from the top and meets the same module.
    EXPECT_EQ(pane->GetSelectedHandle(), advanced);
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
    EXPECT_EQ(manualHost.states.back(), Utf8(GetIdeMessageText(kMsgLibModuleListEnd)));
    // A text no module holds: an error box naming it.
    pane->GetModuleBox()->ChangeValue(ToWxString(u"无此模块"));
    pane->FindNextModule(false);
    ASSERT_EQ(manualHost.errors.size(), 1u);
    // The message carries the text that was looked for, so it is searched for that part and not
    // compared whole.
    EXPECT_NE(manualHost.errors[0].find("无此模块"), std::string::npos);
}

TEST_F(LibManualPaneTest, ALinkTargetAndAnInstalledModuleSelectTheirItems) {
    if (!loaded) return;
    const CCatalogueTree::Handle member = Item(u"做", u"t.3");
    CDocLinkTarget target;
    // The target is made from the tree item's own value, so it is known to name this member; the
    // kind set next turns it into a link that locates.
    ASSERT_TRUE(GetTreeItemTarget(catalogue->Tree().Get(member).value, target));
    target.kind = kLinkLocateInManual;
    ASSERT_TRUE(pane->SelectLinkTarget(Library(u"t.3"), target));
    // Following the link leaves the find page, selects the member and asks the host once to bring
    // up the pane.
    EXPECT_FALSE(pane->IsFindPageShown());
    EXPECT_EQ(pane->GetSelectedHandle(), member);
    EXPECT_EQ(manualHost.paneShown, 1);
    // A target the library does not hold changes nothing.
    EXPECT_FALSE(pane->SelectLinkTarget(Library(u"t.3"), {0, kFirstModuleValue + 99, 0, 0}));
    EXPECT_EQ(pane->GetSelectedHandle(), member);

    // A module a package installed: its item in the first fitting library, its page opened.
    ASSERT_TRUE(pane->SelectInstalledModule(u"t.3", Path("adv/adv.qgrp").c_str()));
    EXPECT_EQ(pane->GetSelectedHandle(), Item(u"高级", u"t.3"));
    EXPECT_TRUE(manualHost.shown.back().open);
    // The path is the same as before, but no library has the type t.9, so nothing can be selected.
    EXPECT_FALSE(pane->SelectInstalledModule(u"t.9", Path("adv/adv.qgrp").c_str()));
}

TEST_F(LibManualPaneTest, TheOwnerAsksThePaneForBasicModulesAndSearches) {
    if (!loaded) return;
    EXPECT_EQ(host.GetManualEntryFlag(Path("sys/base.tsq").c_str()), 0);  // no pane registered yet
    PaneService service(*pane);
    SetLibraryManualService(&service, nullptr);
    // The answer follows the module a file belongs to: base.tsq lies in a basic one, ext1.tsq in
    // one that is not, and an empty path in none.
    EXPECT_EQ(host.GetManualEntryFlag(Path("sys/base.tsq").c_str()), 1);
    EXPECT_EQ(host.GetManualEntryFlag(Path("ext/ext1.tsq").c_str()), 0);
    EXPECT_EQ(host.GetManualEntryFlag(u""), 0);

    pane->ShowFindPage(false, false);
    // One search names an unknown type and the other has no text. Both are refused before the pane
    // turns to its find page.
    EXPECT_FALSE(host.SearchLibraryManual(u"丙", u"t.9"));
    EXPECT_FALSE(host.SearchLibraryManual(u"", u"t.3"));
    EXPECT_FALSE(pane->IsFindPageShown());
    // An accepted search does what a user would do by hand: it shows the find page, picks t.3 in
    // the type list, fills in the text and runs the search.
    ASSERT_TRUE(host.SearchLibraryManual(u"丙", u"t.3"));
    EXPECT_TRUE(pane->IsFindPageShown());
    EXPECT_EQ(pane->GetProjectTypeList()->GetSelection(), 1);
    EXPECT_EQ(std::string(pane->GetFindBox()->GetValue().utf8_str()), "丙");
    EXPECT_EQ(pane->GetMatchList()->GetItemCount(), 1u);
}

TEST_F(LibManualPaneTest, TheContextMenuFollowsTheSelectionAndRunsCommands) {
    if (!loaded) return;
    // The name matters, because the label of the add command contains it. The object is a local of
    // the test, and the host keeps just a pointer to it.
    CQFilter project(u"应用", nullptr);
    manualHost.project = &project;
    pane->ShowFindPage(false, false);
    pane->GetTree()->SelectItem(pane->ItemOf(Item(u"扩展模块")));
    // The menu is built from the current selection, so the item has to be selected first.
    std::unique_ptr<wxMenu> menu = pane->MakeContextMenu();
    ASSERT_NE(menu->FindItem(ToMenuId(kCmdLibAddModule)), nullptr);
    EXPECT_EQ(std::string(menu->FindItem(ToMenuId(kCmdLibAddModule))->GetItemLabel().utf8_str()), "将此模块加入项目\"应用\"(&A)");
    EXPECT_TRUE(menu->IsEnabled(ToMenuId(kCmdLibAddModule)));
    // A module item offers no source to open. HandleLibCommand keeps to the same rule when it is
    // called without the menu, as the false further down shows.
    EXPECT_FALSE(menu->IsEnabled(ToMenuId(kCmdLibOpenSource)));
    EXPECT_TRUE(pane->HandleLibCommand(kCmdLibAddModule));
    EXPECT_EQ(manualHost.added, std::vector<std::string>{"扩展模块"});
    EXPECT_FALSE(pane->HandleLibCommand(kCmdLibOpenSource));  // disabled: nothing runs

    const CCatalogueTree::Handle member = Item(u"做");
    pane->GetTree()->SelectItem(pane->ItemOf(member));
    EXPECT_TRUE(pane->HandleLibCommand(kCmdLibOpenSource));
    // Leads from the tree item's value back to the outline item, whose element id must follow the
    // path in the recorded call.
    const auto* item = OutlineItemOfValue(catalogue->Tree().Get(member).value);
    EXPECT_EQ(manualHost.opened, std::vector<std::string>{Utf8(Path("sys/base.tsq")) + "#" + std::to_string(item->m_elementId)});
    EXPECT_TRUE(pane->HandleLibCommand(kCmdLibRelatedSamples));
    EXPECT_EQ(manualHost.samples, std::vector<std::string>{"做"});
    EXPECT_TRUE(pane->HandleLibCommand(kCmdLibModuleHelp));
    EXPECT_TRUE(manualHost.shown.back().open);
    // Key 0 shows that the page belongs to the module around the member and not to the member
    // itself.
    EXPECT_EQ(manualHost.shown.back().docKey, 0);
    EXPECT_TRUE(pane->HandleLibCommand(kCmdLibHelpManual));
    EXPECT_EQ(manualHost.manuals, 1);
}

TEST_F(LibManualPaneTest, Screenshot) {
    if (!loaded) return;
    pane->ShowFindPage(false, false);
    pane->GetTree()->SelectItem(pane->ItemOf(Item(u"甲")));
    pane->Refresh();
    // The selection and the repaint must be worked off before the capture, or the picture would
    // show the earlier state.
    PumpEvents();
    const wxImage shot = CaptureClientArea(pane);
    ASSERT_TRUE(shot.IsOk());
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "library_manual.png";
    // The folder may not exist yet, and saving would fail without it.
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
    // The tree below the tool bar and the module box takes most of the pane.
    EXPECT_GT(pane->GetTree()->GetSize().y, pane->GetClientSize().y / 2);
    // The tree spans the pane's full width, with no margin at either side.
    EXPECT_EQ(pane->GetTree()->GetSize().x, pane->GetClientSize().x);
}

}  // namespace
