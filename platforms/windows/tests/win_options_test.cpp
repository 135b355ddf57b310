// The Windows plug-in's three option catalogues: their fresh values and items, clones, the item tables
// handed out, the setters (grid sizes clamped, texts from other kinds, the call-stack refill only on a
// change), the build's copy of the global options, the designer's first size per screen and the DPI
// scaling of lengths; and the project options the IDE reads outside a build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "model/project_options.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/plugin/pw_global_setting.h"
#include "platforms/windows/plugin/pw_history_setting.h"
#include "platforms/windows/plugin/pw_project_setting.h"
#include "tests/support/fake_plugin_owner.h"

namespace {

// Walks the first item table up to the item with an empty key, which ends it, so no count is
// needed. The reference points at the table's own item, not into the local list of tables, and so
// stays valid after the return. Set and Get both go through here, which makes an unknown key show
// up as a test failure.
const EDITING_PROP_ITEM& ItemOf(const CEditingPropTable& group, const std::u16string& key) {
    CPropItemTables tables;
    group.GetItemTables(tables);
    for (const EDITING_PROP_ITEM* item = tables.GetAt(0); !IsEmptyText(item->key); ++item)
        if (key == item->key) return *item;
    // ADD_FAILURE, since the ASSERT macros return without a value and can't be used in a function
    // that returns a reference. Copying the key unit by unit to char is enough for the ASCII keys
    // used here.
    ADD_FAILURE() << std::string(key.begin(), key.end());
    // Static, because the reference to it outlives the call.
    static const EDITING_PROP_ITEM none{};
    return none;
}

// Stores through the item's member-pointer setter instead of writing the field, so the setter's
// conversion, clamping and change check all take part.
void Set(CEditingPropTable& group, const std::u16string& key, const CPropValue& value) {
    (group.*ItemOf(group, key).setter)(-1, value);
}

// Reads through the item's getter and turns the value into text, so integers, flags, reals and
// texts can all be compared with plain literals: a flag reads as 0 or 1, the real 1.0 as 1.
std::u16string Get(const CEditingPropTable& group, const std::u16string& key) {
    CPropValue value;
    (group.*ItemOf(group, key).getter)(-1, value, nullptr);
    // The buffer ends with this call, so the text goes back as a string of its own.
    WCHAR buffer[CPropValue::kTextBufferUnits];
    return value.ToText(buffer);
}

// Keeps the table's order and leaves out the closing item, so an index into the result is the
// item's place in the table and the size is the number of real items.
std::vector<std::u16string> Keys(const CEditingPropTable& group) {
    CPropItemTables tables;
    group.GetItemTables(tables);
    std::vector<std::u16string> keys;
    for (const EDITING_PROP_ITEM* item = tables.GetAt(0); !IsEmptyText(item->key); ++item)
        keys.push_back(item->key);
    return keys;
}

// Counts the notifications, which lets a test tell a stored change from a repeated value that must
// not trigger a refill.
class CCountingListener : public IStackFramesOptionListener {
public:
    void OnHideStackFramesChanged() override { ++refills; }
    int refills = 0;
};

CPropValue Int(int n) {
    CPropValue value;
    value.SetInt(n);
    return value;
}
CPropValue Bool(bool b) {
    CPropValue value;
    value.SetBool(b);
    return value;
}

}  // namespace

