// The output-name registry: the rules that turn a proposed name into a prefixed, ASCII (where the target
// needs it) identifier, and the registered bases with their running numbers.
#include "compiler/out_name_registry.h"

#include <algorithm>
#include <limits>

#include "base/text_property_table.h"
#include "compiler/compile_environment.h"
#include "model/compile/compile_helper.h"

namespace {

// Turns proposed names into output identifiers that do not repeat. Init stores the helper and the
// library name table and registers the target's reserved words, so it must run before names are
// made. MakeUniqueName cleans and prefixes a name, strips its trailing digits and looks up the
// rest, ignoring ASCII case, among the registered bases. A new base is used as it is, and a known
// one gets the next number of its counter, which AddName can raise in advance.
const WCHAR* OrEmpty(const WCHAR* text) { return text ? text : u""; }

bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

std::u16string FoldCase(const std::u16string& text) {
    std::u16string folded = text;
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

// Letters and "_" first, then digits too, in parts separated by points.
bool IsAsciiDottedIdentifier(const std::u16string& text) {
    // True at the start of each part, so empty text and a leading, doubled or trailing point are
    // refused: "a.b2" passes, while "a..b", "a." and "2a" do not.
    bool partStart = true;
    for (char16_t c : text) {
        if (c == u'.') {
            if (partStart) return false;
            partStart = true;
        } else if (IsAsciiLetter(c) || c == u'_' || (!partStart && IsAsciiDigit(c))) {
            partStart = false;
        } else {
            return false;
        }
    }
    return !partStart;
}

// The length of the name without its trailing run of decimal digits.
std::size_t LengthWithoutTrailingDigits(const std::u16string& text) {
    std::size_t n = text.size();
    while (n > 0 && IsAsciiDigit(text[n - 1])) --n;
    return n;
}

// "rg_" in front, or "rg" when the text already begins with "_".
std::u16string WithPrefix(const std::u16string& text, const char16_t* prefix) {
    std::u16string out = prefix;
    if (text.empty() || text[0] != u'_') out += u'_';
    return out + text;
}

}  // namespace

void COutNameRegistry::Init(ICompileHelper* helper, const TARGET_LANGUAGE_INFO* language,
                            std::uint32_t namingMode, const CTextPropertyTable* libraryNameTable) {
    m_helper = helper;
    m_namingMode = namingMode;
    // A table without entries is kept when it has a parent, because lookups continue there.
    // Otherwise null is stored and TranslateName returns at once.
    m_libraryNameTable =
        libraryNameTable && (libraryNameTable->GetStore()->GetCount() > 0 || libraryNameTable->GetParent())
            ? libraryNameTable
            : nullptr;
    m_bases.clear();
    m_reservedWords.clear();
    if (language && language->reservedWords) {
        for (const TARGET_RESERVED_WORD* word = language->reservedWords; !IsEmptyText(word->text); ++word) {
            // Registered as a name too, so that a generated name equal to a reserved word,
            // ignoring case, gets a number.
            AddName(word->text);
            m_reservedWords.insert(word->text);
        }
    }
    // A copy of the bases as they stand with only the reserved words registered.
    m_seededBases = m_bases;
}

// Splits the name into base and number and raises the base's counter to at least that number:
// after "int8" and "int64" the counter of "int" is 64, so the next name made from it is "int65".
void COutNameRegistry::AddName(const WCHAR* name) {
    const std::u16string text = OrEmpty(name);
    const std::size_t baseLength = LengthWithoutTrailingDigits(text);
    // The number saturates at the largest 32-bit value instead of overflowing.
    std::int64_t number = 0;
    for (std::size_t i = baseLength; i < text.size(); ++i)
        number =
            std::min<std::int64_t>(number * 10 + (text[i] - u'0'), std::numeric_limits<std::int32_t>::max());
    const std::u16string base = text.substr(0, baseLength);
    auto [entry, inserted] = m_bases.try_emplace(FoldCase(base), BaseEntry{base, number});
    if (!inserted) entry->second.counter = std::max(entry->second.counter, number);
}

// An entry for the whole name wins. Otherwise each part between "." and "_" is looked up on its
// own, and the separators are copied unchanged.
std::u16string COutNameRegistry::TranslateName(const std::u16string& name) const {
    if (!m_libraryNameTable) return name;
    if (const WCHAR* whole = CTextPropertyTable::FindInParents(m_libraryNameTable, name.c_str()))
        return whole;
    std::u16string out;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(u"._", start);
        if (end == std::u16string::npos) end = name.size();
        const std::u16string part = name.substr(start, end - start);
        const WCHAR* renamed =
            part.empty() ? nullptr : CTextPropertyTable::FindInParents(m_libraryNameTable, part.c_str());
        out += renamed ? std::u16string(renamed) : part;
        if (end < name.size()) out += name[end];
        start = end + 1;
    }
    return out;
}

