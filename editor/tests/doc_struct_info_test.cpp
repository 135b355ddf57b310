// The document outline: its items' fields for a fixture document, what it leaves out, its order and
// its lifetime rules.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/doc_info_records.h"
#include "editor/info/doc_struct_info.h"
#include "editor/tests/program_fixture.h"

namespace {

// Loads small program texts into a model, builds the outline with BuildStructInfo and compares the
// item tree with the model or with written-out lists. Most tests go through Build, which loads a
// body and replaces the fixture's outline; tests that must edit the model between loading and
// building call Load and BuildStructInfo themselves. Item names point into the model, so the model
// has to stay loaded while they are read. The outline is reference counted: the fixture holds one
// in info, and a test that keeps an item past the outline's release takes its own reference first.
constexpr const char16_t* kHeader = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n";

// Build adds this header itself, so its callers pass the bare body; only direct calls of Load need
// Program.
std::u16string Program(const char16_t* body) { return std::u16string(kHeader) + body; }

// The last character of each member name is its place among the named members, in hexadecimal: c1
// is the first and mA the tenth. The remark before c1 takes no place. 甲 stands after 乙 here so
// that the sorted outline has to swap them.
constexpr const char16_t* kFixture =
    u"包 示例.包 <@文档 = \"category = 工具\">\n\n"
    u"类 乙 <公开>\n{\n}\n\n"
    u"类 甲 <公开 @全局类 = 真 @文档 = \"category = 核心\">\n{\n"
    u"    // 说明\n"
    u"    常量 c1 <值 = 1>\n"
    u"    变量 v2 <公开 静态 类型 = 整数>\n"
    u"    变量 v3 <参考 类型 = 整数 @属性变量 = 真>\n"
    u"    方法 m4 <属性读 类型 = 整数>\n    {\n        返回 (1)\n    }\n"
    u"    方法 m5 <公开 静态 类型 = 整数>  // 五\n    {\n        参数 a <类型 = 甲>\n    }\n"
    u"    方法 m6 <属性写>\n    {\n    }\n"
    u"    方法 m7 <定义事件>\n    {\n    }\n"
    u"    方法 m8 <接收事件>\n    {\n    }\n"
    u"    方法 m9 <公开 @虚拟方法 = 可覆盖>\n    {\n    }\n"
    u"    方法 mA <公开 @类型转换 = 真>\n    {\n    }\n"
    u"}\n";

class DocOutline : public ProgramDataTest {
protected:
    void TearDown() override {
        // A test that releases the outline itself must set info to null, or it would be released
        // twice.
        if (info) info->Release();
    }
    // Leaves the new outline in info, with 77 as its document key. Reloading replaces the model,
    // so names read from an earlier outline must not be used after this call.
    bool Build(const char16_t* body, bool publicOnly = false, bool library = false) {
        Load(Program(body).c_str());
        if (info) info->Release();
        info = nullptr;
        return BuildStructInfo(data, 77, library, &info, publicOnly);
    }
    // Keeps the list order, so comparing the result checks sorting as well as content.
    static std::vector<std::u16string> Names(const CQDocStructItem* item) {
        std::vector<std::u16string> names;
        for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i)
            names.emplace_back(item->m_children.GetAt(i)->m_name);
        return names;
    }
    // Searches direct children only and returns the first match, or null when there is none.
    static const CQDocStructItem* Child(const CQDocStructItem* item, const char16_t* name) {
        for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i)
            if (std::u16string(item->m_children.GetAt(i)->m_name) == name) return item->m_children.GetAt(i);
        return nullptr;
    }

    // Every item below item, the group's elements from start, agrees with what its element answers on
    // its own, and each child list holds exactly the named declarations of its group, in list order.
    void ExpectAgreesWithElements(const CQDocStructItem* item, const CPrgElementGroup* group,
                                  std::int64_t start) {
        // Ids are gathered from both sides and sorted before comparing, because the outline orders
        // by kind and name while the group keeps source order. A missing, extra or doubled item
        // makes the two lists differ.
        std::vector<std::int64_t> expected, found;
        for (std::int64_t i = start; group && i < group->GetCount(); ++i)
            if (!IsEmptyText(group->GetAt(i)->GetOutlineName()))
                expected.push_back(std::int64_t(group->GetAt(i)->GetId()));
        for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i) {
            const CQDocStructItem* child = item->m_children.GetAt(i);
            found.push_back(child->m_elementId);
            if (i) {
                // Zero is allowed, since two members may share both kind and name.
                EXPECT_LE(CompareDocStructItems(item->m_children.GetAt(i - 1), child), 0);
            }
            EXPECT_EQ(child->m_parent, item);
            const CPrgElement* e = data.FindElementById(std::uint64_t(child->m_elementId));
            ASSERT_NE(e, nullptr);
            // Compares addresses, not characters: the item must refer to the model's own text.
            EXPECT_EQ(child->m_name, e->GetOutlineName()) << child->m_elementId;
            EXPECT_EQ(child->m_nameHash, HashWideText(child->m_name)) << child->m_elementId;
            EXPECT_EQ(child->m_kindIndex, e->GetOutlineSortKey(false)) << child->m_elementId;
            EXPECT_EQ(child->m_iconIndex, e->GetOutlineIconIndex()) << child->m_elementId;
            EXPECT_EQ(child->m_ordinal, e->GetOutlineOrdinal()) << child->m_elementId;
            EXPECT_EQ(child->m_comment, e->GetLineText()) << child->m_elementId;
            // Some members count as public without the 公开 word. In kFixture the property reader m4
            // has the public flag, while the event receiver m8 does not.
            EXPECT_EQ((child->m_flags & CQDocStructItem::kPublic) != 0,
                      e->IsPublic() || e->IsInterfaceMember())
                << child->m_elementId;
            EXPECT_EQ((child->m_flags & CQDocStructItem::kStatic) != 0, e->IsStatic()) << child->m_elementId;
            EXPECT_EQ(child->GetOutlineDocument(), 77);
            // Only a class passes on its member group. For another kind the group is null, the
            // expected list stays empty, and so an item with children fails. This is how the
            // parameter of m5 is kept out of the outline.
            ExpectAgreesWithElements(child,
                                     e->GetKind() == kPrgKindClass ? e->GetChildGroupIfAny(1) : nullptr, 0);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    }

    CQDocStructInfo* info = nullptr;
};

