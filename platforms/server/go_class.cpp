// Go classes: the struct with its embedded base, fields and events, the methods with their receivers,
// the runtime methods every object class carries, and the class's own init function.
#include <string>

#include "base/name_rules.h"
#include "base/wstring.h"
#include "compiler/embedded_line.h"
#include "compiler/method_body_records.h"
#include "model/gen_code_emit.h"
#include "model/prg_element.h"
#include "platforms/server/go_expression_helpers.h"
#include "platforms/server/go_extra_methods.h"
#include "platforms/server/ps_go_class_generator.h"

using namespace go_gen;

namespace {

// Writes one class as Go source, with GenerateClass driving the other methods. Struct members go
// straight to the file's writer, while function code gathers in a second writer, because the two
// come mixed and Go needs the struct closed before a function starts. Statements collected in
// m_sections are written last: section 3 into a package init function, the others into QuarrInit.
// ResolveBase has to run before the struct header and the runtime methods, which both use the base
// it finds.
constexpr WCHAR kExternalBaseAttribute[] = u"@外部基础类";

// Checks the half-open range from start to end; an empty range is no identifier, which is how
// ".Class" and "package." are refused.
bool IsIdentifierRun(const std::u16string& text, std::size_t start, std::size_t end) {
    if (start >= end || !IsIdentifierStartChar(text[start])) return false;
    for (std::size_t i = start; i < end; ++i)
        if (!IsIdentifierChar(text[i])) return false;
    return true;
}

// "package.Class" after trimming, nothing else.
bool IsQualifiedGoName(const std::u16string& text) {
    const std::size_t dot = text.find(u'.');
    return dot != std::u16string::npos && text.find(u'.', dot + 1) == std::u16string::npos &&
           IsIdentifierRun(text, 0, dot) && IsIdentifierRun(text, dot + 1, text.size());
}

// Null and all-blank texts both give an empty string. For " a.B " the first kept position is 1 and
// the last is 3, so three characters are returned.
std::u16string Trimmed(const WCHAR* text) {
    std::u16string value = text ? text : u"";
    const std::size_t first = value.find_first_not_of(u" \t\r\n");
    if (first == std::u16string::npos) return {};
    return value.substr(first, value.find_last_not_of(u" \t\r\n") + 1 - first);
}

// The answer decides whether the type, its fields and the runtime methods are written. A class
// without a struct can still contribute functions and embedded lines.
bool HasStruct(const CPrgElementCompilingData* data) {
    return data && data->Extension().altOutName.IsEmpty() && data->Declaration().constClassType <= 0 &&
           data->Declaration().classPurpose != 3;
}

// "<var>" or "</var>" followed only by blanks or a "//" comment.
bool IsVarMarker(const WCHAR* text, const WCHAR* marker) {
    // "<var> // fields" is a marker, "<var>x" is not: anything but blanks or a comment after the
    // word makes the line ordinary code.
    const WCHAR* p = text;
    while (*p == u' ' || *p == u'\t') ++p;
    const std::u16string_view rest(p);
    const std::u16string_view word(marker);
    if (rest.substr(0, word.size()) != word) return false;
    p += word.size();
    while (*p == u' ' || *p == u'\t') ++p;
    return !*p || (p[0] == u'/' && p[1] == u'/');
}

// A comment line's text without "//" and the blanks after it.
const WCHAR* CommentText(const CPrgElement* line) {
    const WCHAR* text = line->GetLineText();
    while (*text == u' ' || *text == u'\t') ++text;
    if (text[0] == u'/' && text[1] == u'/') text += 2;
    while (*text == u' ') ++text;
    return text;
}

}  // namespace

// Appends "name type" pairs. leadingSeparator is for a list that continues an earlier parameter,
// as in an event field, where objEventSource comes first.
void CPSGoClassGenerator::ParameterList(const CPrgElement* method, CWString& out, bool leadingSeparator) {
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement* parameter = parameters->GetAt(i);
        if (i > 0 || leadingSeparator) out.Append(u", ");
        CWString type;
        TypeText(true, TypeOf(parameter), true, false, type);
        out.AppendFormat(u"%s %s%s", GoOutName(parameter), IsPointerParameter(parameter) ? u"*" : u"",
                         type.GetText());
    }
}

