/*
 * Builds the text in two strings: main, whose length the caller can ask for, and text, which is
 * main plus the additions in brackets. One of three branches fills them: a non-parameter, a
 * parameter with a method format, or a parameter described by its type. Attribute values pass
 * through AttributeValue, and those that pick from a list go on to ChoiceIndex, so a number and
 * its wording give the same result.
 */
#include "editor/view/method_format_text.h"

#include <string>
#include <string_view>

#include "base/hashed_text.h"
#include "model/prg_element.h"

namespace {

// The position in the list is the number an attribute may hold, so reordering or inserting entries
// changes what stored numbers select.
constexpr const WCHAR* kMatchTypes[] = {
    u"通用整数型",     u"通用数值型",     u"通用非文本基本型",     u"通用基本型",     u"本地类",
    u"通用类",         u"通用型",         u"通用整数型数组",       u"通用数值型数组", u"通用非文本基本型数组",
    u"通用基本型数组", u"本地类数组",     u"通用类数组",           u"通用型数组",     u"所有类型",
    u"等于前参数值类型", u"匹配前参数值类型", u"等于前参数值模板类型"};
constexpr const WCHAR* kRequirements[] = {u"可写入变量", u"立即数或常量", u"数据类型"};

// The attribute's value without surrounding blanks and quotes; false when the element lacks it.
bool AttributeValue(const CPrgElement& element, const WCHAR* name, std::u16string& out) {
    const WCHAR* value = element.FindAttributeText(name, HashWideText(name));
    if (!value) return false;
    std::u16string_view v(value);
    // 0x3000 is the full-width space, common in Chinese text.
    const auto blank = [](WCHAR c) { return c == u' ' || c == u'\t' || c == 0x3000; };
    while (!v.empty() && blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && blank(v.back())) v.remove_suffix(1);
    // One pair of quotes goes, and blanks inside it stay. The size test keeps a lone quote from
    // counting as both ends.
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.substr(1, v.size() - 2);
    out.assign(v);
    return true;
}

// The choice an attribute names, by number or by its text; -1 when it names none of them.
template <std::size_t N>
int ChoiceIndex(const std::u16string& value, const WCHAR* const (&choices)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == choices[i]) return int(i);
    // At most four digits reach stoi, so it can neither throw nor overflow. For the three
    // requirements "2" gives index 2, while "3" and "12345" give -1.
    if (value.empty() || value.find_first_not_of(u"0123456789") != std::u16string::npos || value.size() > 4) return -1;
    const int index = std::stoi(std::string(value.begin(), value.end()));
    return index < int(N) ? index : -1;
}

}  // namespace

const WCHAR* GetMethodFormatText(const CPrgElement& element, std::int64_t* mainLength, CWString& buffer,
                                 bool shortForm, int* flag) {
    if (flag) *flag = 0;
    std::u16string main, text;
    if (!element.IsParameter()) {
        main = std::u16string(element.GetEffectiveDataTypeText());
        text = main;
    } else if (std::u16string format; AttributeValue(element, u"@匹配方法", format)) {
        main = format.empty() ? u"任意格式静态方法" : format;
        text = format.empty() ? main : format + u"(指定格式方法)";
        if (flag && !format.empty()) *flag = 1;
    } else {
        main = std::u16string(element.GetEffectiveDataTypeText());
        std::u16string value;
        if (main.empty() && AttributeValue(element, u"@匹配类型", value)) {
            const int index = ChoiceIndex(value, kMatchTypes);
            if (index >= 0) main = kMatchTypes[index];
        }
        std::u16string additions;
        const auto add = [&additions](const std::u16string& part) { additions += (additions.empty() ? u"" : u"; ") + part; };
        if (AttributeValue(element, u"@需求类型", value))
            if (const int index = ChoiceIndex(value, kRequirements); index >= 0) add(std::u16string(u"需求:") + kRequirements[index]);
        if (!shortForm) {
            if (AttributeValue(element, u"@可扩展", value)) add(u"可扩展");
            if (AttributeValue(element, u"@返回值类型", value) && !value.empty()) {
                const bool negative = value[0] == u'-';
                const std::u16string digits = negative ? value.substr(1) : value;
                // Nine digits always fit an int.
                if (!digits.empty() && digits.size() <= 9 && digits.find_first_not_of(u"0123456789") == std::u16string::npos) {
                    const int number = (negative ? -1 : 1) * std::stoi(std::string(digits.begin(), digits.end()));
                    const std::string n = std::to_string(number);
                    // "-1" and "007" are shown as -1 and 7; "-2" adds nothing.
                    if (number >= -1) add(u"返回值类型:" + std::u16string(n.begin(), n.end()));
                }
            }
        }
        text = additions.empty() ? main : main + u"(" + additions + u")";
    }
    // Counted in UTF-16 units, and taken from main so that the additions stay outside it.
    if (mainLength) *mainLength = std::int64_t(main.size());
    buffer.Assign(text.c_str());
    return buffer.GetText();
}