// A document of classes whose members are drawn from a fixed sequence: kinds, names that differ in case
// only or share their first units, public and static ones, comment lines, and classes longer than the
// walk's look-ahead.
std::u16string RandomProgram(std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same sequence of numbers on
    // every run.
    std::uint64_t state = seed * 2654435761u + 1;
    const auto next = [&](std::uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the high 31 bits, because the low bits of such a generator repeat after short
        // periods.
        return std::uint32_t(state >> 33) % bound;
    };
    const char16_t* const names[] = {u"a",     u"A",    u"b",      u"abcd", u"abcde",
                                     u"ABCDf", u"订单", u"订单甲", u"x1"};
    const char16_t* const kinds[] = {u"常量 ", u"变量 ", u"方法 "};
    const char16_t* const modifiers[] = {u"", u" <公开>", u" <静态>", u" <公开 静态>"};
    std::u16string text = u"包 示例\n\n";
    // Gives one to five classes, each with 0 to 44 members, and about one member in four follows a
    // remark.
    for (std::uint32_t c = 0, classes = 1 + next(5); c < classes; ++c) {
        // next(2) reaches only the first two modifiers, so a class is plain or public but not
        // static.
        text += u"// 类\n类 " + std::u16string(names[next(9)]) + modifiers[next(2)] + u"\n{\n";
        for (std::uint32_t m = 0, members = next(45); m < members; ++m) {
            if (next(4) == 0) text += u"    // 说明\n";
            const std::uint32_t kind = next(3);
            // A constant takes a value in place of a modifier; variables and methods draw one of
            // the four modifiers.
            text += u"    " + std::u16string(kinds[kind]) + names[next(9)] +
                    (kind == 0 ? u" = 1" : modifiers[next(4)]) + u"\n";
            // Only a method has a body.
            if (kind == 2) text += u"    {\n    }\n";
        }
        text += u"}\n\n";
    }
    return text;
}

}  // namespace

TEST_F(DocOutline, EveryItemAgreesWithItsElement) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(Build(RandomProgram(seed).c_str()));
        // Starts at 1 because element 0 is the package, which the root item itself stands for.
        ExpectAgreesWithElements(info->m_rootItem, &data.GetTopGroup(), 1);
    }
}

