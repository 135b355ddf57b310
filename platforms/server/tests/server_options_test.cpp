// The server plug-in's option catalogues: keys and defaults as the option files see them, the setters'
// conversions, clones with defaults, and the snapshot a build takes of the global options.
#include <gtest/gtest.h>

#include <string>

#include "base/text_property_table.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/ps_history_setting.h"
#include "platforms/server/ps_project_setting.h"
#include "port/text_codec.h"

namespace {

// Options go in as text through LoadFromTable and are read back from the typed fields, from a
// saved table, or from a compiler after PrepareCompile. The catalogues are process-wide objects
// that tests change in place, so the fixture resets the global one after each test. Clones begin
// with default values, which lets the defaults be listed whatever has been loaded before. Text is
// turned into UTF-8 for comparing and printing, with null read as empty.
std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Every item of a fresh clone as "key=value;", in item order.
std::string Defaults(const CEditingPropTable& catalogue) {
    // The clone is the caller's to give back, through Destroy, and is no longer needed once its
    // values are in the table.
    CEditingPropTable* clone = catalogue.Clone();
    CUniqueTextPropertyTable table;
    clone->SaveToTable(nullptr, table, false);
    clone->Destroy();
    CPropItemTables tables;
    catalogue.GetItemTables(tables);
    std::string all;
    // The item table has no count; a null or empty key ends it.
    for (const EDITING_PROP_ITEM* item = tables.GetAt(0); item->key && *item->key; ++item) {
        CWString key;
        // Saved keys carry the group name, so go_sdk_path is looked up as global.go_sdk_path. An
        // item that was not saved shows as "?", which keeps it apart from one saved with an empty
        // value.
        key.Format(u"%s.%s", catalogue.GetGroupName(), item->key);
        all += Utf8(item->key) + "=" + Utf8(table.GetValue(key.GetText(), u"?")) + ";";
    }
    return all;
}

// Loads a table with a single entry. Options missing from the table keep their values, which is
// why tests can set several options by calling this repeatedly.
void Load(CEditingPropTable& catalogue, const WCHAR* key, const WCHAR* value) {
    CUniqueTextPropertyTable table;
    table.GetStore()->Set(key, value);
    catalogue.LoadFromTable(nullptr, table);
}

class ServerPluginOptions : public ::testing::Test {
protected:
    // Only the global catalogue is reset, because the tests just read the history and project
    // ones; a test that loads into those needs its own reset.
    void TearDown() override { g_psGlobalSetting.ResetToDefaults(); }
};

}  // namespace

TEST_F(ServerPluginOptions, CataloguesHaveTheirNamesKeysAndDefaults) {
    const struct {
        const CEditingPropTable* catalogue;
        const char* className;
        const char16_t* group;
        const char16_t* caption;
        const char* defaults;
    } cases[] = {
        {&g_psGlobalSetting, "CPSGlobalSetting", u"global", u"全局",
         "go_sdk_path=;go_module_seek_mode=1;translate_go_error=true;out_go_sdk_req_element=false;proxy_"
         "server=;"},
        {&g_psHistorySetting, "CPSHistorySetting", u"history", u"历史",
         "dbg_var_viewer.width=700;dbg_var_viewer.height=500;dbg_var_viewer.name_col.width=0;"
         "dbg_var_viewer.data_type_col.width=0;dbg_var_viewer.view_history=;dbg_var_viewer.show_hex_integer="
         "false;"
         "dbg_var.str_input_dlg.width=600;dbg_var.str_input_dlg.height=500;value_editor.width=600;"
         "value_editor.height=400;"},
        {&g_psProjectTemplateSetting, "CPSProjectTemplateSetting", u"project", u"项目",
         "req_go_sdk_ver=;out_types=;out_file_name=;predefine_macros=;addi_compile_params=;go_module_path=;"
         "release_cmd_line_before_compile=;release_cmd_line_after_gen_source=;release_cmd_line_after_link=;"
         "dbg_cmd_line_before_compile=;dbg_cmd_line_after_gen_source=;dbg_cmd_line_after_link=;"
         "debug_command_line=;dbg_working_dir=;dbg_predefine_macros=;dbg_addi_compile_params=;"},
    };
    for (const auto& c : cases) {
        // The type id is made from the text of the class name, so these strings must match the
        // names the classes identify themselves with.
        const CComTypeId own = MakeComTypeId(c.className);
        EXPECT_TRUE(c.catalogue->IsKindOf(&own)) << c.className;
        EXPECT_TRUE(IsSameComTypeId(*c.catalogue->GetClassId(), own));
        EXPECT_TRUE(c.catalogue->IsKindOf(&CEditingPropTable::ClassIdentity()));
        EXPECT_EQ(std::u16string(c.catalogue->GetGroupName()), c.group);
        EXPECT_EQ(std::u16string(c.catalogue->GetCaption()), c.caption);
        EXPECT_EQ(Defaults(*c.catalogue), c.defaults) << c.className;
    }
}

