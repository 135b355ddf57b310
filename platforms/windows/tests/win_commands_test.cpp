// The Windows plug-in's commands with a fake editor and owner: what it registers with the editor, its
// command records, combo box and bindings, which commands are available (also while a build runs), the
// element marks drawn on the display, and the box that reports a missing COM viewer.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/prg_doc_data.h"
#include "model/prg_element_group.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "plugin_api/com_query.h"
#include "port/os_path.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/fake_plugin_peers.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// The plug-in's data folder as the host hands it over: stored form, ending with '\'.
std::u16string DataFolder() { return FromOsPath(std::string(QUARR_WIN_DATA_DIR) + "/"); }

// Drives the Windows plug-in object against a fake owner, editor and pinyin helper, without a real
// host. Attach hands over the data folder and the owner. WithEditorAndPinyin makes the peers
// findable by id and has to come before OnPluginsLoaded, which looks them up and registers with
// the editor; being in the owner's library list is not enough. StartBuildBody keeps the compile
// thread busy until StopCompile, and Availability asks for a command's state. The class is not
// itself a test, so the plain and the on-screen tests can both take it as a base.
class WinCommandsFixture {
protected:
    void Attach(const std::u16string& folder) {
        owner.libraries = {&plugin, &editor, &pinyin};
        ASSERT_EQ(plugin.AttachHost(folder.c_str(), &owner), 1);
    }
    void WithEditorAndPinyin() {
        owner.byId[u"tovik.plugin.ne.1"] = &editor;
        owner.byId[u"tovik.plugin.im.cn.pinyin.1"] = &pinyin;
    }
    // Returns only once the body runs, so a following check sees a build in progress. The test
    // must stop it and wait for its end, as the availability test does, before the plug-in goes.
    void StartBuildBody() {
        started = false;
        ASSERT_TRUE(plugin.GetCompileThread().Start(&RunUntilStopped, &started));
        while (!started) std::this_thread::yield();
    }
    // -1 for a command the processor does not know, else 1 available and 0 not.
    int Availability(std::int64_t command) {
        CCommandState state{};
        // 77 marks an untouched state. An unknown command must leave it so, which gives -1; -2
        // shows a command that was refused although its state was written to.
        state.flags = 77;
        if (!plugin.ExecuteCommand(command, &state)) return state.flags == 77 ? -1 : -2;
        return state.flags == 0 ? 1 : 0;
    }

    CFakePluginOwner owner;
    CFakeEditor editor;
    CFakePinyin pinyin;
    // Declared after the fakes and so destroyed before them, since it keeps pointers to them.
    CPWComLibPlugin plugin;
    std::atomic<bool> started{false};
};

class WinCommands : public WinCommandsFixture, public ::testing::Test {};
class WinCommandsOnScreen : public WinCommandsFixture, public GuiTest {};

// Answers every box with OK instead of showing it, remembering what it would show.
class CBoxRecorder : public wxModalDialogHook {
public:
    // The hook acts from construction to destruction, so a box shown outside that span would
    // really open and wait for a click.
    CBoxRecorder() { Register(); }
    ~CBoxRecorder() override { Unregister(); }
    // Returning anything but wxID_NONE makes wxWidgets skip the dialog and use the value as its
    // answer. Dialogs of other kinds are answered with OK too, but leave no record.
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWxString(box->GetMessage()));
            captions.push_back(FromWxString(box->GetTitle()));
            parents.push_back(box->GetParent());
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::u16string> messages, captions;
    std::vector<wxWindow*> parents;
};

}  // namespace

