// The Android plug-in's option catalogues: keys and defaults as the option files see them, the setters'
// conversions, the preview-size list, and what the plug-in tells the IDE of a project's predefined
// macros and compile-time command lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "platforms/android/android_build_setup.h"
#include "platforms/android/pa_com_lib_plugin.h"
#include "platforms/android/pa_global_setting.h"
#include "platforms/android/pa_history_setting.h"
#include "platforms/android/pa_project_setting.h"
#include "port/text_codec.h"

namespace {

// Null reads as the empty text. UTF-8 lets the results be compared with plain literals and printed
// readably when a check fails.
std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Every item of a fresh clone as "key=value;", in item order.
std::string Defaults(const CEditingPropTable& catalogue) {
    // Works on a clone because the catalogue is a global object that other code may have changed,
    // while a clone starts from the defaults. The clone has to be given back with Destroy.
    CEditingPropTable* clone = catalogue.Clone();
    CUniqueTextPropertyTable table;
    clone->SaveToTable(nullptr, table, false);
    clone->Destroy();
    CPropItemTables tables;
    catalogue.GetItemTables(tables);
    std::string all;
    // The item array carries no count; a null or empty key marks its end.
    for (const EDITING_PROP_ITEM* item = tables.GetAt(0); item->key && *item->key; ++item) {
        CWString key;
        // The table stores keys with the group in front, so item "use_gradle" of group "global" is
        // looked up as "global.use_gradle". The returned text uses the bare key.
        key.Format(u"%s.%s", catalogue.GetGroupName(), item->key);
        // The fallback "?" tells a key that was never saved ("key=?;") from one saved with an
        // empty value ("key=;").
        all += Utf8(item->key) + "=" + Utf8(table.GetValue(key.GetText(), u"?")) + ";";
    }
    return all;
}

// The value an option file would hold for the key after loading text into it.
std::string LoadAndRead(CEditingPropTable& catalogue, const WCHAR* key, const WCHAR* text) {
    // The key is the full one, group included. The text goes into one table and is read back from
    // another, so the answer comes from what the catalogue made of it and not from the input.
    CUniqueTextPropertyTable in;
    in.GetStore()->Set(key, text);
    // This changes the catalogue passed in, usually a global one, and the change stays until the
    // fixture resets it.
    catalogue.LoadFromTable(nullptr, in);
    CUniqueTextPropertyTable out;
    catalogue.SaveToTable(nullptr, out, false);
    return Utf8(out.GetValue(key, u"?"));
}

class AndroidOptions : public ::testing::Test {
protected:
    // Runs after each test of the suite, also after a failed assertion, so values loaded into
    // these two globals do not reach the next test. The history catalogue is not reset because no
    // test here writes to it.
    void TearDown() override {
        g_paGlobalSetting.ResetToDefaults();
        g_paProjectTemplateSetting.ResetToDefaults();
    }
};

}  // namespace

