// The XML model: fragments along node paths, unique nodes shared, the merge rule, de-duplication of
// identical siblings, the writer's layout and the nesting bound.
#include <gtest/gtest.h>

#include <string>

#include "model/nesting_limit.h"
#include "platforms/android/xml_model.h"
#include "port/text_codec.h"

namespace {

std::string U8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// The rule of the tests: a repeated attribute must agree with the one there.
int MustBeEqual(CMXmlAttr&, const CMXmlAttr&) { return 1; }
// A result of 0 lets the new value take the place of the old one. With 1, as above, the old value
// stays and a different new one is an error.
int Replace(CMXmlAttr&, const CMXmlAttr&) { return 0; }

// The root is only a holder: Text writes its children and never the root itself. Parse calls on
// one Model add to the same tree, which lets a test merge several fragments.
struct Model {
    CMXmlNode root{u"_root"};
    std::u16string error;
    bool Parse(const std::u16string& text, CMXmlNode* current = nullptr, int mode = kXmlStoreAll,
               XmlAttrMergeRule rule = MustBeEqual) {
        // Cleared first, so the text a test reads afterwards belongs to the last call.
        error.clear();
        return ParseXmlFragment(root, text, current, mode, nullptr, rule, nullptr, &error);
    }
    std::string Text(bool quote = true) {
        std::u16string out;
        for (const auto& child : root.children) child->WriteText(out, quote, 0);
        return U8(out);
    }
};

}  // namespace

TEST(AndroidXmlModel, AbsolutePathsReuseUniqueNodesAndLoseTheirMarkOnOutput) {
    Model m;
    // A leading backslash starts the path at the root, and the @ marks a name as unique among its
    // siblings. The second fragment therefore finds both nodes again, while the unmarked meta-data
    // is added a second time.
    ASSERT_TRUE(m.Parse(u"<\\@manifest\\@application><meta-data a=\"1\" /></@application>"));
    ASSERT_TRUE(m.Parse(u"<\\@manifest\\@application><meta-data a=\"2\" /></@application>"));
    ASSERT_EQ(m.root.children.size(), 1u);
    // Inside the tree the name keeps its mark, so the search needs the @ that the written text no
    // longer shows.
    CMXmlNode* app = m.root.children[0]->FindChild(u"@application");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->children.size(), 2u);
    EXPECT_EQ(m.Text(), "\r\n<manifest>\r\n    <application>\r\n        <meta-data a = \"1\" />"
                        "\r\n        <meta-data a = \"2\" />\r\n    </application>\r\n</manifest>");
}

TEST(AndroidXmlModel, CurrentNodeFragmentsAndChildren) {
    Model m;
    CMXmlNode* activity = m.root.AddChild(std::make_unique<CMXmlNode>(u"activity"));
    CMXmlNode* first = nullptr;
    // The name "." stands for the current node, so the first node reported is activity itself. The
    // call also shows that no error text has to be asked for.
    ASSERT_TRUE(ParseXmlFragment(m.root, u"<. b=\"2\" a='x' />", activity, kXmlStoreAll, nullptr, MustBeEqual,
                                 &first, nullptr));
    EXPECT_EQ(first, activity);
    ASSERT_TRUE(m.Parse(u"<.><@intent-filter><action n=\"1\" /></@intent-filter></.>", activity));
    ASSERT_TRUE(m.Parse(u"<.><@intent-filter><category n=\"2\" /></@intent-filter></.>", activity));
    // One fragment may hold several top tags. Without a path they become children of the current
    // node, and without a mark the two stay separate.
    ASSERT_TRUE(m.Parse(u"<service /><service />", activity));
    EXPECT_EQ(activity->children.size(), 3u);  // one shared intent filter, two services
    // Attributes in name order, the second on its own line; single quotes escaped inside double quotes.
    EXPECT_EQ(m.Text(), "\r\n<activity a = \"\\'x\\'\"\r\n        b = \"2\">"
                        "\r\n    <intent-filter>\r\n        <action n = \"1\" />\r\n        <category n = \"2\" />"
                        "\r\n    </intent-filter>\r\n    <service />\r\n    <service />\r\n</activity>");
    // Stored values keep the quotes they were written with. Without the quote option 'x' comes out
    // unchanged; with it the value is wrapped in double quotes, while "2" already has them and
    // stays as it is.
    EXPECT_EQ(m.Text(false).substr(0, 24), "\r\n<activity a = 'x'\r\n   ");
}

