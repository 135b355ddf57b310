/*
 * Builds short texts about program elements and finds the parameter that decides a method's result
 * type. The functions that fill a CWString clear it first, work in it and return its text, so a
 * result lasts only until the caller changes or destroys that string. GetQualifiedName passes
 * whatever it assembled through IsWholeDottedName before handing it out.
 */
#include "editor/info/interface_texts.h"

#include <string_view>

#include "base/doc_text.h"
#include "base/name_rules.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

bool IsWholeDottedName(const WCHAR* text) { return text && IsWholeDottedName(text, std::int64_t(wcslen(text))); }

// The skip has to end exactly at the end of the range; a valid name followed by anything else
// stops short and fails. An empty range is refused by the length test.
bool IsWholeDottedName(const WCHAR* text, std::int64_t length) {
    return length > 0 && SkipDottedNameInRange(text, text + length) == text + length;
}

const WCHAR* GetQualifiedName(const CPrgElement& element, CWString& out) {
    out.Free();
    switch (element.GetKind()) {
        case kPrgKindClass: element.GetQualifiedClassName(out); break;
        case kPrgKindPackage: out.Assign(element.GetName()); break;
        case kPrgKindConstant:
        case kPrgKindVariable:
        case kPrgKindMethod:
            // Parameters are told apart before the parent is examined, since they carry their bare
            // name without any class in front.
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
    // One check covers all branches: it also receives the empty text left by an unlisted kind or
    // by a member whose parent is no class.
    if (!IsWholeDottedName(out.GetText(), out.GetLength())) out.Free();
    return out.GetText();
}

const WCHAR* JoinRemarkLines(const WCHAR* text, CWString& out) {
    out.Free();
    if (!text) return out.GetText();
    while (*text && *text <= u' ') ++text;
    CWString unwrapped;
    // The lines are walked in place: each trimmed, the blank ones left out, the rest joined by one blank.
    for (const WCHAR* line = UnwrapDocText(text, unwrapped); *line;) {
        const WCHAR* end = line;
        while (*end && *end != u'\n') ++end;
        const WCHAR* first = line;
        const WCHAR* last = end;
        while (first < last && *first <= u' ') ++first;
        while (last > first && last[-1] <= u' ') --last;
        if (first < last) {
            if (!out.IsEmpty()) out.AddChar(u' ');
            out.AppendText(first, last - first);
        }
        // At the terminator the pointer stays on it, which ends the loop instead of stepping past
        // the text.
        line = *end ? end + 1 : end;
    }
    return out.GetText();
}

bool AttributeValueReadsTrue(const WCHAR* value) {
    // Null is treated like the empty text and therefore reads true. The comparison is exact, so
    // "True" or " true" reads false.
    const std::u16string_view text = value ? value : u"";
    return text.empty() || text == u"真" || text == u"true";
}

const CPrgElement* FindResultTypeParameter(const CPrgElement& method, int* count) {
    static constexpr HASHED_TEXT kEmbedded = MakeHashedText(u"@嵌入式方法");
    static constexpr HASHED_TEXT kResultType = MakeHashedText(u"@返回值类型");
    if (method.GetKind() != kPrgKindMethod || !method.FindAttribute(kEmbedded.text, kEmbedded.hash)) return nullptr;
    const CPrgElementGroup* parameters = method.GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        // Unsuitable parameters are passed over, not treated as failure. The caller's count is
        // written only on a match and stays unchanged when null is returned.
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
