// CPSHistorySetting: the server plug-in's option group "history": remembered sizes of the debugger's
// windows (pixels; a width of 0 means maximised, a column width of 0 the default) and view choices.
#pragma once

#include <cstdint>

#include "platforms/server/ps_setting_table.h"

class CPSHistorySetting : public CPSCatalogue<CPSHistorySetting> {
public:
    static constexpr char kClassName[] = "CPSHistorySetting";
    enum ItemId : std::int32_t {
        kVarViewerWidth = 1,
        kVarViewerHeight,
        kVarViewerNameColWidth,
        kVarViewerDataTypeColWidth,
        kVarViewerViewHistory,
        kVarViewerShowHexInteger,
        kStrInputDlgWidth,
        kStrInputDlgHeight,
        kValueEditorWidth,
        kValueEditorHeight
    };

    CPSHistorySetting();
    static const EDITING_PROP_ITEM* Items();

    std::int32_t var_viewer_width = 700;
    std::int32_t var_viewer_height = 500;
    std::int32_t var_viewer_name_col_width = 0;
    std::int32_t var_viewer_data_type_col_width = 0;
    CWString var_viewer_view_history;
    std::int32_t var_viewer_show_hex_integer = 0;
    std::int32_t str_input_dlg_width = 600;
    std::int32_t str_input_dlg_height = 500;
    std::int32_t value_editor_width = 600;
    std::int32_t value_editor_height = 400;

protected:
    Field FieldOf(std::int32_t arg) override;
};

// The plug-in's one "history" option object.
extern CPSHistorySetting g_psHistorySetting;
