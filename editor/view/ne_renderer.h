// The editor's renderer: one display row at a time (a declaration table row or a comment or statement
// line), the left margins around it, and a paint pass from the first shown row down to the bottom of the
// area to paint. The same row routine serves the screen, image copies and printing (by output mode).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "base/wstring.h"
#include "editor/document/ne_line_colouring.h"
#include "editor/view/ne_column_widths.h"
#include "editor/view/ne_row_layout.h"
#include "editor/view/view_selection.h"
#include "ui/ui_geometry.h"

class CNEColumnWidthCache;
class CNEShownRowHeights;
class CNEPrgDocData;
class IDrawSurface;
class NEGlyphs;
struct CProjectTypeRecord;

// Output modes of the row routine.
enum NEPaintMode : int {
    kPaintScreen = 0,       // margins, selection, caret line, highlights, buttons
    kPaintColourImage = 1,  // no margins, x from the text origin, no view state
    kPaintMonoImage = 2,    // as 1, in the print palette, on a surface blank in the print white
    kPaintPrinter = 3,      // as 2
};

// What a screen paint lays over the rows: the selection, the caret and the highlights of the view.
struct NEViewPaintState {
    ViewSelection selection;
    bool caretPointValid = false;
    std::uint64_t caretElementId = 0;
    std::int64_t cellTextOffset = 0;  // first shown character of the caret's long-text cell
    const WCHAR* highlightedWord = u"";
    const WCHAR* findText = u"";      // the document's last find text
    std::int64_t findOptions = 0;     // bit 0 match case, bit 1 whole words
    int findScope = 0;
};

// Everything the row routine draws with.
struct NEPaintContext {
    const NELayout& layout;
    IDrawSurface& surface;
    NEGlyphs* glyphs = nullptr;                // null: no glyphs are drawn
    const NEViewPaintState* view = nullptr;    // the screen's view state; unused in other modes
    int docKind = 0;
    const NEReservedWord* reserved = nullptr;  // words of the target language
    const WCHAR* const* macros = nullptr;      // the project's predefined macros
    std::int64_t macroCount = 0;
    const CProjectTypeRecord* projectType = nullptr;
    CNEColumnWidthCache* widthCache = nullptr;  // null: each paint measures its tables
    std::uint64_t contentRevision = 0;          // the document's, for the width cache
    CNEShownRowHeights* rowHeights = nullptr;   // null: rows above the area to paint are measured each time
};

struct NERowDrawArgs {
    std::int32_t xOffset = 0;  // minus the horizontal scroll in pixels
    std::int32_t y = 0;
    std::int32_t width = 0;    // of the client area
    ElementRowPos pos;
    const NEColumnWidths* widths = nullptr;
    UiRect clip;
    int mode = kPaintScreen;
    int edge = 1;               // 0 first row of a page or image, 2 its last, 1 otherwise
    std::int32_t extraX = 0;    // added to every x of the content
    std::int32_t* outTextX = nullptr;   // where the content starts
    std::int32_t* outRightX = nullptr;  // the largest x its texts and cells reach
};

// The pixel columns [first, second) that the block lines of a statement with a block touch on the rows
// of its block (in the modes that colour the current block), with the content moved by xOffset.
std::pair<std::int32_t, std::int32_t> BlockLineColumns(const NELayout& layout, const CPrgElement& statement,
                                                       std::int32_t xOffset);
// Draws the row and returns its height (GetRowHeight's).
std::int32_t DrawRow(const NEPaintContext& context, const NERowDrawArgs& args);
// The mark margin, the line-number column and the fold column for [y, y + height), within clip.
void PaintMargins(const NEPaintContext& context, std::int32_t y, std::int32_t height, const UiRect& clip);
// [x0, clip right) x [y, y + height) within clip in the colour; x0 is the text origin on the screen, 0
// otherwise. Nothing in modes 2 and 3: their surface starts blank in the print white, which the print
// palette never paints over, so a fill would only add drawing operations to each printed page.
void FillRowBand(const NEPaintContext& context, int mode, std::int32_t y, std::int32_t height, const UiRect& clip,
                 int colour);

// The screen's pass: rows from firstRow down to the clip's bottom, the rest as empty background; rows
// above the clip are measured, not drawn. Returns the number of rows drawn.
std::int64_t PaintRows(const NEPaintContext& context, const CNEPrgDocData& data, std::int64_t firstRow,
                       std::int32_t xOffset, std::int32_t clientWidth, const UiRect& clip);