// Every argument starts with a comma, since the list always follows the QuarrGetThis() argument of
// an event call; no parameters append nothing.
void CPSGoClassGenerator::ArgumentList(const CPrgElement* method, CWString& out) {
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement* parameter = parameters->GetAt(i);
        out.AppendFormat(u", %s%s", IsPointerParameter(parameter) ? u"&" : u"", GoOutName(parameter));
    }
}

void CPSGoClassGenerator::MethodSignature(const CPrgElement* method, CWString& out) {
    out.AppendFormat(u"%s(", GoOutName(method));
    ParameterList(method, out, false);
    out.AddChar(u')');
    const CDataTypeRef result = TypeOf(method);
    if (!result.IsNone()) {
        CWString type;
        // Go starts a named result at its type's zero value, and a bare return hands back what it
        // then holds.
        out.AppendFormat(u" (_retval %s)", TypeText(true, result, true, false, type));
    }
}

// Gives the statement an event method returns with when no handler is set. Array types are tested
// first, because their basic type would otherwise choose a value such as 0 or "" that Go does not
// accept for a slice.
const WCHAR* CPSGoClassGenerator::ZeroValueStatement(const CPrgElement* method, CWString& out) {
    const CDataTypeRef type = TypeOf(method);
    if (type.dimensionCount > 0) {
        out.Assign(u"return nil");
    } else if (type.basicTypeId >= 0 && type.basicTypeId <= 7) {
        out.Assign(u"return 0");
    } else if (type.basicTypeId == 8) {
        out.Assign(u"return false");
    } else if (type.basicTypeId == 9) {
        out.Assign(u"return \"\"");
    } else if (type.classElement &&
               (ObjectCreationKind(type.classElement) == 2 || ObjectCreationKind(type.classElement) == 3 ||
                ObjectCreationKind(type.classElement) == 5)) {
        out.Assign(u"return nil");
    } else if (type.classElement && Category(type.classElement) == 5) {
        out.Assign(u"return 0");
    } else {
        CWString typeText;
        // Types without a simple literal get a declared variable, which Go zeroes. This text spans
        // two lines, and the second carries its own eight blanks to match the place where
        // GenerateMethod inserts it.
        out.Format(u"var valZero %s\r\n        return valZero", TypeText(true, type, true, false, typeText));
    }
    return out.GetText();
}

// Writes a method as a function into extraWriter. An event also gets a function-typed field in
// structWriter, so the struct must still be open when this is called.
void CPSGoClassGenerator::GenerateMethod(CPrgElement* method, CGenCodeWriter& structWriter,
                                         CGenCodeWriter& extraWriter, const WCHAR* classOutName) {
    if (Flags(method) & PECD_EMBEDDED_METHOD) return;
    if (m_state.imports) m_state.imports->AddElementImports(method);
    const bool isEvent = method->GetMethodType() == kPrgMethodEventDefinition;
    const CDataTypeRef result = TypeOf(method);
    CWString slot;
    CWString arguments;
    if (isEvent) {
        GoEventFieldName(method, slot);
        ArgumentList(method, arguments);
        CWString field;
        // The handler gets the raising object as an additional first parameter, so one handler can
        // serve several objects and tell them apart.
        field.Format(u"%s func(objEventSource quarr.IObject", slot.GetText());
        ParameterList(method, field, true);
        field.AddChar(u')');
        if (!result.IsNone()) {
            CWString type;
            field.AppendFormat(u" %s", TypeText(true, result, true, false, type));
        }
        EmitCodeLines(structWriter, method, 4, field.GetText());
    }
    // The leading line break puts a blank line before the function. A static method gets no
    // receiver and becomes a plain package function.
    CWString header(u"\r\nfunc ");
    if (!method->IsStatic()) header.AppendFormat(u"(pobjThis *%s) ", classOutName);
    MethodSignature(method, header);
    header.Append(u" {");
    // The function is built in a writer of its own because GenerateBlock also receives
    // extraWriter: whatever it adds there ends up before this function and not inside it.
    CGenCodeWriter methodWriter;
    EmitCodeLines(methodWriter, method, 0, header.GetText());
    if (isEvent && !result.IsNone()) {
        // Calling a nil function value panics in Go, so the field is tested first; with no
        // handler, the event returns the zero value of its result type.
        CWString zero;
        EmitCodeLinesF(methodWriter, method,
                       u"    if pobjThis.%s == nil {\r\n        %s\r\n    }\r\n    return "
                       u"pobjThis.%s(pobjThis.QuarrGetThis()%s)",
                       slot.GetText(), ZeroValueStatement(method, zero), slot.GetText(), arguments.GetText());
    } else if (isEvent) {
        EmitCodeLinesF(methodWriter, method,
                       u"    if pobjThis.%s != nil {\r\n        pobjThis.%s(pobjThis.QuarrGetThis()%s)    }",
                       slot.GetText(), slot.GetText(), arguments.GetText());
    } else {
        GenerateBlock(method, nullptr, methodWriter, 4, extraWriter);
    }
    EmitCodeLines(methodWriter, method, 0, u"}");
    extraWriter.AppendWriter(methodWriter, 0);
}

