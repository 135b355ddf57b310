// The plug-ins' commands without windows: ids, providers, the menu merge, binding kinds, hot keys,
// routing and the bar list.
#include "ide/shell/plugin_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "ide/shell/frame_menus.h"
#include "ide/shell/menu_model.h"
#include "ide/tests/fake_command_lib.h"
#include "plugin_api/platform_interfaces.h"
#include "ui/hot_key.h"

namespace {

// The virtual key code of F5. Hot keys in these tests are such a code, with 0x2000 added for Ctrl:
// 0x2000 | 'K' is shown as Ctrl+K.
constexpr int kF5 = 0x74;

// Gives Collect the plain pointers it takes. Ownership stays with the vector of unique pointers,
// which must outlive the commands collected from it.
std::vector<CComObject*> Components(const std::vector<std::unique_ptr<CFakeCommandLib>>& libs) {
    std::vector<CComObject*> out;
    for (const auto& lib : libs) out.push_back(lib.get());
    return out;
}

// Searches depth first through the sub-menus. A popup is never a match by itself, only its
// contents are, and the result points into the given vector, so it is good only while that menu is
// unchanged.
const CMenuItem* FindItem(const std::vector<CMenuItem>& items, int id) {
    for (const CMenuItem& item : items) {
        if (item.id == id && !item.popup) return &item;
        if (const CMenuItem* found = item.popup ? FindItem(item.items, id) : nullptr) return found;
    }
    return nullptr;
}

// Looks at the top level only and needs the full caption, including the mnemonic such as "(&T)".
const CMenuItem* FindPopup(const std::vector<CMenuItem>& items, const std::u16string& text) {
    for (const CMenuItem& item : items)
        if (item.popup && item.text == text) return &item;
    return nullptr;
}

// Unlike FindPopup this goes through all levels and accepts both commands and popup captions, so a
// false result means the text is nowhere in the menu.
bool HasText(const std::vector<CMenuItem>& items, const std::u16string& text) {
    for (const CMenuItem& item : items)
        if (item.text == text || (item.popup && HasText(item.items, text))) return true;
    return false;
}

}  // namespace

TEST(PluginCommands, IdsEncodeProviderAndButton) {
    // The low part is 200 * (provider + 1) + button. For the last pair it is 200 * 80 + 199 =
    // 16199, still below 0x4000 (16384), so the marker bit and the number never overlap.
    EXPECT_EQ(MakePluginCommandId(0, 0), 0x4000 | 200);
    EXPECT_EQ(MakePluginCommandId(79, 199), 0x4000 | 16199);
    // 405 gives 405 - 200 = 205, so provider 1 and button 5. 199 lies below the first provider,
    // and 600 means provider 2 when only 0 and 1 exist. 57600 is 0xE100 and has the 0x4000 bit set
    // too; testing that bit alone would turn it into provider 41, so the higher bits must be
    // checked as well.
    const struct {
        int id, count;
        bool ok;
        int k, j;
    } cases[] = {
        {0x4000 | 200, 1, true, 0, 0},   {0x4000 | 16199, 80, true, 79, 199}, {0x4000 | 405, 3, true, 1, 5},
        {0x4000 | 199, 80, false, 0, 0}, {0x4000 | 600, 2, false, 0, 0},      {0x8000 | 200, 80, false, 0, 0},
        {57600, 80, false, 0, 0},
    };
    for (const auto& c : cases) {
        // The values of k and j are compared only after a successful decode; the test promises
        // nothing about them otherwise.
        int k = -9, j = -9;
        EXPECT_EQ(DecodePluginCommandId(c.id, c.count, k, j), c.ok) << c.id;
        if (c.ok) {
            EXPECT_EQ(k, c.k) << c.id;
            EXPECT_EQ(j, c.j) << c.id;
        }
    }
}

