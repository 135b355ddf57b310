// Pasting: the clipboard's clip or text into the editor, program text read as a fragment, and the
// placement of pasted elements by where the caret stands (in a method, in a class, at the top level).
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "base/text_escape.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_clip_data.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/forms/text_form_reader.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/owner_interfaces.h"
#include "ui/clipboard_data.h"
#include "plugin_api/function_processor.h"

namespace {

bool HasAncestorOfKind(const CPrgElement& element, int kind) {
    for (const CPrgElement* e = element.GetParent(); e; e = e->GetParent())
        if (e->GetKind() == kind) return true;
    return false;
}

// The element or its ancestor whose parent is owner (a null owner: its top-level ancestor).
CPrgElement* MemberUnder(CPrgElement& element, const CPrgElement* owner) {
    CPrgElement* e = &element;
    while (e && e->GetParent() != owner) e = e->GetParent();
    return e;
}

CPrgElement* NearestOfKind(CPrgElement& element, int kind) {
    CPrgElement* e = element.GetParent();
    while (e && e->GetKind() != kind) e = e->GetParent();
    return e;
}

// The pasted elements still to place, in order, and where the caret is to go.
struct Placement {
    std::vector<CPrgElement*> left;
    CPrgElement* caretTo = nullptr;
};

}  // namespace

// --- the commands ---------------------------------------------------------------------------------

bool CNEPrgViewerWnd::CopySelection() {
    ViewSelection selection = m_selection;
    if (selection.IsEmpty()) selection.rowMode = true;
    CMMem bytes;
    CWString text;
    if (!BuildClipData(*this, selection, bytes, text) || bytes.GetSize() == 0) return false;
    return SetClipboardDataAndText(kClipFormatName, bytes.GetData(), bytes.GetSize(), text.GetText());
}

bool CNEPrgViewerWnd::PasteFromClipboard(CQDocCommandState* state, bool escaped, bool programOnly) {
    const bool refused = m_data.IsEditRefused(GetNEPluginOwner());
    if (state) {
        const bool offered = (!escaped && !programOnly && IsClipboardFormatOffered(kClipFormatName)) ||
                             IsClipboardFormatOffered(nullptr);
        state->flags = !refused && offered ? 0 : kCommandStateDisabled;
        return true;
    }
    CMMem bytes;
    CWString text;
    const ClipboardContent got = GetClipboardDataOrText(escaped ? nullptr : kClipFormatName, bytes, text);
    if (got == kClipboardNothing) return false;
    if (got == kClipboardText && text.IsEmpty()) return false;
    if (got == kClipboardText && escaped) {
        CMMem buffer;
        const WCHAR* begin = text.GetText();
        const CWString escapedText(EscapeCText(begin, begin + text.GetLength(), buffer));
        return RunEditFrame([&] { InsertTextAt(Caret(), escapedText.GetText(), -1); });
    }
    if (got == kClipboardText)
        return RunEditFrame([&] { InsertTextAt(Caret(), text.GetText(), programOnly ? -3 : -2); });
    return RunEditFrame(
        [&] { InsertTextAt(Caret(), reinterpret_cast<const WCHAR*>(bytes.GetData()), bytes.GetSize()); });
}

// --- reading what was pasted --------------------------------------------------------------------

void CNEPrgViewerWnd::InsertClipDataAt(const RowPos& position, const void* bytes, std::int64_t length) {
    NEClipContent content;
    if (!ReadClipData(bytes, length, content)) return;  // a malformed or foreign clip inserts nothing
    InsertClipContentAt(position, content);
}

bool CNEPrgViewerWnd::InsertProgramTextAt(const RowPos& position, const WCHAR* text, bool programOnly) {
    NEClipContent content;
    CPrgDocData scratch(1);
    CWString report;
    const bool taken = ReadProgramTextFragment(scratch, text, &report);
    if (!taken && programOnly) {
        if (IComPluginOwner* host = GetNEPluginOwner()) {
            host->ActivateOutputTab(1, 1);
            host->AddOutputMessage(nullptr, nullptr, 1, kOutputInfo, u"\a待粘贴文本程序格式错误:", 0, 0, 0, nullptr);
            host->AddOutputMessage(nullptr, nullptr, 1, kOutputInfo, report.GetText(), 0, 0, 0, nullptr);
        }
        return true;
    }
    if (!taken) return false;
    content.TakeElementsOf(scratch.GetTopGroup());
    InsertClipContentAt(position, content);
    return true;
}

