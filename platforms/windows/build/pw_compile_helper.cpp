// The Windows build driver's C++ answers to the front end's questions: literals, platform-marked
// classes, ASCII identifiers, native type names and the number of call arguments.
#include <string_view>

#include "model/argument_count.h"
#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "base/prg_element_kind.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/cppgen/win_name_tables.h"
#include "plugin_api/service_interfaces.h"

namespace {

// The two values are the modes handed to the pinyin helper, picked by the length of the name.
constexpr int kPinyinShort = 2;
constexpr int kPinyinLong = 3;
// The limit itself still counts as short: 19 characters use mode 2, 20 use mode 3.
constexpr std::int64_t kLongNameLength = 19;
constexpr WCHAR kOutNameAttribute[] = u"@输出名";
constexpr WCHAR kWinControlMark[] = u"@CQuarrWinControl";

// Both the parse and the value must be true, so a text that is no Boolean yields FALSE in the
// generated code.
bool IsTrueLiteral(const WCHAR* text) {
    int truth = 0;
    return ParseBoolText(text, static_cast<std::int64_t>(std::u16string_view(text).size()), &truth) && truth;
}

// Turns "abc" with its quotes into _T ("abc"). The text must not lie inside the output buffer,
// since the first Assign overwrites it.
const WCHAR* Wrapped(const WCHAR* text, CWString& out) {
    out.Assign(u"_T (");
    out.Append(text);
    out.Append(u")");
    return out.GetText();
}

}  // namespace

// The result may be the given literal, a constant text or the content of the output buffer, so the
// caller must keep both the literal and the buffer alive while using it.
const WCHAR* CPWCompiler::FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) {
    const WCHAR* text = literal ? literal : kEmptyText;
    switch (basicTypeId) {
        case 2:
        case 9:
            return Wrapped(text, out);
        case 3:
            // Only a quoted character is wrapped; one written as a number, such as 65, passes
            // unchanged.
            return text[0] == u'\'' ? Wrapped(text, out) : literal;
        case 5:
            out.Assign(text);
            out.Append(u"ll");
            return out.GetText();
        case 6:
            // "1.5" becomes "1.5f", but "2" stays as it is, because "2f" is not a valid C++
            // literal.
            if (std::u16string_view(text).find(u'.') == std::u16string_view::npos) return literal;
            out.Assign(text);
            out.Append(u"f");
            return out.GetText();
        case 8:
            return IsTrueLiteral(text) ? u"TRUE" : u"FALSE";
        default:
            return literal;
    }
}

bool CPWCompiler::IsPlatformMarkedClass(const CPrgElement* classElement) {
    int depth = 0;
    // The depth limit of 256 ends the search even if the base classes form a loop.
    for (const CPrgElement* cls = classElement; cls && cls->GetKind() == kPrgKindClass && depth < 256; ++depth) {
        for (std::int64_t i = 0; i < cls->GetAttributeCount(); ++i) {
            const CPrgAttribute* attribute = cls->GetAttributeAt(i);
            if (std::u16string_view(attribute->GetName()) != kOutNameAttribute) continue;
            const std::u16string_view written(attribute->GetValue());
            CWString value;
            // The value is stored as a written literal, so its quotes have to go before the
            // comparison.
            UnquoteTextLiteral(written.data(), static_cast<std::int64_t>(written.size()), value);
            if (std::u16string_view(value.GetText()) == kWinControlMark) return true;
            // Only the first such attribute of a class is considered; after a mismatch the search
            // moves on to the base class.
            break;
        }
        const CPrgElementCompilingData* data = cls->GetCompilingData();
        cls = data ? data->Declaration().baseClass : nullptr;
    }
    return false;
}

const WCHAR* CPWCompiler::MakeAsciiIdentifier(const WCHAR* name, CWString& out) {
    if (!m_pinyin) return name;
    const std::u16string_view text(name ? name : u"");
    // The length is that of the original name in UTF-16 units, not of the longer spelled-out
    // result.
    const int mode = static_cast<std::int64_t>(text.size()) > kLongNameLength ? kPinyinLong : kPinyinShort;
    out.Free();
    // Works unit by unit. A character above 255 for which the helper gives nothing is dropped,
    // which is how a name can end up empty.
    for (WCHAR ch : text) {
        if (ch < 128)
            out.AddChar(ch);
        else if (!m_pinyin->AppendPinyin(ch, out, mode) && ch <= 255)
            out.AddChar(ch);
    }
    if (out.IsEmpty()) out.Assign(u"UnknownName");
    return out.GetText();
}

const WCHAR* CPWCompiler::GetNativeTypeName(int basicTypeId, const WCHAR* className, bool, const CPrgElement*,
                                            bool stripPointer, CWString& out) {
    // Ids from 0 to 17 never look at the class name; one beyond the end of the table gives an
    // empty text.
    if (basicTypeId >= 0 && basicTypeId <= 17)
        return basicTypeId < kNativeTypeNameCount ? NativeTypeNameTable[basicTypeId].text : kEmptyText;
    std::u16string scoped;
    // "A.B" becomes "A::B"; a null name is treated as empty.
    for (const WCHAR* p = className ? className : u""; *p; ++p) scoped += *p == u'.' ? std::u16string(u"::") : std::u16string(1, *p);
    if (stripPointer) {
        // The two forms exclude each other: "CItem*" loses only its star, and a prefix is looked
        // for only when there is no star.
        if (!scoped.empty() && scoped.back() == u'*') {
            scoped.pop_back();
        } else if (scoped.starts_with(u"LP") || scoped.starts_with(u"P")) {
            // A leading "L" can get here only as part of "LP", so testing one character is enough:
            // "LP_DATA" skips two, then the underscore, and leaves "DATA".
            std::size_t skip = scoped[0] == u'L' ? 2 : 1;
            if (skip < scoped.size() && scoped[skip] == u'_') ++skip;
            scoped.erase(0, skip);
        }
    }
    out.Assign(scoped.c_str());
    return out.GetText();
}

std::int64_t CPWCompiler::CountCallArguments(const WCHAR* argumentText) {
    return CountParenthesizedItems(argumentText);
}
