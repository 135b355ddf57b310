// The server plug-in as the host meets it (the pinyin plug-in beside it): the export, the interfaces it
// answers, the host test, its records and option groups, what it reports at load, its refusal without
// the pinyin plug-in, and its new-project template, basic class library and sample solution.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/editing_prop_table.h"
#include "base/qcom_info.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/output_lines.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_host_link.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/plugin_export_check.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/service_interfaces.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/exported_symbols.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Install looks the plug-in up by this id, and the plug-in's own record and its project type are
// expected to carry the same text.
constexpr WCHAR kServerLibraryId[] = u"tovik.plugin.pc.server.1";

// Null is turned into empty text, so record fields can be compared without a null check first; a
// comparison with "" therefore accepts null as well. UTF-8 also keeps the Chinese texts readable
// in failure messages.
std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Brings a path of the scratch folder into the host's own text form, so expected and reported
// paths can be compared. The result is often a temporary: a pointer taken from it with GetText()
// holds only to the end of the full expression.
CWString Stored(const fs::path& path) { return CWString(FromOsPath(path.string()).c_str()); }

// Keeps the texts of every output line.
class CLineSink : public IOutputSink {
public:
    // A line is kept as "channel|kind|text". The tests look for a part of the text with find, so
    // the two leading numbers do not disturb them.
    void AddOutputLine(int channel, int kind, const COutputLine& line) override {
        lines.push_back(std::to_string(channel) + "|" + std::to_string(kind) + "|" +
                        Utf8(line.text.GetText()));
    }
    // Nothing clears this list during a test, so counts taken from it cover everything reported
    // since the sink was set.
    std::vector<std::string> lines;
};

// An installation whose plugins folder holds the server plug-in and, unless left out, the pinyin one;
// with data, also the plug-in's data folder and its samples as the build tree has them.
class ServerPluginHost : public ::testing::Test {
protected:
    // Both non-empty choices fill the same folder root/plugins/qprj_server, and a single enum
    // value keeps them from being combined.
    enum Extra { kNothing, kBrokenModule, kDataAndSamples };
    // kBrokenModule: the module-file library and a shared module whose go.mod is broken; kDataAndSamples:
    // the plug-in's data folder and its samples as the build tree has them.
    std::string Install(bool withPinyin, Extra extra = kNothing) {
        // The parent folders have to come first, because copy_file does not create them.
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        fs::copy_file(QUARR_SERVER_PLUGIN, folder.OsFile("root/plugins/qprj_server.tcm_f_64"));
        if (extra == kDataAndSamples) {
            // The samples are found from the plug-in's place in the build tree: for a plug-in at
            // X/plugins/name the data folder is X/plugins/qprj_server and the samples are
            // X/samples/qprj_server.
            const fs::path built = fs::path(QUARR_SERVER_PLUGIN).parent_path();
            // With copy_symlinks a link is copied as a link; without it the copy would follow the
            // link and duplicate its target.
            const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
            fs::copy(built / "qprj_server", folder.OsFile("root/plugins/qprj_server"), options);
            // A recursive copy creates only the last folder of its destination, so root/samples
            // must already exist.
            fs::create_directories(folder.OsFile("root/samples"));
            fs::copy(built.parent_path() / "samples/qprj_server", folder.OsFile("root/samples/qprj_server"),
                     options);
        }
        if (extra == kBrokenModule) {
            const fs::path data = folder.OsFile("root/plugins/qprj_server");
            fs::create_directories(data / "tools");
            fs::create_directories(data / "classlib/shared/pkg/mod/broken");
            // The library has to carry exactly this name below tools, the one that the
            // missing-library message gives.
            fs::copy_file(QUARR_MODSCAN_LIBRARY, data / "tools/modscan32.so");
            // The first line is a valid module directive and the second is not, which yields the
            // text "unknown directive: bogus" that the tests count. The temporary stream closes at
            // the end of the statement, so the file is complete before the plug-ins load.
            std::ofstream(data / "classlib/shared/pkg/mod/broken/go.mod")
                << "module example.com/broken\nbogus\n";
        }
        if (withPinyin) fs::copy_file(QUARR_PINYIN_PLUGIN, folder.OsFile("root/plugins/qim_cn_py.tcm_f_64"));
        // Init sets the folders that the next steps use: userPluginsFolder is read just below, and
        // LoadPlugins searches what was laid out here.
        host.Folders().Init(Stored(folder.OsFile("root/bin")).GetText(),
                            Stored(folder.OsFile("user")).GetText());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        // The sink must be in place before LoadPlugins, otherwise the lines reported during the
        // load would be missing from the counts.
        host.SetOutputSink(&sink);
        CWString report;
        host.LoadPlugins(report);
        // Stays null when the host refused the plug-in; the returned report then holds the reason,
        // which the tests print on failure.
        component = host.FindPluginById(kServerLibraryId);
        return Utf8(report.GetText());
    }
    // gtest runs this after a failed assertion too, so the plug-ins are unloaded while the sink
    // and the scratch folder still exist. Pointers obtained from the host, component among them,
    // must not be used afterwards.
    void TearDown() override { host.UnloadPlugins(); }
    void CheckModuleFileReports(bool withModScan);

