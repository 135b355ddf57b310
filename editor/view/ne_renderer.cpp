// The editor's renderer: line rows (styled text, wrapping, user separators, the parameter linker and
// block lines), table rows (cells, grid lines, icons, check glyphs), then the margins, marks, line
// number, fold button and separator of the row.
#include "editor/view/ne_renderer.h"

#include "editor/view/ne_column_width_cache.h"
#include "editor/view/ne_shown_row_heights.h"

#include <algorithm>
#include <vector>

#include "base/prg_element_kind.h"
#include "editor/document/ne_find_scope.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_row_cells.h"
#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/enclosing_brackets.h"
#include "editor/view/mask_glyph.h"
#include "editor/view/ne_column_width_cache.h"
#include "editor/view/ne_block_lines.h"
#include "editor/view/ne_glyphs.h"
#include "editor/view/styled_text.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/prg_element_mark.h"
#include "ui/draw_surface.h"

namespace {

// A line row's block lines stand this far right of where its levels start; the L that ends a line on
// its block's last row reaches this far right of the line.
constexpr std::int32_t kLineRowBlockLineX = 2, kBlockLineEndLength = 10;

// Side in pixels of one square glyph. The strips are laid out as glyphs side by side, so glyph n
// starts at x = n * 16 in its bitmap.
constexpr int kGlyphSize = 16;
// Key of the mark drawn as a bookmark in the margin. DrawAroundRow also requires the mark's name
// to be empty, so a named mark with this key is not drawn as one.
constexpr std::int64_t kBookmarkMarkId = 0x07D00001;
constexpr int kBuiltinIf = 44;
constexpr int kBuiltinElse = 45;
// Cell labels that are not written as text: DrawCellText draws a check glyph for the first and
// leaves the cell blank for the second.
constexpr int kTrueLabel = 31;
constexpr int kFalseLabel = 32;

// Relies on the order of the paint modes: kPaintMonoImage and each mode after it take the print
// colours, so a new mode must be placed on the right side of it.
bool IsPrintPalette(int mode) { return mode >= kPaintMonoImage; }
// Group 0 of a statement holds its operands and group 1 its block. A statement sitting in its
// parent's group 0 is therefore drawn as a parameter line, with a dotted linker instead of block
// lines of its own.
bool IsParameterLine(const CPrgElement& e) { return e.GetKind() == kPrgKindStatement && e.IsInParentGroup0(); }
bool HasBlock(const CPrgElement& e) { return e.HasChildrenInGroup(1); }

// Rectangles that do not meet give an inverted result: 0 to 10 against 20 to 30 yields left 20,
// right 10. Code that fills the result tests IsEmpty first.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    return UiRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

// One row being drawn: the arguments, the switches worked out for it and its cells.
struct RowPaint {
    const NEPaintContext& ctx;
    const NERowDrawArgs& args;
    const CPrgElement& element;
    // The context, arguments, element and setting are held by reference, so a RowPaint must not
    // outlive the DrawRow call that builds it.
    const CNEDocSetting& setting;
    const NEViewPaintState* view;  // null outside the screen
    bool print;
    bool notCompiled = false;
    int state = 0;  // 0 none, 1 partial selection, 2 whole, 3 caret line, 4 partial on the caret line
    // Worked out in DrawRow when there is a view and left false otherwise. selectionText and
    // findColour say that the text colour differs from its background colour; when the two are
    // equal, the text keeps the colours it had.
    bool selectionText = false, findColour = false, findShown = false, wordShown = false;
    // The x where the row's text or first cell starts, scroll offset included. Linkers, block
    // lines and separators are placed relative to it.
    std::int32_t contentX = 0;
    std::int32_t lineHeight = 0;
    // Set by DrawLineRow or DrawTableRow once the gap above the row is known. DrawAroundRow reads
    // it, so it has to run after them.
    std::int32_t textTop = 0;
    std::vector<NERowCell> cells;

    COLORREF Colour(int index) const { return setting.GetColour(index); }
    bool OnCaretRow() const { return view && view->selection.caretRow == args.pos.row; }
    std::int32_t TextOrigin() const { return ctx.layout.TextOrigin(); }
    std::int32_t Indent() const { return ctx.layout.Scaled(setting.indent_width); }
    void Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, int colour) const {
        if (print) return;  // the print palette's background is the blank surface's own
        // Clipped here rather than left to the surface, because DrawAroundRow resets the surface's
        // clip and then fills the caret band through this method.
        const UiRect r = Intersect(UiRect{left, top, right, bottom}, args.clip);
        if (!r.IsEmpty()) ctx.surface.FillRect(r, Colour(colour));
    }
    // Print replaces the colour asked for with one solid line colour. Unlike Fill, the line is not
    // cut to args.clip; whatever clip the surface holds at that moment applies.
    void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int colour) const {
        ctx.surface.DrawLine(UiPoint{x0, y0}, UiPoint{x1, y1}, Colour(print ? DRC_PRINT_SOLID_LINE : colour), 1);
    }
    void Dotted(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int colour) const {
        ctx.surface.DrawDottedLine(UiPoint{x0, y0}, UiPoint{x1, y1}, Colour(print ? DRC_PRINT_DOTTED_LINE : colour));
    }
    StyledTextDevice Device() const {
        return StyledTextDevice{ctx.surface, ctx.layout.measure, setting.GetColours(), *setting.GetNormalFont(),
                                *setting.GetItalicFont(), lineHeight};
    }
};

// One failing ancestor is enough: the walk goes from the element up to the root, and a result
// other than 1 at some level makes the whole subtree count as not compiled.
bool FailsCompileCondition(const CPrgElement& element, const NEPaintContext& ctx) {
    for (const CPrgElement* e = &element; e; e = e->GetParent())
        if (e->IsCompileConditionMet(ctx.macros, ctx.macroCount, nullptr) != 1) return true;
    return false;
}

// Combines the selection with the caret line. Whole selection wins over the caret line; a partly
// selected row becomes 4 instead of 1 when the caret line is on it, and an unselected one 3
// instead of 0. Outside the screen there is no view and the state stays 0.
int RowState(const RowPaint& rp) {
    const NEViewPaintState* view = rp.view;
    if (!view) return 0;
    const int selected = view->selection.ClassifyRow(rp.args.pos);
    const bool caretLine = rp.setting.caret_line_back_enabled && view->caretPointValid && rp.OnCaretRow();
    if (selected == 2) return 2;
    if (selected == 1) return caretLine ? 4 : 1;
    return caretLine ? 3 : 0;
}

// Found text and the double-clicked word over a styled text whose own text it is.
void ApplyHighlights(const RowPaint& rp, StyledText& text, int textKind) {
    const NEViewPaintState* view = rp.view;
    if (!view) return;
    if (rp.wordShown)
        text.HighlightOccurrences(text.GetLength(), view->highlightedWord, false, true, DRC_T_DBLCLK_WORD,
                                  DRC_B_DBLCLK_WORD);
    // The two low option bits become the two flags of the search, the first one inverted: options
    // 2 pass true and true, options 1 pass false and false, and options 3 pass false and true, the
    // pair used for the double-clicked word above.
    if (rp.findShown && IsInFindScope(view->findScope, rp.element, textKind))
        text.HighlightOccurrences(text.GetLength(), view->findText, (view->findOptions & 1) == 0,
                                  (view->findOptions & 2) != 0, rp.findColour ? DRC_T_FINDING_TEXT : kNoStyleColour,
                                  DRC_B_FINDING_TEXT);
}

