// The Android compiler's Java answers to the front end's questions: literals, ASCII identifiers, Java
// type names and the number of call arguments.
#include <iterator>

#include "model/argument_count.h"
#include "model/literal_classify.h"
#include "platforms/android/pa_compiler.h"
#include "plugin_api/service_interfaces.h"
#include "port/wide_crt.h"

namespace {

// These ids are also positions in kJavaTypeNames below: 5 is long, 6 is float and 8 is boolean.
// The two must be changed together.
constexpr int kTypeInt64 = 5;
constexpr int kTypeReal = 6;
constexpr int kTypeBool = 8;
constexpr int kPinyinCapitalised = 2;
constexpr int kPinyinAsIs = 3;
// A name this long or longer is spelled without capitals.
constexpr std::int64_t kLongNameLength = 20;

// The Java names of the basic types by id; ids 10 to 17 have none.
constexpr const WCHAR* kJavaTypeNames[] = {u"byte", u"short", u"char",   u"int",     u"int",
                                           u"long", u"float", u"double", u"boolean", u"String"};
constexpr int kLastBasicTypeId = 17;

}  // namespace

// Returns either the literal itself or the text of out, so both must outlive the use of the
// result. Type 5 turns "12" into "12L". Type 6 turns "1.5" into "1.5f" but leaves "3" alone, since
// Java widens an int to float by itself.
const WCHAR* CPACompiler::FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) {
    const WCHAR* text = literal ? literal : kEmptyText;
    switch (basicTypeId) {
        case kTypeInt64:
            out.Assign(text);
            out.AddChar(u'L');
            return out.GetText();
        case kTypeReal:
            if (!wcschr(text, u'.')) return text;
            out.Assign(text);
            out.AddChar(u'f');
            return out.GetText();
        case kTypeBool: {
            int value = 0;
            // Text that cannot be read as a truth value comes out as "false", like a real false.
            return ParseBoolText(text, static_cast<std::int64_t>(wcslen(text)), &value) && value ? u"true"
                                                                                                 : u"false";
        }
        default:
            return text;
    }
}

// Without a pinyin helper the name goes back unchanged, even when null. Otherwise the result is
// built in out and is never empty.
const WCHAR* CPACompiler::MakeAsciiIdentifier(const WCHAR* name, CWString& out) {
    if (!m_pinyin) return name;
    const WCHAR* text = name ? name : kEmptyText;
    // The length is that of the original name in UTF-16 units, not of its spelling: 19 units are
    // still capitalised, 20 are not.
    const int mode =
        static_cast<std::int64_t>(wcslen(text)) >= kLongNameLength ? kPinyinAsIs : kPinyinCapitalised;
    out.Free();
    for (const WCHAR* p = text; *p; ++p) {
        if (*p < 128)
            out.AddChar(*p);
        else if (!m_pinyin->AppendPinyin(*p, out, mode) && *p <= 255)
            out.AddChar(*p);
    }
    // Reached when every character was dropped or the name was empty. Different names can end up
    // with this same text.
    if (out.IsEmpty()) out.Assign(u"UnknownName");
    return out.GetText();
}

const WCHAR* CPACompiler::GetNativeTypeName(int basicTypeId, const WCHAR* className, bool, const CPrgElement*,
                                            bool, CWString&) {
    // Ids outside 0 to 17 are not basic types and take the class name. Inside the range, 0 to 9
    // come from the table and 10 to 17 give empty text, so the result is never null.
    if (basicTypeId < 0 || basicTypeId > kLastBasicTypeId) return className ? className : kEmptyText;
    return basicTypeId < static_cast<int>(std::size(kJavaTypeNames)) ? kJavaTypeNames[basicTypeId]
                                                                     : kEmptyText;
}

std::int64_t CPACompiler::CountCallArguments(const WCHAR* argumentText) {
    return CountParenthesizedItems(argumentText);
}
