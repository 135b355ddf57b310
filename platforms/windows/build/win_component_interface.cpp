// The interface program of a component DLL: per exported package a program document holding copies of
// the package and its exported classes (the first also the loader that reaches the DLL and a class that
// unloads it), written beside the DLL in the component or structured form; the DLL's own table of
// functions and class sizes; and the module definition and install-package parameter files that describe
// the interface as a module.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/attr_table.h"
#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/output_stream.h"
#include "base/prg_element_kind.h"
#include "base/safe_file_save.h"
#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "compiler/attribute_checks.h"
#include "compiler/type_helpers.h"
#include "model/compile/compiling_data.h"
#include "model/forms/prg_doc_storage.h"
#include "model/literal_text.h"
#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_package_pass.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "system/plugin_file_helpers.h"

namespace {

constexpr WCHAR kToComponentAttribute[] = u"@输出到部件";
constexpr WCHAR kAttachedFilesAttribute[] = u"@视窗.附属文件";
constexpr WCHAR kDefaultModuleName[] = u"Quarr应用程序";
constexpr WCHAR kUnloadComment[] =
    u"调用此方法后,本部件DLL如果已载入将被卸载,以支持对其文件进行热更新.\r\n"
    u"注意调用前需要停止其它线程中对本部件DLL接口的访问.";

std::uint32_t Flags2(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data ? data->flags2 : 0;
}

// The element's attribute records of that name removed.
void RemoveAttributesNamed(CPrgElement* element, const WCHAR* name) {
    for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0; --i)
        if (std::u16string_view(element->GetAttributeAt(i)->GetName()) == name)
            element->RemoveAttributes(i, 1);
}

// "true" or "false" set on the element as its only "@输出到部件".
void SetToComponent(CPrgElement* element, const WCHAR* value) {
    RemoveAttributesNamed(element, kToComponentAttribute);
    element->AddAttribute(kToComponentAttribute, value);
}

// The text of choice n of an attribute's choice list (its lines trimmed, empty ones dropped); empty when
// there is no such choice.
std::u16string ChoiceText(const WCHAR* choices, std::int64_t n) {
    CMTextArray lines;
    SplitText(choices, lines, u"\r\n", true, true);
    return n >= 0 && n < lines.GetCount() ? std::u16string(lines.GetAt(n)) : std::u16string();
}

// A text of decimal digits (an optional minus first) as a number; false for anything else.
bool ReadSmallInteger(std::u16string_view text, std::int64_t& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

std::u16string Trimmed(std::u16string_view text) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return std::u16string(text);
}

// The class's name in programs: its package's name, "." and its own.
std::u16string ProgramClassName(const CPrgElement* cls) {
    const CPrgElement* package = cls->GetDocPackageElement();
    return (package ? std::u16string(package->GetName()) + u"." : std::u16string()) + cls->GetName();
}

// The DLL as the loader names it: the relative folder, a backslash and the file name.
std::u16string LoaderDllPath(const CWinBuildSettings& settings) {
    const std::u16string name = GetFileNamePart(settings.outputFile.GetText());
    const std::u16string folder = settings.comDllRelativeFolder.GetText();
    return folder.empty() ? name : folder + u"\\" + name;
}

// The text with every loader name of an earlier build ("gcf_" + name + "_" + hexadecimal seconds, the
// part before the seconds as in loader) replaced by loader.
std::u16string WithLoaderName(std::u16string text, const std::u16string& loader) {
    const std::u16string stem = loader.substr(0, loader.rfind(u'_') + 1);
    for (std::size_t at = text.find(stem); at != std::u16string::npos;
         at = text.find(stem, at + loader.size())) {
        std::size_t end = at + stem.size();
        while (end < text.size() &&
               ((text[end] >= u'0' && text[end] <= u'9') || (text[end] >= u'A' && text[end] <= u'F')))
            ++end;
        text.replace(at, end - at, loader);
    }
    return text;
}

// The text form of the program a stored form's document stands for: a component program's tree is only
// the interface, so it is the full program it carries.
bool ReadStoredText(CPrgDocData& stored, CWString& text) {
    if (stored.GetKind() != kPrgDocKindComponent) {
        stored.WriteSourceText(text);
        return true;
    }
    CPrgDocData* program = nullptr;
    if (!stored.UnpackComponentProgram(&program) || !program) return false;
    program->WriteSourceText(text);
    program->Release();
    return true;
}

