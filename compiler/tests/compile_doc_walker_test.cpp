// Tests of the document walker: which elements each kind filter and flag reaches, the callback results,
// removal, the scratch cell of a group, documents left out of the compile and added elements.
#include "compiler/compile_doc_walker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"
#include "port/text_codec.h"

namespace {

std::string Utf8(const WCHAR* text) { return Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)); }

// The program of the walks: a package, a class with a variable and a method whose body holds one
// statement (an assignment with two operands), a text line and a template base class with a member.
class WalkerTest : public testing::Test {
protected:
    WalkerTest() {
        CPrgDocData* doc = project.NewDocument(u"示例.程序", u"a.tsq");
        CPrgElementGroup* top = &doc->GetTopGroup();
        CPrgElement* cls = AddElement(top, kPrgKindClass, u"甲");
        AddChild(cls, 1, kPrgKindVariable, u"量", u"整数");
        method = AddChild(cls, 1, kPrgKindMethod, u"做");
        AddChild(method, 0, kPrgKindVariable, u"参");
        AddStatement(method, u"量 = 参");
        top->AppendTextLine(u"// 注释");
        CPrgElement* templateBase = AddElement(top, kPrgKindClass, u"模板");
        DataOf(templateBase)->flags = PECD_TEMPLATE_BASE;
        AddChild(templateBase, 1, kPrgKindVariable, u"模板量", u"整数");
    }

    // The names (a text line as its text) visited by a walk, in order.
    std::vector<std::string> Walk(int kind, std::uint32_t flags, int (*answer)(CPrgElement*) = nullptr) {
        visited.clear();
        answerFor = answer;
        project.context.walker.ForEachElement(kind, flags, &Record, this, nullptr);
        return visited;
    }

    static int Record(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                      std::int64_t*, void* user1, void*) {
        auto* self = static_cast<WalkerTest*>(user1);
        const WCHAR* name =
            element->GetKind() == kPrgKindTextLine ? element->GetLineText() : element->GetName();
        self->visited.push_back(Utf8(name));
        return self->answerFor ? self->answerFor(element) : kWalkContinue;
    }

