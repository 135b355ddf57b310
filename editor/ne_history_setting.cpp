// The editor's option group "history": its items, defaults and the list of tip names.
#include "editor/ne_history_setting.h"

#include "base/name_rules.h"

namespace {

using Items = CNESettingItems<CNEHistorySetting>;
using H = CNEHistorySetting;

// The adjacent literals join into one text, so each line but the last must end with a comma;
// without it the last name of one line and the first of the next would merge into one.
constexpr WCHAR kDefaultTipNames[] =
    u"中国,汉字,程序,类,常量,成员常量,局部常量,变量,成员变量,局部变量,静态成员,静态变量,参数,方法,静态方法,"
    u"字节,字符,短整数,整数,长整数,小数,双精度小数,逻辑值,数值,数组,日期,时间,文本,字节集,窗口,报表,组件,"
    u"属性,事件,尺寸,坐标,宽度,高度,位置,数目,数据库,数据表,字段,索引,类_初始化,类_清理,_调试入口方法,启动类,"
    u"启动方法,Quarr,Tovik";

// Control characters such as tab and line breaks count as blanks too, since their codes lie below
// 32.
bool IsBlank(WCHAR c) { return c <= 32; }
bool IsAsciiDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

const EDITING_PROP_ITEM* HistoryItems() {
    // The tip names are an array and not a plain field, so their entry goes through a getter and
    // setter that turn the list into one text and back. The other entries bind directly to a
    // field.
    static const EDITING_PROP_ITEM items[] = {
        Items::Int<&H::value_editor_width>(
            {.key = u"value_editor.width",
             .caption = u"值编辑器宽度",
             .description = u"值编辑器窗口的宽度,单位像素. 为0表示该窗口处于最大化状态.",
             .category = u"通常"}),
        Items::Int<&H::value_editor_height>(
            {.key = u"value_editor.height",
             .caption = u"值编辑器高度",
             .description = u"值编辑器窗口的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Bool<&H::method_adder_add_remark>(
            {.key = u"method_adder.add_remark",
             .caption = u"是否添加注释",
             .description = u"指定在添加事件/虚拟方法的时候是否添加其中的注释文本"}),
        PropItem({.key = u"tip_name_list",
                  .caption = u"提示名称列表",
                  .description = u"记录所有提示用的名称文本列表",
                  .valueKind = kPropItemText,
                  .getter = MakePropGetter(&H::GetTipNameListValue),
                  .setter = MakePropSetter(&H::SetTipNameListValue)}),
        Items::Int<&H::last_sel_spec_content>({.key = u"last_sel_spec_content",
                                               .caption = u"最近所插入特定内容类型",
                                               .description = u"最近一次所选择的\"插入特定内容\"子夹类型"}),
        Items::Int<&H::ea_grid_width>(
            {.key = u"ea_grid.width",
             .caption = u"成员属性表宽度",
             .description = u"成员属性表窗口的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::ea_grid_height>(
            {.key = u"ea_grid.height",
             .caption = u"成员属性表高度",
             .description = u"成员属性表窗口的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::ea_grid_left_col_width_scale>(
            {.key = u"ea_grid.left_col_width_scale",
             .caption = u"成员属性表左列宽度比例",
             .description = u"记录成员属性表格左列占整个表格的宽度百分比"}),
        Items::Bool<&H::ins_property_dlg_embed_getter>(
            {.key = u"ins_property_dlg.embed_getter",
             .caption = u"嵌入式属性读方法",
             .description = u"插入新属性对话框中最近选择的\"嵌入式属性读方法\"选择框值"}),
        Items::Bool<&H::ins_property_dlg_same_remark>(
            {.key = u"ins_property_dlg.same_remark",
             .caption = u"属性读写方法注释相同",
             .description = u"插入新属性对话框中最近选择的\"属性读写方法注释相同\"选择框值"}),
        Items::Bool<&H::ins_property_dlg_static>(
            {.key = u"ins_property_dlg.static",
             .caption = u"静态属性",
             .description = u"插入新属性对话框中最近选择的\"静态\"选择框值"}),
        Items::Int<&H::ins_property_dlg_set_time_index>(
            {.key = u"ins_property_dlg.set_time_index",
             .caption = u"属性设置时机",
             .description = u"插入新属性对话框中最近选择的\"@视窗.设置时机\"组合框选择项索引"}),
        Items::Bool<&H::ins_file_rel_path>({.key = u"ins_file_rel_path",
                                            .caption = u"插入文件相对路径",
                                            .description = u"在插入文件名到文档中时是否插入相对路径"}),
        {},
    };
    return items;
}

}  // namespace

CNEHistorySetting::CNEHistorySetting(const WCHAR* groupName, const WCHAR* caption)
    : CFieldCatalogue(groupName, caption) {
    // The built-in names go straight into the list, without the IsValidName check and the length
    // cap that LoadTipNames applies.
    SplitText(kDefaultTipNames, m_tipNames, u",", true, true);
}

const EDITING_PROP_ITEM* CNEHistorySetting::Items() { return HistoryItems(); }

// Narrows the range [first, end) over the caller's text before anything is copied. For the six
// units " 变量12 " first becomes 1 and end goes from 6 to 3, which leaves 变量.
void CNEHistorySetting::AddTipName(const WCHAR* text, std::int64_t n) {
    if (!text) return;
    std::int64_t first = 0;
    while (first < n && IsBlank(text[first])) ++first;
    if (first == n) return;
    // Blanks and digits are dropped in any mixture, but the unit at first always stays: "123"
    // shrinks to "1", and IsValidName then decides whether that is a name.
    std::int64_t end = n;
    while (end - 1 > first && (IsBlank(text[end - 1]) || IsAsciiDigit(text[end - 1]))) --end;
    // The length is tested after trimming, so 64 units followed by digits still pass. A longer
    // name is ignored, not cut.
    if (end - first > kMaxTipNameLength) return;
    // The trimmed range has no terminator of its own, and the calls below take a text without a
    // length, hence the copy.
    CWString name;
    name.AssignN(text + first, end - first);
    if (!IsValidName(name.GetText())) return;
    const std::int64_t last = m_tipNames.GetCount() - 1;
    const std::int64_t found = m_tipNames.Find(name.GetText());
    // The name is already the newest, so the order stays as it is. The test for found >= 0 matters
    // with an empty list, where last is -1.
    if (found >= 0 && found == last) return;
    // The old entry goes before the name is added again, which keeps a single copy at the newest
    // end. No cap applies here; only loading trims the list.
    if (found >= 0) m_tipNames.FreeRange(found, 1);
    m_tipNames.Add(name.GetText());
}

void CNEHistorySetting::GetTipNameListValue(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
    CWString joined;
    value.SetText(m_tipNames.Join(joined));
}

void CNEHistorySetting::SetTipNameListValue(std::int32_t, const CPropValue& value) {
    // The buffer must stay in scope until LoadTipNames returns, because the text handed over may
    // lie in it.
    WCHAR buffer[CPropValue::kTextBufferUnits];
    LoadTipNames(value.ToText(buffer));
}

// One pass keeps the valid names (IsValidName: at most 64 units; full-width digits and the ideographic
// space never count) in order, then the oldest go until kMaxLoadedTipNames remain.
void CNEHistorySetting::LoadTipNames(const WCHAR* text) {
    CMTextArray pieces;
    SplitText(text, pieces, u",", true, true);
    CMTextArray kept;
    for (std::int64_t i = 0, count = pieces.GetCount(); i < count; ++i)
        if (IsValidName(pieces.GetAt(i))) kept.Add(pieces.GetAt(i));
    // Only valid names count towards the cap: with 600 of them the excess is 88, and entries 0 to
    // 87, the oldest, are removed.
    const std::int64_t excess = kept.GetCount() - kMaxLoadedTipNames;
    if (excess > 0) kept.FreeRange(0, excess);
    // The member changes only once the new list is complete. A text without valid names leaves the
    // list empty.
    m_tipNames.SwapBlock(kept);
}
