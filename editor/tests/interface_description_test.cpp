// The public interface of a program document as JSON and as Markdown (slot 22).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/doc_info_records.h"
#include "editor/info/interface_description.h"
#include "editor/tests/doc_info_fixture.h"
#include "editor/tests/program_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Every program text needs this line first, so LoadProgram puts it before the body and the tests
// write just what matters to them.
constexpr const WCHAR* kHeader = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n";

class InterfaceDescription : public ProgramDataTest {
protected:
    void LoadProgram(const std::u16string& body) { Load((kHeader + body).c_str()); }
    // A null parameter object selects JSON; a non-null one, as in Markdown below, selects
    // Markdown.
    std::u16string Json() {
        CWString out;
        BuildInterfaceDescription(data, out, nullptr);
        return out.GetText();
    }
    // A test passes its own object when it supplies samples or reads the package fields
    // afterwards; otherwise a default one is used, since null would switch the output to JSON.
    std::u16string Markdown(CAddDocInterfaceInfoParam* param = nullptr) {
        CAddDocInterfaceInfoParam own;
        CWString out;
        BuildInterfaceDescription(data, out, param ? param : &own);
        return out.GetText();
    }
    static bool Has(const std::u16string& text, const std::u16string& part) {
        return text.find(part) != std::u16string::npos;
    }
};

// Macros and not functions, so a failure is reported at the line of the test. The whole text is
// printed with it, as a missing part alone would not show what was built instead.
#define EXPECT_HAS(text, part) EXPECT_TRUE(Has(text, part)) << Utf8Of(text)
#define EXPECT_LACKS(text, part) EXPECT_FALSE(Has(text, part)) << Utf8Of(text)

TEST_F(InterfaceDescription, NonPublicClassesGiveThePackageAloneInJsonAndUnpublishedSectionsInMarkdown) {
    LoadProgram(uR"(包 示例.内部 <注释 = "内部包">

类 甲
{
    变量 公 <公开 类型 = 整数>
    变量 私 <类型 = 整数>
}

类 乙
{
}
)");
    // Neither class is public, so JSON keeps the package and drops the classes key altogether,
    // while Markdown lists both classes and marks them.
    const std::u16string json = Json();
    EXPECT_HAS(json, u"\"package name\": \"示例.内部\"");
    EXPECT_LACKS(json, u"classes");
    const std::u16string md = Markdown();
    EXPECT_HAS(md, u"#### 示例.内部.甲\r\n");
    EXPECT_HAS(md, u"#### 示例.内部.乙\r\n");
    EXPECT_HAS(md, u"##### 示例.内部.甲.公\r\n");
    EXPECT_LACKS(md, u"甲.私");
    std::size_t count = 0;
    // Each search resumes one unit after the last hit. Two hits are expected, one for each class,
    // so the public member 公 carries no mark of its own.
    for (std::size_t at = md.find(u"`未公开`"); at != std::u16string::npos; at = md.find(u"`未公开`", at + 1)) ++count;
    EXPECT_EQ(count, 2u);
}

TEST_F(InterfaceDescription, NothingWithoutAWhollyDottedPackageOrAValidClass) {
    // The first body has a package but no class, the second a public class but no package; both
    // outputs are empty in either case.
    for (const std::u16string body : {std::u16string(u"包 示例\n"), std::u16string(u"类 甲 <公开>\n{\n}\n")}) {
        LoadProgram(body);
        EXPECT_EQ(Json(), u"");
        CAddDocInterfaceInfoParam param;
        EXPECT_EQ(Markdown(&param), u"");
    }
    // The package check passed: the parameter carries the package even without a class.
    LoadProgram(u"包 示例 <注释 = \"  第一行\n第二行  \">\n");
    CAddDocInterfaceInfoParam param;
    EXPECT_EQ(Markdown(&param), u"");
    EXPECT_EQ(std::u16string(param.m_packageName.GetText()), u"示例");
    // The remark is trimmed and its line break becomes one blank, so two lines with blanks around
    // them come out as a single line.
    EXPECT_EQ(std::u16string(param.m_packageDescription.GetText()), u"第一行 第二行");
}

