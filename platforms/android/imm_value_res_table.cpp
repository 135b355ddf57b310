// Immediate value resources: a repeated name is found through each kind's hash set, and the names are
// sorted once when the files are written.
#include "platforms/android/imm_value_res_table.h"

#include <algorithm>

#include "base/folder_files.h"
#include "base/hashed_text.h"
#include "base/prop_value.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/resource_text.h"
#include "port/os_path.h"
#include "system/plugin_file_helpers.h"

namespace {

// Indexed by kind - kImmString, so the order must follow ImmValueKind: 13 - 11 = 2 gives "color".
constexpr const char16_t* kTypeNames[kImmKindCount] = {u"string", u"bool", u"color", u"dimen", u"integer"};
// Every unit has exactly two characters; ConvertDimension cuts off that many, so a longer or
// shorter unit would need another way of matching.
constexpr const char16_t* kDimensionUnits[] = {u"dp", u"sp", u"pt", u"px", u"mm", u"in"};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An optional sign, digits with at most one point among or before them.
bool IsNumber(std::u16string_view text) {
    // "-1.5", ".5" and "5." pass. A sign or point alone fails because no digit was seen, and so
    // does a second point, which falls through to the last branch.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            digits = true;
        } else if (text[i] == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// An empty text and a lone sign both fail: the start index then equals the length.
bool IsInteger(std::u16string_view text) {
    std::size_t i = text.size() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

// The backslash escapes of a string resource, then its XML escapes.
std::u16string EscapeStringValue(std::u16string_view value) {
    std::u16string escaped;
    escaped.reserve(value.size());
    for (char16_t c : value) {
        const char16_t* named = nullptr;
        switch (c) {
        case 0: named = u"\\0"; break;
        case 8: named = u"\\b"; break;
        case 9: named = u"\\t"; break;
        case 10: named = u"\\n"; break;
        case 12: named = u"\\f"; break;
        case 13: named = u"\\r"; break;
        case u'"': named = u"\\\""; break;
        case u'\'': named = u"\\'"; break;
        case u'\\': named = u"\\\\"; break;
        default: break;
        }
        if (named) {
            escaped += named;
        } else if (c < 32) {
            static constexpr char16_t kHex[] = u"0123456789ABCDEF";
            escaped += u"\\x";
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        } else {
            escaped += c;
        }
    }
    return EscapeResourceText(escaped);
}

// "12sp" is kept as it is, and "12" becomes "12dp". The unit must follow at least one character,
// so "dp" alone reaches the plain number test and fails there, as does "12em" with its unlisted
// unit. The output is written only on success.
bool ConvertDimension(std::u16string_view value, std::u16string& out) {
    for (const char16_t* unit : kDimensionUnits) {
        if (value.size() > 2 && value.substr(value.size() - 2) == unit) {
            if (!IsNumber(value.substr(0, value.size() - 2))) return false;
            out.assign(value);
            return true;
        }
    }
    if (!IsNumber(value)) return false;
    out.assign(value);
    out += u"dp";
    return true;
}

// Gives the folder as message text: the system's path form without closing slashes, though a lone
// "/" stays.
std::u16string ToSystemFolder(const std::u16string& folder) {
    std::u16string text = ToOsPathText(folder.c_str());
    while (text.size() > 1 && text.back() == u'/') text.pop_back();
    return text;
}

}  // namespace

// A kind outside 11 to 15 gives an empty text, not null, so the result can be put into a string
// directly.
const char16_t* ImmValueTypeName(int kind) {
    return kind >= kImmString && kind <= kImmInteger ? kTypeNames[kind - kImmString] : u"";
}

// The general message id is stored before the checks, so *message is set even on success and means
// something only with a false result. The output is untouched when the value is refused.
bool ConvertImmValue(int kind, std::u16string_view value, std::u16string& out, int* message) {
    *message = kPaMsgValueResourceTextInvalid;
    switch (kind) {
    case kImmString:
        // In an Android value file a leading "@" marks a reference to another resource, so such a
        // text is refused with its own message.
        if (!value.empty() && value[0] == u'@') {
            *message = kPaMsgTextResourceStartsWithAt;
            return false;
        }
        out = EscapeStringValue(value);
        return true;
    case kImmBool: {
        bool truth = false;
        const std::u16string text(value);
        if (!ParseBoolWord(text.c_str(), truth)) return false;
        out = truth ? u"true" : u"false";
        return true;
    }
    case kImmColor:
        if (!ParseColorText(value)) return false;
        out.assign(value);
        return true;
    case kImmDimen:
        return ConvertDimension(value, out);
    case kImmInteger:
        if (!IsInteger(value)) return false;
        out.assign(value);
        return true;
    default:
        return false;
    }
}

// The kind must be in range, as it is used as an index unchecked; AddValue tests it first. The
// insertion into the name set is both the duplicate test and the registration, so the set and the
// value list stay in step.
bool CImmValueResTable::Add(int kind, const std::u16string& name, std::u16string value) {
    Kind& table = m_kinds[kind - kImmString];
    if (!table.names.insert(name).second) return false;
    table.values.emplace_back(name, std::move(value));
    return true;
}

std::vector<std::pair<std::u16string, std::u16string>> CImmValueResTable::SortedValues(int kind) const {
    // Works on a copy, so the table keeps its order of insertion. Names are unique within a kind,
    // so the sorted order does not depend on the order in which values were added.
    auto values = m_kinds[kind - kImmString].values;
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return values;
}

bool CImmValueResTable::IsEmpty() const {
    for (const Kind& kind : m_kinds)
        if (!kind.values.empty()) return false;
    return true;
}

// The hash rules out most tables cheaply and the text comparison settles a collision. Null means
// that no value was added for the qualifier yet. The tables are held by pointer, so a result stays
// valid while others are added, until Clear.
const CImmValueResTable* CImmValueResTables::Find(std::u16string_view qualifier) const {
    const std::uint32_t hash = HashWideRange(qualifier.data(), static_cast<std::int64_t>(qualifier.size()));
    for (const auto& table : m_tables)
        if (table->hash == hash && table->qualifier == qualifier) return table.get();
    return nullptr;
}

void CImmValueResTables::AddValue(int kind, std::u16string_view qualifier, const std::u16string& name,
                                  std::u16string_view value, IMessageOuter* sink, CPrgElement* element) {
    if (kind < kImmString || kind > kImmInteger) return;
    // Conversion comes before the table lookup, so a refused value does not create a table for its
    // qualifier.
    std::u16string converted;
    int message = 0;
    if (!ConvertImmValue(kind, value, converted, &message)) {
        OutputCatalogueMessage(sink, element, message, std::u16string(value).c_str());
        return;
    }
    auto* table = const_cast<CImmValueResTable*>(Find(qualifier));
    if (!table) {
        m_tables.push_back(std::make_unique<CImmValueResTable>(
            std::u16string(qualifier), HashWideRange(qualifier.data(), static_cast<std::int64_t>(qualifier.size()))));
        table = m_tables.back().get();
    }
    // Names are compared within one qualifier and one kind only: the same name as a string and as
    // a colour, or in two qualifiers, is no duplicate.
    if (!table->Add(kind, name, std::move(converted)))
        OutputCatalogueMessage(sink, element, kPaMsgResourceNameExists, name.c_str());
}

void CImmValueResTables::WriteValueFiles(const WCHAR* resourceFolder, IMessageOuter* sink) const {
    for (const auto& table : m_tables) {
        if (table->IsEmpty()) continue;
        std::u16string folder = resourceFolder;
        // "values" is joined directly, so the resource folder must already end with a separator.
        // Qualifier "zh" then gives "values-zh\" and an empty one "values\".
        folder += u"values";
        if (!table->qualifier.empty()) folder += u"-" + table->qualifier;
        folder += u'\\';
        if (!CreateFolderTree(folder.c_str())) {
            OutputCatalogueMessage(sink, nullptr, kPaMsgCreateFolderFailed, ToSystemFolder(folder).c_str());
            // A folder that cannot be created costs only its own qualifier; the other tables are
            // still written.
            continue;
        }
        for (int kind = kImmString; kind <= kImmInteger; ++kind) {
            const auto values = table->SortedValues(kind);
            if (values.empty()) continue;
            const std::u16string type = ImmValueTypeName(kind);
            std::u16string text = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
            text += kGeneratedXmlComment;
            text += u"\r\n\r\n<resources>\r\n";
            // Values go in unchanged, as ConvertImmValue has already escaped the strings; escaping
            // them here again would double the escapes.
            for (const auto& [name, value] : values)
                text += u"    <" + type + u" name=\"" + name + u"\">" + value + u"</" + type + u">\r\n";
            text += u"</resources>\r\n";
            const std::u16string path = folder + u"quarr_app_" + type + u".xml";
            if (!WriteTextFileUtf8(text.c_str(), path.c_str()))
                OutputCatalogueMessage(sink, nullptr, kPaMsgWriteFileFailed, ToOsPathText(path.c_str()).c_str());
        }
    }
}
