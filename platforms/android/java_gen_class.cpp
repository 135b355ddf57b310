// Java classes: the head with package, imports, base and interfaces, the constructor, members and
// methods in their sections, the event-defining methods with their dispatch, and multidex support of
// the application class.
#include <string>

#include "compiler/embedded_line.h"
#include "model/gen_code_emit.h"
#include "model/gen_element_facts.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/java_imports.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/pa_compiler.h"

using namespace gen_facts;

namespace {

constexpr WCHAR kPrefixAttribute[] = u"@java.前缀文本";
constexpr WCHAR kSuffixAttribute[] = u"@java.后缀文本";
constexpr WCHAR kExternalBaseAttribute[] = u"@外部基础类";
constexpr WCHAR kSynchronizedAttribute[] = u"@java.同步";
constexpr const WCHAR* kViewImports[] = {u"android.app.Activity", u"android.view.View", u"android.view.ViewGroup",
                                         u"android.widget.*"};

// The decoded value of the element's attribute, trimmed of characters up to 32 at both ends.
CWString AttributeText(const CPrgElement* element, const WCHAR* name) {
    CWString value;
    element->GetAttributeValueTextByName(name, value);
    value.Trim();
    return value;
}

// A class with such a name gets no empty default constructor, no base taken from its declaration
// and no interface list.
bool HasNativeName(const CPrgElement* cls) {
    return Data(cls) && !Data(cls)->Extension().altOutName.IsEmpty();
}
// A constClassType of -1 means that the class is not a constant class.
bool IsConstantClassData(const CPrgElement* cls) {
    return Data(cls) && Data(cls)->Declaration().constClassType != -1;
}

// A comment line's text without its "//" and the blanks after it.
const WCHAR* CommentOf(const CPrgElement* line) {
    // The result points into the line's own text, so it must not outlive it. A line without "//"
    // only loses its leading blanks.
    const WCHAR* text = line->GetLineText();
    while (*text == u' ' || *text == u'\t') ++text;
    if (text[0] == u'/' && text[1] == u'/') text += 2;
    while (*text == u' ') ++text;
    return text;
}

// The suffix with the interface list: inserted after an "implements" of the suffix, else appended.
void AddInterfaces(CWString& suffix, const CWString& list) {
    // With the list "A, B" the suffix "implements C" becomes "implements A, B, C": ten letters and
    // the blank are kept, and the list goes in before the rest. A suffix without the word gets
    // "implements A, B" at its end.
    const std::u16string text = suffix.GetText();
    for (std::size_t at = text.find(u"implements"); at != std::u16string::npos; at = text.find(u"implements", at + 1)) {
        // The word must be followed by a blank or tab, so a longer name that begins with
        // "implements" is passed over and the search goes on.
        const WCHAR after = at + 10 < text.size() ? text[at + 10] : 0;
        if (after != u' ' && after != u'\t') continue;
        suffix.Assign((text.substr(0, at + 11) + list.GetText() + u", " + text.substr(at + 11)).c_str());
        return;
    }
    if (!suffix.IsEmpty()) suffix.AddChar(u' ');
    suffix.AppendFormat(u"implements %s", list.GetText());
}

}  // namespace

// The package imports are copied, because generating the class adds its own to them. The package
// name is kept as a pointer only, so its text must live until GenerateClass has written the head.
CJavaClassGenerator::CJavaClassGenerator(CPACompiler* compiler, CPrgElement* classElement,
                                         const CUniqueStringArray& packageImports, const WCHAR* packageName)
    : m_compiler(compiler), m_class(classElement), m_packageName(packageName) {
    for (std::int64_t i = 0; i < packageImports.GetCount(); ++i) m_imports.Add(packageImports.GetAt(i));
}

CJavaClassGenerator::~CJavaClassGenerator() = default;

void CJavaClassGenerator::WriteConstructor() {
    const CPrgElementCompilingData* data = Data(m_class);
    const WCHAR* name = OutNameOf(m_class);
    // The Java constructor only calls the class's own initialisation method, which WriteMembers
    // writes like any other method.
    if (data->Declaration().constructor) {
        EmitCodeLinesF(m_sections[kSectionConstructors], m_class, u"public %s () {\r\n    %s ();\r\n}", name,
                       OutNameOf(data->Declaration().constructor));
    } else if (!HasNativeName(m_class) && !IsConstantClassData(m_class)) {
        // Relies on m_baseName, so GenerateClass must settle the base before this method runs.
        // With a native or external base nothing is written, and Java supplies its default
        // constructor unless embedded text declares one.
        const bool nativeBase =
            !m_baseName.IsEmpty() &&
            ((data->Declaration().baseClass && HasNativeName(data->Declaration().baseClass)) ||
             !AttributeText(m_class, kExternalBaseAttribute).IsEmpty());
        if (!nativeBase) EmitCodeLinesF(m_sections[kSectionConstructors], m_class, u"public %s ()  { }", name);
    }
    // A cleanup method has no counterpart in the generated constructor code, so it is reported at
    // its own element.
    if (data->Declaration().destructor)
        OutputCatalogueMessage(m_compiler, data->Declaration().destructor, kPaMsgCleanupMethodUnsupported);
}