// Base colours: the print colour, the not-compiled colour or the syntax runs.
void StyleBase(const RowPaint& rp, const NERowCell& cell, StyledText& text, int colour) {
    text.Init(cell.text.GetText(), cell.text.GetLength(), colour, kNoStyleColour);
    // Leaves before the syntax runs are applied, since they would replace the single not-compiled
    // colour given to the whole text by Init.
    if (rp.notCompiled) return;
    for (const NEStyledRun& run : cell.runs) {
        // A range test on colour indexes, so the remark styles have to stay contiguous in the
        // colour table. Print turns each run black, which leaves this flag to set remarks apart;
        // on the screen their colour does it.
        const bool remark = run.style >= DRC_T_REMARK && run.style <= DRC_T_HYPER_LINK_REMARK;
        if (rp.print)
            text.SetRange(run.start, run.start + run.length, DRC_PRINT_BLACK, remark, kNoStyleColour);
        else
            text.SetRange(run.start, run.start + run.length, run.style, false, kNoStyleColour);
    }
}

// The selection's characters in this row's text: from the anchor's end to the caret character.
void ApplyPartialSelection(const RowPaint& rp, StyledText& text) {
    const ViewSelection& s = rp.view->selection;
    const std::int64_t row = rp.args.pos.row;
    // Callers ensure a view exists, as states 1 and 4 arise only with one. With the anchor at row
    // 3, character 5 and the caret at row 6, character 2, row 3 gets 5 to its end, rows 4 and 5
    // their full length and row 6 gets 0 to 2. With the anchor below the caret the bounds arrive
    // in descending order.
    const std::int64_t from = s.anchorRow == row ? s.anchorChar : s.anchorRow < row ? 0 : text.GetLength();
    const std::int64_t to = s.caretRow == row ? s.caretChar : s.caretRow < row ? 0 : text.GetLength();
    text.SetRange(from, to, rp.selectionText ? DRC_T_SELECTION : kNoStyleColour, false, DRC_B_SELECTION);
}

// --- line rows -----------------------------------------------------------------------------------------