// The expected strings fix the item order as well as the keys and values, so reordering, renaming
// or adding an item shows up here. A changed key would no longer match what existing option files
// contain.
TEST_F(AndroidOptions, CataloguesHaveTheirNamesKeysAndDefaults) {
    const struct {
        const CEditingPropTable* catalogue;
        const char* className;
        const char16_t* group;
        const char16_t* caption;
        const char* defaults;
    } cases[] = {
        {&g_paGlobalSetting, "CPAGlobalSetting", u"global", u"全局",
         "java_sdk_path=;android_sdk_path=;out_compiling_detail_msg=false;out_permission_req_element=false;"
         "out_runtime_sdk_req_element=false;out_compile_sdk_req_element=false;out_java_sdk_req_element=false;"
         "translate_java_error=true;packager_java_addi_params=;use_gradle=false;gradle_cache_path=;"
         "gradle_http_proxy=;gradle_https_proxy=;gradle_socks_proxy=;"
         "gradle_plugin_rep=https://plugins.gradle.org/m2/;https://dl.google.com/dl/android/maven2/;"
         "https://repo.maven.apache.org/maven2/;https://maven.aliyun.com/repository/gradle-plugin;"
         "gradle_resource_rep=https://dl.google.com/dl/android/maven2/;https://repo.maven.apache.org/maven2/;"
         "https://repo1.maven.org/maven2/;https://maven.aliyun.com/repository/google;"
         "https://maven.aliyun.com/repository/public;https://jitpack.io;"
         "install_apk_wait_seconds=0;auto_choose_last_device=false;install_to_sdcard=false;"
         "grant_all_permissions=false;hide_stack_frames_cannot_goto=true;allow_step_into_sys_class=false;"
         "first_connect_adb_device=;adb_addi_global_params=;user_layout_preview_sizes=;"
         "clip_child_control=false;"},
        {&g_paProjectTemplateSetting, "CPAProjectTemplateSetting", u"project", u"项目",
         "app_caption=;app_ver_number=1;app_ver_name=;icon_file_name=;res_dir=;assets_dir=;extern_libs_dir=;"
         "use_gradle=false;compile_aab=false;enable_gradle_proguard=false;jdk_ver_while_compile=;"
         "adk_ver_while_compile=;min_runtime_adk_ver=;target_adk_ver=;use_mutil_dex=false;"
         "gen_dex_use_d8=false;v2_signer=false;sign_key_file_name=;sign_key_password=;"
         "sign_key_store_password=;sign_key_alias_name=;out_apk_file_pure_name=;predefine_macros=;trans_lib=;"
         "uninstall_before_debug=true;debug_ver_sign=false;release_cmd_line_before_compile=;"
         "release_cmd_line_after_gen_source=;release_cmd_line_after_link=;dbg_cmd_line_before_compile=;"
         "dbg_cmd_line_after_gen_source=;dbg_cmd_line_after_link=;"},
    };
    for (const auto& c : cases) {
        // The type id is built from the class name, so the name in the table has to agree with the
        // identity the catalogue reports.
        const CComTypeId own = MakeComTypeId(c.className);
        EXPECT_TRUE(c.catalogue->IsKindOf(&own)) << c.className;
        EXPECT_TRUE(IsSameComTypeId(*c.catalogue->GetClassId(), own));
        // A catalogue must answer for its own identity and for that of the base class.
        EXPECT_TRUE(c.catalogue->IsKindOf(&CEditingPropTable::ClassIdentity()));
        EXPECT_EQ(std::u16string(c.catalogue->GetGroupName()), c.group);
        EXPECT_EQ(std::u16string(c.catalogue->GetCaption()), c.caption);
        EXPECT_EQ(Defaults(*c.catalogue), c.defaults) << c.className;
    }
    // The history group. The designer's first size follows the screen at construction: the static
    // object was made before any toolkit ran, so it holds the caps; a clone made now holds the same as
    // DesignerDefaultExtent gives for the screen of this moment.
    const CComTypeId history = MakeComTypeId("CPAHistorySetting");
    EXPECT_TRUE(g_paHistorySetting.IsKindOf(&history));
    EXPECT_EQ(std::u16string(g_paHistorySetting.GetGroupName()), u"history");
    EXPECT_EQ(std::u16string(g_paHistorySetting.GetCaption()), u"历史");
    EXPECT_EQ(g_paHistorySetting.ui_designer_width, 1280);
    EXPECT_EQ(g_paHistorySetting.ui_designer_height, 800);
    CEditingPropTable* fresh = g_paHistorySetting.Clone();
    // The cast holds because the object was cloned from a CPAHistorySetting. The reference is
    // usable until Destroy below.
    const auto& freshHistory = static_cast<const CPAHistorySetting&>(*fresh);
    // The two sizes depend on the screen, so they are taken from the clone instead of being
    // written out. Defaults makes another clone, which sees the same screen and must give the same
    // numbers.
    EXPECT_EQ(Defaults(g_paHistorySetting),
              "last_choose_device=;ui_designer.width=" + std::to_string(freshHistory.ui_designer_width) +
                  ";ui_designer.height=" + std::to_string(freshHistory.ui_designer_height) +
                  ";ui_designer.left_plane_width=200;ui_designer.right_plane_width=250;"
                  "ui_designer.bottom_plane_height=100;ui_designer.grid_left_col_width_scale=50;"
                  "ui_designer.last_layout_preview_size=0;ui_designer.last_layout_qualifier=;"
                  "dbg_var_viewer.width=700;dbg_var_viewer.height=500;dbg_var_viewer.name_col.width=0;"
                  "dbg_var_viewer.data_type_col.width=0;dbg_var_viewer.view_history=;"
                  "dbg_var_viewer.show_hex_integer=false;dbg_var.str_input_dlg.width=600;"
                  "dbg_var.str_input_dlg.height=500;");
    fresh->Destroy();
    // The extent is the screen less 20, limited by the cap: 1024 gives 1004 and 768 gives 748,
    // while 1920 would give 1900 and is held at 1280. A screen of zero or less counts as unknown
    // and gives the cap itself.
    const struct {
        std::int32_t screen, cap, extent;
    } extents[] = {{1920, 1280, 1280}, {1024, 1280, 1004}, {768, 800, 748}, {0, 800, 800}, {-5, 1280, 1280}};
    for (const auto& e : extents) EXPECT_EQ(DesignerDefaultExtent(e.screen, e.cap), e.extent) << e.screen;
}

