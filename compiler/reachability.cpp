// What the program refers to and what it reaches: the referenced marks of every declaration another
// element refers to, the classes and methods reachable from the startup method and the declared roots,
// and the warnings and errors on uses of deprecated classes and methods.
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/compile_output.h"
#include "compiler/element_helpers.h"
#include "compiler/reference_set.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

void MarkReferenced(CPrgElement* referred) {
    CPrgElementCompilingData* referredData = referred->GetCompilingData();
    if (referredData && IsPrgDeclarationKind(referred->GetKind())) referredData->flags2 |= PECD2_REFERENCED;
}

void MarkReferencesOf(const CPrgElement* element, const CPrgElementCompilingData* data) {
    if (data) ForEachReference(element, *data, false, &MarkReferenced);
}

// Every element of the group and of the child groups below it, as a walk with statement operands visits
// them, with its references marked; for a method body with `kept`, those reachability follows kept there
// (see CBodyReferences).
void MarkGroupReferences(const CPrgElementGroup* group, const CPrgElement* ownClass, CBodyReferences* kept) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
        CPrgElement* element = group->GetAt(i);
        if (const CPrgElementCompilingData* data = element->GetCompilingData())
            ForEachReference(element, *data, false, [&](CPrgElement* referred) {
                MarkReferenced(referred);
                if (kept && (referred->GetKind() == kPrgKindMethod || referred->GetOwnerClass() != ownClass))
                    kept->Add(element, referred);
            });
        MarkGroupReferences(element->GetChildGroupIfAny(0), ownClass, kept);
        MarkGroupReferences(element->GetChildGroupIfAny(1), ownClass, kept);
    }
}

// A method whose body has its marks already has its own references and its parameters' left.
int MarkReferencedCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData* data,
                           std::int64_t, std::int64_t*, void*, void*) {
    MarkReferencesOf(element, data);
    if (element->GetKind() != kPrgKindMethod || !context.bodyReferences.Contains(element))
        return kWalkContinue;
    MarkGroupReferences(element->GetChildGroupIfAny(0), nullptr, nullptr);
    return kWalkSkipChildren;
}

// The work lists of one reachability run: classes reached and methods used whose references are still
// to be followed.
class CReachability {
public:
    CReachability(CPrgCompileContext& context) : m_context(context) {}

    void ReachClass(CPrgElement* cls);
    void UseMethod(CPrgElement* method);
    // Every element of the element's reference set: its class reached, a method used; with descend the
    // same for everything in its child groups.
    void MarkReferences(CPrgElement* element, bool descend);
    void SeedFromTopElements();
    void Run();

private:
    // One element of a reference set: its class reached, a method used, deprecated uses reported.
    void Follow(CPrgElement* user, CPrgElement* referred);
    void FollowClass(CPrgElement* cls);
    // A used method's own references, its parameters' and its body's; those of the body as kept when
    // its marks were made, unless it was not kept or its class is deprecated.
    void FollowMethod(CPrgElement* method);
    bool IsRootMethod(const CPrgElement* cls, const CPrgElement* method) const;

    CPrgCompileContext& m_context;
    std::vector<CPrgElement*> m_classes;
    std::vector<CPrgElement*> m_methods;
    CDeprecatedUses m_reported;
};

void CReachability::ReachClass(CPrgElement* cls) {
    CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    if (!data || data->IsTemplateBase() || (data->flags & PECD_CLASS_REACHED)) return;
    data->flags |= PECD_CLASS_REACHED;
    m_classes.push_back(cls);
}

void CReachability::UseMethod(CPrgElement* method) {
    CPrgElementCompilingData* data = method->GetCompilingData();
    if (!data || (data->flags & PECD_USED)) return;
    data->flags |= PECD_USED;
    m_methods.push_back(method);
}

void CReachability::Follow(CPrgElement* user, CPrgElement* referred) {
    if (CPrgElement* cls = referred->GetOwnerClass()) {
        ReachClass(cls);
        m_context.ReportDeprecatedUse(user, cls, m_reported);
    }
    if (referred->GetKind() == kPrgKindMethod) {
        UseMethod(referred);
        m_context.ReportDeprecatedUse(user, referred, m_reported);
    }
}

void CReachability::MarkReferences(CPrgElement* element, bool descend) {
    if (const CPrgElementCompilingData* data = element->GetCompilingData())
        ForEachReference(element, *data, false, [&](CPrgElement* referred) { Follow(element, referred); });
    if (!descend) return;
    for (int which = 0; which < 2; ++which) {
        const CPrgElementGroup* group = element->GetChildGroupIfAny(which);
        for (std::int64_t i = 0; group && i < group->GetCount(); ++i) MarkReferences(group->GetAt(i), true);
    }
}

