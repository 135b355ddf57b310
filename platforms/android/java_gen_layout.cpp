// View binding: a window (an activity class of the build) or a layout view (a class deriving from
// AndroidLayout) gets its layout files and a method that inflates the default layout and binds every
// designed control to its member variable; other classes only get their event hook-ups and property
// statements in the instance initialisers.
#include <string_view>

#include "model/compile/compiling_data.h"
#include "model/gen_code_emit.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/layout/layout_xml_writer.h"
#include "platforms/android/pa_compiler.h"

using namespace gen_facts;

namespace {

// Changes just the ASCII letters A to Z, so "Main1" becomes "main1". Android requires lower-case
// names for layout files, and references through R must use the same spelling.
std::u16string Lowered(const WCHAR* text) {
    std::u16string out = text;
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// "R.<kind>.<name>", with the application package in front when the generated file lies in another.
std::u16string ResourceReferenceFrom(const WCHAR* appPackage, const WCHAR* filePackage, const std::u16string& kind,
                                     const std::u16string& name) {
    const std::u16string local = u"R." + kind + u"." + name;
    // R belongs to the application package, so a file in that package, or one generated with no
    // package name set, can use the short form. From package a.b.c with application package a.b,
    // layout main becomes "a.b.R.layout.main".
    if (!*appPackage || std::u16string_view(appPackage) == filePackage) return local;
    return std::u16string(appPackage) + u"." + local;
}

bool IsLayoutView(const CPrgElement* cls) {
    // A class flagged PECD_NO_CREATION is not bound even if it is a layout; GenerateLayoutBinding
    // then treats it like an ordinary class.
    return IsRuntimeClass(cls, kRtAndroidLayout, true) && !(Flags(cls) & PECD_NO_CREATION);
}

}  // namespace

std::u16string CJavaClassGenerator::ResourceReference(const std::u16string& kind, const std::u16string& name) const {
    return ResourceReferenceFrom(m_compiler->GetAppPackageName(), m_packageName, kind, name);
}

// Works in two stages: the layout group is built, marked and written to files, then the binding
// method is emitted in pieces. The first piece leaves the method body open, the hook-ups,
// properties and control bindings fill it, and the last line closes it.
void CJavaClassGenerator::GenerateLayoutBinding() {
    const bool activity = m_compiler->IsRegisteredWindow(m_class);
    if (!activity && !IsLayoutView(m_class)) {
        WriteClassEventHookups(m_sections[kSectionEventHookups], 0);
        WritePropertyAttributes(m_class, m_sections[kSectionProperties], 0);
        return;
    }
    CAndroidWinLayoutGroup group;
    group.keyCounter = 1;
    // Without a layout group there is nothing to bind, so neither files nor a method are produced.
    if (!BuildLayoutGroup(*m_compiler, m_class, group)) return;
    std::u16string resourceFolder = m_compiler->GetActiveFolder(kActiveResource).GetText();
    // File names are added straight to the folder, so it must end in a separator. An empty folder
    // stays empty, which skips the files below but not the binding code.
    if (!resourceFolder.empty() && resourceFolder.back() != u'\\') resourceFolder += u'\\';
    // Done for every layout of the group, whether or not files are written.
    for (auto& layout : group.layouts) MarkLayoutMembers(*layout);
    if (!resourceFolder.empty())
        for (auto& layout : group.layouts) WriteLayoutFile(*layout, resourceFolder, *m_compiler);

    const CPrgElement* container = m_compiler->GetWindowContainerClass();
    const CWinControlSetting* linearLayout = m_compiler->GetLinearLayoutSetting();
    // Both run-time classes are checked before any code is emitted, so a missing one gives a
    // message and no half-written method. The layout files have been written by then.
    if (!container) {
        OutputCatalogueMessage(m_compiler, m_class, kPaMsgContainerClassMissing);
        return;
    }
    if (!linearLayout) {
        OutputCatalogueMessage(m_compiler, m_class, kPaMsgLinearLayoutMissing);
        return;
    }
    CGenCodeWriter& writer = m_sections[kSectionLayoutBinding];
    const std::u16string name = Lowered(OutNameOf(m_class));
    const std::u16string layoutRef = ResourceReference(u"layout", name);
    if (activity) {
        CWString rootClass, containerClass, variable;
        GetClassRef(linearLayout->classElement, true, rootClass);
        GetClassRef(container, true, containerClass);
        // The running number keeps the generated field apart from other temporaries, e.g. rp_7.
        variable.Format(u"rp_%d", m_compiler->NextTemporaryNumber());
        const std::u16string idRef = ResourceReference(u"id", name);
        // The order in the generated method counts: the inherited initialisation may stop it by
        // returning false, and setContentView has to run before findViewById can find anything.
        // The root view's id is the lowered class name, the same name as the layout's.
        EmitCodeLinesF(writer, m_class,
                       u"protected %s %s;\r\n@Override public %s %s () {\r\n    return %s;\r\n}\r\n\r\n@Override\r\n"
                       u"protected boolean %s () {\r\n    if (super.%s () == false)\r\n        return false;\r\n\r\n"
                       u"    setContentView (%s);\r\n    %s = new %s (this, (%s)findViewById (%s));\r\n    %s.%s (this, null);",
                       rootClass.GetText(), variable.GetText(), containerClass.GetText(),
                       RuntimeName(kRtGetAndroidActivityContainer), variable.GetText(),
                       RuntimeName(kRtOnInitAndroidActivity), RuntimeName(kRtOnInitAndroidActivity), layoutRef.c_str(),
                       variable.GetText(), rootClass.GetText(), linearLayout->nativeClass.c_str(), idRef.c_str(),
                       variable.GetText(), RuntimeName(kRtOnInitControlContent));
    } else {
        // A failed inflation or a root that is not a LinearLayout makes the generated method
        // return null, so the cast in its last line cannot fail.
        EmitCodeLinesF(writer, m_class,
                       u"@Override protected LinearLayout %s () {\r\n    View viewLayout;\r\n    try {\r\n"
                       u"        viewLayout = android.view.LayoutInflater.from (%s).inflate (%s, null);\r\n"
                       u"    } catch (Exception e) { return null; }\r\n"
                       u"    if (viewLayout == null || (viewLayout instanceof LinearLayout) == false)\r\n"
                       u"        return null;",
                       RuntimeName(kRtOnCreateLayout), RuntimeName(kRtContextMember), layoutRef.c_str());
    }
    // The class's own connections and properties come before those of its controls, whose
    // variables are not yet assigned at this point.
    WriteClassEventHookups(writer, 4);
    WritePropertyAttributes(m_class, writer, 4);
    // Only the first layout of the group is walked, so the group must hold at least one.
    for (const auto& child : group.layouts.front()->children) WriteBindingLines(*child, activity, writer);
    EmitCodeLines(writer, m_class, 0, activity ? u"    return true;\r\n}" : u"    return (LinearLayout)viewLayout;\r\n}");
}

// Binds a control before its children, going down the tree. For each it creates the wrapper around
// the native view and initialises it, then connects events and sets properties.
void CJavaClassGenerator::WriteBindingLines(const CAndroidWinControl& control, bool activity, CGenCodeWriter& writer) {
    CPrgElement* member = control.element;
    const WCHAR* memberName = OutNameOf(member);
    CWString controlClass;
    GetTypeText(TypeOf(member), true, controlClass);
    // The id is the member's output name in lower case: Button1 is looked up as R.id.button1.
    const std::u16string idRef = ResourceReference(u"id", Lowered(memberName));
    const WCHAR* nativeClass = control.setting->nativeClass.c_str();
    const WCHAR* context = RuntimeName(kRtContextMember);
    // An activity is its own context and searches its own content. A layout view searches the
    // inflated viewLayout and passes its context member instead.
    if (activity)
        EmitCodeLinesF(writer, member, u"    %s = new %s (this, (%s)findViewById (%s));\r\n    %s.%s (this, null);",
                       memberName, controlClass.GetText(), nativeClass, idRef.c_str(), memberName,
                       RuntimeName(kRtOnInitControlContent));
    else
        EmitCodeLinesF(writer, member,
                       u"    %s = new %s (%s, (%s)viewLayout.findViewById (%s));\r\n    %s.%s (%s, null);", memberName,
                       controlClass.GetText(), context, nativeClass, idRef.c_str(), memberName,
                       RuntimeName(kRtOnInitControlContent), context);
    // These statements act on the member variable, so they must follow the lines that assign it.
    // Events are connected before the properties are set.
    WriteVarEventHookups(member, writer, 4);
    WritePropertyAttributes(member, writer, 4);
    // All levels write into the same method body, so nested controls keep the same indent.
    for (const auto& child : control.children) WriteBindingLines(*child, activity, writer);
}
