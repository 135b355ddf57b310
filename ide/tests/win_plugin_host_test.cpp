// The Windows plug-in as the host meets it (the pinyin plug-in beside it): the export, the host test,
// the seven interfaces it answers, its records, its option groups in the option file and its companion,
// and its refusal without the pinyin plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/attr_table.h"
#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "compiler/compile_environment.h"
#include "ide/tests/plugin_export_check.h"
#include "ide/tests/plugin_install.h"
#include "plugin_api/com_query.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/platform_interfaces.h"
#include "tests/support/exported_symbols.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own CPluginInstall, installs the Windows plug-in into its host and looks the
// component up by library id. Install has to come first, because it alone fills component; the
// pointer stays null when the host did not take the plug-in, and the returned report then tells
// why. From the component the tests query one interface after another and compare the records
// behind them. The option test goes full circle: files set before the install, values read through
// the group tables, then changed, saved by the host and read back from disk.
class WinPluginHost : public ::testing::Test {
protected:
    // The report is handed back rather than checked here, since one test wants the install without
    // pinyin to be refused. component is borrowed from the host: the fixture never releases it.
    std::string Install(bool withPinyin) {
        const std::string report = install.Install(QUARR_WIN_PLUGIN, withPinyin);
        component = install.host.FindPluginById(u"tovik.plugin.pc.win.1");
        return report;
    }

    CPluginInstall install;
    CComObject* component = nullptr;
};

}  // namespace

TEST_F(WinPluginHost, ExportsOnlyItsEntryPointAndNeedsThePinyinPlugin) {
    // The whole list is compared, so one additional exported symbol fails the test just as a
    // missing one does.
    EXPECT_EQ(ExportedSymbols(QUARR_WIN_PLUGIN),
              (std::vector<std::string>{"GetQCom_quarr_dev_test_ver_zsoft"}));
    ExpectPluginExport(QUARR_WIN_PLUGIN, "CPWComLibPlugin");
    const std::string report = Install(false);
    // A refused plug-in leaves no component in the host, and the report has to name the library
    // that was lacking, by the same id that the plug-in's record lists in requiredLibraries.
    EXPECT_EQ(component, nullptr);
    EXPECT_NE(report.find("tovik.plugin.im.cn.pinyin.1"), std::string::npos) << report;
}

TEST_F(WinPluginHost, AnswersItsSevenInterfacesOnly) {
    const std::string report = Install(true);
    ASSERT_NE(component, nullptr) << report;
    // Each pair is an interface name and whether the component must answer it. IComVersion appears
    // twice, with the common tag and with another suffix, and only the first may answer, so the
    // suffix is part of an interface's identity.
    ExpectAnswersOnly(component, {
                                     {"IComLibLoadAndUnLoad" + kInterfaceTag, true},
                                     {"IComVersion" + kInterfaceTag, true},
                                     {"IComLibInfo" + kInterfaceTag, true},
                                     {"IComWinProjectDebugger" + kInterfaceTag, true},
                                     {"IComWinProjectManager" + kInterfaceTag, true},
                                     {"IComFunctionProcessor" + kInterfaceTag, true},
                                     {"IComWinProjectCompiler" + kInterfaceTag, true},
                                     {"IComVersionperson_qdev.1", false},
                                     {"IExpressionTipGetter" + kInterfaceTag, false},
                                     {"IElementMarkProcessor" + kInterfaceTag, false},
                                     {"IUIWindowProcessor" + kInterfaceTag, false},
                                     {"IComAndroidProjectCompiler" + kInterfaceTag, false},
                                 });
    // One id is put to both queriers below, so equal pointers mean that the manager returned the
    // component's own interface. The list above already requires this interface, so two null
    // answers do not slip through.
    const CComTypeId real = MakeComTypeId(("IComWinProjectCompiler" + kInterfaceTag).c_str());

    // The manager's querier forwards to the component; the host bound compiler and debugger.
    auto* manager = QueryComInterface<IComWinProjectManager>(component);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetPluginObject(), component);
    EXPECT_EQ(manager->QueryInterfaceById(&real), component->QueryInterfaceById(&real));
    // Fatal on purpose: the lines below index entry 0, which must exist.
    ASSERT_EQ(install.host.GetProjectTypes().size(), 1u);
    EXPECT_EQ(install.host.GetProjectTypes()[0]->platformKind, kPlatformWindows);
    EXPECT_NE(install.host.GetProjectTypes()[0]->compiler, nullptr);
    EXPECT_NE(install.host.GetProjectTypes()[0]->debugger, nullptr);
}