    // Members are destroyed in reverse order: the host goes before the sink it writes to, and the
    // folder with the copied plug-in files goes last.
    ScratchFolder folder;
    CLineSink sink;
    CQuarrDevHost host;
    // Borrowed from the host and never deleted here; null before Install.
    CComObject* component = nullptr;
};

}  // namespace

TEST_F(ServerPluginHost, AnswersItsSevenInterfacesOnly) {
    const std::string report = Install(true);
    ASSERT_NE(component, nullptr) << report;
    // An interface id is the name followed by a tag. Seven ids must be answered and five refused;
    // the last of these has a known name with a different tail, so matching the name alone would
    // not be enough.
    ExpectAnswersOnly(component, {
                                     {"IComLibLoadAndUnLoad" + kInterfaceTag, true},
                                     {"IComVersion" + kInterfaceTag, true},
                                     {"IComLibInfo" + kInterfaceTag, true},
                                     {"IComServerProjectDebugger" + kInterfaceTag, true},
                                     {"IComServerProjectManager" + kInterfaceTag, true},
                                     {"IComFunctionProcessor" + kInterfaceTag, true},
                                     {"IComServerProjectCompiler" + kInterfaceTag, true},
                                     {"IElementMarkProcessor" + kInterfaceTag, false},
                                     {"IMessageOuter" + kInterfaceTag, false},
                                     {"IUIWindowProcessor" + kInterfaceTag, false},
                                     {"IComWinProjectCompiler" + kInterfaceTag, false},
                                     {"IComServerProjectCompilerperson_qdev.1", false},
                                 });
    // The component's class id is written without the interface tag.
    const CComTypeId own = MakeComTypeId("CPSComLibPlugin");
    EXPECT_TRUE(component->IsKindOf(&own));
    EXPECT_EQ(component->GetObjectKind(), 2);
    // The manager's querier forwards to the component.
    auto* manager = QueryComInterface<IComServerProjectManager>(component);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetPluginObject(), component);
    // The same id is asked through the manager and through the component, and both must give the
    // same pointer.
    const CComTypeId compilerId = MakeComTypeId("IComServerProjectCompilerquarr_dev_test_ver_zsoft.1");
    EXPECT_EQ(manager->QueryInterfaceById(&compilerId), component->QueryInterfaceById(&compilerId));
    // The host bound the project type with its compiler and debugger.
    ASSERT_EQ(host.GetProjectTypes().size(), 1u);
    EXPECT_EQ(host.GetProjectTypes()[0]->platformKind, kPlatformServer);
    EXPECT_NE(host.GetProjectTypes()[0]->compiler, nullptr);
    EXPECT_NE(host.GetProjectTypes()[0]->debugger, nullptr);
}

TEST_F(ServerPluginHost, AcceptsOnlyCompatibleHosts) {
    // The comma operator finishes Install before component is read, and the inner parentheses keep
    // the macro from taking the comma as an argument separator. The report is dropped here.
    ASSERT_NE((Install(true), component), nullptr);
    // The row 26, 2052, 1 agrees with ideVersion, language and edition in the plug-in's record.
    // The older 25 is accepted as well and 27 is not; the next two rows change one of the other
    // values each, and the last changes both.
    ExpectCompatibleHosts(component, {{25, 2052, 1, true},
                                      {26, 2052, 1, true},
                                      {27, 2052, 1, false},
                                      {26, 1033, 1, false},
                                      {26, 2052, 2, false},
                                      {25, 1033, 2, false}});
}

