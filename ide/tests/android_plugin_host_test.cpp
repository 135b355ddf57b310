// The Android plug-in as the host meets it (the pinyin plug-in beside it): the export, the host test,
// the interfaces it answers, its records, its option groups in the option file and its companion, and
// its refusal without the pinyin plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/attr_table.h"
#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "compiler/compile_environment.h"
#include "ide/shell/output_lines.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/tests/plugin_export_check.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/control_helper.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/exported_symbols.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Install looks the loaded component up under this id, and the descriptor test expects the library
// record and the project type to carry the same text.
constexpr WCHAR kAndroidLibraryId[] = u"tovik.plugin.mobile.android.1";

// A null pointer becomes an empty string, so a missing text and an empty one compare alike; the
// checks against "" below accept both.
std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Converts a path of the operating system to the form the host's folders use; UserPlugins goes the
// other way with ToOsPath.
CWString Stored(const fs::path& path) { return CWString(FromOsPath(path.string()).c_str()); }

// A file that cannot be opened reads as an empty string. A check that some text is absent would
// then pass, so the option test also looks for text that must be present in the same string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Discards the output lines; what went wrong while loading is read from the report that Install
// returns.
class CLineSink : public IOutputSink {
public:
    void AddOutputLine(int, int, const COutputLine&) override {}
};

// An installation whose plugins folder holds the Android plug-in and, unless left out, the pinyin one;
// option files may be put in the per-user plugins folder before loading.
class AndroidPluginHost : public ::testing::Test {
protected:
    // Builds the folders, copies the plug-ins, loads them and returns the host's report. Whether
    // the Android plug-in was accepted shows in component, which stays null when the host does not
    // know its id. A test calls this once, since copy_file fails when the target exists.
    std::string Install(bool withPinyin) {
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        fs::copy_file(QUARR_ANDROID_PLUGIN, folder.OsFile("root/plugins/qprj_android.tcm_f_64"));
        if (withPinyin) fs::copy_file(QUARR_PINYIN_PLUGIN, folder.OsFile("root/plugins/qim_cn_py.tcm_f_64"));
        // Comes before UserPlugins is used, because the per-user plugins folder is read back from
        // the host's folders.
        host.Folders().Init(Stored(folder.OsFile("root/bin")).GetText(),
                            Stored(folder.OsFile("user")).GetText());
        fs::create_directories(UserPlugins());
        // The temporary stream is closed at the end of each statement, so every file is complete
        // on disk before LoadPlugins runs.
        for (const auto& [name, text] : optionFiles) std::ofstream(UserPlugins() / name) << text;
        host.SetOutputSink(&sink);
        CWString report;
        host.LoadPlugins(report);
        component = host.FindPluginById(kAndroidLibraryId);
        return Utf8(report.GetText());
    }
    fs::path UserPlugins() const { return ToOsPath(host.Folders().userPluginsFolder.GetText()); }
    // Runs after a failed ASSERT too, and unloads while the sink and the scratch folder still
    // exist.
    void TearDown() override { host.UnloadPlugins(); }

    // Members are destroyed in reverse order, so the host goes before the sink it was given and
    // before the folder that holds the plug-in files it loaded.
    ScratchFolder folder;
    CLineSink sink;
    CQuarrDevHost host;
    // Pairs of file name and content; a test fills them before Install, as later additions are not
    // written.
    std::vector<std::pair<std::string, std::string>> optionFiles;
    // Borrowed from the host: set by Install, not released here, and not to be used after
    // UnloadPlugins.
    CComObject* component = nullptr;
};

}  // namespace

TEST_F(AndroidPluginHost, ExportsOnlyItsEntryPointAndNeedsThePinyinPlugin) {
    // Compares the whole list, so one more exported symbol fails the test just as a missing entry
    // point does.
    EXPECT_EQ(ExportedSymbols(QUARR_ANDROID_PLUGIN),
              (std::vector<std::string>{"GetQCom_quarr_dev_test_ver_zsoft"}));
    ExpectPluginExport(QUARR_ANDROID_PLUGIN, "CPAComLibPlugin");
    // The pinyin plug-in is left out, so the component must be unknown to the host and the report
    // must name the library that was required.
    const std::string report = Install(false);
    EXPECT_EQ(component, nullptr);
    EXPECT_NE(report.find("tovik.plugin.im.cn.pinyin.1"), std::string::npos) << report;
}

