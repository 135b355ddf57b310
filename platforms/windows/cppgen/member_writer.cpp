// Member variables and constants: the declaration in the class, the definition of a static member,
// the initialisation in the constructor or the static initialiser, and the member's lines in the
// generated copy, compare, load and save methods.
#include <string>

#include "base/prg_element_kind.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_compile_info.h"

using namespace gen_facts;

namespace {

// Basic type ids that need their own text below: floats and doubles for comparing, booleans for
// the default value, texts for copying and streaming.
constexpr int kBasicFloat = 6;
constexpr int kBasicDouble = 7;
constexpr int kBasicBool = 8;
constexpr int kBasicText = 9;
// Indexes into m_defSections, one for each generated method body. A member adds its lines to
// several of them, and each section keeps the order in which the members are generated.
constexpr int kDefStaticInit = 0, kDefInit = 1, kDefSettings = 2, kDefCompare = 3, kDefCopy = 4, kDefHooks = 8,
              kDefLoad = 9, kDefSave = 10;

// Dimensions 3 and 4 give "[3][4]"; a type without dimensions gives an empty text.
std::u16string Dimensions(const CDataTypeRef& type) {
    CWString text;
    for (std::int64_t i = 0; i < type.dimensionCount; ++i) text.AppendFormat(u"[%d]", type.dimensions[i]);
    return text.GetText();
}

// The per-dimension loops of an array member: the loop lines, the index text and the indent of the
// statement inside them.
struct ArrayLoops {
    CWString lines;
    CWString index;
    std::int64_t indent = 0;

    // Each dimension gets its own temporary index name. For dimensions 2 and 3 with names a and b,
    // lines holds a loop to 2 and, indented by 4, a loop to 3; index is "[a][b]" and indent is 8.
    ArrayLoops(CPWCompiler& compiler, const CDataTypeRef& type) {
        for (std::int64_t i = 0; i < type.dimensionCount; ++i) {
            CWString temp;
            compiler.MakeTempName(temp);
            const WCHAR* t = temp.GetText();
            if (i > 0) lines.Append(u"\r\n");
            lines.AppendSpaces(4 * i);
            lines.AppendFormat(u"for (INT_P %s = 0; %s < %d; %s++)", t, t, type.dimensions[i], t);
            index.AppendFormat(u"[%s]", t);
        }
        indent = 4 * type.dimensionCount;
    }
    // The loops followed by the statement.
    CWString Around(const CWString& statement) const {
        // Works on a copy of the loop lines, so one ArrayLoops can wrap the copy, compare, load
        // and save statements in turn.
        CWString text(lines.GetText());
        text.Append(u"\r\n");
        text.AppendSpaces(indent);
        text.AppendBuffer(statement);
        return text;
    }
};

}  // namespace

