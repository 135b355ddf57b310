// A new user's first project: the server plug-in's template made into a new solution by the new-project
// form, its document opened, then built by the real program on the console with Debian's go and run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ide/new_items/new_project_form.h"
#include "ide/new_items/tests/new_item_fixture.h"
#include "ide/shell/solution_host_link.h"
#include "ide/tests/plugin_install.h"
#include "ide/tests/server_sample_fixture.h"
#include "port/os_path.h"

namespace fs = std::filesystem;

namespace {

class NewProjectDialogServerTemplate : public ServerSampleFixture {
protected:
    // An installation holding the server plug-in, its data and the pinyin plug-in it needs, loaded into
    // this process.
    void SetUp() override {
        ServerSampleFixture::SetUp();
        const std::string report = install.Install(QUARR_SERVER_PLUGIN, true);
        ASSERT_EQ(install.host.GetProjectTypes().size(), 1u) << report;
        app.pluginsFolder = std::u16string(Stored(install.folder.OsFile("root/plugins")).GetText()) + u"\\";
        app.programFolder = std::u16string(Stored(install.folder.OsFile("root/bin")).GetText()) + u"\\";
        SetSolutionHost(&link);
    }
    void TearDown() override { SetSolutionHost(nullptr); }

    CPluginInstall install;
    RecordingNewItemHost app;
    CSolutionHostLink link{install.host, app.messages};
};

TEST_F(NewProjectDialogServerTemplate, BuildsAndRunsFromANewSolution) {
    CNewProjectForm form(install.host.GetProjectTypes(), app, nullptr);
    form.FillList(CCategoryTree::kRoot);
    for (std::size_t i = 0; i < form.List().size(); ++i)
        if (form.List()[i].name == u"服务器控制台程序 [文本源码]") form.selected = static_cast<int>(i);
    ASSERT_GE(form.selected, 0) << "the template is listed";
    // The template shares its type's category: "PC平台" and "服务器系统" below the root, nothing more.
    EXPECT_EQ(form.Tree().GetItemCount(), 3);
    ASSERT_EQ(form.SolutionChoices(), (std::vector<int>{kNewSolution})) << "no solution is open";

    fs::create_directories(folder.OsFile("work"));
    form.projectName.Assign(u"first");
    form.solutionName.Assign(u"mine");
    form.location.AssignFromUtf8((folder.OsFile("work").string() + "/").c_str());  // as the user types it
    NewProjectField focus = NewProjectField::None;
    CQProject* project = form.Create(&focus);
    ASSERT_NE(project, nullptr) << app.Boxes();
    const fs::path projectFolder = folder.OsFile("work/first");
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(app.opened[0], Utf8(Stored(projectFolder / "main.tsq").GetText()));

    CWString error;
    ASSERT_TRUE(app.solution.SaveToFile(app.solution.GetPath(), nullptr, &error))
        << Utf8(error.GetText());
    const fs::path solutionFile = ToOsPath(app.solution.GetPath());
    EXPECT_EQ(solutionFile, folder.OsFile("work/mine.qsln"));

    ASSERT_EQ(Run({"@compile", solutionFile.string()}), 0u) << out << err;
    // Without an output name of its own the program stays in the build's linker folder.
    fs::path built;
    for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile("work")))
        if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            built = entry.path();
    ASSERT_FALSE(built.empty()) << "an executable was built\n" << out;
    auto program = StartProgram(built.string(), {}, nullptr);
    std::string programOut, programErr;
    ASSERT_TRUE(WaitAndReadProgram(*program, 60000, programOut, programErr));
    EXPECT_EQ(program->GetExitCode(), 0u) << "the template's startup method answers 0\n" << programErr;
}

}  // namespace