TEST(AndroidXmlModel, ModesSkipOneKindOfRoot) {
    Model m;
    CMXmlNode* current = m.root.AddChild(std::make_unique<CMXmlNode>(u"c"));
    // The text holds one relative and one absolute root. The skipped kind is passed over without
    // an error, and the other is stored.
    ASSERT_TRUE(m.Parse(u"<. a=\"1\" /><\\@x />", current, kXmlSkipRelative));
    EXPECT_TRUE(current->attributes.empty());
    EXPECT_NE(m.root.FindChild(u"@x"), nullptr);
    ASSERT_TRUE(m.Parse(u"<. a=\"1\" /><\\@y />", current, kXmlSkipAbsolute));
    EXPECT_EQ(current->attributes.size(), 1u);
    EXPECT_EQ(m.root.FindChild(u"@y"), nullptr);
    // The same fragment without a current node is an error when everything is stored, as the first
    // error case below shows. A skipped root is not checked for one.
    ASSERT_TRUE(m.Parse(u"<. a=\"1\" />", nullptr, kXmlSkipRelative));  // no current node needed
}

TEST(AndroidXmlModel, ErrorsNameTheProblemAndItsLine) {
    // The current field tells whether the case passes a current node. The where field is the rest
    // of the line from the point of the error on.
    struct ErrorCase {
        const char16_t* text;
        bool current;
        const char* message;
        const char* where;
    };
    // The place starts at what could not be read: the opening quote for a value without an end,
    // the second k for a clash, the wrong closing tag for a mismatch. The unclosed value also
    // shows the cut at the line break, as only "1 and its quote are reported.
    const ErrorCase cases[] = {
        {u"<. />", false, "没有当前XML结点", "<. />"},
        {u"<\\a\\@b />", false, "在XML结点路径名的非尾结点名部分只能使用独有名称结点", "<\\a\\@b />"},
        {u"<.><a>text</a></.>", true, "无效的XML文本格式", "text</a></.>"},
        {u"<.><a></b></.>", true, "未找到对应的XML结点结束标签", "</b></.>"},
        {u"<.><x\\y /></.>", true, "所提供XML数据中的非顶层结点名称中不能包括路径字符\"\\\"或者为当前结点特定名称\".\"",
         "<x\\y /></.>"},
        {u"<. a=\"1\r\n\" />", true, "缺失回双引号/单引号", "\"1"},
        {u"<. k=\"1\" k=\"2\" />", true, "所指定名称XML属性在其所处XML结点中已经存在,不允许将其覆盖.", "k=\"2\" />"},
        {u"<.\\a />", true, "无效的XML文本格式", "<.\\a />"},
        {u"text", true, "无效的XML文本格式", "text"},
    };
    for (const ErrorCase& c : cases) {
        // A tree for each case, so nothing a failed parse left behind can reach the next one.
        Model m;
        CMXmlNode* current = m.root.AddChild(std::make_unique<CMXmlNode>(u"c"));
        EXPECT_FALSE(m.Parse(c.text, c.current ? current : nullptr)) << U8(c.text);
        EXPECT_EQ(U8(m.error), std::string("解析所指定XML文本失败:\r\n  错误信息: ") + c.message +
                                   "\r\n  出错位置: " + c.where)
            << U8(c.text);
    }
}

TEST(AndroidXmlModel, CommentsAreIgnoredAndTheRuleSettlesClashes) {
    Model m;
    CMXmlNode* current = m.root.AddChild(std::make_unique<CMXmlNode>(u"c"));
    // The tag inside the comment would break the parse if it were read. The repeated k has the
    // same value, so the rule accepts it and one attribute is kept.
    ASSERT_TRUE(m.Parse(u"<!-- <bad> --><. k=\"1\" k=\"1\" /><!-- -->", current));
    EXPECT_EQ(current->attributes.size(), 1u);
    ASSERT_TRUE(m.Parse(u"<. k=\"2\" />", current, kXmlStoreAll, Replace));
    EXPECT_EQ(current->FindAttr(u"k")->value, u"\"2\"");
}

