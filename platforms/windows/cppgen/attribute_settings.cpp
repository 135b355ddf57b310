// Attribute settings and event hooks: attributes that name a property or member of an object become
// assignments or setter calls; receiver methods of a class are attached to the events of the objects
// it owns, each through a static receiver function that forwards the call.
#include <algorithm>
#include <string>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/type_helpers.h"
#include "model/gen_element_facts.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/runtime_class_tests.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_name_tables.h"

using namespace gen_facts;

namespace {

// Writes the C++ statements that apply an element's attribute settings and connect a class's
// receiver methods to events. GenerateAttributeSettings turns each parsed setting into one
// assignment or setter call, with SettingPath supplying the object expression. HookMemberEvents
// and HookOwnEvents let WriteEventHooks choose the matching receivers and write the attach calls.
// The chosen receivers collect in m_receivers, from which WriteEventReceivers writes the
// forwarding functions, so it must run after the last hook has been written.
constexpr HASHED_TEXT kAutoHookEvents = MakeHashedText(u"@自动挂接事件");

// A variable that may only receive settings made before its window exists: a member or local variable
// of a window-control class, not an array and not placed by a layout.
bool IsStrictElement(const CPrgElement* element) {
    if (element->GetKind() != kPrgKindVariable || element->GetMemberCategory() == kPrgCatParameter) return false;
    return !(GetWinBuildFlags(element) & kWinFlagLayoutControl) && IsOfRuntimeClassType(element, kRtWinControl);
}

bool MaySetBeforeCreation(const CPrgElement* final) {
    // A plain variable can be set at any time; a setter method needs the flag that allows it
    // before creation.
    return final->GetKind() == kPrgKindVariable || (GetWinBuildFlags(final) & kWinFlagSettableBeforeCreation);
}

// The class of a receiver's first parameter when it is a single object, else null.
const CPrgElement* SourceClassOf(const CPrgElement* receiver) {
    // Child group 0 holds the parameters. Null also comes back for other kinds of method, for
    // receivers without parameters and for a first parameter that is an array or not a class.
    if (receiver->GetKind() != kPrgKindMethod || receiver->GetMethodType() != kPrgMethodEventReceiver ||
        receiver->GetChildGroupCount(0) == 0)
        return nullptr;
    const CDataTypeRef type = TypeOf(receiver->GetChildGroupIfAny(0)->GetAt(0));
    return type.dimensionCount == 0 ? type.classElement : nullptr;
}

const CPrgElement* HandledEvent(const CPrgElement* receiver) {
    // The handled event is kept as the second related element of the receiver's declaration data;
    // without such data there is no event, and the receiver is passed over.
    const CPrgElementCompilingData* data = Data(receiver);
    return data ? data->Declaration().relatedElement2 : nullptr;
}

}  // namespace

const WCHAR* CClassGenContext::SettingPath(const CAttrCompilingData& setting, const WCHAR* root, CWString& out) {
    out.Assign(root);
    // The last member is left out, as it is the one being set and the caller writes it. A setting
    // with a single member therefore yields just the root.
    for (std::int64_t k = 0; k + 1 < setting.propertyMembers.GetCount(); ++k) {
        const auto* step = static_cast<const CPrgElement*>(setting.propertyMembers.GetAt(k));
        if (step->GetKind() == kPrgKindVariable) {
            out.AppendFormat(u".%s", OutNameOf(step));
        } else if (step->IsStatic()) {
            // A static step takes the object so far as its argument, so the text is wrapped
            // instead of extended: root a, variable font and static Get of class C give "C::Get
            // (a.font)". The new text is built apart because it reads the old one.
            CWString owner, call;
            call.Format(u"%s::%s (%s)", GetScopedOutName(step->GetOwnerClass(), m_class, u"::", false, owner),
                        OutNameOf(step), out.GetText());
            out = std::move(call);
        } else {
            out.AppendFormat(u".%s ()", OutNameOf(step));
        }
    }
    return out.GetText();
}

