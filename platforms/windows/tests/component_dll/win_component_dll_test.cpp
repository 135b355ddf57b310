// A component DLL's build: the interface program (one document per exported package, read back by the
// model), the loader that reaches the DLL, the DLL's function table, the module definition file (read
// back as a module) and the install-package parameter file (read back by the IDE's package code, never
// holding the password), and the DLL's generated C++ linked by mingw-w64.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/qcom_info.h"
#include "ide/packages/package_maker.h"
#include "model/forms/prg_doc_storage.h"
#include "platforms/windows/tests/runtime/mingw_wine.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPassword[] = "pw-Q7x-never-stored";

// Two exported packages: the start document's with a class that has an unused public constant, and a
// second one.
std::u16string FirstDocument() {
    return WinProgram(u"CQuarrObject", u"CQuarrUserApp",
                      u"\r\n类 部件甲 <公开 @输出名 = \"CPartA\" 基础类 = 部件基础>\r\n{\r\n"
                      u"    常量 UnusedLimit <公开 类型 = 整数 值 = 77>\r\n"
                      u"    方法 Twice <公开 类型 = 整数>\r\n    参数 n <类型 = 整数>\r\n    {\r\n        "
                      u"返回 (n * 2)\r\n    }\r\n}\r\n");
}
std::u16string SecondDocument(std::u16string_view method = u"Name") {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 演示.第二\r\n\r\n"
           u"类 部件乙 <公开 @输出名 = \"CPartB\" 基础类 = 部件基础>\r\n{\r\n"
           u"    方法 " + std::u16string(method) + u" <公开 类型 = 文本型>\r\n    {\r\n        返回 (\"乙\")\r\n    }\r\n}\r\n";
}

class WinComponentDll : public WinGenerationFixture {
protected:
    WinComponentDll() {
        SetOption(u"project.result_type", u"3");
        SetOption(u"project.qcom_interface_prg", u"0");
        SetOption(u"project.qcom_dll_rel_path", u"lib\\dlls");
        SetOption(u"project.app_name", u"演示部件");
        SetOption(u"project.version_number", u"2.5");
        SetOption(u"project.qcip_password_param", Utf8ToUtf16(kPassword, sizeof kPassword - 1).c_str());
        compiler.SetClock([] { return std::int64_t{1499241278 + 0x2A}; });
        AddExportedPart();
    }
    bool GenerateBoth(std::u16string_view secondMethod = u"Name") {
        return Generate({{"main.tsq", FirstDocument()}, {"second.tsq", SecondDocument(secondMethod)}});
    }

    fs::path InterfaceFolder() const { return Folder(kBuildFolderLinker) / "_interface"; }
    fs::path ModuleFile() const { return InterfaceFolder() / "演示.qgrp"; }
    fs::path ParamFile() const { return Folder(kBuildFolderLinker) / "演示.qcipp"; }

    // An interface program file read back by the model; null when it does not load.
    static CPrgDocData* LoadInterface(const fs::path& path) {
        CPrgDocData* document = nullptr;
        if (!LoadPrgDocDataFromFile(FromOsPath(path.string()).c_str(), nullptr, &document, nullptr))
            return nullptr;
        return document;
    }
    static std::string Texts(const CPrgElementGroup& group) {
        std::string text;
        for (std::int64_t i = 0; i < group.GetCount(); ++i)
            if (group.GetAt(i)->GetKind() == kPrgKindTextLine)
                text += Utf8(group.GetAt(i)->GetLineText()) + "\n";
        return text;
    }
    static const CPrgElement* Child(const CPrgElementGroup* group, int kind, std::u16string_view name) {
        for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
            if (group->GetAt(i)->GetKind() == kind && name == group->GetAt(i)->GetName())
                return group->GetAt(i);
        return nullptr;
    }
    static std::string Attribute(const CPrgElement* element, const WCHAR* name) {
        CWString value;
        element->GetAttributeValueTextByName(name, value);
        return Utf8(value.GetText());
    }
};

