// CPWHistorySetting: the Windows plug-in's option group "history", kept in the option file's ".cache"
// companion: the sizes of the layout designer and its panes, of the debugger's variable viewer (with its
// recently viewed variables) and of the value dialogs, and whether to offer the build tools' installer.
// Sizes are pixels; a width of 0 means the window opens maximised and its height is ignored.
#pragma once

#include <cstdint>

#include "base/field_prop_table.h"

class IComPluginOwner;

class CPWHistorySetting : public CFieldCatalogue<CPWHistorySetting> {
public:
    static constexpr char kClassName[] = "CPWHistorySetting";
    static constexpr std::int32_t kDesignerMaxWidth = 1280;
    static constexpr std::int32_t kDesignerMaxHeight = 800;

    // The designer's size starts from the primary screen's at construction.
    CPWHistorySetting();
    static const EDITING_PROP_ITEM* Items();

    // The designer's first size on a screen of width by height: each less 20 pixels, at most 1280 by 800.
    void SetDesignerSizeForScreen(std::int32_t width, std::int32_t height);
    // The length times the IDE's DPI scale, rounded; the length itself while no owner is attached.
    std::int32_t ScaleByDpi(std::int32_t length) const;
    void SetOwner(IComPluginOwner* owner) { m_owner = owner; }

    std::int32_t ask_install_vs2019_build_tool = 1;
    std::int32_t ui_designer_width = kDesignerMaxWidth;
    std::int32_t ui_designer_height = kDesignerMaxHeight;
    std::int32_t ui_designer_left_plane_width = 200;
    std::int32_t ui_designer_right_plane_width = 250;
    std::int32_t ui_designer_bottom_plane_height = 150;
    std::int32_t ui_designer_grid_left_col_width_scale = 50;
    std::int32_t dbg_var_viewer_width = 700;
    std::int32_t dbg_var_viewer_height = 500;
    std::int32_t dbg_var_viewer_name_col_width = 0;
    std::int32_t dbg_var_viewer_data_type_col_width = 0;
    CWString dbg_var_viewer_view_history;
    std::int32_t dbg_var_viewer_show_hex_integer = 0;
    std::int32_t dbg_var_str_input_dlg_width = 600;
    std::int32_t dbg_var_str_input_dlg_height = 500;
    std::int32_t value_editor_width = 600;
    std::int32_t value_editor_height = 400;

private:
    IComPluginOwner* m_owner = nullptr;
};

// The plug-in's one "history" option object.
extern CPWHistorySetting g_pwHistorySetting;
