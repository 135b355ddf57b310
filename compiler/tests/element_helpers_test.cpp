// Tests of the front end's element and statement-node helpers.
#include "compiler/element_helpers.h"

#include <gtest/gtest.h>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// A class with a member variable, an interface variable and a property write method, and a method with a
// constant parameter, a plain parameter and a local array; statement nodes are built by hand with the
// compiling data a compiled statement has.
class ElementHelpersTest : public testing::Test {
protected:
    // Runs anew for every test, since gtest creates a fresh fixture each time; flags or names
    // changed by one test do not reach the next. Child group 1 of a class takes its members; for a
    // method, group 0 takes parameters and group 1 takes locals and statements.
    ElementHelpersTest() {
        top = &project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup();
        cls = AddElement(top, kPrgKindClass, u"甲");
        member = AddChild(cls, 1, kPrgKindVariable, u"量", u"整数");
        interfaceVariable = AddChild(cls, 1, kPrgKindVariable, u"接口", u"整数");
        // The interface and constant-parameter marks live in flags2, the property-setter mark in
        // flags. Setting a bit in the wrong word would leave the element looking ordinary.
        DataOf(interfaceVariable)->flags2 = PECD_INTERFACE_DECLARATION;
        setter = AddChild(cls, 1, kPrgKindMethod, u"写");
        DataOf(setter)->flags = PECD_PROPERTY_SETTER;
        method = AddChild(cls, 1, kPrgKindMethod, u"做");
        constantParameter = AddChild(method, 0, kPrgKindVariable, u"常参", u"甲");
        DataOf(constantParameter)->flags2 = PECD2_CONSTANT_PARAMETER;
        parameter = AddChild(method, 0, kPrgKindVariable, u"参", u"甲");
        local = AddChild(method, 1, kPrgKindVariable, u"表", u"整数[]");
        // A statement whose operand group gives hand-built nodes a place to live. Access relies on
        // this, because it asks a node for its group and its index there.
        scratch = AddChild(method, 1, kPrgKindStatement, u"");
    }

    // A statement node in the scratch statement's operands (or those of parent).
    CPrgElement* Node(int nodeId, CPrgElement* resolved, CPrgElement* parent = nullptr) {
        // The name n carries no meaning; the helpers under test are driven by the node id, the
        // resolved element and the operands.
        CPrgElement* node = AddChild(parent ? parent : scratch, 0, kPrgKindStatement, u"n");
        // Node id -1 stands for a leaf, a node that names something itself. Other ids are
        // operators and get no leaf type.
        node->SetMethodType(nodeId == -1 ? kPrgStatementLeaf : kPrgMethodTypeNone);
        CPrgElementCompilingData* data = DataOf(node);
        data->nodeId = nodeId;
        // Null is a valid case here: an access node starts unresolved and the helpers have to find
        // its target through the operands.
        data->resolvedElement = resolved;
        return node;
    }
    // An access node ("." or index) over two operands.
    CPrgElement* Access(int nodeId, CPrgElement* first, CPrgElement* second) {
        // Starts among the scratch operands like any other node, so an access can itself be an
        // operand of another access, as in the rows for an item of a member.
        CPrgElement* node = Node(nodeId, nullptr);
        // The operands are moved, not copied, and take slots 0 and 1 by argument position. That
        // matters because C++ does not fix which of two Node calls in an argument list runs first.
        // The index is read at each move: taking the first of three siblings out shifts the second
        // from index 1 to 0.
        first->GetGroup()->MoveElements(first->GetIndexInGroup(), 1, node->GetChildGroup(0), 0);
        second->GetGroup()->MoveElements(second->GetIndexInGroup(), 1, node->GetChildGroup(0), 1);
        return node;
    }

    // Holds the documents in which the elements below live; the pointers are borrowed and valid as
    // long as the project is.
    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement *cls, *member, *interfaceVariable, *setter, *method, *constantParameter, *parameter, *local,
        *scratch;
};