TEST(PluginCommands, NoLibraryIsExaminedAfterTheEightiethProvider) {
    std::vector<std::unique_ptr<CFakeCommandLib>> libs;
    // Two libraries more than the limit, each offering both a button and a binding, so that both
    // lists reach it. An 81st provider would not fit the id scheme: its numbers start at 16200 and
    // would run into the 0x4000 bit at button 184.
    for (int i = 0; i < 82; ++i) {
        libs.push_back(std::make_unique<CFakeCommandLib>());
        libs.back()->SetButtons({MenuButton(1, 1, u"命令")});
        libs.back()->SetBindings({{0, 0, u""}});
    }
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect(Components(libs), bitmaps);
    EXPECT_EQ(commands.GetToolbarProviders().size(), 80u);
    EXPECT_EQ(commands.GetBindingProviders().size(), 80u);
    // Providers keep the order of the libraries, so the last one accepted is the eightieth
    // library.
    EXPECT_EQ(commands.GetToolbarProviders().back().component, libs[79].get());
}

TEST(PluginCommands, BadBitmapsRejectTheToolBarButBindingsStillCount) {
    // A strip of 192 by 16 holds 192 / 16 = 12 images, so image 11 is the last valid one and 12 is
    // refused. The height must be 16 and the width a multiple of it, which 100 is not. Image -1
    // means no image: with bitmap id 0 it is accepted, while image 0 without a bitmap is not.
    // Anything below -1 is refused.
    const struct {
        std::int64_t bitmapId;
        int width, height;  // 0: the bitmap cannot be loaded
        std::int64_t image;
        bool accepted;
    } cases[] = {
        {5, 192, 16, 11, true}, {5, 192, 16, 12, false}, {5, 192, 17, 0, false}, {5, 100, 16, 0, false},
        {5, 0, 0, -1, false},   {0, 0, 0, -1, true},     {0, 0, 0, 0, false},    {5, 16, 16, -2, false},
    };
    for (const auto& c : cases) {
        CFakeCommandLib lib;
        lib.SetButtons({MenuButton(1, 1, u"一"), MenuButton(2, 1, u"二", 1, u"", c.image)}, c.bitmapId);
        lib.SetBindings({{3, 0, u""}});
        CFakeBitmapSource bitmaps;
        if (c.width) bitmaps.sizes[&lib] = {c.width, c.height};
        CPluginCommands commands;
        commands.Collect({&lib}, bitmaps);
        EXPECT_EQ(commands.GetToolbarProviders().size(), c.accepted ? 1u : 0u) << c.image << " " << c.height;
        // The binding row counts in every case, so a library whose tool bar was refused can still
        // answer bound IDE commands.
        EXPECT_EQ(commands.GetBindingProviders().size(), 1u);
    }
}

TEST(PluginCommands, ButtonsEndAtAnEmptyCaptionOrANumberBelowOne) {
    CFakeCommandLib lib;
    lib.SetButtons(
        {MenuButton(1, 1, u"一"), MenuButton(2, 1, u"二"), MenuButton(0, 1, u"三"), MenuButton(4, 1, u"四")});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&lib}, bitmaps);
    ASSERT_EQ(commands.GetToolbarProviders().size(), 1u);
    // The third button has number 0 and ends the list. The fourth is valid in itself but is never
    // reached, so the count is 2 and index 2 finds nothing.
    EXPECT_EQ(commands.GetToolbarProviders()[0].buttonCount, 2);
    EXPECT_NE(commands.FindButton(MakePluginCommandId(0, 1)), nullptr);
    EXPECT_EQ(commands.FindButton(MakePluginCommandId(0, 2)), nullptr);
}

TEST(PluginCommands, MenuMergeLeavesAnyOtherMenuAlone) {
    CFakeCommandLib lib;
    lib.SetButtons({MenuButton(1, 1, u"命令(&C)")});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&lib}, bitmaps);
    std::vector<CMenuItem> menu = LoadIdeMenu(kMenuFrame);
    menu.push_back(CMenuItem::Popup(u"多余", {CMenuItem::Command(u"#", 0)}));  // 15 popups
    const std::vector<CMenuItem> before = menu;
    // The merge works by popup position, so it touches only a menu with the expected fourteen
    // popups. With a fifteenth added, nothing is inserted and even the "#" marks stay.
    MergePluginCommandsIntoMenu(menu, false, nullptr, commands);
    EXPECT_EQ(menu.size(), before.size());
    EXPECT_FALSE(HasText(menu, u"命令(&C)"));
    EXPECT_TRUE(HasText(menu, u"#"));
}