// A class placed among a class's members (no document written by hand has one) brings more items than
// the room the builder first makes; the outline still holds every one of them.
TEST_F(DocOutline, ClassesBelowClassesOutgrowTheFirstRoom) {
    // Covers an inner class with no members, with one, and with twelve, named xa to xl.
    for (int members : {0, 1, 12}) {
        SCOPED_TRACE(members);
        Load(Program(u"包 示例\n类 甲\n{\n    变量 a\n}\n").c_str());
        // The inner class goes into the model directly, at the front of the member group of 甲.
        CPrgElement* inner = Find(u"甲", kPrgKindClass)->GetChildGroup(1)->InsertNewElement(kPrgKindClass, 0);
        inner->SetName(u"内");
        std::vector<std::u16string> expected;
        for (int k = 0; k < members; ++k) {
            expected.push_back(u"x" + std::u16string(1, char16_t(u'a' + k)));
            inner->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, k)->SetName(expected.back().c_str());
        }
        // Build is not used here, since it would reload the text and lose the inserted class; the
        // previous outline therefore has to be released by hand.
        if (info) info->Release();
        ASSERT_TRUE(BuildStructInfo(data, 77, false, &info, false));
        const CQDocStructItem* outer = Child(info->m_rootItem, u"甲");
        ASSERT_NE(outer, nullptr);
        // The class comes first by kind index, not by its place: a plain class has 7 and a
        // variable 10.
        EXPECT_EQ(Names(outer), (std::vector<std::u16string>{u"内", u"a"}));
        EXPECT_EQ(Names(Child(outer, u"内")), expected);
        ExpectAgreesWithElements(info->m_rootItem, &data.GetTopGroup(), 1);
    }
}

TEST_F(DocOutline, GoldenFieldsOfEveryItem) {
    ASSERT_TRUE(Build(kFixture));
    ASSERT_NE(info->m_rootItem, nullptr);
    EXPECT_EQ(info->m_flags, CQDocStructInfo::kHasRootItem);
    EXPECT_EQ(info->m_docKey, 77);
    const CQDocStructItem* root = info->m_rootItem;
    EXPECT_EQ(std::u16string(root->m_name), u"示例.包");
    EXPECT_EQ(root->m_parent, info);
    EXPECT_EQ(root->m_flags, CQDocStructItem::kTopItem | CQDocStructItem::kPublic);
    EXPECT_EQ(root->m_kindIndex, 2);
    EXPECT_EQ(root->m_iconIndex, 22);
    EXPECT_EQ(root->m_ordinal, 1);
    EXPECT_EQ(std::u16string(root->m_category), u"工具");
    EXPECT_EQ(Names(root), (std::vector<std::u16string>{u"甲", u"乙"}));  // the global class first
    const CQDocStructItem* global = Child(root, u"甲");
    const CQDocStructItem* plain = Child(root, u"乙");
    EXPECT_EQ(std::u16string(global->m_category), u"核心");
    EXPECT_EQ(std::u16string(plain->m_category), u"工具");  // a class takes the document's category
    EXPECT_NE(plain->m_category, root->m_category);         // each holder names its own copy
    // One text for the root, one for 甲, and a second copy of the root's text for 乙.
    EXPECT_EQ(info->m_store->GetCategoryCount(), 3);

    using I = CQDocStructItem;
    // A top element's ordinal is its place among the named ones, with the package as 1, so 乙 is 2
    // and 甲 is 3. A member's ordinal holds its class's ordinal above bit 16 and its own place
    // below: m4 has (3 << 16) | 4 = 196612. Ordinals follow the source, while the kind index
    // drives the sorting, so m5 with kind index 21 is listed after m9 with 20.
    struct Row {
        const char16_t* name;
        int kindIndex;
        std::int64_t icon;
        std::int64_t ordinal;
        std::uint64_t flags;
        const char16_t* comment;
    } rows[] = {
        {u"乙", 7, 0, 2, I::kPublic, u""},
        {u"甲", 5, 1, 3, I::kPublic, u""},
        {u"c1", 8, 13, (3 << 16) | 1, 0, u""},
        {u"v2", 10, 7, (3 << 16) | 2, I::kPublic | I::kStatic, u""},
        {u"v3", 11, 19, (3 << 16) | 3, I::kPublic | I::kReference, u""},
        {u"m4", 16, 14, (3 << 16) | 4, I::kPublic, u""},
        {u"m5", 21, 9, (3 << 16) | 5, I::kPublic | I::kStatic | I::kTemplateMethod, u"五"},
        {u"m6", 17, 15, (3 << 16) | 6, I::kPublic, u""},
        {u"m7", 18, 16, (3 << 16) | 7, I::kPublic, u""},
        {u"m8", 19, 17, (3 << 16) | 8, 0, u""},
        {u"m9", 20, 10, (3 << 16) | 9, I::kPublic, u""},
        {u"mA", 22, 10, (3 << 16) | 10, I::kPublic, u""},
    };
    for (const Row& row : rows) {
        const CQDocStructItem* item = Child(root, row.name);
        // Names do not repeat between the root's children and the members of 甲, so the second
        // lookup cannot hide a wrong first match.
        if (!item) item = Child(global, row.name);
        ASSERT_NE(item, nullptr) << std::string(row.name, row.name + 2).size();
        const CPrgElement* element = data.FindElementById(static_cast<std::uint64_t>(item->m_elementId));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(item->m_name, element->GetName());  // points into the model
        EXPECT_EQ(item->m_nameHash, element->GetNameHash());
        EXPECT_EQ(item->m_kindIndex, row.kindIndex) << item->m_elementId;
        EXPECT_EQ(item->m_iconIndex, row.icon) << item->m_elementId;
        EXPECT_EQ(item->m_ordinal, row.ordinal) << item->m_elementId;
        EXPECT_EQ(item->m_ordinal, element->GetOutlineOrdinal());
        EXPECT_EQ(item->m_flags, row.flags) << item->m_elementId;
        EXPECT_EQ(std::u16string(item->m_comment), row.comment);
        EXPECT_EQ(item->GetOutlineDocument(), 77);
    }
    // Members by kind index: constant, variables, methods, then virtual, global and conversion methods.
    EXPECT_EQ(Names(global), (std::vector<std::u16string>{u"c1", u"v2", u"v3", u"m4", u"m6", u"m7", u"m8",
                                                           u"m9", u"m5", u"mA"}));
}

