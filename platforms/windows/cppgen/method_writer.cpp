// Method generation: the declaration into the class header, the definition with its body into the
// package source, the start method's prologue, the bodies of functions that libraries implement and
// the exported C wrappers of a DLL.
#include <algorithm>
#include <string>

#include "base/prg_element_kind.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/runtime_class_tests.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_name_tables.h"

using namespace gen_facts;

namespace {

// Searched in this order as parts of the prefix text, and the first hit is kept. The spellings
// with two underscores stand before those with one or none because they contain them: with
// "_cdecl" first, "__cdecl" would be read as "_cdecl".
constexpr const char16_t* kConventionWords[] = {
    u"__fastcall", u"_fastcall", u"__stdcall", u"_stdcall", u"__cdecl", u"_cdecl",   u"__pascal", u"_pascal", u"pascal",
    u"CALLBACK",   u"WINAPI",    u"APIENTRY",  u"APIPRIVATE", u"PASCAL", u"WINAPIV", u"cdecl",    u"CDECL",   u"FASTCALL",
};
constexpr int kBasicText = 9;
// The internal error of a method missing from the table of functions loaded at run time.
constexpr int kMissingImportRow = 6;

// What the prefix text of a method says: the text before its declaration, the text between its return
// type and its name, and its calling convention.
struct CallingForm {
    // Either empty or ending in a space, so it can be put in front of a declaration without a
    // separator.
    std::u16string declarationPrefix;
    // Also empty or ending in a space. It keeps the whole text after the "@", not just the
    // convention word.
    std::u16string callingPrefix;
    // The bare word without a space, used again for the extern declaration and the exported
    // wrapper.
    std::u16string convention;
};

// A leading "@" sends the text between return type and name: "@__stdcall" gives the calling prefix
// "__stdcall " and the convention "__stdcall". Without it the text goes before the whole
// declaration: "x" gives the declaration prefix "x ".
CallingForm ReadCallingForm(const CPrgElement* method) {
    CallingForm form;
    const std::u16string prefix = TrimmedAttributeText(method, kWinAttrPrefixText);
    if (!prefix.empty() && prefix[0] == u'@') {
        const std::u16string rest = TrimmedControls(std::u16string_view(prefix).substr(1));
        if (!rest.empty()) form.callingPrefix = rest + u" ";
        for (const char16_t* word : kConventionWords) {
            if (rest.find(word) != std::u16string::npos) {
                form.convention = word;
                break;
            }
        }
    } else if (!prefix.empty()) {
        form.declarationPrefix = prefix + u" ";
    }
    // A static method without a convention gets CALLBACK in both fields, so its own declaration
    // agrees with the extern declaration or wrapper made from the convention. The word is added
    // behind other prefix text, not in place of it.
    if (method->IsStatic() && form.convention.empty()) {
        form.convention = u"CALLBACK";
        form.callingPrefix += u"CALLBACK ";
    }
    return form;
}

bool IsExternFunction(const CPrgElement* method) {
    return (GetWinBuildFlags(method) & (kWinFlagStaticLibraryImport | kWinFlagLinkedImport | kWinFlagDllImport)) != 0;
}

// How an external function's parameter travels: 1 a byte buffer, 2 a structure class, 3 a text,
// 4 a native class or structure, 0 as it stands.
int ExternParameterForm(const CPrgElement* parameter) {
    // FormatExternFunctionDecl, WriteExternCall and WriteDllExportWrapper each switch on these
    // numbers. A new form needs a case in all three, or declaration and arguments no longer fit
    // together.
    const CDataTypeRef type = TypeOf(parameter);
    if (type.basicTypeId == kBasicText) return 3;
    if (!type.classElement) return 0;
    const int kind = GetClassPassKind(type.classElement);
    // A program object is passed as a plain buffer if its class derives from the kRtQuarrMem
    // class, otherwise through its nested structure S.
    if (kind == kPassProgramObject) return IsKindOfRuntimeClass(type.classElement, kRtQuarrMem) ? 1 : 2;
    return kind == kPassNativeClass || kind == kPassNativeStruct ? 4 : 0;
}

bool IsWrittenBack(const CPrgElement* parameter) { return GetWinBuildFlags(parameter) >= kWinFlagOutputParameter; }

// Puts the line break between lines only, so a text that received nothing stays empty and
// EmitExternCallBody can test for that.
void AppendLine(CWString& code, const CWString& line) {
    if (!code.IsEmpty()) code.Append(u"\r\n");
    code.AppendBuffer(line);
}

}  // namespace

