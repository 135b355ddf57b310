// CPAHistorySetting: the Android plug-in's hidden option group "history": the device chosen last and
// the sizes of the layout designer, the variable viewer and the text input dialog (pixels).
#pragma once

#include <cstdint>

#include "base/field_prop_table.h"

class CPAHistorySetting : public CFieldCatalogue<CPAHistorySetting> {
public:
    static constexpr char kClassName[] = "CPAHistorySetting";

    // The designer's window sizes start from the screen's size at construction.
    CPAHistorySetting();
    static const EDITING_PROP_ITEM* Items();

    CWString last_choose_device;
    std::int32_t ui_designer_width = 0;
    std::int32_t ui_designer_height = 0;
    std::int32_t ui_designer_left_plane_width = 200;
    std::int32_t ui_designer_right_plane_width = 250;
    std::int32_t ui_designer_bottom_plane_height = 100;
    std::int32_t ui_designer_grid_left_col_width_scale = 50;
    std::int32_t ui_designer_last_layout_preview_size = 0;
    CWString ui_designer_last_layout_qualifier;
    std::int32_t dbg_var_viewer_width = 700;
    std::int32_t dbg_var_viewer_height = 500;
    std::int32_t dbg_var_viewer_name_col_width = 0;
    std::int32_t dbg_var_viewer_data_type_col_width = 0;
    CWString dbg_var_viewer_view_history;
    std::int32_t dbg_var_viewer_show_hex_integer = 0;
    std::int32_t dbg_var_str_input_dlg_width = 600;
    std::int32_t dbg_var_str_input_dlg_height = 500;
};

// A first extent of the designer: the screen's less 20 pixels, at most cap; the cap itself when the
// screen's extent is not known (0 or less).
std::int32_t DesignerDefaultExtent(std::int32_t screen, std::int32_t cap);

// The plug-in's one "history" option object.
extern CPAHistorySetting g_paHistorySetting;
