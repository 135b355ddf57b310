// The test back end: a recording compile helper, two target languages and a project to compile.
#include "compiler/tests/test_back_end.h"

#include <gtest/gtest.h>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "compiler/source_file_info.h"
#include "model/argument_count.h"
#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/forms/prg_doc_storage.h"
#include "model/name_text.h"
#include "model/prg_element.h"
#include "port/os_path.h"

namespace {

// Builds small projects in memory, runs the front end over them and keeps what it reports. A
// CTestProject fills the environment with the helper, a target language, the attribute table and
// the convention names, then lends its own members to the compile context. Documents enter through
// AddDocument, whether built empty, read from a file or read from a text. Macros and the
// class-library folder have to be set before the pass that should see them. Compile seeds the
// output names once and runs the front end; the messages it sends to the helper pile up there
// until a test clears them.
constexpr TARGET_RESERVED_WORD kCppWords[] = {
    {u"class", 0}, {u"int", 0}, {u"new", 0}, {u"this", 0}, {nullptr, 0}};
// Ends with an empty word where the other two lists end with a null pointer, so a reader of these
// lists has to stop at either.
constexpr TARGET_RESERVED_WORD kGoWords[] = {{u"func", 0}, {u"type", 0}, {u"var", 0}, {u"nil", 0}, {u"", 0}};
constexpr TARGET_RESERVED_WORD kJavaWords[] = {{u"class", 0}, {u"final", 0}, {u"null", 0}, {nullptr, 0}};

// Indexed by basic type id, so the order is fixed: 3 gives int32, 5 gives int64 and 9 gives
// string. GetNativeTypeName's upper limit of 9 has to move with the table's length.
constexpr const WCHAR* kNativeTypeNames[] = {u"int8",  u"int16", u"char16", u"int32", u"intptr",
                                             u"int64", u"float", u"double", u"bool",  u"string"};

// The hash is computed from the name here, so a row of the table cannot carry a hash that
// disagrees with its name.
CPrgAttrDef ProjectAttribute(std::uint32_t id, const WCHAR* name, std::uint32_t flags, std::int32_t valueKind,
                             const WCHAR* choices, std::uint64_t reserved1, std::int32_t elementKind) {
    return CPrgAttrDef{.id = id,
                       .name = name,
                       .hash = HashWideText(name),
                       .flags = flags,
                       .description = kEmptyText,
                       .valueKind = valueKind,
                       .valueTypeName = kEmptyText,
                       .reserved1 = reserved1,
                       .choices = choices,
                       .reserved2 = kEmptyText,
                       .reserved3 = 0,
                       .applicabilityTest = nullptr,
                       .elementKind = elementKind,
                       .reserved4 = -1,
                       .userData = 0};
}

// The two levels share their choices, but the second definition's further field turns their mapping
// off, so it takes only numbers; "@测试" is written with a suffix ("@测试.任意") and comes last, as the
// levels would match it too.
const CPrgAttrDef kProjectAttributes[] = {
    ProjectAttribute(0x40000002, u"@测试.级别", 0, 1, u"低\n高", 0, 3),
    ProjectAttribute(0x40000003, u"@测试.原始级别", 0, 1, u"低\n高", 1, 3),
    ProjectAttribute(0x40000001, u"@测试", 0x1, 5, kEmptyText, 0, -1),
    ProjectAttribute(0, kEmptyText, 0, 0, kEmptyText, 0, -1),
};

constexpr NAME_TABLE_ENTRY kConventionNames[] = {{u"MainLoop", HashWideText(u"MainLoop")},
                                                 {u"AppName", HashWideText(u"AppName")}};
// The count is written by hand and must be raised together with the entries above.
constexpr NAME_TABLE kConventionNameTable{2, kConventionNames};

// A null element matches no name, so the class questions answer false for it.
bool HasName(const std::set<std::u16string>& names, const CPrgElement* element) {
    return element && names.count(element->GetName()) > 0;
}

}  // namespace

// The block is a function-local static: it is built on the first call and stays at one address,
// which lets an environment keep a pointer to it.
const TARGET_LANGUAGE_INFO& TestCppLanguage() {
    static const TARGET_LANGUAGE_INFO info{
        kTargetLanguageCpp, kCppWords, {u"::", u"::", u"."}, {u"//", nullptr}};
    return info;
}

const TARGET_LANGUAGE_INFO& TestGoLanguage() {
    static const TARGET_LANGUAGE_INFO info{kTargetLanguageGo, kGoWords, {u".", u"", u"."}, {u"//", nullptr}};
    return info;
}

