// CNEViewerWindow: the wx window of an editor view: it paints, scrolls and takes the wheel for its
// CNEPrgViewerWnd and gives it the window's size, repainting, caret and clock. Window code only.
#pragma once

#include <wx/dcmemory.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <memory>

#include "editor/view/ne_viewer_window_host.h"

class CBackingStore;
class CNEPrgViewerWnd;
class CPangoLayoutCache;
class CRegisteredMessageEvent;
class CWxDrawSurface;
class CColourPopupEvent;
class wxPrintDialogData;

class CNEViewerWindow : public wxWindow, public INEViewerWindowHost {
public:
    // The window at (0, 0), 1 x 1, inside the parent; the view runs its create handler on it.
    CNEViewerWindow(wxWindow* parent, CNEPrgViewerWnd& view);
    ~CNEViewerWindow() override;

    UiSize GetViewSize() override;
    void Invalidate(const UiRect* rect) override;
    // Every repaint asked of the window marks its rectangle stale in the kept contents.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    void ScrollContents(std::int32_t dx, std::int32_t dy, const UiRect* area) override;
    bool HasFocus() override;
    bool HasFocusWithin() override;
    void CreateCaret(std::int32_t width, std::int32_t height) override;
    void DestroyCaret() override;
    void SetCaretPos(std::int32_t x, std::int32_t y) override;
    void ShowCaret(bool shown) override;
    void CaptureMouse(bool capture) override;
    bool IsCapturingMouse() override;
    void SetPointer(int shape) override;
    void SetDragTimer(bool running) override;
    UiPoint GetPointerOnScreen() override;
    UiRect GetMonitorRect() override;
    ITextMetrics& GetMeasuringDevice() override;
    std::int32_t GetScreenDpiY() override;
    UiPoint GetClientOriginOnScreen() override;
    std::int64_t AskLineNumber(std::int64_t lastLineNumber) override;
    std::uint64_t GetTick() override;
    void DrawDragLine(std::int32_t x, std::int32_t top, std::int32_t bottom) override;
    void EraseDragLine() override;
    wxWindow* GetToolkitWindow() override { return this; }
    void ShowColourPopup(const UiRect& screenButton, std::uint32_t colour, const WCHAR* extraText,
                         std::uint32_t extraColour, std::uint64_t elementId, std::int64_t attributeIndex) override;
    int TrackFileNameMenu(bool withFile) override;
    bool ChooseFontText(CWString& fontText, bool fixedPitchOnly) override;
    bool ChooseFiles(const FileDialogRequest& request, std::vector<std::u16string>& paths) override;
    bool ChoosePrint(bool hasSelection, NEPrintChoice& choice) override;
    std::unique_ptr<IPageTarget> OpenPageTarget(const NEPrintChoice& choice) override;
    std::unique_ptr<INEPrintProgress> OpenPrintProgress() override;

    // Tests put their own clock in place.
    void SetTickSource(std::function<std::uint64_t()> source) { m_tickSource = std::move(source); }
    // Paints (as a paint event does) the rectangle onto the device; for the scratch-device path too.
    void PaintOn(wxDC& target, const wxRect& box);
    // The pointer shape last set (kNEPointer...), -1 before any.
    int GetShownPointer() const { return m_pointer; }

private:
    void OnPaintEvent(wxPaintEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnDragTimer(wxTimerEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCharEvent(wxKeyEvent& event);
    void OnColourAccepted(CColourPopupEvent& event);
    // The hover tip's question for the text at a point of this window.
    void OnTipRequest(CRegisteredMessageEvent& event);

    CNEPrgViewerWnd& m_view;
    wxBitmap m_measureBitmap;
    wxMemoryDC m_measureDC;
    std::unique_ptr<CPangoLayoutCache> m_measureLayouts;  // measures without a pango context per text
    std::unique_ptr<CWxDrawSurface> m_measure;
    // The contents as last painted, with the drawing cache on: a scroll moves them instead of painting all.
    std::unique_ptr<CBackingStore> m_kept;
    // The texts this window's paints shaped, kept for the paints after them.
    std::unique_ptr<CPangoLayoutCache> m_layouts;
    std::function<std::uint64_t()> m_tickSource;
    int m_pointer = -1;
    wxTimer m_dragTimer;
    // The column drag's line, drawn over the contents at the end of each paint (GTK has no inverting brush).
    wxRect m_dragLine;
    // The value the open colour popup chooses for: the element id travels with the popup, the index here.
    std::int64_t m_colourAttribute = -1;
    // What the last print dialog chose: the printer, paper and quality.
    std::unique_ptr<wxPrintDialogData> m_printData;
};

// The scroll code of a wx scroll event type (0-5; vertical ones plus 0x1000), or -1 for other types.
int MapScrollEventType(wxEventType type, int orientation);
