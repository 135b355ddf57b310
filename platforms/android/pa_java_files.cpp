// The Java source files of a build: one file per generated class in the folder of its package, the
// import statements asked for by packages, classes and methods, and external Java sources copied in.
#include <cstring>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/hashed_text.h"
#include "compiler/debug_info_object.h"
#include "model/gen_code_writer.h"
#include "model/literal_classify.h"
#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/java_imports.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/pa_compiler.h"
#include "port/os_path.h"
#include "port/wide_crt.h"
#include "system/plugin_file_helpers.h"

namespace {

// Turns the program's documents into Java source files on disk and records where each written line
// came from. GenerateJavaFiles hands over one document at a time; for each, the single package is
// checked, its folder is made and its imports are gathered, and then the top elements are taken in
// order. Classes go through the class generator, and text lines go to the embedded class writer.
// WriteJavaFile uses m_writtenJavaFiles, shared by the whole build, to keep two classes from
// landing on one path. The active Java source folder has to be set before any of this runs.
constexpr WCHAR kImportAttribute[] = u"@java.导入";
constexpr int kInternalErrorPackage = 2;
constexpr WCHAR kMultiDexLibrary[] = u"tools\\mutil-dex.jar";

// A prefix comparison that ignores case, so the folder should end in a backslash to match only at
// a folder boundary. An empty folder contains nothing; without the length test, comparing zero
// characters would match every path.
bool IsInsideFolder(const WCHAR* path, const WCHAR* folder) {
    const std::size_t length = wcslen(folder);
    return length > 0 && _wcsnicmp(path, folder, length) == 0;
}

}  // namespace

// Package "com.abc.app" becomes "com\abc\app\" behind the Java source folder, which must already
// end in a separator because none is put between. The returned pointer belongs to out and lasts
// only while out is left unchanged.
const WCHAR* CPACompiler::MakeJavaPackageFolder(const WCHAR* packageName, CWString& out) const {
    out.Assign(m_activeFolders[kActiveJavaSource].GetText());
    for (const WCHAR* p = packageName; *p; ++p) out.AddChar(*p == u'.' ? u'\\' : *p);
    out.AppendBackslash();
    return out.GetText();
}

// Accepts null, so callers can pass an owner class or package without testing it. A bad name
// discards the whole attribute record, but names accepted earlier from the same value stay in the
// set.
void CPACompiler::AddImportsOfElement(CPrgElement* element, CUniqueStringArray& imports) {
    if (!element) return;
    // Computed once, since every HasName call in the loop takes the same hash.
    const std::uint32_t hash = HashWideText(kImportAttribute);
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        if (!record->HasName(kImportAttribute, hash)) continue;
        CWString value;
        UnquoteTextLiteral(record->GetValue(), static_cast<std::int64_t>(wcslen(record->GetValue())), value);
        for (const std::u16string& item : SplitImportItems(value.GetText())) {
            if (!IsJavaImportName(item)) {
                OutputCatalogueMessage(this, element, kPaMsgImportNameInvalid, item.c_str());
                // Removal moves the next record into slot i, so i steps back and the loop's ++i
                // lands on that record. Because the record is gone, a later collection from the
                // same element does not report it again.
                element->RemoveAttributes(i--, 1);
                break;
            }
            imports.Add(item.c_str());
        }
    }
}

// The class must have compiling data, which the caller checks. False means there is no file to
// write: the class has an alternative output name, is a template base, or produced no lines.
bool CPACompiler::GenerateClassJava(CPrgElement* classElement, const CUniqueStringArray& packageImports,
                                    const WCHAR* packageName, CGenCodeWriter& out) {
    const CPrgElementCompilingData* data = classElement->GetCompilingData();
    if (!data->Extension().altOutName.IsEmpty() || data->IsTemplateBase()) return false;
    CJavaClassGenerator generator(this, classElement, packageImports, packageName);
    generator.GenerateClass(out);
    return out.GetLineCount() > 0;
}

// The folder's text must end in a separator, as the library's relative path is appended directly.
void CPACompiler::AddMultiDexLibrary() {
    CWString path(GetFolder(kBuildFolderPluginData));
    path.Append(kMultiDexLibrary);
    ImportResourceFile(nullptr, u"启用APK分包机制", path.GetText(), kImportJar, u"jar", nullptr, false);
    m_multiDexSupportAdded = true;
}

// Gathers from the inside out: the element, the owner class if it is a method, then the document's
// package. The set passed in is also the return value, so the call can stand inside an expression.
CUniqueStringArray& CPACompiler::CollectImportsOf(CPrgElement* element, CUniqueStringArray& imports) {
    AddImportsOfElement(element, imports);
    if (element->GetKind() == kPrgKindMethod) AddImportsOfElement(element->GetOwnerClass(), imports);
    AddImportsOfElement(element->GetDocPackageElement(), imports);
    return imports;
}