TEST(WinOptions, AFreshProjectCatalogueHoldsItsDefaults) {
    CPWProjectTemplateSetting project;
    EXPECT_EQ(std::u16string(project.GetGroupName()), u"project");
    EXPECT_EQ(std::u16string(project.GetCaption()), u"项目");
    // Expected values in the text form Get returns, whatever the kind of the item; flags are
    // therefore written 0 and 1 here, not true and false.
    const struct {
        const char16_t *key, *text;
    } values[] = {{u"app_name", u"Quarr应用程序"},
                  {u"version_number", u"1"},
                  {u"minor_version_number", u"0"},
                  {u"legal_copy_right", u"(C) 版权所有"},
                  {u"result_type", u"0"},
                  {u"target_platform", u"0"},
                  {u"static_runtime_lib", u"1"},
                  {u"quarr_class_lib_link_mode", u"0"},
                  {u"qcom_interface_prg", u"1"},
                  {u"auto_support_high_dpi", u"0"},
                  {u"require_administrator", u"0"},
                  {u"AutoMakeQComInstallPackage", u"0"},
                  {u"app_desc", u""},
                  {u"dbg_link_params", u""}};
    // The message shows only the key's length, as a narrow stream has no output for UTF-16
    // strings.
    for (const auto& v : values) EXPECT_EQ(Get(project, v.key), v.text) << std::u16string(v.key).size();
    // The text 1 could also come from an integer, so the field is checked as a real number too.
    EXPECT_DOUBLE_EQ(project.version_number, 1.0);

    const std::vector<std::u16string> keys = Keys(project);
    // An ASSERT, because the checks below index up to 43 and would read past the end of a shorter
    // list. A new item changes this count and moves the places of those behind it.
    ASSERT_EQ(keys.size(), 44u);
    EXPECT_EQ(keys[0], u"app_name");
    EXPECT_EQ(keys[9], u"result_type");
    EXPECT_EQ(keys[24], u"release_cmd_line_before_compile");
    EXPECT_EQ(keys[34], u"AutoMakeQComInstallPackage");
    EXPECT_EQ(keys[43], u"dbg_link_params");
    // Editors: pick lists by index, files to open and save, folders; the real-valued versions.
    const struct {
        const char16_t* key;
        std::int32_t valueKind, editorKind;
        const char16_t* firstChoice;
    } items[] = {{u"result_type", kPropItemInt, kPropEditPickInt, u"窗口EXE可执行文件"},
                 {u"target_platform", kPropItemInt, kPropEditPickInt, u"64位"},
                 {u"quarr_class_lib_link_mode", kPropItemInt, kPropEditPickInt, u"默认"},
                 {u"icon_file_name", kPropItemText, 9, u"ICO文件(*.ico)|*.ico|"},
                 {u"out_file_name", kPropItemText, 10, u""},
                 {u"lib_path", kPropItemText, 12, u""},
                 {u"version_number", kPropItemReal, kPropEditPlain, u""},
                 {u"require_administrator", kPropItemBool, kPropEditPlain, u""}};
    for (const auto& i : items) {
        const EDITING_PROP_ITEM& item = ItemOf(project, i.key);
        EXPECT_EQ(item.valueKind, i.valueKind);
        EXPECT_EQ(item.editorKind, i.editorKind);
        // The choices are texts laid end to end, each closed by a zero unit. Building a string
        // from the pointer stops at the first zero and so yields the first choice alone.
        EXPECT_EQ(std::u16string(item.choices), i.firstChoice);
        // The stored hash has to match the key's text; an item renamed without a new hash fails
        // here.
        EXPECT_EQ(item.keyHash, HashWideText(i.key));
        EXPECT_EQ(item.arg, -1);
    }
    // The first choice has three units and its closing zero, so the second starts four units in.
    // The order matters, since the place is the stored value: 0 is 64-bit and 1 is 32-bit.
    EXPECT_EQ(std::u16string(ItemOf(project, u"target_platform").choices + 4), u"32位");
}

TEST(WinOptions, ClonesHoldDefaultsAndItemTablesAreHandedOutWhole) {
    CPWProjectTemplateSetting project;
    // Both fields are moved off their defaults first; otherwise a clone that copied the current
    // values would look the same as one that starts afresh.
    project.app_name.Assign(u"另一个");
    project.result_type = 3;
    // The caller owns the clone, hence the unique_ptr.
    const std::unique_ptr<CEditingPropTable> clone(project.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsKindOf(&CPWProjectTemplateSetting::ClassIdentity()));
    EXPECT_EQ(std::u16string(clone->GetGroupName()), u"project");
    EXPECT_EQ(std::u16string(clone->GetCaption()), u"项目");
    EXPECT_EQ(Get(*clone, u"app_name"), u"Quarr应用程序");
    EXPECT_EQ(Get(*clone, u"result_type"), u"0");

    // Asked twice, the table's address is handed out twice, with nothing after it.
    CPropItemTables tables;
    // GetItemTables appends to the list it is given and doesn't clear it. The helpers above use a
    // new list on each call, so their table is the one at index 0.
    project.GetItemTables(tables);
    project.GetItemTables(tables);
    ASSERT_EQ(tables.GetCount(), 2);
    EXPECT_EQ(tables.GetAt(0), CPWProjectTemplateSetting::Items());
    EXPECT_EQ(tables.GetAt(1), CPWProjectTemplateSetting::Items());
    // An index equal to the count gives null, so a caller can also walk the list until null.
    EXPECT_EQ(tables.GetAt(2), nullptr);

    // The global catalogue's build copy clones without names; the named one with its names.
    CPWGlobalSetting copy(nullptr, nullptr);
    const std::unique_ptr<CEditingPropTable> copyClone(copy.Clone());
    EXPECT_EQ(std::u16string(copyClone->GetGroupName()), u"");
    // The temporary is gone at the end of this statement while the clone lives on, so the names
    // read below must not depend on the object that was cloned.
    const std::unique_ptr<CEditingPropTable> globalClone(CPWGlobalSetting().Clone());
    EXPECT_EQ(std::u16string(globalClone->GetGroupName()), u"global");
    EXPECT_EQ(std::u16string(globalClone->GetCaption()), u"全局");
}

