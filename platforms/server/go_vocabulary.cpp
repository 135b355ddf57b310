// The Go vocabulary table.
#include "platforms/server/go_vocabulary.h"

namespace {

// Builds the table that maps keyword ids to Go text at compile time. Three small constructors fix
// the fields each kind of entry does not use: words and statements get precedence -1, words and
// operators get no flags.
constexpr GoVocabularyEntry Word(const WCHAR* text) { return {0, text, -1}; }
constexpr GoVocabularyEntry Op(const WCHAR* text, std::int32_t precedence) { return {0, text, precedence}; }
constexpr GoVocabularyEntry Statement(std::uint32_t flags, const WCHAR* text) { return {flags, text, -1}; }

// For statements that open a block and take their operands without brackets.
constexpr std::uint32_t kBlockStatement = kGoVocabAlwaysBlock | kGoVocabBareOperands;

}  // namespace

// The position is the id, so inserting or moving a row shifts the ids after it: row 30 is "+" with
// precedence 4. Texts are no unique key, as "^" stands at 50 and 53. A missing last row would
// leave a null text, not an empty one. The header's extern declaration gives this constexpr array
// external linkage.
constexpr GoVocabularyEntry GoVocabularyTable[kGoVocabularySize] = {
    Word(u"byte"),
    Word(u"int16"),
    Word(u"rune"),
    Word(u"int"),
    Word(u"int"),
    Word(u"int64"),
    Word(u"float32"),
    Word(u"float64"),
    Word(u"bool"),
    Word(u"string"),
    // 10-17: the template types have no Go text.
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u"pobjThis"),
    Word(u""),
    Word(u"true"),
    Word(u"false"),
    Word(u"nil"),
    // 23-41: operators.
    Op(u".", 1),
    Op(u"", 1),
    Op(u"", 2),
    Op(u"", 1),
    Op(u"*", 3),
    Op(u"/", 3),
    Op(u"%", 3),
    Op(u"+", 4),
    Op(u"-", 4),
    Op(u"<=", 5),
    Op(u">=", 5),
    Op(u"<", 5),
    Op(u">", 5),
    Op(u"", 1),
    Op(u"==", 5),
    Op(u"!=", 5),
    Op(u"&&", 6),
    Op(u"||", 7),
    Op(u"=", 8),
    // 42-48: statements.
    Statement(kBlockStatement, u""),
    Statement(kBlockStatement, u""),
    Statement(kBlockStatement, u"if"),
    Statement(kBlockStatement, u""),
    Statement(kGoVocabBareOperands, u"continue"),
    Statement(kGoVocabBareOperands, u"break"),
    Statement(kGoVocabBareOperands, u"return"),
    // 49-55: commands written as operators.
    Op(u"!", 2),
    Op(u"^", 2),
    Op(u"&", 3),
    Op(u"|", 4),
    Op(u"^", 4),
    Op(u"<<", 3),
    Op(u">>", 3),
    // 56-60: compile error, assertion, debug-build test, hooking and unhooking events.
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u""),
    Word(u""),
};
