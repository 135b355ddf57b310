// The program-model operations of the editor: navigation, folding, raw-text conversion, deep copies,
// moves between documents, duplicates and attribute records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/prg_doc_data.h"

namespace {

// A program in text form, loaded into a document that the fixture owns.
struct TextProgram {
    // The new document starts with one reference, and the fixture holds it until its destructor
    // calls Release().
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    explicit TextProgram(const char16_t* body) {
        // Each body gets the same header line in front, so a test's text starts directly with its
        // package line.
        std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n";
        text += body;
        // A new text document is not empty: the embedded-method tests take its top element 1 right
        // after construction. Clearing first makes the indexes passed to Top() count the elements
        // of the loaded text alone.
        doc->Clear();
        CWString report;
        loaded = doc->LoadFromSourceText(text.c_str(), &report);
        // ASSERT_TRUE cannot stand here because it returns from the function, which a constructor
        // does not allow. The result is kept in loaded, and each test stops on it before it
        // follows element pointers. On failure only the length of the report is printed.
        EXPECT_TRUE(loaded) << std::u16string(report.GetText()).size();
    }
    // Element pointers taken from the fixture belong to the document, so they must not outlive the
    // fixture.
    ~TextProgram() { doc->Release(); }
    CPrgElement* Top(int i) const { return doc->GetTopGroup().GetAt(i); }
    // Group 0 holds operands such as a loop's condition; group 1 holds class members, method
    // bodies and statement blocks. The group is used without a null test, so the caller must name
    // one that exists.
    static CPrgElement* Child(CPrgElement* e, int which, int i) { return e->GetChildGroupIfAny(which)->GetAt(i); }
    std::u16string Text() const {
        CWString out;
        doc->WriteSourceText(out);
        return out.GetText();
    }
    bool loaded = false;
};

// Loaded, this gives the package at top index 0 and the class at 1. The class has the variable at
// 0 and the method at 1. The method body has the loop at 0 and the outer "if" at 1, which holds
// the inner "if" with an assignment at 0 and the return at 1. Only the words with an "@" become
// attribute records: two on the variable, one each on package and class. The tests rely on these
// positions.
constexpr const char16_t* kProgram =
    u"包 示例.包 <@文档 = \"category = 工具\">\n\n"
    u"类 甲 <公开 @全局类 = 真>\n{\n"
    u"    变量 x <公开 类型 = 整数 @属性变量 = 真 @说明 = \"一\">\n"
    u"    方法 m <公开 类型 = 整数>\n    {\n"
    u"        参数 p <类型 = 整数>\n"
    u"        判断循环 (p < 10)\n        {\n"
    u"            p = p + 1\n"
    u"        }\n"
    u"        如果 (p > 1)\n        {\n"
    u"            如果 (p > 2)\n            {\n"
    u"                p = 3\n"
    u"                返回 (p)  // 最后\n"
    u"            }\n"
    u"        }\n"
    u"    }\n}\n";

// The parameter does not count here: index 0 is the first statement of the body.
CPrgElement* BodyAt(CPrgElement* method, int i) { return TextProgram::Child(method, 1, i); }

}  // namespace

