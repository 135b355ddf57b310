// The editor window's mark margin: the marks of an element (the IDE's solution marks first, then the
// element's own), what a click on them does (the last clickable mark decides; a plug-in's mark goes to
// the first registered processor of a matching version, a bookmark opens the bookmark editor), their
// tips, and, on a row without marks, the processor that claims the point with the highest priority.
#include <wx/window.h>

#include "base/name_rules.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/view/element_mark_info.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/viewer_owner.h"

namespace {

// Works out what a row's margin carries, and from that answers a click, a tip query and a pointer
// query. The three entry points find the row's element, gather its marks afresh into a local array
// and look up plug-in processors by identifier. No marks are kept between calls, so a changed mark
// shows at the next query. Click and pointer queries share one rule: a mark counts when its flags
// hold the bit of value 4 and its processor, if it names one, is registered. A change to that rule
// in one place needs the same change in the other.
constexpr std::int64_t kMarkReactsToClicks = 4;

// The first registered processor whose identifier is of the mark's processor identifier and version or
// newer; null when none.
IElementMarkProcessor* FindMarkProcessor(const WCHAR* identifier) {
    for (IElementMarkProcessor* p : NEPlugin().GetElementMarkProcessors())
        if (IsNewerOrSameVersionName(p->GetPluginId(), identifier)) return p;
    return nullptr;
}

// Relies on the numeric order of the row kinds: a kind inserted between kRowFirstData and
// kRowStatement gets a mark margin too.
bool IsMarkRow(std::int64_t rowKind) { return rowKind >= kRowFirstData && rowKind <= kRowStatement; }

}  // namespace

// Appends to out without clearing it and returns how many marks this call added, so the result
// equals the array's size only if the caller passes an empty array.
std::int64_t CNEPrgViewerWnd::CollectElementMarks(CPrgElement& element, CPrgElementMarkInfoArray& out) {
    std::int64_t count = 0;
    const std::int64_t docId = m_data.GetOwnerDocument() ? m_data.GetOwnerDocument()->GetDocSerial() : 0;
    if (ISolutionMarkProcessor* marks = GetNEPluginOwner()) {
        const std::int64_t total = marks->GetSolutionMarkCount();
        for (std::int64_t i = 0; i < total; ++i) {
            CSolutionMarkRecord r{};
            marks->GetSolutionMarkAt(i, &r);
            // The list isn't limited to this element: a record counts when value1 is the
            // document's serial and value2 is the element's id.
            if (r.value1 != docId || std::uint64_t(r.value2) != element.GetId()) continue;
            // A null name is stored as an empty string because the readers test *mark.processor
            // without a null check. Empty means that the editor handles the mark itself.
            out.Append({r.kind, r.name ? r.name : u"", std::uint32_t(r.key), r.text1, r.text2, r.value1,
                        element.GetId()});
            ++count;
        }
    }
    // Appending these after the solution marks gives them precedence in a click's backward walk,
    // and gives the solution marks precedence in a tip's forward walk.
    const CPrgElementMarkArray& own = element.GetMarks();
    for (std::int64_t i = 0; i < own.GetCount(); ++i) {
        const CPrgElementMark* m = own.GetMarkAt(i);
        out.Append({m->GetKindFlags(), m->GetName(), std::uint32_t(m->GetKey()), m->GetFirstText(),
                    m->GetSecondText(), docId, element.GetId()});
        ++count;
    }
    return count;
}

// The processors that serve the current project's type (or every type), in registration order, asked
// for their priority at the point; the highest non-zero one, the first of equals, or null.
static IElementMarkProcessor* FindInterestedProcessor(IComViewerOwner* owner, wxWindow* window, UiPoint point,
                                                      CPrgElement* element) {
    const CProjectTypeRecord* type = owner ? owner->GetProjectTypeInfo() : nullptr;
    const WCHAR* projectType = type && type->projectTypeId ? type->projectTypeId : u"";
    IElementMarkProcessor* best = nullptr;
    std::uint64_t bestPriority = 0;
    for (IElementMarkProcessor* p : NEPlugin().GetElementMarkProcessors()) {
        const WCHAR* served = p->GetProjectTypeId();
        // A processor with a null or empty project type serves any project. Otherwise its type is
        // compared with the project's, which is empty when there is no owner or no type record.
        if (served && *served && !IsNewerOrSameVersionName(projectType, served)) continue;
        const std::uint64_t priority = p->GetElementMarkId(window, point.x, point.y, element);
        // Starting at 0 and comparing strictly drops a processor that answers 0 and keeps the
        // earlier of two equals: answers 0, 5, 5, 3 choose the second processor.
        if (priority > bestPriority) {
            best = p;
            bestPriority = priority;
        }
    }
    return best;
}