// Two exported packages give two interface files; only the first written (the start document comes
// last) holds the loader block and the unload class, and the loader names the DLL by its relative folder
// as a C literal.
TEST_F(WinComponentDll, InterfaceProgramPerExportedPackage) {
    ASSERT_TRUE(GenerateBoth()) << Messages();
    const fs::path first = InterfaceFolder() / "src/演示_main.q";
    const fs::path second = InterfaceFolder() / "src/演示_second.q";
    EXPECT_TRUE(caller.Has(WinMessage(69, u"演示_main.q"))) << Messages();
    EXPECT_TRUE(caller.Has(WinMessage(69, u"演示_second.q"))) << Messages();

    CPrgDocData* main = LoadInterface(first);
    CPrgDocData* other = LoadInterface(second);
    ASSERT_TRUE(main && other) << first << " " << second;
    const CPrgElementGroup& top = other->GetTopGroup();
    ASSERT_GT(top.GetCount(), 0);
    EXPECT_EQ(top.GetAt(0)->GetKind(), kPrgKindPackage);
    EXPECT_EQ(std::u16string(top.GetAt(0)->GetName()), u"演示.第二");
    EXPECT_EQ(Attribute(top.GetAt(0), u"@视窗.附属文件"), "lib\\dlls\\demo.dll > lib\\dlls");
    const std::string loader = Utf8(compiler.GetSettings().comDllLoaderName.GetText());
    EXPECT_EQ(loader, "gcf_demo_2A");
    const std::string lines = Texts(top);
    for (const std::string& expected :
         std::vector<std::string>{"@begin\n<global>\n<include>\nQUARR_COM_DLL_FUNC " + loader +
              " (const INT_P npFuncIndex);\n</include>\n",
          "        { _T_DBG (\"演示.视窗.部件甲\"), { sizeof (@fdt<演示.视窗.部件甲>) } },\n",
          "        { _T_DBG (\"演示.第二.部件乙\"), { sizeof (@fdt<演示.第二.部件乙>) } },\n",
          "        { _T_DBG (\"文本型\"), { sizeof (CQuarrString) } },\n        { _T_DBG (\"\"), { 0 } }\n   "
          " };\n",
          std::string("    static CQuarrComDllLoader s_loader (_T (\"lib\\\\dlls\\\\demo.dll\"), "
                      "cs_ainfClassSigns);\n"),
          "    return s_loader.GetFunc (npFuncIndex);\n}\n</global>\n@end\n"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
    const CPrgElement* unload = Child(&top, kPrgKindClass, u"演示_第二_卸载类");
    ASSERT_TRUE(unload);
    EXPECT_EQ(Attribute(unload, u"@输出到部件"), "假");
    const CPrgElement* method = Child(unload->GetChildGroupIfAny(1), kPrgKindMethod, u"卸载");
    ASSERT_TRUE(method && method->IsStatic() && method->IsPublic());
    EXPECT_NE(Utf8(method->GetLineText()).find("热更新"), std::string::npos);

    // The exported class's copy: not exported again, its method calling the DLL's list, its unused
    // public constant kept for the users of the interface.
    const CPrgElementGroup& mainTop = main->GetTopGroup();
    const CPrgElement* part = Child(&mainTop, kPrgKindClass, u"部件甲");
    ASSERT_TRUE(part);
    EXPECT_EQ(Attribute(part, u"@输出到部件"), "假");
    EXPECT_TRUE(Child(part->GetChildGroupIfAny(1), kPrgKindMethod, u"Twice"));
    const CPrgElement* constant = Child(part->GetChildGroupIfAny(1), kPrgKindConstant, u"UnusedLimit");
    ASSERT_TRUE(constant);
    EXPECT_EQ(std::u16string(constant->GetValueText()), u"77");

    // The start document's has its package and class, without loader or unload class.
    EXPECT_EQ(std::u16string(mainTop.GetAt(0)->GetName()), u"演示.视窗");
    EXPECT_TRUE(Child(&top, kPrgKindClass, u"部件乙"));
    EXPECT_EQ(Texts(mainTop).find("QUARR_COM_DLL_FUNC"), std::string::npos) << Texts(mainTop);
    EXPECT_FALSE(Child(&mainTop, kPrgKindClass, u"演示_视窗_卸载类"));
    main->Release();
    other->Release();

    // The DLL's side: the constant is not generated, the function table and the class sizes are.
    EXPECT_EQ(Text("qcls_CPartA.h").find("UnusedLimit"), std::string::npos) << Text("qcls_CPartA.h");
    const std::string data = Lines("quarr_app_static_data.cpp");
    const std::vector<std::u16string>& functions = compiler.GetGenerationLists().comDllFunctions;
    ASSERT_FALSE(functions.empty());
    ExpectInOrder("quarr_app_static_data.cpp",
                  {"extern \"C\" QUARR_COM_DLL_FUNC* CALLBACK get_quarr_com_dll_info (const "
                   "QUARR_CLASS_SIGNATURE_INFO** "
                   "ppQuarrSysClassSignInfo)\n{\n    static QUARR_COM_DLL_FUNC sa_com_dll_func [] =\n    {\n",
                   "        (QUARR_COM_DLL_FUNC)" + Utf8(functions.front()) + ",\n",
                   "        (QUARR_COM_DLL_FUNC)" + Utf8(functions.back()) + "\n    };\n",
                   "CPartA) },\n",
                   "        { sizeof (CQuarrString) },\n        { 0 }\n    };\n",
                   "    *ppQuarrSysClassSignInfo = cs_ainfClassSigns;\n    return sa_com_dll_func;\n}\n"},
                  "static data");
    EXPECT_FALSE(caller.Has(WinMessage(368)));

    // A second build that changes nothing but its loader name leaves every file of the interface and its
    // parameters alone.
    const std::vector<fs::path> kept = {first, second, ModuleFile(), ParamFile()};
    std::vector<fs::file_time_type> times;
    for (const fs::path& file : kept) times.push_back(fs::last_write_time(file));
    compiler.SetClock([] { return std::int64_t{1499241278 + 0x2B}; });
    ASSERT_TRUE(GenerateBoth()) << Messages();
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(fs::last_write_time(kept[i]), times[i]) << kept[i];
}

// In either stored form, a build whose interface differs from the last only in its loader name keeps the
// files (and so the earlier loader name, which the kept files agree on); a change to one package's
// interface writes every file anew, all naming the new loader.
TEST_F(WinComponentDll, UnchangedInterfaceKeptAndChangedRewrittenWithOneLoader) {
    struct Case {
        const WCHAR* componentProgram;
        const char* extension;
    };
    for (const Case& c : {Case{u"0", ".q"}, Case{u"1", ".tcq"}}) {
        SCOPED_TRACE(c.extension);
        SetOption(u"project.qcom_interface_prg", c.componentProgram);
        compiler.SetClock([] { return std::int64_t{1499241278 + 0x2A}; });
        ASSERT_TRUE(GenerateBoth()) << Messages();
        const std::vector<fs::path> files = {InterfaceFolder() / ("src/演示_main" + std::string(c.extension)),
                                             InterfaceFolder() / ("src/演示_second" + std::string(c.extension))};
        // Every file read back names exactly the loader given.
        const auto expectLoader = [&](const std::string& loader, const std::string& other) {
            for (const fs::path& file : files) {
                CPrgDocData* document = LoadInterface(file);
                ASSERT_TRUE(document) << file;
                CWString text;
                document->WriteSourceText(text);
                document->Release();
                const std::string program = Utf8(text.GetText());
                EXPECT_NE(program.find(loader), std::string::npos) << file << "\n" << program;
                EXPECT_EQ(program.find(other), std::string::npos) << file << "\n" << program;
            }
        };
        expectLoader("gcf_demo_2A", "gcf_demo_2B");
        const fs::file_time_type old = fs::last_write_time(files[0]) - std::chrono::hours(1);
        for (const fs::path& file : files) fs::last_write_time(file, old);

        compiler.SetClock([] { return std::int64_t{1499241278 + 0x2B}; });
        ASSERT_TRUE(GenerateBoth()) << Messages();
        for (const fs::path& file : files) EXPECT_EQ(fs::last_write_time(file), old) << file;
        expectLoader("gcf_demo_2A", "gcf_demo_2B");

        // Only the second package's method is renamed, yet the first file names the loader too.
        compiler.SetClock([] { return std::int64_t{1499241278 + 0x2C}; });
        ASSERT_TRUE(GenerateBoth(u"Title")) << Messages();
        for (const fs::path& file : files) EXPECT_NE(fs::last_write_time(file), old) << file;
        expectLoader("gcf_demo_2C", "gcf_demo_2A");
    }
}

// The module definition file reads back as a module of the interface files and the additional sources;
// its dependences are the modules the IDE names for documents of module folders.
TEST_F(WinComponentDll, ModuleFileReadsBackAsModule) {
    const fs::path extra = Folder(kBuildFolderProject) / "notes.tsq";
    WriteFile(extra, "");
    SetOption(u"project.qgrp_addi_source_files", (FromOsPath(extra.string()) + u"; extra\\more.tsq").c_str());
    caller.moduleNames = {u"*mine\\parts.qgrp", u"*MINE\\Parts.qgrp"};
    const std::u16string first = FirstDocument(), second = SecondDocument();
    documentPaths.clear();
    AddDocument("main.tsq", &first);
    AddDocument("second.tsq", &second);
    documentPaths.insert(documentPaths.end(), libraryDocuments.begin(), libraryDocuments.end());
    LinkDocuments(documentPaths);
    int moduleFolder = 0;
    moduleFolders[1] = &moduleFolder;
    caller.Reset();
    ASSERT_EQ(compiler.PrepareCompile(request, &caller, services, -1), 1);
    ASSERT_TRUE(compiler.RunBuild(&stop)) << Messages();
    EXPECT_TRUE(caller.Has(WinMessage(67, Shown(ModuleFile()).c_str()))) << Messages();
    ASSERT_EQ(caller.moduleQueries.size(), 1u) << "only the module folder's document is asked about";
    EXPECT_NE(caller.moduleQueries[0].find("second.tsq"), std::string::npos);

    CQComInfo module;
    CWString error;
    ASSERT_TRUE(LoadQGrpFile(module, FromOsPath(ModuleFile().string()).c_str(), u"", &error)) << Utf8(error.GetText());
    EXPECT_EQ(std::u16string(module.name.GetText()), u"演示部件");
    EXPECT_EQ(module.version, 2) << "2.5 is written as its integer part";
    EXPECT_EQ(std::u16string(module.projectTypeId.GetText()), u"tovik.qproject.pc.win.1");
    std::vector<std::string> files;
    for (std::int64_t i = 0; i < module.files.GetCount(); ++i) files.push_back(Utf8(module.files.GetAt(i)));
    const std::string interfaceFolder = Utf8(FromOsPath(InterfaceFolder().string()));
    for (const std::string& expected : {interfaceFolder + "\\src\\演示_main.q", interfaceFolder + "\\src\\演示_second.q",
                                        Utf8(FromOsPath(extra.string())), interfaceFolder + "\\extra\\more.tsq"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
    ASSERT_EQ(module.dependences.GetCount(), 1) << "names unique without regard to case";
    EXPECT_EQ(std::u16string(module.dependences.GetAt(0)), u"*mine\\parts.qgrp");
    const std::string scratchName = folder.OsFile("x").parent_path().filename().string();
    EXPECT_EQ(ReadWhole(ModuleFile()).find(scratchName), std::string::npos)
        << "an absolute path made relative";
}

// The application name becomes the module name when it is a name of at most 64 characters.
TEST_F(WinComponentDll, ModuleNameOfTheApplication) {
    const struct {
        std::u16string appName;
        bool valid;
    } cases[] = {{std::u16string(64, u'名'), true},
                 {std::u16string(65, u'名'), false},
                 {u"9lives", false},
                 {u"ｗｉｄｅ名", true}};
    for (const auto& c : cases) {
        SetOption(u"project.app_name", c.appName.c_str());
        ASSERT_TRUE(GenerateBoth() || !c.valid) << Messages();
        CQComInfo module;
        ASSERT_TRUE(LoadQGrpFile(module, Shown(ModuleFile()).c_str(), u"", nullptr)) << Utf8(c.appName);
        EXPECT_EQ(std::u16string(module.name.GetText()), c.valid ? c.appName : u"Quarr应用程序")
            << Utf8(c.appName);
        EXPECT_EQ(caller.Has(WinMessage(266, c.appName.c_str())), !c.valid) << Messages();
    }
}

// The parameter file says a password is needed and never holds it; no file of the build and no message
// carries it, and the IDE's package code reads what the build wrote.
TEST_F(WinComponentDll, ParameterFileWithoutPassword) {
    ASSERT_TRUE(GenerateBoth()) << Messages();
    EXPECT_TRUE(caller.Has(WinMessage(68, Shown(ParamFile()).c_str()))) << Messages();
    PACKAGE_PARAMS params;
    ASSERT_TRUE(ReadPackageParamFile(Shown(ParamFile()).c_str(), params));
    EXPECT_EQ(std::u16string(params.project_identifier.GetText()), u"tovik.qproject.pc.win.1");
    EXPECT_EQ(std::u16string(params.install_sub_dir.GetText()), u"演示");
    EXPECT_EQ(std::u16string(params.data_path.GetText()), FromOsPath(InterfaceFolder().string()));
    EXPECT_EQ(std::u16string(params.install_package_file.GetText()),
              FromOsPath((Folder(kBuildFolderLinker) / "演示.qcip").string()));
    EXPECT_TRUE(params.cert_file.IsEmpty());
    EXPECT_TRUE(params.password_required);
    EXPECT_TRUE(params.password.empty());
    const std::string text = ReadWhole(ParamFile());
    EXPECT_EQ(text.find("cert_file"), std::string::npos) << text;
    EXPECT_EQ(text.find("password ="), std::string::npos) << text;

    for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile(".")))
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadWhole(entry.path()).find(kPassword), std::string::npos) << entry.path();
        }
    EXPECT_EQ(Messages().find(kPassword), std::string::npos);

    // Without a password none is asked for; a certificate is named.
    SetOption(u"project.qcip_password_param", u"");
    const fs::path certificate = Folder(kBuildFolderProject) / "my.qcert";
    WriteFile(certificate, "");
    SetOption(u"project.qcip_cert_file_name_param", FromOsPath(certificate.string()).c_str());
    ASSERT_TRUE(GenerateBoth()) << Messages();
    PACKAGE_PARAMS plain;
    ASSERT_TRUE(ReadPackageParamFile(Shown(ParamFile()).c_str(), plain));
    EXPECT_FALSE(plain.password_required);
    EXPECT_EQ(std::u16string(plain.cert_file.GetText()), FromOsPath(certificate.string()));
}

