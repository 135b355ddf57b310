// The colour popup's table of 32 named colours and its cell arithmetic: which cell shows a colour, rows
// and columns, cell rectangles, hit-testing, the arrow keys' moves and the window's layout. Window-free,
// so that the popup's rules are tested without a display.
#pragma once

#include <cstdint>

#include "port/win_types.h"
#include "ui/ui_geometry.h"

struct ColourPopupEntry {
    const WCHAR* name;
    COLORREF colour;  // 0x00BBGGRR
};

inline constexpr int kColourPopupCount = 32;
inline constexpr int kColourPopupColumns = 7;
// Cell indexes besides the colours 0 ... 31.
inline constexpr int kColourCellNone = -1;
inline constexpr int kColourCellOther = -2;
inline constexpr int kColourCellDefault = -3;

const ColourPopupEntry* GetColourPopupTable();

enum class ColourPopupKey { kDown, kUp, kRight, kLeft };

class CColourPopupCells {
public:
    // scale: the display scale (at least 1); edge: the system's edge width in pixels at scale 1.
    CColourPopupCells(double scale, int edge);

    // Which of the two boxes exist, and the colour the default box stands for.
    void SetBoxes(bool hasDefault, COLORREF defaultColour, bool hasOther);
    bool HasDefaultBox() const { return m_hasDefault; }
    bool HasOtherBox() const { return m_hasOther; }
    int GetCellSize() const { return m_cellSize; }
    int GetMargin() const { return m_margin; }
    int GetRows() const { return (kColourPopupCount + kColourPopupColumns - 1) / kColourPopupColumns; }

    // -1 for the colour -1; the default box for its colour; the first table entry; the other box; -1.
    int FindCellForColour(COLORREF colour) const;
    int RowOfIndex(int index) const;
    int ColumnOfIndex(int index) const;
    int CellIndexAt(int row, int column) const;
    // Client rectangle of a cell or box; an empty rectangle for other indexes.
    UiRect CellRect(int index) const;
    // The cell under a client point: the boxes first, then the colours; -1 outside all of them.
    int HitTest(int x, int y) const;
    // The cell an arrow key moves to from current.
    int MoveByKey(int current, ColourPopupKey key) const;
    // Lays the window out below (rightX, topY) in screen coordinates: textSize is the larger of the two
    // box texts' sizes; the result is kept on a screen of the given size.
    UiRect Layout(int rightX, int topY, UiSize textSize, UiSize screen);

private:
    bool IsColourCell(int index) const { return index >= 0 && index < kColourPopupCount; }
    // The box below, else the box above, else the first cell (the fall-back of Down and Right).
    int OtherDefaultOrFirst() const;
    int DefaultOtherOrLast() const;

    int m_cellSize;
    int m_margin;
    bool m_hasDefault = false;
    bool m_hasOther = false;
    COLORREF m_defaultColour = 0;
    UiRect m_defaultBox;
    UiRect m_otherBox;
};
