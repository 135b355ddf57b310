// The editor's colour table: the key, caption and default of every slot, and the colour items.
#include "editor/ne_colour_table.h"

namespace {

// Describes the editor's colours in one table indexed by slot, and derives from it both the
// default colour array and the items of the settings grid. Defaults are taken from every row,
// while items are made only for rows with a key, so the fixed print colours have a value but
// cannot be edited. Each item carries its slot as its argument, which lets a single getter and
// setter serve them all. The listing order differs from the slot order in one short range, so
// position, slot and item index must be kept apart.
struct NEColourRow {
    const WCHAR* key;  // null for the fixed print colours
    const WCHAR* caption;
    // Red is in the high byte here, the reverse of COLORREF, so a value must pass through
    // ToColorRef before it is used as a colour.
    std::uint32_t rgb;  // 0xRRGGBB as the colour is written
};

// The row index is the slot number, so the rows must stay in the order of the DRC_ constants:
// inserting or moving one shifts the colour of every slot after it. The numbers beside the keyless
// rows give their slots as a check. There are 103 rows, 4 of them without a key, which leaves the
// 99 colour items. A row too many fails to compile, but a missing one would leave a zeroed row at
// the end, black and without a key.
constexpr NEColourRow kColourRows[kNEColourCount] = {
    {u"DRC_B_NORMAL", u"通常", 0x262626},
    {u"DRC_B_LINE_NUMBER_COL", u"左侧行号列", 0x262626},
    {u"DRC_B_LEFT_MARK_COL", u"左侧标记列", 0x2D2D2D},
    {u"DRC_B_GRID", u"表格", 0x262626},
    {u"DRC_B_PACKAGE_GRID_HEADER", u"包定义表头", 0x2D2D2D},
    {u"DRC_B_CLASS_GRID_HEADER", u"类定义表头", 0x2D2D2D},
    {u"DRC_B_CONST_GRID_HEADER", u"常量定义表头", 0x2D2D2D},
    {u"DRC_B_LOCAL_CONST_GRID_HEADER", u"局部常量定义表头", 0x2D2D2D},
    {u"DRC_B_CLS_ELEMENT_GRID_HEADER", u"类成员定义表头", 0x2D2D2D},
    {u"DRC_B_NORMAL_METHOD_GRID_HEADER", u"通常方法定义表头", 0x2D2D2D},
    {u"DRC_B_PARAM_GRID_HEADER", u"参数定义表头", 0x2D2D2D},
    {u"DRC_B_LOCAL_VAR_GRID_HEADER", u"局部变量定义表头", 0x2D2D2D},
    {u"DRC_B_PROPERTY_GET_METHOD_GRID_FIRST_COL_HEADER", u"属性读方法定义表头首列背景", 0x2D2D40},
    {u"DRC_B_PROPERTY_SET_METHOD_GRID_FIRST_COL_HEADER", u"属性写方法定义表头首列背景", 0x2D402D},
    {u"DRC_B_EVENT_DECLARE_METHOD_GRID_FIRST_COL_HEADER", u"事件定义方法定义表头首列背景", 0x402D2D},
    {u"DRC_B_EVENT_RECEIVER_METHOD_GRID_FIRST_COL_HEADER", u"事件接收方法定义表头首列背景", 0x2D4040},
    {u"DRC_B_GRID_INNER_HEADER", u"内部表头", 0x2D2D2D},
    {u"DRC_B_FINDING_TEXT", u"正在被寻找的文本", 0x643205},
    {u"DRC_B_DBLCLK_WORD", u"被双击的单词", 0x606010},
    {u"DRC_B_SELECTION", u"被选中区域", 0x264F78},
    {u"DRC_B_CARET_LINE", u"光标行", 0x101010},
    {u"DRC_B_ATTR_GRID_NAME_COL", u"属性名列", 0x262626},
    {u"DRC_B_ATTR_GRID_VALUE_COL", u"属性值列", 0x262626},
    {u"DRC_B_ENCLOSE_BRACK", u"高亮匹配括号", 0x0E3A6C},
    {u"DRC_B_PARAM_NAME_TIP", u"参数名提示窗口", 0x2D2D2D},
    {u"DRC_B_HEADER_TOOL_BAR", u"顶部快捷定位工具条背景", 0x424146},
    {u"DRC_B_HEADER_COMBO", u"顶部工具条中组合框背景", 0x36353A},
    {u"DRC_B_HEADER_COMBO_HIGHLIGHT", u"顶部工具条中组合框高亮背景", 0x5E5D62},
    {nullptr, nullptr, 0xFFFFFF},  // 28
    {u"DRC_SL_TOP_GRID_BORDER", u"顶层成员边框线", 0x535353},
    {u"DRC_SL_INNER_GRID_BORDER", u"非顶层成员边框线", 0x535353},
    {u"DRC_SL_TOP_ATTR_GRID_LINE", u"顶层成员属性表内部线", 0x535353},
    {u"DRC_SL_INNER_ATTR_GRID_LINE", u"非顶层成员属性表内部线", 0x535353},
    {u"DRC_SL_FIXED_ADJUSTER", u"被固定表格列调节边框线", 0x9B9B9B},
    {u"DRC_SL_PACKAGE_SEPARATOR", u"包定义分隔线", 0x404040},
    {u"DRC_SL_CLASS_SEPARATOR", u"类定义分隔线", 0x404040},
    {u"DRC_SL_USER_SINGLE_SEPARATOR", u"单用户分隔线", 0x2B5325},
    {u"DRC_SL_USER_DOUBLE_SEPARATOR", u"双用户分隔线", 0x2B5325},
    {u"DRC_SL_ODD_FLOW_LINE", u"奇数位置代码块标记线", 0x404040},
    {u"DRC_SL_EVEN_FLOW_LINE", u"偶数位置代码块标记线", 0x404040},
    {u"DRC_SL_CURRENT_FLOW_LINE", u"当前代码块标记线", 0xA0A0A0},
    {u"DRC_SL_PARAM_NAME_TIP_BORDER", u"参数名提示窗口边框线", 0x535353},
    {u"DRC_SL_HEADER_TOOL_BAR", u"顶部快捷定位工具条边框线", 0x535353},
    {nullptr, nullptr, 0x000000},  // 43
    {u"DRC_DL_PARAM_LINKER", u"语句参数连接线", 0x707070},
    {u"DRC_DL_METHOD_SEPARATOR", u"方法分隔线", 0x404040},
    {u"DRC_DL_COLLAPSED_GRID_BOTTOM", u"被折叠常量或变量表底线", 0x535353},
    {nullptr, nullptr, 0x000000},  // 47
    {u"DRC_T_NORMAL", u"通常", 0xC8C8C8},
    {u"DRC_T_ELEMENT_DEFINE_NAME", u"所定义成员名称", 0x9B9BC8},
    {u"DRC_T_NORMAL_KEYWORD_NAME", u"通常关键字名称", 0x569CD6},
    {u"DRC_T_OTHER_KEYWORD_NAME", u"其它关键字名称", 0x569CD6},
    {u"DRC_T_GOAL_LANG_KEYWORD_NAME", u"目标语言关键字名称", 0x569CD6},
    {u"DRC_T_DATA_TYPE_NAME", u"数据类型名称", 0x4EC9B0},
    {u"DRC_T_CALLED_METHOD_NAME", u"方法名称", 0xE0E0E0},
    {u"DRC_T_ACCESS_ARRAY_NAME", u"数组名称", 0xE0E0E0},
    {u"DRC_T_PACKAGE_GRID_FIRST_COL_HEADER", u"包定义表头首列文本", 0x9BE09B},
    {u"DRC_T_CLASS_GRID_FIRST_COL_HEADER", u"类定义表头首列文本", 0x9BE09B},
    {u"DRC_T_CONST_GRID_FIRST_COL_HEADER", u"常量定义表头首列文本", 0x9BE09B},
    {u"DRC_T_CLS_ELEMENT_GRID_FIRST_COL_HEADER", u"类成员定义表头首列文本", 0x9BE09B},
    {u"DRC_T_METHOD_GRID_FIRST_COL_HEADER", u"方法定义表头首列文本", 0x9BE09B},
    {u"DRC_T_PARAM_GRID_FIRST_COL_HEADER", u"参数定义表头首列文本", 0x9BE09B},
    {u"DRC_T_LOCAL_VAR_GRID_FIRST_COL_HEADER", u"局部变量定义表头首列文本", 0x9BE09B},
    {u"DRC_T_PACKAGE_GRID_OTHER_COL_HEADER", u"包定义表头其它列文本", 0xC8C8C8},
    {u"DRC_T_CLASS_GRID_OTHER_COL_HEADER", u"类定义表头其它列文本", 0xC8C8C8},
    {u"DRC_T_CONST_GRID_OTHER_COL_HEADER", u"常量定义表头其它列文本", 0xC8C8C8},
    {u"DRC_T_CLS_ELEMENT_GRID_OTHER_COL_HEADER", u"类成员定义表头其它列文本", 0xC8C8C8},
    {u"DRC_T_METHOD_GRID_OTHER_COL_HEADER", u"方法定义表头其它列文本", 0xC8C8C8},
    {u"DRC_T_PARAM_GRID_OTHER_COL_HEADER", u"参数定义表头其它列文本", 0xC8C8C8},
    {u"DRC_T_LOCAL_VAR_GRID_OTHER_COL_HEADER", u"局部变量定义表头其它列文本", 0xC8C8C8},
    {u"DRC_T_GRID_INNER_HEADER", u"内部表头文本", 0x9BE09B},
    {u"DRC_T_LINE_NUMBER", u"行号文本", 0x9B9B9B},
    {u"DRC_T_ATTR_GRID_PROP_NAME", u"属性表中的属性名", 0xC8C8C8},
    {u"DRC_T_ATTR_GRID_PROP_VALUE", u"属性表中的属性值", 0xC8C8C8},
    {u"DRC_T_DOT", u"名称分隔句点操作符", 0xC8C8C8},
    {u"DRC_T_COMMA", u"参数分隔逗号操作符", 0xC8C8C8},
    {u"DRC_T_OTHER_OPERATOR", u"其它操作符", 0xD69D85},
    {u"DRC_T_BOOL_IMM", u"逻辑值立即数", 0x569CD6},
    {u"DRC_T_STRING_IMM", u"字符串立即数", 0xBD63C5},
    {u"DRC_T_NUMBER_IMM", u"数值立即数", 0xC8C8C8},
    {u"DRC_T_REMARK", u"注释文本", 0x57A64A},
    {u"DRC_T_BOOKMARK_LINK_REMARK", u"书签链接注释文本", 0x88FA75},
    {u"DRC_T_HYPER_LINK_REMARK", u"超链接注释文本", 0x88FA75},
    {u"DRC_T_EMBED_LINE", u"嵌入文本行", 0xC8C8C8},
    {u"DRC_T_BRACKET", u"小括号", 0xC8C8C8},
    {u"DRC_T_SQUARE_BRACKET", u"中括号", 0xC8C8C8},
    {u"DRC_T_CURLY_BRACKET", u"花括号", 0xC8C8C8},
    {u"DRC_T_FINDING_TEXT", u"正在被寻找的文本", 0xE0E0E0},
    {u"DRC_T_DBLCLK_WORD", u"被双击的单词", 0xE0E0E0},
    {u"DRC_T_SELECTION", u"被选中区域", 0xE0E0E0},
    {u"DRC_T_HIDDEN_MARK", u"被隐藏区域的标志文本", 0xD69D85},
    {u"DRC_T_ENCLOSE_BRACK", u"高亮匹配括号", 0xE0E0E0},
    {u"DRC_T_MARK_CHAR_BEFORE_EMPTY_LINE", u"空行首标志文本", 0x707070},
    {u"DRC_T_DISABLED", u"被禁止文本", 0x808080},
    {u"DRC_T_PARAM_NAME_TIP_CAPTION", u"参数名提示标题文本", 0x9B9BC8},
    {u"DRC_T_PARAM_NAME_TIP_DATA_TYPE", u"参数名提示数据类型文本", 0x4EC9B0},
    {u"DRC_T_METHOD_CATEGORY", u"方法类别", 0x569CD6},
    {u"DRC_T_NOT_COMPILE", u"不被编译的成员", 0x808080},
    {u"DRC_T_HEADER_COMBO", u"顶部工具条中组合框文本", 0xC8C8C8},
    {u"DRC_T_HEADER_COMBO_HIGHLIGHT", u"顶部工具条中组合框高亮文本", 0xFFFFFF},
    {nullptr, nullptr, 0x000000},  // 100
    {u"DRC_M_PRG_LEFT_OPER_BUTTON", u"程序左侧操作按钮", 0xC8C8C8},
    {u"DRC_M_CHECK_FLAG", u"选中标记", 0x569CD6},
};

// Swaps the red and blue bytes and leaves green in place, because COLORREF is laid out as
// 0x00BBGGRR. For 0x264F78, red 0x26 moves to the low byte, green 0x4F stays and blue 0x78 moves
// up, giving 0x784F26. The shift right binds tighter than the mask, so red is shifted down first
// and masked after.
constexpr COLORREF ToColorRef(std::uint32_t rgb) {
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// The four text colours the renderer drops when they equal their background tell the user so.
const WCHAR* ColourDescription(int slot) {
    // Three of these texts are tied to the background of the same state (finding, double-clicked
    // word, selection), the fourth to the normal background. They tell the user that equal colours
    // mean "not used", so they must change along with that rule.
    switch (slot) {
        case DRC_T_FINDING_TEXT:
            return u"指定正在被寻找文本的颜色. 注意: "
                   u"如果本颜色被设置为等于正在被寻找文本的背景色,则本颜色将不被使用.";
        case DRC_T_DBLCLK_WORD:
            return u"指定被双击单词的文本颜色. 注意: "
                   u"如果本颜色被设置为等于当前被双击单词的背景色,则本颜色将不被使用.";
        case DRC_T_SELECTION:
            return u"指定被选中区域的文本颜色. 注意: "
                   u"如果本颜色被设置为等于被选中区域背景色,则本颜色将不被使用.";
        case DRC_T_NOT_COMPILE:
            return u"指定因为编译条件未被满足而不被编译的成员所使用的文本颜色. 注意: "
                   u"如果本颜色被设置为等于\"通常\"背景色,则将不被使用.";
        // Every other slot gets an empty text, not null, and relies on its caption alone.
        default:
            return kEmptyText;
    }
}

// The first item of each kind opens a section of the settings grid.
const WCHAR* ColourCategory(int slot) {
    // The cases must name the first listed item of each section: slots 0, 29, 48 and 101. A
    // keyless slot would not do, since its row is skipped and the section would lose its title.
    // The dash-line slots 44 to 46 have no case of their own, so they follow on under the line
    // colours opened at slot 29.
    switch (slot) {
        case DRC_B_NORMAL:
            return u"背景颜色";
        case DRC_SL_TOP_GRID_BORDER:
            return u"线条颜色";
        case DRC_T_NORMAL:
            return u"文本颜色";
        case DRC_M_PRG_LEFT_OPER_BUTTON:
            return u"其它颜色";
        default:
            return kEmptyText;
    }
}

// Slot order, except that the four first-column header backgrounds (12 to 15) come before 10 and 11.
int ListedSlotAt(int position) {
    // Only positions 10 to 15 are rearranged. Positions 10, 11, 12 and 13 give slots 12, 13, 14
    // and 15, then positions 14 and 15 give slots 10 and 11. The mapping stays one to one, so
    // every slot is still listed exactly once. The test relies on these six constants being
    // consecutive, with the inner header directly after them.
    if (position >= DRC_B_PARAM_GRID_HEADER && position < DRC_B_GRID_INNER_HEADER) {
        const int offset = position - DRC_B_PARAM_GRID_HEADER;
        return offset < 4 ? DRC_B_PROPERTY_GET_METHOD_GRID_FIRST_COL_HEADER + offset
                          : DRC_B_PARAM_GRID_HEADER + offset - 4;
    }
    // Outside that range position and slot are the same, which keeps the section openers in
    // ColourCategory first in their groups.
    return position;
}

}  // namespace

// Fills every slot, the keyless print colours included. Taking the array by reference fixes its
// length at compile time, so a shorter array is not accepted.
void GetDefaultNEColours(COLORREF (&colours)[kNEColourCount]) {
    for (int slot = 0; slot < kNEColourCount; ++slot) colours[slot] = ToColorRef(kColourRows[slot].rgb);
}

// Writes one record for each keyed row and no end record. The caller provides room for all 99 and
// terminates the list itself, as DocItems does with its spare last element.
void BuildNEColourItems(EDITING_PROP_ITEM* items, PropItemGetter getter, PropItemSetter setter) {
    int count = 0;
    for (int position = 0; position < kNEColourCount; ++position) {
        const int slot = ListedSlotAt(position);
        const NEColourRow& row = kColourRows[slot];
        // Skipping before count moves on keeps the output dense: slot 28 has no key, so slot 29
        // lands in items[28].
        if (!row.key) continue;
        // The argument is the slot, not the index of the item. The two differ after the first
        // skipped row and inside the rearranged range, where items[10] edits slot 12.
        items[count++] = PropItem({.arg = slot,
                                   .key = row.key,
                                   .caption = row.caption,
                                   .description = ColourDescription(slot),
                                   .valueKind = kPropItemInt,
                                   .editorKind = kPropEditColour,
                                   .getter = getter,
                                   .setter = setter,
                                   .category = ColourCategory(slot),
                                   .schemeTag = kUiSchemeTag});
    }
}
