// The colour popup's cells: table, arithmetic, key moves and layout.
#include "ui/colour_popup_cells.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the colour table and the two optional boxes into cell indexes, client rectangles and
// arrow-key moves. The constructor fixes the cell size and margin, SetBoxes records which boxes
// exist, and Layout then stores the box rectangles that CellRect and HitTest read, so the calls
// belong in that order. A colour cell is its table index, laid out seven to a row, which leaves
// four cells in the fifth and last row. Negative codes stand for the boxes and for no cell, and a
// box code counts only while its box exists.
constexpr COLORREF Rgb(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }

// The position in this table is the cell index, so reordering entries moves colours in the popup
// and changes what the arrow keys reach.
constexpr ColourPopupEntry kTable[kColourPopupCount] = {
    {u"黑色", Rgb(0, 0, 0)},       {u"藏青", Rgb(0, 0, 128)},     {u"墨绿", Rgb(0, 128, 0)},
    {u"深青", Rgb(0, 128, 128)},   {u"红褐", Rgb(128, 0, 0)},     {u"紫红", Rgb(128, 0, 128)},
    {u"褐绿", Rgb(128, 128, 0)},   {u"浅灰", Rgb(192, 192, 192)}, {u"灰色", Rgb(128, 128, 128)},
    {u"蓝色", Rgb(0, 0, 255)},     {u"绿色", Rgb(0, 255, 0)},     {u"艳青", Rgb(0, 255, 255)},
    {u"红色", Rgb(255, 0, 0)},     {u"品红", Rgb(255, 0, 255)},   {u"黄色", Rgb(255, 255, 0)},
    {u"白色", Rgb(255, 255, 255)}, {u"蓝灰", Rgb(128, 128, 255)}, {u"藏蓝", Rgb(88, 48, 224)},
    {u"嫩绿", Rgb(128, 224, 0)},   {u"青绿", Rgb(0, 224, 128)},   {u"黄褐", Rgb(192, 96, 0)},
    {u"粉红", Rgb(255, 168, 255)}, {u"嫩黄", Rgb(216, 216, 0)},   {u"银白", Rgb(236, 236, 236)},
    {u"紫色", Rgb(144, 0, 255)},   {u"天蓝", Rgb(0, 136, 255)},   {u"灰绿", Rgb(128, 160, 128)},
    {u"青蓝", Rgb(0, 96, 192)},    {u"橙黄", Rgb(255, 128, 0)},   {u"桃红", Rgb(255, 80, 128)},
    {u"芙红", Rgb(255, 128, 192)}, {u"深灰", Rgb(96, 96, 96)},
};

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

const ColourPopupEntry* GetColourPopupTable() { return kTable; }

// The margin grows with the edge width while the cell starts at 20 scaled pixels, so a wide edge
// could leave no room for the swatch.
CColourPopupCells::CColourPopupCells(double scale, int edge) {
    scale = std::max(scale, 1.0);
    m_cellSize = Round(20 * scale);
    m_margin = Round(edge * scale);
    const int swatch = Round(5 * scale);
    // Keeps at least the swatch size inside both margins and a further 2 pixels. At scale 1 an
    // edge of 2 leaves 14, and the cell stays 20; an edge of 8 would leave 2, so the cell becomes
    // 5 + 16 + 2 = 23.
    if (m_cellSize - 2 * m_margin - 2 < swatch) m_cellSize = swatch + 2 * m_margin + 2;
}

// Call this before Layout, which makes room only for the boxes recorded here.
void CColourPopupCells::SetBoxes(bool hasDefault, COLORREF defaultColour, bool hasOther) {
    m_hasDefault = hasDefault;
    m_defaultColour = defaultColour;
    m_hasOther = hasOther;
}

int CColourPopupCells::FindCellForColour(COLORREF colour) const {
    // Tested first, so that -1 selects nothing even when the default colour is -1 as well.
    if (colour == static_cast<COLORREF>(-1)) return kColourCellNone;
    // The default box wins over a table entry of the same colour: with black as the default, black
    // gives -3 and not cell 0.
    if (m_hasDefault && colour == m_defaultColour) return kColourCellDefault;
    for (int i = 0; i < kColourPopupCount; ++i)
        if (kTable[i].colour == colour) return i;
    return m_hasOther ? kColourCellOther : kColourCellNone;
}

// Index 17 is in row 2, as 17 / 7 = 2. A box returns its own code as its row, and likewise as its
// column, so CellIndexAt turns the pair back into the same box.
int CColourPopupCells::RowOfIndex(int index) const {
    if (index == kColourCellOther && m_hasOther) return kColourCellOther;
    if (index == kColourCellDefault && m_hasDefault) return kColourCellDefault;
    return IsColourCell(index) ? index / kColourPopupColumns : kColourCellNone;
}

int CColourPopupCells::ColumnOfIndex(int index) const {
    if (index == kColourCellOther && m_hasOther) return kColourCellOther;
    if (index == kColourCellDefault && m_hasDefault) return kColourCellDefault;
    return IsColourCell(index) ? index % kColourPopupColumns : kColourCellNone;
}

int CColourPopupCells::CellIndexAt(int row, int column) const {
    // The box codes are negative, so they must be recognised before the range check below rejects
    // them. One of the two arguments is enough.
    if ((row == kColourCellOther || column == kColourCellOther) && m_hasOther) return kColourCellOther;
    if ((row == kColourCellDefault || column == kColourCellDefault) && m_hasDefault) return kColourCellDefault;
    if (row < 0 || column < 0 || row >= GetRows() || column >= kColourPopupColumns) return kColourCellNone;
    const int index = column + row * kColourPopupColumns;
    // The last row is short: row 4, column 3 is cell 31, but column 4 would be 32 and gives no
    // cell.
    return index < kColourPopupCount ? index : kColourCellNone;
}

