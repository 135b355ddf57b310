// Tests of names, the table of fixed output names, and basic type names by position.
#include "model/name_text.h"

#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/name_rules.h"
#include "model/literal_text.h"
#include "model/text_scan.h"
#include "port/wide_crt.h"

namespace {

// The output name of a designable class's design-content method.
constexpr NAME_TABLE_ENTRY kBuiltinNames[] = {
    {u"QuarrGetDesignContent", HashWideText(u"QuarrGetDesignContent")},
};
constexpr NAME_TABLE kBuiltinNameTable = {sizeof(kBuiltinNames) / sizeof(kBuiltinNames[0]), kBuiltinNames};

// The hash is a quick filter and the text comparison decides, so a hash collision cannot give a
// wrong match. The pointer returned is the table's own text, not the caller's.
const WCHAR* LookupInTable(const NAME_TABLE& table, const WCHAR* name, std::uint32_t hash) {
    for (std::int64_t i = 0; i < table.count; ++i)
        if (table.entries[i].hash == hash && wcscmp(table.entries[i].text, name) == 0)
            return table.entries[i].text;
    return nullptr;
}

const WCHAR* ConstantClassChoices() {
    // The attribute table has no count; a row with an empty name ends it.
    for (const CPrgAttrDef* row = AttributeInfoTable; !IsEmptyText(row->name); ++row)
        if (row->MatchName(kAttrNameConstantClass.text, kAttrNameConstantClass.hash)) return row->choices;
    // An empty list makes the line search return -1, so only numbers are then recognised.
    return kEmptyText;
}

// The 0-based line of a newline-separated list that equals text, or -1.
int IndexOfLine(const WCHAR* list, const WCHAR* text) {
    const std::size_t n = wcslen(text);
    for (int index = 0; *list; ++index) {
        const WCHAR* lf = wcschr(list, u'\n');
        const std::size_t length = lf ? static_cast<std::size_t>(lf - list) : wcslen(list);
        // Lengths are compared first, so a text that is merely the beginning of a line does not
        // match it.
        if (length == n && wcsncmp(list, text, n) == 0) return index;
        if (!lf) break;
        list = lf + 1;
    }
    return -1;
}

}  // namespace

bool IsQualifiedNameText(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    const WCHAR* end = text + wcslen(text);
    // The scan also accepts a single name, hence the separate test for a dot.
    return SkipDottedNameInRange(text, end) == end && wcschr(text, u'.');
}

bool IsValidDottedName(const WCHAR* text, bool withoutDot) {
    if (IsEmptyText(text) || !IsDottedIdentifier(text, text + wcslen(text))) return false;
    // Both sides are truth values: for "a.b" the right side is false, so it passes only when
    // withoutDot is false; "ab" passes only when it is true.
    return withoutDot == !wcschr(text, u'.');
}

bool IsAsciiIdentifierText(const WCHAR* text) {
    return !IsEmptyText(text) && IsValidAsciiIdentifier(text, text + wcslen(text));
}

const WCHAR* LookupNameInTables(const WCHAR* name, std::uint32_t hash, const NAME_TABLE* extraTable) {
    if (IsEmptyText(name)) return nullptr;
    // The built-in table comes first, so an extra table cannot replace one of its names.
    if (const WCHAR* found = LookupInTable(kBuiltinNameTable, name, hash)) return found;
    return extraTable ? LookupInTable(*extraTable, name, hash) : nullptr;
}

int GetBasicTypeIndexOfName(const WCHAR* text) {
    if (IsEmptyText(text)) return -1;
    // Names win over numbers, and the result is the line's position, so reordering the attribute's
    // choices changes the indexes returned.
    const int index = IndexOfLine(ConstantClassChoices(), text);
    if (index >= 0) return index;
    std::int32_t value;
    // Accepts what the 32-bit literal reader accepts, within 0 to 10: "0xA" gives 10, "11" gives
    // -1.
    if (ParseInt32LiteralText(text, static_cast<std::int64_t>(wcslen(text)), value) && value >= 0 &&
        value <= 10)
        return value;
    return -1;
}
