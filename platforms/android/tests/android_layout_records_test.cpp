// The layout reader: windows and their member controls read from "@安卓.窗口.布局" attributes into
// layout groups, with the qualifier, id, parent and order rules and their messages.
#include <gtest/gtest.h>

#include "model/gen_element_facts.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/layout/layout_records.h"
#include "platforms/android/tests/layout_test_fixture.h"
#include "port/text_codec.h"

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// Builds the expected text from the message table by id, so a reworded message needs no change in
// the tests.
template <typename... A>
std::u16string Message(int id, const A&... args) {
    CWString text;
    text.Format(GetAndroidMessageText(id), args...);
    return text.GetText();
}

// One program holds five window classes, each made for one rule; a test picks its window by name
// through Read, which hands the class and its members to the layout reader.
class AndroidLayoutRecords : public LayoutProgramTest {
protected:
    void SetUp() override {
        document = Compile(
            u"类 空窗口 <公开 基础类 = 窗口>\r\n{\r\n    变量 标签 <类型 = 文本框>\r\n}\r\n\r\n"
            u"类 双布局 <公开 基础类 = 窗口>\r\n{\r\n}\r\n\r\n"
            u"类 缺布局 <公开 基础类 = 窗口>\r\n{\r\n    变量 横向 <类型 = 文本框 @安卓.窗口.布局.port = \"text = 横\">\r\n}\r\n\r\n"
            u"类 编号 <公开 基础类 = 窗口 @安卓.窗口.布局 = \"ctrl_id = 9\">\r\n{\r\n"
            u"    变量 甲 <类型 = 线性布局 @安卓.窗口.布局 = \"ctrl_id = 5\">\r\n"
            u"    变量 乙 <类型 = 线性布局 @安卓.窗口.布局 = \"ctrl_id = 5 orientation = diagonal\">\r\n"
            u"    变量 丙 <类型 = 帧布局 @安卓.窗口.布局 = \"ctrl_id = 7 parent_id = 7 colour = 1\">\r\n"
            u"    变量 丁 <类型 = 文本框 @安卓.窗口.布局 = \"parent_id = 5 text = 字\">\r\n}\r\n\r\n"
            u"类 顺序 <公开 基础类 = 窗口>\r\n{\r\n"
            u"    变量 一 <类型 = 文本框 @安卓.窗口.布局 = \"ctrl_order = 2\">\r\n"
            u"    变量 二 <类型 = 文本框 @安卓.窗口.布局 = \"ctrl_order = 1\">\r\n"
            u"    变量 三 <类型 = 文本框 @安卓.窗口.布局 = \"ctrl_order = 2\">\r\n}\r\n");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // document without a check.
        ASSERT_NE(document, nullptr);
        // Messages of the compilation are dropped, so that Reported shows just those of the layout
        // reader.
        project.compiler.messages.clear();
    }

    // The records of the window; the messages of the read in compiler.messages.
    bool Read(const std::u16string& window, CAndroidWinLayoutGroup& group) {
        CPrgElement* cls = FindTopClass(document, window);
        EXPECT_NE(cls, nullptr);
        std::vector<LayoutMemberPair> members;
        // The members are in child group 1, which may be null for a class without members; the
        // list of pairs is then empty.
        const CPrgElementGroup* children = cls->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; children && i < children->GetCount(); ++i) {
            CPrgElement* member = children->GetAt(i);
            // Each member is paired with the control setting of its declared class, in declaration
            // order.
            members.push_back({member, project.compiler.FindControlSetting(gen_facts::TypeOf(member).GetPlainClass())});
        }
        return BuildLayoutRecords(group, cls, project.compiler.GetLinearLayoutSetting(),
                                  project.compiler.GetFrameLayoutSetting(), members, &project.compiler);
    }
    // "element: text" of every message.
    std::vector<std::string> Reported() const {
        std::vector<std::string> lines;
        // A message without an element gets an empty name, so its line starts with ": ".
        for (const auto& message : project.compiler.messages)
            lines.push_back(Utf8(message.element ? message.element->GetName() : u"") + ": " + Utf8(message.text));
        return lines;
    }
    // Lists direct children only; nested controls have to be asked for through their own parent.
    static std::vector<std::string> Names(const CAndroidWinControl& control) {
        std::vector<std::string> names;
        for (const auto& child : control.children) names.push_back(Utf8(child->name));
        return names;
    }

    CPrgDocData* document = nullptr;
};

TEST_F(AndroidLayoutRecords, AWindowWithoutLayoutAttributesGetsTheDefaultLayout) {
    CAndroidWinLayoutGroup group;
    ASSERT_TRUE(Read(u"空窗口", group));
    ASSERT_EQ(group.layouts.size(), 1u);
    const CAndroidWinLayout& layout = *group.layouts[0];
    // A layout without a qualifier is shown under this fixed name, which also appears in the
    // messages below.
    EXPECT_EQ(Utf8(layout.GetDisplayName()), "<默认布局>");
    // The window's own record is laid out as a linear layout and sits inside a frame layout. The
    // member joins it even though it has no layout attribute.
    EXPECT_EQ(layout.setting, project.compiler.GetLinearLayoutSetting());
    EXPECT_EQ(layout.containerSetting, project.compiler.GetFrameLayoutSetting());
    EXPECT_EQ(Names(layout), std::vector<std::string>{"标签"});
    EXPECT_EQ(layout.children[0]->parent, &layout);
    EXPECT_EQ(Reported(), std::vector<std::string>{});
}

