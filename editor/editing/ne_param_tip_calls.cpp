// The parameter tip of the call being typed on a statement line, shown in the tip label the IDE lends,
// and the quick-input text that Tab enters for the argument at the caret.
#include "editor/assist/callee_resolution.h"
#include "editor/assist/param_line_info.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/tip_windows.h"
#include "plugin_api/viewer_owner.h"

bool CNEPrgViewerWnd::IsParamTipShown() { return m_tipLabel && m_tipLabel->IsTipVisible(); }

void CNEPrgViewerWnd::HideParamTip() {
    if (m_tipLabel) m_tipLabel->HideTip();
}

// Fills in the callee, the argument number and the context for both the tip and the Tab text. On
// false the subject may be only partly filled and must not be used.
bool CNEPrgViewerWnd::DescribeCallAtCaret(ParamTipSubject& out) {
    ElementRowPos pos;
    if (!m_caret.valid || !m_data.FindRow(m_selection.caretRow, pos) || pos.rowKind != kRowStatement) return false;
    if (pos.element->GetKind() != kPrgKindStatement) return false;
    // On a parameter line the caret counts in the whole statement's text, its lines joined in.
    std::u16string text;
    std::int64_t caret = m_selection.caretChar;
    if (pos.element->IsInParentGroup0()) {
        std::int64_t start = -1;
        text = StatementTextWithParamLines(*pos.element, start);
        if (start < 0) return false;
        // The line's start in the joined text is added: caret 3 on a line that starts at 10 counts
        // as 13.
        caret += start;
    } else {
        CWString scratch;
        text = GetCellText(*pos.element, kCellLine, 0, scratch);
    }
    CallPosition call;
    if (!FindCallPosition(text, caret, call)) return false;
    // Blanks between the callee and the opener are passed over, so that end is the callee's last
    // character. With the opener at 5 and a blank at 4, end becomes 3; below 0 there is no callee.
    std::int64_t end = call.opener - 1;
    while (end >= 0 && (text[std::size_t(end)] == u' ' || text[std::size_t(end)] == u'\t')) --end;
    if (end < 0) return false;
    if (!ResolveCallee(text, end, pos.element, kChainStatementLine, MakeProgramDataGroup().get(), KeywordAvailability{},
                       out.description, &out.noDot))
        return false;
    out.context = pos.element;
    // The comma count is the argument number, counted from 0: two commas mean argument 2, the
    // third one.
    out.argument = call.commas;
    // An assignment has no argument list. For a property setter the assigned value is argument 0;
    // for any other target -1 stands for no argument.
    if (call.assignment)
        out.argument = out.description.element && out.description.element->GetKind() == kPrgKindMethod &&
                               out.description.element->IsPropertySetter()
                           ? 0
                           : -1;
    return true;
}

void CNEPrgViewerWnd::UpdateParamTip(bool tabHint) {
    CComTipLabelWindow* label = m_tipLabel;
    if (!label || !m_host) return;
    ParamTipSubject subject;
    // The completion list is tested first: while it is shown, the tip is hidden and the call isn't
    // resolved at all.
    if (IsAutoTipListShown() || !DescribeCallAtCaret(subject)) return label->HideTip();
    CWString text;
    BuildElementTipRichText(subject.context, subject.description, subject.argument, subject.noDot, tabHint, text);
    if (text.GetLength() == 0) return label->HideTip();
    // The caret is kept in client coordinates, and adding the client origin gives the screen
    // position handed to the label.
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    const CTipPoint at{origin.x + m_caret.x, origin.y + m_caret.y};
    label->ShowTip(text.GetText(), &at, Layout().LineHeight() / 2 + 8, 1);
}

void CNEPrgViewerWnd::GetParameterTipTabText(CWString& text) {
    // Cleared first, so the caller gets an empty text when the caret is in no call that can be
    // resolved.
    text.Free();
    ParamTipSubject subject;
    if (DescribeCallAtCaret(subject))
        GetQuickInputText(subject.context, subject.description, subject.argument, subject.noDot, text);
}
