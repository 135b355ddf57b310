/*
 * Turns one located display row into the cells the editor draws. BuildRowCells takes the column
 * kinds of the row from GetRowColumns, sizes the cell vector to match and hands each column to the
 * line, header or data builder. A finished cell either names a fixed label through textSource,
 * which GetCellLabelText resolves, or has textSource -1 and carries its own text with styled runs.
 * SetLabel and SetOwnText each wipe what the other form left behind, so the same vector can be
 * filled again for another row.
 */
#include "editor/document/ne_row_cells.h"

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "editor/editor_text_metrics.h"
#include "editor/ne_colour_table.h"
#include "model/editor_text_helpers.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

// Label numbers (1-based positions in kNELabelTexts).
constexpr int Label(int position) { return position + 1; }
// Already 1-based, so these go to SetLabel as they are, without passing through Label().
constexpr int kTrue = 31, kFalse = 32;

// Indexed by header row kind 0-7, like the table below it; member and local constants share a
// style, hence the repeated entry.
const int kFirstHeaderStyle[8] = {
    DRC_T_PACKAGE_GRID_FIRST_COL_HEADER, DRC_T_CLASS_GRID_FIRST_COL_HEADER,
    DRC_T_CONST_GRID_FIRST_COL_HEADER,   DRC_T_CONST_GRID_FIRST_COL_HEADER,
    DRC_T_CLS_ELEMENT_GRID_FIRST_COL_HEADER, DRC_T_METHOD_GRID_FIRST_COL_HEADER,
    DRC_T_PARAM_GRID_FIRST_COL_HEADER,   DRC_T_LOCAL_VAR_GRID_FIRST_COL_HEADER};
const int kOtherHeaderStyle[8] = {
    DRC_T_PACKAGE_GRID_OTHER_COL_HEADER, DRC_T_CLASS_GRID_OTHER_COL_HEADER,
    DRC_T_CONST_GRID_OTHER_COL_HEADER,   DRC_T_CONST_GRID_OTHER_COL_HEADER,
    DRC_T_CLS_ELEMENT_GRID_OTHER_COL_HEADER, DRC_T_METHOD_GRID_OTHER_COL_HEADER,
    DRC_T_PARAM_GRID_OTHER_COL_HEADER,   DRC_T_LOCAL_VAR_GRID_OTHER_COL_HEADER};

// In a component the package, class and method tables take the label right after their usual one:
// the class table goes from position 2 to 3, which is label 4.
int NameCaption(int table, bool component) {
    static constexpr int kNames[8] = {0, 2, 9, 10, 12, 16, 21, 13};
    if (component && (table == 0 || table == 1 || table == 5)) return Label(kNames[table] + 1);
    return Label(kNames[table]);
}

// Column 0 is left out because its caption depends on the table. The -1 for a kind without caption
// is also the mark for own text, so such a cell stays blank.
int ColumnCaption(int column) {
    switch (column) {
        case 1: return Label(kLabelType);
        case 2: return Label(kLabelInitialValue);
        case 3: return Label(22);
        case 4: return Label(kLabelAttrName);
        case 5: return Label(kLabelAttrValue);
        case 6: return Label(kLabelRemark);
        case 9: return Label(kLabelCategory);
        case 12: return Label(kLabelPublic);
        case 13: return Label(kLabelStatic);
        case 14: return Label(15);
        default: return -1;
    }
}

// The second unit is read only when the first is a slash, so an empty text ends the test at its
// terminator.
bool StartsWithComment(const WCHAR* text) { return text[0] == u'/' && text[1] == u'/'; }

// Style of a value text: numbers, booleans, strings, else the fallback.
int ValueStyle(const WCHAR* text, int fallback) {
    const WCHAR c = text[0];
    const bool digit = c >= u'0' && c <= u'9';
    // A sign counts only with a digit behind it: "-5" gets the number style, "-x" the fallback.
    const bool signedDigit = (c == u'+' || c == u'-') && text[1] >= u'0' && text[1] <= u'9';
    if (digit || c == u'\'' || signedDigit) return DRC_T_NUMBER_IMM;
    // The boolean word must be the whole text; with anything after it the fallback applies.
    if ((c == u'真' || c == u'假') && !text[1]) return DRC_T_BOOL_IMM;
    if (c == u'"') return DRC_T_STRING_IMM;
    return fallback;
}