TEST(PluginCommands, MenuMergePlacesItemsSubMenusAndSeparators) {
    CFakeCommandLib lib;
    // Positions of the popups in the frame menu, counted from zero. With fourteen popups 13 is the
    // last, so the button below that asks for 14 has no place to go.
    const int kTools = 7, kTeam = 6;
    // Flag 1 puts a button into the menu, and the fifth button lacks it. The text after the
    // position names a sub-menu: 乙 creates it, so its separator goes in front of the new popup,
    // while 丙 joins the existing one and gets its separator inside.
    lib.SetButtons({
        MenuButton(1, 1, u"甲(&A)", kTools),
        MenuButton(2, 1 | kCommandFlagSeparatorBefore, u"乙(&B)", kTools, u"子(&S)"),
        MenuButton(3, 1 | kCommandFlagSeparatorBefore, u"丙(&C)", kTools, u"子(&S)"),
        MenuButton(4, 1, u"丁(&D)", kTeam),
        MenuButton(5, 0, u"不在菜单", kTeam),
        MenuButton(6, 1, u"越界", 14),
    });
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&lib}, bitmaps);
    std::vector<CMenuItem> menu = LoadIdeMenu(kMenuFrame);
    MergePluginCommandsIntoMenu(menu, false, nullptr, commands);
    EXPECT_FALSE(HasText(menu, u"#"));

    const CMenuItem* tools = FindPopup(menu, u"工具(&T)");
    ASSERT_NE(tools, nullptr);
    // The "#" stood after 输出 AI 知识库文档: the plug-in items come there, before the separator and 选项.
    std::size_t at = 0;
    while (at < tools->items.size() && tools->items[at].id != 33057) ++at;
    ASSERT_LT(at + 4, tools->items.size());
    EXPECT_EQ(tools->items[at + 1].id, MakePluginCommandId(0, 0));
    EXPECT_TRUE(tools->items[at + 2].IsSeparator());
    const CMenuItem& sub = tools->items[at + 3];
    ASSERT_TRUE(sub.popup);
    EXPECT_EQ(sub.text, u"子(&S)");
    ASSERT_EQ(sub.items.size(), 3u);  // 乙, separator, 丙
    EXPECT_TRUE(sub.items[1].IsSeparator());
    EXPECT_EQ(sub.items[2].id, MakePluginCommandId(0, 2));
    EXPECT_EQ(tools->items[at + 4].id, 0);  // the table's own separator before 选项
    EXPECT_EQ(tools->items.back().id, 32774);

    // Popups that held only "#" go unless a plug-in filled them; "窗口(&W)" is not in the frame menu.
    EXPECT_NE(FindPopup(menu, u"团队(&M)"), nullptr);
    for (const char16_t* gone : {u"测试(&S)", u"体系结构(&C)", u"分析(&N)", u"其它(&O)", u"窗口(&W)"})
        EXPECT_EQ(FindPopup(menu, gone), nullptr) << std::string(gone, gone + 1).size();
    // Button 4 has no menu flag and button 5 names a popup that does not exist; both are left out
    // without disturbing the others.
    EXPECT_EQ(FindItem(menu, MakePluginCommandId(0, 4)), nullptr);
    EXPECT_EQ(FindItem(menu, MakePluginCommandId(0, 5)), nullptr);
}

