// The class-level driver of the C++ generator: the context of one class, the walk over its members,
// the suffix attribute and the embedded block of a class exported to a component DLL.
#include "platforms/windows/cppgen/class_gen_context.h"

#include <string>
#include <string_view>

#include "base/prg_element_kind.h"
#include "compiler/type_helpers.h"
#include "model/compile/compiling_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_orderings.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/win_attribute_table.h"

// "a\r\n\r\nb" gives three lines: "a", an empty one and "b". A null text is treated as empty and
// adds none.
void AddTextLines(CPrgElementGroup& group, const WCHAR* text) {
    const std::u16string_view all(text ? text : u"");
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(u'\n', start);
        const std::size_t next = end == std::u16string_view::npos ? all.size() : end + 1;
        if (end == std::u16string_view::npos) end = all.size();
        // The carriage return is dropped only when a line feed was found, which end < all.size()
        // shows; a last piece "a\r" keeps it. The test against start avoids looking before the
        // current line.
        if (end > start && all[end - 1] == u'\r' && end < all.size()) --end;
        // The copy supplies the terminating null that a view into the middle of the text lacks.
        group.AppendTextLine(std::u16string(all.substr(start, end - start)).c_str());
        start = next;
    }
}

// Members are initialised in the order the header declares them, so m_classData must stay declared
// before m_className, which reads it. Without compiling data the class name is empty. The
// document, compiler and three writers are held by reference and must outlive the context. The
// folder and namespace become strings and must not be null.
CClassGenContext::CClassGenContext(const CPrgDocDataGroupEntry& document, CPWCompiler& compiler,
                                   CPrgElement* classElement, const WCHAR* sourceFolder,
                                   const WCHAR* namespaceName, CGenCodeWriter& globalSource,
                                   CGenCodeWriter& globalHeader, CGenCodeWriter& staticData,
                                   CPrgElement* interfaceClass)
    : m_document(document),
      m_compiler(compiler),
      m_class(classElement),
      m_classData(classElement->GetCompilingData()),
      m_className(m_classData ? m_classData->Declaration().outName.GetText() : u""),
      m_package(classElement->GetDocPackageElement()),
      m_namespace(namespaceName),
      m_sourceFolder(sourceFolder),
      m_interfaceClass(interfaceClass),
      m_globalSource(globalSource),
      m_globalHeader(globalHeader),
      m_staticData(staticData) {}

// The order matters: the members fill the sections, the body turns the definition sections into
// functions and adds their declarations to declaration section 1, and only then can the header be
// written. An abort after any of the checked steps leaves before the header.
void CClassGenContext::GenerateClass(CGenCodeWriter& source) {
    if (m_classData && m_classData->Declaration().aliasCategory == kAliasCategoryProgramNative) {
        OutputCatalogueMessage(&m_compiler, m_class, kPwMsgNativeClassUnsupported);
        return;
    }
    m_interfaceHeaderText.clear();
    m_interfaceSourceText.clear();
    GenerateMembers();
    if (m_compiler.IsAborted()) return;
    WriteEventReceivers();
    if (m_compiler.IsAborted()) return;
    std::u16string constructorSuffix, baseList;
    ReadSuffixAttribute(constructorSuffix, baseList);
    bool emptyClass = true;
    // The member generators may already have put text into m_interfaceHeaderText; the body appends
    // to it.
    WriteClassBody(source, emptyClass, constructorSuffix, m_interfaceHeaderText);
    if (m_compiler.IsAborted()) return;
    WriteClassHeader(emptyClass, source, baseList);
    if (m_interfaceClass && (!m_interfaceHeaderText.empty() || !m_interfaceSourceText.empty()))
        AppendInterfaceBlock(m_interfaceHeaderText, m_interfaceSourceText);
    else if (m_interfaceClass)
        m_interfaceClass->ReleaseEmptyChildGroup(1);
}

void CClassGenContext::GenerateMembers() {
    CPrgElementGroup* members = m_class->GetChildGroupIfAny(1);
    CGenCodeWriter includedLines;
    // Lines outside the special blocks go to definition section 11, and "<include>" lines to a
    // local writer; the global blocks go straight to the package's writers.
    const EmbeddedTextWriters writers{&m_defSections[11], &includedLines, &m_globalSource, &m_globalHeader};
    // The loop has no step of its own. A text line starts a run handled as a whole, and
    // RouteEmbeddedLines returns the index at which to go on; other members advance by one below.
    for (std::int64_t i = 0; members && i < members->GetCount() && !m_compiler.IsAborted();) {
        CPrgElement* member = members->GetAt(i);
        const int kind = member->GetKind();
        if (kind == kPrgKindTextLine) {
            i = m_compiler.RouteEmbeddedLines(m_sourceFolder.c_str(), *members, i, writers);
            continue;
        }
        if (kind == kPrgKindConstant || kind == kPrgKindVariable)
            GenerateMemberVariable(member);
        else if (kind == kPrgKindMethod)
            GenerateMethod(member);
        ++i;
    }
    // Added only after the walk, so the included lines stand behind whatever the member generators
    // put into this section.
    m_declSections[0].AppendWriter(includedLines, 0);
}

