// The small tests by which a row of the attribute table says on which program elements its attribute
// may be set. Each looks only at the element's kind and its role code.
#pragma once

#include <cstdint>

// Element kinds and member roles that the attribute rules name.
inline constexpr int kAttrElemKindAny = -1;
inline constexpr int kAttrElemKindPackage = 2;
inline constexpr int kAttrElemKindClass = 3;
inline constexpr int kAttrElemKindVariable = 5;
inline constexpr int kAttrElemKindMethod = 6;
inline constexpr int kAttrRoleMemberConstant = 8;
inline constexpr int kAttrRoleMemberVariable = 10;
inline constexpr int kAttrRoleLocalVariable = 12;
inline constexpr int kAttrRoleParameter = 13;

// Called with the element's kind, its sub-kind, its role code and the table row's user data.
using PrgAttrApplicabilityTest = bool (*)(int kind, int subKind, int role, std::intptr_t userData);

bool AttrAppliesToClassMethodOrMemberVar(int kind, int subKind, int role, std::intptr_t userData);
bool AttrAppliesToClassOrMethod(int kind, int subKind, int role, std::intptr_t userData);
bool AttrAppliesToClassMethodOrMemberData(int kind, int subKind, int role, std::intptr_t userData);
bool AttrAppliesToMemberVar(int kind, int subKind, int role, std::intptr_t userData);
bool AttrAppliesToLocalVar(int kind, int subKind, int role, std::intptr_t userData);
bool AttrAppliesToParameter(int kind, int subKind, int role, std::intptr_t userData);
bool AttrAppliesToClassOrMemberVar(int kind, int subKind, int role, std::intptr_t userData);
bool AttrAppliesToMemberVarOrMethod(int kind, int subKind, int role, std::intptr_t userData);