// Roots: embedded lines at the top have their references followed; kept and forced elements reach
// their class; in a component build every public own class the platform does not mark is reached.
void CReachability::SeedFromTopElements() {
    for (std::int64_t d = 0; d < m_context.documents->GetCount(); ++d) {
        CPrgDocData* document = m_context.documents->GetAt(d).data;
        const CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            CPrgElement* element = top.GetAt(i);
            const std::uint32_t flags = GetCompilingFlags(element);
            if (IsEmbeddedCodeElement(element))
                MarkReferences(element, false);
            else if (flags & (PECD_FORCE_OUTPUT | PECD_KEPT_UNUSED))
                ReachClass(element->GetOwnerClass());
            else if (m_context.environment->componentBuild && element->GetKind() == kPrgKindClass &&
                     element->IsPublic() &&
                     !(element->GetCompilingData()->flags2 &
                       (PECD2_LIBRARY_CLASS | PECD2_NOT_TO_COMPONENT)) &&
                     !m_context.GetHelper()->IsPlatformMarkedClass(element))
                ReachClass(element);
        }
    }
}

bool CReachability::IsRootMethod(const CPrgElement* cls, const CPrgElement* method) const {
    const CPrgElementCompilingData* data = method->GetCompilingData();
    if (method->GetMethodType() == kPrgMethodEventReceiver ||
        (data->flags & (PECD_VIRTUAL | PECD_FORCE_OUTPUT)))
        return true;
    if (!m_context.environment->componentBuild) return false;
    const CPrgElementCompilingData* classData = cls->GetCompilingData();
    return cls->IsPublic() && !(classData->flags2 & PECD2_LIBRARY_CLASS) && method->IsPublic() &&
           method != classData->Declaration().constructor && method != classData->Declaration().destructor &&
           !(data->flags2 & PECD2_NOT_TO_COMPONENT);
}

// A reached class: its own references and those of its non-method members; its event receivers,
// virtual and forced methods (and the exported ones of a component build) are used.
void CReachability::FollowClass(CPrgElement* cls) {
    MarkReferences(cls, false);
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* member = members->GetAt(i);
        const CPrgElementCompilingData* data = member->GetCompilingData();
        if (member->GetKind() != kPrgKindMethod)
            MarkReferences(member, false);
        else if (data && !data->IsEmbeddedMethod() && IsRootMethod(cls, member))
            UseMethod(member);
    }
}

void CReachability::Run() {
    while (!m_classes.empty() || !m_methods.empty()) {
        if (!m_classes.empty()) {
            CPrgElement* cls = m_classes.back();
            m_classes.pop_back();
            FollowClass(cls);
            continue;
        }
        CPrgElement* method = m_methods.back();
        m_methods.pop_back();
        ReachClass(method->GetOwnerClass());
        FollowMethod(method);
    }
}

void CReachability::FollowMethod(CPrgElement* method) {
    const std::uint32_t classMarks =
        GetCompilingFlags2(method->GetOwnerClass()) & (PECD2_DEPRECATED_WARNING | PECD2_DEPRECATED_ERROR);
    if (classMarks || !m_context.bodyReferences.Contains(method)) return MarkReferences(method, true);
    MarkReferences(method, false);
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i)
        MarkReferences(parameters->GetAt(i), true);
    for (const CBodyReferences::Use& use : m_context.bodyReferences.Find(method)) Follow(use.user, use.referred);
}

}  // namespace

void CPrgCompileContext::MarkReferencedDeclarations() {
    walker.ForEachElement(kPrgKindAny, WALK_STATEMENT_OPERANDS, &MarkReferencedCallback, nullptr, nullptr);
}

void CPrgCompileContext::MarkBodyReferences(CPrgElement* method) {
    if (method->GetCompilingData() && method->GetMethodType() == kPrgMethodEventDefinition) return;
    bodyReferences.Begin(method);
    MarkGroupReferences(method->GetChildGroupIfAny(1), method->GetOwnerClass(), &bodyReferences);
}

void CPrgCompileContext::MarkReachable(const CCompileOutput& output) {
    CReachability reachability(*this);
    if (output.startupMethod) reachability.UseMethod(output.startupMethod);
    reachability.SeedFromTopElements();
    reachability.Run();
}

void CPrgCompileContext::ReportDeprecatedUse(CPrgElement* user, CPrgElement* used,
                                             CDeprecatedUses& reported) {
    const CPrgElementCompilingData* usedData = used->GetCompilingData();
    const std::uint32_t marks =
        usedData ? usedData->flags2 & (PECD2_DEPRECATED_WARNING | PECD2_DEPRECATED_ERROR) : 0;
    if (!marks || user->IsInSamePackage(used)) return;
    if (CPrgElement* statement = user->GetGroup0ChainRoot()) user = statement;
    if (!reported.insert({user, used}).second) return;
    ReportCompileMessage(
        *this, user,
        (marks & PECD2_DEPRECATED_ERROR) ? kCompileMsgDeprecatedUseError : kCompileMsgDeprecatedUseWarning,
        used->GetName());
    ReportCompileMessage(*this, used, kCompileMsgDeprecatedLocation, used->GetName());
}
