// The special member functions of a generated class: static initialiser, constructor with the member
// initialisation, comparison and copy, destructor, window-container hooks and stream reading and
// writing, defined in the package's source and declared in the class's public section; and, for a
// class exported to a component DLL, the DLL's creator, comparison and copy entry points.
#include <string_view>

#include "base/prg_element_kind.h"
#include "compiler/type_helpers.h"
#include "model/compile/compiling_data.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/class_orderings.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// WriteConstruction puts the class's output name in its place. The component texts written further
// down contain the same marker unresolved, because they are meant for the interface class and not
// for this one.
constexpr WCHAR kCurrentClassMarker[] = u"@sn<current_class>";

// The hook number is an offset from kRtStaticInitExtra, so the hook constants and this run of
// RuntimeNameTable entries must keep the same order. Inserting an entry in one of them alone
// shifts the names of the later hooks.
const WCHAR* HookName(int hook) { return RuntimeNameTable[kRtStaticInitExtra + hook].text; }

// Non-static methods of the class with the output name.
int CountMethodsNamed(const CPrgElement* cls, const WCHAR* name) {
    // A class without this group gives null, which the loop condition catches, so the count is
    // then 0.
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    int count = 0;
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        const CPrgElement* member = members->GetAt(i);
        if (member->GetKind() == kPrgKindMethod && !member->IsStatic() &&
            std::u16string_view(OutNameOf(member)) == name)
            ++count;
    }
    return count;
}

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not replaced again. The pattern must not be empty: an empty one is found at every position
// tried, and the loop would not end.
std::u16string ReplaceAll(std::u16string text, std::u16string_view pattern, std::u16string_view by) {
    for (std::size_t at = text.find(pattern); at != std::u16string::npos; at = text.find(pattern, at + by.size()))
        text.replace(at, pattern.size(), by);
    return text;
}

}  // namespace

void CClassGenContext::WriteClassBody(CGenCodeWriter& source, bool& emptyClass,
                                      const std::u16string& constructorSuffix, std::u16string& includeText) {
    // Stays true unless WriteComparisonAndCopy finds something to write. It therefore tells
    // WriteClassHeader about comparison and copy code only; a class with a constructor or
    // destructor can still count as empty.
    emptyClass = true;
    WinGenerationLists& lists = m_compiler.GetGenerationLists();
    if (HasWinHook(m_class, kHookBeforeAppInit)) InsertClassBaseFirst(m_class, lists.beforeAppInitClasses);
    if (HasWinHook(m_class, kHookAfterAppExit)) InsertClassBaseFirst(m_class, lists.afterAppExitClasses);
    // Asked once before the loop, because the check may report a message and sections 9 and 10
    // both depend on its answer.
    const bool streamCode = MayWriteStreamCode();
    // Runs ahead of the sections, so the constructor text stands in includeText before the
    // comparison and copy lines that section 4 adds.
    if (m_interfaceClass) WriteComponentCreator(includeText);
    for (int section = 0; section < kDefSectionCount && !m_compiler.IsAborted(); ++section) {
        // The functions written below open with a line break of their own. Trimming first keeps
        // blank lines from piling up between them, also after a section that wrote nothing.
        source.TrimTrailingBlankLines();
        switch (section) {
            case 0: WriteStaticInitialiser(source); break;
            case 1: WriteConstruction(source, constructorSuffix); break;
            case 3: break;  // taken with the copy code
            case 4: WriteComparisonAndCopy(source, emptyClass, includeText); break;
            case 5: WriteDestructor(source); break;
            case 6:
            case 7: WriteContainerHooks(source, section); break;
            case 9:
            case 10:
                if (streamCode) WriteStreamMethod(source, section);
                break;
            // The embedded lines that GenerateMembers routed here follow the generated functions
            // without indentation, at namespace level.
            case 11: source.AppendWriter(m_defSections[11], 0); break;
            default: break;  // 2 and 8 belong to the member initialisation
        }
    }
}

