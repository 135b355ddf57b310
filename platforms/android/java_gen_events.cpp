// Java events: an event method's listener interface, field and setter with its dispatch body, and the
// connections of an object's events to the receivers of the class being generated.
#include <vector>

#include "model/gen_code_emit.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/java_out_name.h"

using namespace gen_facts;

namespace {

// One connection to generate. The pointers are borrowed from the program model, and FindReceivers
// keeps a record only once source and event are known to be set, so BuildEventConnections uses
// them without testing.
struct EventReceiver {
    const CPrgElement* event;
    const CPrgElement* receiver;
    const CPrgElement* source;  // the class of the receiver's first parameter
};

// The receivers of the class for the object's class, one per event, the most derived source winning.
std::vector<EventReceiver> FindReceivers(const CPrgElement* cls, const CPrgElement* objectClass) {
    // An entry keeps the position of the first receiver met for its event; a more derived one
    // replaces it in place, so the generated lines follow the order in which events first turn up
    // among the members.
    std::vector<EventReceiver> kept;
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        const CPrgElement* receiver = members->GetAt(i);
        // A receiver without parameters is passed over, because the class of its first parameter
        // is what decides which objects it serves.
        if (receiver->GetKind() != kPrgKindMethod || receiver->GetMethodType() != kPrgMethodEventReceiver ||
            receiver->GetChildGroupCount(0) == 0)
            continue;
        const CPrgElement* source = TypeOf(receiver->GetGroup0ElementAt(0)).GetPlainClass();
        const CPrgElement* event = Data(receiver) ? Data(receiver)->Declaration().relatedElement2 : nullptr;
        // Both links must hold: the object's class has to fit the source the receiver expects, and
        // that source has to carry the event, which belongs to its owner class.
        if (!source || !event || !DerivesFrom(objectClass, source) || !DerivesFrom(source, event->GetOwnerClass()))
            continue;
        bool met = false;
        for (EventReceiver& entry : kept) {
            if (entry.event != event) continue;
            met = true;
            // With B deriving from A, a receiver for source B replaces one for A, while a receiver
            // for A met after B changes nothing. Either way met is set, so an event never gets a
            // second entry.
            if (DerivesFrom(source, entry.source)) entry = {event, receiver, source};
        }
        if (!met) kept.push_back({event, receiver, source});
    }
    return kept;
}

}  // namespace

// Appends one setter call per receiver to out and returns whether there were any, which the
// callers use to skip emitting. An empty objectName gives an unqualified call, made on the
// generated object itself. A null tag writes the disconnecting form, with a null listener and tag
// 0.
bool CJavaClassGenerator::BuildEventConnections(const CPrgElement* objectClass, const WCHAR* objectName,
                                                const WCHAR* tag, CWString& out) {
    const std::vector<EventReceiver> receivers = FindReceivers(m_class, objectClass);
    for (const EventReceiver& entry : receivers) {
        const JavaEventNames names = MakeEventNames(entry.event);
        const CPrgElement* owner = entry.event->GetOwnerClass();
        if (!out.IsEmpty()) out.Append(u"\r\n");
        if (*objectName) out.AppendFormat(u"%s.", objectName);
        out.Append(names.setterName.GetText());
        if (!tag) {
            out.Append(u" (null, 0);");
            continue;
        }
        CWString ownerRef;
        GetClassRef(owner, true, ownerRef);
        CWString returnType;
        GetTypeText(TypeOf(entry.event), true, returnType);
        CWString parameters;
        GetParamDeclList(entry.event, parameters);
        CWString arguments;
        GetArgNameList(entry.event, arguments);
        CWString sourceRef;
        CWString sourceCast;
        // The generated dispatch method must take the event's owner class, as the interface
        // declares it. A receiver written for a derived source therefore needs a cast on
        // objSource; none is written when the two classes are the same.
        if (owner != entry.source) sourceCast.Format(u"(%s)", GetClassRef(entry.source, true, sourceRef));
        // The interface is qualified by its owner unless the owner is the class being generated.
        // An empty return type becomes void and drops the return keyword. The parameter list gets
        // its comma here, whereas the argument list is pasted straight after nTagNumber and so has
        // to bring its own.
        out.AppendFormat(u" (new %s%s%s () {\r\n    public %s dispatch (%s objSource, int nTagNumber%s%s) {\r\n"
                         u"        %s%s (%sobjSource, nTagNumber%s);\r\n    }\r\n}, %s);",
                         owner != m_class ? ownerRef.GetText() : u"", owner != m_class ? u"." : u"",
                         names.interfaceName.GetText(), returnType.IsEmpty() ? u"void" : returnType.GetText(),
                         ownerRef.GetText(), parameters.IsEmpty() ? u"" : u", ", parameters.GetText(),
                         returnType.IsEmpty() ? u"" : u"return ", OutNameOf(entry.receiver), sourceCast.GetText(),
                         arguments.GetText(), tag);
    }
    return !receivers.empty();
}