// A dot takes its target from the right operand and an index from the left one. A constant
// parameter on the left of a dot blocks writing, even with an index around it, while an indexed
// property is refused in both modes.
TEST_F(ElementHelpersTest, WritableTargets) {
    const int dot = kNodeIdDot, index = kNodeIdArrayIndex;
    const struct {
        const char* what;
        CPrgElement* node;
        // Expected result when property write methods are accepted as targets; withoutProperty is
        // the result when they are not. They differ for the two rows where a bare or dotted setter
        // is the target.
        CPrgElement* withProperty;
        CPrgElement* withoutProperty;
    } cases[] = {
        {"a variable", Node(-1, member), member, member},
        {"a method", Node(-1, method), nullptr, nullptr},
        {"a property write method", Node(-1, setter), setter, nullptr},
        {"an interface variable", Node(-1, interfaceVariable), nullptr, nullptr},
        {"a member of a parameter", Access(dot, Node(-1, parameter), Node(-1, member)), member, member},
        {"a member of a constant parameter", Access(dot, Node(-1, constantParameter), Node(-1, member)),
         nullptr, nullptr},
        {"a property of a parameter", Access(dot, Node(-1, parameter), Node(-1, setter)), setter, nullptr},
        {"an interface member", Access(dot, Node(-1, parameter), Node(-1, interfaceVariable)), nullptr,
         nullptr},
        {"an array item", Access(index, Node(-1, local), Node(-1, nullptr)), local, local},
        {"an indexed property", Access(index, Node(-1, setter), Node(-1, nullptr)), nullptr, nullptr},
        {"an item of a member of a constant parameter",
         Access(index, Access(dot, Node(-1, constantParameter), Node(-1, member)), Node(-1, nullptr)),
         nullptr, nullptr},
        {"an item of a member of a parameter",
         Access(index, Access(dot, Node(-1, parameter), Node(-1, member)), Node(-1, nullptr)), member,
         member},
        {"an unresolved leaf", Node(-1, nullptr), nullptr, nullptr},
        {"an access node with one operand", Node(dot, nullptr), nullptr, nullptr},
    };
    // Both questions are put to the same node, so the first call must not change what the second
    // one sees.
    for (const auto& c : cases) {
        EXPECT_EQ(GetWritableTarget(c.node, true), c.withProperty) << c.what;
        EXPECT_EQ(GetWritableTarget(c.node, false), c.withoutProperty) << c.what;
    }
}

// Unlike the writable target, this asks merely what a node refers to, so a method is a fine
// answer.
TEST_F(ElementHelpersTest, NodeTargets) {
    EXPECT_EQ(GetNodeTarget(Node(-1, member)), member);
    EXPECT_EQ(GetNodeTarget(Access(kNodeIdDot, Node(-1, parameter), Node(-1, method))), method);
    // The index operand is resolved too, to member, which shows that the array side is the one
    // chosen.
    EXPECT_EQ(GetNodeTarget(Access(kNodeIdArrayIndex, Node(-1, local), Node(-1, member))), local);
    EXPECT_EQ(GetNodeTarget(Access(30, Node(-1, local), Node(-1, member))), nullptr);  // "+"
    // An element resolved on the access node itself takes precedence: the right operand still says
    // member, but the answer becomes cls.
    CPrgElement* resolvedDot = Access(kNodeIdDot, Node(-1, parameter), Node(-1, member));
    DataOf(resolvedDot)->resolvedElement = cls;
    EXPECT_EQ(GetNodeTarget(resolvedDot), cls);
    EXPECT_EQ(GetNodeTarget(Node(kNodeIdDot, nullptr)), nullptr);
}

TEST_F(ElementHelpersTest, NullLiteralsAndOutputNames) {
    CPrgElement* null = Node(kNodeIdNullObject, nullptr);
    EXPECT_TRUE(IsNullLiteral(null));
    // The node id alone is not enough. Once the node has a basic data type it no longer counts as
    // the bare null literal.
    DataOf(null)->dataType.basicTypeId = 9;
    EXPECT_FALSE(IsNullLiteral(null));
    EXPECT_FALSE(IsNullLiteral(Node(21, nullptr)));
    EXPECT_FALSE(IsNullLiteral(cls));

    // The elements are called 量 and 表, so the equal result below can come from the output names
    // alone.
    DataOf(member)->SetOutName(u"rg_x");
    DataOf(local)->SetOutName(u"rg_x");
    DataOf(parameter)->SetOutName(u"rg_y");
    EXPECT_TRUE(HasSameOutputName(member, local));
    EXPECT_FALSE(HasSameOutputName(member, parameter));
    EXPECT_FALSE(HasSameOutputName(member, top->GetAt(0)));  // no compiling data
}