void CNEPrgViewerWnd::OnMarkMarginClick(std::int64_t row, UiPoint point, int clickKind) {
    ElementRowPos pos;
    if (!m_data.FindRow(row, pos) || !IsMarkRow(pos.rowKind)) return;
    CPrgElement* element = pos.element;
    wxWindow* window = dynamic_cast<wxWindow*>(m_host);
    CPrgElementMarkInfoArray marks;
    // Without marks there is no identifier to look up, so the point decides, and the processor is
    // called with mark id 0.
    if (CollectElementMarks(*element, marks) == 0) {
        if (IElementMarkProcessor* p = FindInterestedProcessor(m_owner, window, point, element))
            p->OnElementMarkClicked(0, window, point.x, point.y, this, element, clickKind);
        return;
    }
    for (std::int64_t i = marks.GetCount() - 1; i >= 0; --i) {
        const CPrgElementMarkInfo& mark = marks.GetAt(i);
        if (!(mark.value & kMarkReactsToClicks)) continue;
        if (*mark.processor) {
            IElementMarkProcessor* p = FindMarkProcessor(mark.processor);
            // A mark whose processor isn't registered doesn't swallow the click; the walk goes on
            // to the mark before it.
            if (!p) continue;
            p->OnElementMarkClicked(mark.markId, window, point.x, point.y, this, element, clickKind);
            return;
        }
        if (mark.markId == std::uint32_t(CComNEDocument::kBookmarkKey) && m_owner) {
            // EditBookmark takes no position, so the caret goes to the element's first data row
            // beforehand.
            MoveCaretTo(GetFirstDataRow(*element), 0, 0, false, false, 0, true, -1);
            m_owner->EditBookmark();
        }
        return;
    }
}

bool CNEPrgViewerWnd::GetMarkMarginTip(std::int64_t row, CWString& text) {
    text.Free();
    ElementRowPos pos;
    if (!m_data.FindRow(row, pos) || !IsMarkRow(pos.rowKind) || pos.subRow != 0) return false;
    CPrgElementMarkInfoArray marks;
    CollectElementMarks(*pos.element, marks);
    for (std::int64_t i = 0; i < marks.GetCount(); ++i) {
        const CPrgElementMarkInfo& mark = marks.GetAt(i);
        if (*mark.processor) {
            IElementMarkProcessor* p = FindMarkProcessor(mark.processor);
            // A processor that answers true ends the search even if its text is empty, and then no
            // tip is shown. One that answers false leaves the next mark its turn.
            if (p && p->GetElementMarkTip(mark.markId, dynamic_cast<wxWindow*>(m_host), this, pos.element, text))
                return text.GetLength() > 0;
            continue;
        }
        if (mark.markId != std::uint32_t(CComNEDocument::kBookmarkKey)) return false;
        const WCHAR* name = mark.text1 ? mark.text1 : u"";
        const WCHAR* remark = mark.text2 ? mark.text2 : u"";
        if (!*name) text.Assign(u"<@c=highlight@>书签<@/c@>(未命名)");
        else if (!*remark) text.Format(u"<@c=highlight@>书签:<@/c@> %s", name);
        else
            text.Format(u"<@p@><@c=highlight@>书签:<@/c@> %s<@/p@><@p@><@c=highlight@>备注:<@/c@> %s<@/p@>", name,
                        remark);
        return true;
    }
    return false;
}

bool CNEPrgViewerWnd::IsMarkMarginClickable(std::int64_t row, UiPoint point) {
    ElementRowPos pos;
    if (!m_data.FindRow(row, pos) || !IsMarkRow(pos.rowKind)) return false;
    CPrgElementMarkInfoArray marks;
    if (CollectElementMarks(*pos.element, marks) == 0)
        return FindInterestedProcessor(m_owner, dynamic_cast<wxWindow*>(m_host), point, pos.element) != nullptr;
    for (std::int64_t i = 0; i < marks.GetCount(); ++i) {
        const CPrgElementMarkInfo& mark = marks.GetAt(i);
        if ((mark.value & kMarkReactsToClicks) && (!*mark.processor || FindMarkProcessor(mark.processor))) return true;
    }
    return false;
}
