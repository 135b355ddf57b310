// The last checks of every method body: an event definition keeps no body, a parameter may give the
// method its return type, every path of a method with a return type must return, locals must be
// assigned before they are read, and an event receiver must match the event it receives.
#include <limits>
#include <string_view>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Sentinel in returnTypePosition for a return type that keeps the argument's own dimensions. -1
// marks a parameter that defines no return type, and any other value is taken as the dimension
// count itself.
constexpr std::int32_t kKeepArgumentDims = std::numeric_limits<std::int32_t>::max();
constexpr int kIntegerType = 3;

// Children are skipped because the rules go through the body themselves.
int CheckMethodBodyRulesCallback(CPrgCompileContext& context, CPrgElement* method, CPrgElementCompilingData*,
                                 std::int64_t, std::int64_t*, void*, void*) {
    context.CheckMethodBodyRules(method);
    return kWalkSkipChildren;
}

// Gives a shared empty type for an element without compiling data, so callers can compare types
// without a null check. The element itself must not be null.
const CDataTypeRef& TypeOf(const CPrgElement* element) {
    static const CDataTypeRef kNone;
    const CPrgElementCompilingData* data = element->GetCompilingData();
    return data ? data->dataType : kNone;
}

// The first parameter that defines the method's return type gives it its type, and the dimension count
// it names unless it keeps the argument's dimensions.
void ApplyReturnTypeParameter(const CPrgElement* method, CPrgElementCompilingData& data) {
    for (std::int64_t i = 0; i < method->GetGroup0Count(); ++i) {
        const CPrgElementCompilingData* parameter = method->GetGroup0ElementAt(i)->GetCompilingData();
        if (!parameter || parameter->Declaration().returnTypePosition == -1) continue;
        data.dataType = parameter->dataType;
        if (parameter->Declaration().returnTypePosition != kKeepArgumentDims) {
            // A two-dimensional argument with position 0 gives a return type with dimensionCount
            // 0. The sizes copied from the argument describe its old dimensions, so they are
            // cleared along with the count.
            data.dataType.dimensionCount = parameter->Declaration().returnTypePosition;
            for (std::int32_t& size : data.dataType.dimensions) size = 0;
        }
        return;
    }
}

// The first public method of the name in the class or, failing that, in its base classes.
CPrgElement* FindPublicMethod(const CPrgElement* cls, const WCHAR* name) {
    // The set ends the loop if the chain of base classes comes back to a class already searched.
    CClassSet seen;
    while (cls && seen.insert(cls).second) {
        if (const CPrgElementGroup* members = cls->GetChildGroupIfAny(1))
            for (std::int64_t i = 0; i < members->GetCount(); ++i) {
                CPrgElement* member = members->GetAt(i);
                // A method of the name that isn't public is passed over and doesn't end the
                // search, so a public one in a base class can still be found.
                if (member->GetKind() == kPrgKindMethod && member->IsPublic() && member->HasName(name))
                    return member;
            }
        const CPrgElementCompilingData* data = cls->GetCompilingData();
        cls = data ? data->Declaration().baseClass : nullptr;
    }
    return nullptr;
}

}  // namespace

// The order matters: the return type must be settled before the path check and the event receiver
// check, as both read it.
void CPrgCompileContext::CheckMethodBodyRules(CPrgElement* method) {
    CPrgElementCompilingData* data = method->GetCompilingData();
    if (!data) return;
    if (method->GetMethodType() == kPrgMethodEventDefinition) {
        if (CPrgElementGroup* body = method->GetChildGroupIfAny(1)) {
            // The body is removed in either case; the message comes only when it holds
            // declarations.
            if (method->BodyHasDeclarations())
                ReportCompileMessage(*this, method, kCompileMsgEventDefinitionBodyIgnored, method->GetName());
            body->RemoveElements(0, body->GetCount());
            method->ReleaseEmptyChildGroup(1);
        }
        return;
    }
    ApplyReturnTypeParameter(method, *data);
    if (!(data->flags & PECD_NO_FLOW_CHECK) && !data->dataType.IsNone()) {
        // The visitor lets each real statement pass and fails on a null one, which stands for
        // control reaching the end of the method without a return.
        const FlowVisitor failAtEnd = [](CPrgElement* statement) {
            return statement ? kFlowGoOn : kFlowFail;
        };
        // An empty body is reported without a walk. Otherwise flowStamp goes up by one, so each
        // walk has a number of its own.
        if (!method->HasChildrenInGroup(1) || !FlowWalk(method, method, 0, failAtEnd, flowStamp++))
            ReportCompileMessage(*this, method, kCompileMsgMissingReturnValue, method->GetName());
    }
    CheckLocalInitialisation(method);
    // A receiver that fails stops being one for whatever reads its type later, which is why
    // RulesChangeWhatCallsRead counts receivers among the methods whose followers are finished
    // first.
    if (method->GetMethodType() == kPrgMethodEventReceiver && !CheckEventReceiver(method))
        method->SetMethodType(kPrgMethodTypeNone);
}

