/*
 * Keeps a document's last find text, options, scope and highlight flag, and runs searches over its
 * program. FindReplace stores a request; GetLastRequest then rebuilds it for the view's steps and
 * replacements, or for FindAll, which needs no view. FindText searches with its own arguments and
 * leaves the stored request alone. The views are refreshed only where the visible highlight may
 * have changed.
 */
#include "editor/view/ne_doc_find_replace.h"

#include <algorithm>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/document/ne_find_scope.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_find_all.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "plugin_api/owner_interfaces.h"

namespace {

// The line ordinal of the element, or of its nearest ancestor that has one.
std::int64_t LineOrdinalOf(const CPrgElement* element) {
    // An ordinal of 0 or less counts as none, so the walk goes up; a null element, or a chain
    // without ordinals, gives 0.
    for (; element; element = element->GetParent())
        if (element->GetOrdinal() > 0) return element->GetOrdinal();
    return 0;
}

}  // namespace

NEFindRequest CNEDocFindReplace::GetLastRequest() const {
    return NEFindRequest{m_text.GetText(), m_options, m_scope, GetNEDocSetting().find_hidden_attr_value != 0};
}

CNEDocFindReplace* GetDocFindReplace(const CNEPrgDocData& data) {
    CComQDocument* document = data.GetOwnerDocument();
    // The owner is held as its base type, so its class is checked before the cast; a document of
    // another class gives null too.
    if (!document || !document->IsKindOf(&CComNEDocument::ClassIdentity())) return nullptr;
    return &static_cast<CComNEDocument*>(document)->GetFindReplace();
}

const WCHAR* CNEDocFindReplace::GetFindScopeNames() { return ::GetFindScopeNames(); }

void CNEDocFindReplace::ClearFindHighlight() {
    const bool wasOn = m_highlight;
    m_highlight = false;
    // With the setting off no highlight was showing, so the flag is cleared without a refresh.
    if (wasOn && GetNEDocSetting().highlight_finding_text) m_data.RefreshViews(nullptr, 0, true);
}

BOOL CNEDocFindReplace::FindText(const WCHAR* text, std::uint32_t options, int scope) {
    if (IsEmptyText(text)) return 0;
    const NEFindRequest request{text, options, scope, GetNEDocSetting().find_hidden_attr_value != 0};
    // The whole document from the top; the first match is enough.
    CNEFindWalk walk(request, false, nullptr);
    // Run gives false when the callback stopped it, so a match becomes 1 and a walk that reached
    // its end becomes 0.
    return walk.Run(m_data.GetTopGroup(), [](const NEFoundText&) { return false; }) ? 0 : 1;
}

std::int64_t CNEDocFindReplace::FindAll(NEFindAllCallback callback, INT_PTR userValue) {
    if (m_text.IsEmpty()) return 0;
    const NEFindRequest request = GetLastRequest();
    IComPluginOwner* host = GetNEPluginOwner();
    return FindAllInProgram(m_data.GetTopGroup(), request, [&](CPrgElement& element, int, const WCHAR* text) {
        // The ordinal may be an ancestor's, but the id is the matching element's own.
        if (callback) callback(text, LineOrdinalOf(&element), element.GetId(), userValue);
        else m_data.ReportElementMessage(host, kChannelFind, kOutputError, text, &element);
    });
}

std::int64_t CNEDocFindReplace::FindReplace(const WCHAR* text, const WCHAR* replacement, int mode,
                                            std::uint32_t options, int scope, CComQDocViewer* viewer,
                                            BOOL* passedEnd, BOOL highlight, INT_PTR callback, INT_PTR userValue) {
    if (passedEnd) *passedEnd = 0;
    const bool showHighlight = GetNEDocSetting().highlight_finding_text != 0;
    // Taken before mode 3 can turn the flag on, for the comparison at the end.
    const bool wasVisible = m_highlight && showHighlight;
    if (mode == 3 && highlight) m_highlight = true;
    // The scope starts at -1, so a first request with scope 0 counts as a change even when its
    // text is empty.
    const bool changed = std::u16string_view(m_text.GetText()) != std::u16string_view(text ? text : u"") ||
                         options != m_options || scope != m_scope;
    if (changed) {
        m_text.Assign(text ? text : u"");
        m_options = options;
        m_scope = scope;
    }
    std::int64_t result = 0;
    if (replacement && m_data.IsEditRefused(GetNEPluginOwner())) return 0;
    // Modes 0 and 1 step back and forward, 2 takes all matches, and 3 only stores the request and
    // highlight. Finding all without a replacement walks the program itself; replacing all goes
    // through a view.
    if (mode == 2 && !replacement) {
        result = FindAll(reinterpret_cast<NEFindAllCallback>(callback), userValue);
    } else if (mode != 3) {
        const auto& viewers = m_data.GetViewers();
        auto* own = static_cast<CComNEDocViewer*>(viewer);
        // The cast pointer is only compared until it is found among this document's viewers; a
        // viewer of another document leaves the result 0.
        if (viewer && std::find(viewers.begin(), viewers.end(), own) != viewers.end() && own->GetView())
            result = own->GetView()->FindOrReplace(GetLastRequest(), mode, replacement, passedEnd);
    }
    const bool visible = m_highlight && showHighlight;
    // A highlight that stays visible still needs repainting when the request changed, as other
    // text now matches.
    if (visible != wasVisible || (visible && changed)) m_data.RefreshViews(nullptr, 0, true);
    return result;
}
