// WinAttributeTable: the 27 attributes the Windows platform adds to the language ("@视窗." and a word:
// texts around C++ definitions, macros, tool parameters, external files, search folders, requirements,
// layouts, imports and exports), and the test that says on which elements its prefix and suffix texts may
// stand. The project type record hands the table to the front end and the editor.
#pragma once

#include <cstdint>

#include "base/attr_table.h"
#include "base/hashed_text.h"

inline constexpr int kWinAttributeCount = 27;
// Chooser flag of a row (kept in reserved1): the value is one or more file names, chosen with the
// filter kept in reserved2.
inline constexpr std::uint64_t kWinAttrFileList = 4;

// The rows, followed by the terminating row (id 0, empty name).
extern const CPrgAttrDef WinAttributeTable[kWinAttributeCount + 1];

class CPrgAttribute;
class CPrgElement;

// The element's attribute that the front end recognised as the Windows attribute of the identifier
// (a row's id; a name with a condition suffix counts); null when there is none.
CPrgAttribute* FindPlatformAttribute(const CPrgElement* element, int attributeId);

// Classes, constants, variables and methods, parameters included.
bool AttrAppliesToDefinitionOrParameter(int kind, int methodType, int category, std::intptr_t userWord);

// The names the C++ generators read: the texts before and after a definition and the structure class.
inline constexpr HASHED_TEXT kWinAttrPrefixText = MakeHashedText(u"@视窗.前缀文本");
inline constexpr HASHED_TEXT kWinAttrSuffixText = MakeHashedText(u"@视窗.后缀文本");
inline constexpr HASHED_TEXT kWinAttrStructClass = MakeHashedText(u"@视窗.结构类");
