// Java declarations: member, local and moved static variables and constants with their initial values,
// window components created with the view they wrap, and the property statements of attributes.
#include <string>

#include "compiler/type_helpers.h"
#include "model/gen_code_emit.h"
#include "model/gen_element_facts.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/layout/layout_xml_writer.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/pa_compiler.h"

using namespace gen_facts;

namespace {

// WriteVariable treats whatever has another parent, or none, as a local.
bool IsClassMember(const CPrgElement* element) {
    const CPrgElement* parent = element->GetParent();
    return parent && parent->GetKind() == kPrgKindClass;
}

bool IsPseudoMember(const CPrgElement* element) {
    const CPrgElementCompilingData* data = Data(element);
    return data && (data->flags2 & (PECD_INTERFACE_DECLARATION | PECD2_ALIAS_MEMBER));
}

}  // namespace

// Appends the constructor arguments of a window component. All checks run before the method
// returns, so one build reports every problem of the variable; on false the line is left as it
// was.
bool CJavaClassGenerator::WindowComponentInitialiser(CPrgElement* variable, const CPrgElement* cls,
                                                     CWString& line) {
    const bool inLayout = IsRuntimeClass(m_class, kRtAndroidLayout, true);
    bool valid = true;
    if (!inLayout && !m_compiler->IsRegisteredWindow(m_class)) {
        OutputCatalogueMessage(m_compiler, variable, kPaMsgControlInstanceOutsideWindow);
        valid = false;
    }
    if (variable->IsStatic()) {
        OutputCatalogueMessage(m_compiler, variable, kPaMsgControlInstanceStatic);
        valid = false;
    }
    // The native view class comes from the layout configuration of the component's class. When it
    // is missing, one message marks the variable and a second the class where the setting belongs.
    const WCHAR* nativeClass = m_compiler->FindLayoutConfiguration(cls);
    if (!nativeClass) {
        OutputCatalogueMessage(m_compiler, variable, kPaMsgMemberTypeSettingRequired, cls->GetName());
        OutputCatalogueMessage(m_compiler, const_cast<CPrgElement*>(cls), kPaMsgMemberTypeSettingPlace);
        valid = false;
    }
    // A static method has no current object whose context could be passed to the view. A variable
    // without an owner method passes this test.
    const CPrgElement* method = variable->GetOwnerMethod(false);
    if (method && method->IsStatic()) {
        OutputCatalogueMessage(m_compiler, variable, kPaMsgControlInstanceInStaticMethod);
        valid = false;
    }
    if (!valid) return false;
    // A window is itself an Android context, while a layout class has to hand on the one it holds
    // in a member. In a window the declaration ends as "= new T (this, new V (this))".
    const WCHAR* context = inLayout ? RuntimeName(kRtContextMember) : u"this";
    line.AppendFormat(u" (%s, new %s (%s))", context, nativeClass, context);
    return true;
}

