// The DLL side of a component interface: for a method a static forwarder the component DLL registers in
// its function list and the method's copy in the interface program, whose body calls that list entry; for
// an event a static attach forwarder, the event's copy naming that entry and the using program's
// "_event_forward" function that passes the DLL's event on to the receiver.
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "base/text_property_table.h"
#include "compiler/type_helpers.h"
#include "model/compile/compiling_data.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/win_name_tables.h"

using namespace gen_facts;

namespace {

// Detail number sent with the internal error message when a parameter's type has neither a class
// element nor a basic type id.
constexpr int kClassWithoutElement = 4;
constexpr WCHAR kNoFlowCheck[] = u"@禁止流程检查";
constexpr WCHAR kEventForwardKey[] = u"com_dll_event_forward";
constexpr WCHAR kExtensionTableAttribute[] = u"@扩展属性表";

// Decides whether a type crosses the DLL boundary as a CQuarrObject pointer. A null class, as
// basic types have, and a class without compiling data both answer false, so callers pass
// type.classElement unchecked.
bool IsInterfaceClass(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data && (data->flags2 & PECD2_COMPONENT_EXPORT);
}

// Appends ", " to a list that is not empty.
void Separate(std::u16string& list) {
    if (!list.empty()) list += u", ";
}

}  // namespace