const TARGET_LANGUAGE_INFO& TestJavaLanguage() {
    static const TARGET_LANGUAGE_INFO info{
        kTargetLanguageJava, kJavaWords, {u".", u".", u"."}, {u"//", nullptr}};
    return info;
}

// Splits the format at "%s" and compares the parts before and after it, so any inserted name
// matches. The format has to contain "%s". The length test keeps the two parts from sharing
// characters: with a format "a%sa", the text "a" would otherwise pass both comparisons.
bool IsMissingReturnValueMessage(const RecordedMessage& message) {
    const std::u16string_view format(GetCompileMessageText(kCompileMsgMissingReturnValue));
    const std::size_t name = format.find(u"%s");
    const std::u16string_view text(message.text);
    return text.size() >= format.size() - 2 && text.starts_with(format.substr(0, name)) &&
           text.ends_with(format.substr(name + 2));
}

std::int64_t CRecordingCompileHelper::OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
    CountMessage(kind);
    // Id and name are copied now because the element may no longer exist when a test reads the
    // record. A null element or text is recorded as 0 or an empty string.
    messages.push_back({element, element ? element->GetId() : 0, element ? element->GetName() : u"", kind,
                        text ? text : u""});
    // The result is the number of messages held, so the first message after a clear returns 1.
    return static_cast<std::int64_t>(messages.size());
}

bool CRecordingCompileHelper::IsGlobalAttributeSupported(int attributeId) {
    return unsupportedAttributes.count(attributeId) == 0;
}

// The result is either out's text or the literal pointer that came in, so the caller must keep
// both alive while using it.
const WCHAR* CRecordingCompileHelper::FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) {
    const std::u16string text = literal ? literal : u"";
    switch (basicTypeId) {
        case 5:
            out.Assign((text + u"L").c_str());
            return out.GetText();
        case 6:
            // "3.5" becomes "3.5f", but "3" stays as it is, since "3f" is not a valid C++ literal.
            if (text.find(u'.') == std::u16string::npos) return literal;
            out.Assign((text + u"f").c_str());
            return out.GetText();
        case 8:
            out.Assign(text == u"真" ? u"true" : u"false");
            return out.GetText();
        default:
            return literal;
    }
}

bool CRecordingCompileHelper::IsClassAlwaysKept(const CPrgElement* classElement) {
    return HasName(keptClasses, classElement);
}

bool CRecordingCompileHelper::IsPlatformMarkedClass(const CPrgElement* classElement) {
    return HasName(markedClasses, classElement);
}

const WCHAR* CRecordingCompileHelper::MapOutputName(const CPrgElement*, const WCHAR* outName, const WCHAR*,
                                                    bool, CWString&) {
    return outName;
}

// A character outside ASCII becomes its code: "a甲" gives "au7532". The name must not be out's own
// text, because out is emptied before the name is read.
const WCHAR* CRecordingCompileHelper::MakeAsciiIdentifier(const WCHAR* name, CWString& out) {
    out.Free();
    for (const WCHAR* p = name; p && *p; ++p) {
        if (*p < 128)
            out.AddChar(*p);
        else
            out.AppendFormat(u"u%04X", static_cast<unsigned>(*p));
    }
    // Reached only for a null or empty name, since each unit read adds at least one character.
    if (out.IsEmpty()) out.Assign(u"UnknownName");
    return out.GetText();
}

const WCHAR* CRecordingCompileHelper::GetNativeTypeName(int basicTypeId, const WCHAR* className, bool asScope,
                                                        const CPrgElement*, bool stripPointer,
                                                        CWString& out) {
    // A negative id means a class, named by className. For basic types the other arguments play no
    // part and out is left untouched.
    if (basicTypeId >= 0) return basicTypeId <= 9 ? kNativeTypeNames[basicTypeId] : nullptr;
    out.Assign(className);
    // "pkg.Cls*" becomes "pkg::Cls*" as a scope and "pkg_Cls*" otherwise; stripping then removes
    // one "*" from the end.
    out.ReplaceAll(u".", asScope ? u"::" : u"_");
    if (stripPointer && out.EndsWithChar(u'*')) out.AssignN(out.GetText(), out.GetLength() - 1);
    return out.GetText();
}

std::int64_t CRecordingCompileHelper::CountCallArguments(const WCHAR* argumentText) {
    return CountParenthesizedItems(argumentText);
}