TEST(WinOptions, SettersConvertClampAndStoreOnlyChanges) {
    CPWGlobalSetting global;
    // The range is 4 to 64 with both ends included: 2, 0 and -5 are raised to 4, 100 is cut to 64,
    // and 16 passes unchanged.
    const struct { int given, stored; } grid[] = {{2, 4}, {100, 64}, {0, 4}, {-5, 4}, {16, 16}};
    for (const auto& g : grid) {
        Set(global, u"design_grid_horz_size", Int(g.given));
        Set(global, u"design_grid_vert_size", Int(g.given));
        EXPECT_EQ(global.design_grid_horz_size, g.stored) << g.given;
        EXPECT_EQ(global.design_grid_vert_size, g.stored) << g.given;
    }

    CCountingListener listener;
    global.SetStackFramesListener(&listener);
    Set(global, u"hide_stack_frames_cannot_goto", Bool(true));  // its value already
    EXPECT_EQ(listener.refills, 0);
    // The first real change, from true to false, calls the listener once. Sending false again
    // below finds the value already stored and leaves the count at 1.
    Set(global, u"hide_stack_frames_cannot_goto", Bool(false));
    EXPECT_EQ(global.hide_stack_frames_cannot_goto, 0);
    EXPECT_EQ(listener.refills, 1);
    Set(global, u"hide_stack_frames_cannot_goto", Bool(false));
    EXPECT_EQ(listener.refills, 1);

    // A text item takes an integer's text, an empty value empties it; other items store unchecked.
    CPWProjectTemplateSetting project;
    Set(project, u"app_desc", Int(42));
    EXPECT_EQ(std::u16string(project.app_desc.GetText()), u"42");
    Set(project, u"app_desc", CPropValue());
    EXPECT_EQ(std::u16string(project.app_desc.GetText()), u"");
    // Stored as given, although GetProjectResultType already reads 4 as 0. The range is checked
    // when the option is read, so code that uses the field directly can't rely on it being a valid
    // choice.
    Set(project, u"result_type", Int(9));
    EXPECT_EQ(project.result_type, 9);
    CPropValue negative;
    negative.SetReal(-2.5);
    Set(project, u"version_number", negative);
    EXPECT_DOUBLE_EQ(project.version_number, -2.5);
    Set(project, u"static_runtime_lib", Bool(true));
    EXPECT_EQ(project.static_runtime_lib, 1);
}

