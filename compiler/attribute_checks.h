// Reading attribute and initial-value texts: the definition an attribute name names, the index a text
// names in a list of choices, whether a text is a plain (possibly dotted) identifier that can name a
// constant, and whether a literal may be a parameter's default value.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct CPrgAttrDef;
class CWString;

inline constexpr std::uint32_t kAttrIdMatchType = 0x8000002A;
// Matching types that refer to the parameter before: 等于前参数值类型, 匹配前参数值类型,
// 等于前参数值模板类型.
inline constexpr int kMatchTypeEqualsPrevious = 15;
inline constexpr int kMatchTypeEqualsPreviousTemplate = 17;

// The choice of that index in the list of the global attribute with the id; empty when there is none.
const WCHAR* GetAttrChoiceName(std::uint32_t attributeId, int index, CWString& buffer);

// The first well-formed definition of the table (ended by an empty name) that the attribute name names;
// outside the global table only names with a point qualify. Null when none.
const CPrgAttrDef* FindAttrDefByName(const CPrgAttrDef* table, const WCHAR* name, std::uint32_t hash,
                                     bool globalTable);
// The index of the value among the choices (one per line, trimmed, empty lines dropped), else the value
// read as a 32-bit integer literal when it lies within the list; -1 otherwise and for empty texts.
int IndexOfChoice(const WCHAR* choices, const WCHAR* value);
// One name, or names joined by points, over the whole text, that is no word of the language.
bool IsPlainIdentifierName(const WCHAR* text);
// Whether the literal may be the default value of a parameter of the basic type with the matching type
// (-1: none); *lossy tells whether the value suffers, *literalKind receives the literal's kind.
bool IsLiteralValidForParameter(int basicType, int matchingType, const WCHAR* literal, bool* lossy,
                                int* literalKind, bool unsignedBytes);