// Mode 1 writes only settings allowed before creation, mode 2 only the others, and any other value
// writes both, in the attributes' order.
void CClassGenContext::GenerateAttributeSettings(CPrgElement* element, CGenCodeWriter& target, std::int64_t indent,
                                                 int mode) {
    const WCHAR* root = element->GetKind() == kPrgKindClass ? u"_QUARR_THIS" : OutNameOf(element);
    const bool strict = element->GetKind() != kPrgKindClass && IsStrictElement(element);
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* attribute = element->GetAttributeAt(i);
        // Attributes whose parsed value is not a setting give null here and are skipped.
        const auto* setting = dynamic_cast<const CAttrCompilingData*>(attribute->GetParsedValue());
        if (!setting || setting->propertyMembers.GetCount() == 0) continue;
        const auto* final =
            static_cast<const CPrgElement*>(setting->propertyMembers.GetAt(setting->propertyMembers.GetCount() - 1));
        const bool before = MaySetBeforeCreation(final);
        if ((mode == 1 && !before) || (mode == 2 && before)) continue;
        // Mode 1 has already passed over late settings, so the error arises in mode 2 or a
        // combined run, and calling modes 1 and 2 in turn reports it once.
        if (strict && !before) {
            OutputCatalogueMessage(&m_compiler, element, kPwMsgSetBeforeCreation, final->GetName());
            continue;
        }
        const bool variable = final->GetKind() == kPrgKindVariable;
        CWString value, path, line, owner;
        // A referenced constant is written by name, so the generated code follows the constant;
        // otherwise the attribute's own text is formatted as a value of the setting's type.
        if (setting->referencedConstant)
            GetMemberRefName(setting->referencedConstant, value);
        else
            value.Assign(FormatAttributeValue(attribute->GetValue(), static_cast<int>(setting->valueBasicType),
                                              !variable, false)
                             .c_str());
        SettingPath(*setting, root, path);
        // Three forms, for path a and value 5: "a.width = 5;" for a variable, "C::SetWidth (a,
        // 5);" for a static setter, which takes the object first, and "a.SetWidth (5);" for an
        // ordinary one.
        if (variable)
            line.Format(u"%s.%s = %s;", path.GetText(), OutNameOf(final), value.GetText());
        else if (final->IsStatic())
            line.Format(u"%s::%s (%s, %s);", GetScopedOutName(final->GetOwnerClass(), m_class, u"::", false, owner),
                        OutNameOf(final), path.GetText(), value.GetText());
        else
            line.Format(u"%s.%s (%s);", path.GetText(), OutNameOf(final), value.GetText());
        EmitCppLines(target, element, indent, line.GetText());
    }
}

// An objectText that is empty aims the calls at the current object. A null tagText writes the
// detaching form with NULL arguments instead of attaching.
bool CClassGenContext::WriteEventHooks(const CPrgElement* sourceClass, const WCHAR* objectText, const WCHAR* tagText,
                                       CWString& out) {
    std::vector<CPrgElement*> collected;
    const CPrgElementGroup* members = m_class->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* receiver = members->GetAt(i);
        const CPrgElement* p = SourceClassOf(receiver);
        const CPrgElement* event = HandledEvent(receiver);
        // The source must derive from the class the receiver expects, and that class from the
        // event's owner. The first test is what makes the cast in the generated receiver function
        // valid.
        if (!p || !event || !IsClassDerivedFrom(sourceClass, p) || !IsClassDerivedFrom(p, event->GetOwnerClass()))
            continue;
        // One receiver is kept per event, the one with the more derived source class. If Button
        // derives from Control and both have a receiver for the same event, a Button object gets
        // the Button one, whichever is declared first.
        const auto same = std::find_if(collected.begin(), collected.end(),
                                       [event](const CPrgElement* r) { return HandledEvent(r) == event; });
        if (same == collected.end())
            collected.push_back(receiver);
        else if (IsClassDerivedFrom(p, SourceClassOf(*same)))
            *same = receiver;
    }
    for (CPrgElement* receiver : collected) {
        CWString attach, function;
        MakeEventAttachName(HandledEvent(receiver), attach);
        MakeEventReceiverName(receiver, function);
        // Several objects can share a receiver, but its static function may be defined only once.
        if (std::find(m_receivers.begin(), m_receivers.end(), receiver) == m_receivers.end())
            m_receivers.push_back(receiver);
        if (!out.IsEmpty()) out.Append(u"\r\n");
        if (!IsEmptyText(objectText)) out.AppendFormat(u"%s.", objectText);
        out.Append(attach.GetText());
        if (!tagText) {
            out.Append(u" (NULL, NULL, 0);");
            continue;
        }
        // The name is made at the first attach call and reused by the later ones, so all of them
        // pass the same pointer.
        if (m_eventPointerName.empty()) {
            CWString name;
            m_eventPointerName = m_compiler.MakeTempName(name);
        }
        out.AppendFormat(u" ((VOID_FUNC)%s, %s, %s);", function.GetText(), m_eventPointerName.c_str(), tagText);
    }
    // Text already in out on entry counts too, so the result tells about new hooks only when the
    // caller starts with an empty one.
    return !out.IsEmpty();
}

