// CBackingStore: a window's contents kept off-screen on an image the window takes up fast, so that a
// scroll moves the kept pixels and only what it uncovers, and what was marked stale, is drawn again. A
// paint copies the kept pixels onto the window: the toolkit repaints the whole window after a scroll,
// and the copy is far cheaper than drawing every row.
#pragma once

#include <wx/gdicmn.h>
#include <wx/region.h>

#include <functional>
#include <vector>

class wxColour;
class wxDC;
class wxGraphicsContext;
typedef struct _cairo_surface cairo_surface_t;

class CBackingStore {
public:
    CBackingStore() = default;
    CBackingStore(const CBackingStore&) = delete;
    CBackingStore& operator=(const CBackingStore&) = delete;
    ~CBackingStore();

    void MarkStale(const wxRect& rect);
    void MarkAllStale();
    // Moves the kept pixels of the area by (dx, dy); what the move uncovers becomes stale, and so do the
    // stale parts, moved with it. False when nothing is kept: the caller repaints the area itself.
    bool Scroll(int dx, int dy, const wxRect& area);
    // Brings the store to the size (all stale when it changed), draws what is stale on it through draw
    // (the stale rectangles one by one when they cover at most half of their box, else the box), and
    // copies the box onto the target. False when the target has no cairo context: nothing was
    // drawn and the caller draws on the target itself.
    bool Show(wxDC& target, const wxSize& size, const wxRect& box,
              const std::function<void(wxDC& dc, const wxRect& stale)>& draw);

private:
    bool Make(cairo_surface_t* like, const wxSize& size);
    bool MakeSpare();
    // The parts to draw of what is stale, inside the size.
    std::vector<wxRect> StaleParts(const wxSize& size) const;
    // Clears the part of the kept image to the colour and draws it through draw on a device like the
    // window's.
    void DrawPart(const wxGraphicsContext& like, const wxSize& size, const wxRect& part, const wxColour& clear,
                  const std::function<void(wxDC& dc, const wxRect& stale)>& draw);
    void Drop();

    cairo_surface_t* m_kept = nullptr;
    cairo_surface_t* m_spare = nullptr;  // the scroll's intermediate copy: cairo copies no surface onto itself
    wxSize m_size;
    wxSize m_ppi;  // the window's resolution when everything was last drawn
    wxRegion m_stale;
    bool m_allStale = true;
};
