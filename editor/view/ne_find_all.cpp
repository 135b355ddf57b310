#include "editor/view/ne_find_all.h"

#include "base/wstring.h"
#include "editor/document/ne_find_scope.h"
#include "editor/document/ne_line_colouring.h"
#include "model/editor_text_helpers.h"
#include "model/forms/text_form_writer.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

class CFindWalk {
public:
    CFindWalk(const NEFindRequest& request, const NEFindTextFound& found)
        : m_request(request), m_found(found), m_length(std::int64_t(std::char_traits<WCHAR>::length(request.pattern))) {}

    void WalkGroup(const CPrgElementGroup* group) {
        for (std::int64_t i = 0, n = group ? group->GetCount() : 0; i < n; ++i) {
            CPrgElement& e = *group->GetAt(i);
            VisitElement(e);
            // A statement's first child group holds its parameter lines: they are part of its text.
            if (e.GetKind() != kPrgKindStatement) WalkGroup(e.GetChildGroupIfAny(0));
            WalkGroup(e.GetChildGroupIfAny(1));
        }
    }
    std::int64_t Total() const { return m_total; }

private:
    bool SkipComments() const { return (m_request.options & kFindSkipComments) != 0; }

    void Visit(CPrgElement& e, int kind, const WCHAR* text, std::int64_t length = -1) {
        if (IsEmptyText(text) || !IsInFindScope(m_request.scope, e, kind)) return;
        if (length < 0) length = std::int64_t(std::char_traits<WCHAR>::length(text));
        const bool ignoreCase = !(m_request.options & kFindMatchCase), whole = (m_request.options & kFindWholeWord) != 0;
        std::int64_t count = 0;
        for (const WCHAR* at = text; at < text + length;) {
            const WCHAR* hit = FindTextInBuffer(at, text + length - at, m_request.pattern, m_length, ignoreCase, whole, false);
            if (!hit) break;
            ++count;
            at = hit + m_length;
        }
        if (!count) return;
        m_total += count;
        if (length == std::int64_t(std::char_traits<WCHAR>::length(text))) {
            m_found(e, kind, text);
        } else {
            const CWString cut(std::u16string(text, std::size_t(length)).c_str());
            m_found(e, kind, cut.GetText());
        }
    }

    void VisitAttributes(CPrgElement& e) {
        for (std::int64_t i = 0, n = e.GetAttributeCount(); i < n; ++i) {
            const CPrgAttribute* a = e.GetAttributeAt(i);
            Visit(e, 4, a->GetName());
            if (!a->IsValueHidden() || m_request.hiddenValues) Visit(e, 5, a->GetValue());
        }
    }

    void VisitRemark(CPrgElement& e, int kind, const WCHAR* text) {
        if (!SkipComments()) Visit(e, kind, text);
    }

    void VisitElement(CPrgElement& e) {
        switch (e.GetKind()) {
            case kPrgKindTextLine:
                if (!SkipComments() || e.IsEmbeddedCodeLine()) Visit(e, 8, e.GetLineText());
                return;
            case kPrgKindStatement: {
                CWString line;
                BuildStatementLine(e, line);
                std::int64_t length = line.GetLength();
                if (SkipComments()) {
                    // The text before the "//" that starts the remark, without the blanks before it.
                    const std::int64_t remark = FindLineRemarkStart(line.GetText(), length);
                    if (remark >= 2) length = remark - 2;
                    while (length > 0 && line.GetText()[length - 1] == u' ') --length;
                }
                Visit(e, 8, line.GetText(), length);
                return;
            }
            default: break;
        }
        Visit(e, 0, e.GetName());
        switch (e.GetKind()) {
            case kPrgKindClass: Visit(e, 3, e.GetValueText()); break;
            case kPrgKindConstant:
                Visit(e, 1, e.GetDataTypeText());
                Visit(e, 2, e.GetValueText());
                break;
            case kPrgKindVariable:
                Visit(e, 1, e.GetDataTypeText());
                if (!e.IsParameter()) Visit(e, 2, e.GetValueText());
                break;
            default: break;
        }
        VisitAttributes(e);
        VisitRemark(e, 6, e.GetLineText());
        if (e.GetKind() == kPrgKindMethod) {
            Visit(e, 1, e.GetDataTypeText());
            VisitRemark(e, 7, e.GetValueText());
        }
    }

    const NEFindRequest& m_request;
    const NEFindTextFound& m_found;
    std::int64_t m_length;
    std::int64_t m_total = 0;
};

}  // namespace

std::int64_t FindAllInProgram(const CPrgElementGroup& top, const NEFindRequest& request, const NEFindTextFound& found) {
    if (IsEmptyText(request.pattern)) return 0;
    CFindWalk walk(request, found);
    walk.WalkGroup(&top);
    return walk.Total();
}