// With length 0 or less the text may be null: the cell ends up without text and runs but keeps its
// style. Otherwise a single run covers the full length.
void SetOwnText(NERowCell& cell, const WCHAR* text, std::int64_t length, int style) {
    cell.textSource = -1;
    cell.style = style;
    cell.text.Free();
    cell.runs.clear();
    if (length <= 0) return;
    cell.text.AssignN(text, length);
    cell.runs.push_back(NEStyledRun{0, length, style, 0});
}

void SetLabel(NERowCell& cell, int label, int style) {
    cell.textSource = label;
    cell.style = style;
    cell.text.Free();
    cell.runs.clear();
}

// Line n of a remark, its links as runs of their own.
void SetRemarkLine(NERowCell& cell, const WCHAR* remark, std::int64_t n) {
    std::int64_t length = 0;
    // A remark with fewer than n + 1 lines gives no line, and the cell stays blank.
    const WCHAR* line = FindTextLine(remark, n, &length);
    SetOwnText(cell, line, line ? length : 0, DRC_T_REMARK);
    if (cell.runs.empty()) return;
    // The run from SetOwnText spans the whole line, so it has to go before the comment colouring
    // supplies its own runs.
    cell.runs.clear();
    const WCHAR* text = cell.text.GetText();
    ColourCommentText(text, text + length, text, cell.runs);
}

int CategoryLabel(const CPrgElement& method) {
    switch (method.GetMethodType()) {
        case kPrgMethodPropertySetter: return Label(kLabelPropertySet);
        case kPrgMethodEventDefinition: return Label(kLabelDefineEvent);
        case kPrgMethodEventReceiver: return Label(kLabelReceiveEvent);
        case kPrgMethodPropertyGetter: return Label(kLabelPropertyGet);
        default: return Label(kLabelCategoryNormal);
    }
}

// The table number indexes the eight-entry style and caption arrays, so only row kinds 0-7 may
// come here.
void BuildHeaderCell(NERowCell& cell, int column, int table, bool first, bool component) {
    cell.columnKind = column;
    SetLabel(cell, column == 0 ? NameCaption(table, component) : ColumnCaption(column),
             first ? kFirstHeaderStyle[table] : kOtherHeaderStyle[table]);
}

