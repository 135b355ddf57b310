// Method calls: the method a call names, the object of a static method called in the dynamic form moved
// into the argument list (or 本对象 inserted), the argument count, omitted arguments and their default
// values, and each argument compiled and matched against its parameter.
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "compiler/value_conversion.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// A returnTypePosition of this value gives the call the argument's type with its dimensions
// unchanged; see TakeReturnType.
constexpr std::int32_t kKeepArgumentDimensions = 2147483647;
constexpr std::uint64_t kAnyTypeName = KWOF_TYPE_NAME;
constexpr int kRequiredDataType = 2;

const CPrgElementCompilingData* DataOf(const CPrgElement* element) {
    return element ? element->GetCompilingData() : nullptr;
}

// A static method whose first parameter is of the method's own class and is a plain value.
bool TakesObjectAsFirstParameter(const CPrgElement* method) {
    if (!method->IsStatic() || method->GetGroup0Count() == 0) return false;
    const CPrgElement* first = method->GetGroup0ElementAt(0);
    const CPrgElementCompilingData* data = DataOf(first);
    return data && data->dataType.GetPlainClass() == method->GetOwnerClass() &&
           !GetEmbeddedOnlyAttribute(first);
}

bool IsExtensible(const CPrgElement* parameter) {
    const CPrgElementCompilingData* data = DataOf(parameter);
    return data && (data->flags2 & PECD2_EXTENSIBLE_PARAMETER);
}

// The parameter's default value (a quoted attribute value decoded); false when it has none or an empty one.
bool GetDefaultValue(const CPrgElement* parameter, CWString& value) {
    return parameter->GetAttributeValueTextByName(u"@默认值", value) && !value.IsEmpty();
}

// Binds one call and edits its tree in place. Bind finds the method, MoveObjectIntoArguments may
// add a first argument, and BindArguments then pairs arguments with parameters. The members hold
// the state of that single call, so a binder serves one call only.
class CCallBinder {
public:
    CCallBinder(CPrgCompileContext& context, CPrgElement* call, CPrgElement* objectClass, bool staticAccess)
        : m_context(context), m_call(call), m_objectClass(objectClass), m_staticAccess(staticAccess) {}

    int Bind() {
        if (!IsValidName(m_call->GetName())) {
            ReportCompileMessage(m_context, m_call, kCompileMsgBadStatementText, m_call->GetName());
            return 0;
        }
        m_method = m_context.FindMethodByName(m_call, m_objectClass, m_staticAccess);
        if (!m_method) return 0;
        // Must come before BindArguments, so that the moved or inserted object is counted and
        // bound as argument 0.
        if (TakesObjectAsFirstParameter(m_method)) MoveObjectIntoArguments();
        const int result = BindArguments();
        // After a move or insertion the argument numbers in an error differ from what the user
        // wrote, so the note follows to explain it. At -1 the arguments were left as written.
        if (!result && m_note >= 0) ReportCompileMessage(m_context, m_call, m_note, m_method->GetName());
        // The method is recorded only on success; after a failed bind this function leaves
        // resolvedElement as it was.
        if (result) EnsureNodeData(m_call)->resolvedElement = m_method;
        return result;
    }

private:
    std::int64_t ParameterCount() const { return m_method->GetGroup0Count(); }
    CPrgElement* Parameter(std::int64_t i) const { return m_method->GetGroup0ElementAt(i); }

