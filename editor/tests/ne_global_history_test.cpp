// The option groups "global" and "history": keys and defaults as stored, the undo-log limit, the tip
// names the user types and the stored list of them.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "editor/ne_global_setting.h"
#include "editor/ne_history_setting.h"
#include "editor/tests/editor_options_fixture.h"

namespace {

std::u16string Joined(const CNEHistorySetting& history) {
    CWString joined;
    return history.GetTipNames().Join(joined);
}

std::u16string LastTipName(const CNEHistorySetting& history) {
    const CMTextArray& names = history.GetTipNames();
    return names.GetAt(names.GetCount() - 1);
}

}  // namespace

TEST(EditorOptionsGlobal, WritesEveryKeyWithItsDefault) {
    const std::map<std::u16string, std::u16string> expected = {
        {u"global.max_undo_mem_size", u"0"},
        {u"global.view_hscroll_size", u"24"},
        {u"global.auto_complement_arg", u"true"},
        {u"global.auto_add_event_check_code", u"true"},
        {u"global.local_const_var_on_top", u"false"},
        {u"global.input_auto_close", u"false"},
        {u"global.shift_enter_to_next_line", u"false"},
        {u"global.auto_insert_var_ask_mode", u"1"},
        {u"global.auto_insert_var_pos", u"1"},
        {u"global.element_var_name_leader", u"成_, 成员_"},
        {u"global.local_var_name_leader", u"局_, 局部_"},
    };
    EXPECT_EQ(DumpGroup(CNEGlobalSetting(), false), expected);
}

TEST(EditorOptionsHistory, WritesEveryKeyWithItsDefault) {
    CNEHistorySetting history;
    auto dump = DumpGroup(history, false);
    EXPECT_EQ(dump.size(), 13u);
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"history.value_editor.width", u"600"},
        {u"history.value_editor.height", u"400"},
        {u"history.method_adder.add_remark", u"true"},
        {u"history.last_sel_spec_content", u"0"},
        {u"history.ea_grid.width", u"400"},
        {u"history.ea_grid.height", u"600"},
        {u"history.ea_grid.left_col_width_scale", u"40"},
        {u"history.ins_property_dlg.embed_getter", u"false"},
        {u"history.ins_property_dlg.same_remark", u"false"},
        {u"history.ins_property_dlg.static", u"false"},
        {u"history.ins_property_dlg.set_time_index", u"0"},
        {u"history.ins_file_rel_path", u"false"},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(dump[key], text);
    // The list's default: 51 names, oldest first, with a comma and a space between them.
    EXPECT_EQ(history.GetTipNames().GetCount(), 51);
    EXPECT_EQ(
        dump[u"history.tip_name_list"],
        u"中国, 汉字, 程序, 类, 常量, 成员常量, 局部常量, 变量, 成员变量, 局部变量, 静态成员, 静态变量, "
        u"参数, 方法, 静态方法, 字节, 字符, 短整数, 整数, 长整数, 小数, 双精度小数, 逻辑值, 数值, 数组, "
        u"日期, 时间, 文本, 字节集, 窗口, 报表, 组件, 属性, 事件, 尺寸, 坐标, 宽度, 高度, 位置, 数目, "
        u"数据库, 数据表, 字段, 索引, 类_初始化, 类_清理, _调试入口方法, 启动类, 启动方法, Quarr, Tovik");
}

TEST(EditorOptionsGlobal, UndoLimitIsComputedIn64Bits) {
    const struct {
        std::int32_t kilobytes;
        std::int64_t bytes;
    } cases[] = {
        {0, 0},
        {1, 1024},
        {-5, 0},                                  // no limit, as 0
        {2097151, 2147482624},                    // the largest that 32 bits held
        {2097152, 2147483648},                    // wrapped to a negative limit (none) in 32 bits
        {4194304, 4294967296},                    // wrapped to 0 (none) in 32 bits
        {INT_MAX, std::int64_t{INT_MAX} * 1024},  // 2 TiB - 1 KiB
    };
    CNEGlobalSetting global;
    for (const auto& c : cases) {
        global.max_undo_mem_size = c.kilobytes;
        EXPECT_EQ(global.GetUndoMemoryLimit(), c.bytes) << c.kilobytes;
    }
}