TEST(WinOptions, TheBuildCopyTakesAllSixteenGlobalFields) {
    CPWGlobalSetting live;
    CUniqueTextPropertyTable changed;
    // Keys are the group name, a dot and the item key. The two grid sizes differ, 12 and 20, so a
    // copy that mixed up the two directions would be noticed.
    const struct {
        const char16_t *key, *value;
    } values[] = {{u"global.native_compiler", u"<Visual Studio 2019 生成工具>"},
                  {u"global.native_compie_param", u"10.0.19041.0"},
                  {u"global.xp_supported", u"true"},
                  {u"global.force_recompile", u"true"},
                  {u"global.translate_cpp_error", u"false"},
                  {u"global.ignore_not_error_line", u"true"},
                  {u"global.ask_update_ui_plugin", u"false"},
                  {u"global.design_align_to_grid", u"false"},
                  {u"global.design_grid_horz_size", u"12"},
                  {u"global.design_grid_vert_size", u"20"},
                  {u"global.show_design_grid", u"false"},
                  {u"global.support_high_dpi", u"false"},
                  {u"global.set_new_control_default_caption", u"false"},
                  {u"global.hide_stack_frames_cannot_goto", u"false"},
                  {u"global.hide_not_quarr_element", u"false"},
                  {u"global.dbg_force_close_imm", u"false"}};
    for (const auto& v : values) changed.GetStore()->Set(v.key, v.value);
    live.LoadFromTable(nullptr, changed);
    CPWGlobalSetting copy(nullptr, nullptr);
    // AssignFrom takes over the values but not the names: the copy was built without a group name
    // and still has none afterwards.
    copy.AssignFrom(live);
    EXPECT_EQ(std::u16string(copy.GetGroupName()), u"");
    // Compared under one group name, every value of the copy is the live one's.
    CPWGlobalSetting named;
    // SaveToTable writes keys under the object's group name, and the copy has none, so its values
    // pass through a named object first. They go through AssignFrom twice, and a field it skipped
    // would show the default of the new object.
    named.AssignFrom(copy);
    CUniqueTextPropertyTable saved;
    named.SaveToTable(nullptr, saved, false);
    CUniqueTextPropertyTable expected;
    live.SaveToTable(nullptr, expected, false);
    for (const std::u16string& key : Keys(live)) {
        const std::u16string full = u"global." + key;
        // The two fallback texts differ on purpose. A key absent from both tables then compares ?
        // with ! and fails, where one shared fallback would let it pass.
        EXPECT_EQ(std::u16string(saved.GetValue(full.c_str(), u"?")),
                  std::u16string(expected.GetValue(full.c_str(), u"!")));
    }
    // The list of values above is kept by hand, so this count fails when the catalogue gains an
    // item that the list and AssignFrom may not cover yet.
    EXPECT_EQ(Keys(live).size(), 16u);
    EXPECT_EQ(copy.design_grid_vert_size, 20);
    EXPECT_EQ(copy.dbg_force_close_imm, 0);
    EXPECT_EQ(std::u16string(copy.native_compie_param.GetText()), u"10.0.19041.0");
}

TEST(WinOptions, TheDesignerStartsFromTheScreenAndLengthsScaleByDpi) {
    CPWHistorySetting history;
    EXPECT_EQ(Keys(history).size(), 17u);
    // An item key may itself contain a dot; the field behind this one is ui_designer_width.
    EXPECT_EQ(Keys(history)[1], u"ui_designer.width");
    // Each side is the smaller of its preferred size, 1280 or 800, and the screen's size less 20.
    // So 1024 by 768 gives 1004 by 748, while 1300 by 820 just reaches the full 1280 by 800.
    const struct {
        int width, height, designerWidth, designerHeight;
    } screens[] = {{1920, 1080, 1280, 800}, {1024, 768, 1004, 748}, {1300, 820, 1280, 800}};
    for (const auto& s : screens) {
        // One object serves all three screens, and its size shrinks and then grows again, so each
        // call works from the screen alone and not from the size set before.
        history.SetDesignerSizeForScreen(s.width, s.height);
        EXPECT_EQ(history.ui_designer_width, s.designerWidth) << s.width;
        EXPECT_EQ(history.ui_designer_height, s.designerHeight) << s.height;
    }
    // Without an owner there is no scale to ask for, and lengths stay as they are.
    EXPECT_EQ(history.ScaleByDpi(100), 100);
    CFakePluginOwner owner;
    history.SetOwner(&owner);
    // The product is rounded to the nearest whole number, not cut off: 100 times 1.254 is 125.4
    // and gives 125, 100 times 1.256 is 125.6 and gives 126.
    const struct {
        double scale;
        int scaled;
    } scales[] = {{1.5, 150}, {1.25, 125}, {1.0, 100}, {1.254, 125}, {1.256, 126}};
    for (const auto& s : scales) {
        // Changed after SetOwner, so the scale has to be asked for on each call and not kept from
        // the time the owner was set.
        owner.dpiScale = s.scale;
        EXPECT_EQ(history.ScaleByDpi(100), s.scaled) << s.scale;
    }
    // The owner is declared after the history object and destroyed before it, so it is detached
    // here, which also shows that scaling falls back to 1.
    history.SetOwner(nullptr);
    EXPECT_EQ(history.ScaleByDpi(100), 100);
}