TEST_F(WinCommands, OnPluginsLoadedRegistersRowsMarksAndTips) {
    Attach(u"");
    EXPECT_EQ(std::u16string(plugin.GetPluginFolder()), u"");
    WithEditorAndPinyin();
    plugin.OnPluginsLoaded();
    EXPECT_TRUE(plugin.ArePluginsLoaded());
    EXPECT_EQ(plugin.GetEditor(), static_cast<IComNEPluginPublic*>(&editor));
    EXPECT_EQ(plugin.GetPinyinHelper(), static_cast<IComPYHelper*>(&pinyin));
    const std::int64_t commands[] = {5, kFunctionSeparator, -15, -11, -17};
    EXPECT_EQ(editor.tableCount, 1);
    ASSERT_EQ(editor.rows.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(editor.rows[i].commandId, commands[i]) << i;
        EXPECT_EQ(std::u16string(editor.rows[i].filter), u"tovik.plugin.pc.win.1") << i;
        EXPECT_EQ(editor.rows[i].processor, static_cast<IComFunctionProcessor*>(&plugin)) << i;
        EXPECT_EQ(std::u16string(editor.rows[i].submenu), u"") << i;
    }
    ASSERT_EQ(editor.markProcessors.size(), 1u);
    EXPECT_EQ(std::u16string(editor.markProcessors[0]->GetPluginId()), u"tovik.plugin.pc.win.1");
    EXPECT_EQ(std::u16string(editor.markProcessors[0]->GetProjectTypeId()), u"tovik.qproject.pc.win.1");
    ASSERT_EQ(editor.tipGetters.size(), 1u);
    EXPECT_EQ(editor.tipGetters[0]->GetTipPriority(), 30000);
    // Starts with text so that the empty result proves the getter clears it instead of leaving it
    // alone.
    CWString tip(u"old");
    editor.tipGetters[0]->GetExpressionTip(u"计数", tip);
    EXPECT_EQ(std::u16string(tip.GetText()), u"");
}

TEST_F(WinCommands, WithoutTheEditorNothingIsRegistered) {
    Attach(u"\\opt\\qprj_win\\");
    plugin.OnPluginsLoaded();
    EXPECT_EQ(plugin.GetEditor(), nullptr);
    EXPECT_EQ(plugin.GetPinyinHelper(), nullptr);
    EXPECT_TRUE(editor.rows.empty());
    EXPECT_TRUE(editor.markProcessors.empty());
    EXPECT_TRUE(editor.tipGetters.empty());
}

TEST_F(WinCommands, CommandRecordsComboAndBindings) {
    const CComToolbarRecord* toolbar = plugin.GetToolbarInfo();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->bitmapId, 0);
    EXPECT_EQ(std::u16string(toolbar->name), u"视窗项目工具条");
    const struct {
        std::int64_t id;
        const char16_t* filter;
        std::int64_t flags;
        const char16_t* caption;
        std::int64_t menu, shortcut;
    } records[] = {
        {1, u"", 5, u"安装VS 2019生成工具(&V)", 7, 0},
        {2, u"", 1, u"COM接口封装器(&P)", 7, 0},
        {3, u"", 1, u"COM接口查看器(&L)", 7, 0},
        {4, u"tovik.qproject.pc.win.1", 0x11, u"编译更新界面插件(&C)", 7, 0},
        {5, u"tovik.qproject.pc.win.1", 0, u"界面布局设计器(&U)", 1, 0x2055},
        {6, u"", 0x12, u"选择编译目标平台", 4, 0},
    };
    // The records lie in one array that ends with an entry of id 0 and an empty caption. The walk
    // compares six records and must then stand on that end entry.
    const CComCommandRecord* command = toolbar->commands;
    for (const auto& r : records) {
        EXPECT_EQ(command->commandId, r.id);
        EXPECT_EQ(std::u16string(command->filter), r.filter) << r.id;
        EXPECT_EQ(command->flags, r.flags) << r.id;
        EXPECT_EQ(std::u16string(command->caption), r.caption) << r.id;
        EXPECT_EQ(command->menuIndex, r.menu) << r.id;
        EXPECT_EQ(command->shortcut, r.shortcut) << r.id;
        EXPECT_EQ(command->imageIndex, -1) << r.id;
        EXPECT_EQ(std::u16string(command->submenu), u"") << r.id;
        EXPECT_FALSE(std::u16string(command->prompt).empty()) << r.id;
        EXPECT_EQ(command->comboItems != nullptr, r.id == 6) << r.id;
        ++command;
    }
    EXPECT_EQ(command->commandId, 0);
    EXPECT_EQ(std::u16string(command->caption), u"");
    std::vector<std::u16string> items;
    // The items lie one after another, each ended by a null, and an empty item ends the list.
    // Adding size + 1 steps over the text and its null.
    for (const WCHAR* p = toolbar->commands[5].comboItems; *p; p += std::u16string(p).size() + 1)
        items.push_back(p);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"目标平台: 无", u"目标平台: 64位", u"目标平台: 32位"}));

    const struct {
        std::int32_t index, kind;
    } bindings[] = {{14, 1}, {15, 3}, {10, 2}, {11, 2}, {12, 2}, {13, 2}, {16, 2}};
    const CCommandBinding* binding = plugin.GetCommandBindings();
    for (const auto& b : bindings) {
        EXPECT_EQ(binding->standardIndex, b.index);
        EXPECT_EQ(binding->kind, b.kind) << b.index;
        EXPECT_EQ(std::u16string(binding->text), u"tovik.qproject.pc.win.1") << b.index;
        ++binding;
    }
    EXPECT_EQ(binding->standardIndex, -1);
}