TEST(PluginCommands, DocumentCommandsStayOutOfTheFrameMenu) {
    CFakeCommandLib lib;
    lib.SetButtons(
        {MenuButton(1, 1 | kCommandFlagLibraryCommand, u"文档命令", 1), MenuButton(2, 1, u"窗口项", 11)});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&lib}, bitmaps);
    // Two copies of the same table are merged, once as the frame's menu and once as a document's,
    // chosen by the second argument of the merge.
    std::vector<CMenuItem> frame = LoadIdeMenu(kMenuFrame), document = LoadIdeMenu(kMenuFrame);
    MergePluginCommandsIntoMenu(frame, false, nullptr, commands);
    MergePluginCommandsIntoMenu(document, true, nullptr, commands);
    EXPECT_EQ(FindItem(frame, MakePluginCommandId(0, 0)), nullptr);
    // This button carries no library flag. It is missing because the frame menu drops popup 11,
    // the window menu, which the document menu keeps.
    EXPECT_EQ(FindItem(frame, MakePluginCommandId(0, 1)), nullptr);
    EXPECT_NE(FindItem(document, MakePluginCommandId(0, 0)), nullptr);
    EXPECT_NE(FindItem(document, MakePluginCommandId(0, 1)), nullptr);
    EXPECT_NE(FindPopup(document, u"窗口(&W)"), nullptr);
}

TEST(PluginCommands, AHotKeyOfTheIdeStaysOutOfMenusAndAcceleratorsYetThePluginIsFoundFirst) {
    CFakeCommandLib lib;
    // F5 already belongs to the IDE and Ctrl+K does not. That difference decides which of the two
    // buttons shows its key and gets an accelerator.
    lib.SetButtons({MenuButton(1, 1, u"运行插件", 1, u"", -1, kF5),
                    MenuButton(2, 1, u"插件键", 1, u"", -1, 0x2000 | 'K')});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&lib}, bitmaps);
    std::vector<CMenuItem> menu = LoadIdeMenu(kMenuFrame);
    // The merge appends accelerator entries to this block as a plain array, which is why the count
    // below is the byte size divided by the size of one entry.
    CMMem collector;
    MergePluginCommandsIntoMenu(menu, true, &collector, commands);
    const CMenuItem* run = FindItem(menu, MakePluginCommandId(0, 0));
    ASSERT_NE(run, nullptr);
    // The item is still there, but without a key in its text, since pressing F5 through the
    // accelerators would not reach it.
    EXPECT_EQ(run->text, u"运行插件");
    const CMenuItem* keyed = FindItem(menu, MakePluginCommandId(0, 1));
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->text, u"插件键\tCtrl+K");

    const auto* entries = reinterpret_cast<const CAccelEntry*>(collector.GetData());
    const std::int64_t count = collector.GetSize() / static_cast<std::int64_t>(sizeof(CAccelEntry));
    int pluginEntries = 0;
    bool f5ToIde = false;
    for (std::int64_t i = 0; i < count; ++i) {
        if (entries[i].accel.cmd == MakePluginCommandId(0, 0)) ADD_FAILURE() << "F5 went to the plug-in";
        if (entries[i].accel.cmd == MakePluginCommandId(0, 1)) ++pluginEntries;
        if (entries[i].accel.cmd == 32900) f5ToIde = true;
    }
    EXPECT_EQ(pluginEntries, 1);
    EXPECT_TRUE(f5ToIde);

    CFakeCommandContext context;
    // The lookup asks the plug-ins before the IDE, so F5 gives the button here although the
    // accelerator table gives it to the IDE. Ctrl+F5 belongs to no plug-in and falls through to
    // the IDE's own command.
    EXPECT_EQ(commands.FindHotKeyCommand(kF5, context), MakePluginCommandId(0, 0));
    EXPECT_EQ(commands.FindHotKeyCommand(0x74 | 0x2000, context), 32922);
    EXPECT_EQ(commands.FindHotKeyCommand(0, context), 0);
    // In a dialog the lookup yields nothing, even for a key that a plug-in owns.
    context.dialog = true;
    EXPECT_EQ(commands.FindHotKeyCommand(kF5, context), 0);
}

