// Classes that contain themselves by value (through their base class or an instance member held by
// value), and the instance-type depth of every class: each class lies deeper than the classes that
// hold it, so that back ends can define the held ones first.
#include <algorithm>
#include <unordered_set>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "model/prg_element.h"

namespace {

// The class a member variable holds by value, or null: references, reference aliases, static members
// and arrays (unless the target treats arrays as values) hold nothing.
CPrgElement* GetValueMemberClass(const CPrgCompileContext& context, const CPrgElement* member) {
    if (member->GetKind() != kPrgKindVariable || member->IsStatic() ||
        (member->GetModifiers() & PRG_MOD_REFERENCE))
        return nullptr;
    const CPrgElementCompilingData* data = member->GetCompilingData();
    if (!data || !data->dataType.classElement) return nullptr;
    if (data->dataType.IsArray() && !context.HasTargetTrait(TARGET_VALUE_SEMANTICS)) return nullptr;
    const CPrgElementCompilingData* typeData = data->dataType.classElement->GetCompilingData();
    if (typeData && typeData->Declaration().aliasCategory == kAliasCategoryNativeReference) return nullptr;
    return data->dataType.classElement;
}

void RaiseOnce(CPrgElement* cls, int delta, std::unordered_set<const CPrgElement*>& raised) {
    CPrgElementCompilingData* data = cls->GetCompilingData();
    if (!data || !raised.insert(cls).second) return;
    data->MakeDeclaration().instanceTypeDepth += delta;
    for (std::int64_t i = 0; i < data->Extension().dependants.GetCount(); ++i)
        RaiseOnce(data->Extension().dependants.GetAt(i), delta, raised);
}

}  // namespace

void RaiseInstanceDepth(CPrgElement* cls, int delta) {
    std::unordered_set<const CPrgElement*> raised;
    RaiseOnce(cls, delta, raised);
}

const WCHAR* FormatTypeCyclePath(std::size_t start, const CPrgElement* cls, const CClassStack& stack,
                                 CWString& out) {
    out.Free();
    for (std::size_t i = start; i < stack.size(); ++i) {
        out.Append(stack[i]->GetName());
        out.Append(u" -> ");
    }
    out.Append(cls->GetName());
    return out.GetText();
}

void CPrgCompileContext::ComputeInstanceTypeDepth(CPrgElement* cls, CClassStack& stack, int depth) {
    CPrgElementCompilingData* data = cls->GetCompilingData();
    if (!data) return;
    if (data->Declaration().instanceTypeDepth != 0) {
        if (data->Declaration().instanceTypeDepth < depth)
            RaiseInstanceDepth(cls, depth - data->Declaration().instanceTypeDepth);
        return;
    }
    data->MakeDeclaration().instanceTypeDepth = depth;
    stack.push_back(cls);
    const std::size_t height = stack.size();
    // The held class: a cycle when it is on the stack, else a dependant computed one level deeper.
    auto follow = [&](CPrgElement* held, CPrgElement* reportAt, CPrgElement* member) {
        const auto found = std::find(stack.begin(), stack.end(), held);
        if (found != stack.end()) {
            CWString path;
            FormatTypeCyclePath(static_cast<std::size_t>(found - stack.begin()), held, stack, path);
            if (member)
                ReportCompileMessage(*this, reportAt, kCompileMsgInstanceTypeCycle, cls->GetName(),
                                     member->GetName(), held->GetName(), path.GetText());
            else
                ReportCompileMessage(*this, reportAt, kCompileMsgBaseTypeCycle, cls->GetName(),
                                     held->GetName(), path.GetText());
            return;
        }
        data->MakeExtension().dependants.AddUnique(&held);
        ComputeInstanceTypeDepth(held, stack, depth + 1);
        stack.resize(height);
    };
    if (data->Declaration().baseClass) follow(data->Declaration().baseClass, cls, nullptr);
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* member = members->GetAt(i);
        if (CPrgElement* held = GetValueMemberClass(*this, member)) follow(held, member, member);
    }
}