TEST_F(WinCommands, AvailabilityWithAndWithoutABuild) {
    Attach(u"");
    // 1 available, 0 not, -1 not the processor's (the state left untouched).
    const struct {
        std::int64_t command;
        int idle, building;
    } cases[] = {
        {1, 1, 1},   {2, 1, 1},   {3, 1, 1},     {4, 1, 1},   {5, 0, 0},     {6, 1, 0},
        {-11, 0, 0}, {-12, 0, 0}, {-13, 0, 0},   {-14, 0, 0}, {-15, 0, 0},   {-16, 1, 1},
        {-17, 0, 0}, {7, -1, -1}, {-18, -1, -1}, {0, -1, -1}, {-10, -1, -1}, {kFunctionSeparator, -1, -1}};
    for (const auto& c : cases) EXPECT_EQ(Availability(c.command), c.idle) << c.command;
    // Only command 6, the platform choice, changes with a build: available while idle, not while
    // building.
    StartBuildBody();
    for (const auto& c : cases) EXPECT_EQ(Availability(c.command), c.building) << c.command;
    // The request to stop is followed by a wait for the thread, so the calls below run without a
    // build and the fixture is not torn down under it.
    plugin.StopCompile();
    while (plugin.IsCompiling()) std::this_thread::yield();
    // With no state to fill, the command is carried out. The result says whether the processor
    // knows it, not whether it was available: -11 gives 1 although it is unavailable here.
    EXPECT_EQ(plugin.ExecuteCommand(-11, nullptr), 1);
    EXPECT_EQ(plugin.ExecuteCommand(-18, nullptr), 0);
    EXPECT_EQ(plugin.ExecuteCommand(7, nullptr), 0);
}

TEST_F(WinCommands, TargetPlatformFollowsTheComboThenTheTemplate) {
    Attach(u"");
    // Only selection 2 gives win32. Nothing selected (-1), the item for no platform (0) and the
    // out-of-range 3 give x64, like the 64-bit item.
    const struct {
        int selection;
        const char16_t* platform;
    } cases[] = {{-1, u"x64"}, {0, u"x64"}, {1, u"x64"}, {2, u"win32"}, {3, u"x64"}};
    for (const auto& c : cases) {
        owner.comboSelection = c.selection;
        EXPECT_EQ(std::u16string(plugin.GetTargetPlatformName()), c.platform) << c.selection;
    }
    CUniqueTextPropertyTable options;
    options.GetStore()->Set(u"project.result_type", u"3");
    std::int64_t count = -1;
    owner.comboSelection = 2;
    const WCHAR* const* names = plugin.GetPredefinedMacros(0, &options, &count);
    ASSERT_NE(names, nullptr);
    std::vector<std::u16string> list(names, names + count);
    // Sorted so that the test does not depend on the order of the macros. Result type 3 accounts
    // for both DLL macros and selection 2 for _QUARR_WIN32.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::u16string>{u"_QUARR_COM_DLL", u"_QUARR_DEBUG", u"_QUARR_DLL",
                                                 u"_QUARR_WIN32"}));
}

TEST_F(WinCommands, MarksFollowElementsAndLeftClicks) {
    CPrgDocData document(kPrgDocKindText);
    // Builds a package, a class, a method and in it a variable and a statement, as marks depend on
    // the element's kind: of those asked about, only the statement gets an id.
    CPrgElement* package = document.GetTopGroup().InsertNewElement(kPrgKindPackage, 0);
    CPrgElement* cls = package->GetChildGroup(1)->InsertNewElement(kPrgKindClass, 0);
    CPrgElement* method = cls->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    CPrgElement* variable = method->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 0);
    CPrgElement* statement = method->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 1);
    EXPECT_EQ(plugin.GetElementMarkId(nullptr, 0, 0, statement), 0x0BB80001u);
    EXPECT_EQ(plugin.GetElementMarkId(nullptr, 0, 0, variable), 0u);
    EXPECT_EQ(plugin.GetElementMarkId(nullptr, 0, 0, method), 0u);
    EXPECT_EQ(plugin.GetElementMarkId(nullptr, 0, 0, nullptr), 0u);
    // A toggle needs click value 0 on a place that is empty or already has a breakpoint. The
    // current-statement mark and the unknown mark 5 refuse even that click.
    const struct {
        std::int64_t mark;
        int click;
        bool toggles;
    } clicks[] = {{0, 0, true},  {kBreakpointMark, 0, true},  {kCurrentStatementMark, 0, false},
                  {0, 1, false}, {kBreakpointMark, 2, false}, {5, 0, false}};
    for (const auto& c : clicks)
        EXPECT_EQ(IsBreakpointToggleClick(c.mark, c.click), c.toggles) << c.mark << c.click;
}