void CJavaClassGenerator::WriteMembers() {
    const CPrgElementGroup* members = m_class->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* member = members->GetAt(i);
        const int kind = member->GetKind();
        CWString text;
        // Embedded Java and comments share one element kind, so the embedded text must be tested
        // first, or it would be written as a comment.
        if (kind == kPrgKindTextLine && GetEmbeddedLineText(member, text)) {
            EmitCodeLines(m_sections[kSectionMembers], member, 0, text.GetText());
        } else if (kind == kPrgKindTextLine) {
            const WCHAR* comment = CommentOf(member);
            if (*comment) text.Format(u"// %s", comment);
            EmitCodeLines(m_sections[kSectionMembers], member, 0, text.GetText());
        } else if (kind == kPrgKindConstant || kind == kPrgKindVariable) {
            WriteVariable(member, &m_sections[kSectionMembers], 0);
        } else if (kind == kPrgKindMethod) {
            WriteMethod(member);
        }
    }
}

void CJavaClassGenerator::WriteMethod(CPrgElement* method) {
    // Methods with this flag get no Java method of their own.
    if (Flags(method) & PECD_EMBEDDED_METHOD) return;
    // Imports gathered for a method land in the class's list, which WriteHead prints later.
    m_compiler->CollectImportsOf(method, m_imports);
    CWString parameters;
    GetParamDeclList(method, parameters);
    CWString returnType;
    GetTypeText(TypeOf(method), true, returnType);
    CWString head;
    const bool isEvent = method->GetMethodType() == kPrgMethodEventDefinition;
    // An event needs four declarations before its method: the listener interface, the listener
    // field, its tag field and the setter. For an event E of class C they are re_E, rd_E, rd_E_tag
    // and rl_C_E. They go into the same head text, so they stand directly above the method.
    if (isEvent) {
        const JavaEventNames names = MakeEventNames(method);
        const WCHAR* field = names.fieldName.GetText();
        // The setter changes listener and tag inside one synchronized block, so that they change
        // together. The comma before the event's parameters is passed separately, because an event
        // without parameters must not leave one behind the tag.
        head.Format(u"public static interface %s { %s dispatch (%s objSource, int nTagNumber%s%s); }\r\n"
                    u"private %s %s;\r\nprivate int %s_tag;\r\npublic void %s (%s objListener, int nTagNumber) {\r\n"
                    u"    synchronized (this) { %s = objListener;  %s_tag = nTagNumber; }\r\n}\r\n",
                    names.interfaceName.GetText(), returnType.IsEmpty() ? u"void" : returnType.GetText(),
                    OutNameOf(m_class), parameters.IsEmpty() ? u"" : u", ", parameters.GetText(),
                    names.interfaceName.GetText(), field, field, names.setterName.GetText(),
                    names.interfaceName.GetText(), field, field);
    }
    const CWString prefix = AttributeText(method, kPrefixAttribute);
    if (!prefix.IsEmpty()) head.AppendFormat(u"%s ", prefix.GetText());
    // A method that is not public becomes protected, which in Java also lets the other classes of
    // the package call it.
    head.Append(method->IsPublic() ? u"public " : u"protected ");
    if (method->IsStatic()) head.Append(u"static ");
    bool synchronised = false;
    if (method->GetBoolAttribute(kSynchronizedAttribute, &synchronised) && synchronised)
        head.Append(u"synchronized ");
    head.AppendFormat(u"%s %s (%s)", returnType.IsEmpty() ? u"void" : returnType.GetText(), OutNameOf(method),
                      parameters.GetText());
    // The suffix stands between the parameter list and the brace, where Java expects a clause such
    // as "throws IOException".
    const CWString suffix = AttributeText(method, kSuffixAttribute);
    if (!suffix.IsEmpty()) head.AppendFormat(u" %s", suffix.GetText());
    head.Append(u" {");
    // Each method gets its own writer, and PlaceSections puts them after all sections in this
    // order. The writers are held by pointer, so the reference stays valid if the list grows.
    m_methodWriters.push_back(std::make_unique<CGenCodeWriter>());
    CGenCodeWriter& writer = *m_methodWriters.back();
    EmitCodeLines(writer, method, 0, head.GetText());
    // The body of an event method is the generated call of its listener, not the statements of the
    // program.
    if (isEvent)
        WriteEventDispatch(method, writer);
    else
        WriteBlock(method, writer, 4);
    EmitCodeLines(writer, method, 0, u"}");
}