// Whether the file already holds the document that bytes (its stored form of the file's kind) read back
// as, its loader name aside: a build that changed nothing else leaves the file, and its time, alone. The
// stored forms are enciphered afresh on every write and a component program reads back as the program it
// carries, so both sides are compared as read back. The loader name of the earlier build serves the
// programs that use the interface as well.
bool HoldsSameDocument(const std::u16string& path, const CMMem& bytes, const std::u16string& loader) {
    if (!PathExists(path.c_str())) return false;
    CPrgDocData* existing = nullptr;
    if (!LoadPrgDocDataFromFile(path.c_str(), nullptr, &existing, nullptr) || !existing) return false;
    CWString before, after;
    existing->WriteSourceText(before);
    existing->Release();
    auto* written = new CPrgDocData(GetPrgDocKindOfPath(path.c_str()));
    const bool read = written->LoadFromMemory(bytes.GetData(), bytes.GetSize()) && ReadStoredText(*written, after);
    written->Release();
    return read && WithLoaderName(before.GetText(), loader) == std::u16string_view(after.GetText());
}

// The interface files written unless every one is unchanged; the path of the first that could not be
// written, else empty.
std::u16string WriteInterfaceFiles(const std::vector<WinPackagePass::InterfaceWrite>& writes) {
    if (std::all_of(writes.begin(), writes.end(), [](const auto& write) { return write.unchanged; })) return {};
    for (const auto& write : writes)
        if (!SaveBytesToFileSafely(write.path.c_str(), write.bytes.GetData(), write.bytes.GetSize()))
            return write.path;
    return {};
}

// The table's text into the file unless the file holds it already.
bool SaveTableIfChanged(const CTextPropertyTable& table, const std::u16string& path) {
    CWString text;
    const CTableStore* store = table.GetStore();
    return store->WriteText(text, 0, store->GetCount(), nullptr, 0) &&
           WriteTextFileUtf8(text.GetText(), path.c_str());
}

class CModuleNameCollector : public IModuleNameCallback {
public:
    explicit CModuleNameCollector(CIUniqueStringArray& names) : m_names(names) {}
    void OnModuleName(const WCHAR* name) override {
        if (!IsEmptyText(name)) m_names.Add(name);
    }

private:
    CIUniqueStringArray& m_names;
};

}  // namespace

std::u16string CPWCompiler::MakeInterfaceAttachedFiles() const {
    const std::u16string folder = m_settings.comDllRelativeFolder.GetText();
    const std::u16string name = GetFileNamePart(m_settings.outputFile.GetText());
    std::u16string spec =
        folder.empty() ? name : folder + (folder.back() == u'\\' ? u"" : u"\\") + name + u" > " + folder;
    for (const WinElementFile& item : m_lists.attachedFiles) {
        const std::size_t mark = item.path.find(u'>');
        const std::u16string source = item.path.substr(0, mark);
        const std::u16string own =
            mark == std::u16string::npos ? std::u16string() : item.path.substr(mark + 1);
        const std::u16string destination = folder.empty() ? own
                                           : own.empty()
                                               ? folder
                                               : folder + (folder.back() == u'\\' ? u"" : u"\\") + own;
        const std::u16string sourceName = GetFileNamePart(source.c_str());
        spec += u"\r\n";
        if (destination.empty()) {
            spec += sourceName;
            continue;
        }
        FileStatus status;
        const bool isFolder =
            GetTargetStatus(ToOsPath(source.c_str()), status) && status.kind == FileKind::Folder;
        spec += destination + (isFolder ? u"" : u"\\" + sourceName) + u" > " + destination;
    }
    return spec;
}