TEST(EditorModelMembers, NavigationThroughNestedBlocks) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElement* cls = p.Top(1);
    CPrgElement* method = TextProgram::Child(cls, 1, 1);
    CPrgElement* loop = BodyAt(method, 0);
    CPrgElement* outerIf = BodyAt(method, 1);
    // Row 44 of the keyword table is "如果". Checking it first shows that the index really reached
    // the "if" before its children are used.
    ASSERT_TRUE(outerIf->IsBuiltinStatement(44));
    CPrgElement* innerIf = TextProgram::Child(outerIf, 1, 0);
    CPrgElement* last = TextProgram::Child(innerIf, 1, 1);
    // The block end is found by going down through last children: method, outer "if", inner "if",
    // return. Method and outer "if" therefore end at the same element, while an element without
    // children is its own end.
    EXPECT_EQ(method->GetBlockEnd(), last);
    EXPECT_EQ(outerIf->GetBlockEnd(), last);
    CPrgElement* variable = TextProgram::Child(cls, 1, 0);
    EXPECT_EQ(variable->GetBlockEnd(), variable);

    // A loop's operand is not in a block; the loop's block and the method body are.
    CPrgElement* condition = TextProgram::Child(loop, 0, 0);
    EXPECT_FALSE(condition->IsStatementInBlock());
    EXPECT_TRUE(TextProgram::Child(loop, 1, 0)->IsStatementInBlock());
    EXPECT_TRUE(loop->IsStatementInBlock());
    // The method also sits in a child group 1, that of the class, so the group's index alone does
    // not decide this answer.
    EXPECT_FALSE(method->IsStatementInBlock());

    EXPECT_EQ(last->GetOutermostElement(), cls);
    EXPECT_EQ(cls->GetOutermostElement(), cls);
    // The member ancestor is the element directly below the class on the way up. The class itself
    // has none and gives null, whereas the outermost element of a top element is that element.
    EXPECT_EQ(last->GetClassMemberAncestor(), method);
    EXPECT_EQ(cls->GetClassMemberAncestor(), nullptr);
    EXPECT_EQ(condition->GetGroup()->GetIndexInParent(), 0);
    EXPECT_EQ(last->GetGroup()->GetIndexInParent(), 1);
    // The top group has no parent element, which -1 tells apart from the real indexes 0 and 1.
    EXPECT_EQ(p.doc->GetTopGroup().GetIndexInParent(), -1);
    EXPECT_EQ(outerIf->GetPrevSibling(), loop);
    // The search covers the whole subtree: the return is three levels below the method. The loop
    // is outside the inner "if", so its id is not found there.
    EXPECT_TRUE(method->ContainsElementId(last->GetId()));
    EXPECT_FALSE(innerIf->ContainsElementId(loop->GetId()));
}

TEST(EditorModelMembers, CollapseThenExpandByKind) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElement* cls = p.Top(1);
    CPrgElement* variable = TextProgram::Child(cls, 1, 0);
    CPrgElement* method = TextProgram::Child(cls, 1, 1);
    CPrgElement* outerIf = BodyAt(method, 1);
    CPrgElement* raw = TextProgram::Child(BodyAt(method, 0), 1, 0);
    raw->ConvertToRawTextStatement();  // raw-text mark: bit 0
    // Both bits are set beforehand to show which one a pass owns: on a statement, expanding clears
    // the block bit and must leave the other.
    outerIf->SetEditFlags(PRG_EDIT_FOLDED | PRG_EDIT_BLOCK_COLLAPSED);
    p.doc->GetTopGroup().ExpandOrCollapseAll(false);
    // The two flag columns are the states after the collapsing pass and after the expanding pass,
    // which runs on what the first one left. Flags are compared whole, so an extra bit fails too.
    struct Case {
        CPrgElement* element;
        std::uint32_t collapsed;
        std::uint32_t expanded;
    } cases[] = {
        {cls, PRG_EDIT_FOLDED, 0},        // members, one attribute record
        {variable, PRG_EDIT_ONE_ROW, 0},  // two attribute records, no children
        {method, PRG_EDIT_FOLDED, 0},
        {p.Top(0), 0, 0},                              // the package: one record
        {outerIf, PRG_EDIT_FOLDED | PRG_EDIT_BLOCK_COLLAPSED, PRG_EDIT_FOLDED},  // statements keep bit 0
        {raw, PRG_EDIT_FOLDED, PRG_EDIT_FOLDED},
    };
    for (const Case& c : cases) EXPECT_EQ(c.element->GetEditFlags(), c.collapsed) << c.element->GetKind();
    p.doc->GetTopGroup().ExpandOrCollapseAll(true);
    for (const Case& c : cases) EXPECT_EQ(c.element->GetEditFlags(), c.expanded) << c.element->GetKind();
}