void BuildDataCell(NERowCell& cell, int column, const ElementRowPos& pos) {
    const CPrgElement& e = *pos.element;
    const std::int64_t n = pos.subRow;
    const bool oneRow = (e.GetEditFlags() & PRG_EDIT_ONE_ROW) != 0;
    cell.columnKind = column;
    // Blanks the cell first, so that each plain return below leaves an empty cell rather than the
    // content of an earlier row.
    SetOwnText(cell, nullptr, 0, DRC_T_NORMAL);
    const bool attributeColumn = column == 4 || column == 5;
    const bool remarkColumn = column == 6 || column == 7;
    // From the second sub-row on, only attributes and remarks have something to show; names,
    // types, flags and inner captions appear on sub-row 0 alone.
    if (n > 0 && !attributeColumn && !remarkColumn) return;
    const WCHAR* text = kEmptyText;
    int style = DRC_T_NORMAL;
    switch (column) {
        case 0: {
            text = e.GetName();
            std::int64_t length = 0;
            const std::uint32_t hash = HashWideText(text, &length);
            if (!*text || StartsWithComment(text)) style = DRC_T_REMARK;
            else if (LookupLangTableEntryByKey(text, hash, 0, kLangTableSize - 1)) style = DRC_T_NORMAL_KEYWORD_NAME;
            else style = DRC_T_ELEMENT_DEFINE_NAME;
            break;
        }
        case 1:
            text = e.GetDataTypeText();
            style = DRC_T_DATA_TYPE_NAME;
            break;
        case 2:
            text = e.GetValueText();
            style = ValueStyle(text, DRC_T_NORMAL);
            break;
        // Only the class table has this column; there the value text is shown in the style of a
        // type name.
        case 3:
            text = e.GetValueText();
            style = DRC_T_DATA_TYPE_NAME;
            break;
        case 4:
        case 5: {
            // An element reduced to one row shows the hidden mark in the attribute name column,
            // and its attribute value cell stays blank.
            if (n == 0 && oneRow && e.GetAttributeCount() > 0) {
                if (column == 4) SetLabel(cell, Label(kLabelHidden), DRC_T_HIDDEN_MARK);
                return;
            }
            // Remark lines can still give a one-row element further sub-rows; without the second
            // test, attribute 1 would appear on sub-row 1.
            const CPrgAttribute* attribute = n < e.GetAttributeCount() && !(oneRow && n > 0) ? e.GetAttributeAt(n) : nullptr;
            if (!attribute) return;
            const WCHAR* name = attribute->GetName();
            // Judged by the name for both columns, so the value beside an empty or commented-out
            // name is drawn as a remark too.
            const bool remarked = !*name || StartsWithComment(name);
            text = column == 4 ? name : attribute->GetValue();
            if (remarked) style = DRC_T_REMARK;
            else if (column == 4) style = DRC_T_ATTR_GRID_PROP_NAME;
            else if (!*text) style = DRC_T_ATTR_GRID_PROP_VALUE;
            else if (std::u16string_view(text) == u"空对象") style = DRC_T_NORMAL_KEYWORD_NAME;
            else style = ValueStyle(text, DRC_T_ATTR_GRID_PROP_VALUE);
            break;
        }
        case 6:
        case 7: {
            const WCHAR* remark = GetRowRemarkText(pos);
            // Only the element's own remark is replaced by the label; a return remark (column 7)
            // goes on to show its lines.
            if (column == 6 && n == 0 && oneRow && e.HasMultiLineText()) {
                SetLabel(cell, Label(kLabelMultiLineRemark), DRC_T_HIDDEN_MARK);
                return;
            }
            SetRemarkLine(cell, remark, n);
            return;
        }
        case 9:
            SetLabel(cell, CategoryLabel(e), DRC_T_NORMAL_KEYWORD_NAME);
            return;
        case 10:
            SetLabel(cell, Label(kLabelReturnType), DRC_T_GRID_INNER_HEADER);
            return;
        case 11:
            SetLabel(cell, Label(kLabelReturnRemark), DRC_T_GRID_INNER_HEADER);
            return;
        case 12:
        case 13:
        case 14: {
            const std::uint32_t bit = column == 12 ? PRG_MOD_PUBLIC : column == 13 ? PRG_MOD_STATIC : PRG_MOD_REFERENCE;
            SetLabel(cell, (e.GetModifiers() & bit) ? kTrue : kFalse, DRC_T_BOOL_IMM);
            return;
        }
        default:
            return;
    }
    // Reached only by the cases that break with a text and a style. An empty text gives length 0,
    // hence a blank cell that still has its style.
    std::int64_t length = 0;
    while (text[length]) ++length;
    SetOwnText(cell, text, length, style);
}

}  // namespace

const WCHAR* GetCellLabelText(int textSource) {
    return textSource >= 1 && textSource <= kNELabelCount ? kNELabelTexts[textSource - 1] : nullptr;
}

void BuildRowCells(const ElementRowPos& pos, std::vector<NERowCell>& cells, int docKind, int onlyCell,
                   bool coloured, const NEReservedWord* reserved) {
    int count = 0;
    // Without an element the count stays 0 and the resize below empties the vector.
    const int* columns = pos.element ? GetRowColumns(pos.rowKind, &count) : nullptr;
    cells.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Skipped cells keep what they held, so one cell can be refreshed in place; an onlyCell
        // beyond the last column fills nothing.
        if (onlyCell >= 0 && i != onlyCell) continue;
        NERowCell& cell = cells[std::size_t(i)];
        // Kinds 17 and 18 are line rows, those below 8 are headers, and the remaining 8-16 are
        // return-value and data rows. A method's header is kind 5 and its data rows are kind 14.
        if (pos.rowKind >= kRowComment) BuildLineCell(*pos.element, cell, coloured, reserved);
        else if (pos.rowKind < kRowReturnValue)
            BuildHeaderCell(cell, columns[i], int(pos.rowKind), i == 0, docKind == kPrgDocKindComponent);
        else BuildDataCell(cell, columns[i], pos);
    }
}