CPrgDocData* CPWCompiler::BeginInterfaceDocument(CPrgElement* package, WinPackagePass& pass) {
    auto* document = new CPrgDocData(kPrgDocKindText);
    document->Clear();
    CPrgElementGroup& top = document->GetTopGroup();
    CPrgElement* copy = top.InsertNewElement(kPrgKindPackage, 0);
    CopyElementForInterface(copy, package);
    RemoveAttributesNamed(copy, kAttachedFilesAttribute);
    copy->AddAttribute(kAttachedFilesAttribute, u"")->SetValueQuoted(pass.interfaceAttachedFiles.c_str());
    if (pass.loaderWritten) return document;
    pass.loaderWritten = true;

    const WCHAR* loader = m_settings.comDllLoaderName.GetText();
    CWString text;
    text.Format(
        u"@begin\r\n<global>\r\n<include>\r\nQUARR_COM_DLL_FUNC %s (const INT_P "
        u"npFuncIndex);\r\n</include>\r\n",
        loader);
    text.AppendFormat(
        u"QUARR_COM_DLL_FUNC %s (const INT_P npFuncIndex)\r\n{\r\n"
        u"    const static QUARR_CLASS_SIGNATURE_INFO_WITH_NAME cs_ainfClassSigns [] =\r\n    {\r\n",
        loader);
    for (const CPrgElement* cls : m_lists.exportedClasses) {
        const std::u16string name = ProgramClassName(cls);
        text.AppendFormat(u"        { _T_DBG (\"%s\"), { sizeof (@fdt<%s>) } },\r\n", name.c_str(),
                          name.c_str());
    }
    CWString dll;
    QuoteTextLiteral(LoaderDllPath(m_settings).c_str(), dll);
    text.AppendFormat(
        u"        { _T_DBG (\"文本型\"), { sizeof (CQuarrString) } },\r\n        { _T_DBG (\"\"), { 0 } }\r\n"
        u"    };\r\n    static CQuarrComDllLoader s_loader (_T (%s), cs_ainfClassSigns);\r\n"
        u"    return s_loader.GetFunc (npFuncIndex);\r\n}\r\n</global>\r\n@end",
        dll.GetText());
    AddTextLines(top, text.GetText());

    std::u16string className = package->GetName();
    for (char16_t& c : className)
        if (c == u'.') c = u'_';
    CPrgElement* unloadClass = top.InsertNewElement(kPrgKindClass, top.GetCount());
    unloadClass->SetName((className + u"_卸载类").c_str());
    unloadClass->SetModifiers(PRG_MOD_PUBLIC);
    SetToComponent(unloadClass, u"假");
    CPrgElementGroup* members = unloadClass->GetChildGroup(1);
    CPrgElement* unload = members->InsertNewElement(kPrgKindMethod, 0);
    unload->SetName(u"卸载");
    unload->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    unload->SetLineText(kUnloadComment);
    CPrgElement* statement = unload->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
    statement->SetStatementFromText(CWString().Format(u"@ %s (-1);", loader).GetText());
    return document;
}

void CPWCompiler::CopyElementForInterface(CPrgElement* target, const CPrgElement* source) {
    // Content and every attribute record (the element's own copy takes only the attributes of the
    // language's table, and a value only from a method or a class).
    target->CopyFrom(source, 0);
    target->SetValueText(source->GetValueText());
    for (std::int64_t i = 0; i < source->GetAttributeCount(); ++i)
        if (!IsEmptyText(source->GetAttributeAt(i)->GetName()))
            target->InsertAttributeAt(target->GetAttributeCount())->CopyFrom(*source->GetAttributeAt(i));
    const int kind = target->GetKind();
    const CPrgElementCompilingData* data = source->GetCompilingData();
    if ((kind == kPrgKindConstant || kind == kPrgKindVariable) && data &&
        (data->flags2 & PECD2_EMBEDDED_VALUE_TEXT) && target->GetValueText()[0] != u'@')
        target->SetValueText((u"@" + std::u16string(target->GetValueText())).c_str());
    if (kind == kPrgKindConstant || kind == kPrgKindVariable || kind == kPrgKindMethod) {
        // A class of the element's own package is named without the package.
        const CPrgDocData* document = source->GetDocument();
        const std::u16string package = document ? document->GetPackageName() : u"";
        const std::u16string type = target->GetDataTypeText();
        if (!package.empty() && type.size() > package.size() + 1 &&
            type.compare(0, package.size(), package) == 0 && type[package.size()] == u'.' &&
            SkipNameToken(type.c_str() + package.size() + 1))
            target->SetDataTypeText(type.substr(package.size() + 1).c_str());
    }
    for (std::int64_t i = 0; i < target->GetAttributeCount(); ++i) {
        CPrgAttribute* attribute = target->GetAttributeAt(i);
        const CPrgAttrDef* row =
            FindAttrDefByName(AttributeInfoTable, attribute->GetName(), attribute->GetNameHash(), true);
        std::int64_t n = 0;
        if (!row || row->valueKind != kAttrValueInt || IsEmptyText(row->choices) ||
            !ReadSmallInteger(Trimmed(attribute->GetValue()), n))
            continue;
        const std::u16string choice = ChoiceText(row->choices, n);
        if (!choice.empty()) attribute->SetValueQuoted(choice.c_str());
    }
}