    void MoveObjectIntoArguments() {
        CPrgElement* chain = m_call->GetParentIfInGroup0();
        const std::int64_t index = m_call->GetIndexInGroup();
        CPrgElement* cls = m_method->GetOwnerClass();
        // Rewrites the dynamic form into the static one, with C as the method's class: a.F(x)
        // becomes C.F(a, x), and a.b.F(x) becomes C.F(a.b, x).
        if (chain && GetNodeId(chain) == kNodeIdDot && index > 0) {
            CPrgElement* before = chain->GetGroup0ElementAt(index - 1);
            // The call already has the static form C.F(a), so its arguments stay as written.
            if (IsTypeReferenceNode(before)) return;
            CPrgElementGroup* arguments = m_call->GetChildGroup(0);
            CPrgElementGroup* parts = chain->GetChildGroup(0);
            if (index == 1) {
                MoveNode(before, arguments, 0);
                EnsureNodeData(before)->flags2 |= PECD2_USED_AS_OBJECT;
                m_precompiled = before;
            } else {
                CPrgElement* object = InsertNode(arguments, 0, u".", kPrgMethodTypeNone, before);
                // The parts before the call need a "." node of their own to form one argument. It
                // takes the type of the last part, which is the type of the chain's value.
                EnsureNodeData(object)->nodeId = kNodeIdDot;
                EnsureNodeData(object)->dataType = GetNodeType(before);
                parts->MoveElements(0, index, object->GetChildGroup(0), 0);
                m_precompiled = object;
            }
            // The call is now the first part left in the chain, so position 0 puts the class right
            // before it. m_call remains the same node, but its index can change: in a.b.F(x) it
            // goes from 2 to 1.
            InsertClassReference(parts, 0, cls, m_call);
            m_note = kCompileMsgNoteCallObjectMoved;
            return;
        }
        // Here the call has no object: it stands alone or heads its chain.
        if (m_objectClass) return;
        const CPrgElement* method = m_call->FindEnclosingMethod();
        CPrgElement* own = m_call->GetOwnerClass();
        const CPrgElement* firstClass = DataOf(Parameter(0))->dataType.GetPlainClass();
        // 本对象 exists only inside a method that is not static, and it fits only if the calling
        // class derives from the class of the first parameter. Parameter 0 has data here, since
        // TakesObjectAsFirstParameter tested it.
        if (!method || method->IsStatic() || !IsClassDerivedFrom(own, firstClass)) return;
        const std::int64_t arguments = m_call->GetGroup0Count();
        CPrgElement* last = Parameter(ParameterCount() - 1);
        CWString lastDefault;
        // Normally 本对象 is inserted only when exactly one argument is lacking: with 3 parameters, 2
        // arguments lead to an insertion and 3 do not. If the last parameter is extensible or has
        // a default, the count is not consulted.
        if (!IsExtensible(last) && !GetDefaultValue(last, lastDefault) && ParameterCount() - arguments != 1)
            return;
        CPrgElement* self = InsertNode(m_call->GetChildGroup(0), 0, u"本对象", kPrgStatementLeaf, m_call);
        CPrgElementCompilingData* data = EnsureNodeData(self);
        data->nodeId = kNodeIdSelf;
        data->dataType.classElement = own;
        // The node has its id and type already, so BindArguments must not compile it again.
        m_precompiled = self;
        m_note = kCompileMsgNoteSelfArgumentInserted;
    }

    int BindArguments() {
        const std::int64_t parameters = ParameterCount(), arguments = m_call->GetGroup0Count();
        const bool extensible = parameters > 0 && IsExtensible(Parameter(parameters - 1));
        if (arguments > parameters && !extensible) {
            ReportCompileMessage(m_context, m_call, kCompileMsgArgumentCountNotEqual, m_method->GetName(),
                                 static_cast<int>(arguments), static_cast<int>(parameters));
            return 0;
        }
        // Set before the loop, because TakeReturnType may replace this type with one taken from an
        // argument.
        if (const CPrgElementCompilingData* data = DataOf(m_method))
            EnsureNodeData(m_call)->dataType = data->dataType;
        // Covers omitted arguments as well as surplus ones: 3 parameters with 1 argument give 3
        // positions, 2 parameters with 5 arguments give 5. An extensible last parameter still
        // needs one argument or a default value.
        const std::int64_t positions = parameters > arguments ? parameters : arguments;
        CPrgElement* previous = nullptr;
        for (std::int64_t i = 0; i < positions && parameters > 0; ++i) {
            // Surplus arguments share the last parameter: with 2 parameters and 5 arguments,
            // positions 1 to 4 all use parameter 1.
            CPrgElement* parameter = Parameter(i < parameters ? i : parameters - 1);
            // The count is read anew each time because FillDefault inserts nodes into this group.
            CPrgElement* argument = i < m_call->GetGroup0Count() ? m_call->GetGroup0ElementAt(i) : nullptr;
            bool compiled = argument && argument == m_precompiled;
            // An argument with an empty name is one left out between others; it is filled in
            // place, whereas a missing one is inserted at position i.
            if (!argument || IsEmptyText(argument->GetName())) {
                argument = FillDefault(parameter, argument, i, &compiled);
                if (!argument) return 0;
            }
            // An argument marked as compiled skips both the compile and the check against its
            // parameter. The argument goes in by address, so the steps below use the node it holds
            // afterwards.
            if (!compiled && !CompileArgument(parameter, &argument, previous)) return 0;
            EnsureNodeData(argument)->boundParameter = parameter;
            TakeReturnType(parameter, argument);
            // Only the first argument of the last parameter still sees its predecessor. With 2
            // parameters and 4 arguments, argument 1 gets argument 0 as previous, while arguments
            // 2 and 3 get null.
            previous = i < parameters - 1 ? argument : nullptr;
        }
        return 1;
    }