TEST_F(AndroidPluginHost, AcceptsOnlyCompatibleHosts) {
    // The comma operator runs Install first and then yields component, so the pointer is read
    // after loading. The inner parentheses keep the macro from taking the comma as an argument
    // separator.
    ASSERT_NE((Install(true), component), nullptr);
    // The first three numbers line up with the ideVersion, language and edition of the library
    // record (26, 2052, 1). The first number may be one lower, as 25 is accepted, but not higher,
    // as 27 is refused; a different language or edition is refused as well.
    ExpectCompatibleHosts(component, {{26, 2052, 1, true},
                                      {25, 2052, 1, true},
                                      {27, 2052, 1, false},
                                      {26, 1033, 1, false},
                                      {26, 2052, 2, false}});
}

TEST_F(AndroidPluginHost, AnswersItsEightInterfacesOnly) {
    const std::string report = Install(true);
    ASSERT_NE(component, nullptr) << report;
    // The rows marked false matter as much as the eight marked true: a known interface name with
    // another suffix, and interfaces that the plug-in does not offer, must stay unanswered.
    ExpectAnswersOnly(component, {
                                     {"IComLibLoadAndUnLoad" + kInterfaceTag, true},
                                     {"IComAndroidProjectCompiler" + kInterfaceTag, true},
                                     {"IComAndroidProjectDebugger" + kInterfaceTag, true},
                                     {"IComAndroidProjectManager" + kInterfaceTag, true},
                                     {"IComFunctionProcessor" + kInterfaceTag, true},
                                     {"IComWinControlHelperGroup" + kInterfaceTag, true},
                                     {"IComLibInfo" + kInterfaceTag, true},
                                     {"IComVersion" + kInterfaceTag, true},
                                     {"IComVersionperson_qdev.1", false},
                                     {"IUIWindowProcessor" + kInterfaceTag, false},
                                     {"IExpressionTipGetter" + kInterfaceTag, false},
                                     {"IElementMarkProcessor" + kInterfaceTag, false},
                                     {"IComWinControlHelper" + kInterfaceTag, false},
                                     {"IComServerProjectCompiler" + kInterfaceTag, false},
                                 });

    // The window processor comes with the library record's interface.
    auto* info = QueryComInterface<IComLibInfo>(component);
    ASSERT_NE(info, nullptr);
    // This is a plain conversion to a base class. The table above expects a query for
    // IUIWindowProcessor by its id to fail, so this is how a caller gets from the library record's
    // interface to the window processor.
    IUIWindowProcessor* windows = info;
    EXPECT_EQ(windows->CreateDockWindows(nullptr, nullptr, nullptr, nullptr, 0), 0);
    // The manager's querier forwards to the component; the helper group offers the five built-ins.
    auto* manager = QueryComInterface<IComAndroidProjectManager>(component);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetPluginObject(), component);
    const CComTypeId compilerId = MakeComTypeId(("IComAndroidProjectCompiler" + kInterfaceTag).c_str());
    // Two null answers would also compare equal; it is the table above that expects the compiler
    // to be answered.
    EXPECT_EQ(manager->QueryInterfaceById(&compilerId), component->QueryInterfaceById(&compilerId));
    auto* group = QueryComInterface<IComWinControlHelperGroup>(component);
    ASSERT_NE(group, nullptr);
    // Stops the test on a wrong count, because index 4 below is the last of five helpers.
    ASSERT_EQ(group->GetHelperCount(), 5);
    EXPECT_EQ(Utf8(group->GetHelper(4)->GetHelperId()->identifier), "layout_helper.FrameLayout.1");
    auto* functions = QueryComInterface<IComFunctionProcessor>(component);
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->GetToolbarInfo(), nullptr);
    EXPECT_EQ(functions->GetCommandBindings(), nullptr);
    // The host bound the project type with its compiler and debugger.
    ASSERT_EQ(host.GetProjectTypes().size(), 1u);
    EXPECT_EQ(host.GetProjectTypes()[0]->platformKind, kPlatformAndroid);
    EXPECT_NE(host.GetProjectTypes()[0]->compiler, nullptr);
    EXPECT_NE(host.GetProjectTypes()[0]->debugger, nullptr);
}