void DrawUserSeparator(const RowPaint& rp, const NERowCell& cell, std::int32_t textWidth, std::int32_t mid) {
    const std::int32_t unit = rp.setting.user_separator_length;
    const WCHAR* t = cell.text.GetText();
    const std::int64_t n = cell.text.GetLength();
    // The text must end in '-' or '=' to be extended into a drawn line. The empty test has to come
    // before t[n - 1] is read.
    if (unit <= 0 || n == 0 || (t[n - 1] != u'-' && t[n - 1] != u'=')) return;
    const bool comment = rp.args.pos.rowKind == kRowComment && !rp.element.IsEmbeddedCodeLine();
    if (!comment) {
        // Rows other than plain comments qualify when, after blanks, tabs and ideographic spaces,
        // they start with "//" and have at least one more character. A statement that merely ends
        // in '-' or '=' gets no line.
        std::int64_t i = 0;
        while (i < n && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\u3000')) ++i;
        if (!(n - i > 2 && t[i] == u'/' && t[i + 1] == u'/')) return;
    }
    const WCHAR last = t[n - 1];
    // The run of equal characters at the end sets the length. With a unit of 10 and text ending in
    // "---", the line reaches 30 pixels right of contentX, counted from the text's start and not
    // from its end.
    std::int64_t count = 0;
    while (count < n && t[n - 1 - count] == last) ++count;
    const std::int32_t x0 = rp.contentX + textWidth + 5;
    // The minimum is taken in 64 bits, so a long run times the unit cannot overflow before it is
    // capped at two indents short of the row's right side.
    const std::int32_t x1 = std::min<std::int64_t>(rp.args.xOffset + rp.args.width - 2 * rp.Indent(),
                                                   rp.contentX + std::int64_t(unit) * count);
    // A short run may end before the text itself does, and then nothing is drawn.
    if (x0 >= x1) return;
    const int colour = last == u'-' ? DRC_SL_USER_SINGLE_SEPARATOR : DRC_SL_USER_DOUBLE_SEPARATOR;
    if (last == u'-') {
        rp.Line(x0, mid, x1, mid, colour);
    } else {
        rp.Line(x0, mid - 2, x1, mid - 2, colour);
        rp.Line(x0, mid + 2, x1, mid + 2, colour);
    }
}

// Needs the row's final height, because bottom is where the linker meets the next row's. The
// vertical stands 12 pixels left of the text, with a short horizontal branch to it at the first
// line's middle.
void DrawParameterLinker(const RowPaint& rp, std::int32_t bottom, std::int32_t mid) {
    const CPrgElement& e = rp.element;
    const CPrgElement* parent = e.GetParent();
    if (!rp.setting.draw_param_line || !IsParameterLine(e) || !parent) return;
    const std::int32_t x = rp.contentX - 12;
    const std::int32_t y = rp.args.y;
    rp.Dotted(x, mid, rp.contentX - 2, mid, DRC_DL_PARAM_LINKER);
    std::int32_t top = y;
    // The first operand hangs from the arrow drawn under its owner's line, so its vertical starts
    // 6 pixels down, where the arrow is placed. Later operands start at the row's top to join the
    // row above.
    if (e.IsFirstInGroup()) {
        if (rp.ctx.glyphs)
            if (const CDeviceBitmap* arrow = rp.ctx.glyphs->Get(rp.ctx.surface, NEGlyphs::kLinkerArrow))
                DrawMaskBitmap(rp.ctx.surface, x, y + 6, kGlyphAlignEnd,
                               rp.Colour(rp.print ? DRC_PRINT_DOTTED_LINE : DRC_DL_PARAM_LINKER), *arrow);
        top = y + 6;
    }
    // The last operand's vertical stops at the branch and forms an L; the others run to the row's
    // bottom so that the next operand continues them.
    const bool last = e.GetIndexInGroup() + 1 == parent->GetGroup0Count();
    rp.Dotted(x, top, x, last ? mid : bottom, DRC_DL_PARAM_LINKER);
    std::int32_t levelX = x;
    // For nested operands, each enclosing parameter line that still has siblings to come needs its
    // vertical carried through this row. An enclosing line that is the last of its group ended at
    // its own row and is skipped, though levelX still steps one indent.
    for (const CPrgElement* s = parent; s && IsParameterLine(*s); s = s->GetParent()) {
        levelX -= rp.Indent();
        const CPrgElement* owner = s->GetParent();
        if (owner && s->GetIndexInGroup() + 1 < owner->GetGroup0Count()) rp.Dotted(levelX, y, levelX, bottom, DRC_DL_PARAM_LINKER);
    }
}

// Counts the statement itself and its unbroken chain of statement ancestors, so a statement
// directly under a non-statement has depth 1 and takes the odd colour in BlockPen, its child depth
// 2 and the even one.
int StatementDepth(const CPrgElement& statement) {
    int depth = 0;
    for (const CPrgElement* s = &statement; s && s->GetKind() == kPrgKindStatement; s = s->GetParent()) ++depth;
    return depth;
}

bool IsCurrentBlock(const RowPaint& rp, const CPrgElement& statement) {
    const NEViewPaintState* view = rp.view;
    const int mode = rp.setting.body_block_line_draw_mode;
    // The highlight of the current block shows in modes 1 and 3 and while the caret stands at
    // character 0 of the row.
    if (!view || (mode != 1 && mode != 3) || view->selection.caretChar != 0) return false;
    const COLORREF current = rp.Colour(DRC_SL_CURRENT_FLOW_LINE);
    // When the current colour equals both the odd and the even one, the highlight could not be
    // seen, so the ordinary pens are used.
    if (current == rp.Colour(DRC_SL_ODD_FLOW_LINE) && current == rp.Colour(DRC_SL_EVEN_FLOW_LINE)) return false;
    return statement.GetId() == view->caretElementId;
}

int BlockPen(const RowPaint& rp, const CPrgElement& statement) {
    if (IsCurrentBlock(rp, statement)) return DRC_SL_CURRENT_FLOW_LINE;
    return StatementDepth(statement) % 2 ? DRC_SL_ODD_FLOW_LINE : DRC_SL_EVEN_FLOW_LINE;
}

// Whether the statement is followed in its group by a sibling that is not an empty statement line.
bool FollowedByContent(const CPrgElement& statement) {
    const CPrgElementGroup* group = statement.GetGroup();
    const std::int64_t next = statement.GetIndexInGroup() + 1;
    // Looks one sibling ahead and no further: an empty statement line followed by real code still
    // counts as no content. A sibling of another kind counts as content even when its text is
    // empty.
    if (!group || next >= group->GetCount()) return false;
    const CPrgElement* sibling = group->GetAt(next);
    return !(sibling->GetKind() == kPrgKindStatement && !*sibling->GetName() && !*sibling->GetLineText());
}

// The classic mode's stub of a statement's own block: right from the text start, then down.
void DrawOwnBlockStub(const RowPaint& rp, std::int32_t u, std::int32_t bottom, std::int32_t mid) {
    const CPrgElement& e = rp.element;
    const CPrgElement* prev = e.GetPrevSibling();
    // An else following an if or else that has a block starts its vertical at the row's top
    // instead of its middle, so that it meets the line coming down from the previous branch.
    const bool joins = e.IsBuiltinStatement(kBuiltinElse) && prev &&
                       (prev->IsBuiltinStatement(kBuiltinIf) || prev->IsBuiltinStatement(kBuiltinElse)) &&
                       HasBlock(*prev);
    const int colour = BlockPen(rp, e);
    rp.Line(u, mid, u + 10, mid, colour);
    rp.Line(u, joins ? rp.args.y : mid, u, bottom, colour);
}

// Block lines of the statements whose blocks hold the row's element: a level's line crosses the row
// while its block goes on below, ends in an L on the block's last row, and is absent after it. x is
// where the levels start (each is one indent further left); openTop is where the line of the immediate
// parent's level starts on the row of the first element of its block.
void DrawBlockLines(const RowPaint& rp, std::int32_t x, std::int32_t openTop, std::int32_t bottom,
                    std::int32_t mid) {
    const int mode = rp.setting.body_block_line_draw_mode;
    const CPrgElement& e = rp.element;
    // Levels: a parameter line starts at the statement that owns its operands, two indents left.
    const CPrgElement* inner = &e;
    const CPrgElement* s = e.GetParent();
    if (IsParameterLine(e)) {
        while (s && IsParameterLine(*s)) s = s->GetParent();
        // One indent is taken off here and another at the top of the loop, so with an indent of 20
        // an operand at x 100 has its owner's line at 60.
        x -= rp.Indent();
        // With no inner element the openTop test below cannot match: an operand row is not the
        // first row of its owner's block.
        inner = nullptr;
    }
    const std::int64_t row = rp.args.pos.row;
    for (; s && s->GetKind() == kPrgKindStatement; inner = s, s = s->GetParent()) {
        x -= rp.Indent();
        // The step left comes before this test, so a level without a block still takes up its
        // column and the lines further out stay in place.
        if (!HasBlock(*s)) continue;
        const CPrgElement* last = FindLastShownDescendant(*s, mode == CNEDocSetting::kBlockLineClassic);
        // Where the block ends decides what this row gets. If its last shown row is 12, row 10 is
        // crossed from top to bottom, row 12 may end in an L, and row 13 gets nothing. A block
        // with no shown descendant yields -1 and is skipped as well.
        const std::int64_t lastRow = last ? LastOwnRow(*last) : -1;
        if (lastRow < row) continue;
        std::int32_t top = rp.args.y;
        const bool paramsShown = s->HasChildrenInGroup(0) && !(s->GetEditFlags() & PRG_EDIT_FOLDED);
        // Only the first element of the innermost block starts its line lower, to leave the gap
        // above it free. When the owner's operands are shown in between, the line comes down past
        // them and has to start at the row's top.
        if (inner == &e && e.IsFirstInGroup() && !paramsShown) top = openTop;
        const int colour = BlockPen(rp, *s);
        // On the last row the line still runs through in bar mode, and in normal mode when content
        // follows the statement. In the other cases it stops at the row's middle and turns right.
        if (lastRow > row || mode == CNEDocSetting::kBlockLineBar ||
            (mode == CNEDocSetting::kBlockLineNormal && FollowedByContent(*s))) {
            rp.Line(x, top, x, bottom, colour);
        } else {
            rp.Line(x, top, x, mid, colour);
            rp.Line(x, mid, x + kBlockLineEndLength, mid, colour);
        }
    }
}

bool DrawsBlockLines(const CNEDocSetting& setting) {
    // A range test, so the drawing modes have to stay contiguous between kBlockLineNormal and
    // kBlockLineBar; values outside it draw no block lines.
    return setting.body_block_line_draw_mode >= CNEDocSetting::kBlockLineNormal &&
           setting.body_block_line_draw_mode <= CNEDocSetting::kBlockLineBar;
}

// A line row's block lines: its own block's stub in the classic mode, then the enclosing levels from
// the text start.
void DrawLineBlockLines(const RowPaint& rp, std::int32_t bottom, std::int32_t mid) {
    if (!DrawsBlockLines(rp.setting)) return;
    const CPrgElement& e = rp.element;
    const bool classic = rp.setting.body_block_line_draw_mode == CNEDocSetting::kBlockLineClassic;
    const std::int32_t u = classic ? rp.contentX - 12 : rp.contentX + kLineRowBlockLineX;
    if (classic && e.GetKind() == kPrgKindStatement && !IsParameterLine(e) && HasBlock(e))
        DrawOwnBlockStub(rp, u, bottom, mid);
    // Outside the classic mode the first row of a block starts its line at the text, below the
    // gap; the classic mode starts it at the row's top to join the owner's stub.
    DrawBlockLines(rp, u, classic ? rp.args.y : rp.textTop, bottom, mid);
}

// A table row inside a block (a local declaration): the enclosing levels from the first cell's left
// border, the first row under a statement's line starting below its gap.
void DrawTableBlockLines(const RowPaint& rp, std::int32_t cellTop, std::int32_t bottom) {
    if (!DrawsBlockLines(rp.setting)) return;
    const bool classic = rp.setting.body_block_line_draw_mode == CNEDocSetting::kBlockLineClassic;
    const bool header = rp.args.pos.rowKind < kRowReturnValue;
    // The classic lines stand 14 pixels left of the table, the others on its left border. They end
    // in their L at the middle of the text line, which is why textTop must be set before this
    // runs.
    DrawBlockLines(rp, rp.contentX - (classic ? 14 : 0), header ? cellTop : rp.args.y, bottom,
                   rp.textTop + rp.lineHeight / 2);
}

// Text of a line row without its own text: a label, a selected row's blank, or the empty-line mark.
void DrawLineLabel(const RowPaint& rp, const NERowCell& cell) {
    const RowPaint& p = rp;
    const WCHAR* label = GetCellLabelText(cell.textSource);
    int colour = p.print ? DRC_PRINT_BLACK : p.notCompiled ? DRC_T_NOT_COMPILE : cell.style;
    int background = kNoStyleColour;
    // An empty row that is wholly selected is given a single blank, since otherwise there would be
    // no character to carry the selection background.
    if (!label && p.state == 2) {
        label = u" ";
    } else if (!label && p.args.mode == kPaintScreen && p.setting.mark_before_empty_line.GetLength() > 0) {
        // The empty-line mark is a screen aid: images and prints leave such a row blank, and a
        // selected row shows the blank above instead.
        label = p.setting.mark_before_empty_line.GetText();
        colour = DRC_T_MARK_CHAR_BEFORE_EMPTY_LINE;
    }
    if (!label) return;
    if (p.state == 2) {
        background = DRC_B_SELECTION;
        if (p.selectionText) colour = DRC_T_SELECTION;
    }
    StyledText text;
    text.Init(label, std::char_traits<WCHAR>::length(label), colour, background);
    text.Draw(p.Device(), 0, p.contentX, p.textTop, 0, nullptr, nullptr);
    text.Free();
}

// A comment or statement row: gap, styled and wrapped text, caret-line bands, separators and lines.
std::int32_t DrawLineRow(RowPaint& rp) {
    const NELayout& layout = rp.ctx.layout;
    const std::int32_t gap = GetTopGap(layout, rp.element, rp.args.pos.index);
    const std::int32_t y = rp.args.y;
    const std::int32_t h = rp.lineHeight;
    // Everything below is placed from textTop and mid. With several wrapped lines mid stays in the
    // first one, so linkers and block-line corners point at the statement's first line.
    rp.textTop = y + gap;
    const std::int32_t mid = rp.textTop + h / 2;
    FillRowBand(rp.ctx, rp.args.mode, y, gap, rp.args.clip, DRC_B_NORMAL);
    const NERowCell& cell = rp.cells.front();
    const bool caretLine = rp.state == 3 || rp.state == 4;
    // Starts with one line at character 0, so a row without its own text still counts as one line
    // in the height below.
    std::vector<std::int64_t> starts{0};
    std::int32_t right = rp.contentX;
    if (cell.textSource < 0 && cell.text.GetLength() > 0) {
        StyledText text;
        StyleBase(rp, cell, text, rp.print ? DRC_PRINT_BLACK : rp.notCompiled ? DRC_T_NOT_COMPILE : cell.style);
        // Later steps are laid over earlier ones: whole selection, brackets, partial selection,
        // then the word and found text. Changing the order changes which colour shows where they
        // overlap.
        if (rp.state == 2 && rp.selectionText)
            text.SetRange(0, text.GetLength(), DRC_T_SELECTION, false, DRC_B_SELECTION);
        else if (rp.state == 2)
            text.SetRange(0, text.GetLength(), kNoStyleColour, false, DRC_B_SELECTION);
        if (rp.view && rp.OnCaretRow() && rp.setting.highlight_enclose_bracket)
            MarkEnclosingBrackets(text, rp.view->selection.caretChar);
        if (rp.state == 1 || rp.state == 4) ApplyPartialSelection(rp, text);
        ApplyHighlights(rp, text, kColumnLineText);
        WrapStatementLine(layout, rp.args.width - rp.args.extraX, rp.element, cell, starts);
        const std::int64_t caretChar = rp.view ? rp.view->selection.caretChar : -1;
        std::int32_t top = rp.textTop;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::int64_t end = i + 1 < starts.size() ? starts[i + 1] : text.GetLength();
            // A caret on a wrap point belongs to the line that starts there. With starts 0 and 40
            // and a length of 55, caret 40 is on the second line; caret 55 lies past the last
            // character and is accepted because that line is the last.
            const bool holdsCaret = caretChar >= starts[i] && (caretChar < end || i + 1 == starts.size());
            // The 3 pixels between wrapped lines are not covered by either line's band and would
            // keep old pixels if not filled here.
            if (i > 0) FillRowBand(rp.ctx, rp.args.mode, top - 3, 3, rp.args.clip, DRC_B_NORMAL);
            FillRowBand(rp.ctx, rp.args.mode, top, h, rp.args.clip, caretLine && holdsCaret ? DRC_B_CARET_LINE : DRC_B_NORMAL);
            // The width is measured with the font selected in the measuring device, so the normal
            // font is selected right before it.
            layout.measure.SelectFont(*rp.setting.GetNormalFont());
            right = std::max(right, rp.contentX + MeasureTextWidth(layout.measure, text.GetText() + starts[i], end - starts[i]));
            top += h + 3;
        }
        text.Draw(rp.Device(), 0, rp.contentX, rp.textTop, std::int64_t(starts.size()), starts.data(), nullptr);
        // A wrapped text gets no separator, as its widest line need not be the one that ends in
        // the separator characters.
        if (starts.size() == 1) DrawUserSeparator(rp, cell, right - rp.contentX, mid);
        text.Free();
    } else {
        FillRowBand(rp.ctx, rp.args.mode, rp.textTop, h, rp.args.clip, caretLine ? DRC_B_CARET_LINE : DRC_B_NORMAL);
        DrawLineLabel(rp, cell);
    }
    if (rp.args.outRightX) *rp.args.outRightX = right;
    // Each line takes its height plus 3 pixels of spacing, except after the last. With a gap of 4
    // and two lines of 16 the row is 4 + 2 * 19 - 3 = 39 high.
    const std::int32_t height = gap + std::int32_t(starts.size()) * (h + 3) - 3;
    DrawParameterLinker(rp, y + height, mid);
    DrawLineBlockLines(rp, y + height, mid);
    return height;
}