void CJavaClassGenerator::WriteVariable(CPrgElement* element, CGenCodeWriter* writer, std::int64_t indent) {
    if (IsPseudoMember(element)) return;
    const CPrgElementCompilingData* data = Data(element);
    const bool member = IsClassMember(element);
    const bool constant = element->GetKind() == kPrgKindConstant;
    const bool isStatic = element->IsStatic();
    const bool reference = (element->GetModifiers() & PRG_MOD_REFERENCE) != 0;
    // Java has no static locals, so a static local, and likewise a local constant, becomes a
    // private static field of the class. The value of a static local thus survives from one call
    // to the next.
    const bool movedIntoClass = !member && (isStatic || constant);
    const bool layoutBound = member && IsLayoutBoundMember(element);
    CWString line;
    if (member)
        line.Append(element->IsPublic() ? u"public " : u"protected ");
    if (movedIntoClass) {
        line.Append(u"private ");
        // From here on the declaration goes to the members section, whatever writer the caller
        // passed, so nothing appears at the place of the local.
        writer = &m_sections[kSectionMembers];
        indent = 0;
    }
    if (isStatic || constant) line.Append(u"static ");
    if (constant) line.Append(u"final ");
    const CDataTypeRef type = TypeOf(element);
    CWString typeText;
    line.AppendFormat(u"%s %s", GetTypeText(type, true, typeText), OutNameOf(element));

    const WCHAR* value = element->GetValueText();
    const CPrgElement* plainClass = type.GetPlainClass();
    CWString scratch;
    CWString componentCall;
    // The initial value is chosen by the first case that fits. A reference to another element
    // comes first, so its name is written and not the value text.
    if (data && data->resolvedElement && data->resolvedElement != element) {
        line.AppendFormat(u" = %s", GetStaticMemberRef(data->resolvedElement, scratch));
    } else if (*value) {
        // Embedded text and array values are taken over as they stand, without being fitted to the
        // type.
        if ((data && (data->flags2 & PECD2_EMBEDDED_VALUE_TEXT)) || type.IsArray()) {
            line.AppendFormat(u" = %s", value);
        } else if (type.basicTypeId >= 0) {
            line.AppendFormat(u" = %s", FormatJavaLiteral(value, type.basicTypeId, scratch));
        } else if (plainClass && Category(plainClass) == kAliasCategoryNativeInteger) {
            // Java reads a plain integer literal as int, so a 64-bit value needs the "L". A
            // smaller one is cast to the declared class: "5" becomes "(T)5".
            if (IsInt64LiteralText(value, std::char_traits<char16_t>::length(value)))
                line.AppendFormat(u" = %sL", value);
            else
                line.AppendFormat(u" = (%s)%s", GetClassRef(plainClass, true, scratch), value);
        } else {
            line.AppendFormat(u" = %s", value);
        }
    } else if (reference) {
        // A reference creates no object. Without the flag it gets no initial value at all: Java
        // sets a field to null by itself, but a local must be assigned before it is read.
        if (data && (data->flags2 & PECD2_NULL_INITIAL_VALUE)) line.Append(u" = null");
    } else if (layoutBound) {
        // The view binding creates the control, with its property statements and hook-ups.
    } else if (!constant && (type.IsArray() || plainClass)) {
        if (type.IsArray()) {
            // The element type is a copy with no dimensions, so that the sizes can follow it: a 3
            // by 4 array of int ends as "new int [3][4]".
            CDataTypeRef elementType = type;
            elementType.dimensionCount = 0;
            line.AppendFormat(u" = new %s ", GetTypeText(elementType, true, scratch));
            for (std::int64_t i = 0; i < type.dimensionCount; ++i) line.AppendFormat(u"[%d]", type.dimensions[i]);
        } else {
            // An ordinary class is created without arguments. A window component gets its
            // arguments from WindowComponentInitialiser, and only if that succeeds is there a call
            // that initialises its content.
            line.AppendFormat(u" = new %s", typeText.GetText());
            if (!IsWindowComponentMember(element))
                line.Append(u" ()");
            else if (WindowComponentInitialiser(element, plainClass, line))
                componentCall.Format(u"%s.%s (%s, null);", OutNameOf(element), RuntimeName(kRtOnInitControlContent),
                                     IsRuntimeClass(m_class, kRtAndroidLayout, true) ? RuntimeName(kRtContextMember)
                                                                                     : u"this");
        }
    } else if (member && type.basicTypeId == 9 && !type.IsArray()) {
        // Without this the field would start as null, Java's default for a String, and not as an
        // empty text.
        line.Append(u" = \"\"");
    }
    line.AddChar(u';');
    // A member's view is initialised in the instance initialiser: a statement cannot stand in a class body.
    if (!componentCall.IsEmpty() && !member) line.AppendFormat(u"\r\n%s", componentCall.GetText());
    EmitCodeLines(*writer, element, indent, line.GetText());
    // This must come before the member's property statements, which go to the same section further
    // down: the component's content is then initialised before its properties are set.
    if (!componentCall.IsEmpty() && member)
        EmitCodeLines(m_sections[kSectionProperties], element, 0, componentCall.GetText());

    // Constants, references and layout-bound members stop here; the last get their property
    // statements from the layout binding, and writing them here too would repeat them.
    if (element->GetKind() != kPrgKindVariable || reference || layoutBound) return;
    // Property statements follow the lifetime of the variable: a local's come right after its
    // declaration, a static's go to the static block and a member's to the instance block. Only
    // instance members also get event hook-ups.
    if (!member && !isStatic) {
        WritePropertyAttributes(element, *writer, indent);
    } else if (isStatic) {
        WritePropertyAttributes(element, m_sections[kSectionStaticProperties], 0);
    } else {
        WritePropertyAttributes(element, m_sections[kSectionProperties], 0);
        WriteVarEventHookups(element, m_sections[kSectionEventHookups], 0);
    }
}

// Turns each property attribute into one Java statement by walking its member path. For a variable
// x with path a, b and value 5, fields give "x.a.b = 5;" and methods "x.a ().b (5);".
void CJavaClassGenerator::WritePropertyAttributes(CPrgElement* element, CGenCodeWriter& writer,
                                                  std::int64_t indent) {
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* attribute = element->GetAttributeAt(i);
        // Attributes without property data, and those with an empty path, are skipped; the last
        // member can therefore be taken below without another check.
        const auto* data = dynamic_cast<const CAttrCompilingData*>(attribute->GetParsedValue());
        if (!data || data->propertyMembers.GetCount() == 0) continue;
        CWString current(element->GetKind() == kPrgKindClass ? u"this" : OutNameOf(element));
        const std::int64_t count = data->propertyMembers.GetCount();
        // One member of the path: a read, or with a value the final write.
        auto step = [&](const CPrgElement* member, const WCHAR* value) {
            CWString owner;
            CWString next;
            const WCHAR* name = OutNameOf(member);
            const WCHAR* text = current.GetText();
            if (member->GetKind() == kPrgKindVariable) {
                next.Format(u"%s.%s", text, name);
                if (value) next.AppendFormat(u" = %s;", value);
            } else if (member->IsStatic()) {
                // A static member takes the object as its first argument, so the expression built
                // so far is wrapped and not extended: "x" becomes "C.a (x)", or "C.a (x, 5);" with
                // a value.
                next.Format(u"%s.%s (%s", GetScopedOutName(member->GetOwnerClass(), m_class, u".", false, owner),
                            name, text);
                if (value) next.AppendFormat(u", %s", value);
                next.Append(value ? u");" : u")");
            } else {
                next.Format(u"%s.%s (", text, name);
                next.Append(value ? value : u"");
                next.Append(value ? u");" : u")");
            }
            // Each step replaces the expression with a longer one, so the next member is applied
            // to the result of the previous one.
            current = std::move(next);
        };
        // All members but the last are only read, to reach the object that holds the property.
        for (std::int64_t k = 0; k + 1 < count; ++k)
            step(static_cast<const CPrgElement*>(data->propertyMembers.GetAt(k)), nullptr);
        CWString value;
        // A referenced constant is written by name; only a plain value has to be spelled as a Java
        // literal of its type.
        if (data->referencedConstant)
            GetStaticMemberRef(data->referencedConstant, value);
        else
            FormatJavaLiteral(attribute->GetValue(), static_cast<int>(data->valueBasicType), value);
        // Passing a value makes this step the write, and it also adds the closing semicolon.
        step(static_cast<const CPrgElement*>(data->propertyMembers.GetAt(count - 1)), value.GetText());
        EmitCodeLines(writer, element, indent, current.GetText());
    }
}