TEST(WinOptions, ProjectOptionsReadOutsideABuild) {
    CUniqueTextPropertyTable parent, options;
    // A key that options doesn't hold is looked up in parent.
    options.SetParent(&parent);
    // The target platform: a tool-bar choice wins, then the option; anything odd counts as x64.
    const struct {
        const char16_t* option;
        int choice, platform;
    } platforms[] = {{u"1", -1, 1}, {u"0", -1, 0}, {u"7", -1, 0}, {u"x", -1, 0},
                     {u"0", 1, 1},  {u"1", 0, 0},  {u"1", 5, 0}};
    for (const auto& p : platforms) {
        options.GetStore()->Set(u"project.target_platform", p.option);
        EXPECT_EQ(GetProjectTargetPlatformIndex(&options, p.choice), p.platform) << p.choice;
    }
    EXPECT_EQ(GetProjectTargetPlatformIndex(nullptr, -1), 0);
    parent.GetStore()->Set(u"project.result_type", u"3");
    EXPECT_EQ(GetProjectResultType(&options), 3);  // from the parent
    // The table's own value hides the parent's 3 even though 4 is out of range, so the result is 0
    // and not the inherited 3.
    options.GetStore()->Set(u"project.result_type", u"4");
    EXPECT_EQ(GetProjectResultType(&options), 0);
    options.GetStore()->Set(u"project.quarr_class_lib_link_mode", u"2");
    EXPECT_EQ(GetProjectClassLibLinkMode(&options), 2);

    // The six command lines, the index clamped.
    parent.GetStore()->Set(u"project.release_cmd_line_before_compile", u"@echo first");
    options.GetStore()->Set(u"project.dbg_cmd_line_after_link", u"@echo last");
    // Index -3 is raised to 0, the release line before compiling, which comes from the parent.
    // Index 9 below is lowered to 5, the debug line after linking.
    EXPECT_EQ(std::u16string(GetCustomCommandLine(&options, -3)), u"@echo first");
    EXPECT_EQ(std::u16string(GetCustomCommandLine(&options, 9)), u"@echo last");
    // A command line set in neither table reads as empty text, not as null.
    EXPECT_EQ(std::u16string(GetCustomCommandLine(&options, 1)), u"");
}

TEST(WinOptions, PredefinedMacroNamesForTheIde) {
    // Each call starts with an empty array, so the returned number must equal the number of names
    // in it. They are sorted by code unit, which puts capital letters before the underscore and
    // keeps the tests free of the order in which names are built.
    auto names = [](bool debug, const CTextPropertyTable& options, int choice) {
        CUniqueStringArray list;
        const std::int64_t n = BuildPredefinedMacroText(debug, &options, choice, list);
        std::vector<std::u16string> out;
        for (std::int64_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
        EXPECT_EQ(n, static_cast<std::int64_t>(out.size()));
        std::sort(out.begin(), out.end());
        return out;
    };
    CUniqueTextPropertyTable options;
    // Split at semicolons and commas, then trimmed. A=1 keeps only its name A, 1ABC is dropped
    // because a name can't start with a digit, =x is dropped because it has no name, and B stays.
    options.GetStore()->Set(u"project.predefine_macros", u" A=1 ; 1ABC, =x ,B");
    options.GetStore()->Set(u"project.dbg_predefine_macros", u"D");
    // Result type 3 yields two names, _QUARR_COM_DLL and the more general _QUARR_DLL.
    options.GetStore()->Set(u"project.result_type", u"3");
    options.GetStore()->Set(u"project.quarr_class_lib_link_mode", u"2");
    options.GetStore()->Set(u"project.auto_support_high_dpi", u"true");
    // No platform is set and no choice made, so the name for x64 appears. The debug list D is
    // ignored in a release build.
    EXPECT_EQ(names(false, options, -1),
              (std::vector<std::u16string>{u"A", u"B", u"_QUARR_CLLM_STATIC", u"_QUARR_COM_DLL",
                                           u"_QUARR_DLL", u"_QUARR_HIGH_DPI", u"_QUARR_X64"}));
    // Debug takes its own list when it has one, the choice overrides the platform.
    EXPECT_EQ(names(true, options, 1),
              (std::vector<std::u16string>{u"D", u"_QUARR_CLLM_STATIC", u"_QUARR_COM_DLL", u"_QUARR_DEBUG",
                                           u"_QUARR_DLL", u"_QUARR_HIGH_DPI", u"_QUARR_WIN32"}));
    // With no macros and no high-DPI option set, only the names for link mode, result type and
    // platform remain.
    CUniqueTextPropertyTable plain;
    plain.GetStore()->Set(u"project.result_type", u"2");
    plain.GetStore()->Set(u"project.quarr_class_lib_link_mode", u"1");
    EXPECT_EQ(names(false, plain, -1),
              (std::vector<std::u16string>{u"_QUARR_CLLM_DYNAMIC", u"_QUARR_CONSOLE_EXE", u"_QUARR_X64"}));
}
