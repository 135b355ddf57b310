// NameDictionary: a chain of text property tables that map program names, or parts of them, to names
// of the target language, and the translation of a name by its whole, by its stem without a trailing
// number, or part by part at its dots and underscores.
#pragma once

#include "base/text_property_table.h"

class NameDictionary : public CUniqueTextPropertyTable {
public:
    // The next dictionary of the chain (not owned), or null at its end.
    NameDictionary* GetNext() const { return m_next; }
    void SetNext(NameDictionary* next) { m_next = next; }
    // A dictionary with no entries of its own and no next dictionary is not used, whatever its
    // parent tables hold.
    bool IsAbsent() const { return GetStore()->GetCount() == 0 && !m_next; }

    // The value of the name in this dictionary (own entries, then parent tables), else in the next ones
    // in turn; null when none has it.
    const WCHAR* Lookup(const WCHAR* name) const;
    // The value of the whole name; else, for a name ending in digits after a non-empty stem, the stem's
    // value followed by the digits (in out) or the empty text for an empty value; null otherwise.
    const WCHAR* TranslateNameWithNumber(const WCHAR* name, CWString& out) const;
    // The text translated whole, or else part by part between dots and underscores (untranslated parts
    // kept); the text itself when nothing applies. Never null.
    const WCHAR* TranslateName(const WCHAR* text, CWString& out) const;

private:
    NameDictionary* m_next = nullptr;
};