// Builds the forwarder and the copy's body side by side from one pass over the parameters.
// GenerateMethod calls this only when m_interfaceClass is set, and it is dereferenced here without
// a test. The forwarder's parameter list, the signature and the copy's arguments must keep the
// same order and count, because the copy calls the forwarder through a function pointer cast to
// that signature.
void CClassGenContext::WriteInterfaceForwarder(CPrgElement* method) {
    // Inserting at the group's current count appends the copy, so the interface class keeps its
    // methods in the order they were generated.
    CPrgElement* copy = m_interfaceClass->GetChildGroup(1)->InsertNewElement(kPrgKindMethod,
                                                                            m_interfaceClass->GetChildGroup(1)->GetCount());
    copy->CopyForInterface(*method);
    CWString forwarder, scratch;
    m_compiler.MakeTempName(forwarder);

    // The forwarder's parameters D, its call C, the signature's parameter types G and the arguments V of
    // the interface copy's call.
    std::u16string params, call, signature, arguments;
    // A static forwarder has no this, so an instance method receives its object as the first
    // parameter. For class A, method M and parameter x the forwarder becomes "(A* t1, <type> x)"
    // with the call "t1->M (x)". A static method needs no prefix, since the forwarder is itself a
    // member of the same class.
    if (!method->IsStatic()) {
        CWString object;
        m_compiler.MakeTempName(object);
        params = m_className + u"* " + object.GetText();
        call = std::u16string(object.GetText()) + u"->";
        signature = u"CQuarrObject*";
        arguments = u"GetQuarrComObject ()";
    }
    call += OutNameOf(method);
    call += u" (";
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    // A method without a parameter group gives a null pointer here and the loop is skipped.
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        CPrgElement* parameter = parameters->GetAt(i);
        const CDataTypeRef type = TypeOf(parameter);
        const bool byReference = IsPassedByReference(parameter);
        const std::u16string name = OutNameOf(parameter);
        Separate(params);
        Separate(signature);
        Separate(arguments);
        // Separate cannot serve here: the call text already holds the name and the opening
        // bracket, so it is not empty even before the first argument.
        if (i > 0) call += u", ";
        // The using program holds a wrapper around the DLL's object, so the signature names the
        // common base pointer and the argument is the wrapped object. The forwarder's own
        // parameter list still names the real class.
        if (IsInterfaceClass(type.classElement)) {
            signature += u"CQuarrObject*";
            arguments += u"@<" + std::u16string(parameter->GetName()) + u">.GetQuarrComObject ()";
        } else {
            signature += u"@dt<" + std::u16string(parameter->GetDataTypeText()) + u">" + (byReference ? u"*" : u"");
            arguments += (byReference ? u"&@<" : u"@<") + std::u16string(parameter->GetName()) + u">";
        }
        // Such a parameter is reported, but the loop goes on, so further bad parameters of the
        // method are reported in the same run.
        if (!type.classElement && type.basicTypeId < 0)
            OutputCatalogueMessage(&m_compiler, parameter, kPwMsgInternalError, kClassWithoutElement);
        // A by-reference parameter travels as a pointer and is dereferenced in the call: parameter
        // x gives "T* x" in the list and "*x" in the call, matching the "&@<x>" that the copy
        // passes.
        params += std::u16string(TypeText(type, true, scratch)) + (byReference ? u"* " : u" ") + name;
        call += (byReference ? u"*" : u"") + name;
    }
    call += u")";

    // The result: returned directly, or for texts and objects copied into the caller's result variable.
    const CDataTypeRef returnType = TypeOf(method);
    // Both result types start as void and stay so when the result is copied through a parameter;
    // only a directly returned value changes them.
    std::u16string resultType = u"void", signatureResult = u"void", firstLine, lastLine;
    if (!returnType.IsNone()) {
        copy->AddAttribute(kNoFlowCheck, u"真");
        const std::u16string typeText = method->GetDataTypeText();
        // Arrays are excluded first; then texts (basic type 9) and classes whose pass kind is at
        // most kPassNativeStruct take the copying route.
        const bool copied = returnType.dimensionCount == 0 &&
                            (returnType.basicTypeId == 9 ||
                             (returnType.classElement && GetClassPassKind(returnType.classElement) <= kPassNativeStruct));
        // The result variable becomes one more parameter at the end of all lists, and the call is
        // wrapped: "t1->M (x)" turns into "t2->CopyFrom (t1->M (x))". The copy declares a local
        // variable, passes its address and returns it after the call.
        if (copied) {
            CWString result;
            m_compiler.MakeTempName(result);
            // Separate covers a static method without parameters, whose lists are still empty at
            // this point.
            Separate(params);
            Separate(signature);
            Separate(arguments);
            params += std::u16string(TypeText(returnType, true, scratch)) + u"* " + result.GetText();
            if (IsInterfaceClass(returnType.classElement)) {
                signature += u"CQuarrObject*";
                arguments += u"_var_quarr_com_result.GetQuarrComObject ()";
            } else {
                signature += u"@dt<" + typeText + u">*";
                arguments += u"&_var_quarr_com_result";
            }
            call = std::u16string(result.GetText()) + u"->CopyFrom (" + call + u")";
            firstLine = u"@dt<" + typeText + u"> _var_quarr_com_result;";
            lastLine = u"return _var_quarr_com_result;";
        } else {
            resultType = ReturnTypeText(method, true, scratch);
            signatureResult = u"@dt<" + typeText + u">";
        }
    }

    const bool returns = resultType != u"void";
    EmitCppLinesF(m_declSections[1], method, u"static %s CALLBACK %s (%s);", resultType.c_str(), forwarder.GetText(),
                  params.c_str());
    // Section 11 also receives the method definitions, so this may run only after the method's
    // closing brace has been written; GenerateMethod keeps that order.
    EmitCppLinesF(m_defSections[11], method, u"\r\n%s CALLBACK %s::%s (%s)\r\n{\r\n    %s%s;\r\n}", resultType.c_str(),
                  m_className.c_str(), forwarder.GetText(), params.c_str(), returns ? u"return " : u"", call.c_str());
    // A method returning nothing, with an object and one value parameter of type T, gives "void
    // (CALLBACK *) (CQuarrObject*, @dt<T>)". RegisterExport turns this type and the forwarder's
    // name into the expression that the copy calls.
    const std::u16string functionType = signatureResult + u" (CALLBACK *) (" + signature + u")";
    const std::u16string expression = RegisterExport(functionType.c_str(), forwarder.GetText());
    // The test looks at the signature's result, so a copied result gets no return here; lastLine
    // returns the variable instead.
    const std::u16string middleLine = (signatureResult != u"void" ? u"return " : u"") + expression + u" (" + arguments + u");";
    CPrgElementGroup* body = copy->GetChildGroup(1);
    // The order is declaration, call, return. A directly returned or void result leaves the first
    // and last line empty, and these add no statement.
    for (const std::u16string* line : std::initializer_list<const std::u16string*>{&firstLine, &middleLine, &lastLine}) {
        if (line->empty()) continue;
        CPrgElement* statement = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        statement->SetStatementFromText((u"@ " + *line).c_str());
    }
}

