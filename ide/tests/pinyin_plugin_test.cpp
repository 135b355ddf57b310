// The pinyin plug-in as the host meets it: the export, the interfaces it answers, the host test, its
// option group in the option file, and comparators and the pinyin helper reached through the protocol.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/tests/plugin_export_check.h"
#include "ide/tests/plugin_install.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/input_method_comparator.h"
#include "plugin_api/service_interfaces.h"
#include "port/library.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The id serves two ways: the fixture looks the plug-in up by it, and DescribesItself checks that
// the component's own record reports the same text.
constexpr WCHAR kPinyinLibraryId[] = u"tovik.plugin.im.cn.pinyin.1";

// An installation whose plugins folder holds the pinyin plug-in, loaded by a host.
class PinyinPluginTest : public ::testing::Test {
protected:
    // Installs the plug-in, finds its component and borrows its option group. Each assertion here
    // is fatal, so if the library fails to load, googletest skips the test body instead of running
    // it on null pointers. The install report is streamed into the first assertion because it can
    // tell why no component was found.
    void SetUp() override {
        const std::string report = install.Install(QUARR_PINYIN_PLUGIN, false);
        component = host.FindPluginById(kPinyinLibraryId);
        ASSERT_NE(component, nullptr) << report;
        ASSERT_NE(QueryComInterface<IComLibInfo>(component), nullptr);
        // The plug-in's option group is the first entry of the array. The pointer belongs to the
        // plug-in, so the tests change it but do not destroy it.
        global = QueryComInterface<IComLibInfo>(component)->GetSettingGroups()[0].group;
        ASSERT_NE(global, nullptr);
    }
    // The option object outlives a load when the library stays mapped: back to the defaults.
    void TearDown() override {
        // TearDown runs even after a fatal failure in SetUp, when the group may still be null.
        if (global) {
            // These three values must equal the plug-in's defaults.
            // WritesOnlyOptionsThatDifferFromTheDefaults expects no option file before it changes
            // anything, so a value left over from another test would break it.
            SetOption(u"global.input_mode", 0);
            SetOption(u"global.enable_south_pronunciation", 1);
            SetOption(u"global.ignore_mid_under_line", 1);
        }
    }

    // Loads a table that holds one key only. Options missing from the table keep their values,
    // which is why two calls in a row add up: input_mode set first is still 1 after
    // ignore_mid_under_line is set.
    void SetOption(const WCHAR* key, int value) {
        CUniqueTextPropertyTable table;
        table.SetInt(key, value);
        global->LoadFromTable(nullptr, table);
    }

    // Whether a comparator made now matches the name after the typed text, and its score.
    static bool Matches(CInputMethodComparator* comparator, const WCHAR* typed, const WCHAR* name,
                        int* score = nullptr) {
        // MatchChar is given a place for the score in every case, so a caller that wants only the
        // yes or no gets this local. The typed text has to be set before the match.
        int ignored = 0;
        comparator->SetInputText(typed);
        return comparator->MatchChar(name, score ? score : &ignored);
    }

    // Keep this order: members are initialised from top to bottom, and host refers to an object
    // inside install. The two pointers below are borrowed and are not released by the fixture.
    CPluginInstall install;
    CQuarrDevHost& host = install.host;
    CComObject* component = nullptr;
    CEditingPropTable* global = nullptr;
};

}  // namespace

TEST(PinyinPluginExport, SetsTheProtocolWordAndReturnsTheComponent) {
    ExpectPluginExport(QUARR_PINYIN_PLUGIN, "CICPYComLibPlugin");
}