TEST_F(DocOutline, DocumentsWithoutOutline) {
    const std::u16string body = Program(u"包 示例\n\n类 甲\n{\n}\n");
    // Taken once before the loop, so the test relies on Load refilling the same top group rather
    // than replacing it.
    CPrgElementGroup& top = data.GetTopGroup();
    // Each edit breaks one condition on the first top element: it must exist, be a package, and
    // have a name whose dotted parts are not empty.
    const std::vector<void (*)(CPrgElementGroup&)> edits = {
        [](CPrgElementGroup& g) { g.RemoveElements(0, g.GetCount()); },                 // empty
        [](CPrgElementGroup& g) { g.RemoveElements(0, 1); },                            // a class first
        [](CPrgElementGroup& g) { g.InsertNewElement(kPrgKindStatement, 0); },          // a statement first
        [](CPrgElementGroup& g) { g.GetAt(0)->SetName(u"示例..包"); },                  // no dotted name
    };
    for (auto edit : edits) {
        // The previous edit damaged the model, so every case starts from a fresh load.
        Load(body.c_str());
        edit(top);
        EXPECT_FALSE(BuildStructInfo(data, 1, false, &info, false));
        // A refused build must leave no outline behind; info was null before the call as well.
        EXPECT_EQ(info, nullptr);
    }
}

TEST_F(DocOutline, UnnamedPackageGetsTheDefaultName) {
    Load(Program(u"包 示例\n").c_str());
    // The name is emptied in the model after a normal load, so the builder is what meets the empty
    // name.
    data.GetPackageElement()->SetName(u"");
    ASSERT_TRUE(BuildStructInfo(data, 0, false, &info, false));
    EXPECT_EQ(std::u16string(info->m_rootItem->m_name), u"Quarr.程序");
    // The hash has to belong to the substituted name, not to the element's empty one.
    EXPECT_EQ(info->m_rootItem->m_nameHash, HashWideText(u"Quarr.程序"));
}

