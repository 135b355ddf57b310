// CClassGenContext: one class of a program carried through the C++ generators: the class and its
// package, the writers of its package, the declaration sections that become the class in its header
// and the definition sections that become its special member functions in the package's source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "model/gen_code_writer.h"

class CPWCompiler;
class CPrgElement;
class CPrgElementGroup;
class CAttrCompilingData;
class CPrgElementCompilingData;
struct CDataTypeRef;
struct CPrgDocDataGroupEntry;

// The embedded-text writers of one run of text lines: where lines outside and inside the "<global>"
// and "<include>" blocks go.
struct EmbeddedTextWriters {
    CGenCodeWriter* namespaceSource;
    CGenCodeWriter* namespaceHeader;
    CGenCodeWriter* globalSource;
    CGenCodeWriter* globalHeader;
};

// The text's lines as text lines at the end of the group: cut at line feeds, a carriage return before a
// line feed dropped; a last piece without line feed is a line too, a final line feed adds none.
void AddTextLines(CPrgElementGroup& group, const WCHAR* text);

inline constexpr int kDeclSectionCount = 6;
inline constexpr int kDefSectionCount = 12;

class CClassGenContext {
public:
    CClassGenContext(const CPrgDocDataGroupEntry& document, CPWCompiler& compiler, CPrgElement* classElement,
                     const WCHAR* sourceFolder, const WCHAR* namespaceName, CGenCodeWriter& globalSource,
                     CGenCodeWriter& globalHeader, CGenCodeWriter& staticData, CPrgElement* interfaceClass);
    CClassGenContext(const CClassGenContext&) = delete;
    CClassGenContext& operator=(const CClassGenContext&) = delete;

    // The whole class: its members, its special member functions into source and its header file.
    void GenerateClass(CGenCodeWriter& source);

    // The layout code of a laid-out window container (container_layout.cpp): the design size, the
    // controls created parents first with their settings, and the event hooks.
    void GenerateContainerLayout();

    // Attribute settings and event hooks (attribute_settings.cpp). mode 0 writes every setting, 1 those
    // that may be made before the object's window exists, 2 the others.
    void GenerateAttributeSettings(CPrgElement* element, CGenCodeWriter& target, std::int64_t indent, int mode);
    void HookOwnEvents(CGenCodeWriter& target);
    void HookMemberEvents(CPrgElement* member, CGenCodeWriter& target);
    // The calls attaching this class's receiver methods to the events of an object of the source class;
    // objectText empty for the class itself, tagText null for detaching. True when text was written.
    bool WriteEventHooks(const CPrgElement* sourceClass, const WCHAR* objectText, const WCHAR* tagText, CWString& out);

    // Members and methods (member_writer.cpp, method_writer.cpp).
    void GenerateMemberVariable(CPrgElement* member);
    void GenerateMethod(CPrgElement* method);
    // The C declaration of a function a library implements, or its pointer type when it is loaded at run
    // time; the method's output name when name is empty.
    void FormatExternFunctionDecl(const CPrgElement* method, CWString& out, const WCHAR* name, const WCHAR* convention);
    // The statements around the call of such a function: the code before, the call, the code after.
    void EmitExternCallBody(CGenCodeWriter& writer, const CPrgElement* method, const CWString& pre,
                            const CWString& call, const CWString& post);

    // Statements (statement_writer.cpp): a method's or statement's block, one statement, one local
    // constant or variable.
    void GenerateBlock(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent);
    void GenerateStatement(CPrgElement* statement, CGenCodeWriter& writer, std::int64_t indent);
    void GenerateLocalDeclaration(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent);

    // Expressions (expression_translator.cpp). autoParen parenthesises an operand whose text needs it;
    // memberContext says that a member access follows the value.
    void TranslateExpression(CPrgElement* node, CWString& out, bool autoParen, bool memberContext);
    // "(" operands ")"; nothing for a jump keyword without operands.
    void AppendArgumentList(CPrgElement* node, CWString& out);
    // A constant of a basic type other than text written as its value; false when nothing was written.
    bool TryInlineConstant(CWString& out, const CPrgElement* element);
    // The C++ text of a constant's or variable's initial value; empty without one.
    const WCHAR* GetInitialValueText(const CPrgElement* element, bool forceSuffix, CWString& buffer);
    // The message against the statement that holds the node.
    void ReportAtStatement(CPrgElement* node, int id, const WCHAR* text);

    // A basic type's C++ name or a class's output name (scoped from this class, or from the top with
    // fullScope).
    const WCHAR* TypeText(const CDataTypeRef& type, bool fullScope, CWString& out);

    // The C++ name of a class type: the alternative output name when preferred and present, else the
    // output name after its package's ("::"-joined) unless the package is this class's and
    // alwaysQualified is clear. 279 with 4 and the empty text for a type without a class.
    const WCHAR* GetTypeClassName(const CDataTypeRef& type, bool preferAlternative, bool alwaysQualified,
                                  CWString& out);
    // A member's output name, after its class's qualified name and "::" when it belongs to another class.
    const WCHAR* GetMemberRefName(const CPrgElement* member, CWString& out);
    // The method's C++ parameters without parentheses: per parameter its prefix text, type, suffix text,
    // "&" when passed by reference, a blank and its output name; ", " between them.
    const WCHAR* BuildParamList(const CPrgElement* method, CWString& out);

