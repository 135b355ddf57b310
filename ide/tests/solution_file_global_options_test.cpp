// The IDE's option files: only non-default values are written, the global options in quarrdev.cfg_w and
// the history in its ".cache" companion; the clamps, the colour texts, the font and brushes built from
// the values, and the input method that input_method names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/text_property_table.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/tests/host_tree.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"
#include "ui/ui_colours.h"
#include "ui/wx_convert.h"

using namespace host_tree;

namespace {

// Starts and ends every test with both static groups at their defaults and the shared controls on
// their own colours.
template <class Base>
class GlobalOptionsFixture : public Base {
protected:
    // The base prepares first, since the graphical variant needs its toolkit before anything else.
    // The groups are shared by the whole process, so values left by an earlier test would
    // otherwise count as changed options.
    void SetUp() override {
        Base::SetUp();
        ResetGroups();
    }
    void TearDown() override {
        ResetGroups();
        // ApplyLook hands the option colours to the shared controls, so resetting the groups alone
        // would leave those colours in use.
        SetUiColourScheme({});
    }
    static void ResetGroups() {
        GetGlobalSetting().ResetToDefaults();
        GetHistorySetting().ResetToDefaults();
    }
    // Saves the group into a fresh table and gives the text stored under the key. "(absent)" tells
    // a key that was not written from one written with an empty value. With onlyChanged, values
    // equal to their defaults are left out.
    static std::u16string Written(const CEditingPropTable& group, const WCHAR* key, bool onlyChanged) {
        CUniqueTextPropertyTable table;
        group.SaveToTable(nullptr, table, onlyChanged);
        const WCHAR* value = table.GetValue(key, nullptr);
        return value ? value : u"(absent)";
    }

    ScratchFolder folder;
};

using SolutionFileGlobalOptionsTest = GlobalOptionsFixture<testing::Test>;
// The font and brushes need the toolkit.
using SolutionFileGlobalLookTest = GlobalOptionsFixture<GuiTest>;

class SolutionFileInputMethodTest : public HostTreeTest {};

}  // namespace

TEST_F(SolutionFileGlobalOptionsTest, AllDefaultsWriteNoFileAndDeleteExistingOnes) {
    const std::u16string path = folder.File("quarrdev.cfg_w");
    // Both streams are temporaries that close at the end of their statements, so the load below
    // reads complete files.
    std::ofstream(folder.OsFile("quarrdev.cfg_w")) << "global.doc.save_back_count = 9\n";
    std::ofstream(folder.OsFile("quarrdev.cfg_w.cache")) << "history.main_window.width = 700\n";
    // The first argument chooses loading with true and saving with false. One path serves both
    // files, as the companion's name is the path with ".cache" appended.
    LoadSaveSettingGroups(true, path.c_str(), GetIdeSettingGroups(), false);
    EXPECT_EQ(GetGlobalSetting().docSaveBackCount, 9);
    EXPECT_EQ(GetHistorySetting().mainWindowWidth, 700);

    // Back at the defaults there is nothing to write, and the save must delete the files: if they
    // stayed, the old 9 and 700 would return at the next load.
    ResetGroups();
    LoadSaveSettingGroups(false, path.c_str(), GetIdeSettingGroups(), false);
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("quarrdev.cfg_w")));
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("quarrdev.cfg_w.cache")));
}

TEST_F(SolutionFileGlobalOptionsTest, HistoryKeysGoToTheCompanionOnly) {
    const std::u16string path = folder.File("quarrdev.cfg_w");
    // Two history values and one global value are changed, so both files have something to hold
    // and each can be searched for keys of the other.
    GetHistorySetting().settingWindowWidth = 1200;
    GetHistorySetting().lastQgrpAuthor.Assign(u"作者");
    GetGlobalSetting().compileForceRebuild = 1;
    LoadSaveSettingGroups(false, path.c_str(), GetIdeSettingGroups(), false);
    const std::string main = ReadOsFile(folder.OsFile("quarrdev.cfg_w"));
    const std::string cache = ReadOsFile(folder.OsFile("quarrdev.cfg_w.cache"));
    EXPECT_NE(main.find("global.compile.force_rebuild"), std::string::npos) << main;
    EXPECT_EQ(main.find("history."), std::string::npos) << main;
    EXPECT_NE(cache.find("history.setting_window.width = 1200"), std::string::npos) << cache;
    EXPECT_NE(cache.find("作者"), std::string::npos) << cache;
    EXPECT_EQ(cache.find("global."), std::string::npos) << cache;

    // Only the history changed and the dialog edited nothing: the main file keeps what it had.
    GetGlobalSetting().compileForceRebuild = 0;
    // 900 is the default width, so its key disappears from the companion. The author is still set
    // and keeps that file from being empty.
    GetHistorySetting().settingWindowWidth = 900;
    // With true as the last argument the main file is not rewritten, although force_rebuild in
    // memory no longer agrees with it.
    LoadSaveSettingGroups(false, path.c_str(), GetIdeSettingGroups(), true);
    EXPECT_EQ(ReadOsFile(folder.OsFile("quarrdev.cfg_w")), main);
    EXPECT_EQ(ReadOsFile(folder.OsFile("quarrdev.cfg_w.cache")).find("setting_window"), std::string::npos);
}