    // The default value of an omitted argument; null when there is none (message 205).
    CPrgElement* FillDefault(CPrgElement* parameter, CPrgElement* argument, std::int64_t i, bool* compiled) {
        CWString text;
        if (!GetDefaultValue(parameter, text)) {
            ReportCompileMessage(m_context, m_call, kCompileMsgRequiredArgumentOmittedAt, m_method->GetName(),
                                 static_cast<int>(i + 1), parameter->GetName());
            return nullptr;
        }
        if (argument)
            argument->ResetWithName(text.GetText());
        else
            argument = InsertNode(m_call->GetChildGroup(0), i, text.GetText(), kPrgStatementLeaf, m_call);
        ResetNodeData(argument, false);
        // A default that matches no constant returns with compiled still false, and the loop
        // compiles its text like a written argument.
        CPrgElement* constant = m_context.FindConstantForValue(parameter, text.GetText());
        if (!constant || constant->GetKind() != kPrgKindConstant) return argument;
        *compiled = true;
        CPrgElement* cls = constant->GetOwnerClass();
        // A constant without a class, or one from a class the caller derives from, can be named
        // directly. Otherwise the argument becomes a chain of class and constant.
        if (!cls || IsClassDerivedFrom(m_call->GetOwnerClass(), cls)) {
            argument->ResetWithName(constant->GetName());
            CPrgElementCompilingData* data = EnsureNodeData(argument);
            data->resolvedElement = constant;
            data->dataType = DataOf(constant)->dataType;
            return argument;
        }
        // The same node turns into the "." node, so the argument keeps its place in the call.
        argument->SetName(u".");
        argument->SetMethodType(kPrgMethodTypeNone);
        CPrgElementCompilingData* data = EnsureNodeData(argument);
        data->nodeId = kNodeIdDot;
        data->dataType = DataOf(constant)->dataType;
        InsertClassReference(argument->GetChildGroup(0), 0, cls, m_call);
        CPrgElement* member =
            InsertNode(argument->GetChildGroup(0), 1, constant->GetName(), kPrgStatementLeaf, m_call);
        EnsureNodeData(member)->resolvedElement = constant;
        EnsureNodeData(member)->dataType = data->dataType;
        return argument;
    }

    int CompileArgument(CPrgElement* parameter, CPrgElement** argument, CPrgElement* previous) {
        const CPrgElementCompilingData* data = DataOf(parameter);
        if (data && (data->flags2 & PECD2_HAS_MATCHING_METHOD))
            return CompileMethodArgument(parameter, argument);
        // Such a parameter takes a data type as its argument, which is compiled as a type name
        // instead of an expression.
        const bool typeArgument = data && data->Declaration().requiredTypeMode == kRequiredDataType;
        const int compiled = typeArgument
                                 ? m_context.CompileTypeArgument(*argument, kAnyTypeName)
                                 : m_context.CompileExprNode(argument, nullptr, false, nullptr, false);
        if (!compiled) return 0;
        return m_context.CheckArgumentForParameter(parameter, argument, true, m_call, previous);
    }