// --- table rows ----------------------------------------------------------------------------------------

bool IsWidened(int column) { return column == kColumnInitialValue || column == kColumnAttributeValue || column == 11; }
bool IsAttributeColumn(int column) { return column == kColumnAttributeName || column == kColumnAttributeValue; }

// A row that holds an attribute: its sub-row has one (the attributes are not folded).
bool HoldsAttribute(const RowPaint& rp) {
    return rp.args.pos.rowKind >= kRowFirstData && !(rp.element.GetEditFlags() & PRG_EDIT_ONE_ROW) &&
           rp.args.pos.subRow < rp.element.GetAttributeCount();
}

// The selection covers the attribute pair of this row as a whole.
bool AttributePairSelected(const RowPaint& rp) {
    if (!rp.view || !(rp.state == 1 || rp.state == 4) || !HoldsAttribute(rp)) return false;
    const ViewSelection& s = rp.view->selection;
    if (s.IsEmpty()) return false;
    int count = 0;
    const int* columns = GetRowColumns(rp.args.pos.rowKind, &count);
    // Maps a cell index of the selection to its column kind. The bounds are tested first, so an
    // index below zero or past the row's columns is simply not in the pair. Both ends must be, or
    // the selection is treated as one within a cell.
    const auto inPair = [&](std::int64_t cell) { return cell >= 0 && cell < count && IsAttributeColumn(columns[cell]); };
    return inPair(s.anchorCell) && inPair(s.caretCell);
}