CPrgElement* CPWCompiler::MakeInterfaceClass(CPrgDocData* interfaceDocument, CPrgElement* cls) {
    if (!interfaceDocument || !(Flags2(cls) & PECD2_COMPONENT_EXPORT)) return nullptr;
    CPrgElementGroup& top = interfaceDocument->GetTopGroup();
    CPrgElement* copy = top.InsertNewElement(kPrgKindClass, top.GetCount());
    CopyElementForInterface(copy, cls);
    SetToComponent(copy, u"假");
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    if (data && data->Declaration().baseClass &&
        (Flags2(data->Declaration().baseClass) & PECD2_LIBRARY_CLASS))
        copy->SetValueText(u"");
    const bool constantClass = data && data->Declaration().aliasCategory == kAliasCategoryConstantClass;
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        const CPrgElement* member = members->GetAt(i);
        if (member->GetKind() != kPrgKindConstant || !member->IsPublic() ||
            (Flags2(member) & PECD2_NOT_TO_COMPONENT))
            continue;
        CPrgElement* constant =
            copy->GetChildGroup(1)->InsertNewElement(kPrgKindConstant, copy->GetChildGroup(1)->GetCount());
        CopyElementForInterface(constant, member);
        if (constantClass) constant->SetValueText(u"");
    }
    return constantClass ? nullptr : copy;
}

void CPWCompiler::RemoveUnneededConstants(CPrgElement* cls) {
    CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = members ? members->GetCount() - 1 : -1; i >= 0; --i) {
        CPrgElement* member = members->GetAt(i);
        if (member->GetKind() == kPrgKindConstant && !(Flags2(member) & PECD2_REFERENCED))
            member->RemoveFromGroup();
        if (!cls->GetChildGroupIfAny(1)) return;
    }
}

void CPWCompiler::WriteInterfaceDocument(CPrgDocData* interfaceDocument,
                                         const CPrgDocDataGroupEntry& document, WinPackagePass& pass) {
    const std::u16string folder = std::u16string(m_settings.interfaceOutputFolder.GetText()) + u"\\src\\";
    if (!CreateFolderTree(folder.c_str())) {
        OutputCatalogueMessage(this, nullptr, kPwMsgFolderNotCreated, ToOsFolderText(folder.c_str()).c_str());
        return;
    }
    CWString title;
    const WCHAR* extension = m_settings.comInterfaceProgram ? u"tcq" : u"q";
    const std::u16string fileName =
        std::u16string(GetProjectName()) + u"_" + GetFileTitle(document.path, title) + u"." + extension;
    const std::u16string path = folder + fileName;
    interfaceDocument->RenumberLines();
    const WCHAR* error = nullptr;
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    if (!interfaceDocument->WriteAsKind(stream, extension, &error) || !stream.Flush()) {
        if (m_settings.comInterfaceProgram && !IsEmptyText(error))
            OutputCatalogueMessage(this, nullptr, kPwMsgInterfaceNotMade, ToOsPathText(document.path).c_str());
        else
            OutputCatalogueMessage(this, nullptr, kPwMsgInterfaceWriteFailed, ToOsPathText(path.c_str()).c_str());
        return;
    }
    const bool unchanged = HoldsSameDocument(path, bytes, m_settings.comDllLoaderName.GetText());
    pass.interfaceWrites.push_back({path, std::move(bytes), unchanged});
    OutputCatalogueMessage(this, nullptr, kPwMsgInterfaceWritten, fileName.c_str());
    pass.interfaceFiles.push_back(u"src\\" + fileName);
}

// Exported by its plain name through the module-definition file, so it has C linkage.
std::u16string CPWCompiler::MakeComDllInfoText() {
    std::u16string text =
        u"\r\nextern \"C\" QUARR_COM_DLL_FUNC* CALLBACK get_quarr_com_dll_info (const "
        u"QUARR_CLASS_SIGNATURE_INFO** ppQuarrSysClassSignInfo)\r\n"
        u"{\r\n    static QUARR_COM_DLL_FUNC sa_com_dll_func [] =\r\n    {\r\n";
    const std::vector<std::u16string>& functions = m_lists.comDllFunctions;
    if (functions.empty()) OutputCatalogueMessage(this, nullptr, kPwMsgNoComDllExports);
    for (std::size_t i = 0; i < functions.size(); ++i)
        text +=
            u"        (QUARR_COM_DLL_FUNC)" + functions[i] + (i + 1 < functions.size() ? u",\r\n" : u"\r\n");
    text += u"    };\r\n    const static QUARR_CLASS_SIGNATURE_INFO cs_ainfClassSigns [] =\r\n    {\r\n";
    for (const CPrgElement* cls : m_lists.exportedClasses) {
        CWString scoped;
        text += u"        { sizeof (" + std::u16string(GetScopedOutName(cls, nullptr, u"::", true, scoped)) +
                u") },\r\n";
    }
    text +=
        u"        { sizeof (CQuarrString) },\r\n        { 0 }\r\n    };\r\n"
        u"    *ppQuarrSysClassSignInfo = cs_ainfClassSigns;\r\n    return sa_com_dll_func;\r\n}\r\n";
    return text;
}