TEST_F(InterfaceDescription, AttributeReadings) {
    struct Case {
        const WCHAR* name;
        const WCHAR* value;
        // JSON repeats the value as written, with quotes and line breaks escaped, while Markdown
        // interprets it. So 假 keeps its key but gives no feature, and 警告 gives the same feature
        // with or without quotes.
        const WCHAR* jsonKey;  // null: no key
        // The template row shows how a list is split: the comma and the line break both separate,
        // blanks are trimmed, and the three parts are numbered from 1.
        const WCHAR* feature;  // null: no feature
    } const cases[] = {
        {u"@全局类", u"", u"\"@全局类\": \"\"", u"`全局类`(调用其中的静态方法可以省略类名指定前缀)"},
        {u"@全局类", u"假", u"\"@全局类\": \"假\"", nullptr},
        {u"//@全局类", u"真", nullptr, nullptr},
        {u"@废弃", u"警告", u"\"@废弃\": \"警告\"", u"`废弃警告`"},
        {u"@废弃", u"\"警告\"", u"\"@废弃\": \"\\\"警告\\\"\"", u"`废弃警告`"},
        {u"@禁止继承", u"true", u"\"@禁止继承\": \"true\"", u"`最终类`(禁止定义本类的继承类)"},
        {u"@类用途", u"@禁止创建对象", u"\"@类用途\": \"@禁止创建对象\"", u"`抽象类`(禁止直接定义其实例变量)"},
        {u"@值细节类型", u"颜色支持透明", u"\"@值细节类型\": \"颜色支持透明\"", u"`颜色值`(可以为透明色)"},
        {u"@模板实现类", u"\"整数, 文本型\n 示例.甲 \"", u"\"@模板实现类\": \"\\\"整数, 文本型\\n 示例.甲 \\\"\"",
         u"`模板实现类`. 其直接/间接继承的模板基础类中的模板数据类型将按下表进行替换: `模板类型1` -> `整数`; "
         u"`模板类型2` -> `文本型`; `模板类型3` -> `示例.甲`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8Of(c.name) + " = " + Utf8Of(c.value));
        // Loaded anew for each row, so an attribute from an earlier row cannot add a feature to
        // this one.
        LoadProgram(u"包 示例\n\n类 甲 <公开 基础类 = 乙>\n{\n}\n");
        // Set on the element and not written in the source, so a name starting with // reaches the
        // builder as a stored attribute, which it has to ignore.
        Find(u"甲", kPrgKindClass)->AddAttribute(c.name, c.value);
        const std::u16string json = Json(), md = Markdown();
        if (c.jsonKey) {
            EXPECT_HAS(json, c.jsonKey);
        } else {
            // The row with // is the sole one without a key, so its attribute name is what must be
            // absent.
            EXPECT_LACKS(json, u"全局类");
        }
        if (c.feature) {
            // The pattern runs from the heading to the end of the line, so the feature must come
            // first in the list and have nothing after it.
            EXPECT_HAS(md, std::u16string(u"* **特性:**\r\n\t* ") + c.feature + u"\r\n");
        } else {
            EXPECT_LACKS(md, u"特性");
        }
        // A template-implementation feature names the base a template base.
        EXPECT_HAS(md, std::u16string(Has(md, u"`模板实现类`") ? u"* **模板基础类:** `乙`" : u"* **基础类:** `乙`"));
    }
}

TEST_F(InterfaceDescription, ADeprecatedClassIsLeftOutWithItsMembers) {
    LoadProgram(uR"(包 示例

类 甲 <公开 @废弃 = 真>
{
    变量 值 <公开 类型 = 整数>
}

类 乙 <公开>
{
}
)");
    const std::u16string md = Markdown();
    // The members of 甲 would carry its name in their headings, so the absence of this one
    // character covers them too.
    EXPECT_LACKS(md, u"甲");
    EXPECT_HAS(md, u"#### 示例.乙");
}

TEST_F(InterfaceDescription, MethodTypesRemarksAndParameters) {
    LoadProgram(uR"(包 示例

类 甲 <公开>
{
    方法 收 <公开 接收事件>
    {
    }
    方法 读 <公开 属性读 类型 = 整数>
    {
    }
    方法 做 <公开 静态 注释 = " 第一行 \n\n  第二行\t">
    参数 任意 <注释 = "随便">
    参数 数 <类型 = 整数 @可扩展 = "" @默认值 = 3>
    {
    }
}
)");
    const std::u16string json = Json();
    // 收 receives events and is left out of both outputs, although it is public.
    EXPECT_LACKS(json, u"收");
    EXPECT_HAS(json, u"\"method name\": \"读\",\r\n");
    EXPECT_HAS(json, u"\"type\": \"property getter\"");
    // JSON keeps the remark's blanks and line breaks as escapes. Markdown trims each line, drops
    // the empty one and joins the rest with one blank.
    EXPECT_HAS(json, u"\"comment\": \" 第一行 \\n\\n  第二行\\t\"");
    EXPECT_HAS(json, u"\"parameter name\": \"任意\"");
    EXPECT_HAS(json, u"\"static\": true");
    const std::u16string md = Markdown();
    EXPECT_LACKS(md, u"收");
    EXPECT_HAS(md, u"##### 示例.甲.读\r\n\r\n* **类型:** `属性读方法`\r\n");
    EXPECT_HAS(md, u"* **描述:** 第一行 第二行\r\n");
    // A parameter without a type is shown as 无, and @可扩展 counts as set although its value is
    // empty.
    EXPECT_HAS(md, u"* **参数:**\r\n\t* `任意` (`无`): 随便\r\n\t* `数` (`整数`, `可扩展`, 默认值: `3`)\r\n");
    // Property members come before ordinary methods.
    EXPECT_LT(md.find(u"甲.读"), md.find(u"甲.做"));
}

TEST_F(InterfaceDescription, RelatedSamplesLinkToLowerCaseAnchors) {
    LoadProgram(u"包 示例\n\n类 甲 <公开>\n{\n    方法 做 <公开>\n    {\n    }\n}\n");
    CAddDocInterfaceInfoParam param;
    const struct {
        const WCHAR* anchor;
        const WCHAR* name;
    } samples[] = {{u"Sample_One", u"示例.甲"}, {u"Other", u"示例.乙"}, {u"THIRD", u"示例.甲"}};
    for (const auto& s : samples) {
        auto* sample = new CQuarrSourceFileAIInfo2;
        sample->m_anchorName.Assign(s.anchor);
        sample->m_referencedNames.Add(s.name);
        // Every sample names the method, but just the first and third name class 甲. The class must
        // therefore list two samples and the method all three, in the order in which they were
        // added.
        sample->m_referencedNames.Add(u"示例.甲.做");
        param.m_samples.Append(sample);
    }
    const std::u16string md = Markdown(&param);
    // The link text keeps its case and the target is lower case. The method's heading follows in
    // the same pattern, which proves that this line belongs to the class.
    EXPECT_HAS(md, u"* **相关例程:** [Sample_One](#sample_one), [THIRD](#third)\r\n\r\n##### 示例.甲.做");
    EXPECT_HAS(md, u"* **相关例程:** [Sample_One](#sample_one), [Other](#other), [THIRD](#third)\r\n");
}

TEST_F(InterfaceDescription, EmbeddedMethodFeaturesWithNoneBeforeAndAfterAFoundMember) {
    LoadProgram(uR"(包 示例

类 甲 <公开>
{
    方法 开 <公开 @嵌入式方法 = "name = open">
    {
    }
    方法 做 <公开 @嵌入式方法 = "name = run, has_body, prev = '@none, open', next = 'open, @none', parent = 'run, open'">
    {
    }
}
)");
    const std::u16string md = Markdown();
    // In prev, @none comes first, so the call must open its body and the name open after it is not
    // listed. In next, open comes first and is linked, and the later @none adds nothing. The names
    // are those given in the attribute, so open resolves to 开; run in the parent list, the
    // method's own name, is not linked.
    EXPECT_HAS(md, u"\t* 必须为本方法调用语句提供一个子语句体\r\n"
                   u"\t* 本方法调用语句必须为所处子语句体的第一条语句\r\n"
                   u"\t* 本方法调用语句后方必须为以下任一方法的调用语句: [开](#示例.甲.开)\r\n"
                   u"\t* 本方法调用语句必须位于以下任一方法调用语句的直接或间接子语句体中: [开](#示例.甲.开)\r\n");
}

// The fixture project's documents.
class InterfaceDescriptionProject : public DocInfoProjectTest {
protected:
    // Calls the document's own method, while the fixture above calls the builder on bare data; the
    // same null rule picks the format.
    static std::u16string Describe(CComNEDocument* document, bool markdown) {
        CWString out;
        CAddDocInterfaceInfoParam param;
        document->GetInterfaceDescription(out, markdown ? &param : nullptr);
        return out.GetText();
    }
    // Each filter, run by jq -e over the file, gives true.
    template <std::size_t N>
    static void ExpectJqChecks(const std::filesystem::path& file, const char* const (&checks)[N]) {
        for (const char* check : checks) {
            // With -e, jq exits with 0 when the last result is neither false nor null, so the
            // status carries the answer and the output can be discarded. The filter stands in
            // single quotes for the shell, so it cannot contain one itself.
            const std::string command = "jq -e '" + std::string(check) + "' '" + file.string() + "' > /dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0) << check;
        }
    }
};

TEST_F(InterfaceDescriptionProject, JsonAndMarkdownGoldens) {
    // Each document is written in both formats, so four goldens are compared.
    for (const auto& [document, name] : {std::pair{library, std::string("library")}, std::pair{window, std::string("window")}}) {
        const std::string json = Utf8Of(Describe(document, false));
        EXPECT_EQ(json, ReadGolden(GoldenPath("interface_" + name + ".json"), json));
        const std::string md = Utf8Of(Describe(document, true));
        EXPECT_EQ(md, ReadGolden(GoldenPath("interface_" + name + ".md"), md));
    }
}

TEST_F(InterfaceDescriptionProject, JsonReadsBackWithJq) {
    ScratchFolder folder;
    const auto file = folder.OsFile("window.json");
    // The temporary stream closes at the end of the statement, so jq finds a complete file.
    std::ofstream(file, std::ios::binary) << Utf8Of(Describe(window, false));
    // The goldens pin the exact text; these filters show that a JSON parser reads the same values
    // back. Positions follow the lists: methods[4] is 移动, the last of the five names checked
    // before it, and its default value keeps quotes and angle brackets unescaped once parsed.
    const char* checks[] = {
        R"(."file description" == "本文件为一个Quarr程序的可用公开接口描述json文本" and ."package name" == "示例")",
        R"(.classes | length == 1 and .[0]."class name" == "窗口" and .[0]."base class" == "基础库.文本容器")",
        R"(.classes[0] | (.variables | map(."variable name")) == ["标题", "计数"] and .variables[1].static == true)",
        R"(.classes[0].methods | map(."method name") == ["到整数", "从文本", "到数组", "取值", "移动"])",
        R"(.classes[0].variables[0].comment == "窗口的标题\r\n第二行")",
        R"(.classes[0].methods[4] | .parameters[1]."@默认值" == "\"<b>\"" and ."result comment" == "移动成功时为真")",
        R"(.classes[0].variables[0] | ."initial value" == "\"无题\"" and ."data type" == "文本型")",
        R"(.classes[0] | has("constants") | not)",
    };
    ExpectJqChecks(file, checks);
    // The library: method types, private members left out, parameters of every method.
    const auto libraryFile = folder.OsFile("library.json");
    std::ofstream(libraryFile, std::ios::binary) << Utf8Of(Describe(library, false));
    // Only two methods of 容器 have a type key, so ordinary methods go without one. The lists are
    // compared whole and in order, so an extra private member would fail as surely as a missing
    // public one.
    const char* libraryChecks[] = {
        R"(.classes | map(."class name") == ["对象", "容器", "文本容器", "整数容器", "长文本容器", "外来", "未定容器"])",
        R"(.classes[1] | [.methods[] | select(has("type")) | .type] == ["property setter", "property getter"])",
        R"(.classes[1] | (.variables | map(."variable name")) == ["数目"] and .constants[0]."initial value" == "100")",
        R"(.classes[1].methods[1].parameters | map(."parameter name") == ["甲", "乙"])",
    };
    ExpectJqChecks(libraryFile, libraryChecks);
}

}  // namespace
