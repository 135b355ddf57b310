// Where attributes may be set: packages, classes, methods, member constants and variables, locals,
// parameters.
#include "base/attr_applicability.h"

namespace {

// Shared by the tests below that accept classes or methods. An element's kind and its member
// category are separate arguments, so a test may match on either one. The method type and user
// data stay unnamed, but they must remain in each test's signature so that it fits
// PrgAttrApplicabilityTest and can be stored in a table row.
bool IsClassOrMethod(int kind) { return kind == kPrgKindClass || kind == kPrgKindMethod; }

}  // namespace

// A member variable passes by its category whatever its kind is; a member constant that is neither
// class nor method fails here.
bool AttrAppliesToClassMethodOrMemberVar(int kind, int, int category, std::intptr_t) {
    return IsClassOrMethod(kind) || category == kPrgCatMemberVariable;
}

bool AttrAppliesToClassOrMethod(int kind, int, int, std::intptr_t) { return IsClassOrMethod(kind); }

// Class, method, member constant or member variable.
bool AttrAppliesToClassMethodOrMemberData(int kind, int, int category, std::intptr_t) {
    // Differs from the test above only in also letting member constants through.
    return IsClassOrMethod(kind) || category == kPrgCatMemberConstant || category == kPrgCatMemberVariable;
}

bool AttrAppliesToMemberVar(int, int, int category, std::intptr_t) {
    return category == kPrgCatMemberVariable;
}

bool AttrAppliesToLocalVar(int, int, int category, std::intptr_t) { return category == kPrgCatLocalVariable; }

bool AttrAppliesToParameter(int, int, int category, std::intptr_t) { return category == kPrgCatParameter; }

bool AttrAppliesToClassOrMemberVar(int kind, int, int category, std::intptr_t) {
    return kind == kPrgKindClass || category == kPrgCatMemberVariable;
}

bool AttrAppliesToMemberVarOrMethod(int kind, int, int category, std::intptr_t) {
    return category == kPrgCatMemberVariable || kind == kPrgKindMethod;
}

bool AttrAppliesToPackageClassOrMethod(int kind, int, int, std::intptr_t) {
    return kind == kPrgKindPackage || IsClassOrMethod(kind);
}

bool AttrAppliesToMemberOrLocalVar(int, int, int category, std::intptr_t) {
    return category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}