// Clears out first, so one scratch string can serve many calls. The text of a basic type belongs
// to out and is lost at the next call with the same string; callers that need two type texts at
// once have to copy the first.
const WCHAR* CClassGenContext::TypeText(const CDataTypeRef& type, bool fullScope, CWString& out) {
    out.Free();
    if (type.basicTypeId >= 0) {
        CWString scratch;
        out.Assign(m_compiler.GetNativeTypeName(type.basicTypeId, nullptr, false, nullptr, false, scratch));
        return out.GetText();
    }
    return GetTypeClassName(type, true, fullScope, out);
}

// A method without a return type gives "void"; one flagged as returning a reference gets "&" after
// the type.
const WCHAR* CClassGenContext::ReturnTypeText(const CPrgElement* method, bool fullScope, CWString& out) {
    const CDataTypeRef type = TypeOf(method);
    if (type.IsNone()) {
        out.Assign(u"void");
        return out.GetText();
    }
    TypeText(type, fullScope, out);
    if (GetWinBuildFlags(method) & kWinFlagReturnsReference) out.AddChar(u'&');
    return out.GetText();
}

// Writes the declaration, opens the definition, fills the body and closes it, and only then adds
// forwarder and wrapper. An event method gets an event body in place of its own code and needs its
// attach method first, because that step returns the receiver text used by the body.
void CClassGenContext::GenerateMethod(CPrgElement* method) {
    if (Flags(method) & PECD_EMBEDDED_METHOD) return;
    const CallingForm form = ReadCallingForm(method);
    CWString returnType, params;
    ReturnTypeText(method, false, returnType);
    BuildParamList(method, params);
    const WCHAR* name = OutNameOf(method);
    const bool event = method->GetMethodType() == kPrgMethodEventDefinition;
    const std::u16string receiver = event ? WriteEventAttachMethod(method) : std::u16string();
    const CPrgElementCompilingData* data = method->GetCompilingData();
    // Both conditions matter: the class must have an interface copy, and the method itself must be
    // marked for export.
    const bool interfaceMember = m_interfaceClass && data && (data->flags2 & PECD2_COMPONENT_EXPORT);
    if (event && interfaceMember) WriteEventForwarder(method);
    const std::u16string suffix = TrimmedAttributeText(method, kWinAttrSuffixText);
    CWString declaration;
    // Static is tested before virtual, since C++ does not allow both on one method.
    declaration.Format(u"%s%s%s %s%s (%s)%s%s;", form.declarationPrefix.c_str(),
                       method->IsStatic() ? u"static " : (Flags(method) & PECD_VIRTUAL) ? u"virtual " : u"",
                       returnType.GetText(), form.callingPrefix.c_str(), name, params.GetText(),
                       suffix.empty() ? u"" : u" ", suffix.c_str());
    EmitCppLines(m_declSections[method->IsPublic() ? 1 : 4], method, 0, declaration.GetText());
    // Everything sent to this section between the opening and the closing brace becomes part of
    // the method's body, including what GenerateBlock, WriteEventBody and WriteExternCall emit.
    CGenCodeWriter& definitions = m_defSections[11];
    EmitCppLinesF(definitions, method, u"\r\n%s %s%s::%s (%s)\r\n{", returnType.GetText(), form.callingPrefix.c_str(),
                  m_className.c_str(), name, params.GetText());
    if (event) {
        WriteEventBody(method, receiver);
    } else {
        if (method == m_compiler.GetStartupMethod()) {
            // The function table is filled before the static initialiser runs, so that code
            // started there can already call functions imported at run time. If filling fails, the
            // start method returns 0 at once. Without such imports the check is left out.
            if (!m_compiler.GetGenerationLists().importedFunctions.empty())
                EmitCppLinesF(definitions, method,
                              u"    if (g_objQuarrApp.InitExternFuncTable (::%s, TRUE) == FALSE)\r\n        return 0;",
                              m_compiler.GetTagText().GetText());
            EmitCppLines(definitions, method, 4, u"_sOnClassesStaticInit ();");
        }
        if (IsExternFunction(method))
            WriteExternCall(method, form.convention);
        else
            GenerateBlock(method, definitions, 4);
    }
    EmitCppLines(definitions, method, 0, u"}");
    // Has to follow the closing brace, as the forwarder's definition goes into the same section.
    // An event had its forwarder written earlier, into other places.
    if (interfaceMember && !event) WriteInterfaceForwarder(method);
    // The export flag counts only when the result is one of the two DLL kinds; in other programs
    // the method is generated without a wrapper.
    const int resultType = m_compiler.GetSettings().resultType;
    if ((GetWinBuildFlags(method) & kWinFlagDllExport) && (resultType == kWinResultDll || resultType == kWinResultComDll))
        WriteDllExportWrapper(method, form.convention);
}