TEST_F(PinyinPluginTest, AnswersItsFiveInterfacesOnly) {
    // The rows with another tag after IComPYHelper show that the whole string counts: a known
    // interface name with a foreign tag is refused.
    ExpectAnswersOnly(component, {
                                     {"IComLibLoadAndUnLoad" + kInterfaceTag, true},
                                     {"IComVersion" + kInterfaceTag, true},
                                     {"IComLibInfo" + kInterfaceTag, true},
                                     {"IComInputMethod" + kInterfaceTag, true},
                                     {"IComPYHelper" + kInterfaceTag, true},
                                     {"IComPYHelperperson_qdev.1", false},
                                     {"IComPYHelperquarr_dev_test_ver_zsoft.2", false},
                                     {"IUIWindowProcessor" + kInterfaceTag, false},
                                     {"IComQDocManager" + kInterfaceTag, false},
                                 });
    // The host bound the input method.
    ASSERT_EQ(host.GetInputMethods().size(), 1u);
    EXPECT_EQ(host.GetInputMethods()[0]->GetPluginObject(), component);
}

TEST_F(PinyinPluginTest, AcceptsOnlyCompatibleHosts) {
    // The first three columns are version, language and edition, in the terms of the library
    // record (26, 2052, 1). The version is an upper limit, so 1 passes and 27 does not, while
    // language and edition must be equal: edition 0 fails just as 2 does.
    ExpectCompatibleHosts(component, {{26, 2052, 1, true},
                                      {1, 2052, 1, true},
                                      {27, 2052, 1, false},
                                      {26, 1033, 1, false},
                                      {26, 2052, 2, false},
                                      {26, 2052, 0, false}});
}

TEST_F(PinyinPluginTest, DescribesItself) {
    const CComLibInfoRecord* record = QueryComInterface<IComLibInfo>(component)->GetLibInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::u16string(record->libraryId), kPinyinLibraryId);
    EXPECT_EQ(std::u16string(record->version), u"1.0");
    EXPECT_EQ(record->ideVersion, 26);
    EXPECT_EQ(record->language, 2052);
    EXPECT_EQ(record->edition, 1);
    EXPECT_EQ(record->platformKind, kPlatformNone);
    EXPECT_EQ(std::u16string(record->name), u"拼音输入法");
    EXPECT_EQ(std::u16string(record->requiredLibraries), u"");
    const std::u16string description = record->description;
    std::size_t lines = 1;
    // Counting starts at one because the last line has no break after it, so eleven lines mean ten
    // CR LF pairs. The search resumes two characters on, past the pair just found.
    for (std::size_t p = description.find(u"\r\n"); p != std::u16string::npos;
         p = description.find(u"\r\n", p + 2))
        ++lines;
    EXPECT_EQ(lines, 11u);
    EXPECT_TRUE(description.ends_with(u"所有其它半角符号."));
}

TEST_F(PinyinPluginTest, WritesOnlyOptionsThatDifferFromTheDefaults) {
    const fs::path file = fs::path(ToOsPath(host.Folders().userPluginsFolder.GetText())) / "qim_cn_py.cfg_w";
    // With every option at its default there is nothing to store, and the save creates no file at
    // all.
    host.LoadSavePluginSettings(false, false);
    EXPECT_FALSE(fs::exists(file));

    SetOption(u"global.input_mode", 1);
    SetOption(u"global.ignore_mid_under_line", 0);
    host.LoadSavePluginSettings(false, false);
    CUniqueTextPropertyTable saved;
    ASSERT_TRUE(saved.LoadFile(Stored(file).GetText()));
    EXPECT_EQ(std::u16string(saved.GetValue(u"global.input_mode", u"absent")), u"1");
    // The boolean was set through the integer 0 but is stored as a word, whereas input_mode is
    // stored as a digit. The third option kept its default, so its key is missing and the fallback
    // text comes back.
    EXPECT_EQ(std::u16string(saved.GetValue(u"global.ignore_mid_under_line", u"absent")), u"false");
    EXPECT_EQ(std::u16string(saved.GetValue(u"global.enable_south_pronunciation", u"absent")), u"absent");

    // A clone has the defaults, not the current values, until values are copied.
    CEditingPropTable* clone = global->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(std::u16string(clone->GetGroupName()), u"global");
    EXPECT_EQ(std::u16string(clone->GetCaption()), u"全局");
    CUniqueTextPropertyTable values;
    // The fallback of -1 tells a written 0 from a missing key: the clone's default really is in
    // the table here.
    clone->SaveToTable(nullptr, values, false);
    EXPECT_EQ(values.GetInt(u"global.input_mode", -1), 0);
    clone->CopyFrom(*global);
    clone->SaveToTable(nullptr, values, true);
    EXPECT_EQ(values.GetInt(u"global.input_mode", -1), 1);
    // The test owns the clone and has to destroy it, unlike the group it came from.
    clone->Destroy();
}