// The abort state is tested before each document and again before each top element.
void CPACompiler::GenerateJavaFiles() {
    for (std::int64_t i = 0; i < m_documents->GetCount() && !IsAborted(); ++i)
        GenerateDocumentJava(m_documents->GetAt(i));
}

// A document must start with its package and hold no second one. An empty document fails the same
// test and is reported with a null element.
void CPACompiler::GenerateDocumentJava(const CPrgDocDataGroupEntry& document) {
    CPrgElementGroup& top = document.data->GetTopGroup();
    CPrgElement* package = top.GetCount() > 0 ? top.GetAt(0) : nullptr;
    // Element 0 is already known to be the package, so the search for another starts at 1;
    // package, class, package fails at index 2.
    bool onePackage = package && package->GetKind() == kPrgKindPackage;
    for (std::int64_t i = 1; onePackage && i < top.GetCount(); ++i)
        onePackage = top.GetAt(i)->GetKind() != kPrgKindPackage;
    if (!onePackage) {
        OutputCatalogueMessage(this, package, kPaMsgInternalError, kInternalErrorPackage);
        return;
    }
    const WCHAR* packageName = OutNameOf(package);
    CUniqueStringArray imports;
    AddImportsOfElement(package, imports);
    CWString packageFolder;
    MakeJavaPackageFolder(packageName, packageFolder);
    if (!CreateFolderTree(packageFolder.GetText())) {
        OutputCatalogueMessage(this, package, kPaMsgCreateFolderFailed, ToOsPathText(packageFolder.GetText()).c_str());
        return;
    }
    // Starts behind the package and returns where the walk goes on. It is handed the import set as
    // well, so the import lines are built only afterwards.
    std::int64_t index = ReadEmbeddedImports(top, 1, imports);
    CWString importLines;
    WriteImportLines(imports, importLines);
    while (index < top.GetCount() && !IsAborted()) {
        CPrgElement* element = top.GetAt(index);
        if (element->GetKind() == kPrgKindTextLine) {
            // The returned index already points at the next element to handle, hence the continue
            // past ++index.
            index = WriteEmbeddedClasses(document, top, index, packageName, packageFolder.GetText(),
                                         importLines.GetText());
            continue;
        }
        // GenerateClassJava reads the compiling data without a null test, so classes lacking it
        // are passed over here.
        if (element->GetKind() == kPrgKindClass && element->GetCompilingData()) {
            CGenCodeWriter code;
            if (GenerateClassJava(element, imports, packageName, code))
                WriteJavaFile(code, OutNameOf(element), packageFolder.GetText(), packageName, document, element);
        }
        ++index;
    }
}

// Returns false when the path is already taken in this build or when writing fails. The map stores
// the class name beside the path so that the message can name both classes.
bool CPACompiler::WriteJavaFile(const CGenCodeWriter& code, const WCHAR* className, const WCHAR* packageFolder,
                                const WCHAR* packageName, const CPrgDocDataGroupEntry& document,
                                CPrgElement* declaringElement) {
    CWString path(packageFolder);
    path.Append(className);
    path.Append(u".java");
    // A second class of this build landing on the same file would silently replace the first one.
    const auto [written, isNew] = m_writtenJavaFiles.try_emplace(path.GetText(), className);
    if (!isNew) {
        OutputCatalogueMessage(this, declaringElement, kPaMsgJavaFileWrittenTwice, className,
                               ToOsPathText(path.GetText()).c_str(), written->second.c_str());
        return false;
    }
    if (code.GetLineCount() > 0) {
        // Sources under the plug-in's data folder are marked as library code in the debug
        // information.
        const bool isLibrary = IsInsideFolder(document.path, GetFolder(kBuildFolderPluginData));
        CResultSourceFileDebugInfo* record =
            GetDebugInfo()->AddResultSourceFile(packageName, path.GetText(), document.path, isLibrary);
        // One entry is added for every output line, in order, so the position of an entry matches
        // the line in the Java file.
        for (std::int64_t line = 0; line < code.GetLineCount(); ++line) {
            const GenCodeLineEntry entry = code.GetEntry(line);
            record->AddLine(static_cast<std::uint64_t>(entry.sourceMark), entry.kind);
        }
    }
    KeepGeneratedFile(path.GetText());
    return WriteGeneratedFile(code.GetText().GetText(), path.GetText(), declaringElement);
}