TEST_F(ServerPluginHost, DescribesItselfAndItsProjectType) {
    ASSERT_NE((Install(true), component), nullptr);
    auto* info = QueryComInterface<IComLibInfo>(component);
    const CComLibInfoRecord* record = info->GetLibInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Utf8(record->libraryId), "tovik.plugin.pc.server.1");
    EXPECT_EQ(Utf8(record->version), "1.0");
    EXPECT_EQ(record->grade, 0);
    EXPECT_EQ(record->ideVersion, 26);
    EXPECT_EQ(record->language, 2052);
    EXPECT_EQ(record->edition, 1);
    EXPECT_EQ(record->platformKind, kPlatformServer);
    EXPECT_EQ(Utf8(record->name), "服务器项目管理器");
    EXPECT_EQ(Utf8(record->description), "处理服务器项目的创建/编译/连接/调试等工作");
    // This is the dependency that makes the host refuse the plug-in when the pinyin one is absent,
    // as IsRefusedWithoutThePinyinPlugin shows.
    EXPECT_EQ(Utf8(record->requiredLibraries), "tovik.plugin.im.cn.pinyin.1");

    const CSettingGroupEntry* groups = info->GetSettingGroups();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups[0].flags, 0u);
    EXPECT_EQ(Utf8(groups[0].group->GetGroupName()), "global");
    EXPECT_EQ(groups[1].flags, kSettingGroupHidden | kSettingGroupInCache);
    EXPECT_EQ(Utf8(groups[1].group->GetGroupName()), "history");
    // The group list has no count: an entry with a null group ends it, so a new group has to go
    // before that entry.
    EXPECT_EQ(groups[2].group, nullptr);

    const CProjectTypeRecord* types =
        QueryComInterface<IComServerProjectManager>(component)->GetProjectTypeInfo();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(Utf8(types[0].libraryId), "tovik.plugin.pc.server.1");
    EXPECT_EQ(Utf8(types[0].projectTypeId), "tovik.qproject.pc.server.1");
    EXPECT_EQ(Utf8(types[0].shortName), "server");
    EXPECT_EQ(Utf8(types[0].caption), "服务器项目");
    EXPECT_EQ(Utf8(types[0].templatePath), "PC平台/服务器系统/空白服务器项目");
    EXPECT_EQ(Utf8(types[0].description), "建立默认的空白服务器项目");
    EXPECT_EQ(Utf8(types[0].documentKinds), "q/tcq/tsq");
    EXPECT_EQ(types[0].bitmapId, 2002);
    EXPECT_EQ(types[0].targetTraits, 0x141);
    // The cast is not checked at run time, so slot 0 must really hold a CEditingPropTable for the
    // name check below to mean anything.
    const auto* options = static_cast<const CEditingPropTable*>(types[0].data[0]);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Utf8(options->GetGroupName()), "project");
    ASSERT_NE(types[0].data[1], nullptr);
    ASSERT_NE(types[0].data[3], nullptr);
    // A null projectTypeId ends the list of types, so the plug-in offers exactly one.
    EXPECT_EQ(types[1].projectTypeId, nullptr);

    // The compiler has not been started, so it reports no compilation running, and nothing stands
    // in the way of an unload.
    auto* compiler = QueryComInterface<IComServerProjectCompiler>(component);
    EXPECT_EQ(Utf8(compiler->GetTargetPlatformName()), "");
    EXPECT_EQ(compiler->IsCompiling(), 0);
    EXPECT_EQ(Utf8(QueryComInterface<IComLibLoadAndUnLoad>(component)->GetUnloadBlockReason()), "");
}

