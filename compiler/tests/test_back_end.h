// A back end for the front end's tests: what a platform plug-in supplies to a compile (documents in a
// document group, a project type with its target-language block, a compile helper, the environment's
// flags, names, folders and condition macros), with a compile helper that records every message.
#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/compile_output.h"
#include "compiler/source_file_info.h"
#include "model/compile/compile_helper.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

// One message as the helper received it.
struct RecordedMessage {
    CPrgElement* element;  // null for the whole compile; may be gone when a pass removed it later
    std::uint64_t elementId;
    std::u16string elementName;
    int kind;
    std::u16string text;
};

// The message that a method with a return type does not return on every path: tests of other passes
// declare such methods without bodies and leave it out.
bool IsMissingReturnValueMessage(const RecordedMessage& message);

// Records and counts every message; answers the target questions with simple deterministic rules.
class CRecordingCompileHelper : public ICompileHelper {
public:
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override;

    bool IsGlobalAttributeSupported(int attributeId) override;
    // 逻辑型 as true/false, 长整数 with "L", 单精度小数 with "f" when it has a point; others unchanged.
    const WCHAR* FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) override;
    bool IsClassAlwaysKept(const CPrgElement* classElement) override;
    bool IsPlatformMarkedClass(const CPrgElement* classElement) override;
    bool IsNameHidden(int namingMode, int nameClass, const WCHAR* name) override { return hideNames; }
    // The name unchanged.
    const WCHAR* MapOutputName(const CPrgElement* element, const WCHAR* outName, const WCHAR* writtenSoFar,
                               bool noParentheses, CWString& out) override;
    // ASCII units kept, every other unit as "u" and four hexadecimal digits; "UnknownName" when empty.
    const WCHAR* MakeAsciiIdentifier(const WCHAR* name, CWString& out) override;
    // Basic types 0 to 9 by a fixed table, template types unsupported; a class name with "." as "::"
    // for a scope and "_" otherwise; a trailing "*" dropped when asked.
    const WCHAR* GetNativeTypeName(int basicTypeId, const WCHAR* className, bool asScope,
                                   const CPrgElement* classElement, bool stripPointer,
                                   CWString& out) override;
    std::int64_t CountCallArguments(const WCHAR* argumentText) override;

    std::vector<RecordedMessage> messages;
    std::set<int> unsupportedAttributes;     // ids IsGlobalAttributeSupported refuses
    std::set<std::u16string> keptClasses;    // class names IsClassAlwaysKept accepts
    std::set<std::u16string> markedClasses;  // class names IsPlatformMarkedClass accepts
    bool hideNames = false;
};

// The target languages the tests compile for.
const TARGET_LANGUAGE_INFO& TestCppLanguage();   // code 3, "::" scope, "//" comments
const TARGET_LANGUAGE_INFO& TestGoLanguage();    // code 4, "." scope, "//" comments
const TARGET_LANGUAGE_INFO& TestJavaLanguage();  // code 1, "." scope, "//" comments

// A project of documents and the environment of its compile; the documents are released with it. Its
// project type adds three attributes ("@测试" with a suffix, "@测试.级别" with the choices 低 and
// 高 on classes, "@测试.原始级别" with the same choices switched off) and the convention names MainLoop
// and AppName.
class CTestProject {
public:
    CTestProject();
    ~CTestProject();
    CTestProject(const CTestProject&) = delete;
    CTestProject& operator=(const CTestProject&) = delete;

    // Adds the document under the stored path, taking over the caller's reference; null (and the
    // document released) when the group refuses it.
    // The group number is the document's module group (0 for the project's own documents).
    CPrgDocData* AddDocument(CPrgDocData* document, const std::u16string& path, std::int64_t groupNumber = 0);
    // A new document of the text kind holding only a package of that name.
    CPrgDocData* NewDocument(const WCHAR* package, const std::u16string& path);
    // The program file read through the model's document loader and added under the stored path; null
    // when it cannot be read.
    CPrgDocData* LoadDocument(const std::filesystem::path& file, const std::u16string& path,
                              std::int64_t groupNumber = 0);
    // The same from a program text in memory; a text that does not read fails the test.
    CPrgDocData* LoadDocumentText(const std::u16string& text, const std::u16string& path);
    void SetConditionMacros(const std::vector<std::u16string>& macros);
    // Compiles from now on as an analysis-only compile does, so that nothing is pruned: tests of the
    // earlier passes see every element they built. The source-information records go to sourceInfo.
    void KeepUnused() { environment.sourceInfoList = &sourceInfo; }
    void SetClassLibraryFolder(const std::u16string& folder);

    // Seeds the output-name registry through environment.helper (the recording helper unless a test sets
    // another) on the first compile (as a back end does before its first compile),
    // resets the output and runs the front end; the recorded messages are kept from compile to compile.
    bool Compile(bool includeExcluded = false);
    // Only the declaration passes, so that what the main passes would change later stays to be seen.
    void RunDeclarationPasses();
    // The texts of the recorded messages, in order.
    std::vector<std::u16string> MessageTexts() const;

    CRecordingCompileHelper helper;
    CSourceFileInfoList sourceInfo;
    CCompileEnvironment environment;
    CPrgDocDataGroup documents;
    CCompileOutput output;
    std::atomic<std::int64_t> abortFlag{0};
    CPrgCompileContext context;

private:
    std::deque<std::u16string> m_texts;  // paths, macros and folders the environment points into
    std::vector<const WCHAR*> m_macroPointers;
    bool m_namesSeeded = false;
};