// Appends to out without clearing it and adds no semicolon, because the callers differ:
// WriteExternCall adds ";" for a declaration, WriteDllExportWrapper adds "{" for a definition. An
// empty name is replaced by the method's own output name.
void CClassGenContext::FormatExternFunctionDecl(const CPrgElement* method, CWString& out, const WCHAR* name,
                                                const WCHAR* convention) {
    const std::uint64_t flags = GetWinBuildFlags(method);
    if (IsEmptyText(name)) name = OutNameOf(method);
    // A function loaded at run time has no symbol to link against, so it gets a typedef for its
    // pointer type instead of an extern declaration.
    const bool pointerType = (flags & kWinFlagDllImport) != 0;
    if (pointerType) {
        out.Append(u"typedef ");
    } else {
        out.Append(u"extern \"C\" ");
        // Left out for a method that is also exported: the same text then heads the wrapper's
        // definition, and a dllimport function may not be defined.
        if ((flags & kWinFlagLinkedImport) && !(flags & kWinFlagDllExport)) out.Append(u"__declspec (dllimport) ");
    }
    CWString scratch;
    const CDataTypeRef returnType = TypeOf(method);
    out.Append(returnType.IsNone() ? u"void" : TypeText(returnType, true, scratch));
    out.AddChar(u' ');
    const bool hasConvention = !IsEmptyText(convention);
    // Convention WINAPI and name Foo give "(WINAPI *PFN_Foo)" for the pointer type and "WINAPI
    // Foo" otherwise; without a convention they are "(*PFN_Foo)" and "Foo".
    if (pointerType)
        out.AppendFormat(u"(%s%s*PFN_%s)", hasConvention ? convention : u"", hasConvention ? u" " : u"", name);
    else
        out.AppendFormat(u"%s%s%s", hasConvention ? convention : u"", hasConvention ? u" " : u"", name);
    out.Append(u" (");
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement* parameter = parameters->GetAt(i);
        const WCHAR* n = OutNameOf(parameter);
        if (i > 0) out.Append(u", ");
        switch (ExternParameterForm(parameter)) {
            // One buffer parameter becomes two C parameters, pointer and length. The names p_ and
            // n_ are used again by WriteDllExportWrapper to rebuild the buffer.
            case 1:
                out.AppendFormat(u"const BYTE* p_%s, const INT n_%s", n, n);
                break;
            case 2:
                out.AppendFormat(u"%s::S* %s", GetTypeClassName(TypeOf(parameter), true, true, scratch), n);
                break;
            case 3:
                out.AppendFormat(u"const TCHAR* %s", n);
                break;
            case 4:
                out.AppendFormat(u"%s* %s", TypeText(TypeOf(parameter), true, scratch), n);
                break;
            // Only parameters that pass as they stand take the prefix and suffix texts from their
            // attributes; the other forms have a fixed shape.
            default:
                out.Append(TrimmedAttributeText(parameter, kWinAttrPrefixText).c_str());
                out.Append(TypeText(TypeOf(parameter), true, scratch));
                out.AppendFormat(u"%s %s", TrimmedAttributeText(parameter, kWinAttrSuffixText).c_str(), n);
                break;
        }
    }
    out.AddChar(u')');
}