// Writes the declaration first, then the stream lines of an instance member, then the initial
// value, and last the attribute settings and event hooks. The initial value goes to other sections
// than the settings, so their order at run time depends on the sections, not on the calls here.
void CClassGenContext::GenerateMemberVariable(CPrgElement* member) {
    const CPrgElementCompilingData* data = Data(member);
    // Members without compiling data stop here, which is why WriteMemberInitialisation can use the
    // data without a test.
    if (!data || (data->flags2 & (0x4000000 | 0x8000000))) return;
    const bool constant = member->GetKind() == kPrgKindConstant;
    // A constant is generated as a static member whether or not it is marked static.
    const bool isStatic = constant || member->IsStatic();
    const CDataTypeRef& type = data->dataType;
    const WCHAR* name = data->Declaration().outName.GetText();
    const std::u16string prefix = TrimmedAttributeText(member, kWinAttrPrefixText);
    const std::u16string suffix = TrimmedAttributeText(member, kWinAttrSuffixText);
    // Only constants of a basic type other than text become const in C++. Text and class constants
    // are declared without it.
    const WCHAR* constPart = constant && type.basicTypeId >= 0 && type.basicTypeId != kBasicText ? u"const " : u"";
    const std::u16string dims = type.dimensionCount > 0 ? u" " + Dimensions(type) : u"";
    CWString typeText;
    TypeText(type, false, typeText);
    CWString line;
    // A constant of type T named c with one dimension of 3 gives "static const T c [3];". The
    // prefix stands before the type and the suffix between type and name.
    line.Format(u"%s%s%s%s%s %s%s;", isStatic ? u"static " : u"", prefix.c_str(), constPart, typeText.GetText(),
                suffix.c_str(), name, dims.c_str());
    EmitCppLines(m_declSections[member->IsPublic() ? 2 : 5], member, 0, line.GetText());
    // Stays empty for an instance member, and WriteMemberInitialisation reads that as its sign for
    // "not static".
    CWString definition;
    if (isStatic) {
        CWString fullType;
        TypeText(type, true, fullType);
        // No semicolon at the end: the initialisation step adds either " = value;" or a bare ";".
        // The type is written with its full scope because the definition stands outside the class.
        definition.Format(u"%s%s%s%s %s::%s::%s%s", prefix.c_str(), constPart, fullType.GetText(), suffix.c_str(),
                          m_namespace.c_str(), m_className.c_str(), name, dims.c_str());
    } else {
        WriteMemberStreamLines(member, typeText);
    }
    WriteMemberInitialisation(member, definition, typeText);
    // Constants have no attributes or events to set up, and layout controls are left out here too.
    if (member->GetKind() != kPrgKindVariable || (GetWinBuildFlags(member) & kWinFlagLayoutControl)) return;
    // A static variable's settings go into the static initialiser, as they belong to no single
    // object; an instance's go into the settings section.
    GenerateAttributeSettings(member, m_defSections[isStatic ? kDefStaticInit : kDefSettings], 0, 0);
    if (!isStatic) HookMemberEvents(member, m_defSections[kDefHooks]);
}

