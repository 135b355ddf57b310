// The Java vocabulary tables; texts and hashes are compile-time constants.
#include "platforms/android/java_name_tables.h"

#include "platforms/android/android_name_tables.h"

namespace {

// Holds the Java vocabulary as constant tables, with the lookups over them. A row's position in
// JavaKeywordTable is its keyword id, and the generator uses both the texts and the flags and
// precedences by that id. The first ten ids are the basic types, which JavaDebuggerTypeNames
// repeats in the same order with hashes so that tool texts can be matched back to a type.
// AndroidNativeLanguage bundles the reserved words and runtime names for use outside.
constexpr std::int64_t kBlock = kJavaKeywordOpensBlock;
constexpr std::int64_t kBare = kJavaKeywordBareWithoutArguments;

// Stores the hash beside the word, computed by the same function that FindJavaDebuggerType uses on
// its input.
constexpr TARGET_RESERVED_WORD Word(const WCHAR* text) { return {text, HashWideText(text)}; }

}  // namespace

// Rows must not be moved or inserted in the middle: other code tests ids such as 43 or 57
// directly, and each later row would take on a wrong meaning. An empty text marks a keyword that
// needs its own code, as the counted loop does. Precedence grows as binding loosens, so "*" with 3
// binds before "+" with 4 and "=" with 14 comes last.
constexpr JavaKeywordRow JavaKeywordTable[kJavaKeywordCount] = {
    // 0 to 9: the basic types.
    {0, u"byte", -1},
    {0, u"short", -1},
    {0, u"char", -1},
    {0, u"int", -1},
    {0, u"int", -1},
    {0, u"long", -1},
    {0, u"float", -1},
    {0, u"double", -1},
    {0, u"boolean", -1},
    {0, u"String", -1},
    // 10 to 17: template types, which have no Java text.
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    // 18 to 22.
    {0, u"this", -1},
    {0, u"super", -1},
    {0, u"true", -1},
    {0, u"false", -1},
    {0, u"null", -1},
    // 23 member access, 24 array element, 25 negation, 26 type conversion.
    {0, u".", 1},
    {0, u"", 1},
    {0, u"", 2},
    {0, u"", 2},
    // 27 to 41: arithmetic, comparisons, logic and assignment.
    {0, u"*", 3},
    {0, u"/", 3},
    {0, u"%", 3},
    {0, u"+", 4},
    {0, u"-", 4},
    {0, u"<=", 6},
    {0, u">=", 6},
    {0, u"<", 6},
    {0, u">", 6},
    {0, u"instanceof", 6},
    {0, u"==", 7},
    {0, u"!=", 7},
    {0, u"&&", 11},
    {0, u"||", 12},
    {0, u"=", 14},
    // 42 conditional loop, 43 counted loop, 44 if, 45 else and else-if.
    {kBlock, u"while", -1},
    {kBlock, u"", -1},
    {kBlock, u"if", -1},
    {kBlock | kBare, u"", -1},
    // 46 to 48.
    {kBare, u"continue", -1},
    {kBare, u"break", -1},
    {kBare, u"return", -1},
    // 49 to 55: logical and bitwise not, bitwise and, or, exclusive or, shifts (right shift unsigned).
    {0, u"!", 2},
    {0, u"~", 2},
    {0, u"&", 8},
    {0, u"|", 10},
    {0, u"^", 9},
    {0, u"<<", 5},
    {0, u">>>", 5},
    // 56 to 60: compile error, debug check, debug-build test, hook and unhook events.
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
    {0, u"", -1},
};

// "int" stands at 3 and again at 4, so the way back from Java text cannot tell the two apart.
constexpr HASHED_TEXT JavaDebuggerTypeNames[kJavaBasicTypeCount] = {
    MakeHashedText(u"byte"),   MakeHashedText(u"short"),  MakeHashedText(u"char"),
    MakeHashedText(u"int"),    MakeHashedText(u"int"),    MakeHashedText(u"long"),
    MakeHashedText(u"float"),  MakeHashedText(u"double"), MakeHashedText(u"boolean"),
    MakeHashedText(u"String"),
};

// The extra last row ends the list for readers that get no count. Adding a word means raising
// kJavaReservedWordCount by one as well.
constexpr TARGET_RESERVED_WORD JavaReservedWords[kJavaReservedWordCount + 1] = {
    Word(u"abstract"),  Word(u"assert"),     Word(u"boolean"),
    Word(u"break"),     Word(u"byte"),       Word(u"case"),
    Word(u"catch"),     Word(u"char"),       Word(u"class"),
    Word(u"const"),     Word(u"continue"),   Word(u"default"),
    Word(u"do"),        Word(u"double"),     Word(u"else"),
    Word(u"enum"),      Word(u"extends"),    Word(u"final"),
    Word(u"finally"),   Word(u"float"),      Word(u"for"),
    Word(u"goto"),      Word(u"if"),         Word(u"implements"),
    Word(u"import"),    Word(u"instanceof"), Word(u"int"),
    Word(u"interface"), Word(u"long"),       Word(u"native"),
    Word(u"new"),       Word(u"package"),    Word(u"private"),
    Word(u"protected"), Word(u"public"),     Word(u"return"),
    Word(u"strictfp"),  Word(u"short"),      Word(u"static"),
    Word(u"super"),     Word(u"switch"),     Word(u"synchronized"),
    Word(u"this"),      Word(u"throw"),      Word(u"throws"),
    Word(u"transient"), Word(u"try"),        Word(u"void"),
    Word(u"volatile"),  Word(u"while"),      Word(u"null"),
    Word(u"true"),      Word(u"false"),      {u"", 0},
};

// Negative ids give null too. A row that is found may still have an empty text, so callers that
// write it need to allow for that.
const JavaKeywordRow* FindJavaKeyword(int id) {
    return id >= 0 && id < kJavaKeywordCount ? &JavaKeywordTable[id] : nullptr;
}

int FindJavaDebuggerType(const WCHAR* name) {
    std::int64_t length = 0;
    // One pass yields both length and hash, which are then compared with each of the ten names.
    const std::uint32_t hash = HashWideText(name, &length);
    // The scan ends at the first match, so "int" gives 3 and never 4.
    for (int i = 0; i < kJavaBasicTypeCount; ++i)
        if (MatchHashedText(JavaDebuggerTypeNames[i], name, length, hash)) return i;
    return -1;
}

// The reserved words are passed as a bare pointer and rely on their closing row, whereas the
// runtime names carry their count.
constexpr CNativeLanguageInfo AndroidNativeLanguage{
    {kTargetLanguageJava, JavaReservedWords, {u".", u".", u"."}, {u"//", nullptr}},
    {kAndroidRuntimeNameCount, AndroidRuntimeNames},
};