// Each case loads one text and looks at what would be saved. A negative version number becomes 0,
// down to the smallest 32-bit integer, whose sign cannot simply be flipped. Paths keep their
// closing backslash, and a device text keeps its blank and brackets.
TEST_F(AndroidOptions, SettersConvertAndClamp) {
    const struct {
        CEditingPropTable* catalogue;
        const char16_t* key;
        const char16_t* text;
        const char* stored;
    } cases[] = {
        {&g_paProjectTemplateSetting, u"project.app_ver_number", u"-1", "0"},
        {&g_paProjectTemplateSetting, u"project.app_ver_number", u"-2147483648", "0"},
        {&g_paProjectTemplateSetting, u"project.app_ver_number", u"12", "12"},
        {&g_paProjectTemplateSetting, u"project.uninstall_before_debug", u"false", "false"},
        {&g_paGlobalSetting, u"global.install_apk_wait_seconds", u"30", "30"},
        {&g_paGlobalSetting, u"global.translate_java_error", u"false", "false"},
        {&g_paGlobalSetting, u"global.gradle_cache_path", u"\\home\\g\\cache\\", "\\home\\g\\cache\\"},
        {&g_paGlobalSetting, u"global.first_connect_adb_device", u"7555 (MuMu模拟器)", "7555 (MuMu模拟器)"},
    };
    // The rows share two global catalogues and run in sequence, so a later row starts from what
    // the earlier ones left. That does no harm here because each row reads back the key it has
    // just loaded.
    for (const auto& c : cases)
        EXPECT_EQ(LoadAndRead(*c.catalogue, c.key, c.text), c.stored) << Utf8(c.key) << " " << Utf8(c.text);

    // A clone holds the defaults, not what the catalogue holds now.
    g_paProjectTemplateSetting.app_ver_number = 7;
    // Defaults above depends on this rule: it would otherwise report whatever the last load left
    // behind.
    CEditingPropTable* clone = g_paProjectTemplateSetting.Clone();
    EXPECT_EQ(static_cast<CPAProjectTemplateSetting*>(clone)->app_ver_number, 1);
    clone->Destroy();
}