// Settles the embedded base. A valid external base attribute wins over the declared base class,
// and the last valid one wins over earlier ones. An invalid value is reported and passed over, so
// the declared base can still be used.
void CPSGoClassGenerator::ResolveBase() {
    const bool hasStruct = HasStruct(m_classData);
    const bool local = Category(m_class) == kAliasCategoryProgramNative;
    bool external = false;
    for (std::int64_t i = 0; i < m_class->GetAttributeCount(); ++i) {
        const CPrgAttribute* attribute = m_class->GetAttributeAt(i);
        if (std::u16string(attribute->GetName()) != kExternalBaseAttribute || !hasStruct || local) continue;
        CWString plain;
        const std::u16string value = Trimmed(AttributePlainValue(attribute, plain));
        if (!IsQualifiedGoName(value)) {
            Report(m_class, kPsMsgInvalidExternalBase, value.c_str());
            continue;
        }
        CWString stripped;
        // Inside its own package a Go type is named without the package, so that prefix is taken
        // off before the text is used in the struct.
        m_baseTypeText = StripOwnPackage(value.c_str(), stripped);
        if (m_state.classChecks) m_state.classChecks->insert(m_baseTypeText);
        external = true;
    }
    CPrgElement* base = m_classData ? m_classData->Declaration().baseClass : nullptr;
    if (!external && base && hasStruct) {
        CWString text;
        m_baseTypeText = ClassTypeName(false, base, true, text);
        const int category = Category(base);
        if (category != 0 && category != 4) Report(m_class, kPsMsgBaseNotQuarrClass, base->GetName());
    }
    // Go names an embedded field after its type without the package: "pkg.Base" is reached as
    // pobjThis.Base. With no base both texts stay empty, which WriteRuntimeMethods reads as having
    // none.
    const std::size_t dot = m_baseTypeText.rfind(u'.');
    m_baseFieldName = dot == std::u16string::npos ? m_baseTypeText : m_baseTypeText.substr(dot + 1);
}

