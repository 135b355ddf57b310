// The program data group the editor plug-in (the real library from plugins/) makes over the IDE's own list
// of a project's documents: the documents come from the IDE's document cache, in the project's order,
// and the editor keeps each one's place, path and cache id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/documents/project_doc_list.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"
#include "ide/tests/plugin_install.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"
#include "ui/tests/gui_test.h"

using fake_solution_host::CFakeSolutionHost;
using fake_solution_host::kAlphaType;
using fake_solution_host::WriteFile;

namespace {

class EditorDocGroupOverIdeList : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string report = install.Install(QUARR_EDITOR_PLUGIN, false);
        ASSERT_NE(install.host.FindPluginById(u"tovik.plugin.ne.1"), nullptr) << report;
        solutionHost.docList = &install.host.DocCache();
        solutionHost.openSolution = &solution;
        const std::u16string file = install.folder.File("work/p/p.qprj");
        project = CQProject::CreateWithType(&solution, solutionHost.Type(kAlphaType), u"p", file.c_str(),
                                            &solution.Root());
        solution.Root().AppendChild(project);
    }
    void TearDown() override {
        solution.Reset();
        install.host.DocCache().ReleaseAll();
        GuiTest::TearDown();
    }
    // A program in the text form with one class of the given name.
    std::u16string Program(const std::string& name, const std::string& className) {
        return WriteFile(install.folder, "work/p/" + name,
                         "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例\n\n类 " + className + "\n{\n}\n");
    }

    CPluginInstall install;
    CFakeSolutionHost solutionHost{install.folder};
    CQSolution solution;
    CQProject* project = nullptr;
};

}  // namespace

TEST_F(EditorDocGroupOverIdeList, EntriesFollowTheProjectsDocumentsWithTheirCacheIds) {
    const std::u16string second = Program("二.tsq", "乙");
    const std::u16string first = Program("一.tsq", "甲");
    WriteFile(install.folder, "work/p/说明.txt", "不是程序");
    // The project's order, not the folder's, decides; a file that is no program is not listed.
    for (const std::u16string& path : {first, install.folder.File("work/p/说明.txt"), second})
        project->AddDocFile(path.c_str());

    CProjectInstanceInfoSimpleImpl* list = MakeProjectDocList(project, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetDocumentCount(), 2);
    CComQDocument* const documents[] = {list->GetDocumentAt(0), list->GetDocumentAt(1)};
    CPrgDocDataGroup* group = nullptr;
    ASSERT_EQ(documents[0]->CreateDocDataGroup(list, &group), 1);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetCount(), 2);
    const std::u16string paths[] = {first, second};
    for (std::int64_t i = 0; i < 2; ++i) {
        const CPrgDocDataGroupEntry& entry = group->GetAt(i);
        EXPECT_EQ(entry.index, i);
        EXPECT_EQ(std::u16string(entry.path), paths[i]);
        EXPECT_EQ(entry.docWord, documents[i]->hostValue);
        EXPECT_NE(entry.docWord, 0u);
        ASSERT_NE(entry.data, nullptr);
        EXPECT_EQ(entry.idCounter, entry.data->GetIdCounter());
    }
    EXPECT_NE(group->GetAt(0).docWord, group->GetAt(1).docWord);
    group->Destroy();
    list->Release();
}
