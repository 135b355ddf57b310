// The Android plug-in's "history" options: items, defaults and the static object.
#include "platforms/android/pa_history_setting.h"

#include <wx/app.h>
#include <wx/gdicmn.h>

#include <algorithm>

namespace {

using H = CPAHistorySetting;
using Items = CFieldPropItems<H>;

// Describes one group of saved options as a table and supplies the object that holds their values.
// Each table row ties a text key to one field of the class through a member pointer, so the rows
// carry no values themselves. The object is a global, so its constructor runs when the library's
// static data is set up, and it replaces the designer's zero sizes with ones worked out from the
// screen. When no wxApp exists at that moment, the caps below are used unchanged.
constexpr std::int32_t kDesignerMaxWidth = 1280;
// Upper limits for the designer's first size, and also its size when the screen's is unknown: 1280
// by 800.
constexpr std::int32_t kDesignerMaxHeight = 800;

// Gives the rows as a bare pointer without a count, so the empty row at the end is the only mark
// of where they stop; a new row has to go before it. The key is a separate text from the field's
// name: "ui_designer.width" stands for ui_designer_width.
const EDITING_PROP_ITEM* HistoryItems() {
    // A static local is ready by the first call, whichever static initialiser makes that call, and
    // later calls return the same array.
    static const EDITING_PROP_ITEM items[] = {
        Items::Text<&H::last_choose_device>({.key = u"last_choose_device",
                                             .caption = u"最近被选择设备",
                                             .description = u"最近一次选择的安卓设备系列号.",
                                             .category = u"通常"}),
        Items::Int<&H::ui_designer_width>(
            {.key = u"ui_designer.width",
             .caption = u"布局设计器宽度",
             .description = u"布局设计器窗口的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::ui_designer_height>(
            {.key = u"ui_designer.height",
             .caption = u"布局设计器高度",
             .description = u"布局设计器窗口的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::ui_designer_left_plane_width>({.key = u"ui_designer.left_plane_width",
                                                      .caption = u"左面板宽度",
                                                      .description = u"布局设计器左面板的宽度,单位像素."}),
        Items::Int<&H::ui_designer_right_plane_width>({.key = u"ui_designer.right_plane_width",
                                                       .caption = u"右面板宽度",
                                                       .description = u"布局设计器右面板的宽度,单位像素."}),
        Items::Int<&H::ui_designer_bottom_plane_height>({.key = u"ui_designer.bottom_plane_height",
                                                         .caption = u"底面板高度",
                                                         .description = u"布局设计器底面板的高度,单位像素."}),
        Items::Int<&H::ui_designer_grid_left_col_width_scale>(
            {.key = u"ui_designer.grid_left_col_width_scale",
             .caption = u"属性表左列宽度比例",
             .description = u"布局设计器属性表的左列占整个表格宽度的百分比."}),
        Items::Int<&H::ui_designer_last_layout_preview_size>(
            {.key = u"ui_designer.last_layout_preview_size",
             .caption = u"布局预览尺寸",
             .description = u"最近一次所使用的布局预览尺寸,0表示默认尺寸."}),
        Items::Text<&H::ui_designer_last_layout_qualifier>(
            {.key = u"ui_designer.last_layout_qualifier",
             .caption = u"最近设计布局",
             .description = u"最近一次所设计布局的安卓修饰符,为空表示默认布局."}),
        Items::Int<&H::dbg_var_viewer_width>(
            {.key = u"dbg_var_viewer.width",
             .caption = u"变量查看器宽度",
             .description = u"变量查看器窗口的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::dbg_var_viewer_height>(
            {.key = u"dbg_var_viewer.height",
             .caption = u"变量查看器高度",
             .description = u"变量查看器窗口的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::dbg_var_viewer_name_col_width>(
            {.key = u"dbg_var_viewer.name_col.width",
             .caption = u"变量查看器名称列宽度",
             .description = u"变量查看器名称列的宽度,单位像素,0表示默认宽度."}),
        Items::Int<&H::dbg_var_viewer_data_type_col_width>(
            {.key = u"dbg_var_viewer.data_type_col.width",
             .caption = u"变量查看器数据类型列宽度",
             .description = u"变量查看器数据类型列的宽度,单位像素,0表示默认宽度."}),
        Items::Text<&H::dbg_var_viewer_view_history>({.key = u"dbg_var_viewer.view_history",
                                                      .caption = u"最近被查看变量",
                                                      .description = u"最近在变量查看器中查看过的变量."}),
        Items::Bool<&H::dbg_var_viewer_show_hex_integer>(
            {.key = u"dbg_var_viewer.show_hex_integer",
             .caption = u"以十六进制显示整数",
             .description = u"变量查看器是否以十六进制显示整数."}),
        Items::Int<&H::dbg_var_str_input_dlg_width>(
            {.key = u"dbg_var.str_input_dlg.width",
             .caption = u"文本输入器宽度",
             .description = u"文本输入器窗口的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::dbg_var_str_input_dlg_height>(
            {.key = u"dbg_var.str_input_dlg.height",
             .caption = u"文本输入器高度",
             .description = u"文本输入器窗口的高度,单位像素. 当宽度为0时本属性被忽略."}),
        {},
    };
    return items;
}

// The screen's size while the toolkit runs; 0 by 0 before (a library loaded without a display).
wxSize ScreenSizeNow() { return wxTheApp ? wxGetDisplaySize() : wxSize(0, 0); }

}  // namespace

// The screen is measured once, when this object is constructed; a later change of resolution does
// not alter the two designer fields.
CPAHistorySetting g_paHistorySetting;

// With a cap of 1280, a screen of 1920 gives min(1900, 1280) = 1280 and one of 1024 gives 1004; 0
// gives 1280.
std::int32_t DesignerDefaultExtent(std::int32_t screen, std::int32_t cap) {
    return screen > 0 ? std::min(screen - 20, cap) : cap;
}

// The assignments below override the 0 in the fields' initialisers, which for the width would mean
// a maximised window by the item's description. A 1366 by 768 screen gives min(1346, 1280) = 1280
// by min(748, 800) = 748.
CPAHistorySetting::CPAHistorySetting() : CFieldCatalogue(u"history", u"历史") {
    const wxSize screen = ScreenSizeNow();
    ui_designer_width = DesignerDefaultExtent(screen.x, kDesignerMaxWidth);
    ui_designer_height = DesignerDefaultExtent(screen.y, kDesignerMaxHeight);
}

// Static, so the table can be read without an object.
const EDITING_PROP_ITEM* CPAHistorySetting::Items() { return HistoryItems(); }
