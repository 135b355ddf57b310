// Events: an event method keeps one receiver per object; its attach method stores the receiver and
// tells the classes of the chain that define _OnAfterEventAttached, and calling the event method calls
// the receiver's handler. The attach and detach statements call the attach methods of an object.
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/type_helpers.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_keyword_table.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_name_tables.h"

using namespace gen_facts;

namespace {

// Generates the C++ for events: code that stores a receiver, code that sends the event to it, and
// statements that attach or detach one. WriteEventAttachMethod makes up the name of the receiver
// member and returns it, and WriteEventBody needs such a name to emit the sending code. Both write
// to the same definition section of the class, whereas AppendEventAttachment works on a statement
// and appends to its caller's text. A problem found in a statement is reported and leaves that
// text unchanged.
constexpr WCHAR kEventForwardKey[] = u"com_dll_event_forward";
constexpr WCHAR kAfterEventAttached[] = u"_OnAfterEventAttached";

// The method a call node or the last operand of a member access calls, or null.
const CPrgElement* CalledMethod(const CPrgElement* node) {
    // In a member access such as a.b.f () the called method is the last operand.
    if (Keyword(node) == 23 && OperandCount(node) > 0) node = Operand(node, OperandCount(node) - 1);
    const CPrgElement* method = Resolved(node);
    return method && method->GetKind() == kPrgKindMethod ? method : nullptr;
}

}  // namespace

// The definition is written with its body open, the optional forwarding and notification calls
// follow, and the closing brace comes last, so further calls must be emitted before it.
std::u16string CClassGenContext::WriteEventAttachMethod(CPrgElement* method) {
    CWString receiver, attach;
    m_compiler.MakeTempName(receiver);
    MakeEventAttachName(method, attach);
    EmitCppLinesF(m_declSections[5], method, u"CQuarrEventReceiver %s;", receiver.GetText());
    EmitCppLinesF(m_declSections[3], method,
                  u"void %s (VOID_FUNC fnReceiver, CQuarrEventObjectPointer* pEventReceiver, INT nTagNumber);",
                  attach.GetText());
    CGenCodeWriter& definitions = m_defSections[11];
    EmitCppLinesF(definitions, method,
                  u"\r\nvoid %s::%s (VOID_FUNC fnReceiver, CQuarrEventObjectPointer* pEventReceiver, INT nTagNumber)\r\n{\r\n"
                  u"    %s.SetReceiver (fnReceiver, pEventReceiver, nTagNumber);",
                  m_className.c_str(), attach.GetText(), receiver.GetText());
    const CPrgElementCompilingData* data = Data(method);
    const WCHAR* forward =
        data ? data->Extension().extProperties.GetValue(kEventForwardKey, nullptr) : nullptr;
    // A value that starts with a digit is reported as outdated and gets no forwarding call; other
    // text goes into the generated code as the function to call.
    if (!IsEmptyText(forward) && *forward >= u'0' && *forward <= u'9') {
        OutputCatalogueMessage(&m_compiler, method, kPwMsgComFunctionOutdated);
    } else if (!IsEmptyText(forward)) {
        // Made on first need and kept in the member, so later forwarded events pass the same
        // pointer name.
        if (m_eventPointerName.empty()) {
            CWString name;
            m_eventPointerName = m_compiler.MakeTempName(name);
        }
        EmitCppLinesF(definitions, method,
                      u"    ((void (CALLBACK *) (CQuarrObject*, VOID_FUNC, CQuarrEventObjectPointer*, INT))%s) "
                      u"(GetQuarrComObject (), (VOID_FUNC)%s_event_forward, %s, nTagNumber);",
                      forward, OutNameOf(method), m_eventPointerName.c_str());
    }
    std::vector<const CPrgElement*> hooked;
    // Collects from the class towards its bases, which is why the list is run backwards below.
    for (const CPrgElement* cls = m_class; cls && hooked.size() < 4096;
         cls = Data(cls) ? Data(cls)->Declaration().baseClass : nullptr)
        if (HasWinHook(cls, kHookAfterEventAttached)) hooked.push_back(cls);
    if (hooked.size() == 1)
        EmitIndentedCppLinesF(definitions, method, 4, u"%s (fnReceiver != NULL);", kAfterEventAttached);
    // With several definers an unqualified call would find only the nearest one, so each is called
    // by its qualified name, bases first: if C derives from B and B from A, and A and C define the
    // method, A's call precedes C's. The argument is false when the receiver is NULL, which is how
    // a detachment shows.
    for (auto it = hooked.rbegin(); hooked.size() > 1 && it != hooked.rend(); ++it) {
        CWString scoped;
        EmitIndentedCppLinesF(definitions, method, 4, u"%s::%s (fnReceiver != NULL);",
                              GetScopedOutName(*it, m_class, u"::", false, scoped), kAfterEventAttached);
    }
    EmitCppLines(definitions, method, 0, u"}");
    return receiver.GetText();
}

