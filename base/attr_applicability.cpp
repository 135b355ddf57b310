// Where attributes may be set: classes, methods, member constants and variables, locals, parameters.
#include "base/attr_applicability.h"

namespace {

bool IsClassOrMethod(int kind) { return kind == kAttrElemKindClass || kind == kAttrElemKindMethod; }

}  // namespace

bool AttrAppliesToClassMethodOrMemberVar(int kind, int, int role, std::intptr_t) {
    return IsClassOrMethod(kind) || role == kAttrRoleMemberVariable;
}

bool AttrAppliesToClassOrMethod(int kind, int, int, std::intptr_t) { return IsClassOrMethod(kind); }

// Class, method, member constant or member variable.
bool AttrAppliesToClassMethodOrMemberData(int kind, int, int role, std::intptr_t) {
    return IsClassOrMethod(kind) || role == kAttrRoleMemberConstant || role == kAttrRoleMemberVariable;
}

bool AttrAppliesToMemberVar(int, int, int role, std::intptr_t) { return role == kAttrRoleMemberVariable; }

bool AttrAppliesToLocalVar(int, int, int role, std::intptr_t) { return role == kAttrRoleLocalVariable; }

bool AttrAppliesToParameter(int, int, int role, std::intptr_t) { return role == kAttrRoleParameter; }

bool AttrAppliesToClassOrMemberVar(int kind, int, int role, std::intptr_t) {
    return kind == kAttrElemKindClass || role == kAttrRoleMemberVariable;
}

bool AttrAppliesToMemberVarOrMethod(int kind, int, int role, std::intptr_t) {
    return role == kAttrRoleMemberVariable || kind == kAttrElemKindMethod;
}