TEST_F(DocOutline, NamesThatLeaveItemsOut) {
    Load(Program(u"包 示例\n\n类 甲\n{\n    变量 a\n    变量 b\n    变量 c\n}\n\n类 乙\n{\n    变量 x\n}\n"
                 u"\n类 丙\n{\n}\n")
             .c_str());
    // These sit on both sides of the length limit: a name of 64 units is listed and one of 65 is
    // dropped.
    const std::u16string long64(64, u'长'), long65(65, u'长');
    // Index 0 of the top group is the package, so 甲 is at 1, 乙 at 2 and 丙 at 3. The edits below
    // rely on these positions.
    CPrgElementGroup* members = data.GetTopGroup().GetAt(1)->GetChildGroup(1);
    members->GetAt(0)->SetName(long64.c_str());
    members->GetAt(1)->SetName(long65.c_str());
    members->GetAt(2)->SetName(u"整数");             // a word of the language
    data.GetTopGroup().GetAt(2)->SetName(u"//乙");  // commented out, with its members
    data.GetTopGroup().RemoveElements(3, 1);
    // Takes the place of 丙 at index 3. A package that is not the first element becomes an ordinary
    // child of the root and is sorted ahead of the classes.
    data.GetTopGroup().InsertNewElement(kPrgKindPackage, 3)->SetName(u"第二.包");
    ASSERT_TRUE(BuildStructInfo(data, 0, false, &info, false));
    EXPECT_EQ(Names(info->m_rootItem), (std::vector<std::u16string>{u"第二.包", u"甲"}));
    EXPECT_EQ(Names(Child(info->m_rootItem, u"甲")), (std::vector<std::u16string>{long64}));
}

TEST_F(DocOutline, PublicOnly) {
    ASSERT_TRUE(Build(u"包 示例\n\n类 私 <>\n{\n    方法 公 <公开>\n    {\n    }\n}\n\n类 公 <公开>\n{\n"
                      u"    方法 读 <属性读>\n    {\n    }\n    方法 写 <属性写>\n    {\n    }\n"
                      u"    方法 事 <定义事件>\n    {\n    }\n    方法 收 <接收事件>\n    {\n    }\n"
                      u"    变量 藏\n}\n",
                      true));
    // 私 is not public, so it is left out together with its public method.
    EXPECT_EQ(Names(info->m_rootItem), (std::vector<std::u16string>{u"公"}));
    // The property reader, the property writer and the event definition stay although none is
    // marked 公开; the event receiver and the unmarked variable go.
    EXPECT_EQ(Names(Child(info->m_rootItem, u"公")), (std::vector<std::u16string>{u"读", u"写", u"事"}));
}

TEST_F(DocOutline, OrderByKindThenNameWithoutCase) {
    // The third argument builds the outline as that of a library document, which changes the kind
    // index of classes.
    ASSERT_TRUE(Build(u"包 示例\n\n类 b\n{\n    方法 z\n    {\n    }\n    变量 B\n    变量 a\n    常量 k <值 = 1>\n}\n"
                      u"\n类 A\n{\n}\n\n类 C <@全局类 = 真>\n{\n}\n",
                      false, true));
    // The global class C leads by kind; A and b then follow by name.
    EXPECT_EQ(Names(info->m_rootItem), (std::vector<std::u16string>{u"C", u"A", u"b"}));
    // Ignoring case puts a before B. By code unit B (0x42) would come before a (0x61).
    EXPECT_EQ(Names(Child(info->m_rootItem, u"b")), (std::vector<std::u16string>{u"k", u"a", u"B", u"z"}));
    EXPECT_EQ(Child(info->m_rootItem, u"C")->m_kindIndex, 4);  // a library document's global class
    // In kFixture, built as an ordinary document, the same two sorts of class have 5 and 7 instead
    // of 4 and 6.
    EXPECT_EQ(Child(info->m_rootItem, u"A")->m_kindIndex, 6);
}

TEST_F(DocOutline, EveryMemberOfClassesShorterAndLongerThanTheWalksLookAhead) {
    // Each member follows a comment line, so the member group holds twice as many elements.
    for (int count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 17, 24, 25}) {
        std::u16string body = u"包 示例\n\n类 甲\n{\n";
        std::vector<std::u16string> expected;
        for (int k = 0; k < count; ++k) {
            // The names run from a up to y for 25 members, so name order equals source order and
            // the expected list needs no sorting.
            expected.emplace_back(1, char16_t(u'a' + k));
            body += u"    // " + expected.back() + u"\n    变量 " + expected.back() + u"\n";
        }
        body += u"}\n";
        ASSERT_TRUE(Build(body.c_str())) << count;
        const CQDocStructItem* cls = Child(info->m_rootItem, u"甲");
        ASSERT_NE(cls, nullptr) << count;
        EXPECT_EQ(Names(cls), expected) << count;
        // Remarks must not use up ordinals. The class is 2, after the package, so its third member
        // has (2 << 16) | 3 = 131075 although it is the sixth element of its group.
        for (std::int64_t i = 0; i < cls->m_children.GetCount(); ++i)
            EXPECT_EQ(cls->m_children.GetAt(i)->m_ordinal, (std::int64_t{2} << 16) | (i + 1)) << count;
    }
}

