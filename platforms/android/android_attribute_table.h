// AndroidAttributeTable: the 29 attributes the Android platform adds to the language (Java imports and
// texts, permissions, API and Java levels, libraries, resources, layouts, Gradle additions), and the
// test of its own that says on which program elements some of its rows may stand.
#pragma once

#include <cstdint>

#include "base/attr_table.h"

inline constexpr int kAndroidAttributeCount = 29;
// Chooser flag of a row (kept in reserved1): the editor offers a file list for its value, with the
// filter kept in reserved2.
inline constexpr std::uint64_t kAndroidAttrFileList = 4;

// The rows by id (1 to 29), followed by the terminating row.
extern const CPrgAttrDef AndroidAttributeTable[kAndroidAttributeCount + 1];

// The applicability test of the rows besides the shared ones (AttrAppliesToClassOrMemberVar,
// AttrAppliesToClassOrMethod, AttrAppliesToPackageClassOrMethod): member and local constants, member and
// local variables; never parameters.
bool AttrTestConstantOrVariable(int kind, int methodType, int category, std::intptr_t userWord);
