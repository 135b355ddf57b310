// CNEDocSetting: the editor's option group "ne_doc": layout gaps, the editor font, what the renderer
// draws, tips, the text-form options and the colour table; and the look made from them (brushes, pens,
// fonts and text metrics) that every editor view shares.
#pragma once

#include <cstdint>
#include <optional>

#include "base/wstring.h"
#include "editor/editor_text_metrics.h"
#include "editor/ne_colour_table.h"
#include "editor/ne_setting_group.h"
#include "ui/log_font.h"

class CPrgElement;

// A pen of the look: a colour the renderer draws with, one pixel wide, solid or dotted.
struct NE_PEN {
    COLORREF colour = 0;
    std::int32_t width = 1;
    bool dotted = false;
};

class CNEDocSetting : public CFieldCatalogue<CNEDocSetting> {
public:
    static constexpr char kClassName[] = "CNEDocSetting";
    // Values of body_block_line_draw_mode.
    enum BlockLineMode : std::int32_t {
        kBlockLineNone = 0,
        kBlockLineNormal,
        kBlockLineClassic,
        kBlockLineBar
    };

    explicit CNEDocSetting(const WCHAR* groupName = u"ne_doc", const WCHAR* caption = u"文档");

    // Ends a batch of changes: clears the modified bit, then rebuilds the look.
    bool ClearModified() override;
    static const EDITING_PROP_ITEM* Items();

    // Item accessors beyond the shared ones.
    void GetFontValue(std::int32_t, CPropValue& value, CTextPropertyTable*) const;
    // Fields the text leaves out keep their values; an empty text changes nothing.
    void SetFontValue(std::int32_t, const CPropValue& value);
    void GetColourValue(std::int32_t slot, CPropValue& value, CTextPropertyTable*) const;
    void SetColourValue(std::int32_t slot, const CPropValue& value);
    // A change asks the IDE to refresh every view, so that statement lines wrap anew.
    void SetAutoWarpValue(std::int32_t, const CPropValue& value);

    // The look. ApplyLook rebuilds all of it and has the viewers laid out again (not while a batch of
    // changes is open); SetFontHeight changes the fonts and metrics alone (0: 9 points) and returns
    // whether the font changed.
    void ApplyLook();
    bool SetFontHeight(std::int32_t height);
    // max_adjusting_col_width at the IDE's scale.
    std::int32_t GetScaledMaxAdjustingColWidth() const;
    // Stores a dragged width of a declaration's adjustable column (2: the second slot, any other: the
    // first) in 1/65535 of the widest character, capped at 255 characters; 0 for a width below half one.
    void StoreAdjustedColumnWidth(CPrgElement* element, int column, std::int32_t width) const;

    COLORREF GetColour(int slot) const { return m_colours[slot]; }
    const COLORREF* GetColours() const { return m_colours; }
    const std::optional<COLORREF>& GetBrush(int index) const { return m_brushes[index]; }
    const std::optional<NE_PEN>& GetPen(int index) const { return m_pens[index]; }
    const std::optional<NE_PEN>& GetDottedPen(int index) const { return m_dottedPens[index]; }
    const LOGFONTW& GetFontOption() const { return m_font; }
    const std::optional<LOGFONTW>& GetNormalFont() const { return m_normalFont; }
    const std::optional<LOGFONTW>& GetItalicFont() const { return m_italicFont; }
    // The metrics of the fonts last made, measured at the first call after they were made.
    const EditorTextMetrics& GetTextMetrics() const;

    std::int32_t cell_gap_width = 4;
    std::int32_t cell_gap_height = 4;
    std::int32_t doc_line_gap_height = 36;
    std::int32_t class_line_gap_height = 24;
    std::int32_t normal_line_gap_height = 9;
    std::int32_t indent_width = 20;
    std::int32_t max_adjusting_col_width = 768;
    std::int32_t use_drawing_cache = 1;
    std::int32_t caret_line_back_enabled = 1;
    std::int32_t body_block_line_draw_mode = kBlockLineNormal;
    std::int32_t draw_param_line = 1;
    std::int32_t draw_line_number = 1;
    std::int32_t draw_package_separator = 0;
    std::int32_t draw_class_separator = 0;
    std::int32_t draw_method_separator = 0;
    std::int32_t highlight_finding_text = 1;
    std::int32_t highlight_dblclk_word = 1;
    std::int32_t highlight_enclose_bracket = 1;
    std::int32_t draw_mark_bitmap = 1;
    std::int32_t show_nav_bar = 1;
    CWString mark_before_empty_line;
    std::int32_t num_spaces_of_tab = 4;
    std::int32_t enable_auto_tip_list = 1;
    std::int32_t enable_param_tip = 1;
    std::int32_t enable_param_name_tip = 1;
    std::int32_t param_tip_with_data_type = 1;
    std::int32_t enable_mouse_tip = 1;
    std::int32_t user_separator_length = 300;
    std::int32_t find_hidden_attr_value = 1;
    std::int32_t copy_color_bitmap = 1;
    std::int32_t text_prg_save_en_keyword = 0;
    std::int32_t text_prg_save_ignore_edit_info = 0;
    std::int32_t statment_line_auto_warp = 1;
    std::int32_t ea_grid_expand_spec_attr = 0;
    std::int32_t ea_grid_center = 0;

private:
    void CreatePens();
    void CreateFonts();
    std::int32_t ScaledCellGapWidth() const;

    LOGFONTW m_font;
    COLORREF m_colours[kNEColourCount];
    std::optional<COLORREF> m_brushes[kNEBrushCount];
    std::optional<NE_PEN> m_pens[kNEPenCount];
    std::optional<NE_PEN> m_dottedPens[kNEDottedPenCount];
    std::optional<LOGFONTW> m_normalFont;
    std::optional<LOGFONTW> m_italicFont;
    // What the fonts were made with, until the metrics are measured from it: a start makes the fonts
    // with no editor window to show them, and measuring the labels would load every glyph they use.
    struct MetricsInputs {
        LOGFONTW font;
        bool lineNumbers;
        std::int32_t gap;
    };
    mutable std::optional<MetricsInputs> m_unmeasured;
    mutable EditorTextMetrics m_metrics;
};
