// The Windows plug-in's "history" options: items, defaults and the static object.
#include "platforms/windows/plugin/pw_history_setting.h"

#include <wx/app.h>

#include <algorithm>

#include "plugin_api/owner_interfaces.h"
#include "ui/window_monitor.h"

namespace {

using H = CPWHistorySetting;
using Items = CFieldPropItems<H>;

// The screen counted when the library loads without a running toolkit: it gives the designer's caps.
constexpr std::int32_t kScreenWidthWithoutDisplay = 1300;
// Both fallback sides are the designer's caps plus the 20 pixels that SetDesignerSizeForScreen
// takes off: 1300 - 20 = 1280 and 820 - 20 = 800. If a cap or that margin is raised, raise these
// too, or a start without a display no longer reaches the caps.
constexpr std::int32_t kScreenHeightWithoutDisplay = 820;

// Shared by the four window width items. The two column widths of the variable viewer carry their
// own text, because 0 means the default width there and not a maximised window.
constexpr WCHAR kMaximisedNote[] = u"为0表示最大化显示,此时高度被忽略.";

// The table is a static inside a function, so it is ready at the first call, even one made while
// other static objects are still being constructed.
const EDITING_PROP_ITEM* HistoryItems() {
    // Each row binds a key to a member through the template argument, so the dotted key
    // "ui_designer.width" and the member ui_designer_width are separate names, and renaming one
    // does not rename the other. The empty last item marks the end, since callers get a pointer
    // without a count; new rows go above it.
    static const EDITING_PROP_ITEM items[] = {
        Items::Bool<&H::ask_install_vs2019_build_tool>(
            {.key = u"ask_install_vs2019_build_tool",
             .caption = u"是否询问安装VS2019生成工具",
             .description = u"本地编译器不存在或无效时是否询问安装\"Visual Studio 2019 生成工具\".",
             .category = u"编译"}),
        Items::Int<&H::ui_designer_width>(
            {.key = u"ui_designer.width", .caption = u"布局设计器宽度", .description = kMaximisedNote}),
        Items::Int<&H::ui_designer_height>({.key = u"ui_designer.height",
                                            .caption = u"布局设计器高度",
                                            .description = u"布局设计器窗口的高度."}),
        Items::Int<&H::ui_designer_left_plane_width>({.key = u"ui_designer.left_plane_width",
                                                      .caption = u"左面板宽度",
                                                      .description = u"布局设计器左面板的宽度."}),
        Items::Int<&H::ui_designer_right_plane_width>({.key = u"ui_designer.right_plane_width",
                                                       .caption = u"右面板宽度",
                                                       .description = u"布局设计器右面板的宽度."}),
        Items::Int<&H::ui_designer_bottom_plane_height>({.key = u"ui_designer.bottom_plane_height",
                                                         .caption = u"底面板高度",
                                                         .description = u"布局设计器底面板的高度."}),
        Items::Int<&H::ui_designer_grid_left_col_width_scale>(
            {.key = u"ui_designer.grid_left_col_width_scale",
             .caption = u"属性表左列宽度比例",
             .description = u"属性表左列宽度所占的百分比."}),
        Items::Int<&H::dbg_var_viewer_width>(
            {.key = u"dbg_var_viewer.width", .caption = u"变量查看器宽度", .description = kMaximisedNote}),
        Items::Int<&H::dbg_var_viewer_height>({.key = u"dbg_var_viewer.height",
                                               .caption = u"变量查看器高度",
                                               .description = u"变量查看器窗口的高度."}),
        Items::Int<&H::dbg_var_viewer_name_col_width>({.key = u"dbg_var_viewer.name_col.width",
                                                       .caption = u"变量查看器名称列宽度",
                                                       .description = u"为0表示使用默认宽度."}),
        Items::Int<&H::dbg_var_viewer_data_type_col_width>({.key = u"dbg_var_viewer.data_type_col.width",
                                                            .caption = u"变量查看器数据类型列宽度",
                                                            .description = u"为0表示使用默认宽度."}),
        Items::Text<&H::dbg_var_viewer_view_history>(
            {.key = u"dbg_var_viewer.view_history",
             .caption = u"最近被查看变量",
             .description = u"最近查看过的变量名称,之间使用逗号分隔."}),
        Items::Bool<&H::dbg_var_viewer_show_hex_integer>(
            {.key = u"dbg_var_viewer.show_hex_integer",
             .caption = u"以十六进制显示整数",
             .description = u"变量查看器是否以十六进制显示整数值."}),
        Items::Int<&H::dbg_var_str_input_dlg_width>({.key = u"dbg_var.str_input_dlg.width",
                                                     .caption = u"文本输入器宽度",
                                                     .description = kMaximisedNote}),
        Items::Int<&H::dbg_var_str_input_dlg_height>({.key = u"dbg_var.str_input_dlg.height",
                                                      .caption = u"文本输入器高度",
                                                      .description = u"文本查看对话框的高度."}),
        Items::Int<&H::value_editor_width>(
            {.key = u"value_editor.width", .caption = u"值编辑器宽度", .description = kMaximisedNote}),
        Items::Int<&H::value_editor_height>({.key = u"value_editor.height",
                                             .caption = u"值编辑器高度",
                                             .description = u"值编辑对话框的高度."}),
        {},
    };
    return items;
}

}  // namespace

// Constructed while the library loads. If wxTheApp is still null then, the designer starts at 1280
// by 800 whatever the real screen is.
CPWHistorySetting g_pwHistorySetting;

// The header's member initialisers run before this body, which then overwrites only the designer's
// width and height; the other sizes keep their fixed defaults.
CPWHistorySetting::CPWHistorySetting() : CFieldCatalogue(u"history", u"历史") {
    UiRect screen{0, 0, kScreenWidthWithoutDisplay, kScreenHeightWithoutDisplay};
    // wxTheApp is null until an application object exists, and the screen must not be asked for
    // before that; the fallback rectangle then stays as it was set.
    if (wxTheApp) GetWindowMonitorRect(nullptr, screen);
    // Differences are passed because the function wants lengths, not the coordinates of the right
    // and bottom edges.
    SetDesignerSizeForScreen(screen.right - screen.left, screen.bottom - screen.top);
}

const EDITING_PROP_ITEM* CPWHistorySetting::Items() { return HistoryItems(); }

// Each side is capped by itself, so the screen's proportions are not kept: 1366 by 768 gives 1280
// by 748, and 1024 by 768 gives 1004 by 748.
void CPWHistorySetting::SetDesignerSizeForScreen(std::int32_t width, std::int32_t height) {
    ui_designer_width = std::min(width - 20, kDesignerMaxWidth);
    ui_designer_height = std::min(height - 20, kDesignerMaxHeight);
}

std::int32_t CPWHistorySetting::ScaleByDpi(std::int32_t length) const {
    const double scale = m_owner ? m_owner->GetDpiScale() : 1.0;
    // The cast cuts off the fraction, so adding 0.5 first rounds lengths of 0 or more to the
    // nearest pixel: 75 at scale 1.25 is 93.75, then 94.25, then 94. A length of 0 stays 0 at
    // ordinary scales, which keeps its special meaning for widths.
    return static_cast<std::int32_t>(length * scale + 0.5);
}
