// The attributes the language defines ("@" name = value pairs on program elements): identifiers,
// value kinds, choice lists, where each may be set and its help text. Platforms add rows of this layout.
#pragma once

#include <cstdint>

#include "base/attr_applicability.h"
#include "port/win_types.h"

// Value kinds of an attribute (the literal kinds of the program model).
inline constexpr std::int32_t kAttrValueInt = 1;
inline constexpr std::int32_t kAttrValueBool = 4;
inline constexpr std::int32_t kAttrValueText = 5;

// Row flags.
inline constexpr std::uint32_t PRG_ATTR_SUFFIXED_NAME = 0x1;  // also written as '@name.suffix'
inline constexpr std::uint32_t PRG_ATTR_REPEATABLE = 0x4;     // may be set more than once (so may 0x1)
inline constexpr std::uint32_t PRG_ATTR_ON_REFERENCE_VAR = 0x40;
inline constexpr std::uint32_t PRG_ATTR_ON_ARRAY_MEMBER = 0x80;
inline constexpr std::uint32_t PRG_ATTR_TO_COMPONENT = 0x200;  // kept in a component program's interface

// One row of an attribute table. A table ends with a row whose name is empty.
struct CPrgAttrDef {
    std::uint32_t id;
    const WCHAR* name;  // with its leading "@"
    std::uint32_t hash;
    std::uint32_t flags;
    const WCHAR* description;
    std::int32_t valueKind;      // 0 when the value type is given by name
    const WCHAR* valueTypeName;  // empty when the value kind is given
    std::uint64_t reserved1;
    const WCHAR* choices;  // offered values, one per line; empty when there is no list
    const WCHAR* reserved2;
    std::uint64_t reserved3;
    PrgAttrApplicabilityTest applicabilityTest;  // null: no test
    std::int32_t elementKind;                    // the only kind it may be set on, or -1 for any
    std::int64_t reserved4;
    std::intptr_t userData;  // passed to the applicability test

    // 1 when an attribute name written in a program (with its hash) names this row, else 0.
    int MatchName(const WCHAR* text, std::uint32_t textHash) const;
    // Exactly one of value kind and value type name is given.
    bool IsWellFormed() const;
};

inline constexpr int kAttributeInfoCount = 48;
// The language's attributes followed by the terminating row.
extern const CPrgAttrDef AttributeInfoTable[kAttributeInfoCount + 1];

// The first row with that id, or null; the terminating row is never returned.
const CPrgAttrDef* LookupAttrDefById(std::uint32_t id);
