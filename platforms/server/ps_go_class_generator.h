// CPSGoClassGenerator: the translation of one checked class of the program model into Go text: names,
// types and literals, expressions, statements and declarations, and the class with its methods, events
// and runtime methods. GoGenerationState is what the generators of one compile share.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "model/compile/compiling_data.h"
#include "model/gen_code_writer.h"
#include "platforms/server/go_path_resolver.h"
#include "platforms/server/server_message_table.h"

class CPrgElement;

// Where the generator registers the Go imports of the file being written.
class IGoImportSink {
public:
    // The "@服务器.导入" imports of the element, of its class when it is a method and of its document's
    // package.
    virtual void AddElementImports(const CPrgElement* element) = 0;
    virtual void AddImport(const WCHAR* path, const WCHAR* alias, const CPrgElement* element) = 0;

protected:
    ~IGoImportSink() = default;
};

// State shared by every class generator of one compile.
struct GoGenerationState {
    ICompileHelper* helper = nullptr;                 // the server compiler: messages and the literal forms
    const IGoPathResolver* paths = nullptr;           // the server compiler: value-file paths
    std::int64_t tempCounter = 1;                     // rs_N, counted per compile from 1
    std::set<std::u16string>* classChecks = nullptr;  // classes the startup init checks; none in release
    IGoImportSink* imports = nullptr;                 // the current file's imports
    std::u16string valueFileFolder;                   // the current package's output folder
    std::u16string documentFolder;                    // the folder relative value-file paths start from
    std::vector<std::u16string> producedFiles;        // value files copied by this compile
    bool releaseBodyRecords = false;                  // a method's body records go once its code is written
};

// Element output names as the front end assigned them (empty when it has none).
const WCHAR* GoOutName(const CPrgElement* element);
// The struct field that holds an event's handler: "Re_" class "_" enclosing method "_" method, generated
// "rX_" prefixes dropped; the method's own output name outside a class.
const WCHAR* GoEventFieldName(const CPrgElement* eventMethod, CWString& out);
// Whether the text needs no parentheses as an operand.
bool IsSimpleGoExpression(const WCHAR* text);
// Appends a token with the blank rule of generated expressions.
void AppendGoToken(CWString& out, const WCHAR* token);
// Whether the block opener belongs at the end of the line just written.
bool ShouldJoinOpener(const CGenCodeWriter& writer, const WCHAR* statementLine, const WCHAR* opener);

class CPSGoClassGenerator {
public:
    CPSGoClassGenerator(GoGenerationState& state, CPrgElement* classElement);
    CPSGoClassGenerator(const CPSGoClassGenerator&) = delete;
    CPSGoClassGenerator& operator=(const CPSGoClassGenerator&) = delete;

    // Names, types and literals.
    const WCHAR* MakeTempName(CWString& out);
    const WCHAR* TypeNameOf(int basicTypeId, CPrgElement* classElement, bool pointer, CWString& out);
    const WCHAR* TypeText(bool pointer, const CDataTypeRef& type, bool qualify, bool fixedSize,
                          CWString& out);
    const WCHAR* ClassTypeName(bool pointer, CPrgElement* classElement, bool qualify, CWString& out);
    const WCHAR* StripOwnPackage(const WCHAR* text, CWString& out) const;
    const WCHAR* StaticMemberName(const CPrgElement* element, CWString& out) const;
    const WCHAR* CheckNumericLiteral(const WCHAR* literal, int basicTypeId, CPrgElement* element,
                                     CWString& out);
    // The same check, the Go text answered without a copy: the literal itself, a constant text or one
    // written into scratch.
    const WCHAR* CheckedLiteralText(const WCHAR* literal, int basicTypeId, CPrgElement* element,
                                    CWString& scratch);
    static int ObjectCreationKind(const CPrgElement* classElement);

    // Expressions.
    void TranslateExpression(CPrgElement* element, CWString& out, bool wrap, bool noPointer);
    void TranslateOperand(CPrgElement* element, CWString& out, bool wrap, bool noPointer);
    void ConvertOperand(CPrgElement* element, CWString& out, bool wrap, const CDataTypeRef& expected);
    void AppendArguments(CPrgElement* element, CWString& out);
    void WrapObjectConversion(CWString& out, const WCHAR* source, const CPrgElement* element,
                              const CDataTypeRef& sourceType);

    // Statements and declarations.
    void GenerateBlock(CPrgElement* element, const WCHAR* lineText, CGenCodeWriter& writer,
                       std::int64_t indent, CGenCodeWriter& fileWriter);
    void GenerateStatementLine(CPrgElement* statement, CGenCodeWriter& writer, std::int64_t indent,
                               CGenCodeWriter& fileWriter);
    void DeclareVariable(CPrgElement* variable, CGenCodeWriter& writer, std::int64_t indent,
                         CGenCodeWriter& fileWriter);
    const WCHAR* DefaultInitialiser(const CPrgElement* variable, CWString& out);
    const WCHAR* EmbedValueFile(CPrgElement* variable, CWString& out);
    bool WriteAttributeAssignments(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent);
    bool HookEvents(CPrgElement* sourceClass, const WCHAR* source, const WCHAR* tag, CWString& out);
    void AutoHookMember(CPrgElement* member, CGenCodeWriter& writer);
    void AutoHookClass(CGenCodeWriter& writer);

    // Classes and methods.
    void GenerateClass(CGenCodeWriter& fileWriter);
    void GenerateMethod(CPrgElement* method, CGenCodeWriter& structWriter, CGenCodeWriter& extraWriter,
                        const WCHAR* classOutName);
    void MethodSignature(const CPrgElement* method, CWString& out);
    void ParameterList(const CPrgElement* method, CWString& out, bool leadingSeparator);
    static void ArgumentList(const CPrgElement* method, CWString& out);

    const CGenCodeWriter& GetSection(int index) const { return m_sections[index]; }

private:
    friend class GoExpressionWriter;

    template <typename... A>
    void Report(CPrgElement* element, int id, const A&... args) {
        ReportServerMessage(MessageSink(), element, id, args...);
    }
    ICompileHelper* MessageSink() const;
    bool IsOwnPackage(const CPrgElement* element) const;
    void WriteKeywordStatement(CPrgElement* statement, int keyword, CWString& out);
    void WriteCountedLoop(CPrgElement* statement, CWString& out);
    void WriteHookStatement(CPrgElement* statement, int keyword, CWString& out);
    void WriteRuntimeMethods(CGenCodeWriter& fileWriter, const WCHAR* outName, bool hasEvents);
    void ResolveBase();
    const WCHAR* ZeroValueStatement(const CPrgElement* method, CWString& out);

    GoGenerationState& m_state;
    CPrgElement* m_class;
    const CPrgElementCompilingData* m_classData;
    CPrgElement* m_package = nullptr;
    std::u16string m_packageName;
    CGenCodeWriter m_sections[4];  // member initialisations, event hookings, attribute assignments, statics
    std::u16string m_baseTypeText;
    std::u16string m_baseFieldName;
    CWString m_discardLeft;
    CWString m_discardRight;
    // The texts of the statement lines being written, one per depth of nested blocks: kept from one
    // statement to the next, so that a line is written into the buffer the last one of its depth grew.
    std::deque<CWString> m_lineTexts;
    std::size_t m_lineDepth = 0;
};