int CellBackground(const RowPaint& rp, int column, std::int64_t cellIndex, int rowBackground) {
    const std::int64_t kind = rp.args.pos.rowKind;
    // The first header cell of a kind 5 row is coloured by its method type. A wholly selected row
    // keeps the selection colour, and other types fall through to the row's own background.
    if (kind == 5 && rp.state != 2 && cellIndex == 0) {
        switch (rp.element.GetMethodType()) {
            case 5: return DRC_B_PROPERTY_GET_METHOD_GRID_FIRST_COL_HEADER;
            case 0: return DRC_B_PROPERTY_SET_METHOD_GRID_FIRST_COL_HEADER;
            case 1: return DRC_B_EVENT_DECLARE_METHOD_GRID_FIRST_COL_HEADER;
            case 2: return DRC_B_EVENT_RECEIVER_METHOD_GRID_FIRST_COL_HEADER;
            default: break;
        }
    }
    if (kind < kRowReturnValue) return rowBackground;
    // Tested before the column colours below, which would otherwise hide the selected pair in
    // state 1.
    if (IsAttributeColumn(column) && AttributePairSelected(rp)) return DRC_B_SELECTION;
    // The special column colours give way to the caret line and to whole selection, so in states
    // 2, 3 and 4 the row's background runs through these columns too.
    if (rp.state == 0 || rp.state == 1) {
        if (column == kColumnAttributeName) return DRC_B_ATTR_GRID_NAME_COL;
        if (column == kColumnAttributeValue) return DRC_B_ATTR_GRID_VALUE_COL;
        if (column == 10 || column == 11) return DRC_B_GRID_INNER_HEADER;
    }
    return rowBackground;
}

// The element holds a user-set width for the column (its adjuster line takes the fixed-width pen).
bool HasFixedWidth(const CPrgElement& element, int column) {
    return CNEPrgDocData::GetUserColumnWidth(element, column) > 0;
}

// The first row of a folded run of constants or variables: its bottom line is dotted.
bool OpensFoldedRun(const RowPaint& rp) {
    const CPrgElement& e = rp.element;
    if (rp.args.pos.rowKind < kRowFirstData || !(e.GetEditFlags() & PRG_EDIT_RUN_COLLAPSED)) return false;
    if (e.GetKind() != kPrgKindConstant && e.GetKind() != kPrgKindVariable) return false;
    const CPrgElement* prev = e.GetPrevSibling();
    const CPrgElementGroup* g = e.GetGroup();
    const std::int64_t next = e.GetIndexInGroup() + 1;
    // True for just one row of a run: the element before is of another kind or absent, and the one
    // after is of the same kind. A run of a single element has nothing folded under it and keeps
    // its solid line.
    return (!prev || prev->GetKind() != e.GetKind()) && g && next < g->GetCount() &&
           g->GetAt(next)->GetKind() == e.GetKind();
}

int CellTextColour(const RowPaint& rp, const NERowCell& cell, bool selected) {
    // The order is the priority: print black, then not compiled, then selection, and after these
    // the column's own colour. A check flag in a selected row therefore follows the selection
    // colour when that is in use.
    if (rp.print) return DRC_PRINT_BLACK;
    if (rp.notCompiled) return DRC_T_NOT_COMPILE;
    if (selected && rp.selectionText) return DRC_T_SELECTION;
    if (rp.args.pos.rowKind >= kRowFirstData) {
        if (cell.columnKind >= 12 && cell.columnKind <= 14) return DRC_M_CHECK_FLAG;
        if (cell.columnKind == 9) return DRC_T_METHOD_CATEGORY;
    }
    return cell.style;
}

// The text of one cell, clipped to its text rectangle.
void DrawCellText(const RowPaint& rp, const NERowCell& cell, std::int64_t cellIndex, const UiRect& textRect,
                  bool selected, const UiRect& rowClip) {
    const int colour = CellTextColour(rp, cell, selected);
    const UiRect clip = Intersect(textRect, rowClip);
    if (clip.IsEmpty()) return;
    const int label = cell.textSource;
    if (label == kTrueLabel || label == kFalseLabel) {
        if (label == kTrueLabel && rp.ctx.glyphs)
            if (const CDeviceBitmap* strip = rp.ctx.glyphs->Get(rp.ctx.surface, NEGlyphs::kMaskStrip))
                DrawMaskGlyph(rp.ctx.surface, (textRect.left + textRect.right) / 2, (textRect.top + textRect.bottom) / 2,
                              kGlyphAlignCentre, kGlyphAlignCentre, rp.Colour(colour), *strip,
                              NEGlyphs::kCheck * kGlyphSize, kGlyphSize, kGlyphSize);
        return;
    }
    const bool own = label < 0;
    const WCHAR* shown = own ? cell.text.GetText() : GetCellLabelText(label);
    // Covers a label that has no text and an own text that is empty, so that nothing is set up for
    // a blank cell.
    if (!shown || (own && cell.runs.empty() && cell.text.GetLength() == 0)) return;
    StyledText text;
    text.Init(shown, std::char_traits<WCHAR>::length(shown), colour, kNoStyleColour);
    const bool caretCell = rp.view && rp.OnCaretRow() && rp.view->selection.caretCell == cellIndex;
    // The syntax runs are left out whenever one colour was chosen for the whole cell, as they
    // would overwrite it.
    if (own && !rp.print && !rp.notCompiled && !(selected && rp.selectionText))
        for (const NEStyledRun& run : cell.runs)
            text.SetRange(run.start, run.start + run.length, run.style, false, kNoStyleColour);
    if (own && caretCell && rp.setting.highlight_enclose_bracket)
        MarkEnclosingBrackets(text, rp.view->selection.caretChar);
    // Characters are marked only when both ends of the selection lie in this cell of this row. A
    // selection across cells is shown by the background of the attribute pair instead.
    if (own && caretCell && (rp.state == 1 || rp.state == 4) && rp.view->selection.anchorCell == cellIndex &&
        rp.view->selection.anchorRow == rp.args.pos.row)
        text.SetRange(rp.view->selection.anchorChar, rp.view->selection.caretChar,
                      rp.selectionText ? DRC_T_SELECTION : kNoStyleColour, false, DRC_B_SELECTION);
    if (own) ApplyHighlights(rp, text, cell.columnKind < kColumnLineText ? cell.columnKind : kColumnLineText);
    // While the caret is in a widened cell its text may be scrolled, so drawing starts at that
    // offset. The offset is held to the text's length in case the text is now shorter.
    const std::int64_t start =
        own && caretCell && IsWidened(cell.columnKind) ? std::min(rp.view->cellTextOffset, text.GetLength()) : 0;
    text.Draw(rp.Device(), start, textRect.left, textRect.top, 0, nullptr, &clip);
    text.Free();
}