void CPWCompiler::WriteModuleFiles(const WinPackagePass& pass) {
    if (pass.interfaceFiles.empty()) return;
    const std::u16string failed = WriteInterfaceFiles(pass.interfaceWrites);
    if (!failed.empty()) {
        OutputCatalogueMessage(this, nullptr, kPwMsgInterfaceWriteFailed, ToOsPathText(failed.c_str()).c_str());
        return;
    }
    CNotSortedTextPropertyTable table;
    CTableStore* store = table.GetStore();
    store->Set(u"doc_format_version", u"1");
    store->Set(u"project_identifier", kWinProjectTypeId);
    store->Set(u"author", m_settings.authorName.GetText());
    store->Set(u"version", CWString().Format(u"%d", static_cast<int>(m_settings.versionNumber)).GetText());
    store->Set(u"explain", m_settings.appDesc.GetText());
    const WCHAR* name = m_settings.appName.GetText();
    if (!IsValidName(name)) {
        OutputCatalogueMessage(this, nullptr, kPwMsgModuleNameInvalid, name);
        name = kDefaultModuleName;
    }
    store->Set(u"name", name);
    CIUniqueStringArray modules;
    CModuleNameCollector collector(modules);
    for (std::int64_t i = 0; m_caller && i < m_documents->GetCount(); ++i)
        if (m_documents->GetAt(i).groupNumber > 0)
            m_caller->FindModulesOfFile(m_documents->GetAt(i).path, &collector);
    std::u16string dependence;
    for (std::int64_t i = 0; i < modules.GetCount(); ++i)
        dependence += (i > 0 ? u"," : u"") + std::u16string(modules.GetAt(i));
    if (!dependence.empty()) store->Set(u"dependence", dependence.c_str());
    for (const std::u16string& file : pass.interfaceFiles) store->Set(u"file.name", file.c_str());
    const std::u16string folder = std::u16string(m_settings.interfaceOutputFolder.GetText()) + u"\\";
    CMTextArray extra;
    SplitText(m_settings.additionalModuleSources.GetText(), extra, u",;", true, true);
    for (std::int64_t i = 0; i < extra.GetCount(); ++i) {
        CWString relative;
        const WCHAR* file = extra.GetAt(i);
        store->Set(u"file.name",
                   IsAbsolutePath(file) ? MakeRelativeFilePath(folder.c_str(), file, relative) : file);
    }
    const std::u16string modulePath = folder + GetProjectName() + u".qgrp";
    if (SaveTableIfChanged(table, modulePath))
        OutputCatalogueMessage(this, nullptr, kPwMsgModuleFileWritten,
                               ToOsPathText(modulePath.c_str()).c_str());
    else
        OutputCatalogueMessage(this, nullptr, kPwMsgModuleFileFailed,
                               ToOsPathText(modulePath.c_str()).c_str());

    // The parameters of the install package. The password stays out of the file: a build that makes
    // the package takes it from the environment, as every package build does.
    store->RemoveAll();
    CWString paramFile, package;
    GetInstallPackagePaths(paramFile, package);
    store->Set(u"project_identifier", kWinProjectTypeId);
    store->Set(u"install_sub_dir", GetProjectName());
    store->Set(u"data_path", m_settings.interfaceOutputFolder.GetText());
    store->Set(u"install_package_file", package.GetText());
    if (!m_settings.installCertificateFile.IsEmpty())
        store->Set(u"cert_file", m_settings.installCertificateFile.GetText());
    if (!m_settings.installPassword.IsEmpty()) store->Set(u"password_required", u"1");
    if (SaveTableIfChanged(table, paramFile.GetText()))
        OutputCatalogueMessage(this, nullptr, kPwMsgParamFileWritten,
                               ToOsPathText(paramFile.GetText()).c_str());
    else
        OutputCatalogueMessage(this, nullptr, kPwMsgParamFileFailed,
                               ToOsPathText(paramFile.GetText()).c_str());
}