// The text is a flat run of name, width and height separated by "|". Entries that break a rule are
// dropped without an error, and the others keep their order.
TEST_F(AndroidOptions, PreviewSizeListKeepsValidSizesOnce) {
    // A name of 70 characters is cut to 64 and the entry stays, unlike an entry with a bad number,
    // which is dropped whole.
    const std::string name70(70, 'n');
    const std::string name64(64, 'n');
    // In the case with three entries the last one has the size of the first, 1000 by 1000. The
    // first is dropped and not overwritten in its place, so the result starts with the 1200 by
    // 1000 entry. Names play no part in finding duplicates.
    const struct {
        std::u16string text;
        std::string kept;
    } cases[] = {
        {u"大屏|800|1280|中屏|480|800", ""},                     // both are built-in sizes
        {u"全高清|1080|1920", "全高清|1080|1920"},               //
        {u" 全高清 | 1080 |1920 || ", "全高清|1080|1920"},       // blanks and empty pieces
        {u"窄|20|600|高|600|25000|方|32|20000", "方|32|20000"},  // outside 32 to 20000
        {u"甲|1000|1000|乙|1000|1000", "乙|1000|1000"},          // the later one stays
        {u"甲|1000|1000|乙|1200|1000|丙|1000|1000", "乙|1200|1000|丙|1000|1000"},
        {u"宽|abc|600|高|600|12x|好|600|700", "好|600|700"},  // numbers must read whole
        {u"甲|1000|1000|乙|1200", "甲|1000|1000"},            // an unfinished entry
        {Utf8ToUtf16(name70.data(), name70.size()) + u"|700|700", name64 + "|700|700"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so sizes from an earlier row cannot count as duplicates.
        CPreviewSizeList list;
        list.SetFromText(c.text.c_str());
        CWString text;
        // The text is built again from the accepted entries, which is why blanks and empty pieces
        // of the input do not return.
        list.GetText(text);
        EXPECT_EQ(Utf8(text.GetText()), c.kept) << Utf8(c.text.c_str());
    }
    // The option item reads and writes the list.
    EXPECT_EQ(
        LoadAndRead(g_paGlobalSetting, u"global.user_layout_preview_sizes", u"a|640|960|b|700|900|c|700|900"),
        "c|700|900");
    // Entry b gives way to c, which has the same size, and a is dropped too, so one entry is left.
    // The assertion stops the test before the next line would index an empty list.
    ASSERT_EQ(g_paGlobalSetting.user_layout_preview_sizes.Entries().size(), 1u);
    EXPECT_EQ(g_paGlobalSetting.user_layout_preview_sizes.Entries()[0].width, 700);
}

TEST_F(AndroidOptions, PredefinedMacrosAndCommandLinesOfAProject) {
    // Declared before the table that refers to it, so it is destroyed after it.
    CUniqueTextPropertyTable parent;
    parent.GetStore()->Set(u"project.dbg_cmd_line_after_link", u"@echo linked");
    CUniqueTextPropertyTable settings;
    // A key missing from the settings is now looked up in the parent. The debug command line
    // exists only there and still has to be found below.
    settings.SetParent(&parent);
    // Both ";" and "," separate entries, blanks around a name are removed and the part from "=" on
    // is left out. "=3" has no name and "1X" starts with a digit, so A and B remain.
    settings.GetStore()->Set(u"project.predefine_macros", u"A=1; B ; =3, 1X=2");
    settings.GetStore()->Set(u"project.release_cmd_line_before_compile", u"prepare \"%QUARR_PRJ_DIR%\"");

    CPAComLibPlugin& plugin = AndroidPlugin();
    // Configuration 0 gets one more name, _QUARR_DEBUG, placed after the project's own;
    // configuration 1 gets just the project's.
    const struct {
        int configuration;
        std::vector<std::u16string> names;
    } macros[] = {{1, {u"A", u"B"}}, {0, {u"A", u"B", u"_QUARR_DEBUG"}}};
    for (const auto& m : macros) {
        // Starts at -1 so that a call that leaves the count untouched is noticed.
        std::int64_t count = -1;
        const WCHAR* const* names = plugin.GetPredefinedMacros(m.configuration, &settings, &count);
        // Has to stop the test on a mismatch, because the loop below uses the returned count to
        // index the expected names.
        ASSERT_EQ(count, static_cast<std::int64_t>(m.names.size())) << m.configuration;
        ASSERT_NE(names, nullptr);
        for (std::int64_t i = 0; i < count; ++i) EXPECT_EQ(std::u16string(names[i]), m.names[i]);
    }
    CUniqueTextPropertyTable empty;
    std::int64_t count = -1;
    // With no macros at all the result is null and the count 0, so a caller has to go by the count
    // before it touches the array. Configuration 1 is used since configuration 0 would add its own
    // name.
    EXPECT_EQ(plugin.GetPredefinedMacros(1, &empty, &count), nullptr);
    EXPECT_EQ(count, 0);

    // Index 0 is the release line before compiling and 5 the debug line after linking. Indexes
    // outside that range are pulled to the nearer end, so -3 reads as 0 and 9 as 5. Index 1 has no
    // line set and gives an empty text.
    const struct {
        int index;
        const char16_t* line;
    } lines[] = {{-3, u"prepare \"%QUARR_PRJ_DIR%\""},
                 {0, u"prepare \"%QUARR_PRJ_DIR%\""},
                 {1, u""},
                 {5, u"@echo linked"},
                 {9, u"@echo linked"}};
    // The result is made into a string directly, so the call must not return null, even for a line
    // that is not set.
    for (const auto& l : lines)
        EXPECT_EQ(std::u16string(plugin.GetCustomCommandLine(&settings, l.index)), l.line) << l.index;
}