    int CompileMethodArgument(CPrgElement* parameter, CPrgElement** argument) {
        const CPrgElementCompilingData* data = DataOf(parameter);
        // 空对象 names no method, so for a marked parameter it is compiled as a plain expression and
        // is not matched against the template method.
        if ((data->flags2 & PECD2_MATCHING_METHOD_MARKED) && (*argument)->HasName(u"空对象"))
            return m_context.CompileExprNode(argument, nullptr, false, nullptr, false);
        CPrgElement* templateMethod = data->Declaration().matchingMethod;
        if (m_context.GetTargetLanguage() == kTargetLanguageGo)
            return CompileMethodReference(parameter, argument, templateMethod,
                                          (data->flags2 & PECD2_CALL_MATCHING_METHOD) != 0);
        if (!m_context.BindMethodArgument(*argument, templateMethod)) return 0;
        // Binding can succeed without having found a method, so the resolved element is tested
        // separately and its absence reported.
        if (DataOf(*argument)->resolvedElement) return 1;
        ReportCompileMessage(m_context, m_call, kCompileMsgParameterClassMethodMissing, parameter->GetName());
        return 0;
    }

    // On Go a method-matching argument is a method named plainly or, for a call-form parameter, a call.
    int CompileMethodReference(CPrgElement* parameter, CPrgElement** argument, CPrgElement* templateMethod,
                               bool callForm) {
        if (!m_context.CompileExprNode(argument, nullptr, false, nullptr, true)) return 0;
        CPrgElement* called = *argument;
        // In a chain such as a.b.M the last part names the method, so the checks below look at
        // that part.
        if (GetNodeId(called) == kNodeIdDot && called->GetGroup0Count() > 0)
            called = called->GetGroup0ElementAt(called->GetGroup0Count() - 1);
        const CPrgElementCompilingData* data = DataOf(called);
        CPrgElement* provided = data ? data->resolvedElement : nullptr;
        // The method type tells the two forms apart: a call has kPrgMethodTypeNone, a plain name
        // is a leaf. The wrong form is rejected even if it resolves to a method.
        const int wanted = callForm ? kPrgMethodTypeNone : kPrgStatementLeaf;
        if (called->GetMethodType() != wanted || !provided || provided->GetKind() != kPrgKindMethod) {
            ReportCompileMessage(
                m_context, m_call,
                callForm ? kCompileMsgParameterMethodCallMissing : kCompileMsgParameterClassMethodMissing,
                parameter->GetName());
            return 0;
        }
        return m_context.CheckMatchedMethod(called, provided, templateMethod, callForm);
    }

    void TakeReturnType(const CPrgElement* parameter, const CPrgElement* argument) {
        const CPrgElementCompilingData* data = DataOf(parameter);
        // -1 means the parameter has no say in the call's type. If several parameters have one,
        // the last bound wins, since each overwrites the type.
        if (!data || data->Declaration().returnTypePosition == -1) return;
        CDataTypeRef type = GetNodeType(argument);
        if (data->Declaration().returnTypePosition != kKeepArgumentDimensions) {
            // The value is the number of dimensions the result gets: with 0, an argument that is a
            // two-dimensional array gives its element type without dimensions. The sizes belonged
            // to the argument's own dimensions and are cleared.
            type.dimensionCount = data->Declaration().returnTypePosition;
            for (std::int32_t& size : type.dimensions) size = 0;
        }
        EnsureNodeData(m_call)->dataType = type;
    }

    CPrgCompileContext& m_context;
    CPrgElement* m_call;
    CPrgElement* m_objectClass;
    bool m_staticAccess;
    CPrgElement* m_method = nullptr;
    CPrgElement* m_precompiled = nullptr;  // the inserted 本对象
    int m_note = -1;
};

}  // namespace

int CPrgCompileContext::CompileMethodCall(CPrgElement** slot, CPrgElement* objectClass, bool staticAccess) {
    // The slot is read once and not written: binding changes what surrounds the call node and lies
    // below it, not the node the slot holds.
    CCallBinder binder(*this, *slot, objectClass, staticAccess);
    return binder.Bind();
}
