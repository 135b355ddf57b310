// The parameter-name tips: while the caret stands on a parameter line of a call, a popup in front of
// every parameter line names the parameter it supplies. Rebuilt a short time after the caret or the
// document changes, at once when the window's size changes.
#include "editor/assist/called_method_params.h"
#include "editor/assist/param_name_tips.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_row_layout.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/viewer_owner.h"

namespace {

// How far the tips' right edge stands left of the parameter lines' text.
constexpr std::int32_t kTipGap = 24;

}  // namespace

void CNEPrgViewerWnd::UpdateParamNameTips() {
    m_tipDueTick = 0;
    const std::vector<ParamTipRequest> records = CollectParamNameTipRecords();
    m_paramTips.Update(records.data(), records.size());
}

void CNEPrgViewerWnd::CloseTipWindows() {
    if (m_setting.enable_param_name_tip) m_paramTips.FollowOwner();
    DismissTips();
}

std::vector<ParamTipRequest> CNEPrgViewerWnd::CollectParamNameTipRecords() {
    if (!m_setting.enable_param_name_tip || !m_host || !m_caret.valid || !m_caret.elementId ||
        !m_caret.parameterOwnerId || !m_host->HasFocusWithin())
        return {};
    CPrgElement* statement = m_data.FindElementById(m_caret.parameterOwnerId);
    const CPrgElementGroup* lines = statement ? statement->GetChildGroupIfAny(0) : nullptr;
    if (!lines || lines->GetCount() == 0) return {};
    CalledMethodParams called;
    if (!GetCalledMethodParams(*statement, MakeProgramDataGroup().get(), called)) return {};
    std::vector<std::u16string> names, types;
    CollectParamNameTexts(called, m_setting.param_tip_with_data_type != 0, names, types);
    const CPrgElement& first = *lines->GetAt(0);
    ElementRowPos pos;
    if (first.GetDisplayRow() < 0 || !m_data.FindRow(first.GetDisplayRow(), pos)) return {};
    // Each line's height takes the rows nested under it; the last line needs only its own row. The caret
    // line's top gives the first line's.
    const std::int32_t clientWidth = m_host->GetViewSize().cx;
    const std::size_t count = std::size_t(lines->GetCount());
    std::vector<std::int32_t> heights;
    const CPrgElement* current = nullptr;
    std::int64_t above = 0, firstTop = 0;
    bool caretOnLine = false;
    for (;;) {
        if (pos.element->GetGroup() == lines && pos.element != current) {
            if (!heights.empty()) above += heights.back();
            current = pos.element;
            heights.push_back(0);
            if (current->GetId() == m_caret.elementId) {
                caretOnLine = true;
                firstTop = m_caret.rowTop - above;
            }
        }
        heights.back() += RowHeight(pos, clientWidth);
        if (heights.size() == count) break;
        if (!FindNextRow(pos)) return {};
    }
    if (!caretOnLine) return {};
    const NELayout layout = Layout();
    const std::int32_t scrolled = m_owner ? m_owner->GetScrollPos(kViewerBarHorizontal) * GetHScrollUnit() : 0;
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    const std::int64_t x = origin.x + GetElementIndent(layout, first, nullptr, nullptr) - kTipGap - scrolled;
    return BuildParamNameTipRecords(names, types, called.extensible, heights, x, origin.y + firstTop,
                                    layout.Scaled(m_setting.normal_line_gap_height));
}