    CGenCodeWriter& DeclSection(int index) { return m_declSections[index]; }
    CGenCodeWriter& DefSection(int index) { return m_defSections[index]; }
    CPrgElement* GetClass() const { return m_class; }

private:
    // Constants, variables, methods and embedded lines of the class, in order.
    void GenerateMembers();
    // The static receiver functions of the receiver set into DeclSection 3 (attribute_settings.cpp).
    void WriteEventReceivers();
    const WCHAR* SettingPath(const CAttrCompilingData& setting, const WCHAR* root, CWString& out);

    // Methods (method_writer.cpp).
    // The return type's C++ text with "&" for a returned reference; "void" for none.
    const WCHAR* ReturnTypeText(const CPrgElement* method, bool fullScope, CWString& out);
    void WriteExternCall(CPrgElement* method, const std::u16string& convention);
    void WriteDllExportWrapper(CPrgElement* method, const std::u16string& convention);
    // Events (event_writer.cpp): the attach method of an event, returning its receiver member's name,
    // and the event method's body that calls the receiver.
    std::u16string WriteEventAttachMethod(CPrgElement* method);
    void WriteEventBody(CPrgElement* method, const std::u16string& receiver);
    // The static forwarder of a component-interface method and the method's copy in the interface class
    // (interface_forwarder.cpp).
    void WriteInterfaceForwarder(CPrgElement* method);
    // The DLL side of a component-interface event: the static attach forwarder, the event's copy in the
    // interface class and its "_event_forward" function in the interface texts (interface_forwarder.cpp).
    void WriteEventForwarder(CPrgElement* method);

    // Members (member_writer.cpp).
    void WriteMemberStreamLines(CPrgElement* member, const CWString& typeText);
    void WriteMemberInitialisation(CPrgElement* member, const CWString& definition, const CWString& typeText);

    // Statements (statement_writer.cpp).
    void TranslateStatementKeyword(CPrgElement* node, int keyword, CWString& out);
    void AppendCountedLoopHead(CPrgElement* node, CWString& out);
    void AppendEventAttachment(CPrgElement* node, bool attach, CWString& out);
    void AppendDefaultInitialisation(const CDataTypeRef& type, const WCHAR* name, CWString& text);
    // The lines, or with once the lines behind a guard that lets them run only the first time.
    void EmitOnce(CGenCodeWriter& writer, const CPrgElement* element, std::int64_t indent,
                  const CGenCodeWriter& lines, bool once);
    void ReadSuffixAttribute(std::u16string& constructorSuffix, std::u16string& baseList) const;
    void AppendInterfaceBlock(const std::u16string& includeText, const std::u16string& exportText);

    // Class body (class_body_writer.cpp).
    void WriteClassBody(CGenCodeWriter& source, bool& emptyClass, const std::u16string& constructorSuffix,
                        std::u16string& includeText);
    bool MayWriteStreamCode();
    void WriteComponentCreator(std::u16string& includeText);
    void WriteStaticInitialiser(CGenCodeWriter& source);
    void WriteConstruction(CGenCodeWriter& source, const std::u16string& constructorSuffix);
    void WriteComparisonAndCopy(CGenCodeWriter& source, bool& emptyClass, std::u16string& includeText);
    void WriteComponentCompareAndCopy(std::u16string& includeText);
    void WriteDestructor(CGenCodeWriter& source);
    void WriteContainerHooks(CGenCodeWriter& source, int section);
    void WriteStreamMethod(CGenCodeWriter& source, int section);
    std::u16string RegisterExport(const WCHAR* functionType, const std::u16string& name);

    // Class header (class_header_writer.cpp).
    void WriteClassHeader(bool emptyClass, CGenCodeWriter& source, const std::u16string& baseList);
    std::u16string MakeHeaderGuard() const;
    std::u16string MakeClassHead(const std::u16string& baseList);
    std::u16string FirstBaseName();
    int ReadPacking();
    void WriteDeclSections(CGenCodeWriter& header);
    void WriteStructure(CGenCodeWriter& header, CGenCodeWriter& source, int packing);
    bool AddStructureMember(CPrgElement* member, CGenCodeWriter& header, CWString& getCode, CWString& setCode);

    const CPrgDocDataGroupEntry& m_document;
    CPWCompiler& m_compiler;
    CPrgElement* m_class;
    CPrgElementCompilingData* m_classData;
    std::u16string m_className;
    CPrgElement* m_package;
    std::u16string m_namespace;
    std::u16string m_sourceFolder;
    CPrgElement* m_interfaceClass;
    CGenCodeWriter& m_globalSource;
    CGenCodeWriter& m_globalHeader;
    CGenCodeWriter& m_staticData;
    std::u16string m_eventPointerName;  // set by the event generator once a class needs it
    std::vector<CPrgElement*> m_receivers;  // the receiver methods WriteEventReceivers writes functions for
    // The texts the interface class receives as one embedded block: inside its "<include>" block and after.
    std::u16string m_interfaceHeaderText;
    std::u16string m_interfaceSourceText;
    CGenCodeWriter m_declSections[kDeclSectionCount];
    CGenCodeWriter m_defSections[kDefSectionCount];
};
