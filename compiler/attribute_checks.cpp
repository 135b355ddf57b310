// Texts of attribute values and initial values: choice indices and plain identifiers.
#include "compiler/attribute_checks.h"

#include <string_view>

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/wstring.h"
#include "compiler/element_helpers.h"
#include "model/literal_text.h"

int IndexOfChoice(const WCHAR* choices, const WCHAR* value) {
    if (IsEmptyText(choices) || IsEmptyText(value)) return -1;
    const std::u16string_view wanted = TrimBlanks(value);
    std::u16string_view rest(choices);
    int count = 0;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(u'\n'), rest.size());
        const std::u16string_view item = TrimBlanks(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (item.empty()) continue;
        if (item == wanted) return count;
        ++count;
    }
    std::int32_t number = 0;
    const std::int64_t length = std::char_traits<char16_t>::length(value);
    if (ParseInt32LiteralText(value, length, number) && number >= 0 && number < count) return number;
    return -1;
}

bool IsPlainIdentifierName(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    const std::int64_t length = std::char_traits<char16_t>::length(text);
    if (SkipDottedNameInRange(text, text + length) != text + length) return false;
    return LookupLangTableEntry(text, length, 0, kLangTableSize - 1) == nullptr;
}
