// CNEQDocApp: the editor library's application object: its resources (the parameter-linker arrow, the
// navigation bar's drop-down arrow, the strip of mask glyphs, the element icons and the editor glyphs,
// and the pointer over links), read from the library's data folder when the library starts.
#pragma once

#include <wx/image.h>
#include <wx/imaglist.h>

#include <memory>

#include "base/wstring.h"
#include "port/win_types.h"

class wxBitmap;

class CNEQDocApp {
public:
    enum Resource : int {
        kElementIcons = 320,    // 23 icons of 16 x 16, magenta transparent
        kLinkerArrow = 1004,    // 7 x 4, up-pointing
        kMarkGlyphs = 1008,     // 7 editor glyphs of 16 x 16, magenta transparent; 6 is the bookmark
        kMaskGlyphs = 1009,     // monochrome 16 x 16 glyphs drawn in a chosen colour
        kDropDownArrow = 1030,  // monochrome
        kLinkCursor = 1031,     // 32 x 32, hot spot at the top-right corner
    };
    static constexpr COLORREF kMaskColour = 0xFF00FF;
    static constexpr int kImageSize = 16;

    // Once per process: the resources of the library's data folder; false, after an error box, when they
    // do not load (the library then refuses to start).
    bool InitInstance();
    // Reads the resources from the data folder; false when one the editor cannot work without is missing
    // or the mask strip's sides are no multiples of 16.
    bool LoadResources(const WCHAR* dataFolder);

    const wxImage& GetLinkerArrow() const { return m_linkerArrow; }
    int GetLinkerArrowWidth() const { return m_linkerArrowWidth; }
    int GetLinkerArrowHeight() const { return m_linkerArrowHeight; }
    const wxImage& GetDropDownArrow() const { return m_dropDownArrow; }
    const wxImage& GetMaskGlyphs() const { return m_maskGlyphs; }
    const wxImage& GetElementIconStrip() const { return m_elementIconStrip; }
    const wxImage& GetMarkGlyphStrip() const { return m_markGlyphStrip; }
    // The pointer over a parameter-linker, with its hot spot set.
    const wxImage& GetLinkCursorImage() const { return m_linkCursor; }
    // The image lists are made on first use, once the toolkit runs.
    wxImageList* GetElementIcons();
    wxImageList* GetMarkGlyphs();
    // The host's shared icon strip replaces the element icons.
    void UseHostElementIcons(const wxBitmap& strip);

private:
    wxImage m_linkerArrow, m_dropDownArrow, m_maskGlyphs, m_elementIconStrip, m_markGlyphStrip, m_linkCursor;
    int m_linkerArrowWidth = 0, m_linkerArrowHeight = 0;
    std::unique_ptr<wxImageList> m_elementIcons, m_markGlyphs;
    int m_started = 0;  // 1 started, -1 failed
};

// The library's one application object.
CNEQDocApp& NEApp();