// --- placing -----------------------------------------------------------------------------------

namespace {

// A placed element starts afresh: no stored column widths or layout words. Words that are zero already
// are left alone, so that an element without editing information stays without the room for it.
void ClearEditInfo(CPrgElement& element) {
    const std::uint32_t* words = std::as_const(element).GetEditInfo();
    if (std::all_of(words, words + kPrgEditInfoWords, [](std::uint32_t word) { return word == 0; })) return;
    std::fill_n(element.GetEditInfo(), kPrgEditInfoWords, 0u);
}

// Afresh, with an insertion record.
void Placed(CNEPrgDocData& data, CPrgElement& element, std::int64_t index) {
    ClearEditInfo(element);
    data.LogElementInserted(element, index);
}

// Moves a pasted element into the group at the index (new ids), or makes a new element of newKind there
// when newKind is not -1; prepare runs before the insertion is recorded.
CPrgElement* MoveIn(CNEPrgDocData& data, CPrgElement& pasted, CPrgElementGroup& group, std::int64_t index,
                    int newKind = -1, const std::function<void(CPrgElement&)>& prepare = nullptr) {
    CPrgElement* e = nullptr;
    if (newKind >= 0) {
        e = group.InsertNewElement(newKind, index);
    } else {
        CPrgElementGroup& from = *pasted.GetGroup();
        e = from.MoveElementToGroup(from.IndexOf(&pasted), &group, index);
    }
    if (!e) return nullptr;
    if (prepare) prepare(*e);
    Placed(data, *e, index);
    return e;
}

// How many of the elements from first (before end) are not text lines and follow each other in one group.
std::size_t SiblingRunLength(const std::vector<CPrgElement*>& elements, std::size_t first, std::size_t end) {
    const CPrgElementGroup& from = *elements[first]->GetGroup();
    const std::int64_t at = from.IndexOf(elements[first]);
    std::size_t n = 1;
    while (first + n < end && elements[first + n]->GetKind() != kPrgKindTextLine &&
           at + std::int64_t(n) < from.GetCount() && from.GetAt(at + std::int64_t(n)) == elements[first + n])
        ++n;
    return n;
}

// Moves a run of sibling elements into the group at the index at once, each recorded as inserted; the last.
CPrgElement* MoveRunIn(CNEPrgDocData& data, CPrgElement* const* run, std::size_t count, CPrgElementGroup& group,
                       std::int64_t index) {
    CPrgElementGroup& from = *run[0]->GetGroup();
    if (!from.MoveElementsToGroup(from.IndexOf(run[0]), std::int64_t(count), &group, index)) return nullptr;
    for (std::size_t k = 0; k < count; ++k) ClearEditInfo(*run[k]);
    data.LogRunInserted(group, index, std::int64_t(count));
    return run[count - 1];
}

// The statement's rendered text followed, depth first, by those of its block.
void CollectStatementTexts(const CPrgElement& statement, std::vector<std::u16string>& texts) {
    CWString scratch;
    texts.emplace_back(GetCellText(statement, kCellLine, 0, scratch));
    if (const CPrgElementGroup* block = statement.GetChildGroupIfAny(1))
        for (std::int64_t i = 0; i < block->GetCount(); ++i) CollectStatementTexts(*block->GetAt(i), texts);
}

// Places text lines holding a pasted statement's texts at the index; returns the index after them.
std::int64_t PlaceStatementAsLines(CNEPrgDocData& data, CPrgElement& statement, CPrgElementGroup& group,
                                   std::int64_t index, CPrgElement*& last) {
    std::vector<std::u16string> texts;
    CollectStatementTexts(statement, texts);
    for (const std::u16string& text : texts) {
        CPrgElement* line = group.InsertNewElement(kPrgKindTextLine, index);
        line->SetLineText(text.c_str());
        Placed(data, *line, index++);
        last = line;
    }
    return index;
}

// The caret goes after the placed run: to what follows the last placed element, else to that element.
CPrgElement* FollowerOf(CPrgElement* last) {
    if (!last) return nullptr;
    CPrgElement* next = FindNextShownElement(*last, last->GetGroup()->IndexOf(last));
    return next ? next : last;
}

// Inside a method: the longest fitting run from the chosen end goes into the anchor's group.
void PlaceInMethod(CNEPrgDocData& data, CPrgElement* anchor, bool after, Placement& p) {
    while (anchor && !p.left.empty()) {
        CPrgElementGroup& group = *anchor->GetGroup();
        const CPrgElement* parent = group.GetParent();
        const bool parameters = parent && parent->GetKind() == kPrgKindMethod && group.GetIndexInParent() == 0;
        const auto fits = [&](const CPrgElement* e) {
            const int kind = e->GetKind();
            if (kind == kPrgKindTextLine) return true;
            if (parameters) return kind == anchor->GetKind();
            return kind == kPrgKindStatement || kind == kPrgKindConstant || kind == kPrgKindVariable;
        };
        std::size_t first = 0, end = p.left.size();
        if (after) {
            end = 0;
            while (end < p.left.size() && fits(p.left[end])) ++end;
        } else {
            first = end;
            while (first > 0 && fits(p.left[first - 1])) --first;
        }
        std::int64_t index = group.IndexOf(anchor) + (after ? 1 : 0);
        CPrgElement* last = nullptr;
        for (std::size_t i = first; i < end; ++i) {
            CPrgElement& e = *p.left[i];
            if (e.GetKind() != kPrgKindTextLine && !parameters) {
                const std::size_t count = SiblingRunLength(p.left, i, end);
                last = MoveRunIn(data, p.left.data() + i, count, group, index);
                index += std::int64_t(count);
                i += count - 1;
                continue;
            }
            if (e.GetKind() == kPrgKindTextLine && parameters) {
                last = MoveIn(data, e, group, index, anchor->GetKind());
            } else if (e.GetKind() == kPrgKindTextLine) {
                const CWString text(e.GetLineText());
                last = MoveIn(data, e, group, index, kPrgKindStatement,
                              [&](CPrgElement& statement) { WriteCellText(statement, kCellLine, 0, text.GetText()); });
            } else {
                last = MoveIn(data, e, group, index, -1, [](CPrgElement& parameter) {
                    parameter.SetValueText(u"");
                    parameter.SetModifiers(parameter.GetModifiers() & ~(PRG_MOD_PUBLIC | PRG_MOD_STATIC | PRG_MOD_REFERENCE));
                });
            }
            ++index;
        }
        p.left.erase(p.left.begin() + std::ptrdiff_t(first), p.left.begin() + std::ptrdiff_t(end));
        if (last) p.caretTo = FollowerOf(last);
        // From a statement's argument lines the next pass stands at the outermost such statement.
        CPrgElement* outer = nullptr;
        for (CPrgElement* e = anchor; e->GetKind() == kPrgKindStatement && e->GetGroup()->GetIndexInParent() == 0 &&
                                      e->GetParent() && e->GetParent()->GetKind() == kPrgKindStatement;
             e = e->GetParent())
            outer = e->GetParent();
        anchor = outer;
    }
}

// Inside a class: members go beside the member that holds the anchor; packages and classes wait.
void PlaceInClass(CNEPrgDocData& data, CPrgElement& anchor, bool partialFirst, Placement& p) {
    CPrgElement* owner = NearestOfKind(anchor, kPrgKindClass);
    CPrgElement* reference = MemberUnder(anchor, owner);
    CPrgElementGroup& group = *reference->GetGroup();
    const bool before = !partialFirst && reference == &anchor;
    std::int64_t index = group.IndexOf(reference) + (before ? 0 : 1);
    CPrgElement* last = nullptr;
    std::vector<CPrgElement*> waiting;
    for (CPrgElement* e : p.left) {
        const int kind = e->GetKind();
        if (kind == kPrgKindPackage || kind == kPrgKindClass) {
            waiting.push_back(e);
        } else if (kind == kPrgKindStatement) {
            index = PlaceStatementAsLines(data, *e, group, index, last);
        } else {
            last = MoveIn(data, *e, group, index++);
        }
    }
    p.left.swap(waiting);
    if (last) p.caretTo = before ? FollowerOf(last) : last;
}

// The document's own package takes the pasted package's content and its two fold bits.
bool MergePackage(CNEPrgDocData& data, CPrgElement& pasted) {
    CPrgElementGroup& top = data.GetTopGroup();
    if (top.IsEmpty() || top.GetAt(0)->GetKind() != kPrgKindPackage) return false;
    CPrgElement& package = *top.GetAt(0);
    CMMem snapshot;
    data.SnapshotElement(package, snapshot);
    package.AssignRecordFrom(&pasted);
    constexpr std::uint32_t kFoldBits = PRG_EDIT_FOLDED | PRG_EDIT_ONE_ROW;
    package.SetEditFlags((package.GetEditFlags() & ~kFoldBits) | (pasted.GetEditFlags() & kFoldBits));
    data.LogElementChange(package, snapshot, false);
    return true;
}

// At the top level: beside the anchor's top-level element; declarations into it when it is a class.
void PlaceAtTopLevel(CNEPrgDocData& data, CPrgElement& anchor, bool partialFirst, Placement& p) {
    CPrgElement* reference = MemberUnder(anchor, nullptr);
    CPrgElementGroup& top = data.GetTopGroup();
    const std::int64_t referenceIndex = top.IndexOf(reference);
    const bool before = reference == &anchor && !partialFirst &&
                        !(reference->GetKind() == kPrgKindPackage && referenceIndex == 0);
    std::int64_t index = referenceIndex + (before ? 0 : 1);
    const bool intoClass = reference->GetKind() == kPrgKindClass;
    std::int64_t memberIndex = 0;
    CPrgElement* last = nullptr;
    bool merged = false;
    for (CPrgElement* e : p.left) {
        switch (e->GetKind()) {
            case kPrgKindPackage: merged = MergePackage(data, *e) || merged; break;
            case kPrgKindStatement: index = PlaceStatementAsLines(data, *e, top, index, last); break;
            case kPrgKindTextLine:
            case kPrgKindClass: last = MoveIn(data, *e, top, index++); break;
            default:
                if (intoClass) MoveIn(data, *e, *reference->GetChildGroup(1), memberIndex++);
                break;
        }
    }
    if (intoClass) reference->ReleaseEmptyChildGroup(1);
    p.left.clear();
    if (last) p.caretTo = before ? FollowerOf(last) : last;
    else if (merged && !p.caretTo) p.caretTo = top.GetAt(0);
}

}  // namespace