// Counts the class's own methods and its hooks together for each direction. With 0 loads and 0
// saves the code is generated; with 1 and 1 the class does both itself, so nothing is generated
// and nothing reported. An unequal pair such as 1 and 0, or a doubled one such as 2 and 2, gives
// the message and no stream code.
bool CClassGenContext::MayWriteStreamCode() {
    const int loads = CountMethodsNamed(m_class, RuntimeNameTable[kRtLoadFromStream].text) +
                      (HasWinHook(m_class, kHookLoadFromStream) ? 1 : 0);
    const int saves = CountMethodsNamed(m_class, RuntimeNameTable[kRtSaveIntoStream].text) +
                      (HasWinHook(m_class, kHookSaveIntoStream) ? 1 : 0);
    if (loads == saves && loads < 2) return loads == 0;
    OutputCatalogueMessage(&m_compiler, m_class, kPwMsgStreamMethodsUnmatched);
    return false;
}

// Yields the text of an expression that reaches the named function through the DLL. Callers append
// the argument list themselves, as in "%s ()".
std::u16string CClassGenContext::RegisterExport(const WCHAR* functionType, const std::u16string& name) {
    CWString call;
    return m_compiler.MakeComDllCallExpression(name.c_str(), functionType, m_class, call);
}

// Links the two sides of an exported class: a static creator in the class itself, and in the
// interface class a constructor that takes the created object. The interface class's default
// constructor is joined to both through its suffix attribute.
void CClassGenContext::WriteComponentCreator(std::u16string& includeText) {
    CWString creator, scoped;
    m_compiler.MakeTempName(creator);
    EmitCppLinesF(m_declSections[1], m_class, u"static CQuarrObject* CALLBACK %s () { return new %s; }",
                  creator.GetText(), GetScopedOutName(m_class, nullptr, u"::", false, scoped));
    const std::u16string call = RegisterExport(u"CQuarrObject* (CALLBACK *) ()", creator.GetText());
    CWString suffix;
    // The first "@" is the mark by which ReadSuffixAttribute recognises a constructor suffix; the
    // rest is the class marker. For an interface class Foo the result is "Foo::Foo () : Foo (call
    // ())", a default constructor that delegates to the one taking a CQuarrObject pointer.
    suffix.Format(u"@@sn<current_class> (%s ())", call.c_str());
    m_interfaceClass->AddAttribute(kWinAttrSuffixText.text, u"")->SetValueQuoted(suffix.GetText());
    const CPrgElementCompilingData* baseData = m_classData->Declaration().baseClass
                                                   ? m_classData->Declaration().baseClass->GetCompilingData()
                                                   : nullptr;
    // Only the topmost exported class of a chain stores the object pointer. If B derives from A
    // and both are exported, B's constructor hands the pointer to A's, and A's sets
    // m_objQuarrComInsideDll and receives the interface macro.
    if (baseData && (baseData->flags2 & PECD2_COMPONENT_EXPORT)) {
        includeText += u"inline_ @sn<current_class> (CQuarrObject* pQuarrComObject) : @sn<base_class> "
                       u"(pQuarrComObject) { _QuarrObjectInitMembers (); }\r\n";
    } else {
        includeText += u"inline_ @sn<current_class> (CQuarrObject* pQuarrComObject) : m_objQuarrComInsideDll "
                       u"(pQuarrComObject) { _QuarrObjectInitMembers (); }\r\n_BASE_QUARR_COM_INTERFACE_CODE\r\n";
    }
}

void CClassGenContext::WriteStaticInitialiser(CGenCodeWriter& source) {
    const bool hook = HasWinHook(m_class, kHookStaticInitExtra);
    // The list entry, declaration and definition belong together. Leaving before the first of them
    // keeps a class without _sOnStaticInit out of staticInitClasses.
    if (m_defSections[0].GetLineCount() == 0 && !hook) return;
    InsertClassBaseFirst(m_class, m_compiler.GetGenerationLists().staticInitClasses);
    EmitCppLines(m_declSections[1], m_class, 0, u"static void _sOnStaticInit ();");
    EmitCppLinesF(source, m_class, u"\r\nvoid %s::_sOnStaticInit ()\r\n{", m_className.c_str());
    // The collected lines come before the hook call, so the hook runs after them.
    source.AppendWriter(m_defSections[0], 4);
    if (hook) EmitCppLinesF(source, m_class, u"    %s ();", HookName(kHookStaticInitExtra));
    EmitCppLines(source, m_class, 0, u"}");
}