    CTestProject project;
    CPrgElement* method = nullptr;
    std::vector<std::string> visited;
    int (*answerFor)(CPrgElement*) = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(WalkerTest, KindFilterAndFlagsChooseTheElements) {
    const struct {
        int kind;
        std::uint32_t flags;
        Names expected;
    } cases[] = {
        {kPrgKindAny, 0, {"示例.程序", "甲", "量", "做", "参", "=", "// 注释"}},
        {kPrgKindAny,
         WALK_STATEMENT_OPERANDS,
         {"示例.程序", "甲", "量", "做", "参", "=", "量", "参", "// 注释"}},
        {kPrgKindAny,
         WALK_TEMPLATE_BASES,
         {"示例.程序", "甲", "量", "做", "参", "=", "// 注释", "模板", "模板量"}},
        {kPrgKindAny, WALK_DECLARATIONS_ONLY, {"示例.程序", "甲", "量", "做", "参"}},
        {kPrgKindAny, WALK_NOT_INTO_METHODS, {"示例.程序", "甲", "量", "做", "// 注释"}},
        {kPrgKindClass, 0, {"甲"}},
        {kPrgKindClass, WALK_TEMPLATE_BASES, {"甲", "模板"}},
        {kPrgKindVariable, 0, {"量", "参"}},
        {kPrgKindStatement, WALK_STATEMENT_OPERANDS, {"=", "量", "参"}},
        {kPrgKindTextLine, 0, {"// 注释"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.kind, c.flags), c.expected) << c.kind << " " << c.flags;
}

TEST_F(WalkerTest, StatementBlocksAndOperandsAreEnteredWhereTheFlagsSay) {
    // A statement with a block holding a constant and a statement, and a statement with an operand and a
    // variable in its block: walks that call nothing back for statements still reach into their groups.
    CPrgElement* block = AddStatement(method, u"量 = 参");
    AddChild(block, 1, kPrgKindConstant, u"常");
    AddStatement(block, u"参 = 量");
    CPrgElement* bare = AddElement(method->GetChildGroup(1), kPrgKindStatement, u"空");
    AddChild(bare, 0, kPrgKindStatement, u"项");
    AddChild(bare, 1, kPrgKindVariable, u"临");
    const struct {
        int kind;
        std::uint32_t flags;
        Names expected;
    } cases[] = {
        {kPrgKindAny, WALK_DECLARATIONS_ONLY, {"示例.程序", "甲", "量", "做", "参", "常", "临"}},
        {kPrgKindConstant, 0, {"常"}},
        {kPrgKindVariable, 0, {"量", "参", "临"}},
        {kPrgKindStatement, 0, {"=", "=", "=", "空"}},
        {kPrgKindStatement,
         WALK_STATEMENT_OPERANDS,
         {"=", "量", "参", "=", "量", "参", "=", "参", "量", "空", "项"}},
        {kPrgKindAny, WALK_NOT_INTO_METHODS, {"示例.程序", "甲", "量", "做", "// 注释"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.kind, c.flags), c.expected) << c.kind << " " << c.flags;
    // Groups emptied by a walk are released, the operand's only with the operand flag.
    auto removeBareChildren = [](CPrgElement* e) {
        const std::u16string name = e->GetName();
        return name == u"项" || name == u"临" ? 3 : 0;
    };
    Walk(kPrgKindAny, WALK_ALLOW_REMOVAL, removeBareChildren);
    EXPECT_EQ(bare->GetChildGroupIfAny(1), nullptr);
    ASSERT_NE(bare->GetChildGroupIfAny(0), nullptr);
    Walk(kPrgKindAny, WALK_ALLOW_REMOVAL | WALK_STATEMENT_OPERANDS, removeBareChildren);
    EXPECT_EQ(bare->GetChildGroupIfAny(0), nullptr);
}

TEST_F(WalkerTest, CallbackResultsSkipStopAndRemove) {
    // 2 on the class: its members are not visited.
    EXPECT_EQ(Walk(kPrgKindAny, 0, [](CPrgElement* e) { return e->GetKind() == kPrgKindClass ? 2 : 0; }),
              (Names{"示例.程序", "甲", "// 注释"}));
    // 1 on the method ends the whole walk.
    EXPECT_EQ(Walk(kPrgKindAny, 0, [](CPrgElement* e) { return e->GetKind() == kPrgKindMethod ? 1 : 0; }),
              (Names{"示例.程序", "甲", "量", "做"}));
    EXPECT_EQ(project.context.walker.ForEachElement(
                  kPrgKindMethod, 0,
                  [](CPrgCompileContext&, CPrgElement*, CPrgElementCompilingData*, std::int64_t,
                     std::int64_t*, void*, void*) { return 1; },
                  nullptr, nullptr),
              kWalkStop);
    // 3 without the removal flag behaves like 2.
    auto removeVariables = [](CPrgElement* e) { return e->GetKind() == kPrgKindVariable ? 3 : 0; };
    EXPECT_EQ(Walk(kPrgKindAny, 0, removeVariables),
              (Names{"示例.程序", "甲", "量", "做", "参", "=", "// 注释"}));
    EXPECT_EQ(method->GetChildGroupCount(0), 1);
    // With it the variables go; the emptied parameter group is released, the next element is visited.
    EXPECT_EQ(Walk(kPrgKindAny, WALK_ALLOW_REMOVAL, removeVariables),
              (Names{"示例.程序", "甲", "量", "做", "参", "=", "// 注释"}));
    EXPECT_EQ(method->GetChildGroupIfAny(0), nullptr);
    EXPECT_EQ(Walk(kPrgKindAny, 0), (Names{"示例.程序", "甲", "做", "=", "// 注释"}));
}

TEST_F(WalkerTest, ScratchCellIsSharedBySiblingsOnly) {
    std::vector<std::int64_t> seen;
    project.context.walker.ForEachElement(
        kPrgKindAny, 0,
        [](CPrgCompileContext&, CPrgElement*, CPrgElementCompilingData*, std::int64_t index,
           std::int64_t* scratch, void* user1, void*) {
            static_cast<std::vector<std::int64_t>*>(user1)->push_back((*scratch)++ * 10 + index);
            return kWalkContinue;
        },
        &seen, nullptr);
    // Top group: 0,11,(22 the text line); members of 甲: 0,11; parameters: 0; body: 0.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 11, 0, 11, 0, 0, 22}));
}

TEST_F(WalkerTest, DocumentsLeftOutOfTheCompileArePassedOverOnlyWithTheSkipFlag) {
    CPrgDocData* other = project.NewDocument(u"示例.其它", u"b.tsq");
    AddElement(&other->GetTopGroup(), kPrgKindClass, u"乙");
    other->AddFlags(PRG_DOC_FLAG_NOT_COMPILED);
    EXPECT_EQ(Walk(kPrgKindClass, 0), (Names{"甲", "乙"}));
    project.context.walker.skipExcluded = 1;
    EXPECT_EQ(Walk(kPrgKindClass, 0), (Names{"甲"}));
}

TEST_F(WalkerTest, ElementsAddedByAVisitAreNotVisited) {
    // Every class visit inserts a copy in front of itself: the walk still ends, each class seen once.
    EXPECT_EQ(
        Walk(kPrgKindClass, 0,
             [](CPrgElement* e) {
                 if (std::u16string(e->GetName()) == u"甲")
                     e->GetGroup()->InsertNewElement(kPrgKindClass, e->GetIndexInGroup())->SetName(u"新");
                 return 0;
             }),
        (Names{"甲"}));
    EXPECT_EQ(Walk(kPrgKindClass, 0), (Names{"新", "甲"}));
}

TEST_F(WalkerTest, AnElementTakenOutByItsOwnCallbackIsNotRemovedTwice) {
    EXPECT_EQ(Walk(kPrgKindAny, WALK_ALLOW_REMOVAL,
                   [](CPrgElement* e) {
                       if (e->GetKind() != kPrgKindVariable) return 0;
                       e->RemoveFromGroup();
                       return 3;
                   }),
              (Names{"示例.程序", "甲", "量", "做", "参", "=", "// 注释"}));
    EXPECT_EQ(Walk(kPrgKindAny, 0), (Names{"示例.程序", "甲", "做", "=", "// 注释"}));
}

}  // namespace

namespace {

// Method bodies of declarations-only walks: a local at the top of each body, a loop whose block holds a
// statement, and in the second method a local inside the loop's block.
class FlatBodyTest : public testing::Test {
protected:
    FlatBodyTest() {
        CPrgElementGroup* top = &project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup();
        CPrgElement* cls = AddElement(top, kPrgKindClass, u"甲");
        flat = AddChild(cls, 1, kPrgKindMethod, u"平");
        AddChild(flat, 1, kPrgKindVariable, u"甲量", u"整数");
        flatLoop = AddStatement(flat, u"判断循环 (真)");
        AddStatement(flatLoop, u"甲量 = 1");
        nested = AddChild(cls, 1, kPrgKindMethod, u"深");
        CPrgElement* loop = AddStatement(nested, u"判断循环 (真)");
        AddChild(loop, 1, kPrgKindVariable, u"乙量", u"整数");
        for (CPrgElement* method : {flat, nested}) DataOf(method);
        project.context.walker.BeginCompile();
    }

    Names Variables(std::uint32_t flags = WALK_DECLARATIONS_ONLY) {
        Names names;
        project.context.walker.ForEachElement(kPrgKindVariable, flags, &Record, &names, nullptr);
        return names;
    }

    static int Record(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                      std::int64_t*, void* user1, void*) {
        static_cast<Names*>(user1)->push_back(Utf8(element->GetName()));
        return kWalkContinue;
    }

    // A local put into the flat method's loop block as a pass would, with or without forgetting.
    void AddLocalToFlatLoop(bool forget) {
        CPrgElement* local = AddChild(flatLoop, 1, kPrgKindVariable, u"丙量", u"整数");
        if (forget) ForgetFlatBody(local);
    }

    CTestProject project;
    CPrgElement *flat, *flatLoop, *nested;
};

}  // namespace

TEST_F(FlatBodyTest, AFlatBodyIsWalkedAtItsTopLevelOnceFoundFlat) {
    EXPECT_EQ(Variables(), (Names{"甲量", "乙量"}));
    EXPECT_EQ(DataOf(flat)->Declaration().flatBodyCompile != 0, true);
    EXPECT_EQ(DataOf(nested)->Declaration().flatBodyCompile, 0u);  // a local inside a block
    // A local that came into a block unannounced is not looked for in a body known to be flat...
    AddLocalToFlatLoop(false);
    EXPECT_EQ(Variables(), (Names{"甲量", "乙量"}));
    // ...by declarations-only walks of this compile; other walks and the next compile find it.
    EXPECT_EQ(Variables(0), (Names{"甲量", "丙量", "乙量"}));
    EXPECT_EQ(Variables(WALK_DECLARATIONS_ONLY | WALK_STATEMENT_OPERANDS), (Names{"甲量", "丙量", "乙量"}));
    project.context.walker.BeginCompile();
    EXPECT_EQ(Variables(), (Names{"甲量", "丙量", "乙量"}));
}

TEST_F(FlatBodyTest, ADeclarationPutIntoABlockTakesTheMarkAway) {
    EXPECT_EQ(Variables(), (Names{"甲量", "乙量"}));
    AddLocalToFlatLoop(true);
    EXPECT_EQ(DataOf(flat)->Declaration().flatBodyCompile, 0u);
    EXPECT_EQ(Variables(), (Names{"甲量", "丙量", "乙量"}));
    EXPECT_EQ(DataOf(flat)->Declaration().flatBodyCompile, 0u);  // not flat any more
    EXPECT_EQ(Variables(), (Names{"甲量", "丙量", "乙量"}));
}

TEST_F(FlatBodyTest, ALocalPlacedAmongOrAfterTheClosingStatementsIsFound) {
    // The flat body holds 甲量 and the loop, then two statements after them: walks of the flat body stop
    // before its closing statements, so a local that comes in anywhere must still be found.
    AddStatement(flat, u"甲量 = 2");
    AddStatement(flat, u"甲量 = 3");
    CPrgElementGroup* body = flat->GetChildGroup(1);
    const struct {
        std::int64_t place;
        Names expected;
    } cases[] = {
        {0, {"丁量", "甲量", "乙量"}},
        {1, {"甲量", "丁量", "乙量"}},
        {2, {"甲量", "丁量", "乙量"}},  // between the loop and the statements after it
        {3, {"甲量", "丁量", "乙量"}},
        {4, {"甲量", "丁量", "乙量"}},  // after the last statement
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Variables(), (Names{"甲量", "乙量"})) << c.place;
        EXPECT_EQ(Variables(), (Names{"甲量", "乙量"})) << c.place;  // the body's closing run is known
        body->InsertNewElement(kPrgKindVariable, c.place)->SetName(u"丁量");
        EXPECT_EQ(Variables(), c.expected) << c.place;
        EXPECT_EQ(Variables(), c.expected) << c.place;
        body->RemoveElements(c.place, 1);
    }
    EXPECT_EQ(Variables(), (Names{"甲量", "乙量"}));
}

TEST_F(FlatBodyTest, DeclarationsEndBeforeTheClosingStatementsOnlyWhileTheBodyIsAsFound) {
    CPrgElement* bodiless = AddChild(flat->GetParent(), 1, kPrgKindMethod, u"空");
    DataOf(bodiless);
    const CCompileDocWalker& walker = project.context.walker;
    const struct {
        const char* what;
        bool walkFirst, addStatement;
        CPrgElement* method;
        std::int64_t expected;
    } cases[] = {
        {"no walk found the body flat yet", false, false, flat, 2},
        {"flat: 甲量, then the loop that closes it", true, false, flat, 1},
        {"a statement added since", false, true, flat, 3},
        {"found again", true, false, flat, 1},
        {"a local inside a block", true, false, nested, 1},
        {"no body", true, false, bodiless, 0},
    };
    for (const auto& c : cases) {
        if (c.walkFirst) Variables();
        if (c.addStatement) AddStatement(flat, u"甲量 = 2");
        EXPECT_EQ(walker.FlatBodyDeclarationsEnd(c.method), c.expected) << c.what;
    }
}