TEST_F(DocOutline, EveryClassOfTopGroupsShorterAndLongerThanTheWalksLookAhead) {
    // Each class follows a comment line and holds a comment line and a variable, so the walk asks ahead
    // for classes and their members at every distance within and past the top group's end.
    for (int count : {1, 2, 3, 4, 5, 8, 9, 12, 13, 16, 17, 25}) {
        std::u16string body = u"包 示例\n";
        std::vector<std::u16string> expected;
        for (int k = 0; k < count; ++k) {
            // The letters rise with k, so the sorted classes keep their source order.
            expected.push_back(u"类" + std::u16string(1, char16_t(u'a' + k)));
            // The variable's name contains that of its class, as in 值类a, so a member placed under
            // the wrong class is noticed.
            body += u"// " + expected.back() + u"\n类 " + expected.back() + u"\n{\n    // 值\n    变量 值" +
                    expected.back() + u"\n}\n";
        }
        ASSERT_TRUE(Build(body.c_str())) << count;
        EXPECT_EQ(Names(info->m_rootItem), expected) << count;
        for (const std::u16string& name : expected) {
            const CQDocStructItem* cls = Child(info->m_rootItem, name.c_str());
            ASSERT_NE(cls, nullptr) << count;
            EXPECT_EQ(Names(cls), std::vector<std::u16string>{u"值" + name}) << count;
        }
    }
}

// Classes of every member count from none to past the walk's look-ahead, one after another with a remark
// between them: the walk of each class's members asks ahead for the first members of the next class,
// whichever sizes the two have.
TEST_F(DocOutline, ClassesOfEveryMemberCountOneAfterAnother) {
    constexpr int kClasses = 30;
    // Pads to two digits so that text order equals number order: 7 gives 07, which sorts before
    // 10, whereas a bare 7 would sort after it.
    const auto twoDigits = [](int n) { return std::u16string{char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)}; };
    std::u16string body = u"包 示例\n";
    for (int c = 0; c < kClasses; ++c) {
        body += u"// 说明\n类 类" + twoDigits(c) + u"\n{\n";
        // Class c gets exactly c members, so neighbouring classes always differ in size by one.
        for (int m = 0; m < c; ++m) body += u"    变量 m" + twoDigits(m) + u"\n";
        body += u"}\n";
    }
    ASSERT_TRUE(Build(body.c_str()));
    // Stops here if a class is missing, before the classes are looked up one by one.
    ASSERT_EQ(info->m_rootItem->m_children.GetCount(), kClasses);
    for (int c = 0; c < kClasses; ++c) {
        const CQDocStructItem* cls = Child(info->m_rootItem, (u"类" + twoDigits(c)).c_str());
        ASSERT_NE(cls, nullptr) << c;
        std::vector<std::u16string> expected;
        for (int m = 0; m < c; ++m) expected.push_back(u"m" + twoDigits(m));
        EXPECT_EQ(Names(cls), expected) << c;
        // The package has ordinal 1, so class c has c + 2. The third member of class 05 has (7 <<
        // 16) | 3 = 458755.
        for (std::int64_t i = 0; i < cls->m_children.GetCount(); ++i)
            EXPECT_EQ(cls->m_children.GetAt(i)->m_ordinal, (std::int64_t(c + 2) << 16) | (i + 1)) << c;
    }
}

