// The server plug-in's "history" options: items, defaults and the static object.
#include "platforms/server/ps_history_setting.h"

namespace {

// Ten remembered view options are described by a table of rows and tied to the data members of one
// static object. A row names its option by an ItemId, and its getter and setter are GetItem and
// SetItem; FieldOf turns the same id into the address of the member that holds the value. A new
// option therefore needs an id, a member, a row here and a case in FieldOf. The row's valueKind
// has to agree with the Field: number for an integer, text for a text, number with the boolean
// mark for a switch. The empty row at the end closes the table and must stay last.
const EDITING_PROP_ITEM kPSHistoryItems[] = {
    PropItem({.arg = CPSHistorySetting::kVarViewerWidth,
              .key = u"dbg_var_viewer.width",
              .caption = u"变量查看器宽度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kVarViewerHeight,
              .key = u"dbg_var_viewer.height",
              .caption = u"变量查看器高度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kVarViewerNameColWidth,
              .key = u"dbg_var_viewer.name_col.width",
              .caption = u"变量查看器名称列宽度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kVarViewerDataTypeColWidth,
              .key = u"dbg_var_viewer.data_type_col.width",
              .caption = u"变量查看器数据类型列宽度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kVarViewerViewHistory,
              .key = u"dbg_var_viewer.view_history",
              .caption = u"最近被查看变量",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kVarViewerShowHexInteger,
              .key = u"dbg_var_viewer.show_hex_integer",
              .caption = u"以十六进制显示整数",
              .valueKind = kPropItemBool,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kStrInputDlgWidth,
              .key = u"dbg_var.str_input_dlg.width",
              .caption = u"文本输入器宽度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kStrInputDlgHeight,
              .key = u"dbg_var.str_input_dlg.height",
              .caption = u"文本输入器高度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kValueEditorWidth,
              .key = u"value_editor.width",
              .caption = u"值编辑器宽度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    PropItem({.arg = CPSHistorySetting::kValueEditorHeight,
              .key = u"value_editor.height",
              .caption = u"值编辑器高度",
              .valueKind = kPropItemInt,
              .getter = MakePropGetter(&CPSHistorySetting::GetItem),
              .setter = MakePropSetter(&CPSHistorySetting::SetItem)}),
    {},
};

}  // namespace

// Defined after the table on purpose of order: within one file, objects that need start-up code
// are initialised from top to bottom, so the rows are ready before this object is built. Start-up
// code in other files can't rely on that order.
CPSHistorySetting g_psHistorySetting;

CPSHistorySetting::CPSHistorySetting() : CPSCatalogue(u"history", u"历史") {}

// Only a pointer is handed out, without a count, so a reader has to stop at the empty row.
const EDITING_PROP_ITEM* CPSHistorySetting::Items() { return kPSHistoryItems; }

// The addresses point into this object and hold only as long as it lives. Ids begin at 1, so 0
// reaches the default case like any unknown id.
CPSSettingTable::Field CPSHistorySetting::FieldOf(std::int32_t arg) {
    switch (arg) {
        case kVarViewerWidth:
            return {.number = &var_viewer_width};
        case kVarViewerHeight:
            return {.number = &var_viewer_height};
        case kVarViewerNameColWidth:
            return {.number = &var_viewer_name_col_width};
        case kVarViewerDataTypeColWidth:
            return {.number = &var_viewer_data_type_col_width};
        case kVarViewerViewHistory:
            // The only text among the options; its row is the one with kPropItemText.
            return {.text = &var_viewer_view_history};
        case kVarViewerShowHexInteger:
            // The value is stored as a 32-bit integer like the sizes, and the boolean mark is what
            // tells it apart from them.
            return {.number = &var_viewer_show_hex_integer, .boolean = true};
        case kStrInputDlgWidth:
            return {.number = &str_input_dlg_width};
        case kStrInputDlgHeight:
            return {.number = &str_input_dlg_height};
        case kValueEditorWidth:
            return {.number = &value_editor_width};
        case kValueEditorHeight:
            return {.number = &value_editor_height};
        default:
            // An empty Field names no member, which is how an id without storage is answered.
            return {};
    }
}
