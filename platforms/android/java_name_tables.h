// The Java vocabulary of the Android plug-in: how the language's keywords, types and operators are
// written in Java (by keyword-table id), the Java type names the debugger shows, Java's reserved words
// and the target-language description the Android project type hands to the front end.
#pragma once

#include <cstdint>

#include "base/hashed_text.h"
#include "compiler/compile_environment.h"
#include "model/name_text.h"

// Flags of a keyword row.
inline constexpr std::int64_t kJavaKeywordOpensBlock = 0x1;
inline constexpr std::int64_t kJavaKeywordBareWithoutArguments = 0x2;  // no "()" without arguments

struct JavaKeywordRow {
    std::int64_t flags;
    const WCHAR* text;        // empty where the row has no fixed Java text
    std::int64_t precedence;  // -1 for no operator; smaller binds tighter
};

inline constexpr int kJavaKeywordCount = 61;
inline constexpr int kJavaBasicTypeCount = 10;
inline constexpr int kJavaReservedWordCount = 53;

extern const JavaKeywordRow JavaKeywordTable[kJavaKeywordCount];
// The Java names of the basic types 0 to 9, as the debugger reads them.
extern const HASHED_TEXT JavaDebuggerTypeNames[kJavaBasicTypeCount];
// Each word with its hash in the data field; ended by a row with an empty text.
extern const TARGET_RESERVED_WORD JavaReservedWords[kJavaReservedWordCount + 1];

// The keyword row of an id, or null outside the table.
const JavaKeywordRow* FindJavaKeyword(int id);
// The basic type (0 to 9) whose Java name the text is, the first of equals; -1 for any other text.
int FindJavaDebuggerType(const WCHAR* name);

// The platform's native language: Java with its reserved words, "." as package, static-member and
// member separator and "//" comments, and the runtime names of the Android class library.
struct CNativeLanguageInfo {
    TARGET_LANGUAGE_INFO language;  // the block the project type record hands the front end
    NAME_TABLE runtimeNames;
};
extern const CNativeLanguageInfo AndroidNativeLanguage;