TEST_F(PinyinPluginTest, InputModeActsOnNewComparatorsAndTheBooleansOnAll) {
    IComInputMethod* method = QueryComInterface<IComInputMethod>(component);
    ASSERT_NE(method, nullptr);
    CInputMethodComparator* out = nullptr;
    // The comparator comes back both as the result and through the out parameter. It is one object
    // with one reference, which the caller gives up with Release at the end.
    CInputMethodComparator* firstLetters = method->CreateComparator(&out);
    ASSERT_NE(firstLetters, nullptr);
    EXPECT_EQ(out, firstLetters);
    EXPECT_EQ(firstLetters->GetRefCount(), 1);
    // Only the first-and-full-pinyin comparator reads "quzheng" as 取整.
    EXPECT_FALSE(Matches(firstLetters, u"quzheng", u"取整"));

    SetOption(u"global.input_mode", 1);
    CInputMethodComparator* fullPinyin = method->CreateComparator(&out);
    ASSERT_NE(fullPinyin, nullptr);
    EXPECT_TRUE(Matches(fullPinyin, u"quzheng", u"取整"));
    EXPECT_FALSE(Matches(firstLetters, u"quzheng", u"取整"));
    // The mode is taken when a comparator is made. Going back to 0 therefore leaves fullPinyin
    // reading whole syllables, just as setting 1 did not change firstLetters.
    SetOption(u"global.input_mode", 0);
    EXPECT_TRUE(Matches(fullPinyin, u"quzheng", u"取整"));

    // The booleans change both at once.
    EXPECT_TRUE(Matches(firstLetters, u"l", u"你"));
    EXPECT_TRUE(Matches(fullPinyin, u"zeng", u"正"));
    EXPECT_TRUE(Matches(firstLetters, u"jbl1", u"局_变量1"));
    EXPECT_TRUE(Matches(fullPinyin, u"jbl1", u"局_变量1"));
    // No comparator is made anew here: the existing ones follow the changed booleans at their next
    // match.
    SetOption(u"global.enable_south_pronunciation", 0);
    SetOption(u"global.ignore_mid_under_line", 0);
    EXPECT_FALSE(Matches(firstLetters, u"l", u"你"));
    EXPECT_FALSE(Matches(fullPinyin, u"zeng", u"正"));
    EXPECT_FALSE(Matches(firstLetters, u"jbl1", u"局_变量1"));
    EXPECT_FALSE(Matches(fullPinyin, u"jbl1", u"局_变量1"));
    firstLetters->Release();
    fullPinyin->Release();
}

TEST_F(PinyinPluginTest, PinyinHelperTakesTheLowSixteenBits) {
    IComPYHelper* helper = QueryComInterface<IComPYHelper>(host.FindPluginById(kPinyinLibraryId));
    ASSERT_NE(helper, nullptr);
    CWString out;
    // 0x10000 | 中 is 0x14E2D; cut to sixteen bits it is 0x4E2D, which is 中 again, and "Zh" is
    // appended.
    EXPECT_EQ(helper->AppendPinyin(0x10000u | u'中', out, 2), 1);
    EXPECT_EQ(helper->AppendPinyin(u'国', out, 2), 1);
    // 0x9FA6 lies one past U+9FA5. The helper returns 0 and leaves the text as it was, so the
    // result holds only the two earlier answers.
    EXPECT_EQ(helper->AppendPinyin(0x9FA6, out, 2), 0);
    EXPECT_EQ(std::u16string(out.GetText()), u"ZhG");
}
