// The class list of a program document (slot 20) and the data-type link and initial value of an element
// found by id (slot 26).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/info/class_list.h"
#include "editor/info/element_type_link.h"
#include "editor/tests/doc_info_fixture.h"
#include "editor/tests/program_fixture.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/doc_item_html_helper.h"

namespace {

struct Entry {
    int icon;
    std::u16string name;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> EntriesOf(const CMMem& buffer) {
    std::vector<Entry> entries;
    const auto* records = reinterpret_cast<const CQDocClassListRecord*>(buffer.GetData());
    for (std::int64_t i = 0; i < buffer.GetSize() / std::int64_t(sizeof(CQDocClassListRecord)); ++i)
        entries.push_back({records[i].iconIndex, records[i].name});
    return entries;
}

class ClassList : public ProgramDataTest {
protected:
    std::vector<Entry> List(bool sorted) {
        CMMem buffer;
        CollectClassList(data.GetTopGroup(), buffer, sorted);
        return EntriesOf(buffer);
    }
};

constexpr const WCHAR* kMembers = uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例

类 乙 <公开>
{
    方法 普通 <公开>
    {
    }
    变量 变 <公开 类型 = 整数>
    方法 静 <静态>
    {
    }
    方法 收 <公开 接收事件>
    {
    }
    方法 读 <公开 属性读 类型 = 整数>
    {
    }
    常量 常 <公开 类型 = 整数 值 = 1>
    方法 事 <公开 定义事件>
    {
    }
    变量 静变 <公开 静态 类型 = 整数>
    方法 写 <属性写>
    参数 值 <类型 = 整数>
    {
    }
    方法 阿 <公开>
    {
    }
}

类 甲 <@全局类 = 真>
{
}
)";

TEST_F(ClassList, MembersSortByIconRankThenNameWhileClassesKeepDocumentOrder) {
    Load(kMembers);
    const std::vector<Entry> unsorted = List(false);
    ASSERT_EQ(unsorted.size(), 12u);
    EXPECT_EQ(unsorted[0], (Entry{0, u"乙"}));
    EXPECT_EQ(unsorted[1], (Entry{10, u"普通"}));
    EXPECT_EQ(unsorted[11], (Entry{12, u"甲"}));  // a global class that is not public

    const std::vector<Entry> expected = {
        {0, u"乙"},    {2, u"常"},  {15, u"写"}, {3, u"读"},  {5, u"事"},  {6, u"收"},
        {8, u"变"},    {7, u"静变"}, {10, u"普通"}, {10, u"阿"}, {20, u"静"}, {12, u"甲"},
    };
    std::vector<Entry> sorted = List(true);
    // Within one rank the names come in code-unit order (写 U+5199 before 读 U+8BFB).
    EXPECT_EQ(sorted, expected);
}

TEST_F(ClassList, UnnamedClassesAreLeftOutWithTheirMembersUnnamedMembersAloneAndUnnamedMembersAreLeftOut) {
    Load(uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例

类 无名 <公开>
{
    变量 甲 <公开 类型 = 整数>
}

类 乙 <公开>
{
    变量 无名 <公开 类型 = 整数>
    变量 丙 <公开 类型 = 整数>
}
)");
    // Names the text form cannot hold are taken away after loading.
    Find(u"无名", kPrgKindClass)->SetName(u"");
    Find(u"无名", kPrgKindVariable)->SetName(u"");
    EXPECT_EQ(List(true), (std::vector<Entry>{{0, u"乙"}, {8, u"丙"}}));
}

TEST(ClassListSort, EveryIconPairOrdersByRankThenName) {
    // The rank of each icon: non-public icons fold onto public ones, setters go with getters, static
    // variables with variables and static methods with methods.
    constexpr int kRank[22] = {0, 1, 2, 3, 3, 5, 6, 8, 8, 10, 10, 0, 1, 2, 3, 3, 5, 6, 8, 8, 10, 10};
    for (int a = 0; a < 22; ++a)
        for (int b = 0; b < 22; ++b) {
            CQDocClassListRecord records[2] = {{1, a, 0, u"b"}, {2, b, 0, u"a"}};
            SortMemberRecords(records, 2);
            const bool firstStays = kRank[a] < kRank[b];
            EXPECT_EQ(records[0].elementId, firstStays ? 1 : 2) << a << " " << b;
        }
}

TEST(ClassListSort, ShellSortOrdersALongRun) {
    std::vector<CQDocClassListRecord> records;
    const std::u16string names = u"九八七六五四三二一十";
    std::vector<std::u16string> texts;
    for (int i = 0; i < 40; ++i) texts.push_back(std::u16string(1, names[std::size_t(i % 10)]) + char16_t(u'a' + i % 7));
    for (int i = 0; i < 40; ++i) records.push_back({i, (i * 7) % 22, 0, texts[std::size_t(i)].c_str()});
    SortMemberRecords(records.data(), std::int64_t(records.size()));
    constexpr int kRank[22] = {0, 1, 2, 3, 3, 5, 6, 8, 8, 10, 10, 0, 1, 2, 3, 3, 5, 6, 8, 8, 10, 10};
    for (std::size_t i = 1; i < records.size(); ++i) {
        const int ra = kRank[records[i - 1].iconIndex], rb = kRank[records[i].iconIndex];
        ASSERT_LE(ra, rb) << i;
        if (ra == rb) {
            EXPECT_TRUE(std::u16string(records[i - 1].name) <= std::u16string(records[i].name)) << i;
        }
    }
}

// A link builder that answers every request with a link naming what was asked.
class LinkingHelper : public IGetDocItemHtmlHelper {
public:
    void GetItemLinkHtml(std::int64_t key, std::int64_t id, const WCHAR* text, const WCHAR*, CWString& out) override {
        out.Format(u"<a item=\"%I64X.%I64X\">%s</a>", key, id, text);
    }
    void GetBaseTypeLinkHtml(int index, const WCHAR* text, const WCHAR*, CWString& out) override {
        out.Format(u"<a type=\"%d\">%s</a>", index, text);
    }
    void GetSpecAttrLinkHtml(int id, const WCHAR* text, const WCHAR*, CWString& out) override {
        out.Format(u"<a attr=\"%X\">%s</a>", id, text);
    }
};

class ClassListRemark : public DocInfoProjectTest {};

TEST_F(ClassListRemark, AParameterGivesItsTypeLinkAndNoValueAMemberVariableItsInitialValue) {
    LinkingHelper helper;
    CWString text(u"旧");
    const WCHAR* value = nullptr;
    const std::int64_t parameter = IdOf(window, u"目标", kPrgKindVariable);
    EXPECT_EQ(window->GetElementRemarkById(&group, project, &helper, parameter, &text, &value), 1);
    EXPECT_EQ(std::u16string(text.GetText()),
              u"<a item=\"1B." + std::u16string(CWString().Format(u"%I64X", IdOf(window, u"窗口", kPrgKindClass)).GetText()) +
                  u"\">窗口</a>");
    EXPECT_EQ(std::u16string(value), u"");

    const std::int64_t title = IdOf(window, u"标题", kPrgKindVariable);
    EXPECT_EQ(window->GetElementRemarkById(&group, project, &helper, title, &text, &value), 1);
    EXPECT_EQ(std::u16string(text.GetText()), u"<a type=\"9\">文本型</a>");
    EXPECT_EQ(std::u16string(value), u"\"无题\"");
    // Without an out text the answer is the member category; the group is made from the list.
    EXPECT_EQ(window->GetElementRemarkById(nullptr, project, nullptr, title, nullptr, &value), kPrgCatMemberVariable);
    // An unknown id only clears.
    EXPECT_EQ(window->GetElementRemarkById(&group, project, &helper, 0x7FFFFFF, &text, &value), -1);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(std::u16string(value), u"");
}

}  // namespace
