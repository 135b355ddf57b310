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

    // The layout code of a laid-out window container, the attribute settings and the event hooks of
    // the class itself: they come with the later stages of the generator and write nothing yet.
    void GenerateContainerLayout() {}
    void GenerateAttributeSettings(CGenCodeWriter&, std::int64_t, int) {}
    void HookOwnEvents(CGenCodeWriter&) {}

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
    void GenerateMembers();
    // Receiver functions of the receiver set; they come with the event generator.
    void WriteEventReceivers() {}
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
    CGenCodeWriter m_declSections[kDeclSectionCount];
    CGenCodeWriter m_defSections[kDefSectionCount];
};