// Collects three texts: what must stand before the call, the call itself, and what copies results
// back. EmitExternCallBody then puts them together.
void CClassGenContext::WriteExternCall(CPrgElement* method, const std::u16string& convention) {
    CWString pre, call, post, scratch;
    const WCHAR* name = OutNameOf(method);
    if (GetWinBuildFlags(method) & kWinFlagDllImport) {
        const std::vector<WinImportedFunction>& imports = m_compiler.GetGenerationLists().importedFunctions;
        // The position in the list is the index in the run-time table: the third entry is called
        // through "[2].m_func". Changing the list's order after a call has been written would send
        // that call to another function.
        const auto found = std::find_if(imports.begin(), imports.end(),
                                        [method](const WinImportedFunction& f) { return f.method == method; });
        // Without a table row no call can be formed, so the error is reported and nothing is
        // written between the method's braces.
        if (found == imports.end()) {
            OutputCatalogueMessage(&m_compiler, method, kPwMsgInternalError, kMissingImportRow);
            return;
        }
        // The typedef is placed inside the method's body, so equal PFN_ names in different methods
        // do not clash.
        pre.Append(u"    ");
        FormatExternFunctionDecl(method, pre, name, convention.c_str());
        pre.AddChar(u';');
        call.Format(u"((PFN_%s)%s [%d].m_func) (", name, m_compiler.GetTagText().GetText(),
                    static_cast<int>(found - imports.begin()));
    } else {
        // A linked function is declared once in the global source. The call needs the leading
        // "::", as the method has the same name and would otherwise call itself.
        CWString declaration;
        FormatExternFunctionDecl(method, declaration, name, convention.c_str());
        declaration.AddChar(u';');
        EmitCppLines(m_globalSource, method, 0, declaration.GetText());
        call.Format(u"::%s (", name);
    }
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement* parameter = parameters->GetAt(i);
        const WCHAR* n = OutNameOf(parameter);
        if (i > 0) call.Append(u", ");
        switch (ExternParameterForm(parameter)) {
            case 1:
                call.AppendFormat(u"%s.GetPtr (), (INT)%s.GetSize ()", n, n);
                break;
            // The object's data is copied into a local structure before the call and its address
            // is passed. For an output parameter the structure is copied back into the object
            // afterwards; otherwise changes made by the library are dropped.
            case 2: {
                CWString temp, line;
                m_compiler.MakeTempName(temp);
                line.Format(u"    %s::S %s;\r\n    %s.GetStruct (&%s);",
                            GetTypeClassName(TypeOf(parameter), true, false, scratch), temp.GetText(), n, temp.GetText());
                AppendLine(pre, line);
                call.AppendFormat(u"&%s", temp.GetText());
                if (IsWrittenBack(parameter)) {
                    line.Format(u"    %s.SetStruct (&%s);", n, temp.GetText());
                    AppendLine(post, line);
                }
                break;
            }
            case 3:
                call.AppendFormat(u"%s.GetText ()", n);
                break;
            case 4:
                call.AppendFormat(u"&%s", n);
                break;
            default:
                call.Append(n);
                break;
        }
    }
    call.Append(u");");
    EmitExternCallBody(m_defSections[11], method, pre, call, post);
}

