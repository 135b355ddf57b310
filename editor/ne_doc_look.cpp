// The look of the editor made from "ne_doc": brushes, pens, the normal and italic fonts and the text
// metrics, rebuilt when a batch of changes ends; the zoom's font height; adjustable column widths.
#include <algorithm>
#include <cstdlib>

#include "base/prg_element_kind.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_look_device.h"
#include "editor/ne_look_owner.h"
#include "model/prg_element.h"
#include "ui/display_scale.h"

namespace {

// A stored width: units of 1/65535 of the widest character, at most 255 characters.
constexpr double kColumnWidthUnit = 65535.0;
constexpr double kMaxColumnChars = 255.0;
// The product is exactly 16711425, so a capped width is stored without any rounding.
constexpr std::uint32_t kMaxStoredColumnWidth = 0xFEFF01;  // 255 x 65535

// The IDE's scale, 0 when no owner is in place (values stay unscaled).
double OwnerScale() {
    INELookOwner* owner = GetNELookOwner();
    return owner ? owner->GetDpiScale() : 0.0;
}

}  // namespace

// Does nothing while the modified flag is set, so a batch of changes costs one rebuild, made when
// ClearModified has dropped the flag. The viewers are refreshed last because they draw with the
// brushes, pens and fonts made here.
void CNEDocSetting::ApplyLook() {
    if (GetFlags() & kFlagModified) return;
    for (int i = 0; i < kNEBrushCount; ++i) m_brushes[i] = m_colours[i];
    CreatePens();
    CreateFonts();
    if (INELookOwner* owner = GetNELookOwner()) owner->RefreshDocumentViewers();
}

// Pen index 0 is the colour at the first pen slot, not slot 0. Brushes, in contrast, use the slot
// number directly.
void CNEDocSetting::CreatePens() {
    for (int i = 0; i < kNEPenCount; ++i) m_pens[i] = NE_PEN{m_colours[kNEFirstPenSlot + i], 1, false};
    for (int i = 0; i < kNEDottedPenCount; ++i)
        m_dottedPens[i] = NE_PEN{m_colours[kNEFirstDottedPenSlot + i], 1, true};
}

void CNEDocSetting::CreateFonts() {
    m_normalFont = m_font;
    LOGFONTW italic = m_font;
    italic.lfItalic = 1;
    m_italicFont = italic;
    // Measuring is put off to the first GetTextMetrics call. The inputs are copied now, so a later
    // change of an option cannot mix with the fonts made here.
    m_unmeasured = MetricsInputs{m_font, draw_line_number != 0, ScaledCellGapWidth()};
}

const EditorTextMetrics& CNEDocSetting::GetTextMetrics() const {
    if (m_unmeasured) {
        const MetricsInputs inputs = *m_unmeasured;
        m_unmeasured.reset();
        WithNELookDevice([&](ITextMetrics& device) {
            device.SelectFont(inputs.font);
            MeasureEditorTextMetrics(m_metrics, device, inputs.lineNumbers, inputs.gap);
        });
    }
    return m_metrics;
}

std::int32_t CNEDocSetting::ScaledCellGapWidth() const {
    return ScaleLayoutValue(cell_gap_width, OwnerScale(), kNEGapScaleCap);
}

bool CNEDocSetting::SetFontHeight(std::int32_t height) {
    if (height == 0)
        WithNELookDevice(
            [&](ITextMetrics& device) { height = PointsToPixelsAtDpi(9, device.GetLogPixelsY()); });
    // The sign of lfHeight is dropped for the comparison because heights are stored negative,
    // which in a LOGFONT asks for character height instead of cell height. At 96 DPI, 9 points are
    // 12 pixels, stored as -12.
    if (height <= 0 || height == std::abs(m_font.lfHeight)) return false;
    m_font.lfHeight = -height;
    CreateFonts();
    if (INELookOwner* owner = GetNELookOwner()) {
        owner->RefreshDocumentViewers();
        owner->RefreshAllViews(0);
    }
    SetChangedByUser();
    return true;
}

std::int32_t CNEDocSetting::GetScaledMaxAdjustingColWidth() const {
    return ScaleLayoutValue(max_adjusting_col_width, OwnerScale(), kNEColumnScaleCap);
}

void CNEDocSetting::StoreAdjustedColumnWidth(CPrgElement* element, int column, std::int32_t width) const {
    if (!element || !IsPrgDeclarationKind(element->GetKind())) return;
    std::uint32_t stored = 0;
    // Calling GetTextMetrics here also brings m_metrics up to date, which the division below reads
    // directly.
    if (width > 0 && GetTextMetrics().maxCharWidth > 0) {
        const std::int32_t limited = std::min(width, GetScaledMaxAdjustingColWidth());
        const double chars = double(limited) / double(m_metrics.maxCharWidth);
        // With a widest character of 10 pixels, a width of 125 is 12.5 characters and is stored as
        // 819187, the fraction cut off. A width of 5 is exactly half a character and is stored as
        // 0.
        if (chars > 0.5)
            stored = chars > kMaxColumnChars ? kMaxStoredColumnWidth
                                             : static_cast<std::uint32_t>(chars * kColumnWidthUnit);
    }
    CNEPrgDocData::SetUserColumnWidth(*element, column, std::int32_t(stored));
}
