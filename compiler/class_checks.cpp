// Rules of classes that look at how a class is used rather than at single expressions: the default base
// class ("@默认基础类") and the uses a class's purpose ("@类用途") allows its types, bases and members.
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Applies two sets of class rules, each through its own walk over the program's elements.
// FindDefaultBaseClass settles which class, if any, goes into defaultBaseClass. CheckAllClassUsage
// then looks at each visited element, weighs its type against the purpose of the class behind it,
// and hands classes on to CheckClassPurposeRules. That last step compares bases with
// defaultBaseClass, so the first walk has to be done and the bases resolved before the second one
// runs. Violations are reported as messages and the walks carry on.
constexpr const WCHAR* kDefaultBaseClassAttribute = u"@默认基础类";

// Class purposes.
constexpr std::int32_t kPurposeNoValues = 1;           // no non-reference variables or constants
constexpr std::int32_t kPurposeEmbeddedParameter = 2;  // only the parameter type of embedded methods
constexpr std::int32_t kPurposeStaticAccess = 3;       // only for its static and constant members

// Null passes straight through, so callers can hand over a type or base class that may be absent
// without testing it first.
const CPrgElementCompilingData* DataOf(const CPrgElement* element) {
    return element ? element->GetCompilingData() : nullptr;
}

// A class that is null or has no compiling data counts as purpose 0, which equals none of the
// three purposes and so triggers no rule.
std::int32_t PurposeOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = DataOf(cls);
    return data ? data->Declaration().classPurpose : 0;
}

int CheckDefaultBaseClassCallback(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData*,
                                  std::int64_t, std::int64_t*, void*, void*) {
    context.CheckDefaultBaseClass(cls);
    // The default base class rule concerns only the class itself, so its members are not walked.
    return kWalkSkipChildren;
}

int CheckClassUsageCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData*,
                            std::int64_t, std::int64_t*, void*, void*) {
    context.CheckClassUsage(element);
    // The walk goes on below the element, because members and parameters have types to check as
    // well as classes.
    return kWalkContinue;
}

// The class, or the first of its base classes, that forbids static variables of its type; null when none.
const CPrgElement* FindNoStaticClass(const CPrgElement* cls) {
    // Bases may form a cycle. With A based on B and B on A, the third insert fails and the loop
    // ends with null.
    CClassSet seen;
    while (cls && seen.insert(cls).second) {
        const CPrgElementCompilingData* data = DataOf(cls);
        if (!data) return nullptr;
        // The class returned may be a distant base, which lets the message name the class that
        // carries the ban.
        if (data->flags & PECD_NO_STATIC_MEMBERS) return cls;
        cls = data->Declaration().baseClass;
    }
    return nullptr;
}

// Parameters share the variable kind, so the member category has to tell them apart.
bool IsPlainVariable(const CPrgElement* element) {
    return element->GetKind() == kPrgKindVariable && element->GetMemberCategory() != kPrgCatParameter;
}

// The flag sits on the method, not on the parameter, so the parent has to be consulted; a
// parameter without a parent does not qualify.
bool IsEmbeddedMethodParameter(const CPrgElement* element) {
    if (element->GetMemberCategory() != kPrgCatParameter) return false;
    const CPrgElement* method = element->GetParent();
    return method && (GetCompilingFlags(method) & PECD_EMBEDDED_METHOD);
}

// A variable whose value is an object of its class: no reference, no interface declaration, no alias
// whose variables are references, and no array unless arrays count as values.
bool HoldsValueOfClass(const CPrgCompileContext& context, const CPrgElement* variable,
                       const CPrgElementCompilingData& data) {
    if (variable->GetModifiers() & PRG_MOD_REFERENCE) return false;
    if (data.flags2 & PECD_INTERFACE_DECLARATION) return false;
    const CPrgElementCompilingData* classData = DataOf(data.dataType.classElement);
    if (classData && classData->Declaration().aliasCategory == kAliasCategoryNativeReference) return false;
    // An array of the class is a value only on targets with value semantics; elsewhere it passes
    // like a reference.
    return !data.dataType.IsArray() || context.HasTargetTrait(TARGET_VALUE_SEMANTICS);
}

// A member of a class of purpose 3 may only be a constant, a static variable or a static method.
bool IsStaticAccessMember(const CPrgElement* member) {
    switch (member->GetKind()) {
        case kPrgKindVariable:
        case kPrgKindMethod:
            return member->IsStatic();
        // Text lines are refused only when they hold embedded code; kinds not listed here,
        // constants among them, pass.
        case kPrgKindTextLine:
            return !(GetCompilingFlags(member) & PECD_EMBEDDED_CODE);
        default:
            return true;
    }
}

}  // namespace

