// What a platform back end hands to the compiler front end for one compile: the target's traits and
// language, its compile helper, the build's flags, names, folders and condition macros. Built by the
// back end and only read by the front end.
#pragma once

#include <cstdint>

#include "model/compile/project_build_request.h"
#include "port/win_types.h"

class ICompileHelper;
class CUniqueTextPropertyTable;
class CSourceFileInfoList;
struct CPrgAttrDef;
struct NAME_TABLE;

// Target traits: bits of the project type's flag word that the front end reads.
inline constexpr std::uint64_t TARGET_PACKAGE_NAME_NO_DOTS = 0x1;
inline constexpr std::uint64_t TARGET_NO_STATIC_MEMBERS = 0x2;
inline constexpr std::uint64_t TARGET_VALUE_SEMANTICS = 0x4;
inline constexpr std::uint64_t TARGET_NULL_NOT_ARRAY = 0x20;
inline constexpr std::uint64_t TARGET_LOCAL_FLOW = 0x40;
inline constexpr std::uint64_t TARGET_NULL_TEXT = 0x80;
inline constexpr std::uint64_t TARGET_EVENT_ANY_RETURN = 0x100;

// Target-language codes.
inline constexpr std::int32_t kTargetLanguageNone = 0;
inline constexpr std::int32_t kTargetLanguageJava = 1;
inline constexpr std::int32_t kTargetLanguageCpp = 3;
inline constexpr std::int32_t kTargetLanguageGo = 4;

struct TARGET_RESERVED_WORD {
    const WCHAR* text;
    std::int64_t data;  // the back end's; the front end does not read it
};

// The target language as the project type describes it.
struct TARGET_LANGUAGE_INFO {
    std::int32_t languageCode;
    const TARGET_RESERVED_WORD* reservedWords;  // ended by a null or empty text
    const WCHAR* separators[3];                 // scope, second and member separator (null: none)
    const WCHAR* lineComments[2];               // line-comment markers (null: none)
};

// Which basic types, keywords and operators (by keyword-table id) the project type supports: an id at
// or beyond the count, or with a zero flag, is not supported.
struct KEYWORD_SUPPORT_TABLE {
    std::int64_t count;
    const std::uint8_t* flags;
};

// Folders of the build, by the build request's index; class library documents lie below the plugins
// folder.
inline constexpr int kCompileFolderCount = kBuildFolderCount;
inline constexpr int kCompileFolderClassLibrary = kBuildFolderPlugins;

struct CCompileEnvironment {
    std::uint64_t targetTraits = 0;                        // the project type's flag word
    const TARGET_LANGUAGE_INFO* targetLanguage = nullptr;  // null: the project type has none
    ICompileHelper* helper = nullptr;
    bool debugBuild = false;
    bool wideIntegers = false;    // 变整数 is read as 长整数 (else as 整数)
    bool componentBuild = false;  // component-export marking; read by reachability and debug information
    std::uint32_t namingOptions = 0;
    const CUniqueTextPropertyTable* libraryNameTable = nullptr;
    const KEYWORD_SUPPORT_TABLE* keywordSupport = nullptr;  // null: every keyword supported
    const CPrgAttrDef* projectAttributes = nullptr;         // ended by a row with an empty name
    const NAME_TABLE* conventionNames = nullptr;            // the project's convention names
    const WCHAR* folders[kCompileFolderCount] = {};
    std::int64_t conditionMacroCount = 0;
    const WCHAR* const* conditionMacros = nullptr;
    CSourceFileInfoList* sourceInfoList = nullptr;  // set only for analysis-only compiles
};