TEST(PluginCommands, AnUnavailableHotKeyGivesUpOnItsProvider) {
    CFakeCommandLib blocked, other;
    // All three buttons share Ctrl+K. During a build the first is unavailable, and the search then
    // leaves this provider altogether: 乙 could run but is not tried, and the next provider's
    // button is found instead.
    blocked.SetButtons({MenuButton(1, 1 | kCommandFlagNotWhileBuilding, u"甲", 1, u"", -1, 0x2000 | 'K'),
                        MenuButton(2, 1, u"乙", 1, u"", -1, 0x2000 | 'K')});
    other.SetButtons({MenuButton(1, 1, u"丙", 1, u"", -1, 0x2000 | 'K')});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&blocked, &other}, bitmaps);
    CFakeCommandContext context;
    EXPECT_EQ(commands.FindHotKeyCommand(0x2000 | 'K', context), MakePluginCommandId(0, 0));
    context.building = true;
    EXPECT_EQ(commands.FindHotKeyCommand(0x2000 | 'K', context), MakePluginCommandId(1, 0));
}

TEST(PluginCommands, BindingKindsCompareTheRightProject) {
    // Kind 1 compares the row with the active document's project and kind 2 with the running one,
    // while kind 3 accepts either. A row names the lowest version it accepts: doc.1 and doc.2
    // apply to doc.2, doc.3 does not. Kinds 0 and 7 apply whatever the row says, but kind 1 with
    // an empty row applies to nothing.
    CCommandProjectTypes types;
    types.running = u"run.2";
    types.activeDocument = u"doc.2";
    types.active = u"act.2";
    const struct {
        int kind;
        const WCHAR* row;
        bool applies;
    } cases[] = {
        {1, u"doc.1", true}, {1, u"doc.2", true},  {1, u"doc.3", false}, {1, u"run.1", false},
        {2, u"run.1", true}, {2, u"run.3", false}, {2, u"doc.1", false}, {3, u"run.2", true},
        {3, u"doc.1", true}, {3, u"act.1", false}, {0, u"zzz.9", true},  {7, u"", true},
        {1, u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BindingApplies(CCommandBinding{0, c.kind, c.row}, types), c.applies) << c.kind;
    // Without an active document's project, kind 3 falls back on the active project.
    types.activeDocument = u"";
    EXPECT_TRUE(BindingApplies(CCommandBinding{0, 3, u"act.1"}, types));
}

TEST(PluginCommands, RoutingAsksBindingProvidersInOrderOneRowEach) {
    CFakeCommandLib first, second;
    // Only the first row for a number counts in each provider. The second row, of kind 0, would
    // apply but is not looked at, so the command passes to the next provider.
    first.SetBindings({{5, 1, u"other.1"}, {5, 0, u""}});  // its first row for 5 does not apply
    first.answer = 1;
    second.SetBindings({{5, 0, u""}});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&first, &second}, bitmaps);
    CFakeCommandContext context;
    EXPECT_TRUE(commands.Route(57634, nullptr, context));  // copy: binding number 5
    EXPECT_TRUE(first.executed.empty());
    ASSERT_EQ(second.executed.size(), 1u);
    // Bound commands reach the library as -1 - number, so 5 becomes -6. This keeps them apart from
    // the positive numbers of the library's own buttons.
    EXPECT_EQ(second.executed[0], -6);
    // Neither library has a row that takes this command, so Route returns false and the command is
    // left to the caller.
    EXPECT_FALSE(commands.Route(57600, nullptr, context));
}