// Each argument brings its own leading comma, so parameters a and b give ", a, b" and none gives
// nothing, while the parameter list needs one comma only if it is not empty. The generated result
// starts at 0, which is what an event without a receiver returns.
void CClassGenContext::WriteEventBody(CPrgElement* method, const std::u16string& receiver) {
    CWString params, arguments;
    BuildParamList(method, params);
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i)
        arguments.AppendFormat(u", %s", OutNameOf(parameters->GetAt(i)));
    EmitIndentedCppLinesF(
        m_defSections[11], method, 4,
        u"VOID_FUNC fnReceiver;\r\nINT nTagNumber, nEventResult = 0;\r\n"
        u"CQuarrEventObjectPointer* pEventReceiver = %s.BeginSendEvent (&fnReceiver, &nTagNumber);\r\n"
        u"if (pEventReceiver != NULL)\r\n{\r\n"
        u"    nEventResult = ((INT (*) (CQuarrObject* pobjEventReceiver, CQuarrObject* pobjEventSource, INT nTagNumber%s%s))"
        u"fnReceiver) (pEventReceiver->GetQuarrObject (), this, nTagNumber%s);\r\n"
        u"    CQuarrEventReceiver::sEndSendEvent (pEventReceiver);\r\n}\r\nreturn nEventResult;",
        receiver.c_str(), params.IsEmpty() ? u"" : u", ", params.GetText(), arguments.GetText());
}

// Attaching takes two operands, the source and the receiver, and detaching only the source.
// Another count, an array or a source without a class adds nothing and gives no message.
void CClassGenContext::AppendEventAttachment(CPrgElement* node, bool attach, CWString& out) {
    if (OperandCount(node) != (attach ? 2 : 1)) return;
    CPrgElement* source = Operand(node, 0);
    const CDataTypeRef type = TypeOf(source);
    if (type.dimensionCount > 0 || !type.classElement) return;
    CWString object, text;
    // A resolved leaf can be named again in the hook calls without evaluating anything twice, so
    // it needs no reference variable.
    if (source->GetMethodType() == kPrgStatementLeaf && Resolved(source)) {
        TranslateExpression(source, object, false, true);
        if (object.IsEmpty()) return;
    } else if (const CPrgElement* method = CalledMethod(source);
               method && !(GetWinBuildFlags(method) & kWinFlagReturnsReference)) {
        // Without the reference flag the call yields a temporary, and an attachment to it would
        // not outlive the statement.
        return ReportAtStatement(node, kPwMsgEventSourceTemporary, method->GetName());
    } else {
        CWString value, scoped;
        m_compiler.MakeTempName(object);
        TranslateExpression(source, value, false, false);
        // The reference evaluates the source once, however often the hooks name it. A source
        // operator with precedence 16 or more is put in parentheses.
        text.Format(CppKeyword(Keyword(source)).precedence >= 16 ? u"%s& %s = (%s);\r\n" : u"%s& %s = %s;\r\n",
                    GetTypeClassName(type, true, false, scoped), object.GetText(), value.GetText());
    }
    CWString receiverText, hooks;
    if (attach) TranslateExpression(Operand(node, 1), receiverText, false, false);
    if (!WriteEventHooks(type.classElement, object.GetText(), attach ? receiverText.GetText() : nullptr, hooks)) {
        ReportAtStatement(node, kPwMsgNoEventHandler, m_className.c_str());
        return;
    }
    // The reference declaration has to precede the hook calls that use it.
    text.AppendBuffer(hooks);
    out.AppendBuffer(text);
}