TEST_F(AndroidPluginHost, DescribesItselfAndItsProjectType) {
    ASSERT_NE((Install(true), component), nullptr);
    auto* info = QueryComInterface<IComLibInfo>(component);
    const CComLibInfoRecord* record = info->GetLibInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Utf8(record->libraryId), "tovik.plugin.mobile.android.1");
    EXPECT_EQ(Utf8(record->version), "1.0");
    EXPECT_EQ(record->grade, 0);
    EXPECT_EQ(record->reserved, 0);
    EXPECT_EQ(record->ideVersion, 26);
    EXPECT_EQ(record->language, 2052);
    EXPECT_EQ(record->edition, 1);
    EXPECT_EQ(record->platformKind, kPlatformAndroid);
    EXPECT_EQ(Utf8(record->name), "安卓项目管理器");
    EXPECT_EQ(Utf8(record->description), "处理安卓项目的创建/编译/连接/调试等工作");
    // This is the dependency behind the refusal in the first test, where the report names the same
    // id.
    EXPECT_EQ(Utf8(record->requiredLibraries), "tovik.plugin.im.cn.pinyin.1");

    const CProjectTypeRecord* types =
        QueryComInterface<IComAndroidProjectManager>(component)->GetProjectTypeInfo();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(Utf8(types[0].libraryId), "tovik.plugin.mobile.android.1");
    EXPECT_EQ(Utf8(types[0].projectTypeId), "tovik.qproject.mobile.android.1");
    EXPECT_EQ(Utf8(types[0].shortName), "android");
    EXPECT_EQ(Utf8(types[0].caption), "安卓项目");
    EXPECT_EQ(Utf8(types[0].version), "1.0");
    EXPECT_EQ(types[0].reserved5, nullptr);
    EXPECT_EQ(types[0].reserved6, 456);  // the icon word
    // 0x1C8 is 456 in decimal, so this field and the one before it carry the same value.
    EXPECT_EQ(types[0].targetTraits, 0x1C8);
    EXPECT_EQ(Utf8(types[0].templatePath), "移动平台/安卓系统/空白安卓项目");
    EXPECT_EQ(Utf8(types[0].description), "建立默认的空白安卓项目");
    EXPECT_EQ(Utf8(types[0].documentKinds), "q/tcq/tsq");
    EXPECT_EQ(types[0].bitmapId, 2002);
    // The data slots are untyped and static_cast checks nothing, so the slot number alone decides
    // the type: 0 holds the option group, 1 the target language, 2 is null and 3 is the attribute
    // array.
    const auto* options = static_cast<const CEditingPropTable*>(types[0].data[0]);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Utf8(options->GetGroupName()), "project");
    const auto* language = static_cast<const TARGET_LANGUAGE_INFO*>(types[0].data[1]);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->languageCode, kTargetLanguageJava);
    EXPECT_EQ(Utf8(language->lineComments[0]), "//");
    EXPECT_EQ(types[0].data[2], nullptr);
    const auto* attributes = static_cast<const CPrgAttrDef*>(types[0].data[3]);
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(Utf8(attributes[0].name), "@java.导入");
    // The array has 29 entries, 0 to 28, and an entry without a name ends it. Adding an attribute
    // moves both this index and the next.
    EXPECT_EQ(Utf8(attributes[28].name), "@安卓.不支持安卓X");
    EXPECT_EQ(Utf8(attributes[29].name), "");
    // The list of project types ends with an entry whose id is null, so this plug-in offers
    // exactly one type.
    EXPECT_EQ(types[1].projectTypeId, nullptr);

    auto* compiler = QueryComInterface<IComAndroidProjectCompiler>(component);
    EXPECT_EQ(Utf8(compiler->GetTargetPlatformName()), "");
    EXPECT_EQ(compiler->IsCompiling(), 0);
    // A null argument must come back as 0 instead of being followed.
    EXPECT_EQ(compiler->Compile(nullptr), 0);
    EXPECT_EQ(Utf8(QueryComInterface<IComLibLoadAndUnLoad>(component)->GetUnloadBlockReason()), "");
}