TEST_F(WinCommandsOnScreen, MarksAreDrawnFromTheStrip) {
    Attach(DataFolder());
    plugin.OnPluginsLoaded();
    ASSERT_NE(plugin.GetMarkImages(), nullptr);
    EXPECT_EQ(plugin.GetMarkImages()->GetImageCount(), 2);
    auto draw = [&](std::int64_t mark) {
        wxBitmap bitmap(16, 16, 24);
        {
            // The inner scope ends the DC first: the bitmap must no longer be selected into it
            // when it is converted.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            plugin.DrawElementMark(&dc, 0, 0, mark, nullptr);
        }
        return bitmap.ConvertToImage();
    };
    auto count = [](const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                n += image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
        return n;
    };
    const wxImage breakpoint = draw(kBreakpointMark);
    const wxImage current = draw(kCurrentStatementMark);
    const wxImage other = draw(5);
    // The breakpoint is a red disc, the current statement a yellow arrow; the mask colour stays clear.
    EXPECT_GT(count(breakpoint, 200, 50, 40), 40);
    // No arrow colour in the breakpoint, and no disc colour in the arrow below: swapped images
    // would fail here.
    EXPECT_EQ(count(breakpoint, 235, 190, 50), 0);
    EXPECT_GT(count(current, 235, 190, 50), 20);
    EXPECT_EQ(count(current, 200, 50, 40), 0);
    EXPECT_EQ(count(breakpoint, 255, 0, 255) + count(current, 255, 0, 255), 0);
    // 16 x 16 = 256 white pixels: an unknown mark draws nothing.
    EXPECT_EQ(count(other, 255, 255, 255), 256);
    EXPECT_GT(count(breakpoint, 255, 255, 255), 100);
}

TEST_F(WinCommandsOnScreen, TheComViewerStartsFromItsPathOrIsReported) {
    // A folder with a blank in its name: the path stays one argument.
    ScratchFolder folder;
    // A wxWidgets window is ended with Destroy, as at the end of the test, not with delete. The
    // plug-in gets it through the owner as the parent of its boxes.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    owner.mainWindow = frame;
    Attach(folder.File("qprj win/"));
    const std::filesystem::path program = folder.OsFile("qprj win") / "tools" / "typelens_64";
    const std::string osPath = program.string();
    // Copies byte by byte, which holds only for an ASCII scratch path. The messages quote the path
    // in OS form, not in the stored one.
    const std::u16string path(osPath.begin(), osPath.end());
    CBoxRecorder boxes;
    EXPECT_EQ(plugin.ExecuteCommand(3, nullptr), 1);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], u"未找到所指定文件\"" + path + u"\"");
    EXPECT_EQ(boxes.captions[0], u"错误");
    EXPECT_EQ(boxes.parents[0], frame);

    // A program that cannot be started is reported as such.
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program) << "not a program";
    // The file exists but lacks the execute permission, which moves the failure from finding the
    // program to starting it.
    std::filesystem::permissions(program,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(plugin.ExecuteCommand(3, nullptr), 1);
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1], u"启动所指定的外部工具软件\"" + path + u"\"失败");

    // A program that runs leaves a trace and no box.
    const std::filesystem::path trace = folder.OsFile("started");
    // Opening truncates the old content. The temporary stream closes at the end of the statement,
    // so the script is complete and no longer open for writing when it is started.
    std::ofstream(program) << "#!/bin/sh\ntouch '" << trace.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    EXPECT_EQ(plugin.ExecuteCommand(3, nullptr), 1);
    EXPECT_EQ(boxes.messages.size(), 2u);
    // The program may still be starting when the command returns, so the trace gets up to 100 x 50
    // ms = 5 seconds to appear.
    for (int i = 0; i < 100 && !std::filesystem::exists(trace); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(trace));
    frame->Destroy();
}
