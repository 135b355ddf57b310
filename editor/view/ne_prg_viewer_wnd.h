// CNEPrgViewerWnd: one view of a program document: the scroll position, the selection and the caret
// that painting, layout and the later editing share, creation and destruction, painting, scrolling by
// bar and wheel, and refreshing. It reaches its toolkit window through INEViewerWindowHost only.
#pragma once

#include <cstdint>
#include <memory>

#include "base/wstring.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/ne_renderer.h"
#include "editor/view/view_selection.h"

class CComNEDocViewer;
class CNEDocSetting;
class IComViewerOwner;
class IDrawSurface;
class INEViewerWindowHost;
class NEGlyphs;

// Scroll codes: horizontal below kVerticalScroll, vertical as kVerticalScroll + code.
enum NEScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kVerticalScroll = 0x1000,
};

// Where a caret position lies on the screen.
struct NECaretPlacement {
    std::int64_t row = 0, cell = 0, character = 0;
    std::int64_t cellTextOffset = 0;
    std::uint64_t lineNumber = 0, elementId = 0, parameterOwnerId = 0;
    std::int32_t rowKind = -1, columnKind = -1;
    bool valid = false;
    std::int32_t x = 0, y = 0;
    std::int64_t rowTop = 0, lineBottom = 0;
};

class CNEPrgViewerWnd {
public:
    CNEPrgViewerWnd(CComNEDocViewer* viewer, CNEPrgDocData& data, IComViewerOwner* owner,
                    const CNEDocSetting& setting);
    ~CNEPrgViewerWnd();

    // Attaches the toolkit window (null fails) and runs the create handler: the scroll ranges.
    bool Create(INEViewerWindowHost* host);
    // The destroy handler: the window is gone.
    void OnDestroy();
    bool HasWindow() const { return m_host != nullptr; }

    // Paints the rows that meet the clip rectangle; rowDone (may be empty) gets each painted band. glyphs
    // may be null.
    void OnPaint(IDrawSurface& surface, const UiRect& clip, NEGlyphs* glyphs,
                 const std::function<void(std::int32_t top, std::int32_t bottom)>& rowDone);
    // Scroll-bar codes (vertical ones plus kVerticalScroll) with their position.
    void Scroll(int code, std::int32_t position, bool interactive, std::int64_t caretNotify);
    // The wheel without Ctrl: linesPerNotch -1 scrolls by pages. False when the event is left alone
    // (Shift held).
    bool OnMouseWheel(std::int32_t delta, std::int32_t linesPerNotch, bool shift, bool ctrl);
    // Re-reads the row count, keeps the top row (an inactive view its top element), updates the caret and
    // repaints everything.
    void RefreshView(int showMode, bool dropSelection);
    // Focus: a new caret placed where the caret lies; on focus loss the caret goes.
    void ResetCaret();
    void OnKillFocus();
    // Recomputes where the caret lies and, with showMode, scrolls it into view.
    void UpdateCaret(int showMode, bool dropSelection, bool redraw, std::int64_t navigate);

    // Layout in the window.
    // y of the row's top in the client area; -1 above the first shown row, -2 below what is shown.
    std::int64_t GetRowTop(std::int64_t row);
    // Rows a client height can show at most, plus one.
    std::int64_t GetMaxVisibleRowCount(std::int32_t* clientHeight);
    void GetVisibleRowRange(std::int64_t& first, std::int64_t& last);
    // Mode 1 puts a row above the view at the top, mode 2 a row out of view in the middle, else at the
    // bottom.
    void EnsureRowVisible(std::int64_t row, int mode);
    void EnsureXVisible(std::int32_t x);
    // Repaints the rows between a and b that can be shown; returns the last row that can be visible.
    std::int64_t InvalidateRowRange(std::int64_t a, std::int64_t b);
    bool ComputeCaretPosition(std::int64_t row, std::int64_t cell, std::int64_t character,
                              std::int64_t cellTextOffset, int showMode, NECaretPlacement& out);

    // State.
    CNEPrgDocData& GetDocData() { return m_data; }
    CComNEDocViewer* GetViewer() const { return m_viewer; }
    IComViewerOwner* GetViewerOwner() const { return m_owner; }
    const ViewSelection& GetSelection() const { return m_selection; }
    bool HasSelection() const { return !m_selection.IsEmpty(); }
    const NECaretPlacement& GetCaret() const { return m_caret; }
    std::uint64_t GetCaretLineNumber() const { return m_caret.lineNumber; }
    std::uint64_t GetCaretElementId() const { return m_caret.elementId; }
    std::int32_t GetHScrollUnit() const;
    std::uint32_t GetMoveFlags() const { return m_moveFlags; }
    void SetMoveFlags(std::uint32_t flags) { m_moveFlags = flags; }
    std::uint64_t GetCaretMoveTick() const { return m_caretMoveTick; }
    void SetCaretMoveTick(std::uint64_t tick) { m_caretMoveTick = tick; }
    INEViewerWindowHost* GetHost() const { return m_host; }
    const CNEDocSetting& GetSetting() const { return m_setting; }

private:
    NELayout Layout();
    std::int32_t RowHeight(const ElementRowPos& pos, std::int32_t clientWidth);
    // Heights of rows [from, to]; false when the row chain ends early.
    bool MeasureRows(std::int64_t from, std::int64_t to, std::int32_t clientWidth, std::vector<std::int32_t>& heights);
    std::int64_t EstimatePageRows(std::int32_t clientHeight);
    std::int32_t MinRowHeight();
    void SetVerticalRange();
    void ScrollHorizontally(int code, std::int32_t position);
    void ScrollVertically(int code, std::int32_t position, std::int64_t caretNotify);
    // The new top row and the pixels the contents move (0: repaint all) of a vertical code.
    bool VerticalTarget(int code, std::int32_t position, std::int64_t top, std::int64_t& newTop, std::int32_t& amount);
    void SetCaretPoint(const NECaretPlacement* placement, bool updateVisibility);
    NEViewPaintState PaintState() const;

    CComNEDocViewer* m_viewer;
    CNEPrgDocData& m_data;
    IComViewerOwner* m_owner;
    const CNEDocSetting& m_setting;
    INEViewerWindowHost* m_host = nullptr;
    std::unique_ptr<CCharAdvanceCache> m_measure;
    ViewSelection m_selection;
    NECaretPlacement m_caret;
    bool m_caretShown = false;
    CWString m_highlightedWord;
    std::int64_t m_rememberedX = -1;
    std::uint64_t m_caretMoveTick = 0;
    std::uint32_t m_moveFlags = 0;
    ElementPos m_topElement;
    bool m_hasTopElement = false;
};