TEST_F(ElementHelpersTest, StatementsAndBlocks) {
    const struct {
        const WCHAR* text;
        bool emptyOrComment;
    } cases[] = {{u"甲 = 1", false}, {u"// 说明", true}, {u"如果 (真)", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsEmptyOrCommentStatement(AddStatement(method, c.text)), c.emptyOrComment);
    // A statement appended without text counts as empty, while a variable does not, although it
    // holds no code either.
    EXPECT_TRUE(IsEmptyOrCommentStatement(AppendStatement(method->GetChildGroup(1))));
    EXPECT_FALSE(IsEmptyOrCommentStatement(member));

    // The condition is an operand in group 0 and the block is group 1. The steps below fill the
    // same block bit by bit, so their order is part of the test.
    CPrgElement* loop = AddStatement(method, u"如果 (真)");
    EXPECT_TRUE(IsStatementWithEmptyBlock(loop));
    AppendStatement(loop->GetChildGroup(1));  // an empty line keeps the block empty
    EXPECT_TRUE(IsStatementWithEmptyBlock(loop));
    // One real statement is enough to end the emptiness, although the blank line is still in the
    // block.
    AddStatement(loop, u"甲 = 2");
    EXPECT_FALSE(IsStatementWithEmptyBlock(loop));
    EXPECT_FALSE(IsStatementWithEmptyBlock(loop->GetGroup0ElementAt(0)));  // an operand
    // A method has a body as well, but it is no statement and therefore gives false.
    EXPECT_FALSE(IsStatementWithEmptyBlock(method));

    CPrgElement* appended = AppendStatement(method->GetChildGroup(1));
    EXPECT_EQ(appended->GetKind(), kPrgKindStatement);
    EXPECT_EQ(appended->GetMethodType(), kPrgMethodTypeNone);
    // The new statement has to be the last of its group, behind everything the test added before.
    EXPECT_EQ(appended->GetGroup()->GetAt(appended->GetGroup()->GetCount() - 1), appended);
}

TEST_F(ElementHelpersTest, NamesKeywordsAndAttributeIds) {
    EXPECT_TRUE(cls->HasName(u"甲"));
    EXPECT_FALSE(cls->HasName(u"乙"));
    CPrgElement* word = AddChild(cls, 1, kPrgKindVariable, u"文本型");
    EXPECT_EQ(word->GetKeywordId(), 9);
    // The keyword id follows the name: renaming the same element moves it from 9 to 49. An
    // ordinary name such as 甲 gives -1.
    word->SetName(u"取反");
    EXPECT_EQ(word->GetKeywordId(), 49);
    EXPECT_EQ(cls->GetKeywordId(), -1);

    CPrgAttribute* record = cls->AddAttribute(u"@输出名", u"\"x\"");
    // Name and id must both match. The checks change one at a time, and either difference alone
    // makes the lookup fail.
    record->SetId(0x80000010);
    EXPECT_TRUE(cls->HasAttribute(u"@输出名", 0x80000010));
    EXPECT_FALSE(cls->HasAttribute(u"@输出名", 0x80000011));
    EXPECT_FALSE(cls->HasAttribute(u"@别名", 0x80000010));
}

}  // namespace

// The questions that spare whole-program walks: an embedded method (with placement rules) anywhere in
// the group, at the top of a document or among a class's members, in a compiled document or in one kept
// out of the compile (its methods keep the data of an earlier compile), and a document kept out at all.
TEST(EmbeddedMethodSurvey, FindsEmbeddedMethodsAndKeptOutDocuments) {
    // placementList and keptOut double as the expected answers of two of the questions below.
    const struct {
        const char* what;
        bool topLevel;
        bool placementList;
        bool keptOut;
    } rows[] = {
        {"member of a compiled document", false, false, false},
        {"member with a placement list", false, true, false},
        {"top-level method with a placement list", true, true, false},
        {"member of a document kept out", false, true, true},
    };
    for (const auto& row : rows) {
        CTestProject project;
        // Stays empty, so a survey that stopped at the first document would miss the method in the
        // second.
        project.NewDocument(u"示例.甲", u"a.tsq");
        CPrgDocData* document = project.NewDocument(u"示例.乙", u"b.tsq");
        CPrgElementGroup* top = &document->GetTopGroup();
        CPrgElement* cls = AddElement(top, kPrgKindClass, u"类");
        AddChild(cls, 1, kPrgKindMethod, u"平常");
        // Asked before the embedded method exists, to show that an ordinary method in a compiled
        // document sets off neither answer.
        EXPECT_FALSE(HasEmbeddedMethod(project.documents, false)) << row.what;
        EXPECT_FALSE(HasDocumentNotCompiled(project.documents)) << row.what;
        CPrgElement* method = row.topLevel ? AddElement(top, kPrgKindMethod, u"嵌入")
                                           : AddChild(cls, 1, kPrgKindMethod, u"嵌入");
        DataOf(method)->flags |= PECD_EMBEDDED_METHOD;
        // Fills one of the placement lists with a null entry. That an entry exists is what counts
        // here, not what it points to.
        if (row.placementList) DataOf(method)->MakeExtension().placementLists[2].Append(nullptr);
        if (row.keptOut) document->AddFlags(PRG_DOC_FLAG_NOT_COMPILED);
        // Holds for the document kept out as well, since its methods still carry their flags.
        EXPECT_TRUE(HasEmbeddedMethod(project.documents, false)) << row.what;
        // With true, the question narrows to embedded methods that have placement rules, so the
        // plain row must turn to false.
        EXPECT_EQ(HasEmbeddedMethod(project.documents, true), row.placementList) << row.what;
        EXPECT_EQ(HasDocumentNotCompiled(project.documents), row.keptOut) << row.what;
    }
}