TEST_F(AndroidPluginHost, OptionGroupsLiveInTheOptionFileAndItsCompanion) {
    // Set before Install so that the plug-in finds both files while it loads. Each file holds the
    // keys of one group, told apart by the prefix before the first dot.
    optionFiles = {{"qprj_android.cfg_w", "global.use_gradle = true\nglobal.install_apk_wait_seconds = 30\n"},
                   {"qprj_android.cfg_w.cache", "history.last_choose_device = \"emulator-5554\"\n"}};
    ASSERT_NE((Install(true), component), nullptr);
    const CSettingGroupEntry* groups = QueryComInterface<IComLibInfo>(component)->GetSettingGroups();
    ASSERT_NE(groups, nullptr);
    // The group with flags 0 is kept in the option file and the one with flags 3 in the companion,
    // as the saves below show; an entry with a null group ends the list.
    EXPECT_EQ(groups[0].flags, 0u);
    EXPECT_EQ(Utf8(groups[0].group->GetGroupName()), "global");
    EXPECT_EQ(groups[1].flags, 3u);
    EXPECT_EQ(Utf8(groups[1].group->GetGroupName()), "history");
    EXPECT_EQ(groups[2].group, nullptr);

    // The values of the files were loaded into the groups.
    CUniqueTextPropertyTable global, history;
    // The groups are written to tables so that their values can be read by key; a key that is
    // missing would show as "?".
    groups[0].group->SaveToTable(nullptr, global, true);
    groups[1].group->SaveToTable(nullptr, history, true);
    EXPECT_EQ(Utf8(global.GetValue(u"global.use_gradle", u"?")), "true");
    EXPECT_EQ(Utf8(global.GetValue(u"global.install_apk_wait_seconds", u"?")), "30");
    EXPECT_EQ(Utf8(history.GetValue(u"history.last_choose_device", u"?")), "emulator-5554");

    // Changed values go back to their own files; a group at its defaults leaves its file.
    CUniqueTextPropertyTable change;
    // Both groups load from this one table and each takes the keys with its own prefix. Keys that
    // the table lacks keep their values, which is why use_gradle is still true in the saved file.
    change.GetStore()->Set(u"global.gradle_http_proxy", u"proxy:8080");
    change.GetStore()->Set(u"history.ui_designer.left_plane_width", u"240");
    groups[0].group->LoadFromTable(nullptr, change);
    groups[1].group->LoadFromTable(nullptr, change);
    host.LoadSavePluginSettings(false, false);
    const std::string main = ReadFile(UserPlugins() / "qprj_android.cfg_w");
    const std::string cache = ReadFile(UserPlugins() / "qprj_android.cfg_w.cache");
    // The saved form follows the kind of value: the proxy is quoted, while true and 240 stand bare
    // although 240 was set as text.
    EXPECT_NE(main.find("global.gradle_http_proxy = \"proxy:8080\""), std::string::npos) << main;
    EXPECT_NE(main.find("global.use_gradle = true"), std::string::npos) << main;
    EXPECT_EQ(main.find("history."), std::string::npos) << main;
    EXPECT_NE(cache.find("history.ui_designer.left_plane_width = 240"), std::string::npos) << cache;
    EXPECT_NE(cache.find("history.last_choose_device = \"emulator-5554\""), std::string::npos) << cache;
    EXPECT_EQ(cache.find("global."), std::string::npos) << cache;

    // With its one group back at the defaults the companion has nothing to hold, and the file
    // itself is removed, not left behind empty.
    groups[1].group->ResetToDefaults();
    host.LoadSavePluginSettings(false, false);
    EXPECT_FALSE(fs::exists(UserPlugins() / "qprj_android.cfg_w.cache"));
}