// Needs m_interfaceClass set, as GenerateMethod ensures. The attach name built here must be that
// of the event's attach method, since the forwarder does nothing but call it on pThis.
void CClassGenContext::WriteEventForwarder(CPrgElement* method) {
    CWString forwarder, attach;
    m_compiler.MakeTempName(forwarder);
    MakeEventAttachName(method, attach);
    EmitCppLinesF(m_declSections[3], method,
                  u"static void CALLBACK %s (%s* pThis, VOID_FUNC fnReceiver, CQuarrEventObjectPointer* pEventReceiver, "
                  u"INT nTagNumber) { pThis->%s (fnReceiver, pEventReceiver, nTagNumber); }",
                  forwarder.GetText(), m_className.c_str(), attach.GetText());

    // The event's copy (with its parameters) tells the using program which list entry attaches it.
    CPrgElementGroup* members = m_interfaceClass->GetChildGroup(1);
    CPrgElement* copy = members->InsertNewElement(kPrgKindMethod, members->GetCount());
    copy->CopyForInterface(*method);
    // The index returned for the forwarder is the only link between the two programs: index 3
    // gives the entry text "<loader name> (3)", stored in the copy's attribute.
    const std::int64_t index = m_compiler.RegisterComDllFunction(forwarder.GetText(), m_class);
    CNotSortedTextPropertyTable properties;
    CWString entry, tableText;
    properties.GetStore()->Set(kEventForwardKey, entry.Format(u"%s (%d)", m_compiler.GetSettings().comDllLoaderName.GetText(),
                                                               static_cast<int>(index)).GetText());
    properties.GetStore()->WriteText(tableText, 0, 1, u"", 0);
    // Line ends at the end of the table text are cut off, so that the quoted attribute value does
    // not finish with a line break.
    std::u16string value = tableText.GetText();
    while (!value.empty() && (value.back() == u'\n' || value.back() == u'\r')) value.pop_back();
    copy->AddAttribute(kExtensionTableAttribute, u"")->SetValueQuoted(value.c_str());

    // The using program's receiver of the DLL's event: interface-class parameters wrap the DLL's objects
    // for the call and let them go afterwards.
    std::u16string params = u"CQuarrObject* pobjEventReceiver, CQuarrObject* pobjEventSource, INT nTagNumber";
    // Each interface-class parameter adds one line to preLines and one to postLines, so the two
    // are empty or filled together.
    std::u16string arguments, preLines, postLines;
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        CPrgElement* parameter = parameters->GetAt(i);
        const CDataTypeRef type = TypeOf(parameter);
        const std::u16string name = OutNameOf(parameter);
        const std::u16string typeText = parameter->GetDataTypeText();
        Separate(arguments);
        // The list starts with three fixed parameters, so a comma is right even for the first
        // event parameter; the argument list starts empty and needs Separate.
        params += u", ";
        // The DLL's object arrives as a CQuarrObject reference. A local wrapper is built on its
        // address and passed to the receiver, and DiscardQuarrComObject detaches it once the call
        // is over.
        if (IsInterfaceClass(type.classElement)) {
            CWString wrapper;
            m_compiler.MakeTempName(wrapper);
            preLines += u"    @dt<" + typeText + u"> " + wrapper.GetText() + u" (&" + name + u");\n";
            postLines += u"    " + std::u16string(wrapper.GetText()) + u".DiscardQuarrComObject ();\n";
            params += u"CQuarrObject& " + name;
            arguments += wrapper.GetText();
        } else {
            CWString scratch;
            params += (type.classElement ? u"@dt<" + typeText + u">" : std::u16string(TypeText(type, true, scratch))) +
                      (IsPassedByReference(parameter) ? u"& " : u" ") + name;
            arguments += name;
        }
    }
    const std::u16string function = u"@<" + std::u16string(method->GetName()) + u">_event_forward";
    // The text ends with a semicolon and a line break and has no return, so it fits both after
    // "return " and after the result variable's "= ".
    const std::u16string call =
        u"((@sn<current_class>*)pobjEventReceiver)->@<" + std::u16string(method->GetName()) + u"> (" + arguments + u");\n";
    m_interfaceHeaderText += u"static INT " + function + u" (" + params + u");\n";
    m_interfaceSourceText += u"INT @sn<current_class>::" + function + u" (" + params + u")\n{\n";
    // With wrappers the result has to wait in a variable: returning the call directly would leave
    // the discard lines unreachable.
    if (preLines.empty())
        m_interfaceSourceText += u"    return " + call;
    else
        m_interfaceSourceText += preLines + u"    const INT _var_quarr_com_result = " + call + postLines +
                                 u"    return _var_quarr_com_result;\n";
    m_interfaceSourceText += u"}\n";
}