// Message 105 names a missing tools/modscan32.so at load and at every rescan; with the library, the
// load scans the shared modules silently and a rescan shows their load problems.
void ServerPluginHost::CheckModuleFileReports(bool withModScan) {
    // With kNothing there is no data folder at all, so the library is missing; kBrokenModule
    // supplies both the library and something for it to complain about.
    ASSERT_NE((Install(true, withModScan ? kBrokenModule : kNothing), component), nullptr);
    // Counts lines, not occurrences: each comparison adds 0 or 1. The whole list is searched again
    // on every call, so later counts include the lines of the load.
    const auto count = [&](const char* part) {
        int n = 0;
        for (const std::string& line : sink.lines) n += line.find(part) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("tools/modscan32.so"), withModScan ? 0 : 1);
    // Zero in both cases: the broken module is not reported at load even when the library is there
    // to read it.
    EXPECT_EQ(count("unknown directive: bogus"), 0);
    QueryComInterface<IComLibInfo>(component)->OnLibraryManualRebuild();
    // Without the library the load gave one message and the rescan adds another, making 2. With it
    // this count stays 0, while the count for the broken module goes from 0 to 1.
    EXPECT_EQ(count("tools/modscan32.so"), withModScan ? 0 : 2);
    EXPECT_EQ(count("unknown directive: bogus"), withModScan ? 1 : 0);
}

TEST_F(ServerPluginHost, ReportsTheMissingModuleFileLibrary) { CheckModuleFileReports(false); }

TEST_F(ServerPluginHost, ScansTheSharedModulesWithTheModuleFileLibrary) { CheckModuleFileReports(true); }

TEST_F(ServerPluginHost, ExportsOnlyItsEntryPoint) {
    // The whole list is compared, so one more exported symbol fails the test. The file is read
    // from the build tree without Install, and TearDown then unloads a host that has loaded
    // nothing.
    EXPECT_EQ(ExportedSymbols(QUARR_SERVER_PLUGIN),
              (std::vector<std::string>{"GetQCom_quarr_dev_test_ver_zsoft"}));
}

TEST_F(ServerPluginHost, IsRefusedWithoutThePinyinPlugin) {
    // Only the pinyin plug-in is left out; the server plug-in is still copied, so the null
    // component comes from the refusal and not from a missing file.
    const std::string report = Install(false);
    EXPECT_EQ(component, nullptr);
    EXPECT_NE(report.find("tovik.plugin.im.cn.pinyin.1"), std::string::npos) << report;
}

namespace {

// What a server project of the template and of the sample holds: its main document beside the project
// file and the basic class library as a module folder with its two documents.
void ExpectServerProject(const CQProject& project, const CProjectTypeEntry* type, const fs::path& mainFile,
                         const fs::path& classLib) {
    // Pointers are compared: the project must be bound to the host's own type entry, not merely
    // name the same type. A failing ASSERT in this helper leaves only the helper, and the calling
    // test goes on.
    EXPECT_EQ(project.GetTypeEntry(), type);
    ASSERT_EQ(project.GetDocFileCount(), 1);
    EXPECT_EQ(Utf8(project.GetDocFileAt(0)->GetPath()), Utf8(Stored(mainFile).GetText()));
    EXPECT_TRUE(fs::exists(mainFile));
    ASSERT_EQ(project.GetChildCount(), 1);
    const CQFilter& module = *project.GetChildAt(0);
    EXPECT_EQ(Utf8(module.GetName()), "基本类库");
    EXPECT_EQ(Utf8(module.GetGroupFile()), Utf8(Stored(classLib / "sys/basic/basic.qgrp").GetText()));
    EXPECT_TRUE(module.IsBasicModule());
    // The comparison below is by position, so console.tsq must come before object.tsq.
    std::vector<std::string> documents;
    for (std::int64_t i = 0; i < module.GetDocFileCount(); ++i)
        documents.push_back(Utf8(module.GetDocFileAt(i)->GetPath()));
    EXPECT_EQ(documents,
              (std::vector<std::string>{Utf8(Stored(classLib / "sys/basic/console.tsq").GetText()),
                                        Utf8(Stored(classLib / "sys/basic/object.tsq").GetText())}));
}

}  // namespace

