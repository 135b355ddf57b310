// CJavaClassGenerator: the Java text of one generated class of the program, from its package line to its
// closing brace, with a line map naming the program element of every line. The parts live in one file
// each: names and types (java_gen_names.cpp), expressions (java_gen_expressions.cpp), statements
// (java_gen_statements.cpp), declarations (java_gen_declarations.cpp), events (java_gen_events.cpp) and
// the class with its methods (java_gen_class.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "model/compile/compiling_data.h"
#include "model/gen_code_writer.h"

class CAndroidWinControl;
class CPACompiler;
class CPrgElement;

// The sections of a class, in the order they are placed after its head.
enum JavaClassSection : int {
    kSectionConstructors = 0,
    kSectionMembers,
    kSectionStaticProperties,  // placed in "static { }"
    kSectionProperties,        // placed in "{ }"
    kSectionEventHookups,      // placed in "{ }"
    kSectionLayoutBinding,
    kJavaSectionCount
};

// ", " before each parameter's output name (", a, b"); empty without parameters.
const WCHAR* GetArgNameList(const CPrgElement* method, CWString& buffer);
// The Java spelling of a declared value of the basic type: "true"/"false" for boolean, "f" after a float
// with a point, "L" after an integer past 32 bits, a cast before byte, short and char values.
const WCHAR* FormatJavaLiteral(const WCHAR* text, int basicType, CWString& buffer);

// The names of an event's dispatch declarations.
struct JavaEventNames {
    CWString interfaceName;  // "re_" + event
    CWString fieldName;      // "rd_" + event
    CWString setterName;     // "rl_" + class + "_" + event
};
JavaEventNames MakeEventNames(const CPrgElement* eventMethod);

class CJavaClassGenerator {
public:
    CJavaClassGenerator(CPACompiler* compiler, CPrgElement* classElement, const CUniqueStringArray& packageImports,
                        const WCHAR* packageName);
    ~CJavaClassGenerator();
    CJavaClassGenerator(const CJavaClassGenerator&) = delete;
    CJavaClassGenerator& operator=(const CJavaClassGenerator&) = delete;

    // The whole class into the empty writer.
    void GenerateClass(CGenCodeWriter& out);
    const CUniqueStringArray& GetImports() const { return m_imports; }

    // Names and types.
    const WCHAR* GetTypeText(const CDataTypeRef& type, bool registerImports, CWString& buffer);
    const WCHAR* GetClassRef(const CPrgElement* cls, bool registerImports, CWString& buffer);
    const WCHAR* GetStaticMemberRef(const CPrgElement* member, CWString& buffer);
    const WCHAR* GetParamDeclList(const CPrgElement* method, CWString& buffer);

    // Declarations: a member or local constant or variable; the property statements of an element's
    // attributes.
    void WriteVariable(CPrgElement* element, CGenCodeWriter* writer, std::int64_t indent);
    void WritePropertyAttributes(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent);

    // Events: connections of a variable's and of the class's own events.
    void WriteVarEventHookups(CPrgElement* variable, CGenCodeWriter& writer, std::int64_t indent);
    void WriteClassEventHookups(CGenCodeWriter& writer, std::int64_t indent);
    // The listener-setter calls that connect the events of an object (the object itself for an empty
    // name) to this class's receivers; without a tag they disconnect. False when no receiver matched.
    bool BuildEventConnections(const CPrgElement* objectClass, const WCHAR* objectName, const WCHAR* tag,
                               CWString& out);

    // Statements and expressions.
    void WriteBlock(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent);
    void WriteStatement(CPrgElement* statement, CGenCodeWriter& writer, std::int64_t indent);
    void GenerateExpression(CPrgElement* element, CWString& out, bool asOperand);
    void WriteArgumentList(CPrgElement* element, CWString& out);

    CGenCodeWriter& Section(JavaClassSection section) { return m_sections[section]; }

private:
    friend class JavaExpressionWriter;

    void WriteConstructor();
    void WriteMembers();
    void WriteMethod(CPrgElement* method);
    void WriteEventDispatch(CPrgElement* method, CGenCodeWriter& writer);
    // The layout files of a window or layout view and its method that inflates the layout and binds
    // every designed control; for any other class the class's event hook-ups and property statements
    // (java_gen_layout.cpp).
    void GenerateLayoutBinding();
    std::u16string ResourceReference(const std::u16string& kind, const std::u16string& name) const;
    void WriteBindingLines(const CAndroidWinControl& control, bool activity, CGenCodeWriter& writer);
    void WriteHead(CGenCodeWriter& out, CWString suffix, const CWString& prefix);
    void PlaceSections(CGenCodeWriter& out);
    void WriteMultiDexSupport(CGenCodeWriter& out);
    bool WindowComponentInitialiser(CPrgElement* variable, const CPrgElement* cls, CWString& line);
    void WriteCommand(CPrgElement* statement, int keyword, CWString& out);
    void WriteCountedLoop(CPrgElement* statement, CWString& out);
    void WriteHookStatement(CPrgElement* statement, int keyword, CWString& out);

    CPACompiler* m_compiler;
    CPrgElement* m_class;
    const WCHAR* m_packageName;
    CUniqueStringArray m_imports;
    CGenCodeWriter m_sections[kJavaSectionCount];
    std::vector<std::unique_ptr<CGenCodeWriter>> m_methodWriters;
    CWString m_baseName;
};
