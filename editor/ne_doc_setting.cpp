// The editor's option group "ne_doc": its 36 option items and 99 colour items, defaults, ranges and
// the accessors of the font, the colours and statement-line wrapping.
#include "editor/ne_doc_setting.h"

#include <array>

#include "editor/ne_look_device.h"
#include "editor/ne_look_owner.h"
#include "ui/font_text.h"

namespace {

using Items = CNESettingItems<CNEDocSetting>;
using D = CNEDocSetting;

// Must match the number of entries in OptionItems. An entry too many fails to compile, but one too
// few leaves a zeroed record in the array, which looks like the end record and stands before the
// colour items.
constexpr int kOptionItemCount = 36;
// 36 options and 99 colours make 135 records, the end record not counted.
constexpr int kItemCount = kOptionItemCount + kNEColourItemCount;

// Pixel ranges of the layout values.
constexpr std::int32_t kMaxLayoutPixels = 1024;

// Each entry ties a key and its display texts to a field of the setting. An entry with a category
// opens a section and those after it leave the category out, so moving the first entry of a
// section means moving its category too. The sections open at cell_gap_width, font,
// text_prg.save_en_keyword and num_spaces_of_tab. The two numbers after a field in Items::Int are
// its lowest and highest value.
std::array<EDITING_PROP_ITEM, kOptionItemCount> OptionItems() {
    // Two entries are written out with PropItem because a plain field store is not enough: the
    // font is exchanged as text but kept as a LOGFONTW, and a change of the automatic wrapping
    // must refresh the views. The choices of body_block_line_draw_mode are separated by null
    // characters and stand in the order of BlockLineMode, 0 to 3, so a new mode has to be added at
    // the same place in both.
    return {
        Items::Int<&D::cell_gap_width, 4, kMaxLayoutPixels>(
            {.key = u"cell_gap_width",
             .caption = u"单元格横向间距",
             .description = u"表格单元格内的横向间距,单位像素.",
             .category = u"尺寸",
             .schemeTag = kUiSchemeTag}),
        Items::Int<&D::cell_gap_height, 2, kMaxLayoutPixels>(
            {.key = u"cell_gap_height",
             .caption = u"单元格纵向间距",
             .description = u"表格单元格内的纵向间距,单位像素.",
             .schemeTag = kUiSchemeTag}),
        Items::Int<&D::doc_line_gap_height, 2, kMaxLayoutPixels>(
            {.key = u"doc_line_gap_height",
             .caption = u"文档顶层成员行间距",
             .description = u"文档的顶层成员之间的行间距,单位像素.",
             .schemeTag = kUiSchemeTag}),
        Items::Int<&D::class_line_gap_height, 2, kMaxLayoutPixels>(
            {.key = u"class_line_gap_height",
             .caption = u"类成员行间距",
             .description = u"类中各成员之间的行间距,单位像素.",
             .schemeTag = kUiSchemeTag}),
        Items::Int<&D::normal_line_gap_height, 2, kMaxLayoutPixels>(
            {.key = u"normal_line_gap_height",
             .caption = u"通常成员行间距",
             .description = u"通常成员(非顶层成员)之间的行间距,单位像素.",
             .schemeTag = kUiSchemeTag}),
        Items::Int<&D::indent_width, 12, kMaxLayoutPixels>({.key = u"indent_width",
                                                            .caption = u"缩进宽度",
                                                            .description = u"单个缩进量的宽度,单位像素.",
                                                            .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::show_nav_bar>({.key = u"show_nav_bar",
                                       .caption = u"显示顶部导航条",
                                       .description = u"指定是否在文档的顶部显示导航工具条"}),
        Items::Int<&D::max_adjusting_col_width, 0, kMaxLayoutPixels>(
            {.key = u"max_adjusting_col_width",
             .caption = u"最大可调节列宽度",
             .description = u"可调节宽度列的最大允许宽度,单位像素."}),
        PropItem({.key = u"font",
                  .caption = u"字体",
                  .description = u"设置显示用的字体",
                  .valueKind = kPropItemText,
                  .editorKind = kPropEditFont,
                  .getter = MakePropGetter(&D::GetFontValue),
                  .setter = MakePropSetter(&D::SetFontValue),
                  .category = u"显示",
                  .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::use_drawing_cache>(
            {.key = u"use_drawing_cache", .caption = u"缓冲绘制", .description = u"绘制时是否使用缓冲区"}),
        Items::Bool<&D::caret_line_back_enabled>({.key = u"caret_line_back_enabled",
                                                  .caption = u"绘制光标行背景",
                                                  .description = u"是否绘制光标所在行的背景",
                                                  .schemeTag = kUiSchemeTag}),
        Items::Pick<&D::body_block_line_draw_mode>({.key = u"body_block_line_draw_mode",
                                                    .caption = u"语句块标记线绘制方式",
                                                    .description = u"指定语句块标记线的绘制方式",
                                                    .choices = u"不绘制\0通常\0经典\0竖线\0",
                                                    .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::draw_param_line>({.key = u"draw_param_line",
                                          .caption = u"绘制参数引导线",
                                          .description = u"指定是否绘制参数引导线",
                                          .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::draw_line_number>({.key = u"draw_line_number",
                                           .caption = u"绘制行号",
                                           .description = u"指定是否在窗口左侧绘制行号"}),
        Items::Bool<&D::draw_package_separator>({.key = u"draw_package_separator",
                                                 .caption = u"绘制包分隔线",
                                                 .description = u"指定是否绘制包分隔线",
                                                 .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::draw_class_separator>({.key = u"draw_class_separator",
                                               .caption = u"绘制类分隔线",
                                               .description = u"指定是否绘制类分隔线",
                                               .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::draw_method_separator>({.key = u"draw_method_separator",
                                                .caption = u"绘制方法分隔线",
                                                .description = u"指定是否绘制方法分隔线",
                                                .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::highlight_finding_text>({.key = u"highlight_finding_text",
                                                 .caption = u"高亮所查找文本",
                                                 .description = u"指定是否高亮绘制所正在查找的文本",
                                                 .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::highlight_dblclk_word>(
            {.key = u"highlight_dblclk_word",
             .caption = u"高亮被双击单词",
             .description = u"指定是否高亮绘制与被双击单词相同内容的所有单词",
             .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::highlight_enclose_bracket>({.key = u"highlight_enclose_bracket",
                                                    .caption = u"高亮匹配括号",
                                                    .description = u"指定是否高亮绘制匹配括号",
                                                    .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::draw_mark_bitmap>({.key = u"draw_mark_bitmap",
                                           .caption = u"绘制标志图片",
                                           .description = u"指定是否在表格的左上角绘制标志图片",
                                           .schemeTag = kUiSchemeTag}),
        Items::Text<&D::mark_before_empty_line>(
            {.key = u"mark_before_empty_line",
             .caption = u"空行标志文本",
             .description = u"指定在空行首部所绘制的标志文本,为空文本表示不绘制.",
             .schemeTag = kUiSchemeTag}),
        Items::Bool<&D::text_prg_save_en_keyword>(
            {.key = u"text_prg.save_en_keyword",
             .caption = u"保存英文关键字文本源程序",
             .description = u"指定在保存文本格式源程序或将其复制到剪贴板中时,是否使用英文关键字.",
             .category = u"文本程序"}),
        Items::Bool<&D::text_prg_save_ignore_edit_info>(
            {.key = u"text_prg.save_ignore_edit_info",
             .caption = u"保存文本源程序时忽略编辑信息",
             .description = u"指定在保存文本格式源程序或将其复制到剪贴板中时,是否忽略掉相关编辑时操作状态信息"
                            u"(如程序块的折叠状态)."}),
        Items::Int<&D::num_spaces_of_tab, 0, 256>({.key = u"num_spaces_of_tab",
                                                   .caption = u"制表符所对应空格数",
                                                   .description = u"设置制表符所对应空格的数目",
                                                   .category = u"杂类"}),
        Items::Bool<&D::enable_auto_tip_list>({.key = u"enable_auto_tip_list",
                                               .caption = u"启用自动提示",
                                               .description = u"指定是否启用自动提示列表"}),
        Items::Bool<&D::enable_param_tip>(
            {.key = u"enable_param_tip", .caption = u"启用参数提示", .description = u"指定是否启用参数提示"}),
        Items::Bool<&D::enable_param_name_tip>(
            {.key = u"enable_param_name_tip",
             .caption = u"启用参数名称提示",
             .description = u"如果本属性为真,则当光标移动到语句参数行上时,会自动在前方显示对应的参数名称."}),
        Items::Bool<&D::param_tip_with_data_type>(
            {.key = u"param_tip_with_data_type",
             .caption = u"参数名称提示中包括数据类型",
             .description = u"如果本属性为真,则当启用参数名称提示时,提示文本中将包含该参数的数据类型."}),
        Items::Bool<&D::enable_mouse_tip>({.key = u"enable_mouse_tip",
                                           .caption = u"启用鼠标指向提示",
                                           .description = u"指定是否启用鼠标指向提示"}),
        Items::Bool<&D::find_hidden_attr_value>({.key = u"find_hidden_attr_value",
                                                 .caption = u"查找隐藏属性值",
                                                 .description = u"指定查找时是否查找被隐藏的属性值"}),
        Items::Bool<&D::copy_color_bitmap>(
            {.key = u"copy_color_bitmap",
             .caption = u"复制彩色图像",
             .description =
                 u"指定在将程序复制为图像时所使用的颜色模式,为真使用彩色图像,为假则使用黑白图像."}),
        PropItem({.key = u"statment_line_auto_warp",
                  .caption = u"语句行自动折行",
                  .description = u"指定是否将语句行根据窗口宽度自动折行",
                  .valueKind = kPropItemBool,
                  .getter = MakePropGetter(&D::GetBoolField<D, &D::statment_line_auto_warp>),
                  .setter = MakePropSetter(&D::SetAutoWarpValue)}),
        Items::Int<&D::user_separator_length>(
            {.key = u"user_separator_length",
             .caption = u"用户分隔线单位长度",
             .description = u"指定注释行中单个'-'(单线)或'='(双线)字符所对应的分隔线段长度,"
                            u"为0表示关闭用户分隔线显示机制."}),
        Items::Bool<&D::ea_grid_expand_spec_attr>(
            {.key = u"ea_grid.expand_spec_attr",
             .caption = u"自动展开全局和项目属性组",
             .description = u"指定成员属性表是否自动展开全局和项目属性组"}),
        Items::Bool<&D::ea_grid_center>(
            {.key = u"ea_grid.center",
             .caption = u"居中显示成员属性表",
             .description = u"为真成员属性表将始终在屏幕内居中显示,为假则跟随当前光标位置."}),
    };
}

// The option items, then the colour items, then the end record.
const EDITING_PROP_ITEM* DocItems() {
    // Built once, at the first call, and constant from then on. The static storage keeps the
    // returned pointer valid for later callers, and all instances can share the table because its
    // accessors are member functions that get their object at the call.
    static const std::array<EDITING_PROP_ITEM, kItemCount + 1> items = [] {
        // The empty braces zero every record. The last one, index 135, is never written afterwards
        // and so serves as the end record.
        std::array<EDITING_PROP_ITEM, kItemCount + 1> all{};
        const auto options = OptionItems();
        // The options fill indexes 0 to 35.
        std::copy(options.begin(), options.end(), all.begin());
        // The colours follow at indexes 36 to 134, starting with DRC_B_NORMAL. Giving another
        // colour row a key without raising kNEColourItemCount would overwrite the end record. Both
        // accessors find their colour through the slot stored in the item.
        BuildNEColourItems(all.data() + kOptionItemCount, MakePropGetter(&D::GetColourValue),
                           MakePropSetter(&D::SetColourValue));
        return all;
    }();
    return items.data();
}

// The system's user-interface font at 9 points.
LOGFONTW DefaultEditorFont() {
    // Left without initial values, so everything in it must come from the parser in the callback
    // below.
    LOGFONTW font;
    // The null pointer says there is no earlier font to take missing fields from. SetFontValue
    // passes the current font in that place.
    WithNELookDevice([&](ITextMetrics& device) { ParseFontTextOn(device, u"", nullptr, font); });
    return font;
}

}  // namespace

// Sets only the option values: the default font, then the default colours. Brushes, pens and the
// normal and italic fonts stay empty optionals until ApplyLook runs, so their getters have nothing
// to give before that. Finding the default font already needs the look device.
CNEDocSetting::CNEDocSetting(const WCHAR* groupName, const WCHAR* caption)
    : CFieldCatalogue(groupName, caption), m_font(DefaultEditorFont()) {
    // This also sets the four print colours that have no item, and no item setter changes them
    // later.
    GetDefaultNEColours(m_colours);
}

// This is where changed options reach the look. The font and colour setters only store their
// value, so the views keep drawing with the old brushes, pens and fonts until a batch ends here.
// The result is true in every case, whatever the base class returned.
bool CNEDocSetting::ClearModified() {
    // Must come before ApplyLook, which returns at once while the modified flag is still set. In
    // the other order the new values would be stored but the look would stay as it was.
    CEditingPropTable::ClearModified();
    ApplyLook();
    return true;
}

const EDITING_PROP_ITEM* CNEDocSetting::Items() { return DocItems(); }

// Gives the font option itself, m_font, not the normal font made from it, so a change shows up
// here even before the look is rebuilt.
void CNEDocSetting::GetFontValue(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
    CWString text;
    // The height in m_font is in pixels, so the vertical DPI of the device is needed to write it
    // as text. The same font gives a different text at another DPI.
    WithNELookDevice(
        [&](ITextMetrics& device) { FormatFontTextAtDpi(m_font, device.GetLogPixelsY(), text); });
    value.SetText(text.GetText());
}

void CNEDocSetting::SetFontValue(std::int32_t, const CPropValue& value) {
    // Room for values that have to be turned into text. It must outlive the parsing below, since
    // text may point into it.
    WCHAR buffer[CPropValue::kTextBufferUnits];
    const WCHAR* text = value.ToText(buffer);
    // An empty text has to stop here to keep the current font. DefaultEditorFont hands the same
    // parser an empty text to get the system font.
    if (IsEmptyText(text)) return;
    // The current font is both the base and the result, so a text that names only some of the
    // fields changes just those. The fonts used for drawing are not touched until ApplyLook.
    WithNELookDevice([&](ITextMetrics& device) { ParseFontTextOn(device, text, &m_font, m_font); });
}

// The slot is the argument that BuildNEColourItems put into the item, not the position in the
// settings grid.
void CNEDocSetting::GetColourValue(std::int32_t slot, CPropValue& value, CTextPropertyTable*) const {
    // The number is in COLORREF order, with red in the low byte: the default selection background,
    // written 0x264F78 in the table, is handed out as 0x784F26, or 7884582. A slot out of range
    // leaves value as it came.
    if (slot >= 0 && slot < kNEColourCount) value.SetInt(static_cast<std::int32_t>(m_colours[slot]));
}

// Counterpart of GetColourValue: it expects the same byte order and converts nothing, so a number
// written as 0xRRGGBB would come out with red and blue exchanged.
void CNEDocSetting::SetColourValue(std::int32_t slot, const CPropValue& value) {
    // The range check keeps a wrong slot from writing outside the array; such a call is ignored.
    // Brushes and pens hold copies of the colours, so they keep the old one until the next
    // ApplyLook.
    if (slot >= 0 && slot < kNEColourCount) m_colours[slot] = static_cast<COLORREF>(value.ToInt64());
}

// Unlike the font and colour setters, this one acts at once and does not wait for the end of the
// batch, because wrapping is no part of the look that ApplyLook rebuilds.
void CNEDocSetting::SetAutoWarpValue(std::int32_t, const CPropValue& value) {
    // Reduced to 0 or 1 so that the comparison with the stored field is exact.
    const std::int32_t wrap = value.ToBool() ? 1 : 0;
    // Setting the same value again must not cost a refresh of every view.
    if (wrap == statment_line_auto_warp) return;
    statment_line_auto_warp = wrap;
    // Comes after the store so that the refreshed views read the new value. With no owner in place
    // the option is still changed and only the refresh is left out.
    if (INELookOwner* owner = GetNELookOwner()) owner->RefreshAllViews(1);
}