TEST_F(SolutionFileGlobalOptionsTest, ClampedOptionsStoreTheNearestLimit) {
    // The pointer to member lets one loop check any of the integer fields.
    struct Case {
        const WCHAR* key;
        int read;
        std::int32_t CQDGlobalSetting::*field;
        std::int32_t stored;
    } cases[] = {
        {u"global.jump.max_num_records", 1000, &CQDGlobalSetting::jumpMaxNumRecords, 256},
        {u"global.jump.max_num_records", 5, &CQDGlobalSetting::jumpMaxNumRecords, 32},
        {u"global.jump.max_num_records", 100, &CQDGlobalSetting::jumpMaxNumRecords, 100},
        {u"global.help_page_font_precent", 10, &CQDGlobalSetting::helpPageFontPrecent, 30},
        {u"global.help_page_font_precent", 301, &CQDGlobalSetting::helpPageFontPrecent, 300},
        {u"global.msg_font_precent", -4, &CQDGlobalSetting::msgFontPrecent, 30},
        {u"global.msg_font_precent", 300, &CQDGlobalSetting::msgFontPrecent, 300},
        // Not clamped.
        {u"global.max_num_stat_lines", 0, &CQDGlobalSetting::maxNumStatLines, 0},
        {u"global.doc.save_back_count", 1000, &CQDGlobalSetting::docSaveBackCount, 1000},
    };
    // A fresh table for each case keeps the key of one case from reaching the next. For example,
    // 1000 records are cut to 256 and 5 are raised to 32, while 100 lies between the limits and is
    // kept; a percentage of -4 becomes 30 and 301 becomes 300.
    for (const Case& c : cases) {
        CUniqueTextPropertyTable table;
        table.SetInt(c.key, c.read);
        GetGlobalSetting().LoadFromTable(nullptr, table);
        EXPECT_EQ(GetGlobalSetting().*c.field, c.stored) << c.read;
    }
    // The history clamps nothing.
    CUniqueTextPropertyTable table;
    table.SetInt(u"history.setting_window.prop_grid_left_col_width", 1000);
    GetHistorySetting().LoadFromTable(nullptr, table);
    EXPECT_EQ(GetHistorySetting().settingWindowPropGridLeftColWidth, 1000);
}

TEST_F(SolutionFileGlobalOptionsTest, ColoursAreWrittenAsRedGreenBlueAndIndexSevenNever) {
    CQDGlobalSetting& global = GetGlobalSetting();
    // Red is in the lowest byte, so 0x3838E0 is written as #E03838 and 0x1000FF below as #FF0010.
    // The first is the default, which is why it is absent when only changes are saved.
    EXPECT_EQ(global.colours[CQDGlobalSetting::kTextError], 0x3838E0u);
    EXPECT_EQ(Written(global, u"global.GIC_T_ERROR", false), u"#E03838");
    EXPECT_EQ(Written(global, u"global.GIC_T_ERROR", true), u"(absent)");
    global.colours[CQDGlobalSetting::kTextError] = 0x1000FFu;
    EXPECT_EQ(Written(global, u"global.GIC_T_ERROR", true), u"#FF0010");

    // Every colour of the array but index 7 has a key of its own.
    global.colours[7] = 0x123456u;
    // Everything is saved, defaults included, so each colour that has a key shows up. 0x123456
    // would be written as #563412, and no value in the table may be that text.
    CUniqueTextPropertyTable table;
    global.SaveToTable(nullptr, table, false);
    int colourKeys = 0;
    for (std::int64_t i = 0; i < table.GetStore()->GetCount(); ++i) {
        const std::u16string key = table.GetStore()->GetKeyAt(i);
        if (key.rfind(u"global.GIC_", 0) == 0) ++colourKeys;
        EXPECT_NE(std::u16string(table.GetStore()->GetValueAt(i)), u"#563412") << Utf8(key.c_str());
    }
    EXPECT_EQ(colourKeys, 15);
    // The field still holds 0x1000FF, so finding 0x3838E0 after the load proves that the text was
    // read back. Index 7 is set to 0 and must stay so, as no key can fill it.
    table.GetStore()->Set(u"global.GIC_T_ERROR", u"#E03838");
    global.colours[7] = 0;
    global.LoadFromTable(nullptr, table);
    EXPECT_EQ(global.colours[CQDGlobalSetting::kTextError], 0x3838E0u);
    EXPECT_EQ(global.colours[7], 0u);
}