void CClassGenContext::HookMemberEvents(CPrgElement* member, CGenCodeWriter& target) {
    // Hooking is the default: without the attribute it takes place, and an attribute with any text
    // other than "真" turns it off.
    if (member->HasAttribute(kAutoHookEvents) && TrimmedAttributeText(member, kAutoHookEvents) != u"真") return;
    const CDataTypeRef type = TypeOf(member);
    // Arrays and members of basic types raise no events that could be attached here.
    if (type.dimensionCount > 0 || !type.classElement) return;
    CWString text;
    if (WriteEventHooks(type.classElement, OutNameOf(member), u"0", text))
        EmitCppLines(target, member, 0, text.GetText());
}

void CClassGenContext::HookOwnEvents(CGenCodeWriter& target) {
    if (m_class->HasAttribute(kAutoHookEvents) && TrimmedAttributeText(m_class, kAutoHookEvents) != u"真") return;
    CWString text;
    // The class serves as its own source, so its receivers can handle events it inherits or
    // declares itself.
    if (WriteEventHooks(m_class, u"", u"0", text)) EmitCppLines(target, m_class, 0, text.GetText());
}

void CClassGenContext::WriteEventReceivers() {
    std::sort(m_receivers.begin(), m_receivers.end());
    for (const CPrgElement* receiver : m_receivers) {
        CWString function, scoped, declarations, arguments, scratch;
        MakeEventReceiverName(receiver, function);
        // SourceClassOf cannot be null here, because WriteEventHooks admits only receivers that
        // have a source class; the parameter group exists for the same reason.
        const WCHAR* source = GetScopedOutName(SourceClassOf(receiver), m_class, u"::", false, scoped);
        const CPrgElementGroup* parameters = receiver->GetChildGroupIfAny(0);
        // Parameters 0 and 1 are the source and the tag number, which the fixed part of the
        // signature already covers.
        for (std::int64_t i = 2; i < parameters->GetCount(); ++i) {
            const CPrgElement* parameter = parameters->GetAt(i);
            const CDataTypeRef type = TypeOf(parameter);
            // The test by pass kind depends on the order of the enumeration: kinds placed before
            // kPassNativeInteger go by reference.
            const bool reference = (parameter->GetModifiers() & PRG_MOD_REFERENCE) || type.basicTypeId == 9 ||
                                   (type.classElement && GetClassPassKind(type.classElement) < kPassNativeInteger);
            // Both lists grow in step. After source and tag, parameters int x and Text& y give ",
            // int x, Text& y" for the signature and ", x, y" for the call.
            declarations.AppendFormat(u", %s%s %s", TypeText(type, false, scratch), reference ? u"&" : u"",
                                      OutNameOf(parameter));
            arguments.AppendFormat(u", %s", OutNameOf(parameter));
        }
        // The function is static because the attach call takes a plain function pointer; the
        // receiving object arrives as the first argument instead.
        EmitCppLinesF(m_declSections[3], receiver,
                      u"static INT %s (CQuarrObject* pobjEventReceiver, CQuarrObject* pobjEventSource, INT nTagNumber%s)\r\n{",
                      function.GetText(), declarations.GetText());
        // The call goes through the class pointer to the receiver method and hands its result back
        // to whoever raised the event.
        EmitCppLinesF(m_declSections[3], receiver,
                      u"    return ((%s*)pobjEventReceiver)->%s ((%s&)*pobjEventSource, nTagNumber%s);\r\n}",
                      m_className.c_str(), OutNameOf(receiver), source, arguments.GetText());
    }
}