TEST_F(WinPluginHost, AcceptsOnlyCompatibleHosts) {
    // The comma expression runs Install first and only then reads component; the report is dropped
    // here.
    ASSERT_NE((Install(true), component), nullptr);
    // The rows vary one value at a time around the record's own 26, 2052 and 1. The older version
    // 25 is still accepted, while 27, language 1033 and edition 2 are each refused.
    ExpectCompatibleHosts(component, {{26, 2052, 1, true},
                                      {25, 2052, 1, true},
                                      {27, 2052, 1, false},
                                      {26, 1033, 1, false},
                                      {26, 2052, 2, false}});
}

TEST_F(WinPluginHost, DescribesItselfAndItsProjectType) {
    ASSERT_NE((Install(true), component), nullptr);
    const CComLibInfoRecord* record = QueryComInterface<IComLibInfo>(component)->GetLibInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Utf8(record->libraryId), "tovik.plugin.pc.win.1");
    EXPECT_EQ(Utf8(record->version), "1.0");
    EXPECT_EQ(record->grade, 0);
    EXPECT_EQ(record->reserved, 0);
    EXPECT_EQ(record->ideVersion, 26);
    EXPECT_EQ(record->language, 2052);
    EXPECT_EQ(record->edition, 1);
    EXPECT_EQ(record->platformKind, kPlatformWindows);
    EXPECT_EQ(Utf8(record->name), "视窗项目管理器");
    EXPECT_EQ(Utf8(record->description), "处理视窗项目的创建/编译/连接/调试等工作");
    EXPECT_EQ(Utf8(record->requiredLibraries), "tovik.plugin.im.cn.pinyin.1");

    const CProjectTypeRecord* types =
        QueryComInterface<IComWinProjectManager>(component)->GetProjectTypeInfo();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(Utf8(types[0].libraryId), "tovik.plugin.pc.win.1");
    EXPECT_EQ(Utf8(types[0].projectTypeId), "tovik.qproject.pc.win.1");
    EXPECT_EQ(Utf8(types[0].shortName), "win");
    EXPECT_EQ(Utf8(types[0].caption), "视窗项目");
    EXPECT_EQ(Utf8(types[0].version), "1.0");
    EXPECT_EQ(types[0].reserved5, nullptr);
    EXPECT_EQ(types[0].reserved6, 181);  // the icon
    EXPECT_EQ(types[0].targetTraits, 0xB5);
    EXPECT_EQ(Utf8(types[0].templatePath), "PC平台/视窗系统/空白视窗项目");
    EXPECT_EQ(Utf8(types[0].description), "建立默认的空白视窗项目");
    EXPECT_EQ(Utf8(types[0].documentKinds), "q/tcq/tsq");
    EXPECT_EQ(types[0].bitmapId, 3000);
    // The data slots are untyped, so each cast has to match what the plug-in stores at that index:
    // 0 the option table, 1 the language description, 3 the attribute rows, while 2 stays null.
    // Reordering the slots would make these casts read the wrong type.
    const auto* options = static_cast<const CEditingPropTable*>(types[0].data[0]);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Utf8(options->GetGroupName()), "project");
    const auto* language = static_cast<const TARGET_LANGUAGE_INFO*>(types[0].data[1]);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->languageCode, kTargetLanguageCpp);
    // The word list carries no count and ends at an entry with empty text, which is not counted.
    // Adding or removing a reserved word changes the 149 below.
    int words = 0;
    while (!IsEmptyText(language->reservedWords[words].text)) ++words;
    EXPECT_EQ(words, 149);
    EXPECT_EQ(Utf8(language->separators[0]), "::");
    EXPECT_EQ(Utf8(language->separators[2]), ".");
    EXPECT_EQ(types[0].data[2], nullptr);
    const auto* attributes = static_cast<const CPrgAttrDef*>(types[0].data[3]);
    ASSERT_NE(attributes, nullptr);
    // The attribute rows end the same way, at the first empty name, so 27 leaves out the closing
    // row.
    int rows = 0;
    while (!IsEmptyText(attributes[rows].name)) ++rows;
    EXPECT_EQ(rows, 27);
    EXPECT_EQ(Utf8(attributes[0].name), "@视窗.前缀文本");
    // The record array ends at a null projectTypeId, so this also shows that the plug-in offers a
    // single project type.
    EXPECT_EQ(types[1].projectTypeId, nullptr);
    EXPECT_EQ(Utf8(QueryComInterface<IComLibLoadAndUnLoad>(component)->GetUnloadBlockReason()), "");
    // Without a main window no combo box answers: the template's option decides.
    EXPECT_EQ(Utf8(QueryComInterface<IComWinProjectCompiler>(component)->GetTargetPlatformName()), "x64");
}

