// Program-format conversion through the real editor plug-in: methods and target planning, the question
// before replacing, open documents with their changes, and the run's counts.
#include "ide/doctools/format_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ide/doctools/tests/doc_tools_fixture.h"

using namespace doc_tools_fixture;

namespace {

// A list of files as the tools take it.
struct Files {
    Files(std::initializer_list<std::u16string> paths) {
        for (const auto& path : paths) array.Add(path.c_str());
    }
    operator const CMTextArray&() const { return array; }
    CMTextArray array;
};

std::vector<std::string> Texts(const CMTextArray& array) {
    std::vector<std::string> texts;
    for (std::int64_t i = 0; i < array.GetCount(); ++i) texts.push_back(Utf8(array.GetAt(i)));
    return texts;
}

}  // namespace

TEST(FormatConversionMethods, MatchByExtensionWithoutCase) {
    const struct {
        const char16_t* path;
        int method;
        bool matches;
    } cases[] = {
        {u"\\a\\x.q", 0, true},    {u"\\a\\X.Q", 1, true},   {u"\\a\\x.tsq", 0, false},
        {u"\\a\\x.TSQ", 2, true},  {u"\\a\\x.tsq", 3, true}, {u"\\a\\x.tcq", 0, false},
        {u"\\a\\x.tcq", 2, false}, {u"\\a\\xq", 0, false},   {u"\\a\\x.q", 4, false},
        {u"\\a\\x.q", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMethod(c.path, c.method), c.matches) << Utf8(c.path) << c.method;
    EXPECT_EQ(Utf8(GetMethodTargetExt(0)), "tsq");
    EXPECT_EQ(Utf8(GetMethodTargetExt(1)), "tcq");
    EXPECT_EQ(Utf8(GetMethodTargetExt(2)), "q");
    EXPECT_EQ(GetMethodSourceExt(4), nullptr);
}

TEST(FormatConversionPlan, DuplicatesShareOneCounterAndOtherKindsGetNoTarget) {
    const Files files(
        {u"\\a\\x.q", u"\\b\\x.q", u"\\c\\X.q", u"\\d\\y.tsq", u"\\e\\z.tcq", u"\\f\\x1.q", u"\\g\\y.q"});
    CConversionPlan plan;
    PlanConversionTargets(files, 0, u"\\nowhere_out\\", plan);
    // x1.q wants x1.tsq, which the second x.q took: it gets the counter's next value.
    EXPECT_EQ(
        Texts(plan.targets),
        (std::vector<std::string>{"\\nowhere_out\\x.tsq", "\\nowhere_out\\x1.tsq", "\\nowhere_out\\X2.tsq",
                                  "", "", "\\nowhere_out\\x13.tsq", "\\nowhere_out\\y.tsq"}));
    EXPECT_EQ(plan.existing.GetCount(), 0);
    PlanConversionTargets(files, 0, u"", plan);
    EXPECT_EQ(Texts(plan.targets)[0], "\\a\\x.tsq");
    EXPECT_EQ(Texts(plan.targets)[1], "\\b\\x.tsq");
}

TEST_F(DocToolsTest, FormatConversionRoundTripsAndCountsEveryFile) {
    WriteDocument("src/a.q", Program("甲", "类甲"));
    WriteDocument("src/b.tsq", Program("乙", "类乙"));
    WriteDocument("src/c.tcq", Program("丙", "类丙"));
    WriteBytes(Os("src/bad.q"), "not a program");
    const Files toText({Stored("src/a.q"), Stored("src/b.tsq"), Stored("src/bad.q")});
    const CConversionCounts counts = ConvertProgramFiles(context, toText, 0, Stored("out").c_str());
    EXPECT_EQ(counts.converted, 1);
    EXPECT_EQ(counts.failed, 2);  // b.tsq is not of the method's kind, bad.q does not load
    EXPECT_EQ(TextForm("out/a.tsq"), TextForm("src/a.q"));
    EXPECT_FALSE(std::filesystem::exists(Os("out/bad.tsq")));
    EXPECT_EQ(sink.With("转换完毕").size(), 1u);
    EXPECT_EQ(sink.With("转换完毕")[0], "0 --- 转换完毕: 成功 1 个, 失败 2 个。");
    EXPECT_EQ(sink.With("b.tsq")[0].substr(0, 2), "3 ");  // an error line

    // Text to structured and to component form; a component program converts to nothing.
    EXPECT_EQ(ConvertProgramFiles(context, Files({Stored("src/b.tsq")}), 2, u"").converted, 1);
    EXPECT_EQ(TextForm("src/b.q"), TextForm("src/b.tsq"));
    EXPECT_EQ(ConvertProgramFiles(context, Files({Stored("src/b.tsq")}), 3, u"").converted, 1);
    EXPECT_TRUE(std::filesystem::exists(Os("src/b.tcq")));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DocToolsTest, FormatConversionAsksBeforeReplacingAndKeepsFilesOnNo) {
    WriteDocument("src/x.q", Program("甲", "新类"));
    WriteBytes(Os("src/x.tsq"), "old text");
    const Files files({Stored("src/x.q")});

    boxes.answers = {wxID_NO};
    const CConversionCounts declined = ConvertProgramFiles(context, files, 0, u"");
    EXPECT_EQ(declined.converted + declined.failed, 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("1. " + Utf8(Stored("src/x.tsq"))), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(ReadBytes(Os("src/x.tsq")), "old text");
    EXPECT_EQ(sink.With("转换完毕").back(), "0 --- 转换完毕: 成功 0 个, 失败 0 个。");

    boxes.answers = {wxID_YES};
    boxes.next = 0;
    EXPECT_EQ(ConvertProgramFiles(context, files, 0, u"").converted, 1);
    EXPECT_EQ(TextForm("src/x.tsq"), TextForm("src/x.q"));
}

TEST_F(DocToolsTest, FormatConversionTakesAnOpenDocumentWithItsChanges) {
    WriteDocument("src/open.tsq", Program("甲", "原类"));
    WriteDocument("src/changed.tsq", Program("甲", "改后的类"));
    CQuarrDevDoc* open = OpenInIde("src/open.tsq");
    ASSERT_NE(open, nullptr);
    CComQDocument* object = open->GetPluginDocument();
    ASSERT_TRUE(LoadObjectFromFile(*object, Stored("src/changed.tsq").c_str(), 0, nullptr));
    object->SetModifiedState(TRUE);

    EXPECT_EQ(ConvertProgramFiles(context, Files({Stored("src/open.tsq")}), 2, u"").converted, 1);
    EXPECT_EQ(TextForm("src/open.q"), TextForm("src/changed.tsq"));
    EXPECT_NE(TextForm("src/open.q"), TextForm("src/open.tsq"));
    EXPECT_TRUE(object->IsModified());  // the open document keeps its unsaved state
}