// A declaration table row: header or data row with its cells and grid lines.
std::int32_t DrawTableRow(RowPaint& rp) {
    const NELayout& layout = rp.ctx.layout;
    const NERowDrawArgs& a = rp.args;
    const std::int64_t kind = a.pos.rowKind;
    const bool header = kind < kRowReturnValue;
    const std::int32_t gapX = layout.Scaled(rp.setting.cell_gap_width);
    const std::int32_t gapY = layout.Scaled(rp.setting.cell_gap_height);
    std::int32_t top = a.y;
    if (header) {
        const std::int32_t gap = GetTopGap(layout, rp.element, a.pos.index);
        FillRowBand(rp.ctx, a.mode, a.y, gap, a.clip, DRC_B_NORMAL);
        top += gap;
        // Headers show no caret line or partial selection. The state is cleared in the shared
        // RowPaint, so DrawAroundRow leaves the band out of the margins for them too.
        if (rp.state != 2) rp.state = 0;
    }
    const std::int32_t cellBottom = top + rp.lineHeight + 2 * gapY;
    const bool lastSubRow = a.pos.subRow + 1 == a.pos.groupRows;
    // The bottom line takes one pixel of its own. With a top of 100, a line height of 16 and a gap
    // of 2, the cells end at 120 and the row at 121; a row inside the group ends at 120 and leaves
    // the line to a later one.
    const std::int32_t bottom = cellBottom + (a.edge == 2 || lastSubRow ? 1 : 0);
    rp.textTop = top + gapY;
    const bool topLevel = !rp.element.GetParent() || rp.element.GetParent()->GetKind() == kPrgKindClass;
    const int border = topLevel ? DRC_SL_TOP_GRID_BORDER : DRC_SL_INNER_GRID_BORDER;
    const int attrLine = topLevel ? DRC_SL_TOP_ATTR_GRID_LINE : DRC_SL_INNER_ATTR_GRID_LINE;
    // The header colour is found by adding the row kind to the first header colour, so the header
    // colours must stay in the order of the row kinds.
    const int background = rp.state == 2 ? DRC_B_SELECTION
                           : header      ? int(kind + DRC_B_PACKAGE_GRID_HEADER)
                           : rp.state >= 3 ? DRC_B_CARET_LINE
                                           : DRC_B_GRID;
    const std::int32_t origin = a.mode == kPaintScreen ? rp.TextOrigin() : 0;
    rp.Fill(origin, top, rp.contentX, bottom, rp.state >= 3 ? DRC_B_CARET_LINE : DRC_B_NORMAL);
    const UiRect rowClip = a.mode == kPaintScreen ? Intersect(a.clip, UiRect{origin, a.clip.top, a.clip.right, a.clip.bottom})
                                                  : a.clip;
    std::int32_t left = rp.contentX;
    const bool holdsAttribute = HoldsAttribute(rp);
    const std::int64_t attrCount = rp.element.GetAttributeCount();
    bool first = true;
    for (std::size_t i = 0; i < rp.cells.size(); ++i) {
        const NERowCell& cell = rp.cells[i];
        const int column = cell.columnKind;
        const std::int32_t w = a.widths ? a.widths->widths[column] : 0;
        // A column without width takes no space: left does not move, and first stays set, so the
        // next visible column draws the table's left border.
        if (w <= 0) continue;
        const bool widened = a.mode == kPaintScreen && IsWidened(column);
        // With left 100, a width of 50 and a gap of 3, the right line is at 156, or 158 for a
        // widened column. The next cell starts one pixel past it.
        const std::int32_t right = left + w + 2 * gapX + (widened ? 2 : 0);
        const int cellColour = CellBackground(rp, column, std::int64_t(i), background);
        // Below the last attribute the name and value cells merge into one empty field: the line
        // between them is left out, and the fill is made one pixel wider to cover its place.
        const bool joined = column == kColumnAttributeName && !header && a.pos.subRow >= attrCount &&
                            !(rp.element.GetEditFlags() & PRG_EDIT_ONE_ROW);
        rp.Fill(left, top, right + (joined ? 1 : 0), cellBottom, cellColour);
        // Attribute rows of one element are divided by a line inside the cell. The last sub-row
        // has none, as its bottom border follows directly. In a widened cell the line stops at the
        // adjuster.
        if (IsAttributeColumn(column) && holdsAttribute && !lastSubRow)
            rp.Line(left, cellBottom - 1, widened ? right - 2 : right, cellBottom - 1, attrLine);
        if (first) rp.Line(left, top, left, bottom, border);
        if (!joined) rp.Line(right, top, right, bottom, border);
        if (widened)
            rp.Line(right - 2, top, right - 2, bottom,
                    HasFixedWidth(rp.element, column) ? DRC_SL_FIXED_ADJUSTER : border);
        // Data rows normally rely on the bottom line of the row above; a header and a row with
        // edge 0 draw their own top line.
        if (header || a.edge == 0) rp.Line(left, top, right + 1, top, border);
        if (bottom > cellBottom) {
            if (OpensFoldedRun(rp)) rp.Dotted(left, cellBottom, right + 1, cellBottom, DRC_DL_COLLAPSED_GRID_BOTTOM);
            else rp.Line(left, cellBottom, right + 1, cellBottom, border);
        }
        std::int32_t textX = left + gapX;
        if (first && header && rp.setting.draw_mark_bitmap && !rp.print && rp.ctx.glyphs) {
            const int icon = rp.element.GetOutlineIconIndex();
            if (icon >= 0)
                if (const CDeviceBitmap* icons = rp.ctx.glyphs->Get(rp.ctx.surface, NEGlyphs::kElementIcons)) {
                    const std::int32_t iy = rp.textTop + (rp.lineHeight - kGlyphSize) / 2;
                    rp.ctx.surface.DrawKeyedBitmap(*icons, icon * kGlyphSize,
                                                   UiRect{textX, iy, textX + kGlyphSize, iy + kGlyphSize});
                }
            // The text moves right even when the element has no icon or the bitmap could not be
            // had, which keeps the header texts aligned.
            textX += 20;
        }
        const bool selected = rp.state == 2 || (cellColour == DRC_B_SELECTION && IsAttributeColumn(column));
        DrawCellText(rp, cell, std::int64_t(i), UiRect{textX, rp.textTop, right - gapX, cellBottom - gapY}, selected,
                     rowClip);
        // Puts the row's clip back after the cell's text, which was drawn with a clip of its own,
        // so that the borders of the next cell are not cut to this one.
        if (a.mode == kPaintScreen) rp.ctx.surface.SetClipRect(rowClip);
        first = false;
        left = right + 1;
    }
    rp.Fill(left, top, a.clip.right, bottom, DRC_B_NORMAL);
    // Comes after the fills on both sides and of the cells, which would paint over the block
    // lines.
    DrawTableBlockLines(rp, top, bottom);
    if (a.outRightX) *a.outRightX = left;
    return bottom - a.y;
}

// --- around the content --------------------------------------------------------------------------------

void DrawMarkGlyph(const RowPaint& rp, int glyph) {
    if (!rp.ctx.glyphs) return;
    const CDeviceBitmap* strip = rp.ctx.glyphs->Get(rp.ctx.surface, NEGlyphs::kMarkGlyphs);
    if (!strip) return;
    const std::int32_t y = rp.textTop + (rp.lineHeight - kGlyphSize) / 2;
    // The glyph takes x 2 to 18 of the 20-pixel mark column and is centred on the text line: with
    // a line height of 20 it stands 2 pixels below textTop.
    rp.ctx.surface.DrawKeyedBitmap(*strip, glyph * kGlyphSize, UiRect{2, y, 2 + kGlyphSize, y + kGlyphSize});
}

