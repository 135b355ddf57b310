// Java names in tool texts back to program names.
#include "platforms/android/java_name_translation.h"

#include <string>
#include <string_view>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "compiler/debug_info_object.h"
#include "compiler/source_doc_index.h"
#include "model/prg_element.h"
#include "platforms/android/java_name_tables.h"

namespace {

// Scans a tool text and swaps Java type names and generated identifiers for the program's own
// names. TranslateJavaNames cuts out one ASCII identifier at a time, tries the basic types first,
// then asks the debug information for an element id and the document index for the element with
// that id. What finds no match is copied unchanged, so the text around names keeps its form.
// ColorToText is separate and only formats a colour.
bool IsIdentifierStart(WCHAR ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
}
bool IsIdentifierPart(WCHAR ch) { return IsIdentifierStart(ch) || (ch >= u'0' && ch <= u'9'); }

bool HasGeneratedPrefix(std::u16string_view name) {
    return name.size() >= 3 && (name[0] == u'R' || name[0] == u'r') && name[2] == u'_';
}

std::size_t IdentifierEnd(std::u16string_view text, std::size_t start) {
    while (start < text.size() && IsIdentifierPart(text[start])) ++start;
    return start;
}

// The program name of an output name, or null.
const WCHAR* FindProgramName(const JavaNameContext& context, const std::u16string& outName) {
    // Both steps need their source: the debug information turns the output name into an id, and
    // the index finds that id in the documents.
    if (!context.debugInfo || !context.documents || !context.documentIndex) return nullptr;
    std::uint64_t id = 0;
    const CPrgDebugInfo* record = context.debugInfo->FindIdByOutName(outName.c_str(), &id);
    if (!record || id == 0) return nullptr;
    const CDocName& document = record->GetDocName();
    const CPrgElement* element = context.documentIndex->FindElement(*context.documents,
                                                                    document.text.GetText(), document.hash, id);
    // An element without a name counts as not found, so the Java name stays readable in the text.
    return element && !IsEmptyText(element->GetName()) ? element->GetName() : nullptr;
}

// Ordinary words of a message stop here. Only prefixed names and those in the name tables go on to
// the debug information.
bool IsLookedUp(const std::u16string& name, const NAME_TABLE* extraNames) {
    if (HasGeneratedPrefix(name)) return true;
    const std::uint32_t hash = HashWideRange(name.c_str(), static_cast<std::int64_t>(name.size()));
    return LookupNameInTables(name.c_str(), hash, extraNames) != nullptr;
}

}  // namespace

const WCHAR* TranslateJavaNames(const JavaNameContext& context, const NAME_TABLE* extraNames,
                                const WCHAR* text, CWString& out) {
    const std::u16string_view source(text ? text : u"");
    std::u16string result;
    result.reserve(source.size());
    for (std::size_t i = 0; i < source.size();) {
        if (!IsIdentifierStart(source[i])) {
            // A number with letters ("0x1F") is copied whole, never read as a name.
            const std::size_t end = IsIdentifierPart(source[i]) ? IdentifierEnd(source, i) : i + 1;
            result.append(source.substr(i, end - i));
            i = end;
            continue;
        }
        const std::size_t end = IdentifierEnd(source, i);
        const std::u16string name(source.substr(i, end - i));
        const int basicType = FindJavaDebuggerType(name.c_str());
        // Basic types need no context, so they are replaced even when all its pointers are null.
        if (basicType >= 0) {
            result += KeywordInfoTable[basicType].name;
            i = end;
            continue;
        }
        if (!IsLookedUp(name, extraNames)) {
            result += name;
            i = end;
            continue;
        }
        const WCHAR* programName = FindProgramName(context, name);
        std::size_t matchedEnd = end;
        // A dotted name is tried only from its first part, so a part after "." never starts a
        // longer match.
        const bool dottedAllowed = HasGeneratedPrefix(name) && (i == 0 || source[i - 1] != u'.');
        // For "rx_a.rx_b.rx_c" this tries "rx_a.rx_b" after "rx_a" failed, then the whole chain,
        // and stops at the first hit. If none matches, matchedEnd still lies behind "rx_a", and
        // the remaining parts are looked at one by one.
        for (std::size_t next = end; !programName && dottedAllowed && next + 1 < source.size() &&
                                     source[next] == u'.' && IsIdentifierStart(source[next + 1]);) {
            next = IdentifierEnd(source, next + 1);
            programName = FindProgramName(context, std::u16string(source.substr(i, next - i)));
            if (programName) matchedEnd = next;
        }
        result += programName ? std::u16string_view(programName) : std::u16string_view(name);
        i = matchedEnd;
    }
    // Assigning only at the end lets text point into out's own buffer.
    out.Assign(result.c_str());
    return out.GetText();
}

const WCHAR* ColorToText(std::uint32_t colour, CWString& out) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // The low byte comes first, so 0x112233 gives "#332211".
    const std::uint32_t parts[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
    // Seven characters are filled in; the eighth stays zero and ends the text.
    WCHAR text[8] = {u'#'};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = kDigits[parts[i] >> 4];
        text[2 + 2 * i] = kDigits[parts[i] & 0xF];
    }
    out.Assign(text);
    return out.GetText();
}