TEST(PluginCommands, RoutingButtonsHonoursBuildAndProjectType) {
    CFakeCommandLib lib;
    lib.SetButtons({MenuButton(7, 1 | kCommandFlagNotWhileBuilding, u"甲"),
                    MenuButton(8, 1, u"乙", 1, u"", -1, 0, u"win.2"),
                    MenuButton(9, 1 | kCommandFlagLibraryCommand, u"丙")});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&lib}, bitmaps);
    CFakeCommandContext context;
    CCommandState state{};
    // A state pointer makes Route a query and a null pointer makes it run the command. The library
    // receives the button's own number, 7, and not its index or the command id.
    EXPECT_TRUE(commands.Route(MakePluginCommandId(0, 0), &state, context));
    EXPECT_EQ(lib.queried, std::vector<std::int64_t>{7});
    context.building = true;
    lib.queried.clear();
    state = {};
    // During a build Route answers for the library: the state is disabled, running does nothing,
    // and the command still counts as handled. The library is not called for either, hence the two
    // empty lists.
    EXPECT_TRUE(commands.Route(MakePluginCommandId(0, 0), &state, context));
    EXPECT_EQ(state.flags, kCommandStateDisabled);
    EXPECT_TRUE(commands.Route(MakePluginCommandId(0, 0), nullptr, context));
    EXPECT_TRUE(lib.queried.empty());
    EXPECT_TRUE(lib.executed.empty());

    // A button limited to win.2 is disabled while no active project type is known. A later version
    // is enough: with win.3 active, the command runs as number 8.
    state = {};
    EXPECT_TRUE(commands.Route(MakePluginCommandId(0, 1), &state, context));  // no active project
    EXPECT_EQ(state.flags, kCommandStateDisabled);
    context.types.active = u"win.3";
    EXPECT_TRUE(commands.Route(MakePluginCommandId(0, 1), nullptr, context));
    EXPECT_EQ(lib.executed, std::vector<std::int64_t>{8});
    // A button with the library flag is not taken by this route at all, so the result is false and
    // not a disabled state.
    EXPECT_FALSE(commands.Route(MakePluginCommandId(0, 2), nullptr, context));
}

