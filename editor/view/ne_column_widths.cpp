/*
 * Works out the column widths of a table from its captions, the texts of its elements and the
 * widths set by the user. GetColumnWidthKey names the one element that stands for the table, so
 * its rows share a result; ComputeColumnWidths gathers the elements, sets minimums, raises them by
 * content and then derives the dependent columns. GetTableWidth adds up the columns a given row
 * kind uses. The order matters, because the derived columns copy values that must be final.
 */
#include "editor/view/ne_column_widths.h"

#include <algorithm>
#include <vector>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_undo_records.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/ne_row_layout.h"
#include "model/prg_element.h"

namespace {

// Any field other than the initial value's names the attribute value's width.
constexpr std::int32_t kAttributeValueField = kUndoWidthInitialValue + 1;
// Indexed by the table kind; gives the caption label that sets the least width of the name column.
constexpr int kNameCaption[8] = {0, 2, 9, 10, 12, 16, 21, 13};

// The fold state of a run is kept on its first element only, so callers must pass that one.
bool IsRunFolded(const CPrgElement& first) { return (first.GetEditFlags() & PRG_EDIT_RUN_COLLAPSED) != 0; }

// The first element of the run of same-kind siblings that holds the element.
const CPrgElement* RunStart(const CPrgElement& element) {
    const CPrgElementGroup* group = element.GetGroup();
    std::int64_t i = element.GetIndexInGroup();
    while (i > 0 && group->GetAt(i - 1)->GetKind() == element.GetKind()) --i;
    return group->GetAt(i);
}

// The elements of a run from its first one (only that one when the run is folded).
void AppendRun(const CPrgElement& first, std::vector<const CPrgElement*>& out) {
    const CPrgElementGroup* group = first.GetGroup();
    const std::int64_t n = group->GetCount();
    for (std::int64_t i = first.GetIndexInGroup(); i < n && group->GetAt(i)->GetKind() == first.GetKind(); ++i) {
        out.push_back(group->GetAt(i));
        // Tested after the push, so a folded run still gives its first element.
        if (IsRunFolded(first)) break;
    }
}

class CWidthPass {
public:
    CWidthPass(const NELayout& layout, NEColumnWidths& out) : m_layout(layout), m_out(out) {}

    // A negative length means the text ends at a zero, which is then searched for.
    std::int32_t Width(const WCHAR* text, std::int64_t n = -1) {
        if (n < 0) {
            n = 0;
            while (text[n]) ++n;
        }
        return MeasureTextWidth(m_layout.measure, text, n);
    }
    // The widest line (ending at CR or LF) of a text.
    std::int32_t WidestLine(const WCHAR* text) {
        std::int32_t widest = 0;
        // The break is skipped one character at a time, so CR LF yields an extra piece of length 0
        // between the two.
        for (const WCHAR* p = text;;) {
            const WCHAR* e = p;
            while (*e && *e != u'\r' && *e != u'\n') ++e;
            widest = std::max(widest, Width(p, e - p));
            if (!*e) return widest;
            p = e + 1;
        }
    }
    // Columns only grow here, which is why the caption minimums have to be set before any content
    // is measured.
    void Raise(int column, std::int32_t width) { m_out.widths[column] = std::max(m_out.widths[column], width); }

private:
    const NELayout& m_layout;
    NEColumnWidths& m_out;
};

}  // namespace

// Parameters lead to their parent, so a method and its parameters share one set of widths. Other
// constants and variables lead to the first sibling of their run; other kinds stand for
// themselves.
const CPrgElement* GetColumnWidthKey(const ElementRowPos& pos) {
    if (!pos.element || pos.rowKind >= kRowComment) return nullptr;
    const CPrgElement& e = *pos.element;
    switch (e.GetKind()) {
        case kPrgKindConstant:
        case kPrgKindVariable:
            if (e.GetMemberCategory() == kPrgCatParameter) return e.GetParent();
            return RunStart(e);
        default:
            return &e;
    }
}