// The fold glyph of the row's first sub-row, or -1.
int FoldGlyph(const RowPaint& rp) {
    const CPrgElement& e = rp.element;
    const std::int64_t kind = rp.args.pos.rowKind;
    const std::uint32_t flags = e.GetEditFlags();
    if (kind >= kRowFirstData && kind <= kRowLastData) {
        if (flags & PRG_EDIT_ONE_ROW) return NEGlyphs::kPlus;
        return e.GetAttributeCount() > 1 || e.HasMultiLineText() ? NEGlyphs::kMinus : -1;
    }
    if (kind == kRowStatement) {
        // The block comes first: a statement that has both operands and a block shows the button
        // for the block, whether or not the caret is on it.
        if (!IsParameterLine(e) && HasBlock(e)) return flags & PRG_EDIT_BLOCK_COLLAPSED ? NEGlyphs::kPlus : NEGlyphs::kMinus;
        const NEViewPaintState* view = rp.view;
        if (!view || !e.HasChildrenInGroup(0)) return -1;
        bool caretHere = view->caretElementId == e.GetId();
        // For a statement without a block the operands' button appears while the caret is on the
        // statement or on one of its direct operands; deeper operands are not searched. A caret
        // element id of 0 matches no operand.
        if (!caretHere && view->caretElementId) {
            CPrgElementGroup* operands = e.GetChildGroupIfAny(0);
            for (std::int64_t i = 0; operands && i < operands->GetCount() && !caretHere; ++i)
                caretHere = operands->GetAt(i)->GetId() == view->caretElementId;
        }
        if (!caretHere) return -1;
        return flags & PRG_EDIT_FOLDED ? NEGlyphs::kOutlinedPlus : NEGlyphs::kOutlinedMinus;
    }
    if (kind == 1 || kind == 5) {
        if (!e.HasChildrenInGroup(0) && !e.HasChildrenInGroup(1)) return -1;
        return flags & PRG_EDIT_FOLDED ? NEGlyphs::kPlus : NEGlyphs::kMinus;
    }
    if (kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 7) {
        const CPrgElementGroup* g = e.GetGroup();
        const std::int64_t next = rp.args.pos.index + 1;
        // A run button needs a next element of the same kind, so the last element of a run, and a
        // lone one, gets none.
        if (!g || next >= g->GetCount() || g->GetAt(next)->GetKind() != e.GetKind()) return -1;
        return flags & PRG_EDIT_RUN_COLLAPSED ? NEGlyphs::kOutlinedPlus : NEGlyphs::kMinus;
    }
    return -1;
}

// Margins, caret line through them, marks, line number, fold button and the separator above the row.
void DrawAroundRow(const RowPaint& rp, std::int32_t height) {
    const NERowDrawArgs& a = rp.args;
    const std::int64_t kind = a.pos.rowKind;
    const std::int32_t L = std::int32_t(rp.ctx.layout.metrics.lineNumberColWidth);
    if (a.mode == kPaintScreen) {
        // The row's content was drawn with a clip that starts at the text origin. The margins lie
        // left of it and could not be painted without this.
        rp.ctx.surface.ResetClip();
        // The background goes first, then the caret band and then the glyphs and number, because
        // each covers what lies under it.
        PaintMargins(rp.ctx, a.y, height, a.clip);
        if (rp.state == 3 || rp.state == 4) {
            // On a table row the band also takes in the cell gap under the text, so that it ends
            // level with the cells.
            const std::int32_t bandBottom =
                kind >= kRowComment ? rp.textTop + rp.lineHeight
                                    : rp.textTop + rp.lineHeight + rp.ctx.layout.Scaled(rp.setting.cell_gap_height);
            rp.Fill(0, rp.textTop, rp.TextOrigin(), bandBottom, DRC_B_CARET_LINE);
        }
        // Uses the same place as the bookmark. The bookmark is drawn later and therefore on top
        // when a row has both.
        if (kind == kRowStatement && rp.element.ContainsFlaggedStatement()) DrawMarkGlyph(rp, NEGlyphs::kEmbeddedLine);
        const bool firstSubRow = a.pos.subRow == 0;
        if (firstSubRow && kind >= kRowFirstData) {
            const CPrgElementMarkArray& marks = rp.element.GetMarks();
            for (std::int64_t i = 0; i < marks.GetCount(); ++i) {
                const CPrgElementMark* mark = marks.GetMarkAt(i);
                if (!*mark->GetName() && mark->GetKey() == kBookmarkMarkId) DrawMarkGlyph(rp, NEGlyphs::kBookmark);
            }
            const std::int64_t line = rp.element.GetOrdinal();
            // No number is drawn when the number column has no width or the element's ordinal is
            // below 1.
            if (L > 0 && line >= 1) {
                CWString digits;
                digits.AssignInt64(line);
                rp.ctx.surface.SelectFont(*rp.setting.GetNormalFont());
                // The number column runs from 20 to 20 + L; the rectangle ends 2 pixels before
                // that, which keeps the right-aligned digits off its edge.
                rp.ctx.surface.DrawTextRightEllipsis(UiRect{20, rp.textTop, L + 18, a.y + height}, digits.GetText(),
                                                     digits.GetLength(), rp.Colour(DRC_T_LINE_NUMBER));
            }
        }
        if (firstSubRow && rp.ctx.glyphs) {
            const int glyph = FoldGlyph(rp);
            if (glyph >= 0)
                if (const CDeviceBitmap* strip = rp.ctx.glyphs->Get(rp.ctx.surface, NEGlyphs::kMaskStrip))
                    DrawMaskGlyph(rp.ctx.surface, L + 26, rp.textTop + (rp.lineHeight - kGlyphSize) / 2,
                                  kGlyphAlignStart, kGlyphAlignStart, rp.Colour(DRC_M_PRG_LEFT_OPER_BUTTON), *strip,
                                  glyph * kGlyphSize, kGlyphSize, kGlyphSize);
        }
    }
    // Outside the screen test, so images and prints get the separators too. The line lies halfway
    // down the gap that the row's drawing left free above its content.
    if (kind < kRowReturnValue || kind == kRowComment) {
        const int colour = GetSeparatorColour(rp.ctx.layout, rp.element, a.pos.index);
        if (colour >= 0) {
            const std::int32_t gap = GetTopGap(rp.ctx.layout, rp.element, a.pos.index);
            const std::int32_t x0 = std::max(rp.contentX, 20);
            const std::int32_t x1 = a.xOffset + a.width - 2 * rp.Indent();
            if (x0 < x1) {
                if (colour == DRC_DL_METHOD_SEPARATOR) rp.Dotted(x0, a.y + gap / 2, x1, a.y + gap / 2, colour);
                else rp.Line(x0, a.y + gap / 2, x1, a.y + gap / 2, colour);
            }
        }
    }
}

}  // namespace

// On the screen the band starts at the text origin and leaves the margins to PaintMargins; an
// image has no margins and is filled from 0. The print palette fills nothing.
void FillRowBand(const NEPaintContext& context, int mode, std::int32_t y, std::int32_t height, const UiRect& clip,
                 int colour) {
    if (IsPrintPalette(mode)) return;
    const std::int32_t x0 = mode == kPaintScreen ? context.layout.TextOrigin() : 0;
    const UiRect r = Intersect(UiRect{x0, y, clip.right, y + height}, clip);
    if (r.IsEmpty()) return;
    context.surface.FillRect(r, context.layout.setting.GetColour(colour));
}

