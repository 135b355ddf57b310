// "." chains that begin with a package name: the class is looked for only in the documents of that
// package, wherever they stand in the group, and a shorter package that is only a prefix does not stop
// the search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/text_codec.h"
#include "compiler/tests/test_back_end.h"

namespace {

std::u16string Document(const std::u16string& package, const std::u16string& body) {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 " + package + u"\n\n" + body;
}

const char16_t kTool[] = uR"(类 算 <公开>
{
    方法 加 <公开 静态 类型 = 整数>
    {
        返回 (1)
    }
}
)";

std::u16string Caller(const std::u16string& chain) {
    return uR"(类 主 <公开>
{
    方法 做 <公开>
    {
        变量 x <类型 = 整数>
        x = )" + chain + uR"(
    }
}
)";
}

TEST(PackageQualifiedChain, TheClassIsFoundInItsPackagesDocumentOnly) {
    const struct {
        const char16_t* chain;
        bool resolves;
    } rows[] = {
        {u"示例.乙.丙.算.加 ()", true},   // the package's document stands after the caller's
        {u"示例.乙.算.加 ()", false},     // "示例.乙" holds no class 算
        {u"示例.乙.丙.另.加 ()", false},  // the package has no such class
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(&row - rows);
        CTestProject project;
        project.LoadDocumentText(Document(u"示例.乙", u"类 别 <公开>\n{\n}\n"), u"链\\乙.tsq");
        project.LoadDocumentText(Document(u"示例.主", Caller(row.chain)), u"链\\主.tsq");
        project.LoadDocumentText(Document(u"示例.乙.丙", kTool), u"链\\丙.tsq");
        project.KeepUnused();
        EXPECT_EQ(project.Compile(), row.resolves);
        const std::vector<std::u16string> messages = project.MessageTexts();
        EXPECT_EQ(messages.empty(), row.resolves) << (messages.empty() ? std::string() : Utf16ToUtf8(messages[0].data(), messages[0].size()));
    }
}

}  // namespace