// Load and save lines are written in pairs by the same call, so the members are read back in the
// order in which they were saved. A change to the load line of some type needs the same change to
// its save line, or the members that follow are read from the wrong place.
void CClassGenContext::WriteMemberStreamLines(CPrgElement* member, const CWString& typeText) {
    const CDataTypeRef type = TypeOf(member);
    const WCHAR* u = OutNameOf(member);
    const WCHAR* t = typeText.GetText();
    const int kind = type.classElement ? GetClassPassKind(type.classElement) : 1;
    // Texts and program objects bring their own LoadFromStream and SaveIntoStream; raw bytes of
    // such objects must not be streamed.
    const bool objectLike = type.basicTypeId == kBasicText || (type.classElement && kind == kPassProgramObject);
    const int basic = type.basicTypeId;
    CWString line;
    auto emit = [this, member](int section, const CWString& text) {
        EmitCppLines(m_defSections[section], member, 0, text.GetText());
    };
    if (type.dimensionCount > 0) {
        const bool elementsAreObjects = objectLike || kind == kPassNativeClass;
        if (elementsAreObjects || basic == kBasicFloat || basic == kBasicDouble) {
            // Built only for arrays that need element-wise code; the remaining arrays are handled
            // as one memory block further down.
            ArrayLoops loops(m_compiler, type);
            const WCHAR* i = loops.index.GetText();
            if (elementsAreObjects) {
                line.Format(u"%s %s = objCopyFrom.%s %s;", u, i, u, i);
                emit(kDefCopy, loops.Around(line));
                // Arrays of native classes are copied only: they get no compare, load or save
                // line.
                if (!objectLike) return;
                line.Format(u"if (%s %s != objCompare.%s %s)  return FALSE;", u, i, u, i);
                emit(kDefCompare, loops.Around(line));
                line.Format(u"%s %s.LoadFromStream (stream);", u, i);
                emit(kDefLoad, loops.Around(line));
                line.Format(u"%s %s.SaveIntoStream (stream);", u, i);
                emit(kDefSave, loops.Around(line));
                return;
            }
            // The type text for sizeof: element type T with dimensions 2 and 3 gives "T [2][3]",
            // so the size covers the whole array.
            const std::u16string full = std::u16string(t) + u" " + Dimensions(type);
            line.Format(u"COPY_MEM (%s, objCopyFrom.%s, sizeof (%s));", u, u, full.c_str());
            emit(kDefCopy, line);
            // Floating-point arrays are copied and streamed as blocks but compared one element at
            // a time, because a byte comparison would tell 0.0 from -0.0.
            line.Format(basic == kBasicFloat ? u"if (IsFloatEqual (%s %s, objCompare.%s %s) == FALSE)  return FALSE;"
                                             : u"if (IsDoubleEqual (%s %s, objCompare.%s %s) == FALSE)  return FALSE;",
                        u, i, u, i);
            emit(kDefCompare, loops.Around(line));
            line.Format(u"stream.ReadExact (%s, sizeof (%s));", u, full.c_str());
            emit(kDefLoad, line);
            line.Format(u"stream.write (%s, sizeof (%s));", u, full.c_str());
            emit(kDefSave, line);
            return;
        }
        const std::u16string full = std::u16string(t) + u" " + Dimensions(type);
        line.Format(u"COPY_MEM (%s, objCopyFrom.%s, sizeof (%s));", u, u, full.c_str());
        emit(kDefCopy, line);
        // The remaining element types have no special comparison, so the whole block is compared
        // in one memcmp.
        line.Format(u"if (memcmp (%s, objCompare.%s, sizeof (%s)) != 0)  return FALSE;", u, u, full.c_str());
        emit(kDefCompare, line);
        line.Format(u"stream.ReadExact (%s, sizeof (%s));", u, full.c_str());
        emit(kDefLoad, line);
        line.Format(u"stream.write (%s, sizeof (%s));", u, full.c_str());
        emit(kDefSave, line);
        return;
    }
    line.Format(u"%s = objCopyFrom.%s;", u, u);
    emit(kDefCopy, line);
    // A single native class member, like an array of them, takes part in copying only.
    if (type.classElement && kind == kPassNativeClass) return;
    // Native structures are compared by their bytes, since C++ gives a plain struct no !=
    // operator. Types without a case of their own use !=.
    if (basic == kBasicFloat)
        line.Format(u"if (IsFloatEqual (%s, objCompare.%s) == FALSE)  return FALSE;", u, u);
    else if (basic == kBasicDouble)
        line.Format(u"if (IsDoubleEqual (%s, objCompare.%s) == FALSE)  return FALSE;", u, u);
    else if (type.classElement && kind == kPassNativeStruct)
        line.Format(u"if (memcmp (&%s, &objCompare.%s, sizeof (%s)) != 0)  return FALSE;", u, u, t);
    else
        line.Format(u"if (%s != objCompare.%s)  return FALSE;", u, u);
    emit(kDefCompare, line);
    if (objectLike) {
        line.Format(u"%s.LoadFromStream (stream);", u);
        emit(kDefLoad, line);
        line.Format(u"%s.SaveIntoStream (stream);", u);
        emit(kDefSave, line);
    } else {
        line.Format(u"stream.ReadExact (&%s, sizeof (%s));", u, t);
        emit(kDefLoad, line);
        line.Format(u"stream.write (&%s, sizeof (%s));", u, t);
        emit(kDefSave, line);
    }
}