void CPrgCompileContext::CheckDefaultBaseClass(CPrgElement* cls) {
    bool isDefault = false;
    // An absent attribute and one set to false both leave the class alone.
    if (!cls->GetBoolAttribute(kDefaultBaseClassAttribute, &isDefault) || !isDefault) return;
    // The tests run in this order so that a constant class or one with a base of its own never
    // takes the slot, and so never makes a later, valid class look like a duplicate.
    if (cls->IsConstantClass()) {
        ReportCompileMessage(*this, cls, kCompileMsgDefaultBaseClassConstant, cls->GetName());
    } else if (!IsEmptyText(cls->GetValueText())) {
        ReportCompileMessage(*this, cls, kCompileMsgDefaultBaseClassWithBase, cls->GetName());
    } else if (!defaultBaseClass) {
        defaultBaseClass = cls;
    } else {
        // The first valid class keeps the slot. With A, B and C all marked, B and C are each
        // reported, and each time a second message points back to A.
        ReportCompileMessage(*this, cls, kCompileMsgDuplicateDefaultBaseClass, cls->GetName());
        ReportCompileMessage(*this, defaultBaseClass, kCompileMsgOtherDefaultBaseClass,
                             defaultBaseClass->GetName());
    }
}

void CPrgCompileContext::FindDefaultBaseClass() {
    // The walker is shared, so its setting is put back after this walk; otherwise later walks
    // would also run with it at 0.
    const std::int64_t skip = walker.skipExcluded;
    walker.skipExcluded = 0;
    walker.ForEachElement(kPrgKindClass, WALK_DECLARATIONS_ONLY, &CheckDefaultBaseClassCallback, nullptr,
                          nullptr);
    walker.skipExcluded = skip;
}

// The checks are independent of each other, so one element can receive several messages, for
// instance one for its type and one for being static.
void CPrgCompileContext::CheckClassUsage(CPrgElement* element) {
    CPrgElementCompilingData* data = element->GetCompilingData();
    if (!data) return;
    const CPrgElement* typeClass = data->dataType.classElement;
    // typeClass may be null here for a type that is no class; FindNoStaticClass then returns null
    // and nothing is reported.
    if (IsPlainVariable(element) && element->IsStatic())
        if (const CPrgElement* forbidding = FindNoStaticClass(typeClass))
            ReportCompileMessage(*this, element, kCompileMsgStaticVariablesForbidden, forbidding->GetName());
    const int kind = element->GetKind();
    if (typeClass && (kind == kPrgKindConstant || kind == kPrgKindVariable || kind == kPrgKindMethod)) {
        const std::int32_t purpose = PurposeOf(typeClass);
        if (purpose == kPurposeEmbeddedParameter) {
            if (!IsEmbeddedMethodParameter(element))
                ReportCompileMessage(*this, element, kCompileMsgEmbeddedParameterTypeOnly,
                                     typeClass->GetName());
        } else if (purpose == kPurposeStaticAccess) {
            // Being a reference does not help here: a constant, variable, parameter or method of
            // this type is reported either way.
            ReportCompileMessage(*this, element, kCompileMsgStaticAccessClassAsType, typeClass->GetName());
        } else if (purpose == kPurposeNoValues || (GetCompilingFlags(typeClass) & PECD_NO_CREATION)) {
            // Constants are refused outright, variables only when they hold the object itself.
            // Parameters and method results of such a class pass.
            if (kind == kPrgKindConstant ||
                (IsPlainVariable(element) && HoldsValueOfClass(*this, element, *data)))
                ReportCompileMessage(*this, element, kCompileMsgNonReferenceForbidden, typeClass->GetName());
        }
    }
    if (kind == kPrgKindClass) CheckClassPurposeRules(element, *data);
    if (HasTargetTrait(TARGET_NO_STATIC_MEMBERS) && element->IsStatic())
        ReportCompileMessage(*this, element, kCompileMsgStaticUnsupported, element->GetName());
}

void CPrgCompileContext::CheckClassPurposeRules(CPrgElement* cls, CPrgElementCompilingData& data) {
    // This applies to every class that derives from one of purpose 3, whatever its own purpose is.
    if (data.Declaration().baseClass && PurposeOf(data.Declaration().baseClass) == kPurposeStaticAccess)
        ReportCompileMessage(*this, cls, kCompileMsgStaticAccessClassAsBase,
                             data.Declaration().baseClass->GetName());
    if (data.Declaration().classPurpose == kPurposeStaticAccess) {
        // The default base class is dropped without a message, while another base is an error.
        // When both are null the assignment changes nothing.
        if (data.Declaration().baseClass == defaultBaseClass)
            data.MakeDeclaration().baseClass = nullptr;
        else if (data.Declaration().baseClass)
            ReportCompileMessage(*this, cls, kCompileMsgStaticAccessClassHasBase, cls->GetName());
        // The group is null for a class without members. Each offending member gets its own
        // message, placed at that member.
        if (CPrgElementGroup* members = cls->GetChildGroupIfAny(1))
            for (std::int64_t i = 0; i < members->GetCount(); ++i)
                if (!IsStaticAccessMember(members->GetAt(i)))
                    ReportCompileMessage(*this, members->GetAt(i), kCompileMsgStaticAccessClassMembers,
                                         cls->GetName());
    }
    // The default base class has to keep purpose 0, since ordinary classes are built on it.
    if (cls == defaultBaseClass && data.Declaration().classPurpose != 0)
        ReportCompileMessage(*this, cls, kCompileMsgDefaultBaseClassPurpose, cls->GetName());
}

void CPrgCompileContext::CheckAllClassUsage() {
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, &CheckClassUsageCallback, nullptr, nullptr);
}