void PaintMargins(const NEPaintContext& context, std::int32_t y, std::int32_t height, const UiRect& clip) {
    const CNEDocSetting& setting = context.layout.setting;
    const std::int32_t L = std::int32_t(context.layout.metrics.lineNumberColWidth);
    const auto fill = [&](std::int32_t left, std::int32_t right, int colour) {
        const UiRect r = Intersect(UiRect{left, y, right, y + height}, clip);
        if (!r.IsEmpty()) context.surface.FillRect(r, setting.GetColour(colour));
    };
    // The three areas adjoin. With L at 40 the marks take 0 to 20, the numbers 20 to 60 and the
    // fold buttons 60 to 88; with L at 0 the last area starts directly at 20.
    fill(0, 20, DRC_B_LEFT_MARK_COL);
    if (L > 0) fill(20, 20 + L, DRC_B_LINE_NUMBER_COL);
    fill(20 + L, L + 48, DRC_B_NORMAL);
}

std::pair<std::int32_t, std::int32_t> BlockLineColumns(const NELayout& layout, const CPrgElement& statement,
                                                       std::int32_t xOffset) {
    // Every level below the statement starts one indent further right and its lines step back one indent
    // per level, so the statement's line stands where its own text starts: at that x on table rows and
    // kLineRowBlockLineX right of it on line rows. A pixel either side takes the line's smoothing.
    const std::int32_t x = GetElementIndent(layout, statement, nullptr, nullptr) + xOffset;
    // For a statement at x 100 the range is 99 to 114, which holds the line at 100 or 102 and an L
    // that reaches 112.
    return {x - 1, x + kLineRowBlockLineX + kBlockLineEndLength + 2};
}

std::int32_t DrawRow(const NEPaintContext& context, const NERowDrawArgs& args) {
    const CPrgElement* element = args.pos.element;
    if (!element) return 0;
    const CNEDocSetting& setting = context.layout.setting;
    const bool screen = args.mode == kPaintScreen;
    // The view is dropped outside the screen, which turns off selection, caret line, bracket marks
    // and highlights in images and prints at once, since each of them tests it.
    RowPaint rp{context, args, *element, setting, screen ? context.view : nullptr, IsPrintPalette(args.mode)};
    rp.lineHeight = context.layout.LineHeight();
    // Giving the not-compiled text the background's colour switches the effect off: the text keeps
    // its normal colours instead of vanishing, and the walk over the ancestors is saved.
    if (setting.GetColour(DRC_T_NOT_COMPILE) != setting.GetColour(DRC_B_NORMAL))
        rp.notCompiled = FailsCompileCondition(*element, context);
    rp.state = RowState(rp);
    BuildRowCells(args.pos, rp.cells, context.docKind, -1, true, context.reserved);
    rp.contentX = GetElementIndent(context.layout, *element, nullptr, nullptr) + args.xOffset + args.extraX;
    // The element's indent includes the margins, which images and prints do not have, so their
    // width is taken off again.
    if (!screen) rp.contentX -= context.layout.TextOrigin();
    if (args.outTextX) *args.outTextX = rp.contentX;
    if (rp.view) {
        const NEViewPaintState& v = *rp.view;
        rp.selectionText = setting.GetColour(DRC_T_SELECTION) != setting.GetColour(DRC_B_SELECTION);
        rp.findColour = setting.GetColour(DRC_T_FINDING_TEXT) != setting.GetColour(DRC_B_FINDING_TEXT);
        rp.findShown = setting.highlight_finding_text && v.findText && *v.findText;
        rp.wordShown = setting.highlight_dblclk_word &&
                       setting.GetColour(DRC_T_DBLCLK_WORD) != setting.GetColour(DRC_B_DBLCLK_WORD) &&
                       v.highlightedWord && *v.highlightedWord && args.pos.rowKind > 7;
    }
    // Keeps scrolled content out of the margins: with a negative xOffset contentX can lie left of
    // the text origin. DrawAroundRow lifts this clip again.
    if (screen)
        context.surface.SetClipRect(Intersect(args.clip, UiRect{context.layout.TextOrigin(), args.clip.top,
                                                                 std::max(args.clip.right, args.width), args.clip.bottom}));
    // DrawLineRow takes the first cell without a test, so a row that yields no cells gets an empty
    // one and is drawn as an empty line.
    if (rp.cells.empty()) rp.cells.emplace_back();
    const std::int32_t height = args.pos.rowKind >= kRowComment ? DrawLineRow(rp) : DrawTableRow(rp);
    // Must follow the row's own drawing, which supplies the height, sets textTop and may clear the
    // state.
    DrawAroundRow(rp, height);
    return height;
}

std::int64_t PaintRows(const NEPaintContext& context, const CNEPrgDocData& data, std::int64_t firstRow,
                       std::int32_t xOffset, std::int32_t clientWidth, const UiRect& clip) {
    if (clip.IsEmpty()) return 0;
    // The drawing surface and the measuring device each hold a font of their own, and widths and
    // heights agree with the drawn text only if both have the same one.
    context.surface.SelectFont(*context.layout.setting.GetNormalFont());
    context.layout.measure.SelectFont(*context.layout.setting.GetNormalFont());
    ElementRowPos pos;
    std::int32_t y = 0;
    std::int64_t drawn = 0;
    NEColumnWidths widths;
    // firstRow is drawn at y 0. If it is negative or past the end no row is drawn, and the whole
    // clip is painted as empty space below.
    bool more = firstRow >= 0 && data.FindRow(firstRow, pos);
    while (more && y < clip.bottom) {
        // A height is worked out only for rows that start above the clip; 0 means it was not
        // needed. The cached height is used when there is a cache and a fresh measurement
        // otherwise.
        const std::int32_t above = y >= clip.top ? 0
                                   : context.rowHeights ? context.rowHeights->Get(context.layout, clientWidth, pos, firstRow,
                                                                                  context.contentRevision, data.GetTotalRows())
                                                        : GetRowHeight(context.layout, clientWidth, pos);
        // With a clip from 50 and rows of 20, the rows at 0 and 20 are skipped and the one at 40
        // is drawn, as it ends at 60. The test for above > 0 matters for a row starting exactly at
        // the clip's top: its height was not measured, and it would be skipped without it.
        if (y + above <= clip.top && above > 0) {
            y += above;  // above the area to paint: measured, not drawn
        } else {
            NERowDrawArgs args;
            if (context.widthCache) {
                args.widths = &context.widthCache->Get(context.layout, pos, context.contentRevision);
            } else {
                ComputeColumnWidths(context.layout, pos, widths);
                args.widths = &widths;
            }
            args.xOffset = xOffset;
            args.y = y;
            args.width = clientWidth;
            args.pos = pos;
            args.clip = clip;
            // Drawn rows advance by the height DrawRow gives, skipped ones by the measured height.
            // The two must agree, or rows would shift depending on which part of the window is
            // repainted.
            y += DrawRow(context, args);
            ++drawn;
        }
        more = FindNextRow(pos);
    }
    // Below the last row the margins and the text area are cleared, so rows that were there before
    // do not remain visible.
    if (y < clip.bottom) {
        PaintMargins(context, y, clip.bottom - y, clip);
        FillRowBand(context, kPaintScreen, y, clip.bottom - y, clip, DRC_B_NORMAL);
    }
    // Counts the rows drawn; those merely measured above the clip are not included.
    return drawn;
}
