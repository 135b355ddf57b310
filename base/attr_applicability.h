// The small tests by which a row of the attribute table says on which program elements its attribute
// may be set. Each looks only at the element's kind and its member category.
#pragma once

#include <cstdint>

#include "base/prg_element_kind.h"

// Called with the element's kind, its method type, its member category and the table row's user data.
using PrgAttrApplicabilityTest = bool (*)(int kind, int methodType, int category, std::intptr_t userData);

bool AttrAppliesToClassMethodOrMemberVar(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToClassOrMethod(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToClassMethodOrMemberData(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToMemberVar(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToLocalVar(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToParameter(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToClassOrMemberVar(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToMemberVarOrMethod(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToPackageClassOrMethod(int kind, int methodType, int category, std::intptr_t userData);
bool AttrAppliesToMemberOrLocalVar(int kind, int methodType, int category, std::intptr_t userData);