void CPSGoClassGenerator::WriteRuntimeMethods(CGenCodeWriter& fileWriter, const WCHAR* outName,
                                              bool hasEvents) {
    CWString r;
    r.Format(u"\r\nfunc (pobjThis *%s) ", outName);
    const bool hasBase = !m_baseFieldName.empty();
    const WCHAR* base = m_baseFieldName.c_str();
    CWString super;
    // The address of the embedded field is returned, so callers work on the base part of this very
    // object and not on a copy.
    super.Format(hasBase ? u"&pobjThis.%s" : u"nil", base);
    EmitCodeLinesF(fileWriter, m_class, u"%sQuarrGetSuper() quarr.IObject {\r\n    return %s\r\n}\r\n",
                   r.GetText(), super.GetText());
    CWString init;
    // The base is initialized first and QuarrSetThis comes after it. A generated base registers
    // itself in its own QuarrInit, so the later call is what leaves the outermost object
    // registered.
    init.Format(u"%sQuarrInit() quarr.IObject {\r\n", r.GetText());
    if (hasBase) init.AppendFormat(u"    pobjThis.%s.QuarrInit()\r\n", base);
    init.Append(u"    pobjThis.QuarrSetThis(pobjThis)");
    EmitCodeLines(fileWriter, m_class, 0, init.GetText());
    // The sections are written in index order, without section 3, which belongs to the package and
    // not to an object.
    for (CGenCodeWriter& section : m_sections)
        if (&section != &m_sections[3]) fileWriter.AppendWriter(section, 4);
    if (m_classData->flags & kGoExtraInitFlag)
        EmitCodeLines(fileWriter, m_class, 4, u"pobjThis._OnInitExtra()");
    // The constructor runs last, after the base, the collected assignments and _OnInitExtra, so it
    // finds the object fully set up.
    if (m_classData->Declaration().constructor)
        EmitIndentedCodeLinesF(fileWriter, m_class, 4, u"pobjThis.%s()",
                               GoOutName(m_classData->Declaration().constructor));
    EmitCodeLines(fileWriter, m_class, 0, u"    return pobjThis\r\n}");
    // The method is written only when the class has something to do after a copy: events to clear
    // or an additional copy step.
    const bool extraCopy = (m_classData->flags & kGoExtraCopyFlag) != 0;
    if (hasEvents || extraCopy) {
        CWString copy;
        copy.Format(u"%sQuarrOnAfterCopy(pobjNewThis quarr.IObject) {\r\n", r.GetText());
        if (hasBase) copy.AppendFormat(u"    pobjThis.%s.QuarrOnAfterCopy(pobjNewThis)\r\n", base);
        const CPrgElementGroup* members = m_class->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
            const CPrgElement* member = members->GetAt(i);
            if (member->GetKind() != kPrgKindMethod || member->GetMethodType() != kPrgMethodEventDefinition)
                continue;
            CWString slot;
            // QuarrClone copies the whole struct, handlers included. Clearing each event field
            // keeps the clone from calling handlers that were set for the original.
            copy.AppendFormat(u"    pobjThis.%s = nil\r\n", GoEventFieldName(member, slot));
        }
        if (extraCopy) copy.Append(u"    pobjThis._OnAfterCopyExtra()\r\n");
        copy.Append(u"}");
        EmitCodeLines(fileWriter, m_class, 0, copy.GetText());
    }
    // QuarrOnAfterCopy is called on the clone, so inside it pobjThis is the new object and the
    // original keeps its handlers.
    EmitCodeLinesF(
        fileWriter, m_class,
        u"%sQuarrClone() quarr.IObject {\r\n    pCloneObject := new(%s)\r\n    *pCloneObject = *pobjThis\r\n"
        u"    pCloneObject.QuarrOnAfterCopy(pCloneObject)\r\n    return pCloneObject\r\n}",
        r.GetText(), outName);
}