TEST_F(ServerPluginHost, OffersItsTemplateBasicModuleAndSampleSolution) {
    const std::string report = Install(true, kDataAndSamples);
    ASSERT_NE(component, nullptr) << report;
    ASSERT_EQ(host.GetProjectTypes().size(), 1u);
    // The entry belongs to the host and is used here only before TearDown unloads the plug-ins.
    const CProjectTypeEntry* type = host.GetProjectTypes()[0].get();
    const fs::path plugin = folder.OsFile("root/plugins/qprj_server");
    const fs::path classLib = plugin / "classlib";

    // The template of the project's text form, found in the plug-in's own data folder.
    ASSERT_EQ(type->templates.size(), 1u);
    const CProjectWizardTemplate& wizardTemplate = *type->templates[0];
    const fs::path templateFolder = plugin / "wizard/template/server_console/project_tsq";
    // The template's path lies below the folder of its type's own path.
    EXPECT_EQ(Utf8(wizardTemplate.name.GetText()), "服务器控制台程序");
    EXPECT_FALSE(wizardTemplate.description.IsEmpty());
    EXPECT_EQ(wizardTemplate.textForm, 1);
    EXPECT_EQ(Utf8(wizardTemplate.projectFolder.GetText()), Utf8(Stored(templateFolder).GetText()));
    EXPECT_EQ(Utf8(wizardTemplate.fileToOpen.GetText()), "main.tsq");
    // The expected path ends in a slash, which is part of the stored folder name.
    EXPECT_EQ(Utf8(type->samplesFolder.GetText()),
              Utf8(Stored(folder.OsFile("root/samples/qprj_server/")).GetText()));

    // The class library is the type's one basic module.
    CMTextArray basic;
    // Appending "" to a path adds only the separator, so the folder is passed as ".../classlib/".
    ASSERT_EQ(FindBasicModuleFiles(Stored(classLib / "").GetText(), basic), 1);
    CQComInfo module;
    CWString error;
    ASSERT_TRUE(LoadQGrpFile(module, basic.GetAt(0), Stored(classLib / "").GetText(), &error))
        << Utf8(error.GetText());
    EXPECT_TRUE(module.IsBasic());
    EXPECT_EQ(Utf8(module.projectTypeId.GetText()), "tovik.qproject.pc.server.1");

    // Each of these three objects is built on the one before it, so their order is fixed.
    CBoxRecorder boxes;
    CAppMessages messages(host, boxes);
    CSolutionHostLink solutionHost(host, messages);
    SetSolutionHost(&solutionHost);
    // The solution host is a global pointer to a local object. The destructor clears it on every
    // way out, including the return of a failed ASSERT. Declared after solutionHost and before the
    // projects, it runs once the projects are gone and while solutionHost still exists.
    struct HostReset {
        ~HostReset() { SetSolutionHost(nullptr); }
    } hostReset;

    CQProject templateProject(nullptr, nullptr);
    // The template's wizard.qprj is loaded as an ordinary project, so it has to be a complete
    // project file in itself.
    ASSERT_TRUE(
        templateProject.LoadFromFile(Stored(templateFolder / "wizard.qprj").GetText(), nullptr, &error))
        << Utf8(error.GetText());
    // A true result is not enough for this test; the load must also leave no error text behind.
    EXPECT_TRUE(error.IsEmpty()) << Utf8(error.GetText());
    ExpectServerProject(templateProject, type, templateFolder / "main.tsq", classLib);

    // The sample solution: the project hello builds bin/hello beside its project file.
    const fs::path samples = folder.OsFile("root/samples/qprj_server");
    CQSolution solution;
    ASSERT_TRUE(solution.LoadFromFile(Stored(samples / "samples.qsln").GetText(), nullptr, &error))
        << Utf8(error.GetText());
    EXPECT_TRUE(error.IsEmpty()) << Utf8(error.GetText());
    ASSERT_EQ(solution.Root().GetChildCount(), 1);
    // The kind has to be checked first, because the static_cast below does not verify that the
    // child is a project.
    ASSERT_EQ(solution.Root().GetChildAt(0)->GetKind(), CQFilter::kKindProject);
    const auto& hello = static_cast<const CQProject&>(*solution.Root().GetChildAt(0));
    EXPECT_EQ(Utf8(hello.GetName()), "hello");
    EXPECT_EQ(Utf8(hello.GetProjectFilePath()), Utf8(Stored(samples / "hello/hello.qprj").GetText()));
    EXPECT_EQ(Utf8(CTextPropertyTable::FindInParents(&hello.Settings(), u"project.out_file_name")),
              "bin/hello");
    // The sample lies outside the plug-in's folder, yet its class library must be the one in the
    // plug-in's data folder, not a copy beside the sample.
    ExpectServerProject(hello, type, samples / "hello/main.tsq", classLib);
}