TEST(EditorOptionsGlobal, SettersTakeAnyKindWithoutClamping) {
    CNEGlobalSetting global;
    // An index beyond the choice list is stored as it is; 2 means inserting without asking.
    LoadGroupText(global, u"global.auto_insert_var_ask_mode = \"9\"\nglobal.auto_insert_var_pos = \"-1\"");
    EXPECT_EQ(global.auto_insert_var_ask_mode, 9);
    EXPECT_EQ(global.auto_insert_var_pos, -1);
    LoadGroupText(global, u"global.auto_insert_var_ask_mode = \"2\"");
    EXPECT_EQ(global.auto_insert_var_ask_mode, CNEGlobalSetting::kInsertWithoutAsking);

    // A text item takes the value's text form: a number in decimal, an 8-bit text as the empty text.
    CPropItemTables tables;
    global.GetItemTables(tables);
    const EDITING_PROP_ITEM* leader = tables.GetAt(0) + 9;
    ASSERT_EQ(std::u16string(leader->key), u"element_var_name_leader");
    CPropValue value;
    value.SetInt(42);
    (global.*leader->setter)(leader->arg, value);
    EXPECT_EQ(std::u16string(global.element_var_name_leader.GetText()), u"42");
    value.SetNarrowText("abc");
    (global.*leader->setter)(leader->arg, value);
    EXPECT_TRUE(global.element_var_name_leader.IsEmpty());
}

TEST(EditorOptionsHistory, AddTipNameRecordsTypedNames) {
    const struct {
        const char16_t* typed;
        const char16_t* last;  // the list's last name afterwards
        std::int64_t count;    // names afterwards
    } steps[] = {
        {u"  计数器3 ", u"计数器", 52},  // blanks and the trailing digit go
        {u"计数器", u"计数器", 52},      // already last: unchanged
        {u"中国", u"中国", 52},          // moved from the front to the end
        {u"变量12", u"变量", 52},        // moved, the digits dropped
        {u"3计数", u"变量", 52},         // begins with a digit
        {u"a-b", u"变量", 52},           // a hyphen
        {u"甲 乙", u"变量", 52},         // a space inside
        {u"   ", u"变量", 52},           // spaces only
        {u"", u"变量", 52},              //
        {u"７名", u"变量", 52},          // a full-width digit never counts
        {u"名\u3000字", u"变量", 52},    // nor the ideographic space
        {u"ａ名", u"ａ名", 53},          // a full-width letter does
        {u"9", u"ａ名", 53},             // the first character always stays: not a name
        {u"_9", u"_", 54},               // "_" is one
    };
    CNEHistorySetting history;
    for (const auto& s : steps) {
        history.AddTipName(s.typed, std::char_traits<char16_t>::length(s.typed));
        EXPECT_EQ(LastTipName(history), s.last) << "step " << &s - steps;
        EXPECT_EQ(history.GetTipNames().GetCount(), s.count);
    }
    EXPECT_EQ(history.GetTipNames().Find(u"中国"), history.GetTipNames().FindLast(u"中国"));

    // 64 name characters are recorded, 65 are not; only the first n units count.
    const std::u16string longest(64, u'名');
    history.AddTipName(longest.c_str(), 64);
    EXPECT_EQ(LastTipName(history), longest);
    const std::u16string tooLong(65, u'字');
    history.AddTipName(tooLong.c_str(), 65);
    EXPECT_EQ(LastTipName(history), longest);
    history.AddTipName(u"甲乙-", 2);
    EXPECT_EQ(LastTipName(history), u"甲乙");
}

TEST(EditorOptionsHistory, LoadingTheListKeepsTheNewestValidNames) {
    std::u16string stored;
    for (int i = 0; i < 600; ++i)
        stored += u"名" + std::u16string(1, char16_t(u'a' + i % 26)) +
                  std::u16string(1, char16_t(u'A' + i / 26)) + u",";
    stored += u"9号, 甲 乙, ，,  ,";  // a leading digit, a space inside, a full-width comma, a blank
    CNEHistorySetting history;
    LoadGroupText(history, u"history.tip_name_list = \"" + stored + u"\"");
    const CMTextArray& names = history.GetTipNames();
    ASSERT_EQ(names.GetCount(), 512);
    EXPECT_EQ(std::u16string(names.GetAt(0)), u"名kD");  // name 88 of 0 ... 599
    EXPECT_EQ(std::u16string(names.GetAt(511)), u"名bX");
    EXPECT_EQ(Joined(history).find(u"号"), std::u16string::npos);

    // Pieces are trimmed; an empty text empties the list.
    LoadGroupText(history, u"history.tip_name_list = \" 甲 ,乙,,丙 \"");
    EXPECT_EQ(Joined(history), u"甲, 乙, 丙");
    LoadGroupText(history, u"history.tip_name_list = \"\"");
    EXPECT_EQ(history.GetTipNames().GetCount(), 0);
}

TEST(EditorOptionsHistory, CompanionWithOneValueLeavesTheRestAtDefaults) {
    CNEHistorySetting history;
    LoadGroupText(history, u"history.value_editor.width = \"0\"");
    EXPECT_EQ(history.value_editor_width, 0);  // the value editor opens maximised
    auto dump = DumpGroup(history, false);
    auto defaults = DumpGroup(CNEHistorySetting(), false);
    dump.erase(u"history.value_editor.width");
    defaults.erase(u"history.value_editor.width");
    EXPECT_EQ(dump, defaults);
    EXPECT_EQ(DumpGroup(history, true).size(), 1u);
}
