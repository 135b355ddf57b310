// Matching the fixed words of the program text form: declaration keywords and reserved attribute words.
#include "model/forms/text_form_words.h"

#include <algorithm>
#include <iterator>

#include "base/prg_element_kind.h"

namespace {

// Maps declaration keywords to element kinds and back, and tells whether a name is a reserved
// attribute word. Both keyword directions walk kDeclarationKeywords, comparing units directly,
// while the reserved words are matched by hash and length through MatchTextFormWordN. No state is
// kept between calls.
constexpr const TEXT_FORM_WORD* kReservedAttributeWords[] = {
    &kTextWordType,      &kTextWordPublic,     &kTextWordStatic,   &kTextWordRef,
    &kTextWordCollapsed, &kTextWordCollapsed2, &kTextWordEditInfo, &kTextWordHiddenValueAttr,
    &kTextWordEvent,     &kTextWordReceiver,   &kTextWordGetter,   &kTextWordSetter,
    &kTextWordBaseClass, &kTextWordValue,      &kTextWordExplain,  &kTextWordResExplain,
};
// Changing the list stops the build until this count is changed with it.
static_assert(std::size(kReservedAttributeWords) == 16);

}  // namespace

bool MatchTextFormWord(const WCHAR* text, std::uint32_t hash, const TEXT_FORM_WORD& word) {
    return MatchTextFormWordN(text, WideLength(text), hash, word);
}

int LookupDeclarationKeyword(const WCHAR* text, std::int64_t length, int* outParameterMarker) {
    // Cleared before the early return, so every -1 comes with a marker of 0.
    if (outParameterMarker) *outParameterMarker = 0;
    if (!text || length <= 0 || !MayStartDeclarationKeyword(text[0])) return -1;
    // Twelve short words: their lengths and first units tell them apart without hashing the text.
    for (const DECLARATION_KEYWORD& keyword : kDeclarationKeywords) {
        for (const HASHED_TEXT& word : keyword.word->words) {
            // The length test comes first: it keeps std::equal within word.text, and a longer name
            // that merely begins with a keyword fails.
            if (word.length != length || word.text[0] != text[0] ||
                !std::equal(text + 1, text + length, word.text + 1))
                continue;
            if (outParameterMarker) *outParameterMarker = keyword.parameterMarker;
            return keyword.kind;
        }
    }
    return -1;
}

const TEXT_FORM_WORD* GetDeclarationKeyword(int kind, bool parameter) {
    // Decided before the table search, which sees only the kind and cannot tell a parameter from a
    // variable.
    if (kind == kPrgKindVariable && parameter) return &kTextWordParam;
    for (const DECLARATION_KEYWORD& keyword : kDeclarationKeywords)
        if (keyword.kind == kind) return keyword.word;
    return nullptr;
}

bool IsReservedAttributeWord(const WCHAR* text, std::uint32_t hash) {
    const std::int64_t length = WideLength(text);
    if (length == 0) return false;
    // A hash of 0 means the caller has none.
    if (hash == 0) hash = HashWideRange(text, length);
    for (const TEXT_FORM_WORD* word : kReservedAttributeWords)
        if (MatchTextFormWordN(text, length, hash, *word)) return true;
    return false;
}