TEST(EditorModelMembers, ConvertToRawTextStatement) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElement* innerIf = TextProgram::Child(BodyAt(TextProgram::Child(p.Top(1), 1, 1), 1), 1, 0);
    CPrgElement* assignment = TextProgram::Child(innerIf, 1, 0);
    CPrgElement* withRemark = TextProgram::Child(innerIf, 1, 1);
    // Index 2 is behind the return, so the positions of the two statements fetched above stay as
    // they were.
    CPrgElement* closing = TextProgram::Child(innerIf, 1, 0)->GetGroup()->InsertNewElement(kPrgKindStatement, 2);
    ASSERT_EQ(closing->SetStatementFromText(u"p = 4"), 0);
    // The line text is given without slashes. The conversion joins it to the statement with two
    // blanks and "//", so "p = 4" and ")补充" become "p = 4  //)补充".
    closing->SetLineText(u")补充");
    struct Case {
        CPrgElement* statement;
        const char16_t* text;
    } cases[] = {
        {assignment, u"p = 3"},
        {withRemark, u"返回 (p)  // 最后"},
        {closing, u"p = 4  //)补充"},
    };
    for (const Case& c : cases) {
        c.statement->ConvertToRawTextStatement();
        EXPECT_EQ(c.statement->GetMethodType(), kPrgStatementRawText);
        EXPECT_EQ(std::u16string(c.statement->GetValueText()), c.text);
        // The operands must go, because the raw text now holds the whole statement and keeping
        // both would give two sources for one line.
        EXPECT_FALSE(c.statement->HasGroup0Children());
        EXPECT_TRUE(c.statement->GetEditFlags() & PRG_EDIT_FOLDED);
        c.statement->ConvertToRawTextStatement();  // a second time changes nothing
        EXPECT_EQ(std::u16string(c.statement->GetValueText()), c.text);
    }
    CPrgElement* cls = p.Top(1);
    // A class is not a statement, so the call must leave its method type at none.
    cls->ConvertToRawTextStatement();
    EXPECT_EQ(cls->GetMethodType(), kPrgMethodTypeNone);
}

TEST(EditorModelMembers, DeepCopyLeavesOutExcludedKindEverywhere) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElement* cls = p.Top(1);
    CPrgElement* method = TextProgram::Child(cls, 1, 1);
    // A package element among the members and one inside a method body: both are left out.
    cls->GetChildGroup(1)->InsertNewElement(kPrgKindPackage, 1)->SetName(u"内.包");
    // The method pointer was fetched before the insertion above moved the method from index 1 to
    // 2; the pointer stays good where the index would not.
    method->GetChildGroup(1)->InsertNewElement(kPrgKindPackage, 0)->SetName(u"体.包");
    TextProgram::Child(cls, 1, 0)->GetAttributeAt(0)->SetParsedValue(nullptr);

    CPrgElement* copy = p.doc->GetTopGroup().InsertNewElement(kPrgKindClass, 2);
    // The second argument is the kind to leave out, at each depth of the copied tree; -1 in the
    // other tests leaves nothing out.
    copy->DeepCopyFrom(cls, kPrgKindPackage);
    // The copied children are created after the copy itself, so its own id is the lower bound for
    // the ids in the subtree.
    const std::uint64_t firstNewId = copy->GetId();
    // After this, cls and method must not be used. The copy moves from top index 2 to 1, and the
    // text written next can show class content only from the copy.
    p.doc->GetTopGroup().RemoveElements(1, 1);  // the source goes: the copy stands alone
    std::u16string text = p.Text();
    EXPECT_EQ(text.find(u"内.包"), std::u16string::npos);
    EXPECT_EQ(text.find(u"体.包"), std::u16string::npos);
    EXPECT_NE(text.find(u"如果 (p > 2)"), std::u16string::npos);
    EXPECT_NE(text.find(u"@说明 = \"一\""), std::u16string::npos);
    int copied = 0;
    // Tree order runs on past the subtree, so the outermost element is compared to stop at its
    // end.
    for (CPrgElement* e = copy; e && e->GetOutermostElement() == copy; e = e->NextInTreeOrder(), ++copied) {
        EXPECT_GE(e->GetId(), firstNewId);
        EXPECT_EQ(p.doc->FindElementById(e->GetId()), e);
        for (std::int64_t i = 0; i < e->GetAttributeCount(); ++i)
            EXPECT_EQ(e->GetAttributeAt(i)->GetParsedValue(), nullptr);
    }
    // The class, variable, method, parameter, loop with its statement, two "if" statements and
    // their two statements already make ten. The bound keeps the checks above from passing on a
    // walk that ended early.
    EXPECT_GT(copied, 8);
}

