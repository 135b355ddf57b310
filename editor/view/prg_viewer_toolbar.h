// CPrgViewerToolbar: the navigation bar above an editor window: three rounded boxes (the class around the
// caret, its member around the caret, the member filter), each with an icon, a text and a drop-down
// arrow; their metrics, layout, hover feedback and painting. The bar's window gives it sizes, the mouse
// and a surface to paint on.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "ui/log_font.h"
#include "ui/ui_geometry.h"

class CNEDocSetting;
class IDrawSurface;
class ITextMetrics;
class NEGlyphs;

// A member filter of the third box: caption, element icon and the element sub-kinds it shows (ended by
// -1; none: everything).
struct NEMemberFilter {
    const WCHAR* caption;
    int image;
    int subKinds[8];
};
// The filters, ended by a record with an empty caption.
const NEMemberFilter* GetNEMemberFilters();

class CPrgViewerToolbar {
public:
    static constexpr int kBoxCount = 3;
    struct Box {
        int image = -1;  // an element icon, -1 for none
        UiRect rect;
        UiRect button;
    };

    // Box 2 shows the first filter.
    CPrgViewerToolbar();

    // False when the image and text are the box's already; the caller repaints the bar on a change.
    bool SetBox(int index, int image, const WCHAR* text);
    // Measures the bar font on the device: text height, average character width (of "x") and the filter
    // box's width. True when any of them changed.
    bool Measure(ITextMetrics& device, const LOGFONTW& font, std::int32_t arrowWidth);
    // Places the boxes in a bar of the width.
    void Layout(std::int32_t width);
    // The hovered box follows the point; true when the bar must be repainted.
    bool OnMouseMove(UiPoint point);
    bool OnMouseLeave();
    void Paint(IDrawSurface& surface, const LOGFONTW& font, UiSize client, const CNEDocSetting& setting,
               NEGlyphs* glyphs) const;

    std::int32_t GetBarHeight() const { return m_textHeight + 12; }
    std::int32_t GetTextHeight() const { return m_textHeight; }
    std::int32_t GetAverageCharWidth() const { return m_averageCharWidth; }
    std::int32_t GetFilterBoxWidth() const { return m_filterWidth; }
    const Box& GetBox(int index) const { return m_boxes[index]; }
    const WCHAR* GetText(int index) const { return m_texts[index].GetText(); }
    int GetHovered() const { return m_hovered; }

private:
    std::int32_t ButtonWidth() const;

    std::int32_t m_textHeight = 0;
    std::int32_t m_averageCharWidth = 0;
    std::int32_t m_filterWidth = 0;
    std::int32_t m_arrowWidth = 0;
    int m_hovered = -1;
    Box m_boxes[kBoxCount];
    CWString m_texts[kBoxCount];
};