std::u16string COutNameRegistry::MakeAsciiName(const std::u16string& name) const {
    // A name that already is an ASCII identifier is returned as it stands, without a lookup in the
    // library table.
    if (IsAsciiDottedIdentifier(name)) return name;
    CWString ascii;
    return OrEmpty(m_helper->MakeAsciiIdentifier(TranslateName(name).c_str(), ascii));
}

std::u16string COutNameRegistry::RebuildDottedName(const std::u16string& name, const WCHAR* separator,
                                                   bool lowerFirst) const {
    const std::u16string sep = IsEmptyText(separator) ? u"." : separator;
    std::u16string out;
    std::size_t start = 0;
    for (bool first = true; start <= name.size(); first = false) {
        std::size_t end = name.find(u'.', start);
        if (end == std::u16string::npos) end = name.size();
        std::u16string part = name.substr(start, end - start);
        // With a separator other than ".", the first part gets the prefix: "a.b" with "_" becomes
        // "rg_a_b". With ".", only reserved words get it.
        if (IsReservedWord(part) || (first && sep != u".")) part = WithPrefix(part, u"rg");
        // No separator is added where one already stands, so "a..b" joined with "." gives "a.b".
        if (!first && !out.ends_with(sep) && !part.starts_with(sep)) out += sep;
        out += part;
        start = end + 1;
    }
    if (lowerFirst && !out.empty() && out[0] >= u'A' && out[0] <= u'Z')
        out[0] = static_cast<char16_t>(out[0] - u'A' + u'a');
    return out;
}

// The result points either into the registry's entry or into the caller's buffer, so it is valid
// only while both remain unchanged.
const WCHAR* COutNameRegistry::MakeUniqueName(std::uint32_t namingMode, int nameClass, const WCHAR* proposed,
                                              CWString& buffer, const WCHAR* packageSeparator,
                                              bool goTarget) {
    std::u16string name = OrEmpty(proposed);
    const bool hidden = m_helper->IsNameHidden(static_cast<int>(namingMode), nameClass, name.c_str());
    // In the hidden mode every name except a package that is not hidden shares one base, giving
    // "rg_n", "rg_n1", "rg_n2".
    if (namingMode == kNamingModeHidden && (hidden || nameClass != kOutNamePackage)) {
        name = u"rg_n";
    } else {
        const bool lowerFirst = !goTarget && (nameClass == kOutNamePackage || nameClass == kOutNameClass);
        if (namingMode != 0 || lowerFirst || (goTarget && nameClass == kOutNamePackage))
            name = MakeAsciiName(name);
        // Digits at the end are dropped because the registry adds its own numbers. A "_" left at
        // the end gets an "n", so "x_1" becomes "x_n" and then "rg_x_n".
        name.resize(LengthWithoutTrailingDigits(name));
        if (!name.empty() && name.back() == u'_') name += u'n';
        if (name.find(u'.') != std::u16string::npos)
            name = RebuildDottedName(name, packageSeparator, lowerFirst);
        else if (!name.starts_with(u"rg_"))
            name = WithPrefix(name, u"rg");
    }
    // Go exports only identifiers that start with an upper-case letter, so "rg_x" becomes "Rg_x";
    // package names are left out.
    if (goTarget && nameClass != kOutNamePackage && !name.empty()) {
        if (name[0] >= u'a' && name[0] <= u'z')
            name[0] = static_cast<char16_t>(name[0] - u'a' + u'A');
        else if (!(name[0] >= u'A' && name[0] <= u'Z'))
            name = WithPrefix(name, u"Rg");
    }
    // The key ignores case but the spelling is kept: "rg_Ab" followed by "rg_aB" gives "rg_Ab" and
    // "rg_aB1".
    auto [entry, inserted] = m_bases.try_emplace(FoldCase(name), BaseEntry{name, 0});
    if (inserted) return entry->second.name.c_str();
    buffer.Assign(name.c_str());
    buffer.AppendInt64(++entry->second.counter);
    return buffer.GetText();
}
