// Name texts of the C++ back end.
#include "platforms/windows/cppgen/cpp_names.h"

#include "base/hashed_text.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

// Small text helpers for generated names, in which a missing element or missing compiling data
// ends in an empty text where OutNameOf is used, and trimmed or joined results are new strings.
std::u16string TrimmedControls(std::u16string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] <= u' ') ++begin;
    while (end > begin && text[end - 1] <= u' ') --end;
    return std::u16string(text.substr(begin, end - begin));
}

// Only one underscore is dropped: "a_" and "_b" give "a_b", but "a_" and "__b" give "a__b".
std::u16string JoinedName(std::u16string text, std::u16string_view part) {
    if (!text.empty() && text.back() == u'_' && !part.empty() && part.front() == u'_') part.remove_prefix(1);
    return text.append(part);
}

std::u16string UpperAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// The result points into the element's compiling data, so it must not be used after that data
// changes or goes away.
const WCHAR* OutNameOf(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data ? data->Declaration().outName.GetText() : kEmptyText;
}

// The element must not be null. The result is a copy, as the decoded value ends with this call.
std::u16string TrimmedAttributeText(const CPrgElement* element, const HASHED_TEXT& name) {
    CWString value;
    element->GetAttributeValueText(name.text, name.hash, value);
    return TrimmedControls(value.GetText());
}