TEST_F(AndroidLayoutRecords, QualifiersThatNormaliseAlikeAreOneLayout) {
    // Names with "-" are no names of the program text; the attributes are added as the editor would.
    CPrgElement* cls = FindTopClass(document, u"双布局");
    cls->AddAttribute(u"@安卓.窗口.布局.land-en", u"\"\"");
    cls->AddAttribute(u"@安卓.窗口.布局.en-land", u"\"\"");
    CAndroidWinLayoutGroup group;
    ASSERT_TRUE(Read(u"双布局", group));
    // Both qualifiers normalise to "en-land", so the second attribute is reported and gives no
    // layout. The other record is the layout without a qualifier, which comes first even though
    // the class has no attribute for it.
    ASSERT_EQ(group.layouts.size(), 2u);
    EXPECT_EQ(Utf8(group.layouts[0]->qualifier), "");
    EXPECT_EQ(Utf8(group.layouts[1]->qualifier), "en-land");
    EXPECT_EQ(Reported(), std::vector<std::string>{"双布局: " + Utf8(Message(kPaMsgLayoutQualifierRepeated, u"en-land"))});
}

TEST_F(AndroidLayoutRecords, AMemberLayoutOfAMissingQualifierIsIgnored) {
    CAndroidWinLayoutGroup group;
    ASSERT_TRUE(Read(u"缺布局", group));
    ASSERT_EQ(group.layouts.size(), 1u);
    // The window declares no "port" layout, so the member's "port" values go nowhere: it is still
    // placed in the default layout, but without values.
    EXPECT_EQ(group.layouts[0]->children[0]->values.GetStore()->GetCount(), 0);
    EXPECT_EQ(Reported(),
              std::vector<std::string>{"横向: " + Utf8(Message(kPaMsgComponentLayoutsIgnored, u"缺布局", u"port"))});
}

TEST_F(AndroidLayoutRecords, IdsLinkParentsAndBadLinksAreReportedAndDropped) {
    CAndroidWinLayoutGroup group;
    ASSERT_TRUE(Read(u"编号", group));
    const CAndroidWinLayout& layout = *group.layouts[0];
    EXPECT_EQ(layout.controlKey, 9);
    // "丁" names parent 5 and moves below "甲", the first holder of that id. "乙" repeats the id and
    // loses it, leaving key 0. "丙" names itself as parent, so the link is dropped and it stays at
    // the top level.
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(Names(*layout.children[0]), std::vector<std::string>{"丁"});
    EXPECT_EQ(layout.children[1]->controlKey, 0);
    // Its id and parent id are not kept as values, and the unknown "colour" is dropped, so nothing
    // is left.
    EXPECT_EQ(layout.children[2]->values.GetStore()->GetCount(), 0);
    const std::u16string name = u"<默认布局>";
    // The messages come by kind of check over the whole window, not member by member: first
    // repeated ids with the place of the first holder, then parent links, then attribute values.
    // That is why "乙" appears both first and fourth.
    EXPECT_EQ(Reported(), (std::vector<std::string>{
                              "乙: " + Utf8(Message(kPaMsgLayoutIdRepeated, name.c_str(), 5)),
                              "甲: " + Utf8(Message(kPaMsgLayoutIdOtherPlace, name.c_str(), 5)),
                              "丙: " + Utf8(Message(kPaMsgLayoutParentIsDescendant, name.c_str(), 7, u"丙")),
                              "乙: " + Utf8(Message(kPaMsgLayoutValueInvalid, name.c_str(), u"orientation", u"diagonal")),
                              "丙: " + Utf8(Message(kPaMsgLayoutAttributeMissing, name.c_str(), u"colour")),
                          }));
    // The stored keys are gone; the child's own value stays.
    EXPECT_EQ(Utf8(layout.children[0]->children[0]->values.GetValue(u"text", u"")), "字");
    EXPECT_EQ(layout.children[0]->children[0]->values.GetStore()->GetCount(), 1);
}

TEST_F(AndroidLayoutRecords, EqualOrdersKeepMemberOrder) {
    CAndroidWinLayoutGroup group;
    ASSERT_TRUE(Read(u"顺序", group));
    // The orders are 2, 1 and 2: "二" moves to the front, and "一" stays ahead of "三" because equal
    // orders keep the order of declaration.
    EXPECT_EQ(Names(*group.layouts[0]), (std::vector<std::string>{"二", "一", "三"}));
}

TEST_F(AndroidLayoutRecords, MissingLayoutClassesFailTheRead) {
    CAndroidWinLayoutGroup group;
    // The reader is called directly because Read passes the correct pair of settings. The first
    // call lacks the linear layout; the second gives a linear layout where the frame layout
    // belongs. Both fail with one message each and add no layout to the group.
    CPrgElement* cls = FindTopClass(document, u"空窗口");
    EXPECT_FALSE(BuildLayoutRecords(group, cls, nullptr, project.compiler.GetFrameLayoutSetting(), {}, &project.compiler));
    EXPECT_FALSE(BuildLayoutRecords(group, cls, project.compiler.GetLinearLayoutSetting(),
                                    project.compiler.GetLinearLayoutSetting(), {}, &project.compiler));
    EXPECT_EQ(Reported(), (std::vector<std::string>{"空窗口: " + Utf8(Message(kPaMsgLinearLayoutMissing)),
                                                    "空窗口: " + Utf8(Message(kPaMsgParentNotFrameLayout))}));
    EXPECT_TRUE(group.layouts.empty());
}

}  // namespace