TEST(EditorModelMembers, DeepCopyOntoSameTypeKeepsPooledText) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElement* variable = TextProgram::Child(p.Top(1), 1, 0);
    // The address is kept, not the characters: equal type texts share one pooled string, so the
    // checks below compare pointers.
    const WCHAR* pooled = variable->GetDataTypeText();
    variable->DeepCopyFrom(variable, -1);  // refused: a copy onto itself
    EXPECT_EQ(variable->GetDataTypeText(), pooled);
    CPrgElement* other = p.Top(1)->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 1);
    other->SetDataTypeText(u"整数");
    other->DeepCopyFrom(variable, -1);
    EXPECT_EQ(other->GetDataTypeText(), pooled);
    // This also shifts the indexes: other moves to 0 and the method from 2 to 1, where it is
    // fetched next.
    p.Top(1)->GetChildGroup(1)->RemoveElements(0, 1);  // the pooled text outlives the source's reference
    EXPECT_EQ(std::u16string(other->GetDataTypeText()), u"整数");
    // Copying an element into its own subtree is refused.
    CPrgElement* method = TextProgram::Child(p.Top(1), 1, 1);
    // The loop lies inside the method, so a copy would change the tree that it is reading. The
    // unchanged text form shows that the refusal comes before any change to the target.
    CPrgElement* inner = BodyAt(method, 0);
    const std::u16string before = p.Text();
    inner->DeepCopyFrom(method, -1);
    EXPECT_EQ(p.Text(), before);
}

TEST(EditorModelMembers, MoveElementToAnotherDocument) {
    TextProgram source(kProgram);
    TextProgram target(u"包 目标.包\n\n类 乙\n{\n}\n");
    ASSERT_TRUE(source.loaded && target.loaded);
    CPrgElement* method = TextProgram::Child(source.Top(1), 1, 1);
    CMPtrArray moved;
    std::vector<std::uint64_t> oldIds;
    // The subtree and its ids are recorded before the move, as an element may get a new id in the
    // other document. The walk needs the method to count as its own member ancestor; otherwise it
    // would collect nothing.
    for (CPrgElement* e = method; e && e->GetClassMemberAncestor() == method; e = e->NextInTreeOrder()) {
        moved.Append(e);
        oldIds.push_back(e->GetId());
    }
    CPrgElementGroup* members = source.Top(1)->GetChildGroup(1);
    CPrgElementGroup* destination = target.Top(1)->GetChildGroup(1);
    // Index 99 lies past the end and means "append". The returned pointer is the same element,
    // moved and not copied.
    ASSERT_EQ(members->MoveElementToGroup(1, destination, 99), method);
    EXPECT_EQ(destination->GetAt(destination->GetCount() - 1), method);
    EXPECT_EQ(method->GetDocument(), target.doc);
    for (std::int64_t i = 0; i < moved.GetCount(); ++i) {
        auto* e = static_cast<CPrgElement*>(moved.GetAt(i));
        // The target is asked for the present id and the source for the old one, so both lookup
        // tables must have followed the move. The lists moved and oldIds run in parallel.
        EXPECT_EQ(target.doc->FindElementById(e->GetId()), e);
        EXPECT_EQ(e->GetDocument(), target.doc);
        EXPECT_EQ(source.doc->FindElementById(oldIds[i]), nullptr);
    }
    // Into its own subtree: refused, nothing moved.
    CPrgElementGroup* body = method->GetChildGroup(1);
    const std::u16string before = target.Text();
    EXPECT_EQ(destination->MoveElementToGroup(destination->IndexOf(method), body, 0), nullptr);
    EXPECT_EQ(target.Text(), before);
    EXPECT_EQ(destination->MoveElementToGroup(0, nullptr, 0), nullptr);
}