// A component DLL without exported functions says so; no interface is written then.
TEST_F(WinComponentDll, NoExportsReported) {
    ASSERT_FALSE(Generate({{"main.tsq", WinProgram()}}));
    EXPECT_TRUE(caller.Has(WinMessage(368))) << Messages();
    EXPECT_FALSE(fs::exists(ModuleFile()));
}

// The generated C++ links as a DLL whose export table holds get_quarr_com_dll_info.
TEST_F(WinComponentDll, GeneratedDllLinksWithMingw) {
    ASSERT_TRUE(GenerateBoth()) << Messages();
    MingwCompiler mingw(Folder(kBuildFolderProgram) / "mingw");
    std::string failure = mingw.Prepare();
    if (failure.rfind("mingw-w64 is not installed", 0) == 0) GTEST_SKIP() << failure;
    ASSERT_EQ(failure, "");
    ASSERT_EQ(mingw.CompileRuntime(), "");
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(SourceFolder()))
        if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
    std::vector<fs::path> objects;
    ASSERT_EQ(mingw.Compile(sources, "", objects), "");
    const fs::path dll = Folder(kBuildFolderProgram) / "mingw/demo.dll";
    ASSERT_TRUE(fs::exists(SourceFolder() / "demo.def"));
    ASSERT_EQ(mingw.Link(objects, dll, "-shared " + Quoted(SourceFolder() / "demo.def")), "");
    const fs::path table = Folder(kBuildFolderProgram) / "mingw/exports.txt";
    ASSERT_EQ(RunLogged("x86_64-w64-mingw32-objdump -p " + Quoted(dll), table), "");
    const std::string dump = ReadWhole(table);
    const std::size_t exports = dump.find("[Ordinal/Name Pointer] Table");
    ASSERT_NE(exports, std::string::npos) << dump;
    EXPECT_NE(dump.find("get_quarr_com_dll_info", exports), std::string::npos) << dump.substr(exports);
}

}  // namespace
