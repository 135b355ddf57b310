// What the editor window needs of the toolkit window it lives in: its size, repainting and moving its
// contents, the caret, the mouse capture, the pointer, a measuring device and the clock. The wx window
// implements it; tests record it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ui/ui_geometry.h"

class INEPrintProgress;
class IPageTarget;
class ITextMetrics;
class wxWindow;
struct FileDialogRequest;
struct NEPrintChoice;

class INEViewerWindowHost {
public:
    virtual UiSize GetViewSize() = 0;
    // Marks the rectangle (null: the whole client area) for repainting, without erasing.
    virtual void Invalidate(const UiRect* rect) = 0;
    // Moves the contents of the area (null: the whole client area) by (dx, dy) and marks what was
    // uncovered for repainting.
    virtual void ScrollContents(std::int32_t dx, std::int32_t dy, const UiRect* area) = 0;
    virtual bool HasFocus() = 0;
    // The focus is on the window or on a window of its own (a child, the list popup it lends).
    virtual bool HasFocusWithin() { return HasFocus(); }
    virtual void CreateCaret(std::int32_t width, std::int32_t height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(std::int32_t x, std::int32_t y) = 0;
    virtual void ShowCaret(bool shown) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    virtual bool IsCapturingMouse() = 0;
    virtual void SetPointer(int shape) = 0;
    // The 10 ms timer of a selection drag, started and stopped.
    virtual void SetDragTimer(bool running) = 0;
    // Where the pointer is, in screen coordinates.
    virtual UiPoint GetPointerOnScreen() = 0;
    // The whole rectangle of the monitor the window stands on, in screen coordinates.
    virtual UiRect GetMonitorRect() = 0;
    // A device measuring in the window's fonts; it lives as long as the host.
    virtual ITextMetrics& GetMeasuringDevice() = 0;
    // Where the client area's top-left corner lies on the screen.
    virtual UiPoint GetClientOriginOnScreen() = 0;
    // Pixels per inch of the screen, vertically.
    virtual std::int32_t GetScreenDpiY() = 0;
    // The line-number dialog: the line typed (0 when it is no number), -1 when cancelled.
    virtual std::int64_t AskLineNumber(std::int64_t lastLineNumber) = 0;
    // Milliseconds, monotonic.
    virtual std::uint64_t GetTick() = 0;
    // The 3-pixel line of a column border drag over the contents from x (its left edge), top to bottom;
    // drawing it again moves it, erasing restores the contents.
    virtual void DrawDragLine(std::int32_t x, std::int32_t top, std::int32_t bottom) = 0;
    virtual void EraseDragLine() = 0;

    // The cell buttons' editors.
    // The toolkit window: the parent of lists, dialogs and library editors; null when there is none.
    virtual wxWindow* GetToolkitWindow() = 0;
    // Opens the colour popup below the button (screen) with the initial colour and an optional extra
    // item; the choice comes back later through the editor window's OnColourChosen.
    virtual void ShowColourPopup(const UiRect& screenButton, std::uint32_t colour, const WCHAR* extraText, std::uint32_t extraColour,
                                 std::uint64_t elementId, std::int64_t attributeIndex) = 0;
    // The file-name menu at the pointer: the command chosen, 0 for none. Without a file the folder and
    // external-editor commands are grey.
    virtual int TrackFileNameMenu(bool withFile) = 0;
    // The font dialog on a font text (screen fonts; fixed-pitch only when asked); false when cancelled.
    virtual bool ChooseFontText(CWString& fontText, bool fixedPitchOnly) = 0;
    // The file dialog; the chosen paths (stored form). False when cancelled.
    virtual bool ChooseFiles(const FileDialogRequest& request, std::vector<std::u16string>& paths) = 0;

    // Printing.
    // The print dialog (pages 1 to 32,767, copies, print to file, the selection offered only with one);
    // false when cancelled.
    virtual bool ChoosePrint(bool hasSelection, NEPrintChoice& choice) = 0;
    // Where the chosen print goes: its output file, else the dialog's printer; null when it cannot be made.
    virtual std::unique_ptr<IPageTarget> OpenPageTarget(const NEPrintChoice& choice) = 0;
    // The progress dialog of one print, shown while it lives.
    virtual std::unique_ptr<INEPrintProgress> OpenPrintProgress() = 0;

protected:
    ~INEViewerWindowHost() = default;
};