TEST_F(SolutionFileGlobalLookTest, TheLookIsBuiltFromTheValues) {
    CQDGlobalSetting& global = GetGlobalSetting();
    CUniqueTextPropertyTable table;
    table.GetStore()->Set(u"global.ui_font", u"Serif, 14, 1, 1, 0, 0, 0");
    table.GetStore()->Set(u"global.GIC_B_NORMAL", u"#102030");
    table.GetStore()->Set(u"global.GIC_B_SCROLLBAR", u"#405060");
    // The two 1s of the font text come out as bold weight and italic, and saving must give the
    // same text again.
    global.LoadFromTable(nullptr, table);
    EXPECT_EQ(std::u16string(global.uiFont.lfFaceName), u"Serif");
    EXPECT_EQ(global.uiFont.lfWeight, kFontWeightBold);
    EXPECT_EQ(global.uiFont.lfItalic, 1);
    EXPECT_EQ(Written(global, u"global.ui_font", true), u"Serif, 14, 1, 1, 0, 0, 0");
    // Loading only sets the values; the brushes, the font and the scheme of the shared controls
    // are checked after this call. The text #102030 is stored as 0x302010, with red lowest.
    global.ApplyLook();
    EXPECT_EQ(global.GetBackgroundBrush().GetColour(), ToWxColour(0x302010));
    EXPECT_EQ(global.GetScrollBarBrush().GetColour(), ToWxColour(0x605040));
    // The colours become the scheme of the shared controls: row 0 the normal text, row 5 the background.
    EXPECT_EQ(GetUiRowColour(0), global.colours[CQDGlobalSetting::kTextNormal]);
    EXPECT_EQ(GetUiRowColour(5), 0x302010u);
    EXPECT_TRUE(global.GetUiFont().IsOk());
    EXPECT_EQ(global.GetUiFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(SolutionFileInputMethodTest, AnInputMethodThatIsNotLoadedActsAsEmpty) {
    Load(true);
    ASSERT_EQ(host.GetInputMethods().size(), 1u);
    IComInputMethod* pinyin = host.GetInputMethods()[0];
    CWString choices;
    // The choices stand one after another, each ended by a null character, so building a string
    // from the start of the buffer takes just the first.
    GetGlobalSetting().GetInputMethodChoices(-1, choices);
    const std::u16string loaded(choices.GetText());  // the first choice
    ASSERT_FALSE(loaded.empty());
    EXPECT_NE(loaded.find(u' '), std::u16string::npos);

    struct Case {
        std::u16string option;
        IComInputMethod* current;
    } cases[] = {
        {u"", nullptr},
        {u"不存在的输入法 1.0", nullptr},
        {loaded + u" ", nullptr},
        {loaded, pinyin},
    };
    // The option must match a choice exactly: one trailing space is enough to find nothing.
    // ApplyLook follows each assignment so that the new text takes effect before the input method
    // is asked for.
    for (const Case& c : cases) {
        GetGlobalSetting().inputMethod.Assign(c.option.c_str());
        GetGlobalSetting().ApplyLook();
        EXPECT_EQ(GetGlobalSetting().GetCurrentInputMethod(), c.current) << Utf8(c.option.c_str());
        // Without a match the lists use the first loaded input method, as with an empty option.
        EXPECT_EQ(host.GetCurrentInputMethod(), pinyin);
    }
    // The option still names the pinyin method from the last case, yet after the unload the
    // setting must return null and not a pointer into the unloaded plug-in.
    host.UnloadPlugins();
    EXPECT_EQ(GetGlobalSetting().GetCurrentInputMethod(), nullptr);
    GetGlobalSetting().GetInputMethodChoices(-1, choices);
    // An empty list may be an empty string or a buffer that begins with the closing null
    // character.
    EXPECT_TRUE(choices.IsEmpty() || choices.GetText()[0] == 0);
}
