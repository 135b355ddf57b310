// Golden tests of whole compiles: small programs of several documents run through the front end, the
// annotated model, the output and the messages dumped and compared with compiler/tests/golden. To
// rewrite the files after a deliberate change, run the compiler tests with QUARR_REWRITE_GOLDEN=1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/attr_words.h"
#include "compiler/tests/model_dump.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"
#include "tests/support/golden_file.h"

namespace {

CPrgElement* AddMethod(CPrgElement* cls, const WCHAR* name, const WCHAR* type = nullptr) {
    CPrgElement* method = AddChild(cls, 1, kPrgKindMethod, name, type);
    method->SetModifiers(PRG_MOD_PUBLIC);
    return method;
}

// A counter class, a startup class using it and an old version of the counter kept out of the build;
// three methods declare the exclusive identifier of resetting, one of them with a malformed second part.
void BuildCounterProject(CTestProject& project) {
    CPrgElementGroup* top = &project.NewDocument(u"示例.计数", u"示例\\计数.tsq")->GetTopGroup();
    CPrgElement* counter = AddElement(top, kPrgKindClass, u"计数器");
    counter->SetModifiers(PRG_MOD_PUBLIC);
    AddChild(counter, 1, kPrgKindConstant, u"上限", u"整数")->SetValueText(u"100");
    AddChild(counter, 1, kPrgKindVariable, u"总数", u"整数");
    CPrgElement* add = AddMethod(counter, u"累加", u"整数");
    AddChild(add, 0, kPrgKindVariable, u"n", u"整数");
    AddStatement(add, u"总数 = 总数 + n");
    CPrgElement* check = AddStatement(add, u"如果 (总数 > 上限)");
    AddStatement(check, u"总数 = 上限");
    AddStatement(add, u"返回 (总数)");
    AddMethod(counter, u"清零")->AddAttribute(kAttrNameExclusiveId.text, u"\"示例.计数.重置\"");
    CPrgElement* zero = AddMethod(counter, u"归零");
    zero->AddAttribute(kAttrNameExclusiveId.text, u"\"示例.计数.重置, 归零\"");
    AddStatement(zero, u"总数 = 0");

    top = &project.NewDocument(u"示例.主程序", u"示例\\主程序.tsq")->GetTopGroup();
    top->AppendTextLine(u"// 程序从启动类的启动方法开始");
    CPrgElement* startup = AddElement(top, kPrgKindClass, u"启动类");
    CPrgElement* main = AddMethod(startup, u"启动方法", u"整数");
    AddChild(main, 1, kPrgKindVariable, u"计数", u"示例.计数.计数器");
    AddStatement(main, u"计数.累加 (5)");
    AddStatement(main, u"返回 (0)");

    CPrgDocData* old = project.NewDocument(u"示例.旧版", u"示例\\旧版.tsq");
    old->AddFlags(PRG_DOC_FLAG_NOT_COMPILED);
    CPrgElement* oldCounter = AddElement(&old->GetTopGroup(), kPrgKindClass, u"旧计数器");
    AddMethod(oldCounter, u"清零")->AddAttribute(kAttrNameExclusiveId.text, u"\"示例.计数.重置\"");
}

// A program and a library document from the class-library folder, compiled for the Go target; the
// exclusive identifiers are all different, so the compile succeeds.
void BuildLibraryProject(CTestProject& project) {
    project.environment.targetLanguage = &TestGoLanguage();
    project.environment.targetTraits = 0x141;
    project.environment.debugBuild = false;
    project.SetClassLibraryFolder(u"库\\");
    CPrgElementGroup* top = &project.NewDocument(u"库.文本", u"库\\文本.tsq")->GetTopGroup();
    CPrgElement* text = AddElement(top, kPrgKindClass, u"文本工具");
    text->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    CPrgElement* join = AddMethod(text, u"连接", u"文本型");
    join->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    join->AddAttribute(kAttrNameExclusiveId.text, u"\"库.文本.连接\"");
    AddChild(join, 0, kPrgKindVariable, u"甲", u"文本型");
    AddChild(join, 0, kPrgKindVariable, u"乙", u"文本型");
    AddStatement(join, u"返回 (甲 + 乙)");

    top = &project.NewDocument(u"服务.主程序", u"服务\\主程序.tsq")->GetTopGroup();
    CPrgElement* startup = AddElement(top, kPrgKindClass, u"启动类");
    CPrgElement* main = AddMethod(startup, u"启动方法", u"整数");
    main->AddAttribute(kAttrNameExclusiveId.text, u"\"服务.入口\"");
    AddStatement(main, u"返回 (0)");
}

class CompileGoldenTest : public testing::TestWithParam<std::pair<const char*, void (*)(CTestProject&)>> {};

TEST_P(CompileGoldenTest, AnnotatedModelMatchesTheGoldenFile) {
    CTestProject project;
    GetParam().second(project);
    const bool succeeded = project.Compile();
    const std::string dump = DumpAnnotatedModel(project, succeeded);
    const std::filesystem::path golden = std::filesystem::path(QUARR_SOURCE_DIR) / "compiler" / "tests" /
                                         "golden" / (std::string(GetParam().first) + ".txt");
    EXPECT_EQ(dump, ReadGolden(golden, dump));
}

INSTANTIATE_TEST_SUITE_P(Programs, CompileGoldenTest,
                         testing::Values(std::make_pair("counter", &BuildCounterProject),
                                         std::make_pair("library", &BuildLibraryProject)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