TEST_F(WinPluginHost, OptionGroupsLiveInTheOptionFileAndItsCompanion) {
    // Set before Install, because nothing later in the test asks for a load. The size of 200 is
    // out of range on purpose, to show that values from a file pass through the setter.
    install.optionFiles = {
        {"qprj_win.cfg_w", "global.force_recompile = true\nglobal.design_grid_horz_size = 200\n"},
        {"qprj_win.cfg_w.cache", "history.dbg_var_viewer.view_history = \"甲,乙\"\n"}};
    ASSERT_NE((Install(true), component), nullptr);
    const CSettingGroupEntry* groups = QueryComInterface<IComLibInfo>(component)->GetSettingGroups();
    ASSERT_NE(groups, nullptr);
    // The flags go with the file: the group with 0 is kept in qprj_win.cfg_w, the one with 3 in
    // the .cache companion, as the saved texts below show.
    EXPECT_EQ(groups[0].flags, 0u);
    EXPECT_EQ(Utf8(groups[0].group->GetGroupName()), "global");
    EXPECT_EQ(groups[1].flags, 3u);
    EXPECT_EQ(Utf8(groups[1].group->GetGroupName()), "history");
    // A null group closes the array.
    EXPECT_EQ(groups[2].group, nullptr);

    // The files' values were loaded (the grid size clamped by its setter).
    CUniqueTextPropertyTable global, history;
    groups[0].group->SaveToTable(nullptr, global, true);
    groups[1].group->SaveToTable(nullptr, history, true);
    // The "?" is the fallback for a missing key, so a value that was not loaded shows up as "?" in
    // the failure message.
    EXPECT_EQ(Utf8(global.GetValue(u"global.force_recompile", u"?")), "true");
    EXPECT_EQ(Utf8(global.GetValue(u"global.design_grid_horz_size", u"?")), "64");
    EXPECT_EQ(Utf8(history.GetValue(u"history.dbg_var_viewer.view_history", u"?")), "甲,乙");

    // Changed values go back to their own files; a group at its defaults leaves its file.
    CUniqueTextPropertyTable change;
    // One table carries keys of both groups and is given to both. Each group must pick out the
    // keys under its own name; the two searches for the other group's prefix further down check
    // that nothing crossed over.
    change.GetStore()->Set(u"global.native_compiler", u"<Visual Studio 2022 社区版>");
    change.GetStore()->Set(u"history.value_editor.width", u"640");
    groups[0].group->LoadFromTable(nullptr, change);
    groups[1].group->LoadFromTable(nullptr, change);
    // With these arguments the host writes the settings out; the files are read straight
    // afterwards.
    install.host.LoadSavePluginSettings(false, false);
    const std::string main = ReadWholeTextFile(install.UserPlugins() / "qprj_win.cfg_w");
    const std::string cache = ReadWholeTextFile(install.UserPlugins() / "qprj_win.cfg_w.cache");
    EXPECT_NE(main.find("global.native_compiler = \"<Visual Studio 2022 社区版>\""), std::string::npos)
        << main;
    // This option was not in the change table and still has the value from the first load, so
    // LoadFromTable leaves options alone that the table does not mention.
    EXPECT_NE(main.find("global.force_recompile = true"), std::string::npos) << main;
    EXPECT_EQ(main.find("history."), std::string::npos) << main;
    EXPECT_NE(cache.find("history.value_editor.width = 640"), std::string::npos) << cache;
    EXPECT_EQ(cache.find("global."), std::string::npos) << cache;

    // Only the history group is reset, and it is the only one kept in the companion.
    groups[1].group->ResetToDefaults();
    install.host.LoadSavePluginSettings(false, false);
    // With nothing left to store, the companion is removed instead of being written empty.
    EXPECT_FALSE(fs::exists(install.UserPlugins() / "qprj_win.cfg_w.cache"));
}
