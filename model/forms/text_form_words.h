// The fixed words of the program text form. Each exists in English and in Chinese: the writer takes one
// by the document's language choice, readers accept either wherever a word is expected.
#pragma once

#include <cstdint>

#include "base/hashed_text.h"
#include "base/prg_element_kind.h"

struct TEXT_FORM_WORD {
    HASHED_TEXT words[2];  // [0] English, [1] Chinese
};

inline constexpr int kTextFormEnglish = 0;
inline constexpr int kTextFormChinese = 1;

constexpr TEXT_FORM_WORD MakeTextFormWord(const WCHAR* english, const WCHAR* chinese) {
    return TEXT_FORM_WORD{{MakeHashedText(english), MakeHashedText(chinese)}};
}

// Header line.
inline constexpr TEXT_FORM_WORD kTextWordHeaderTag = MakeTextFormWord(u"quarrprg", u"Quarr程序");
inline constexpr TEXT_FORM_WORD kTextWordType = MakeTextFormWord(u"type", u"类型");  // also an attribute
inline constexpr TEXT_FORM_WORD kTextWordNormal = MakeTextFormWord(u"normal", u"通常");
inline constexpr TEXT_FORM_WORD kTextWordVersion = MakeTextFormWord(u"version", u"版本");
// Declaration keywords.
inline constexpr TEXT_FORM_WORD kTextWordPackage = MakeTextFormWord(u"package", u"包");
inline constexpr TEXT_FORM_WORD kTextWordClass = MakeTextFormWord(u"class", u"类");
inline constexpr TEXT_FORM_WORD kTextWordConst = MakeTextFormWord(u"const", u"常量");
inline constexpr TEXT_FORM_WORD kTextWordVar = MakeTextFormWord(u"var", u"变量");
inline constexpr TEXT_FORM_WORD kTextWordParam = MakeTextFormWord(u"param", u"参数");
inline constexpr TEXT_FORM_WORD kTextWordMethod = MakeTextFormWord(u"method", u"方法");
// Attributes with a value.
inline constexpr TEXT_FORM_WORD kTextWordBaseClass = MakeTextFormWord(u"base_class", u"基础类");
inline constexpr TEXT_FORM_WORD kTextWordValue = MakeTextFormWord(u"value", u"值");
inline constexpr TEXT_FORM_WORD kTextWordExplain = MakeTextFormWord(u"explain", u"注释");
inline constexpr TEXT_FORM_WORD kTextWordResExplain = MakeTextFormWord(u"res_explain", u"返回值注释");
// Modifiers and method kinds.
inline constexpr TEXT_FORM_WORD kTextWordPublic = MakeTextFormWord(u"public", u"公开");
inline constexpr TEXT_FORM_WORD kTextWordStatic = MakeTextFormWord(u"static", u"静态");
inline constexpr TEXT_FORM_WORD kTextWordRef = MakeTextFormWord(u"ref", u"参考");
inline constexpr TEXT_FORM_WORD kTextWordEvent = MakeTextFormWord(u"event", u"定义事件");
inline constexpr TEXT_FORM_WORD kTextWordReceiver = MakeTextFormWord(u"receiver", u"接收事件");
inline constexpr TEXT_FORM_WORD kTextWordGetter = MakeTextFormWord(u"getter", u"属性读");
inline constexpr TEXT_FORM_WORD kTextWordSetter = MakeTextFormWord(u"setter", u"属性写");
// Editing state.
inline constexpr TEXT_FORM_WORD kTextWordCollapsed = MakeTextFormWord(u"collapsed", u"折叠");
inline constexpr TEXT_FORM_WORD kTextWordCollapsed2 = MakeTextFormWord(u"collapsed2", u"折叠2");
inline constexpr TEXT_FORM_WORD kTextWordEditInfo = MakeTextFormWord(u"edit_info", u"编辑时信息");
inline constexpr TEXT_FORM_WORD kTextWordHiddenValueAttr =
    MakeTextFormWord(u"hidden_value_attr", u"隐藏值属性");

// The language of the writer's words: English when bit 0 of the document's options is set.
constexpr int TextFormLanguageIndex(std::uint64_t options) {
    return (options & 1) ? kTextFormEnglish : kTextFormChinese;
}
inline const HASHED_TEXT& TextFormWordIn(const TEXT_FORM_WORD& word, int languageIndex) {
    return word.words[languageIndex & 1];
}

// The zero-terminated text equals the English or the Chinese word; a hash of 0 is computed here. The
// hash is compared before the text.
bool MatchTextFormWord(const WCHAR* text, std::uint32_t hash, const TEXT_FORM_WORD& word);
// The same for a slice: hash (0: computed), then length, then the units. Inline: a list's items are
// matched against many words, most of which differ in hash.
inline bool MatchTextFormWordN(const WCHAR* text, std::int64_t length, std::uint32_t hash,
                               const TEXT_FORM_WORD& word) {
    if (!text || length <= 0) return false;
    if (hash == 0) hash = HashWideRange(text, length);
    for (const HASHED_TEXT& language : word.words)
        if (language.hash == hash && MatchHashedText(language, text, length, hash)) return true;
    return false;
}

// The declaration keywords in look-up order, with the element kind each creates; param marks a parameter.
struct DECLARATION_KEYWORD {
    const TEXT_FORM_WORD* word;
    int kind;
    int parameterMarker;
};
inline constexpr DECLARATION_KEYWORD kDeclarationKeywords[] = {
    {&kTextWordPackage, kPrgKindPackage, 0}, {&kTextWordClass, kPrgKindClass, 0},
    {&kTextWordConst, kPrgKindConstant, 0},  {&kTextWordVar, kPrgKindVariable, 0},
    {&kTextWordParam, kPrgKindVariable, 1},  {&kTextWordMethod, kPrgKindMethod, 0},
};

// The first units of the declaration keywords in either language, a bit per unit, made at compile time.
struct DECLARATION_FIRST_UNITS {
    std::uint64_t bits[65536 / 64];
};
inline constexpr DECLARATION_FIRST_UNITS kDeclarationFirstUnits = [] {
    DECLARATION_FIRST_UNITS units{};
    for (const DECLARATION_KEYWORD& keyword : kDeclarationKeywords)
        for (const HASHED_TEXT& word : keyword.word->words)
            units.bits[word.text[0] / 64] |= std::uint64_t{1} << (word.text[0] % 64);
    return units;
}();

// The element kind a declaration keyword creates (package 2, class 3, const 4, var 5, param 5, method
// 6), or -1 for any other text or a length of 0 or less. *outParameterMarker (when given) becomes 1 for
// param, else 0.
int LookupDeclarationKeyword(const WCHAR* text, std::int64_t length, int* outParameterMarker);
// A declaration keyword in either language may start with the unit: most lines of a program start with
// a name or a statement word, and are told apart without hashing or even delimiting their first word.
// Inline: it is asked of every line.
inline bool MayStartDeclarationKeyword(WCHAR first) {
    return (kDeclarationFirstUnits.bits[first / 64] >> (first % 64) & 1) != 0;
}
// The keyword that declares an element of the kind (a parameter: param); null for other kinds.
const TEXT_FORM_WORD* GetDeclarationKeyword(int kind, bool parameter);

// One of the 16 reserved attribute words, in either language (hash 0: computed).
bool IsReservedAttributeWord(const WCHAR* text, std::uint32_t hash);