TEST_F(ServerPluginOptions, SettersConvertAndClonesKeepTheDefaults) {
    // Values arrive as text and each setter converts to its field's type: "3" becomes the integer
    // 3 and "false" becomes 0.
    Load(g_psGlobalSetting, u"global.go_module_seek_mode", u"3");
    Load(g_psGlobalSetting, u"global.translate_go_error", u"false");
    Load(g_psGlobalSetting, u"global.go_sdk_path", u"/opt/go");
    EXPECT_EQ(g_psGlobalSetting.go_module_seek_mode, 3);
    EXPECT_EQ(g_psGlobalSetting.translate_go_error, 0);
    EXPECT_EQ(std::u16string(g_psGlobalSetting.go_sdk_path.GetText()), u"/opt/go");

    CPropValue real;
    // A real number is truncated, not rounded: 2.9 gives 2.
    real.SetReal(2.9);
    g_psGlobalSetting.SetItem(CPSGlobalSetting::kGoModuleSeekMode, real);
    EXPECT_EQ(g_psGlobalSetting.go_module_seek_mode, 2);
    // Narrow text is parsed as a number too, so "4" gives 4.
    CPropValue narrow;
    narrow.SetNarrowText("4");
    g_psGlobalSetting.SetItem(CPSGlobalSetting::kGoModuleSeekMode, narrow);
    EXPECT_EQ(g_psGlobalSetting.go_module_seek_mode, 4);

    // At this point the source holds 4, false and /opt/go, yet the clone must show 1, true and an
    // empty path. Current values reach it only through CopyFrom.
    CEditingPropTable* clone = g_psGlobalSetting.Clone();
    auto* global = static_cast<CPSGlobalSetting*>(clone);
    EXPECT_EQ(global->go_module_seek_mode, 1);
    EXPECT_EQ(global->translate_go_error, 1);
    EXPECT_TRUE(global->go_sdk_path.IsEmpty());
    clone->CopyFrom(g_psGlobalSetting);
    EXPECT_EQ(global->go_module_seek_mode, 4);
    clone->Destroy();
}

TEST_F(ServerPluginOptions, ABuildClampsTheSeekModeAndFillsInTheDefaultProxy) {
    // The stored number is limited to the range 0 to 4: 7 is used as 4 and -2 as 0, while 0, 2 and
    // 4 pass unchanged.
    const struct {
        const char16_t* stored;
        int used;
    } cases[] = {{u"7", 4}, {u"4", 4}, {u"0", 0}, {u"-2", 0}, {u"2", 2}};
    ProjectCompileRequest request;
    // One compiler serves all cases, so each PrepareCompile has to replace the mode taken over by
    // the one before.
    CPSCompiler compiler;
    for (const auto& c : cases) {
        Load(g_psGlobalSetting, u"global.go_module_seek_mode", c.stored);
        compiler.PrepareCompile(request, nullptr, nullptr);
        EXPECT_EQ(compiler.GetSeekMode(), c.used) << Utf8(c.stored);
    }
    // No proxy has been loaded yet, so the stored text is empty and the built-in default takes its
    // place.
    EXPECT_EQ(std::u16string(compiler.GetGoProxy().GetText()), kDefaultGoProxy);
    Load(g_psGlobalSetting, u"global.proxy_server", u"https://goproxy.example,direct");
    Load(g_psGlobalSetting, u"global.out_go_sdk_req_element", u"true");
    // The compiler is prepared again because PrepareCompile is the step that takes over the
    // options loaded above.
    compiler.PrepareCompile(request, nullptr, nullptr);
    EXPECT_EQ(std::u16string(compiler.GetGoProxy().GetText()), u"https://goproxy.example,direct");
    EXPECT_TRUE(compiler.GetReportSdkRequirements());
    // This test never loads translate_go_error, so it sees the default; another test sets it to
    // false and relies on TearDown to undo that.
    EXPECT_TRUE(compiler.GetTranslateGoErrors());
}