// The context receives the addresses of three members that are declared before it, so they exist
// when it is built and are destroyed after it. Keep that order in the class.
CTestProject::CTestProject() : context(&abortFlag, &documents, &environment) {
    environment.helper = &helper;
    environment.targetLanguage = &TestCppLanguage();
    // Bits 0x80 and 0x20 are both set here. The value-conversion tests rely on them: the null
    // object converts to text but not to an array.
    environment.targetTraits = 0xB5;
    environment.debugBuild = true;
    environment.projectAttributes = kProjectAttributes;
    environment.conventionNames = &kConventionNameTable;
}

// Members are destroyed in reverse order, so m_texts would go before the documents. Clearing here
// happens while the path texts given to the group still exist.
CTestProject::~CTestProject() { documents.Clear(); }

CPrgDocData* CTestProject::AddDocument(CPrgDocData* document, const std::u16string& path,
                                       std::int64_t groupNumber) {
    CPrgDocDataGroupEntry entry;
    entry.groupNumber = groupNumber;
    entry.data = document;
    // A deque does not move its strings when it grows at the end, so pointers taken from earlier
    // texts stay valid. In a vector, short strings would move with their objects.
    entry.path = m_texts.emplace_back(path).c_str();
    entry.index = documents.GetCount();
    const bool added = documents.AddEntry(entry, true);
    document->Release();  // the group holds the document now, when it took it
    // The caller gets a pointer without a reference of its own; the group keeps the document
    // alive.
    return added ? document : nullptr;
}

CPrgDocData* CTestProject::NewDocument(const WCHAR* package, const std::u16string& path) {
    auto* document = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup& top = document->GetTopGroup();
    // Afterwards the package at index 0 is the only top element, and the tests reach it through
    // GetAt(0).
    top.RemoveElements(1, 1);  // the empty class of a new document
    top.GetAt(0)->SetName(package);
    return AddDocument(document, path);
}

CPrgDocData* CTestProject::LoadDocument(const std::filesystem::path& file, const std::u16string& path,
                                        std::int64_t groupNumber) {
    CPrgDocData* document = nullptr;
    // Unlike LoadDocumentText, a failure here is reported only by the null result, so the caller
    // has to check it.
    if (!LoadPrgDocDataFromFile(FromOsPath(file.string()).c_str(), nullptr, &document)) return nullptr;
    return AddDocument(document, path, groupNumber);
}

CPrgDocData* CTestProject::LoadDocumentText(const std::u16string& text, const std::u16string& path) {
    auto* document = new CPrgDocData(kPrgDocKindText);
    CWString report;
    // A new document already has a package and a class, as NewDocument shows; the text is to
    // supply its own elements.
    document->Clear();
    if (!document->LoadFromSourceText(text.c_str(), &report)) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with a
        // null document.
        ADD_FAILURE() << "the program text does not read: "
                      << testing::PrintToString(std::u16string(report.GetText()));
        // No group has taken the document yet, so the reference from new is given up here.
        document->Release();
        return nullptr;
    }
    document->RenumberLines();
    return AddDocument(document, path);
}

void CTestProject::SetConditionMacros(const std::vector<std::u16string>& macros) {
    m_macroPointers.clear();
    for (const std::u16string& macro : macros) m_macroPointers.push_back(m_texts.emplace_back(macro).c_str());
    environment.conditionMacroCount = static_cast<std::int64_t>(m_macroPointers.size());
    // Taken after the loop, because push_back may move the pointer array. A second call replaces
    // the macros, while the old texts remain in m_texts.
    environment.conditionMacros = m_macroPointers.data();
}

void CTestProject::SetClassLibraryFolder(const std::u16string& folder) {
    environment.folders[kCompileFolderClassLibrary] = m_texts.emplace_back(folder).c_str();
}

void CTestProject::RunDeclarationPasses() {
    // Starts the context afresh, so the method can be called again. Unlike Compile, it neither
    // seeds the output names nor resets the output.
    context.Reset();
    CSourceFileCopies copies;
    context.RunDeclarationPasses(copies);
}

std::vector<std::u16string> CTestProject::MessageTexts() const {
    std::vector<std::u16string> texts;
    for (const RecordedMessage& m : helper.messages) texts.push_back(m.text);
    return texts;
}

bool CTestProject::Compile(bool includeExcluded) {
    // Init gets the helper, language and naming options of the first compile only, so a test that
    // changes them must do so before that call.
    if (!m_namesSeeded) {
        context.outNames.Init(environment.helper, environment.targetLanguage, environment.namingOptions,
                              nullptr);
        m_namesSeeded = true;
    }
    output.Reset();
    return CompilePrograms(context, includeExcluded, output);
}