// Chooses among three forms: out-of-line constructor and initialiser, constructor with only a
// suffix, or both inline and empty. Each form provides _QuarrObjectInitMembers, since the
// constructor text from WriteComponentCreator calls it whatever the class contains.
void CClassGenContext::WriteConstruction(CGenCodeWriter& source, const std::u16string& constructorSuffix) {
    const WCHAR* name = m_className.c_str();
    // Collected apart from source because its line count decides the form. The order is the run
    // order in the generated object: event pointer, section 1, init hook, section 2, the class's
    // own constructor method, section 8. Moving a step changes what the constructor method finds
    // already set.
    CGenCodeWriter init;
    if (!m_eventPointerName.empty())
        EmitIndentedCppLinesF(init, m_class, 4, u"%s = new CQuarrEventObjectPointer (this);",
                              m_eventPointerName.c_str());
    init.AppendWriter(m_defSections[1], 4);
    if (HasWinHook(m_class, kHookInitExtra)) EmitCppLinesF(init, m_class, u"    %s ();", HookName(kHookInitExtra));
    init.AppendWriter(m_defSections[2], 4);
    if (m_classData->Declaration().constructor)
        EmitCppLinesF(init, m_class, u"    %s ();", OutNameOf(m_classData->Declaration().constructor));
    init.AppendWriter(m_defSections[8], 4);
    const std::u16string suffix = ReplaceAll(constructorSuffix, kCurrentClassMarker, m_className);
    if (init.GetLineCount() > 0) {
        EmitCppLinesF(m_declSections[1], m_class, u"%s ();\r\nvoid _QuarrObjectInitMembers ();", name);
        if (!suffix.empty())
            EmitCppLinesF(source, m_class, u"\r\n%s::%s () : %s", name, name, suffix.c_str());
        else
            EmitCppLinesF(source, m_class, u"\r\n%s::%s ()", name, name);
        // The work sits in a function of its own so that a constructor with another signature can
        // share it; the default constructor merely calls it.
        EmitCppLinesF(source, m_class,
                      u"{\r\n    _QuarrObjectInitMembers ();\r\n}\r\n\r\nvoid %s::_QuarrObjectInitMembers ()\r\n{", name);
        source.AppendWriter(init, 0);
        EmitCppLines(source, m_class, 0, u"}");
    } else if (!suffix.empty()) {
        // A suffix needs a real constructor in the source, but with no initialisation lines the
        // member initialiser can stay an empty inline function.
        EmitCppLinesF(m_declSections[1], m_class, u"%s ();\r\ninline_ void _QuarrObjectInitMembers () { }", name);
        EmitCppLinesF(source, m_class, u"\r\n%s::%s () : %s\r\n{\r\n}", name, name, suffix.c_str());
    } else {
        EmitCppLinesF(m_declSections[1], m_class, u"inline_ %s () { }\r\ninline_ void _QuarrObjectInitMembers () { }",
                      name);
    }
}