void ComputeColumnWidths(const NELayout& layout, const ElementRowPos& pos, NEColumnWidths& out) {
    const CPrgElement* key = GetColumnWidthKey(pos);
    // Widths already computed for this key are left as they are. To measure again after a change,
    // the caller must first reset out, as the width cache does.
    if (!key || key == out.key) return;
    out = NEColumnWidths{};
    out.key = key;
    std::vector<const CPrgElement*> elements;
    const bool methodTable = key->GetKind() == kPrgKindMethod;
    if (methodTable) {
        elements.push_back(key);
        const CPrgElementGroup* parameters = key->GetChildGroupIfAny(0);
        if (parameters && !parameters->IsEmpty()) AppendRun(*parameters->GetAt(0), elements);
    } else if (key->GetKind() == kPrgKindConstant || key->GetKind() == kPrgKindVariable) {
        AppendRun(*key, elements);
    } else {
        elements.push_back(key);
    }

    const CNEDocSetting& setting = layout.setting;
    const EditorTextMetrics& m = layout.metrics;
    const std::int64_t* label = m.labelWidths;
    const std::int32_t gap = layout.Scaled(setting.cell_gap_width);
    const std::int32_t cap = ScaleLayoutValue(setting.max_adjusting_col_width, layout.scale, kNEColumnScaleCap);
    const int table = GetTableKind(*key);
    std::int32_t* w = out.widths;
    CWidthPass pass(layout, out);

    // Minimums: the captions, raised as the metrics already did.
    w[kColumnName] = std::int32_t(methodTable ? m.methodNameColWidth : label[kNameCaption[table]]);
    // Added to the caption minimum, not to the names: a caption of 40 starts the column at 60, and
    // a name 55 wide leaves it there.
    if (setting.draw_mark_bitmap) w[kColumnName] += 20;
    w[kColumnDataType] = std::int32_t(methodTable ? std::max(label[kLabelType], m.flagColsWidth) : label[kLabelType]);
    w[kColumnInitialValue] = std::int32_t(label[kLabelInitialValue]);
    w[3] = std::int32_t(label[22]);
    w[kColumnAttributeName] = std::int32_t(label[kLabelAttrName]);
    // Held back until the end, because user widths and content are weighed against each other
    // before this minimum applies.
    const std::int32_t attrValueMin = std::int32_t(methodTable ? m.attrValueWidth : label[kLabelAttrValue]);
    w[kColumnRemark] = std::int32_t(label[kLabelRemark]);
    w[9] = std::int32_t(m.categoryColWidth);
    w[12] = std::int32_t(label[kLabelPublic]);
    w[13] = std::int32_t(label[kLabelStatic]);
    w[14] = std::int32_t(label[15]);

    std::int32_t userInitial = -1, userAttribute = -1, initialContent = 0, attributeContent = 0;
    // User widths are stored in 1/65535 of the widest character, so they follow the font. With a
    // character width of 10, a stored 655350 gives 100. The result never exceeds cap, and -1 means
    // none was set.
    auto userWidth = [&](const CPrgElement& e, std::int32_t field) {
        const std::int32_t stored = CNEPrgDocData::GetUserColumnWidth(e, field);
        if (stored <= 0) return -1;
        return std::clamp<std::int32_t>(std::int32_t(double(stored) / 65535.0 * double(m.maxCharWidth)), 0, cap);
    };
    for (const CPrgElement* e : elements) {
        const int kind = e->GetKind();
        // An element collapsed to one row shows no attributes, so they must not widen the table.
        const bool attributesShown = !(e->GetEditFlags() & PRG_EDIT_ONE_ROW);
        pass.Raise(kColumnName, pass.Width(e->GetName()) + (kind == kPrgKindClass ? 26 : 0));
        if (IsPrgTypedKind(kind))
            pass.Raise(kColumnDataType, pass.Width(e->GetDataTypeText()) + (kind == kPrgKindVariable ? 26 : 0));
        if (kind == kPrgKindClass) pass.Raise(3, pass.Width(e->GetValueText()));
        if (e->IsConstOrNonParamVar()) initialContent = std::max(initialContent, pass.Width(e->GetValueText()) + 26);
        if (attributesShown) {
            for (std::int64_t i = 0, n = e->GetAttributeCount(); i < n; ++i) {
                pass.Raise(kColumnAttributeName, pass.Width(e->GetAttributeAt(i)->GetName()));
                attributeContent = std::max(attributeContent, pass.Width(e->GetAttributeAt(i)->GetValue()) + 26);
            }
        }
        // A collapsed element with a multi-line text is left out of the remark width; a
        // single-line text still counts.
        if (!(e->GetEditFlags() & PRG_EDIT_ONE_ROW) || !e->HasMultiLineText())
            pass.Raise(kColumnRemark, pass.WidestLine(e->GetLineText()));
        // The value text of an unfolded method is measured for the remark column as well.
        if (kind == kPrgKindMethod && !(e->GetEditFlags() & PRG_EDIT_FOLDED))
            pass.Raise(kColumnRemark, pass.WidestLine(e->GetValueText()));
        // The columns are shared, so the widest user width among the elements wins.
        userInitial = std::max(userInitial, userWidth(*e, kUndoWidthInitialValue));
        userAttribute = std::max(userAttribute, userWidth(*e, kAttributeValueField));
    }
    // A user width replaces the content width, even a larger one, but not the caption minimum.
    // With caption 60, cap 300 and content 500, no user width gives 300, a user width of 120 gives
    // 120, and one of 20 gives 60.
    pass.Raise(kColumnInitialValue, userInitial >= 0 ? userInitial : std::min(initialContent, cap));
    w[kColumnAttributeValue] = std::max(attrValueMin, userAttribute >= 0 ? userAttribute : std::min(attributeContent, cap));
    // Widens column 13 so that it, the public and category columns, four gaps and 2 add up to the
    // data type width. With type 200, gap 3, public 30 and category 40 it becomes 116. This has to
    // follow the loop, which may still raise the type column.
    if (methodTable && !(key->GetEditFlags() & PRG_EDIT_FOLDED))
        w[13] = std::max<std::int32_t>(w[13], w[kColumnDataType] - 4 * gap - std::int32_t(label[kLabelPublic]) -
                                                  std::int32_t(m.categoryColWidth) - 2);
    w[kColumnReturnRemark] = w[kColumnRemark];
    w[10] = w[kColumnName];
    // Spans an attribute's name and value together: 80 and 120 with a gap of 3 give 207.
    w[11] = w[kColumnAttributeName] + w[kColumnAttributeValue] + 2 * gap + 1;
}

std::int32_t GetTableWidth(const NELayout& layout, const ElementRowPos& pos, const NEColumnWidths& widths) {
    if (!pos.element) return 0;
    const std::int32_t gap = layout.Scaled(layout.setting.cell_gap_width);
    // Starts from the indent relative to the text origin, so a nested element's table counts its
    // indent as width.
    std::int32_t width = GetElementIndent(layout, *pos.element, nullptr, nullptr) - layout.TextOrigin();
    int count = 0;
    const int* columns = GetRowColumns(pos.rowKind, &count);
    for (int i = 0; i < count; ++i) {
        const int column = columns[i];
        const std::int32_t w = widths.widths[column];
        // A column without a width takes no gaps either. With a gap of 3, a column of 50 adds 58,
        // or 60 when it is one of the three with 2 extra.
        if (w <= 0) continue;
        width += w + 2 * gap + 2;
        if (column == kColumnInitialValue || column == kColumnAttributeValue || column == 11) width += 2;
    }
    return width;
}