// The boxes are empty until Layout has run, and with a default box the colour cells are also
// placed too high before then.
UiRect CColourPopupCells::CellRect(int index) const {
    if (index == kColourCellOther) return m_hasOther ? m_otherBox : UiRect{};
    if (index == kColourCellDefault) return m_hasDefault ? m_defaultBox : UiRect{};
    if (!IsColourCell(index)) return {};
    const int left = ColumnOfIndex(index) * m_cellSize + m_margin;
    int top = RowOfIndex(index) * m_cellSize + m_margin;
    // The colours start one margin below the default box, whose own top margin is the one already
    // counted in top.
    if (m_hasDefault) top += m_defaultBox.Height() + m_margin;
    return {left, top, left + m_cellSize, top + m_cellSize};
}

// Relies on the same rectangles as CellRect, so a hit agrees with the cell's drawn place.
int CColourPopupCells::HitTest(int x, int y) const {
    if (m_hasOther && m_otherBox.Contains(x, y)) return kColourCellOther;
    if (m_hasDefault && m_defaultBox.Contains(x, y)) return kColourCellDefault;
    for (int i = 0; i < kColourPopupCount; ++i)
        if (CellRect(i).Contains(x, y)) return i;
    return kColourCellNone;
}

int CColourPopupCells::OtherDefaultOrFirst() const {
    if (m_hasOther) return kColourCellOther;
    return m_hasDefault ? kColourCellDefault : 0;
}

int CColourPopupCells::DefaultOtherOrLast() const {
    if (m_hasDefault) return kColourCellDefault;
    return m_hasOther ? kColourCellOther : kColourPopupCount - 1;
}

// Right and Down leave the colours for the other box, then the default box, then cell 0; Left and
// Up go round the opposite way. Absent boxes are passed over. With no current cell, row and column
// are both -1, and each key falls through to its fall-back.
int CColourPopupCells::MoveByKey(int current, ColourPopupKey key) const {
    const int last = kColourPopupCount - 1;
    const bool onDefault = current == kColourCellDefault && m_hasDefault;
    const bool onOther = current == kColourCellOther && m_hasOther;
    const int row = IsColourCell(current) ? current / kColourPopupColumns : kColourCellNone;
    const int column = IsColourCell(current) ? current % kColourPopupColumns : kColourCellNone;
    switch (key) {
        case ColourPopupKey::kDown: {
            if (onDefault) return 0;
            if (onOther) return m_hasDefault ? kColourCellDefault : 0;
            // From cell 24 this finds 31; from 25 the cell below would be 32, so the move leaves
            // the grid.
            const int below = CellIndexAt(row + 1, column);
            return IsColourCell(below) ? below : OtherDefaultOrFirst();
        }
        case ColourPopupKey::kUp:
            if (onDefault) return m_hasOther ? kColourCellOther : last;
            if (onOther) return last;
            if (row >= 1) return CellIndexAt(row - 1, column);
            return DefaultOtherOrLast();
        case ColourPopupKey::kRight: {
            if (onDefault) return 0;
            if (onOther) return m_hasDefault ? kColourCellDefault : 0;
            // Past the last column the move goes on at the start of the next row, so 6 leads to 7.
            // From 31 it finds no cell and takes the fall-back.
            const int next = column + 1 < kColourPopupColumns ? CellIndexAt(row, column + 1)
                                                              : CellIndexAt(row + 1, 0);
            return IsColourCell(next) ? next : OtherDefaultOrFirst();
        }
        case ColourPopupKey::kLeft:
            if (onDefault) return m_hasOther ? kColourCellOther : last;
            if (onOther) return last;
            if (column >= 1) return CellIndexAt(row, column - 1);
            if (row >= 1) return CellIndexAt(row - 1, kColourPopupColumns - 1);
            return DefaultOtherOrLast();
    }
    return current;
}

// The box rectangles are client coordinates and the result is in screen coordinates. With margin
// 2, cell 20 and text 40 by 12, the window starts 144 wide and 104 high, and each box adds 28 to
// the height.
UiRect CColourPopupCells::Layout(int rightX, int topY, UiSize textSize, UiSize screen) {
    const int m = m_margin;
    const int boxWidth = textSize.cx + 2 * m;
    const int boxHeight = textSize.cy + 4 * m + 2;
    UiRect window{rightX - 2 * m - kColourPopupColumns * m_cellSize, topY, rightX,
                  topY + GetRows() * m_cellSize + 2 * m};
    m_defaultBox = m_otherBox = {};
    if (m_hasDefault) {
        // The right edge is the anchor, so extra width for a long text is gained on the left.
        if (window.Width() < boxWidth) window.left = window.right - boxWidth;
        m_defaultBox = {m, m, window.Width() - m, boxHeight + 2 * m};
        window.bottom += m_defaultBox.Height() + 2 * m;
    }
    if (m_hasOther) {
        if (window.Width() < boxWidth) window.left = window.right - boxWidth;
        // The height so far already covers the colours and the default box, so it serves as the
        // top of the box below them.
        const int top = window.Height();
        m_otherBox = {m, top, window.Width() - m, top + m + boxHeight};
        window.bottom += m_otherBox.Height() + 2 * m;
    }
    if (window.right > screen.cx) window.Offset(screen.cx - window.right, 0);
    // Comes after the right-edge shift, so that a window wider than the screen shows its left
    // side.
    if (window.left < 0) window.Offset(-window.left, 0);
    if (window.bottom > screen.cy) window.Offset(0, screen.cy - window.bottom);
    return window;
}
