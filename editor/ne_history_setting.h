// CNEHistorySetting: the editor's option group "history": what its dialogs remember (sizes, last
// choices) and the list of names offered as tips, which grows as the user types names.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "editor/ne_setting_group.h"

class CNEHistorySetting : public CFieldCatalogue<CNEHistorySetting> {
public:
    static constexpr char kClassName[] = "CNEHistorySetting";
    // Names longer than this are never recorded.
    static constexpr std::int64_t kMaxTipNameLength = 64;
    // A loaded list keeps its newest names up to this count.
    static constexpr std::int64_t kMaxLoadedTipNames = 512;

    explicit CNEHistorySetting(const WCHAR* groupName = u"history", const WCHAR* caption = u"历史");

    static const EDITING_PROP_ITEM* Items();

    // Records a name the user just typed (the first n units of text): blanks around it and trailing
    // digits dropped; moved to the end when it is listed already; ignored unless a name remains.
    void AddTipName(const WCHAR* text, std::int64_t n);
    const CMTextArray& GetTipNames() const { return m_tipNames; }

    // The item tip_name_list: the names, oldest first, joined with ", "; loading replaces the list by
    // the valid names of a comma-separated text, the newest kMaxLoadedTipNames of them.
    void GetTipNameListValue(std::int32_t, CPropValue& value, CTextPropertyTable*) const;
    void SetTipNameListValue(std::int32_t, const CPropValue& value);

    std::int32_t value_editor_width = 600;  // 0: the value editor opens maximised
    std::int32_t value_editor_height = 400;
    std::int32_t method_adder_add_remark = 1;
    std::int32_t last_sel_spec_content = 0;
    std::int32_t ea_grid_width = 400;  // 0: maximised
    std::int32_t ea_grid_height = 600;
    std::int32_t ea_grid_left_col_width_scale = 40;  // percent
    std::int32_t ins_property_dlg_embed_getter = 0;
    std::int32_t ins_property_dlg_same_remark = 0;
    std::int32_t ins_property_dlg_static = 0;
    std::int32_t ins_property_dlg_set_time_index = 0;
    std::int32_t ins_file_rel_path = 0;

private:
    void LoadTipNames(const WCHAR* text);

    CMTextArray m_tipNames;  // oldest first
};
