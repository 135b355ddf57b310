// The server compiler's Go answers to the front end's questions: literals, ASCII identifiers, native
// type names, output names of members and the number of call arguments.
#include "model/argument_count.h"
#include "model/prg_element.h"
#include "platforms/server/go_literal.h"
#include "platforms/server/go_name_tables.h"
#include "platforms/server/ps_compiler.h"
#include "plugin_api/service_interfaces.h"

namespace {

constexpr int kPinyinAppendAsIs = 3;

// Control characters and spaces, codes up to 0x20, may stand on both sides of the one character. "
// 真 " is true, while "真x", an empty text and null are false.
bool IsTrueLiteral(const WCHAR* text) {
    while (text && *text && *text <= 0x20) ++text;
    if (!text || text[0] != u'真') return false;
    for (const WCHAR* p = text + 1; *p; ++p)
        if (*p > 0x20) return false;
    return true;
}

}  // namespace

// The result may be the caller's own literal, fixed text or converted text, so literal and out
// must both outlive its use. A null literal comes back as null for kinds 2 and 3, but as "false"
// for kind 8.
const WCHAR* CPSCompiler::FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) {
    const WCHAR* text = literal ? literal : kEmptyText;
    switch (basicTypeId) {
        case 2:
        case 3:
            // Without a leading apostrophe the text is taken as it stands, so 65 stays 65. With
            // one it goes on to the conversion kind 9 uses.
            if (text[0] != u'\'') return literal;
            [[fallthrough]];
        case 9: {
            const WCHAR* converted = ToGoStringLiteral(text, out);
            return converted ? converted : literal;
        }
        case 8:
            return IsTrueLiteral(text) ? u"true" : u"false";
        default:
            return literal;
    }
}

const WCHAR* CPSCompiler::MapOutputName(const CPrgElement* element, const WCHAR* outName,
                                        const WCHAR* writtenSoFar, bool keep, CWString& out) {
    if (keep || !element) return outName;
    const CPrgElement* owner = element->GetParent();
    const int kind = element->GetKind();
    if (!owner || owner->GetKind() != kPrgKindClass || element->IsStatic()) return outName;
    if (kind != kPrgKindVariable && kind != kPrgKindMethod) return outName;
    const WCHAR* before = writtenSoFar ? writtenSoFar : kEmptyText;
    std::int64_t length = 0;
    while (before[length]) ++length;
    // After a dot the receiver is already written: with "a." before it, a member x stays x instead
    // of giving "a.pobjThis.x".
    if (length > 0 && before[length - 1] == u'.') return outName;
    // This overwrites out before outName is read, so outName must not point into out.
    out.Assign(u"pobjThis.");
    out.Append(outName);
    return out.GetText();
}

// out is emptied first, so name must not point into it. With the helper, a null name gives
// "UnknownName".
const WCHAR* CPSCompiler::MakeAsciiIdentifier(const WCHAR* name, CWString& out) {
    if (!m_pinyin) return name;
    out.Free();
    for (const WCHAR* p = name; p && *p; ++p) {
        if (*p < 128)
            out.AddChar(*p);
        else if (!m_pinyin->AppendPinyin(*p, out, kPinyinAppendAsIs) && *p < 256)
            out.AddChar(*p);
    }
    if (out.IsEmpty()) out.Assign(u"UnknownName");
    return out.GetText();
}

const WCHAR* CPSCompiler::GetNativeTypeName(int basicTypeId, const WCHAR* className, bool asScope,
                                            const CPrgElement* classElement, bool stripPointer,
                                            CWString& out) {
    // Ids 0 to 17 never reach the class handling. Those beyond the table's end give an empty text
    // instead of reading past it.
    if (basicTypeId >= 0 && basicTypeId <= 17)
        return basicTypeId < kGoBaseTypeCount ? GoBaseTypeNames[basicTypeId].text : kEmptyText;
    const WCHAR* name = className ? className : kEmptyText;
    if (!classElement || classElement->GetKind() != kPrgKindClass) return name;
    if (asScope) {
        const WCHAR* lastDot = nullptr;
        for (const WCHAR* p = name; *p; ++p)
            if (*p == u'.') lastDot = p;
        // "a.b.T" yields "a.b", and a name without a dot has no package part, so the result is
        // empty, not the name.
        if (!lastDot) return kEmptyText;
        out.AssignN(name, lastDot - name);
        return out.GetText();
    }
    const CPrgElementCompilingData* data = classElement->GetCompilingData();
    const int category = data ? data->Declaration().aliasCategory : 0;
    // Native classes and structures are held by pointer unless the caller asks for the bare name.
    if (stripPointer || (category != kAliasCategoryNativeClass && category != kAliasCategoryNativeStruct))
        return name;
    out.Assign(u"*");
    out.Append(name);
    return out.GetText();
}

std::int64_t CPSCompiler::CountCallArguments(const WCHAR* argumentText) {
    return CountParenthesizedItems(argumentText, true);
}