// Tries the sources of a value in a fixed order: another constant, a file resource, the member's
// own initial value, then a default. The first that applies ends the method, so moving a block
// changes which one wins.
void CClassGenContext::WriteMemberInitialisation(CPrgElement* member, const CWString& definition,
                                                 const CWString& typeText) {
    const CPrgElementCompilingData* data = Data(member);
    const CDataTypeRef& type = data->dataType;
    const bool isStatic = !definition.IsEmpty();
    const WCHAR* u = data->Declaration().outName.GetText();
    const WCHAR* d = definition.GetText();
    CWString line, value;
    const CPrgElement* referenced = data->resolvedElement;
    const std::int32_t resource = GetValueFileResource(member);
    // A static definition takes the constant's value text rather than its name, so it does not
    // rely on another static being initialised first. An instance member is set in the constructor
    // and can use the name. A member that resolves to itself is left to the steps below.
    if (referenced && referenced != member && referenced->GetKind() == kPrgKindConstant) {
        if (isStatic)
            line.Format(u"%s = %s;", d, GetInitialValueText(referenced, false, value));
        else
            line.Format(u"%s = %s;", u, GetMemberRefName(referenced, value));
        return EmitCppLines(isStatic ? m_staticData : m_defSections[kDefInit], member, 0, line.GetText());
    }
    // The sign tells the kind: 5 gives "LoadResData (5, name)", -5 gives "LoadResDataString (5,
    // name, TRUE)", and 0 means no resource. A static member is defined without a value here and
    // loaded later, in the static initialiser.
    if (resource != 0) {
        if (isStatic) EmitCppLinesF(m_staticData, member, u"%s;", d);
        CGenCodeWriter& target = m_defSections[isStatic ? kDefStaticInit : kDefInit];
        if (resource < 0)
            return EmitCppLinesF(target, member, u"g_objQuarrApp.LoadResDataString (%d, %s, TRUE);", -resource, u);
        return EmitCppLinesF(target, member, u"g_objQuarrApp.LoadResData (%d, %s);", resource, u);
    }
    // An empty text means that the member has no initial value. A static member, array or not, can
    // carry the value in its definition.
    if (*GetInitialValueText(member, false, value)) {
        if (isStatic) return EmitCppLinesF(m_staticData, member, u"%s = %s;", d, value.GetText());
        if (type.dimensionCount == 0) return EmitCppLinesF(m_defSections[kDefInit], member, u"%s = %s;", u, value.GetText());
        // C++ cannot assign a braced list to an existing array, so the values go into a local
        // static table that is then copied into the member.
        CWString table;
        m_compiler.MakeTempName(table);
        const WCHAR* g = table.GetText();
        const std::u16string dims = Dimensions(type);
        line.Format(u"static const %s %s %s = %s;", type.basicTypeId == kBasicText ? u"TCHAR*" : typeText.GetText(), g,
                    dims.c_str(), value.GetText());
        // A text array gets a table of character pointers, and a loop assigns each one so that
        // every text element makes its own value from it. A block copy would overwrite the text
        // objects with pointers.
        if (type.basicTypeId == kBasicText) {
            ArrayLoops loops(m_compiler, type);
            CWString copy;
            copy.Format(u"%s %s = %s %s;", u, loops.index.GetText(), g, loops.index.GetText());
            line.Append(u"\r\n");
            line.AppendBuffer(loops.Around(copy));
        } else {
            // Here sizeof is taken of the table, a real array, so it yields the size of all
            // elements.
            line.AppendFormat(u"\r\nCOPY_MEM (%s, %s, sizeof (%s));", u, g, g);
        }
        return EmitCppLines(m_defSections[kDefInit], member, 0, line.GetText());
    }
    if (GetWinBuildFlags(member) & kWinFlagLayoutControl) return;
    // The bare definition is enough: C++ clears static storage before any constructor runs.
    if (isStatic) return EmitCppLinesF(m_staticData, member, u"%s;", d);
    const int kind = type.classElement ? GetClassPassKind(type.classElement) : 1;
    // Objects and texts, arrays of them too, are made by their constructors: zeroing would break them.
    if (type.basicTypeId == kBasicText || (type.classElement && kind <= kPassNativeClass)) return;
    // Dimensions are tested first because an array cannot be assigned FALSE or 0, and booleans
    // before the other basic types because they would match that test too. What is left at the end
    // is a single structure, cleared through its address, whereas an array's name already stands
    // for its address.
    if (type.dimensionCount > 0)
        line.Format(u"ZERO_MEM (%s, sizeof (%s));", u, u);
    else if (type.basicTypeId == kBasicBool)
        line.Format(u"%s = FALSE;", u);
    else if (type.basicTypeId >= 0 || kind == kPassNativeInteger)
        line.Format(u"%s = 0;", u);
    else if (kind == kPassNativeReference)
        line.Format(u"%s = NULL;", u);
    else
        line.Format(u"ZERO_MEM (&%s, sizeof (%s));", u, u);
    EmitCppLines(m_defSections[kDefInit], member, 0, line.GetText());
}
