// Translation of program names through a chain of name dictionaries.
#include "model/name_dictionary.h"

#include "port/wide_crt.h"

namespace {

// Translates program names through linked dictionaries, trying the most specific form first. A
// name is looked up whole, then as a stem with its trailing digits put back, and only then split
// at dots and underscores, each part going through the same two steps. Results may point into a
// dictionary, into out or at the input text, so they last only as long as their source.
bool IsDecimalDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsNameSeparator(WCHAR c) { return c == u'.' || c == u'_'; }

}  // namespace

const WCHAR* NameDictionary::Lookup(const WCHAR* name) const {
    if (IsEmptyText(name)) return nullptr;
    for (const NameDictionary* d = this; d; d = d->m_next)
        if (const WCHAR* value = FindInParents(d, name)) return value;
    return nullptr;
}

const WCHAR* NameDictionary::TranslateNameWithNumber(const WCHAR* name, CWString& out) const {
    if (const WCHAR* value = Lookup(name)) return value;
    if (IsEmptyText(name)) return nullptr;
    const std::int64_t length = static_cast<std::int64_t>(wcslen(name));
    std::int64_t stemLength = length;
    while (stemLength > 0 && IsDecimalDigit(name[stemLength - 1])) --stemLength;
    // Stops when there are no trailing digits or nothing but digits. For "Button12" the length is
    // 8 and the stem length 6, so "Button" is looked up and "12" appended.
    if (stemLength == length || stemLength == 0) return nullptr;
    CWString stem;
    stem.AssignN(name, stemLength);
    const WCHAR* value = Lookup(stem.GetText());
    if (!value) return nullptr;
    if (!*value) return kEmptyText;
    out.Assign(value);
    out.Append(name + stemLength);
    return out.GetText();
}

const WCHAR* NameDictionary::TranslateName(const WCHAR* text, CWString& out) const {
    if (IsEmptyText(text)) return kEmptyText;
    // An empty value counts as a hit but leaves the name as it was, ending the search before any
    // splitting.
    if (const WCHAR* whole = TranslateNameWithNumber(text, out)) return *whole ? whole : text;
    out.Free();
    bool hasSeparator = false;
    CWString part, translated;
    for (const WCHAR* p = text;;) {
        const WCHAR* end = p;
        while (*end && !IsNameSeparator(*end)) ++end;
        // Neighbouring separators leave an empty part, which is skipped while the separators
        // themselves are kept.
        if (end > p) {
            part.AssignN(p, end - p);
            const WCHAR* value = TranslateNameWithNumber(part.GetText(), translated);
            out.Append(value && *value ? value : part.GetText());
        }
        if (!*end) break;
        hasSeparator = true;
        out.AddChar(*end);
        p = end + 1;
    }
    return hasSeparator ? out.GetText() : text;
}