void CClassGenContext::WriteComparisonAndCopy(CGenCodeWriter& source, bool& emptyClass, std::u16string& includeText) {
    CGenCodeWriter compare, copy;
    // The hook is asked before the section's comparisons, and its FALSE ends the generated
    // function at once. In the copy below the hook comes last, after the members have been copied.
    if (HasWinHook(m_class, kHookIsSelfEqualExtra))
        EmitCppLinesF(compare, m_class, u"    if (%s (objCompare) == FALSE)\r\n        return FALSE;",
                      HookName(kHookIsSelfEqualExtra));
    compare.AppendWriter(m_defSections[3], 4);
    copy.AppendWriter(m_defSections[4], 4);
    if (HasWinHook(m_class, kHookCopySelfFromExtra))
        EmitCppLinesF(copy, m_class, u"    %s (objCopyFrom);", HookName(kHookCopySelfFromExtra));
    // One non-empty side is enough to write both functions. A class with copy lines only still
    // gets an _IsSelfEqual, whose body is just "return TRUE;".
    if (compare.GetLineCount() == 0 && copy.GetLineCount() == 0) return;
    emptyClass = false;
    const WCHAR* name = m_className.c_str();
    EmitCppLinesF(source, m_class, u"\r\nBOOL %s::_IsSelfEqual (const %s& objCompare) const\r\n{", name, name);
    source.AppendWriter(compare, 0);
    // Reached only when no earlier line returned, so the lines of section 3 must themselves return
    // FALSE on a difference.
    EmitCppLines(source, m_class, 0, u"    return TRUE;\r\n}");
    EmitCppLinesF(source, m_class, u"\r\nvoid %s::_CopySelfFrom (const %s& objCopyFrom)\r\n{", name, name);
    source.AppendWriter(copy, 0);
    EmitCppLines(source, m_class, 0, u"}");
    // Placed behind the early return because the entry points call _IsSelfEqual and _CopySelfFrom,
    // which exist only from here on.
    if (m_interfaceClass) WriteComponentCompareAndCopy(includeText);
}

// Works twice in the same steps: a static CALLBACK function under a temporary name, its
// registration as an export, then an inline wrapper for the interface class that passes the inner
// objects from GetQuarrComObject to the exported call.
void CClassGenContext::WriteComponentCompareAndCopy(std::u16string& includeText) {
    const WCHAR* name = m_className.c_str();
    CWString compareName, copyName, line;
    m_compiler.MakeTempName(compareName);
    EmitCppLinesF(m_declSections[1], m_class,
                  u"static BOOL CALLBACK %s (const %s* pThisObject, const %s* pCompareObject) { return "
                  u"pThisObject->_IsSelfEqual (*pCompareObject); }",
                  compareName.GetText(), name, name);
    const std::u16string compareCall =
        RegisterExport(u"BOOL (CALLBACK *) (const CQuarrObject*, const CQuarrObject*)", compareName.GetText());
    // The wrapper bears the hook's name, the same name WriteComparisonAndCopy calls with
    // objCompare when a class has that hook.
    line.Format(u"inline_ BOOL %s (const @sn<current_class>& objCompare) const { return %s (GetQuarrComObject (), "
                u"objCompare.GetQuarrComObject ()); }\r\n",
                HookName(kHookIsSelfEqualExtra), compareCall.c_str());
    includeText += line.GetText();
    m_compiler.MakeTempName(copyName);
    // Returning the result of a void call is valid C++ in a void function, so this text can keep
    // the shape of the comparison above.
    EmitCppLinesF(m_declSections[1], m_class,
                  u"static void CALLBACK %s (%s* pThisObject, const %s* pCopyFromObject) { return "
                  u"pThisObject->_CopySelfFrom (*pCopyFromObject); }",
                  copyName.GetText(), name, name);
    const std::u16string copyCall =
        RegisterExport(u"void (CALLBACK *) (CQuarrObject*, const CQuarrObject*)", copyName.GetText());
    line.Format(u"inline_ void %s (const @sn<current_class>& objCopyFrom) const { return %s (GetQuarrComObject (), "
                u"objCopyFrom.GetQuarrComObject ()); }\r\n",
                HookName(kHookCopySelfFromExtra), copyCall.c_str());
    includeText += line.GetText();
}