// Writes the whole class to fileWriter; a class without compiling data writes nothing. Problems
// are reported and generation goes on, so one run can show several of them.
void CPSGoClassGenerator::GenerateClass(CGenCodeWriter& fileWriter) {
    if (!m_classData) return;
    const bool local = Category(m_class) == kAliasCategoryProgramNative;
    const bool hasStruct = HasStruct(m_classData);
    // A local class gets no QuarrInit, so nothing would call its constructor. The same holds for
    // attribute assignments, which are reported below.
    if (local && m_classData->Declaration().constructor)
        Report(m_classData->Declaration().constructor, kPsMsgLocalClassInitMethod);
    if (m_classData->Declaration().destructor)
        Report(m_classData->Declaration().destructor, kPsMsgCleanupMethod);
    if (hasStruct) {
        const bool assigned = WriteAttributeAssignments(m_class, m_sections[2], 0);
        if (local && assigned) Report(m_class, kPsMsgLocalClassAttr);
        if (!local) AutoHookClass(m_sections[1]);
    }
    if (m_state.imports) m_state.imports->AddElementImports(m_class);
    ResolveBase();
    const WCHAR* outName = GoOutName(m_class);
    if (hasStruct) {
        CWString header;
        header.Format(u"\r\ntype %s struct {", outName);
        if (!m_baseTypeText.empty()) header.AppendFormat(u"\r\n    %s", m_baseTypeText.c_str());
        // The struct stays open from here until the member loop has ended, since variables, events
        // and <var> lines still add fields to it.
        EmitCodeLines(fileWriter, m_class, 0, header.GetText());
    }
    CGenCodeWriter extra;
    bool varMode = false;
    bool hasEvents = false;
    const CPrgElementGroup* members = m_class->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* member = members->GetAt(i);
        const int kind = member->GetKind();
        CWString code;
        if (kind == kPrgKindTextLine && GetEmbeddedLineText(member, code)) {
            if (IsVarMarker(code.GetText(), u"<var>")) {
                // Embedded lines after <var> become struct fields until </var>, or until the next
                // variable, method or other member ends the mode. Comment lines leave the mode
                // unchanged.
                varMode = true;
            } else if (IsVarMarker(code.GetText(), u"</var>")) {
                varMode = false;
            } else if (varMode) {
                // Without a struct there is nowhere to put a field, so such a line is dropped.
                if (hasStruct) EmitCodeLines(fileWriter, member, 4, code.GetText());
            } else {
                // Embedded code outside the <var> mode is package-level Go, written without
                // indentation among the functions.
                EmitCodeLines(extra, member, 0, code.GetText());
            }
        } else if (kind == kPrgKindTextLine) {
            const WCHAR* comment = CommentText(member);
            CWString line;
            if (*comment) line.Format(u"    // %s", comment);
            // A comment follows the code around it: into the struct in <var> mode, otherwise among
            // the functions. An empty comment leaves an empty line.
            EmitCodeLines(varMode && hasStruct ? fileWriter : extra, member, 0, line.GetText());
        } else if (kind == kPrgKindConstant || kind == kPrgKindVariable) {
            DeclareVariable(member, fileWriter, 4, extra);
            varMode = false;
        } else if (kind == kPrgKindMethod) {
            hasEvents = hasEvents || member->GetMethodType() == kPrgMethodEventDefinition;
            GenerateMethod(member, fileWriter, extra, outName);
            // The records may go only now, after GenerateMethod has finished with the body.
            if (m_state.releaseBodyRecords) ReleaseMethodBodyRecords(member);
            varMode = false;
        } else {
            varMode = false;
        }
    }
    if (hasStruct) EmitCodeLines(fileWriter, m_class, 0, u"}");
    if (extra.GetLineCount() > 0) {
        // Ensures a blank line between the struct and what follows. A function's text already
        // begins with a line break, so one is added only when neither side supplies it.
        const CWString& text = fileWriter.GetText();
        const bool endsWithBreak = text.IsEmpty() || text.EndsWith(u"\r\n\r\n");
        const bool startsEmpty = extra.GetText().GetText()[0] == u'\r';
        if (!endsWithBreak && !startsEmpty) EmitCodeLines(fileWriter, m_class, 0, u"");
        fileWriter.AppendWriter(extra, 0);
    }
    // This comes after the member loop because only the loop finds out whether the class has
    // events, and generating the members can still add to the sections.
    if (hasStruct && !local) WriteRuntimeMethods(fileWriter, outName, hasEvents);
    // Go allows several init functions in one package, so each class can have its own without a
    // name clash.
    if (m_sections[3].GetLineCount() > 0) {
        EmitCodeLines(fileWriter, m_class, 0, u"\r\nfunc init() {");
        fileWriter.AppendWriter(m_sections[3], 4);
        EmitCodeLines(fileWriter, m_class, 0, u"}");
    }
}
