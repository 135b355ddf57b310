// Projects added from files: an existing project file, and a series of projects made from a template,
// one per suffix the callback gives, with the template's compiled documents and the chosen settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text_array.h"
#include "base/text_property_table.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"

using namespace fake_solution_host;

namespace {

// Gives the suffixes of the null-ended list that value points to, and sets "out_name" to the suffix.
const WCHAR* SuffixCallback(std::int64_t index, CTextPropertyTable* settings, INT_PTR value) {
    const WCHAR* const* suffixes = reinterpret_cast<const WCHAR* const*>(value);
    const WCHAR* suffix = suffixes[index];
    if (suffix && *suffix) {
        EXPECT_EQ(Utf8(settings->GetValue(u"out_name", u"")), "tpl.exe");  // restored for every call
        settings->GetStore()->Set(u"out_name", suffix);
    }
    return suffix;
}

class SolutionOperationsTemplates : public testing::Test {
protected:
    void SetUp() override { solution.SetPath(folder.File("work/s.qsln").c_str()); }

    // A template project "Tpl" of the type in work/t/tpl.qprj with a compiled and an uncompiled document
    // of its type's kinds, one of another kind, and one in a folder.
    std::u16string WriteTemplate(const WCHAR* typeId) {
        CQProject written(nullptr, nullptr);
        written.SetName(u"Tpl");
        written.SetTypeEntry(host.Type(typeId));
        written.SetProjectFilePath(folder.File("work/t/tpl.qprj").c_str());
        written.Settings().GetStore()->Set(u"out_name", u"tpl.exe");
        for (const char* name : {"a.q", "b.q", "c.txt", "src/d.tsq"})
            WriteFile(folder, std::string("work/t/") + name, "");
        written.AddDocFile(folder.File("work/t/a.q").c_str());
        written.AddDocFile(folder.File("work/t/b.q").c_str())->Settings().needCompile = false;
        written.AddDocFile(folder.File("work/t/c.txt").c_str());
        written.AddChildFilter(u"src")->AddDocFile(folder.File("work/t/src/d.tsq").c_str());
        CWString error;
        EXPECT_TRUE(written.SaveToFile(written.GetProjectFilePath(), nullptr, &error))
            << Utf8(error.GetText());
        return folder.File("work/t/tpl.qprj");
    }
    static std::vector<std::string> Texts(const CMTextArray& texts) {
        std::vector<std::string> out;
        for (std::int64_t i = 0; i < texts.GetCount(); ++i) out.push_back(Utf8(texts.GetAt(i)));
        return out;
    }

    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CMTextArray docPaths;
    CWString error;
};

}  // namespace

TEST_F(SolutionOperationsTemplates, SuffixesOneAndTwoMakeTwoProjectsBesideTheTemplate) {
    const std::u16string tpl = WriteTemplate(kAlphaType);
    const WCHAR* suffixes[] = {u"1", u"2", u"", u"3"};
    docPaths.Add(u"left over");
    ASSERT_TRUE(solution.AddProjectsFromTemplate(tpl.c_str(), kAlphaType, SuffixCallback,
                                                 reinterpret_cast<INT_PTR>(suffixes), nullptr, docPaths,
                                                 &error))
        << Utf8(error.GetText());
    EXPECT_TRUE(error.IsEmpty());
    // The compiled documents of the type's kinds, the folder's after the project's own.
    EXPECT_EQ(Texts(docPaths), (std::vector<std::string>{Utf8(folder.File("work/t/a.q").c_str()),
                                                         Utf8(folder.File("work/t/src/d.tsq").c_str())}));
    ASSERT_EQ(solution.Root().GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const std::string suffix = std::to_string(i + 1);
        SCOPED_TRACE(suffix);
        const auto* project = static_cast<const CQProject*>(solution.Root().GetChildAt(i));
        EXPECT_EQ(Utf8(project->GetName()), "Tpl" + suffix);
        EXPECT_EQ(Utf8(project->GetProjectFilePath()),
                  Utf8(folder.File("work/t/tpl" + suffix + ".qprj").c_str()));
        EXPECT_EQ(project->GetTypeEntry(), host.Type(kAlphaType));
        EXPECT_EQ(Utf8(project->Settings().GetValue(u"out_name", u"")), suffix);
        EXPECT_EQ(project->GetDocFileCount(), 3);
        // The template's folder, then the folder that receives the modules (none given here).
        ASSERT_EQ(project->GetChildCount(), 2);
        EXPECT_EQ(Utf8(project->GetChildAt(0)->GetName()), "src");
        EXPECT_EQ(Utf8(project->GetChildAt(1)->GetName()), "模块");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/t/tpl3.qprj")));
}

TEST_F(SolutionOperationsTemplates, AnUnreadableOrIncompatibleTemplateMakesNothing) {
    const WCHAR* suffixes[] = {u"1", nullptr};
    const INT_PTR data = reinterpret_cast<INT_PTR>(suffixes);
    const std::u16string missing = folder.File("work/t/none.qprj");
    EXPECT_FALSE(solution.AddProjectsFromTemplate(missing.c_str(), kAlphaType, SuffixCallback, data, nullptr,
                                                  docPaths, &error));
    EXPECT_NE(Utf8(error.GetText()).find(Utf8(missing.c_str())), std::string::npos);

    const std::u16string tpl = WriteTemplate(kAlphaType);
    // Version 3 is required of a version 1 template, or another name altogether.
    for (const WCHAR* required : {kAlpha3Type, kBetaType}) {
        SCOPED_TRACE(Utf8(required));
        EXPECT_FALSE(solution.AddProjectsFromTemplate(tpl.c_str(), required, SuffixCallback, data, nullptr,
                                                      docPaths, &error));
        CWString expected;
        FormatIdeMessage(expected, kMsgTemplateWrongType, tpl.c_str(), kAlphaType, required);
        EXPECT_NE(Utf8(error.GetText()).find(Utf8(expected.GetText())), std::string::npos);
    }
    EXPECT_EQ(solution.Root().GetChildCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/t/tpl1.qprj")));
}

TEST_F(SolutionOperationsTemplates, AnExistingProjectIsAppendedOrNothingIsAdded) {
    const std::u16string tpl = WriteTemplate(kAlphaType);
    CQFilter* group = solution.Root().AddChildFilter(u"group");
    CQProject* added = solution.AddExistingProject(group, tpl.c_str(), &error);
    ASSERT_NE(added, nullptr) << Utf8(error.GetText());
    EXPECT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(group->GetChildAt(0), added);
    EXPECT_EQ(Utf8(added->GetName()), "Tpl");
    EXPECT_EQ(host.waits, (std::vector<std::string>{"", "end"}));

    EXPECT_EQ(solution.AddExistingProject(group, folder.File("work/none.qprj").c_str(), &error), nullptr);
    EXPECT_EQ(group->GetChildCount(), 1);
}