TEST(PluginCommands, BarListNumbersTheFirstTen) {
    // The index counts from zero and the label from one, so index 8 shows 9. The tenth reads 10
    // with its zero as the access key, since 1 is already taken, and later bars get no number.
    const struct {
        int index;
        const char16_t* text;
    } cases[] = {{0, u"栏(&1)"}, {8, u"栏(&9)"}, {9, u"栏(1&0)"}, {10, u"栏"}, {30, u"栏"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(MakeBarListText(u"栏", c.index).GetText()), c.text) << c.index;
}

TEST(PluginCommands, LeadingNameOfACaption) {
    EXPECT_EQ(std::u16string(GetLeadingName(u"COM接口封装器(&P)").GetText()), u"COM接口封装器");
    // The name ends at the opening bracket, so a caption that starts with one leaves an empty
    // name.
    EXPECT_EQ(std::u16string(GetLeadingName(u"(&P)").GetText()), u"");
}

TEST(PluginCommands, IdeMenusHoldOnePlacePerFramePopup) {
    // Guards the tables that the merge relies on: fourteen popups, each with exactly one "#" that
    // marks where plug-in items go. A popup added without a mark, or with two, fails here.
    const std::vector<CMenuItem> menu = LoadIdeMenu(kMenuFrame);
    ASSERT_EQ(menu.size(), 14u);
    for (const CMenuItem& popup : menu) {
        int places = 0;
        for (const CMenuItem& item : popup.items) places += item.text == u"#";
        EXPECT_EQ(places, 1);
    }
    EXPECT_FALSE(LoadIdeToolbar(kToolbarStandard).empty());
    // An unknown menu id gives an empty menu.
    EXPECT_TRUE(LoadIdeMenu(1).empty());
}

TEST(PluginCommands, DocumentMenuFiltersGroupsAndSeparates) {
    // The first library plays the document's owner, the second lends a button, and the third is
    // never collected, so the command table does not know it.
    CFakeCommandLib lib, other, unaccepted;
    lib.SetButtons({MenuButton(1, 1, u"甲(&A)", 1, u"", -1, 0x2000 | 'K'),
                    MenuButton(2, 1 | kCommandFlagNotWhileBuilding, u"编译时不可用"),
                    MenuButton(3, 1 | kCommandFlagLibraryCommand, u"只给安卓", 1, u"", -1, 0, u"android.2"),
                    MenuButton(4, 1, u"乙(&B)")});
    other.SetButtons({MenuButton(1, 1, u"别家")});
    CFakeBitmapSource bitmaps;
    CPluginCommands commands;
    commands.Collect({&lib, &other}, bitmaps);
    // The record feeds two separate checks: the library id is compared with an entry's first
    // field, and the project type id with the limit on a button.
    CProjectTypeRecord type{};
    type.libraryId = u"lib.android.3";
    type.projectTypeId = u"android.2";
    // Each entry is a library filter, the component that owns the button, a number and a sub-menu.
    // Without a component, a positive number is a button of the document's own library and a
    // negative one a bound IDE command. Zero ends the list.
    const CDocCommandEntry entries[] = {
        {u"", nullptr, 1, u""},                     // the document's own button, with its key
        {u"", nullptr, kDocCommandSeparator, u""},  // before the next item
        {u"", nullptr, -6, u""},                    // copy, from the bindable table
        {u"", nullptr, -18, u""},                   // no such IDE command
        {u"lib.win.1", nullptr, 4, u""},            // another library only
        {u"lib.android.3", nullptr, 4, u"子(&S)"},  // a new popup
        {u"", nullptr, kDocCommandSeparator, u""},
        {u"", &other, 1, u"子(&S)"},
        {u"", nullptr, 2, u"子(&S)"},  // blocked while building
        {u"", nullptr, kDocCommandSeparator, u""},
        {u"", nullptr, 3, u""},      // back at the top level: the pending separator is dropped
        {u"", &unaccepted, 1, u""},  // not a provider
        {u"", nullptr, 9, u""},      // no such button
        {u"", nullptr, 0, u""},
        {u"", nullptr, 4, u""},  // after the end
    };
    CFakeCommandContext context;
    context.building = true;
    const std::vector<CMenuItem> menu = BuildDocumentCommandMenu(commands, context, &type, &lib, entries);
    // The five are 甲, a separator, the copy command, the sub-menu and the android button. A
    // separator entry only waits for the next item at the same level, so one followed by skipped
    // entries or a change of level leaves no trace.
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].text, u"甲(&A)\tCtrl+K");
    EXPECT_EQ(menu[0].id, MakePluginCommandId(0, 0));
    EXPECT_TRUE(menu[1].IsSeparator());
    EXPECT_EQ(menu[2].id, 57634);
    EXPECT_EQ(menu[2].text, u"复制(&C)\tCtrl+C");
    ASSERT_TRUE(menu[3].popup);
    EXPECT_EQ(menu[3].text, u"子(&S)");
    ASSERT_EQ(menu[3].items.size(), 3u);
    EXPECT_EQ(menu[3].items[0].id, MakePluginCommandId(0, 3));
    // The separator entry stood between two entries for this sub-menu, so it is placed inside,
    // ahead of the other library's button.
    EXPECT_TRUE(menu[3].items[1].IsSeparator());
    EXPECT_EQ(menu[3].items[2].id, MakePluginCommandId(1, 0));
    EXPECT_EQ(menu[4].id, MakePluginCommandId(0, 2));

    // A document of another project type loses the button limited to android, and a filter entry
    // without a project type record is left out.
    type.projectTypeId = u"win.2";
    context.building = false;
    const std::vector<CMenuItem> win = BuildDocumentCommandMenu(commands, context, &type, &lib, entries);
    EXPECT_EQ(FindItem(win, MakePluginCommandId(0, 2)), nullptr);
    // With the build over, the button barred while building comes back. It sits in the sub-menu,
    // which FindItem searches too.
    EXPECT_NE(FindItem(win, MakePluginCommandId(0, 1)), nullptr);
    const std::vector<CMenuItem> none = BuildDocumentCommandMenu(commands, context, nullptr, &lib, entries);
    // The entry filtered by lib.android.3 cannot match without a record. The same button also
    // appears unfiltered after the zero entry, so this shows as well that reading stops there.
    EXPECT_EQ(FindItem(none, MakePluginCommandId(0, 3)), nullptr);
    EXPECT_NE(FindItem(none, MakePluginCommandId(0, 0)), nullptr);
}