// A receiver takes an object of the class, an integer, and then the event's own parameters, and is
// named class, underscore, event. For class Button and an event Clicked with one parameter that
// means Button_Clicked with three parameters. Checks up to the parameter count stop at the first
// failure, since the later ones rely on them.
bool CPrgCompileContext::CheckEventReceiver(CPrgElement* method) {
    const std::int64_t count = method->GetGroup0Count();
    CPrgElement* cls = count > 0 ? TypeOf(method->GetGroup0ElementAt(0)).GetPlainClass() : nullptr;
    if (count < 2 || !cls) {
        ReportCompileMessage(*this, method, kCompileMsgBadEventReceiverParameters);
        return false;
    }
    const CDataTypeRef& second = TypeOf(method->GetGroup0ElementAt(1));
    if (second.basicTypeId != kIntegerType || second.IsArray()) {
        ReportCompileMessage(*this, method, kCompileMsgBadEventReceiverSecondParameter, method->GetName());
        return false;
    }
    const std::u16string_view name(method->GetName());
    const std::u16string_view className(cls->GetName());
    // At least one character must follow the underscore: for class Button, "Button_" has 7
    // characters and 7 <= 6 + 1 rejects it. The length test also keeps the index after it in
    // range.
    if (name.size() <= className.size() + 1 || !name.starts_with(className) ||
        name[className.size()] != u'_') {
        ReportCompileMessage(*this, method, kCompileMsgBadEventReceiverName, method->GetName(),
                             cls->GetName());
        return false;
    }
    // Points into the method's own name, so that name must not change while eventName is in use.
    const WCHAR* eventName = method->GetName() + className.size() + 1;
    CPrgElement* definition = FindPublicMethod(cls, eventName);
    // Only the first public method of the name is considered: if a derived class has an ordinary
    // method of that name, an event definition in its base is not reached.
    if (!definition || definition->GetMethodType() != kPrgMethodEventDefinition) {
        ReportCompileMessage(*this, method, kCompileMsgEventDefinitionNotFound, cls->GetName(), eventName);
        return false;
    }
    const std::int64_t definitionCount = definition->GetGroup0Count();
    if (count != definitionCount + 2) {
        ReportCompileMessage(*this, method, kCompileMsgEventParameterCountMismatch, cls->GetName(),
                             eventName);
        return false;
    }
    bool matches = TypeOf(method).IsSameType(TypeOf(definition));
    if (!matches)
        ReportCompileMessage(*this, method, kCompileMsgEventReturnTypeMismatch, cls->GetName(), eventName);
    // From here mismatches are collected instead of ending the check, so one pass reports each
    // wrong parameter. Parameter i of the definition stands against i + 2 of the receiver.
    for (std::int64_t i = 0; i < definitionCount; ++i) {
        const CPrgElement* expected = definition->GetGroup0ElementAt(i);
        const CPrgElement* given = method->GetGroup0ElementAt(i + 2);
        if (TypeOf(given).IsSameType(TypeOf(expected))) continue;
        ReportCompileMessage(*this, method, kCompileMsgEventParameterTypeMismatch, cls->GetName(), eventName,
                             expected->GetName(), given->GetName());
        matches = false;
    }
    // The link to the definition is set only on a full match. The compiling data can't be null
    // here, because CheckMethodBodyRules returns early without it.
    if (matches) method->GetCompilingData()->MakeDeclaration().relatedElement2 = definition;
    return matches;
}

void CPrgCompileContext::CheckAllMethodBodyRules() {
    walker.ForEachElement(kPrgKindMethod, 0, &CheckMethodBodyRulesCallback, nullptr, nullptr);
}