void CClassGenContext::WriteDestructor(CGenCodeWriter& source) {
    const bool beforeCleanup = HasWinHook(m_class, kHookBeforeCleanup);
    const bool cleanupExtra = HasWinHook(m_class, kHookCleanupExtra);
    // With no event pointer, destructor method, hook or section 5 line, no destructor is written
    // and the class keeps the implicit one.
    if (m_eventPointerName.empty() && !m_classData->Declaration().destructor && !beforeCleanup &&
        !cleanupExtra && m_defSections[5].GetLineCount() == 0)
        return;
    const WCHAR* name = m_className.c_str();
    EmitCppLinesF(m_declSections[1], m_class, u"virtual ~%s ();", name);
    EmitCppLinesF(source, m_class, u"\r\n%s::~%s ()\r\n{", name, name);
    // The guard lets the hook run only while IsBeforeObjectCleanupNotCall still holds, then passes
    // on to the base class, so each class with this hook adds its own step.
    if (beforeCleanup)
        EmitCppLinesF(m_declSections[1], m_class,
                      u"void OnBeforeObjectCleanup ()  { if (IsBeforeObjectCleanupNotCall ()) { %s (); "
                      u"BaseClass::OnBeforeObjectCleanup (); } }",
                      HookName(kHookBeforeCleanup));
    // Written even without the hook; the call then finds the inherited version. It stands first so
    // that the hook sees the object before anything is released. Inside a destructor a virtual
    // call never reaches a more derived class, so each generated destructor makes the call itself.
    EmitCppLines(source, m_class, 0, u"    OnBeforeObjectCleanup ();");
    if (!m_eventPointerName.empty())
        EmitIndentedCppLinesF(source, m_class, 4, u"%s->ReleasePointer ();", m_eventPointerName.c_str());
    if (m_classData->Declaration().destructor)
        EmitCppLinesF(source, m_class, u"    %s ();", OutNameOf(m_classData->Declaration().destructor));
    if (cleanupExtra) EmitCppLinesF(source, m_class, u"    %s ();", HookName(kHookCleanupExtra));
    // Comes last, so the destructor method and the cleanup hook still run before the cleanup lines
    // of this section.
    source.AppendWriter(m_defSections[5], 4);
    EmitCppLines(source, m_class, 0, u"}");
}

void CClassGenContext::WriteContainerHooks(CGenCodeWriter& source, int section) {
    if (m_defSections[section].GetLineCount() == 0) return;
    const WCHAR* name = m_className.c_str();
    if (section == 6) {
        const WCHAR* created = RuntimeNameTable[kRtWinContainerCreated].text;
        EmitCppLinesF(m_declSections[1], m_class, u"virtual void %s () override;", created);
        // The base version runs before this class's lines, which can therefore rely on what it has
        // done.
        EmitCppLinesF(source, m_class, u"\r\nvoid %s::%s ()\r\n{\r\n    BaseClass::%s ();", name, created, created);
    } else {
        EmitCppLines(m_declSections[1], m_class, 0, u"virtual void _QuarrAttachWinEvents ();");
        EmitCppLinesF(source, m_class, u"\r\nvoid %s::_QuarrAttachWinEvents ()\r\n{", name);
    }
    source.AppendWriter(m_defSections[section], 4);
    EmitCppLines(source, m_class, 0, u"}");
}

void CClassGenContext::WriteStreamMethod(CGenCodeWriter& source, int section) {
    // No lines means no override, so the inherited method stays in force.
    if (m_defSections[section].GetLineCount() == 0) return;
    if (section == 9) {
        EmitCppLines(m_declSections[1], m_class, 0,
                     u"virtual void LoadFromStream (CQuarrBaseInputStream& stream) override;");
        // Loading and saving both handle the base class part before the lines of this class. The
        // two orders must match, or the data would be read back at the wrong place in the stream.
        // A stream already in error is left untouched.
        EmitCppLinesF(source, m_class,
                      u"\r\nvoid %s::LoadFromStream (CQuarrBaseInputStream& stream)\r\n{\r\n    if "
                      u"(stream.IsFoundError ())  return;\r\n    BaseClass::LoadFromStream (stream);",
                      m_className.c_str());
    } else {
        EmitCppLines(m_declSections[1], m_class, 0,
                     u"virtual void SaveIntoStream (CQuarrBaseOutputStream& stream) override;");
        EmitCppLinesF(source, m_class,
                      u"\r\nvoid %s::SaveIntoStream (CQuarrBaseOutputStream& stream)\r\n{\r\n    if "
                      u"(stream.IsFoundError ())  return;\r\n    BaseClass::SaveIntoStream (stream);",
                      m_className.c_str());
    }
    source.AppendWriter(m_defSections[section], 4);
    EmitCppLines(source, m_class, 0, u"}");
}