TEST_F(DocOutline, ItemKeptAfterItsRootIsReleased) {
    ASSERT_TRUE(Build(kFixture));
    // Child returns const pointers, but taking and dropping references changes the item.
    auto* global = const_cast<CQDocStructItem*>(Child(info->m_rootItem, u"甲"));
    auto* member = const_cast<CQDocStructItem*>(Child(global, u"m5"));
    auto* plain = const_cast<CQDocStructItem*>(Child(info->m_rootItem, u"乙"));
    // The references must be taken before the outline is released. 甲, the parent of m5, is
    // deliberately given none.
    member->AddRef();
    plain->AddRef();
    EXPECT_EQ(member->GetOutlineDocument(), 77);
    info->Release();
    info = nullptr;
    // Neither the root nor 甲 was kept, so the item must have been cut off from its parent instead
    // of pointing at a freed one.
    EXPECT_EQ(member->m_parent, nullptr);
    // The document key is found through the parents, so a detached item answers 0 instead of 77.
    EXPECT_EQ(member->GetOutlineDocument(), 0);
    EXPECT_EQ(std::u16string(plain->m_category), u"工具");  // the category block outlives the outline
    // The name is still readable because the model it points into has not been reloaded.
    EXPECT_EQ(std::u16string(member->m_name), u"m5");
    member->Release();
    plain->Release();
}

// The builder keeps its drafts' room from one outline to the next. Each later build of another document
// or with other settings gets only its own items and category texts, and a class kept from the first
// outline after its release stays whole through them: the store it holds is never reused.
TEST_F(DocOutline, LaterBuildsTakeNothingOfEarlierOnes) {
    ASSERT_TRUE(Build(kFixture));
    auto* kept = const_cast<CQDocStructItem*>(Child(info->m_rootItem, u"甲"));
    kept->AddRef();
    // Copies the values to compare with, so that the checks in the loop do not depend on the kept
    // item itself.
    std::vector<std::int32_t> keptKinds;
    for (std::int64_t i = 0; i < kept->m_children.GetCount(); ++i)
        keptKinds.push_back(kept->m_children.GetAt(i)->m_kindIndex);
    const std::int64_t keptId = kept->m_elementId;
    info->Release();
    info = nullptr;
    // The category counts follow from the texts: none for a document without a category, three for
    // kFixture, and two where the root's category is copied to its one class. With publicOnly set,
    // kFixture loses c1 and m8 and keeps its other members.
    struct Later {
        const char16_t* body;
        bool publicOnly;
        std::vector<std::u16string> top;  // the root's children
        std::vector<std::u16string> first;  // the first class's members
        std::int64_t categories;
        const char16_t* rootCategory;
        const char16_t* firstCategory;
    } laters[] = {
        {u"包 小\n\n类 丙\n{\n    变量 x\n}\n", false, {u"丙"}, {u"x"}, 0, u"", u""},
        {kFixture, true, {u"甲", u"乙"}, {u"v2", u"v3", u"m4", u"m6", u"m7", u"m9", u"m5", u"mA"}, 3, u"工具", u"核心"},
        {u"包 小 <@文档 = \"category = 杂\">\n\n类 丙\n{\n}\n", false, {u"丙"}, {}, 2, u"杂", u"杂"},
    };
    for (const Later& later : laters) {
        // Releases the outline of the previous round, while kept lives on through its own
        // reference.
        ASSERT_TRUE(Build(later.body, later.publicOnly));
        const CQDocStructItem* root = info->m_rootItem;
        EXPECT_EQ(Names(root), later.top);
        EXPECT_EQ(Names(root->m_children.GetAt(0)), later.first);
        EXPECT_EQ(info->m_store->GetCategoryCount(), later.categories);
        EXPECT_EQ(std::u16string(root->m_category), later.rootCategory);
        EXPECT_EQ(std::u16string(root->m_children.GetAt(0)->m_category), later.firstCategory);
        EXPECT_EQ(kept->m_parent, nullptr);
        // The kept item is checked by id, category, kinds and parents. Its name is not read, since
        // each Build reloads the model that the name points into.
        EXPECT_EQ(kept->m_elementId, keptId);
        EXPECT_EQ(std::u16string(kept->m_category), u"核心");
        ASSERT_EQ(kept->m_children.GetCount(), std::int64_t(keptKinds.size()));
        for (std::size_t i = 0; i < keptKinds.size(); ++i) {
            EXPECT_EQ(kept->m_children.GetAt(std::int64_t(i))->m_kindIndex, keptKinds[i]);
            // The children of the kept class were not detached, because their parent is still
            // alive.
            EXPECT_EQ(kept->m_children.GetAt(std::int64_t(i))->m_parent, kept);
        }
    }
    kept->Release();
}
