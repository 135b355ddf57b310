// Texts of attribute values and initial values: definitions by name, choice indices, plain identifiers
// and the literals a parameter takes as its default value.
#include "compiler/attribute_checks.h"

#include <string_view>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "base/wstring.h"
#include "compiler/element_helpers.h"
#include "compiler/value_conversion.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"

namespace {

// The order of the ids matters: the literal check below treats 0 to kTypeLong as integers and the
// rest up to kTypeDouble as floating types.
constexpr int kTypeByte = 0, kTypeShort = 1, kTypeChar = 2, kTypeLong = 5, kTypeDouble = 7;
constexpr int kTypeBool = 8, kTypeText = 9;

// Matching types that take literals: 通用整数型, 通用数值型, 通用非文本基本型, 通用基本型, 通用型 and
// 所有类型.
constexpr int kMatchAnyInteger = 0, kMatchAnyNumber = 1, kMatchAnyNonText = 2, kMatchAnyBasic = 3;
constexpr int kMatchAnything = 6, kMatchAllTypes = 14;

// Relies on the integer and floating literal kinds lying together, from kLiteralInt to
// kLiteralDouble.
bool IsNumericKind(int kind) { return kind >= kLiteralInt && kind <= kLiteralDouble; }

// An integer literal of a small integer type that leaves the type's range.
bool IntegerLeavesType(int basicType, std::int32_t value, bool unsignedBytes) {
    if (basicType != kTypeByte && basicType != kTypeShort && basicType != kTypeChar) return false;
    return !GetBasicIntegerRange(basicType, unsignedBytes).Holds(value);
}

}  // namespace

const CPrgAttrDef* FindAttrDefByName(const CPrgAttrDef* table, const WCHAR* name, std::uint32_t hash,
                                     bool globalTable) {
    if (!table) return nullptr;
    if (!globalTable && std::u16string_view(name).find(u'.') == std::u16string_view::npos) return nullptr;
    // The table must end with an empty name, or the loop runs past it. A row that is not well
    // formed is skipped and does not end the search.
    for (const CPrgAttrDef* row = table; !IsEmptyText(row->name); ++row)
        if (row->IsWellFormed() && row->MatchName(name, hash)) return row;
    return nullptr;
}

int IndexOfChoice(const WCHAR* choices, const WCHAR* value) {
    if (IsEmptyText(choices) || IsEmptyText(value)) return -1;
    const std::u16string_view wanted = TrimBlanks(value);
    std::u16string_view rest(choices);
    int count = 0;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(u'\n'), rest.size());
        const std::u16string_view item = TrimBlanks(rest.substr(0, end));
        // The step past the line break is capped at what is left, so a last line without a break
        // ends the loop cleanly.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // An empty line takes no index: in "a", "", "b" the text "b" has index 1, and the number
        // "2" is refused because the count is 2.
        if (item.empty()) continue;
        if (item == wanted) return count;
        ++count;
    }
    // Numbers are tried after the names, so a choice that is itself a number wins: with the
    // choices "2" and "1", the value "2" gives index 0.
    std::int32_t number = 0;
    const std::int64_t length = std::char_traits<char16_t>::length(value);
    if (ParseInt32LiteralText(value, length, number) && number >= 0 && number < count) return number;
    return -1;
}

bool IsPlainIdentifierName(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    const std::int64_t length = std::char_traits<char16_t>::length(text);
    // The name must reach the end of the text; anything left over, such as a trailing blank,
    // refuses it.
    if (SkipDottedNameInRange(text, text + length) != text + length) return false;
    return LookupLangTableEntry(text, length, 0, kLangTableSize - 1) == nullptr;
}

bool IsLiteralValidForParameter(int basicType, int matchingType, const WCHAR* literal, bool* lossy,
                                int* literalKind, bool unsignedBytes) {
    *lossy = false;
    std::int32_t value = 0;
    // The kind is handed back even when the literal is refused, so the caller can tell what it
    // was.
    const int kind = ClassifyLiteralText(literal, WideLength(literal), 0, &value, nullptr, nullptr);
    *literalKind = kind;
    if (kind == kLiteralNone) return false;
    switch (matchingType) {
        // Without a matching type the basic type decides below. The other cases return at once and
        // never look at the basic type.
        case -1:
            break;
        case kMatchAnyInteger:
            *lossy = kind == kLiteralDouble;
            return IsNumericKind(kind);
        case kMatchAnyNumber:
            return IsNumericKind(kind);
        case kMatchAnyNonText:
            return kind != kLiteralText;
        case kMatchAnyBasic:
        case kMatchAnything:
        case kMatchAllTypes:
            return true;
        // The remaining matching types, such as the array ones from 7 to 13, take no literal.
        default:
            return false;
    }
    if (basicType == kTypeBool) return kind == kLiteralBool;
    if (basicType == kTypeText) return kind == kLiteralText;
    if (basicType < 0 || basicType > kTypeDouble || !IsNumericKind(kind)) return false;
    // A loss does not refuse the literal. For integer types a floating literal is lossy, a 64-bit
    // one is lossy except for kTypeLong, and a plain integer is lossy when it leaves a small
    // type's range.
    if (basicType <= kTypeLong)
        *lossy = kind == kLiteralDouble || (kind == kLiteralInt64 && basicType != kTypeLong) ||
                 (kind == kLiteralInt && IntegerLeavesType(basicType, value, unsignedBytes));
    return true;
}

const WCHAR* GetAttrChoiceName(std::uint32_t attributeId, int index, CWString& buffer) {
    // Emptied first, so an unknown id or an index outside the list gives an empty text and not
    // what the buffer held before. The result points into the buffer and lasts no longer than its
    // content.
    buffer.Free();
    const CPrgAttrDef* row = LookupAttrDefById(attributeId);
    CMTextArray items;
    if (row) SplitText(row->choices, items, u"\n", true, true);
    if (index >= 0 && index < items.GetCount()) buffer.Assign(items.GetAt(index));
    return buffer.GetText();
}
