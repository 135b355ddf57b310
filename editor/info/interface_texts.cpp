#include "editor/info/interface_texts.h"

#include <string_view>

#include "base/doc_text.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

bool IsWholeDottedName(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    const WCHAR* end = text + wcslen(text);
    return SkipDottedNameInRange(text, end) == end;
}

const WCHAR* GetQualifiedName(const CPrgElement& element, CWString& out) {
    out.Free();
    switch (element.GetKind()) {
        case kPrgKindClass: element.GetQualifiedClassName(out); break;
        case kPrgKindPackage: out.Assign(element.GetName()); break;
        case kPrgKindConstant:
        case kPrgKindVariable:
        case kPrgKindMethod:
            if (element.GetMemberCategory() == kPrgCatParameter) {
                out.Assign(element.GetName());
            } else if (const CPrgElement* owner = element.GetParent(); owner && owner->GetKind() == kPrgKindClass) {
                owner->GetQualifiedClassName(out);
                out.AddChar(u'.');
                out.Append(element.GetName());
            }
            break;
        default: break;
    }
    if (!IsWholeDottedName(out.GetText())) out.Free();
    return out.GetText();
}

const WCHAR* JoinRemarkLines(const WCHAR* text, CWString& out) {
    out.Free();
    if (!text) return out.GetText();
    while (*text && *text <= u' ') ++text;
    CWString unwrapped;
    CMTextArray lines;
    SplitText(UnwrapDocText(text, unwrapped), lines, u"\n", true, true);
    for (std::int64_t i = 0; i < lines.GetCount(); ++i) {
        if (!out.IsEmpty()) out.AddChar(u' ');
        out.Append(lines.GetAt(i));
    }
    return out.GetText();
}

bool AttributeValueReadsTrue(const WCHAR* value) {
    const std::u16string_view text = value ? value : u"";
    return text.empty() || text == u"真" || text == u"true";
}

const CPrgElement* FindResultTypeParameter(const CPrgElement& method, int* count) {
    static constexpr HASHED_TEXT kEmbedded = MakeHashedText(u"@嵌入式方法");
    static constexpr HASHED_TEXT kResultType = MakeHashedText(u"@返回值类型");
    if (method.GetKind() != kPrgKindMethod || !method.FindAttribute(kEmbedded.text, kEmbedded.hash)) return nullptr;
    const CPrgElementGroup* parameters = method.GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement& parameter = *parameters->GetAt(i);
        int n = 0;
        if (parameter.HasValidName() &&
            parameter.GetNumberAttribute(kResultType.text, kResultType.hash, nullptr, &n) && n >= -1) {
            *count = n;
            return &parameter;
        }
    }
    return nullptr;
}