TEST(AndroidXmlModel, IdenticalSiblingsCollapseAtEveryLevel) {
    Model m;
    // Seven children become four. The two x nodes are equal only once the inner y pair has
    // collapsed, so children have to be cleaned before their parents are compared. The two z nodes
    // differ only in the order of q and r, which does not count, and the first one stays.
    ASSERT_TRUE(m.Parse(u"<\\@m><uses-permission n=\"a\" /><uses-permission n=\"a\" /><uses-permission n=\"b\" />"
                        u"<x><y /><y /></x><x><y /></x><z><q /><r /></z><z><r /><q /></z></@m>"));
    m.root.RemoveDuplicateChildren();
    EXPECT_EQ(m.Text(), "\r\n<m>\r\n    <uses-permission n = \"a\" />\r\n    <uses-permission n = \"b\" />"
                        "\r\n    <x>\r\n        <y />\r\n    </x>\r\n    <z>\r\n        <q />\r\n        <r />"
                        "\r\n    </z>\r\n</m>");
}

TEST(AndroidXmlModel, IsSameAsMatchesChildrenOneToOne) {
    Model a, b;
    ASSERT_TRUE(a.Parse(u"<\\n k=\"1\"><c v=\"1\" /><c v=\"2\" /></n>"));
    ASSERT_TRUE(b.Parse(u"<\\n k=\"1\"><c v=\"2\" /><c v=\"1\" /></n>"));
    bool named = false;
    EXPECT_TRUE(a.root.children[0]->IsSameAs(*b.root.children[0], &named));
    // The name n has no unique mark, so this adds a second node beside the first, and the checks
    // below use index 1.
    ASSERT_TRUE(b.Parse(u"<\\n k=\"1\"><c v=\"1\" /><c v=\"1\" /></n>"));
    // Each child may be matched only once. Both children of b have a partner in a when looked at
    // alone, but v="2" of a finds none, so the nodes differ.
    EXPECT_FALSE(a.root.children[0]->IsSameAs(*b.root.children[1], &named));
    // The flag reports whether the names agree, apart from the result: n against n gives true
    // although the contents differ, n against c gives false.
    EXPECT_TRUE(named);
    EXPECT_FALSE(a.root.children[0]->IsSameAs(*b.root.children[1]->children[0], &named));
    EXPECT_FALSE(named);
}

TEST(AndroidXmlModel, AttrIsEqualComparesNameCaseAndValue) {
    const CMXmlAttr a(u"android:name", u"\"x\"", nullptr);
    EXPECT_TRUE(a.IsEqual(CMXmlAttr(u"android:name", u"\"x\"", kXmlSourceCompiler)));  // the source does not count
    EXPECT_FALSE(a.IsEqual(CMXmlAttr(u"android:Name", u"\"x\"", nullptr)));
    EXPECT_FALSE(a.IsEqual(CMXmlAttr(u"android:name", u"\"x \"", nullptr)));
    EXPECT_FALSE(a.IsEqual(CMXmlAttr(u"android:name", u"", nullptr)));
    // Two attributes without name and value are equal; empty text is no special case.
    EXPECT_TRUE(CMXmlAttr(u"", u"", nullptr).IsEqual(CMXmlAttr(u"", u"", nullptr)));
}

TEST(AndroidXmlModel, NestingPastTheLimitFailsAtThatTag) {
    // The "." tag counts as the first level, so both loops start at 1: nested(3) gives the current
    // node with two a tags inside each other.
    auto nested = [](int levels) {
        std::u16string text = u"<.>";
        for (int i = 1; i < levels; ++i) text += u"<a>";
        for (int i = 1; i < levels; ++i) text += u"</a>";
        return text + u"</.>";
    };
    Model m;
    CMXmlNode* current = m.root.AddChild(std::make_unique<CMXmlNode>(u"c"));
    // Exactly the limit still has to pass, which guards against a bound that is one too low.
    EXPECT_TRUE(m.Parse(nested(kMaxNestingDepth), current));
    Model deep;
    current = deep.root.AddChild(std::make_unique<CMXmlNode>(u"c"));
    // Far beyond the limit the parser has to return an error in the ordinary way, however deep the
    // text goes.
    EXPECT_FALSE(deep.Parse(nested(200000), current));
    EXPECT_NE(U8(deep.error).find("无效的XML文本格式"), std::string::npos);
}