// The suffix is taken by value because the interface list is worked into it. The opening brace
// written here is closed by GenerateClass.
void CJavaClassGenerator::WriteHead(CGenCodeWriter& out, CWString suffix, const CWString& prefix) {
    CWString head;
    head.Format(u"\r\npackage %s;\r\n\r\n", m_packageName);
    if (m_imports.GetCount() > 0) {
        WriteImportLines(m_imports, head);
        head.Append(u"\r\n");
    }
    // The prefix comes before all modifiers, so it can hold annotations as well as further
    // modifiers.
    if (!prefix.IsEmpty()) head.AppendFormat(u"%s ", prefix.GetText());
    if (m_class->IsPublic()) head.Append(u"public ");
    if (Flags(m_class) & PECD_NOT_INHERITABLE) head.Append(u"final ");
    head.AppendFormat(u"class %s", OutNameOf(m_class));
    if (!m_baseName.IsEmpty()) head.AppendFormat(u" extends %s", m_baseName.GetText());
    CMPtrArray interfaces;
    if (!HasNativeName(m_class) && m_class->CollectFlaggedClassMembers(interfaces) > 0) {
        CWString list;
        for (std::int64_t i = 0; i < interfaces.GetCount(); ++i) {
            CWString ref;
            list.AppendFormat(i > 0 ? u", %s" : u"%s",
                              GetClassRef(static_cast<const CPrgElement*>(interfaces.GetAt(i)), true, ref));
        }
        AddInterfaces(suffix, list);
    }
    if (!suffix.IsEmpty()) head.AppendFormat(u" %s", suffix.GetText());
    head.Append(u" {");
    EmitCodeLines(out, m_class, 0, head.GetText());
}

void CJavaClassGenerator::PlaceSections(CGenCodeWriter& out) {
    // The order matters at run time: Java runs field initialisers and initialiser blocks in the
    // order of the text. Members come before the property and hook-up blocks, so the objects exist
    // when those statements use them.
    for (int i = 0; i < kJavaSectionCount; ++i) {
        const CGenCodeWriter& section = m_sections[i];
        // An empty section leaves neither a blank line nor an empty pair of braces.
        if (section.GetLineCount() == 0) continue;
        EmitCodeLines(out, nullptr, 0, u"");
        // These three sections hold statements, which Java allows in a class body only inside an
        // initialiser block. The static one runs once per class, the other two for each new
        // object, before the constructor's own body.
        const bool braced = i == kSectionStaticProperties || i == kSectionProperties || i == kSectionEventHookups;
        if (!braced) {
            out.AppendWriter(section, 4);
            continue;
        }
        EmitCodeLines(out, nullptr, 4, i == kSectionStaticProperties ? u"static {" : u"{");
        out.AppendWriter(section, 8);
        EmitCodeLines(out, nullptr, 4, u"}");
    }
    for (const auto& writer : m_methodWriters) {
        if (writer->GetLineCount() == 0) continue;
        EmitCodeLines(out, nullptr, 0, u"");
        out.AppendWriter(*writer, 4);
    }
}

// Needed only for the application class of a multidex build without Gradle. The library is
// registered together with the code, since the method written here calls into it.
void CJavaClassGenerator::WriteMultiDexSupport(CGenCodeWriter& out) {
    if (m_compiler->IsUsingGradle() || m_class != m_compiler->GetApplicationClass() || !m_compiler->IsMultiDex())
        return;
    EmitCodeLines(out, m_class, 0,
                  u"\r\n    @Override protected void attachBaseContext (android.content.Context base) {\r\n"
                  u"        super.attachBaseContext (base);\r\n"
                  u"        android.support.multidex.MultiDex.install (this);\r\n    }");
    m_compiler->AddMultiDexLibrary();
}

void CJavaClassGenerator::GenerateClass(CGenCodeWriter& out) {
    const CPrgElementCompilingData* data = Data(m_class);
    if (!data) return;
    const CWString prefix = AttributeText(m_class, kPrefixAttribute);
    const CWString suffix = AttributeText(m_class, kSuffixAttribute);
    // An external base named by the attribute wins over the declared base class, which is looked
    // up only when the attribute is empty.
    m_baseName = AttributeText(m_class, kExternalBaseAttribute);
    if (m_baseName.IsEmpty() && data->Declaration().baseClass && !HasNativeName(m_class) &&
        !IsConstantClassData(m_class))
        GetClassRef(data->Declaration().baseClass, true, m_baseName);
    // Every Java class extends Object anyway, so the clause is dropped. The emptied name also
    // makes WriteConstructor treat the class as one without a base.
    if (std::u16string(m_baseName.GetText()) == u"Object" || std::u16string(m_baseName.GetText()) == u"java.lang.Object")
        m_baseName.Free();
    m_compiler->CollectImportsOf(m_class, m_imports);
    if (IsRuntimeClass(m_class, kRtAndComActivity, false) || IsRuntimeClass(m_class, kRtAndroidLayout, false) ||
        IsRuntimeClass(m_class, kRtAndroidView, false))
        for (const WCHAR* name : kViewImports) m_imports.Add(name);
    // The body is generated into the sections before the head is written, because types used in
    // members and methods add imports that the head has to list. Only PlaceSections then moves the
    // body into the output.
    GenerateLayoutBinding();
    WriteConstructor();
    WriteMembers();
    WriteHead(out, CWString(suffix.GetText()), prefix);
    PlaceSections(out);
    // Written straight to the output, so it must come after the sections and before the closing
    // brace.
    WriteMultiDexSupport(out);
    EmitCodeLines(out, m_class, 0, u"}");
}