TEST(EditorModelMembers, InsertElementWithIdRefusesHeldId) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElementGroup& top = p.doc->GetTopGroup();
    // The class already holds this id, and two elements with one id would make the lookup
    // ambiguous, so nothing is inserted.
    EXPECT_EQ(top.InsertElementWithId(kPrgKindClass, 9, p.Top(1)->GetId()), nullptr);
    // The id is free and is taken as given; position 9 is past the end, so the element goes last.
    CPrgElement* added = top.InsertElementWithId(kPrgKindClass, 9, 777);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(top.GetAt(top.GetCount() - 1), added);
    EXPECT_EQ(p.doc->FindElementById(777), added);
}

TEST(EditorModelMembers, DuplicateGivesTheSameTextForm) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElementGroup* copy = nullptr;
    // The first argument is how many leading elements to copy. The caller gets a group that it
    // must release, with no document and no parent element.
    ASSERT_TRUE(p.doc->GetTopGroup().Duplicate(p.doc->GetTopGroup().GetCount(), &copy));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDocument(), nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    TextProgram other(u"包 其它\n");
    // The other document's own package is removed first, so its text afterwards comes from the
    // moved elements alone.
    other.doc->GetTopGroup().RemoveElements(0, other.doc->GetTopGroup().GetCount());
    // The elements go over to the document before the group is released, so releasing it no longer
    // touches them.
    copy->MoveElements(0, copy->GetCount(), &other.doc->GetTopGroup(), 0);
    copy->Release();
    EXPECT_EQ(other.Text(), p.Text());
    // The leading part only.
    ASSERT_TRUE(p.doc->GetTopGroup().Duplicate(1, &copy));
    EXPECT_EQ(copy->GetCount(), 1);
    copy->Release();
}

TEST(EditorModelMembers, AttributeRecords) {
    TextProgram p(kProgram);
    ASSERT_TRUE(p.loaded);
    CPrgElement* variable = TextProgram::Child(p.Top(1), 1, 0);
    ASSERT_EQ(variable->GetAttributeCount(), 2);
    CPrgAttribute* first = variable->GetAttributeAt(0);
    // A count of 0 inserts nothing and answers with the record at that position. Position 2 equals
    // the record count, so there is no record to give, and position 3 is out of range.
    EXPECT_EQ(variable->InsertAttributes(0, 0), first);
    EXPECT_EQ(variable->InsertAttributes(2, 0), nullptr);
    EXPECT_EQ(variable->InsertAttributes(3, 1), nullptr);
    // Two empty records go in at 1, so "@说明" moves from 1 to 3. Pointers to records are fetched
    // again after an insertion, since it may move them.
    CPrgAttribute* inserted = variable->InsertAttributes(1, 2);
    ASSERT_EQ(variable->GetAttributeCount(), 4);
    EXPECT_EQ(inserted, variable->GetAttributeAt(1));
    EXPECT_TRUE(IsEmptyText(inserted[0].GetName()) && IsEmptyText(inserted[1].GetValue()));
    EXPECT_EQ(std::u16string(variable->GetAttributeAt(3)->GetName()), u"@说明");
    CPrgAttribute* appended = variable->AppendAttributes(1);
    EXPECT_EQ(appended, variable->GetAttributeAt(4));

    // Clear frees everything the record owns (the parsed form through its destroyer).
    struct Parsed : CCommonBaseWithDestroyer {};
    CPrgAttribute* record = variable->GetAttributeAt(3);
    record->SetId(7);
    // The record takes over the object, so the test does not delete it; Clear() does that.
    record->SetParsedValue(new Parsed);
    record->Clear();
    EXPECT_EQ(record->GetId(), 0);
    EXPECT_EQ(record->GetNameHash(), 0u);
    EXPECT_EQ(record->GetParsedValue(), nullptr);
    EXPECT_TRUE(IsEmptyText(record->GetName()) && IsEmptyText(record->GetValue()));
}