void CNEPrgViewerWnd::InsertClipContentAt(const RowPos& position, NEClipContent& content) {
    ElementRowPos pos;
    if (!m_data.FindRow(position.row, pos)) return;
    CPrgElement* anchor = pos.element;
    m_editedRows.known = false;
    RowPos caretRow{-1, 0, 0};
    if (content.contentKind == kClipContentAttributes && pos.rowKind >= kRowFirstData && pos.rowKind <= kRowLastData) {
        // Records go in at the sub-row; the caret follows them.
        CPrgElement& holder = content.AttributeHolder();
        const std::int64_t count = holder.GetAttributeCount();
        CMMem snapshot;
        m_data.SnapshotElement(*anchor, snapshot);
        while (anchor->GetAttributeCount() < pos.subRow) anchor->AppendAttributes(1);
        anchor->InsertAttributes(pos.subRow, count);
        for (std::int64_t i = 0; i < count; ++i) anchor->GetAttributeAt(pos.subRow + i)->CopyFrom(*holder.GetAttributeAt(i));
        anchor->SetEditFlags(anchor->GetEditFlags() & ~PRG_EDIT_ONE_ROW);
        m_data.LogElementChange(*anchor, snapshot, false);
        if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
        const std::int64_t firstRow = GetFirstDataRow(*anchor);
        caretRow = RowPos{firstRow + std::min(pos.subRow + count, GetDataRowCount(*anchor) - 1), 0, 0};
    }
    if (content.contentKind == kClipContentText && !content.text.IsEmpty()) InsertTextAt(position, content.text.GetText(), -1);

    Placement p;
    CPrgElementGroup& pasted = content.Elements();
    for (std::int64_t i = 0; i < pasted.GetCount(); ++i) p.left.push_back(pasted.GetAt(i));
    if (!p.left.empty()) {
        // The anchor may have changed row with the text; it is still the element of the row.
        if (HasAncestorOfKind(*anchor, kPrgKindMethod)) PlaceInMethod(m_data, anchor, content.partialFirst, p);
        if (!p.left.empty() && HasAncestorOfKind(*anchor, kPrgKindClass))
            PlaceInClass(m_data, *anchor, content.partialFirst, p);
        if (!p.left.empty()) PlaceAtTopLevel(m_data, *anchor, content.partialFirst, p);
    }
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    if (p.caretTo) RevealElement(p.caretTo, 0, 0, 0, 2, true, false, -1);
    else if (caretRow.row >= 0) MoveCaretTo(caretRow.row, 0, 0, false, false, 2, false, -1);
}