// Connections are on by default: just an attribute that is present and false turns them off. A
// variable whose type has no plain class gets none.
void CJavaClassGenerator::WriteVarEventHookups(CPrgElement* variable, CGenCodeWriter& writer, std::int64_t indent) {
    bool enabled = true;
    if (variable->GetBoolAttribute(u"@自动挂接事件", &enabled) && !enabled) return;
    const CPrgElement* cls = TypeOf(variable).GetPlainClass();
    CWString text;
    if (cls && BuildEventConnections(cls, OutNameOf(variable), u"0", text))
        EmitCodeLines(writer, variable, indent, text.GetText());
}

void CJavaClassGenerator::WriteClassEventHookups(CGenCodeWriter& writer, std::int64_t indent) {
    bool enabled = true;
    if (m_class->GetBoolAttribute(u"@自动挂接事件", &enabled) && !enabled) return;
    CWString text;
    // The class acts as both receiver and source here, so its own and its inherited events reach
    // receivers it declares itself.
    if (BuildEventConnections(m_class, u"", u"0", text)) EmitCodeLines(writer, m_class, indent, text.GetText());
}

void CJavaClassGenerator::WriteEventDispatch(CPrgElement* method, CGenCodeWriter& writer) {
    const JavaEventNames names = MakeEventNames(method);
    const WCHAR* field = names.fieldName.GetText();
    bool synchronised = false;
    method->GetBoolAttribute(u"@java.同步", &synchronised);
    CWString dispatcher(field);
    CWString tag;
    tag.Format(u"%s_tag", field);
    // Listener and tag are copied together under the lock, so the pair always matches and a
    // listener cleared after the null test cannot break the call. The dispatch itself then runs
    // outside that lock. With the attribute set, the fields are read directly instead.
    if (!synchronised) {
        EmitCodeLinesF(writer, method,
                       u"    %s objDispatcher;  int nTagNumber;\r\n"
                       u"    synchronized (this) { objDispatcher = %s;  nTagNumber = %s_tag; }",
                       names.interfaceName.GetText(), field, field);
        dispatcher.Assign(u"objDispatcher");
        tag.Assign(u"nTagNumber");
    }
    CWString arguments;
    GetArgNameList(method, arguments);
    const CDataTypeRef type = TypeOf(method);
    // Taken after the assignments above, because it points into the dispatcher string, which must
    // not change from here on.
    const WCHAR* d = dispatcher.GetText();
    if (type.IsNone()) {
        EmitCodeLinesF(writer, method, u"    if (%s != null)  %s.dispatch (this, %s%s);", d, d, tag.GetText(),
                       arguments.GetText());
        return;
    }
    const int category = type.classElement ? Category(type.classElement) : -1;
    // The value returned when no listener is connected; it stays null if no literal fits the type.
    // Dimensions are tested first, so an array of a numeric type returns null, not 0. A String
    // event returns an empty string rather than null.
    const WCHAR* zero = nullptr;
    if (type.dimensionCount > 0)
        zero = u"null";
    else if ((type.basicTypeId >= 0 && type.basicTypeId <= 7) || category == kAliasCategoryNativeInteger)
        zero = u"0";
    else if (type.basicTypeId == 8)
        zero = u"false";
    else if (type.basicTypeId == 9)
        zero = u"\"\"";
    else if (type.classElement && category != kAliasCategoryNativeValue)
        zero = u"null";
    if (zero) {
        EmitCodeLinesF(writer, method, u"    return (%s == null ? %s : %s.dispatch (this, %s%s));", d, zero, d,
                       tag.GetText(), arguments.GetText());
        return;
    }
    CWString typeText;
    EmitCodeLinesF(writer, method,
                   u"    if (%s == null)  {\r\n        %s valZero;\r\n        return valZero;\r\n    }\r\n"
                   u"    return %s.dispatch (this, %s%s);",
                   d, GetTypeText(type, true, typeText), d, tag.GetText(), arguments.GetText());
}