// Shared by both directions of the C boundary. The call text must already end in ");", since it is
// used as a statement, after "return " and as an initialiser. The lines in pre and post carry
// their own indent and are emitted with 0, the call with 4.
void CClassGenContext::EmitExternCallBody(CGenCodeWriter& writer, const CPrgElement* method, const CWString& pre,
                                          const CWString& call, const CWString& post) {
    if (!pre.IsEmpty()) EmitCppLines(writer, method, 0, pre.GetText());
    CWString returnType;
    if (TypeOf(method).IsNone()) {
        EmitCppLines(writer, method, 4, call.GetText());
        // A method without a result needs no variable: the lines that copy back simply follow the
        // call.
        if (!post.IsEmpty()) EmitCppLines(writer, method, 0, post.GetText());
    } else if (!post.IsEmpty()) {
        CWString result;
        // The result is kept in a temporary because the copy-back lines must run after the call
        // but before the return.
        m_compiler.MakeTempName(result);
        // In the global source the code stands outside the class, so the type needs its full scope
        // there.
        ReturnTypeText(method, &writer == &m_globalSource, returnType);
        EmitIndentedCppLinesF(writer, method, 4, u"%s %s = %s", returnType.GetText(), result.GetText(), call.GetText());
        EmitCppLines(writer, method, 0, post.GetText());
        EmitIndentedCppLinesF(writer, method, 4, u"return %s;", result.GetText());
    } else {
        EmitIndentedCppLinesF(writer, method, 4, u"return %s", call.GetText());
    }
}

// The mirror image of WriteExternCall: a C function takes the native parameters, builds the
// program's objects from them and calls the method. The call names namespace, class and method but
// no object, so it fits static methods.
void CClassGenContext::WriteDllExportWrapper(CPrgElement* method, const std::u16string& convention) {
    CWString wrapper, head, call, post, scratch;
    m_compiler.MakeTempName(wrapper);
    const WCHAR* name = OutNameOf(method);
    // The export name is tied to the wrapper's temporary name. If the name is already taken, a
    // message is given and the wrapper is still written.
    if (!m_compiler.RegisterDllExport(name, wrapper.GetText()))
        OutputCatalogueMessage(&m_compiler, method, kPwMsgDllExportNameExists, name);
    // The head text holds the signature, the opening brace and the lines that prepare structures,
    // and is later passed as the part before the call.
    FormatExternFunctionDecl(method, head, wrapper.GetText(), convention.c_str());
    head.Append(u"\r\n{");
    call.Format(u"%s::%s::%s (", m_namespace.c_str(), m_className.c_str(), name);
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement* parameter = parameters->GetAt(i);
        const WCHAR* n = OutNameOf(parameter);
        if (i > 0) call.Append(u", ");
        switch (ExternParameterForm(parameter)) {
            case 1:
                // The two C parameters are joined into one temporary buffer object that lives
                // until the call has ended.
                call.AppendFormat(u"CQuarrMem (p_%s, n_%s)", n, n);
                break;
            case 2: {
                CWString temp, line;
                m_compiler.MakeTempName(temp);
                // SetStruct fills the object from the caller's structure before the call. For an
                // output parameter GetStruct writes it back through the same pointer, the reverse
                // of the order in WriteExternCall.
                head.AppendFormat(u"\r\n    %s %s;\r\n    %s.SetStruct (%s);",
                                  GetTypeClassName(TypeOf(parameter), true, true, scratch), temp.GetText(),
                                  temp.GetText(), n);
                call.Append(temp.GetText());
                if (IsWrittenBack(parameter)) {
                    line.Format(u"    %s.GetStruct (%s);", temp.GetText(), n);
                    AppendLine(post, line);
                }
                break;
            }
            case 3:
                call.AppendFormat(u"CQuarrString (%s)", n);
                break;
            case 4:
                // The declaration passes native classes and structures as pointers, so the wrapper
                // dereferences them; the caller has to supply a valid address.
                call.AppendFormat(u"*%s", n);
                break;
            default:
                call.Append(n);
                break;
        }
    }
    call.Append(u");");
    // The head goes first with the opening brace, so the closing brace may be written only after
    // this call.
    EmitExternCallBody(m_globalSource, method, head, call, post);
    EmitCppLines(m_globalSource, method, 0, u"}");
}
