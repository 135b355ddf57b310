// The editor's option group "global": its items, defaults and the undo-log limit it gives documents.
#include "editor/ne_global_setting.h"

#include <limits>

namespace {

using Items = CNESettingItems<CNEGlobalSetting>;
using G = CNEGlobalSetting;

// Each text holds two prefixes separated by a comma. By the item descriptions below, an undeclared
// variable whose name starts with 成_ or 成员_ becomes a class member, and one starting with 局_ or
// 局部_ becomes a local variable.
constexpr WCHAR kDefaultElementVarLeader[] = u"成_, 成员_";
constexpr WCHAR kDefaultLocalVarLeader[] = u"局_, 局部_";

// Ties each key to one field of CNEGlobalSetting through a member pointer, so a new option needs
// both a field in the header and an entry here. The empty entry closes the table and must stay
// last.
const EDITING_PROP_ITEM* GlobalItems() {
    // The choices of the two Pick items stand in the order of the AskMode and InsertPos values:
    // position 1 of auto_insert_var_ask_mode is 询问是否插入, which is kAskBeforeInsert. Reordering them
    // without the enums would change what a stored number means. Each choice ends with its own
    // null, and the literal's closing null then ends the list.
    static const EDITING_PROP_ITEM items[] = {
        Items::Int<&G::max_undo_mem_size>(
            {.key = u"max_undo_mem_size",
             .caption = u"Undo最多使用内存",
             .description = u"单个文档为支持撤消和重做操作最多使用的内存尺寸(单位KB),为0表示不受限制.",
             .category = u"文档操作"}),
        Items::Int<&G::view_hscroll_size>({.key = u"view_hscroll_size",
                                           .caption = u"水平滚动距离",
                                           .description = u"查看器水平方向滚动一次的横向距离"}),
        Items::Bool<&G::auto_complement_arg>(
            {.key = u"auto_complement_arg",
             .caption = u"自动补全参数表",
             .description = u"指定当输入语句后按下回车键或者在单条语句上执行\"编译当前语句\"功能时,"
                            u"是否自动补全该语句所调用关键字/方法的参数表."}),
        Items::Bool<&G::auto_add_event_check_code>(
            {.key = u"auto_add_event_check_code",
             .caption = u"自动加入事件处理代码",
             .description = u"指定当插入事件接收方法时,是否自动加入默认的检查代码."}),
        Items::Bool<&G::local_const_var_on_top>(
            {.key = u"local_const_var_on_top",
             .caption = u"在首部插入局部常量或变量",
             .description = u"指定当插入局部常量或变量时,是否自动插入在所处方法的首部."}),
        Items::Bool<&G::input_auto_close>(
            {.key = u"input_auto_close",
             .caption = u"自动封闭括号和引号",
             .description = u"指定当输入小/中/花括号或单/双引号时,是否自动在其后方插入对应的封闭字符"
                            u"(对应回括号或引号)."}),
        Items::Bool<&G::shift_enter_to_next_line>(
            {.key = u"shift_enter_to_next_line",
             .caption = u"语法编译后光标到下一行",
             .description = u"指定当按下Shift+Enter进行语法编译后是否将光标移动到下行行首"}),
        Items::Pick<&G::auto_insert_var_ask_mode>(
            {.key = u"auto_insert_var_ask_mode",
             .caption = u"自动插入变量询问模式",
             .description = u"指定当所输入语句中存在未定义变量时的自动插入询问模式.当输入语句后按下回车键"
                            u"或者在单条语句上执行\"编译当前语句\"功能时,将会自动检查其中所有未定义变量并"
                            u"根据此处的设置值进行相应处理.",
             .choices = u"不检查插入\0询问是否插入\0不询问直接插入\0"}),
        Items::Pick<&G::auto_insert_var_pos>(
            {.key = u"auto_insert_var_pos",
             .caption = u"自动插入变量位置",
             .description = u"指定当所输入语句中存在未定义变量时所自动将其插入的具体位置",
             .choices = u"当前语句上方\0最近局部变量\0顶部局部变量\0尾部成员变量\0顶部成员变量\0"
                        u"最近成员变量\0"}),
        Items::Text<&G::element_var_name_leader>(
            {.key = u"element_var_name_leader",
             .caption = u"自动插入成员变量前缀名",
             .description = u"当自动插入所输入语句中未定义变量时,如果变量名以此属性值文本开头,则将自动设置"
                            u"为类成员变量.将属性值设置为空文本将禁止此特性,可以同时提供多个前缀名称,"
                            u"之间使用逗号分隔."}),
        Items::Text<&G::local_var_name_leader>(
            {.key = u"local_var_name_leader",
             .caption = u"自动插入局部变量前缀名",
             .description = u"当自动插入所输入语句中未定义变量时,如果变量名以此属性值文本开头,则将自动设置"
                            u"为局部变量.将属性值设置为空文本将禁止此特性,可以同时提供多个前缀名称,"
                            u"之间使用逗号分隔."}),
        {},
    };
    return items;
}

}  // namespace

// Only the two prefix texts are set here; the numeric fields take their defaults from the
// initialisers in the header.
CNEGlobalSetting::CNEGlobalSetting(const WCHAR* groupName, const WCHAR* caption)
    : CFieldCatalogue(groupName, caption),
      element_var_name_leader(kDefaultElementVarLeader),
      local_var_name_leader(kDefaultLocalVarLeader) {}

const EDITING_PROP_ITEM* CNEGlobalSetting::Items() { return GlobalItems(); }

std::int64_t CNEGlobalSetting::GetUndoMemoryLimit() const {
    // The largest kilobyte count gives 2^41 - 1024 bytes, well within a log's 64-bit size.
    static_assert(std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1024 <
                  std::numeric_limits<std::int64_t>::max());
    // A negative count is treated like zero, so -5 gives 0 (unlimited) and no negative limit
    // reaches a caller.
    if (max_undo_mem_size <= 0) return 0;
    // The count is widened before it is multiplied: 2097152 kilobytes give 2147483648 bytes, one
    // more than a signed 32-bit integer holds.
    return std::int64_t{max_undo_mem_size} * 1024;
}