// One attribute serves two purposes, and at most one output is set. "@ m_size (0)" gives the
// constructor suffix "m_size (0)", while "IFirst" becomes the base list. The output not chosen
// keeps the caller's value.
void CClassGenContext::ReadSuffixAttribute(std::u16string& constructorSuffix, std::u16string& baseList) const {
    const std::u16string trimmed = TrimmedAttributeText(m_class, kWinAttrSuffixText);
    if (trimmed.empty() || trimmed[0] != u'@') {
        baseList = trimmed;
        return;
    }
    std::size_t start = 1;
    while (start < trimmed.size() && trimmed[start] <= u' ') ++start;
    // A lone "@" leaves start equal to the length, for which substr returns an empty text, so
    // there is no suffix.
    constructorSuffix = trimmed.substr(start);
}

// Wraps the texts as embedded source lines of the interface class. The include text sits in its
// own "<include>" block, left out when empty; the export text follows outside it. The caller makes
// sure that there is an interface class.
void CClassGenContext::AppendInterfaceBlock(const std::u16string& includeText, const std::u16string& exportText) {
    CPrgElementGroup& members = *m_interfaceClass->GetChildGroup(1);
    members.AppendTextLine(u"@begin");
    if (!includeText.empty()) {
        members.AppendTextLine(u"<include>");
        AddTextLines(members, includeText.c_str());
        members.AppendTextLine(u"</include>");
    }
    AddTextLines(members, exportText.c_str());
    members.AppendTextLine(u"@end");
}

const WCHAR* CClassGenContext::GetTypeClassName(const CDataTypeRef& type, bool preferAlternative,
                                                bool alwaysQualified, CWString& out) {
    out.Free();
    const CPrgElement* cls = type.classElement;
    if (!cls) {
        // The error is reported against the class being generated, and the caller still gets a
        // usable empty text.
        OutputCatalogueMessage(&m_compiler, m_class, kPwMsgInternalError, 4);
        return out.GetText();
    }
    CWString scoped;
    // Passing no current class is how alwaysQualified is carried out: there is then no package to
    // compare with, so the name is not shortened. The returned pointer belongs to out and lasts
    // only as long as that buffer is unchanged.
    out.Assign(GetScopedOutName(cls, alwaysQualified ? nullptr : m_class, u"::", preferAlternative, scoped));
    return out.GetText();
}

const WCHAR* CClassGenContext::GetMemberRefName(const CPrgElement* member, CWString& out) {
    const CPrgElementCompilingData* data = member->GetCompilingData();
    const CPrgElement* owner = member->GetOwnerClass();
    // A member without an owner class is treated like one of this class and gets its bare output
    // name. A member count of a class Other becomes "Other::count".
    if (!owner || owner == m_class) {
        out.Assign(data ? data->Declaration().outName.GetText() : kEmptyText);
        return out.GetText();
    }
    CWString scoped;
    out.Assign(GetScopedOutName(owner, m_class, u"::", false, scoped));
    out.Append(u"::");
    out.Append(data ? data->Declaration().outName.GetText() : kEmptyText);
    return out.GetText();
}

const WCHAR* CClassGenContext::BuildParamList(const CPrgElement* method, CWString& out) {
    out.Free();
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement* parameter = parameters->GetAt(i);
        const CPrgElementCompilingData* data = parameter->GetCompilingData();
        // A skipped parameter leaves no stray separator, because the comma depends on out already
        // holding text and not on the index.
        if (!data) continue;
        if (!out.IsEmpty()) out.Append(u", ");
        // One buffer serves the prefix, type and suffix in turn, so each must be appended before
        // the next call overwrites it. No blank is put between these parts: a prefix "const " has
        // to bring its own, giving "const CFoo& a" for a CFoo passed by reference as a.
        CWString text;
        parameter->GetAttributeValueText(kWinAttrPrefixText.text, kWinAttrPrefixText.hash, text);
        out.Append(text.GetText());
        out.Append(TypeText(data->dataType, false, text));
        parameter->GetAttributeValueText(kWinAttrSuffixText.text, kWinAttrSuffixText.hash, text);
        out.Append(text.GetText());
        if (IsPassedByReference(parameter)) out.AddChar(u'&');
        out.AddChar(u' ');
        out.Append(data->Declaration().outName.GetText());
    }
    return out.GetText();
}
