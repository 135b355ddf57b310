// The Windows plug-in's new-project template, basic class library and sample solution as the IDE loads
// them from an installation (the pinyin plug-in beside it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/qcom_info.h"
#include "base/text_property_table.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/solution_host_link.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/plugin_install.h"

namespace fs = std::filesystem;

namespace {

// A Windows project of the template or the sample: its main document beside the project file and the
// basic class library as its one module folder with its document.
void ExpectWinProject(const CQProject& project, const CProjectTypeEntry* type, const fs::path& mainFile,
                      const fs::path& classLib) {
    EXPECT_EQ(project.GetTypeEntry(), type);
    ASSERT_EQ(project.GetDocFileCount(), 1);
    EXPECT_EQ(Utf8(project.GetDocFileAt(0)->GetPath()), Utf8(Stored(mainFile).GetText()));
    EXPECT_TRUE(fs::exists(mainFile));
    ASSERT_EQ(project.GetChildCount(), 1);
    const CQFilter& module = *project.GetChildAt(0);
    EXPECT_EQ(Utf8(module.GetName()), "基本类库");
    EXPECT_EQ(Utf8(module.GetGroupFile()), Utf8(Stored(classLib / "sys/basic/basic.qgrp").GetText()));
    EXPECT_TRUE(module.IsBasicModule());
    ASSERT_EQ(module.GetDocFileCount(), 1);
    EXPECT_EQ(Utf8(module.GetDocFileAt(0)->GetPath()), Utf8(Stored(classLib / "sys/basic/basic.tsq").GetText()));
}

}  // namespace

TEST(WinSamplesInIde, TemplateBasicModuleAndSampleSolutionLoad) {
    CPluginInstall install;
    const std::string report = install.Install(QUARR_WIN_PLUGIN, true);
    ASSERT_NE(install.host.FindPluginById(u"tovik.plugin.pc.win.1"), nullptr) << report;
    const fs::path root = install.folder.OsFile("root");
    fs::create_directories(root / "samples");
    fs::copy(QUARR_WIN_SAMPLES, root / "samples/qprj_win", fs::copy_options::recursive);
    ASSERT_EQ(install.host.GetProjectTypes().size(), 1u);
    const CProjectTypeEntry* type = install.host.GetProjectTypes()[0].get();
    const fs::path classLib = root / "plugins/qprj_win/classlib";

    // The form program's template, found in the plug-in's own data folder.
    ASSERT_EQ(type->templates.size(), 1u);
    const CProjectWizardTemplate& wizardTemplate = *type->templates[0];
    const fs::path templateFolder = root / "plugins/qprj_win/wizard/template/win_window/project_tsq";
    EXPECT_EQ(Utf8(wizardTemplate.name.GetText()), "空白视窗项目");
    EXPECT_FALSE(wizardTemplate.description.IsEmpty());
    EXPECT_EQ(wizardTemplate.textForm, 1);
    EXPECT_EQ(Utf8(wizardTemplate.projectFolder.GetText()), Utf8(Stored(templateFolder).GetText()));
    EXPECT_EQ(Utf8(wizardTemplate.fileToOpen.GetText()), "main.tsq");

    // The class library is the type's one basic module.
    CMTextArray basic;
    ASSERT_EQ(FindBasicModuleFiles(Stored(classLib / "").GetText(), basic), 1);
    CQComInfo module;
    CWString error;
    ASSERT_TRUE(LoadQGrpFile(module, basic.GetAt(0), Stored(classLib / "").GetText(), &error)) << Utf8(error.GetText());
    EXPECT_TRUE(module.IsBasic());
    EXPECT_EQ(Utf8(module.projectTypeId.GetText()), "tovik.qproject.pc.win.1");

    CBoxRecorder boxes;
    CAppMessages messages(install.host, boxes);
    CSolutionHostLink solutionHost(install.host, messages);
    SetSolutionHost(&solutionHost);
    struct HostReset {
        ~HostReset() { SetSolutionHost(nullptr); }
    } hostReset;

    CQProject templateProject(nullptr, nullptr);
    ASSERT_TRUE(templateProject.LoadFromFile(Stored(templateFolder / "wizard.qprj").GetText(), nullptr, &error))
        << Utf8(error.GetText());
    EXPECT_TRUE(error.IsEmpty()) << Utf8(error.GetText());
    ExpectWinProject(templateProject, type, templateFolder / "main.tsq", classLib);

    // The sample solution: the console and the window program build bin\<name>.exe beside their project files.
    const fs::path samples = root / "samples/qprj_win";
    CQSolution solution;
    ASSERT_TRUE(solution.LoadFromFile(Stored(samples / "samples.qsln").GetText(), nullptr, &error)) << Utf8(error.GetText());
    EXPECT_TRUE(error.IsEmpty()) << Utf8(error.GetText());
    for (const std::string name : {"hello_console", "hello_window"}) {
        SCOPED_TRACE(name);
        const CQProject* found = nullptr;
        for (std::int64_t i = 0; i < solution.Root().GetChildCount(); ++i) {
            const CQFilter* child = solution.Root().GetChildAt(i);
            if (child->GetKind() == CQFilter::kKindProject && Utf8(child->GetName()) == name)
                found = static_cast<const CQProject*>(child);
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(Utf8(CTextPropertyTable::FindInParents(&found->Settings(), u"project.out_file_name")),
                  "bin\\" + name + ".exe");
        ExpectWinProject(*found, type, samples / name / "main.tsq", classLib);
    }
}
