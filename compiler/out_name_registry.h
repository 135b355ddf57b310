// COutNameRegistry: hands out the output names of packages, classes and members: valid identifiers of
// the target language, clear of its reserved words and unique without regard to case within one compile.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/wstring.h"

class ICompileHelper;
class CTextPropertyTable;
struct TARGET_LANGUAGE_INFO;

// Name classes of MakeUniqueName.
inline constexpr int kOutNameMember = 0;
inline constexpr int kOutNamePackage = 1;
inline constexpr int kOutNameClass = 2;
// The naming mode that hides every declaration behind a numbered "rg_n".
inline constexpr std::uint32_t kNamingModeHidden = 2;

class COutNameRegistry {
public:
    // Seeds the registry with the reserved words of the target language; the seeded state is what
    // Reset restores. The name table (may be null) renames names before they are made ASCII.
    void Init(ICompileHelper* helper, const TARGET_LANGUAGE_INFO* language, std::uint32_t namingMode,
              const CTextPropertyTable* libraryNameTable);
    // Back to the state Init left.
    void Reset() { m_bases = m_seededBases; }
    // Enters a name already in use: its base (the name without trailing digits) is known from now on,
    // with a counter at least the trailing number.
    void AddName(const WCHAR* name);
    // The output name for a proposed name. The text lives in the registry on the first use of its base,
    // else in buffer; it stays valid until the next Reset.
    const WCHAR* MakeUniqueName(std::uint32_t namingMode, int nameClass, const WCHAR* proposed,
                                CWString& buffer, const WCHAR* packageSeparator, bool goTarget);

    std::uint32_t GetNamingMode() const { return m_namingMode; }
    bool IsReservedWord(const std::u16string& word) const { return m_reservedWords.count(word) != 0; }

private:
    // A base name as first registered, and the highest number handed out or seeded for it.
    struct BaseEntry {
        std::u16string name;
        std::int64_t counter;
    };
    // Keyed by the base folded to lower case ("A" to "Z"), so that look-ups ignore case.
    using BaseMap = std::unordered_map<std::u16string, BaseEntry>;

    // Steps that turn a proposed name into the base to register.
    std::u16string MakeAsciiName(const std::u16string& name) const;
    std::u16string TranslateName(const std::u16string& name) const;
    std::u16string RebuildDottedName(const std::u16string& name, const WCHAR* separator,
                                     bool lowerFirst) const;

    ICompileHelper* m_helper = nullptr;
    std::uint64_t m_namingMode = 0;
    const CTextPropertyTable* m_libraryNameTable = nullptr;
    BaseMap m_bases;
    BaseMap m_seededBases;
    std::unordered_set<std::u16string> m_reservedWords;
};
