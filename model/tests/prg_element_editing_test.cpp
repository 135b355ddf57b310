// Editing elements in place: resets, field copies, moving bodies, trimming and removal.
#include <gtest/gtest.h>

#include <string>

#include "base/attr_table.h"
#include "model/tests/sample_document.h"

namespace {

// Each test edits elements of a sample document in place, then checks both what the edit changed
// and what it had to leave alone. Results are read back through the element's getters, with null
// texts turned into "(null)" so that they can't pass for empty ones. Resets, moves and removals
// are also checked from the document's side by looking the element up by id, and trimming by
// watching the content revision. Edits within a test build on each other, so the order of the
// blocks matters.
std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

// A plain function, so that the comment rows of the trim table share one picker; the captureless
// lambdas in the other rows convert to the same pointer type.
CPrgElement* Comment(SampleDocument& d) { return d.comment; }

class EditingTest : public ::testing::Test {
protected:
    // Google Test constructs the fixture anew for each test, so edits made in one never reach the
    // next.
    SampleDocument s;
};

TEST_F(EditingTest, ResetsKeepIdentityAndPlace) {
    CPrgElement* e = s.ifStatement;
    e->SetModifiers(PRG_MOD_REPARSE);
    e->SetLineText(u"注释");
    e->AddAttribute(u"@文档", u"x");
    e->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED);
    const std::uint64_t id = e->GetId();
    e->ResetContent();
    EXPECT_EQ(Str(e->GetName()), u"");
    EXPECT_EQ(e->GetNameHash(), 0u);
    EXPECT_EQ(e->GetModifiers(), 0u);
    EXPECT_EQ(Str(e->GetLineText()), u"");
    EXPECT_EQ(e->GetAttributeCount(), 0);
    EXPECT_EQ(e->GetId(), id);
    EXPECT_EQ(e->GetEditFlags(), PRG_EDIT_BLOCK_COLLAPSED);
    EXPECT_EQ(e->GetGroup0Count(), 1);  // ResetContent keeps the operands

    // Goes further than ResetContent: the operands in group 0 are dropped and the method type
    // becomes that of a leaf statement, while group 1 is left alone.
    e->ResetWithName(u"条件二");
    EXPECT_EQ(e->GetChildGroupIfAny(0), nullptr);
    EXPECT_EQ(e->GetMethodType(), kPrgStatementLeaf);
    EXPECT_TRUE(e->HasName(u"条件二", HashWideText(u"条件二")));
    EXPECT_EQ(e->GetChildGroupCount(1), 2);  // the block stays

    // Both fields get a value first, so that the checks below show them being cleared rather than
    // never set.
    s.method->SetDataTypeText(u"整数");
    s.method->SetMethodType(kPrgMethodPropertyGetter);
    s.method->ResetStatement();  // not a statement: parameters stay
    EXPECT_TRUE(s.method->HasNoDataType());
    EXPECT_EQ(s.method->GetMethodType(), kPrgMethodTypeNone);
    EXPECT_EQ(s.method->GetGroup0Count(), 2);
    // Drops parameters and body alike, but the method itself stays registered under its id.
    s.method->ReleaseChildren();
    EXPECT_EQ(s.method->GetChildGroupIfAny(0), nullptr);
    EXPECT_EQ(s.method->GetChildGroupIfAny(1), nullptr);
    EXPECT_EQ(s.doc->FindElementById(s.method->GetId()), s.method);
}

TEST_F(EditingTest, CopyFromTakesFieldsButNotPlace) {
    CPrgElement* source = s.vars[0];
    source->SetModifiers(PRG_MOD_PUBLIC);
    source->SetValueText(u"5");
    source->SetLineText(u"说明");
    source->SetEditFlags(PRG_EDIT_ONE_ROW);
    source->GetEditInfo()[2] = 77;
    source->AddAttribute(u"@输出到部件", u"真");                                // table flags 0x2
    source->AddAttribute(u"@文档", u"帮助")->SetFlags(PRG_ATTR_RECORD_HIDDEN);  // 0x600
    source->AddAttribute(u"@自定义", u"x");                                     // not in the table
    CPrgElement* target = s.vars[1];
    target->SetValueText(u"旧值");
    target->AddAttribute(u"@已有", u"y");
    // The mask picks the attributes to copy by their table flags. Of the source's three, 0x2
    // shares no bit with 0x200, 0x600 does, and the name outside the table has no flags to match,
    // so one record joins the existing one.
    target->CopyFrom(source, PRG_ATTR_TO_COMPONENT);
    EXPECT_EQ(Str(target->GetName()), u"甲");
    EXPECT_EQ(target->GetNameHash(), source->GetNameHash());
    EXPECT_EQ(Str(target->GetValueText()), u"旧值");  // only methods and classes give their value
    EXPECT_EQ(Str(target->GetLineText()), u"说明");
    EXPECT_EQ(target->GetModifiers(), PRG_MOD_PUBLIC);
    EXPECT_EQ(target->GetEditFlags(), PRG_EDIT_ONE_ROW);
    EXPECT_EQ(target->GetEditInfo()[2], 77u);
    EXPECT_EQ(target->GetDataTypeHash(), source->GetDataTypeHash());
    ASSERT_EQ(target->GetAttributeCount(), 2);  // the existing record, then the one sharing bit 0x200
    EXPECT_EQ(Str(target->GetAttributeAt(0)->GetName()), u"@已有");
    EXPECT_EQ(Str(target->GetAttributeAt(1)->GetValue()), u"帮助");
    // The hidden flag was set on the record, not by the table, so it has to travel with the copy.
    EXPECT_TRUE(target->GetAttributeAt(1)->IsValueHidden());
    EXPECT_NE(target->GetId(), source->GetId());
    EXPECT_EQ(target->GetIndexInGroup(), 2);

    // A class does hand over its value, here replacing that of the other class; a mask of 0
    // selects no attributes.
    s.classB->SetValueText(u"基础类");
    s.classA->CopyFrom(s.classB, 0);
    EXPECT_EQ(Str(s.classA->GetValueText()), u"基础类");
    EXPECT_EQ(s.classA->GetChildGroupCount(1), 6);  // members stay
}

TEST_F(EditingTest, MoveBodyPutsStatementsFirst) {
    CPrgElement* other = s.classA->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    CPrgElement* empty = s.classA->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    // Called for its effect: the method gets a body group with nothing in it, so the move meets an
    // empty body rather than a missing one.
    empty->GetChildGroup(1);
    CPrgElement* existing = other->GetChildGroup(1)->AddStatementFormat(u"已有");
    empty->MoveBodyTo(other);
    EXPECT_EQ(other->GetChildGroupCount(1), 1);
    EXPECT_EQ(empty->GetChildGroupIfAny(1), nullptr);  // released when empty
    // The two moved statements keep their order and go ahead of the one already there. The
    // pointers compared below are the old ones, so the elements themselves change parent and are
    // not copied.
    s.method->MoveBodyTo(other);
    ASSERT_EQ(other->GetChildGroupCount(1), 3);
    EXPECT_EQ(other->GetChildGroup(1)->GetAt(0), s.ifStatement);
    EXPECT_EQ(other->GetChildGroup(1)->GetAt(1), s.lastStatement);
    EXPECT_EQ(other->GetChildGroup(1)->GetAt(2), existing);
    EXPECT_EQ(s.ifStatement->GetParent(), other);
    EXPECT_EQ(s.method->GetChildGroupIfAny(1), nullptr);
    EXPECT_EQ(s.doc->FindElementById(s.ifStatement->GetId()), s.ifStatement);
}

TEST_F(EditingTest, TrimTexts) {
    // A null line or value is not set and reads back as empty. Remarks lose trailing blanks only,
    // unless the text is a comment whose first mark is @ followed by a Latin letter or a space, as
    // in "   @begin  ", which loses the leading ones too; "  @代码 " keeps them. Values of variables
    // and classes are trimmed at both ends, those of methods and parameters stay as they are.
    const struct {
        CPrgElement* (*pick)(SampleDocument&);
        const char16_t* line;
        const char16_t* value;
        const char16_t* trimmedLine;
        const char16_t* trimmedValue;
        bool noted;  // the document hears of a change
    } cases[] = {
        {Comment, u"    缩进  ", nullptr, u"    缩进", u"", true},
        {Comment, u"   @begin  ", nullptr, u"@begin", u"", true},
        {Comment, u"  @ 代码 ", nullptr, u"@ 代码", u"", true},
        {Comment, u"  @代码 ", nullptr, u"  @代码", u"", true},
        {[](SampleDocument& d) { return d.vars[0]; }, u" 说明 ", u" 1 ", u" 说明", u"1", true},
        {[](SampleDocument& d) { return d.vars[0]; }, u" 说明", u"1", u" 说明", u"1", false},
        {[](SampleDocument& d) { return d.classB; }, nullptr, u" 基础 ", u"", u"基础", true},
        {[](SampleDocument& d) { return d.method; }, nullptr, u" 返回 ", u"", u" 返回 ", false},
        {[](SampleDocument& d) { return d.params[0]; }, nullptr, u" 0 ", u"", u" 0 ", false},
    };
    for (const auto& c : cases) {
        // A document for each row, so that texts set by one row can't affect the next.
        SampleDocument d;
        CPrgElement* e = c.pick(d);
        if (c.line) e->SetLineText(c.line);
        if (c.value) e->SetValueText(c.value);
        // Read after the setters, so that a difference can come only from TrimTexts.
        const std::uint64_t revision = d.doc->GetContentRevision();
        e->TrimTexts();
        EXPECT_EQ(Str(e->GetLineText()), c.trimmedLine) << testing::PrintToString(Str(c.line));
        EXPECT_EQ(Str(e->GetValueText()), c.trimmedValue) << testing::PrintToString(Str(c.value));
        EXPECT_EQ(d.doc->GetContentRevision() != revision, c.noted) << testing::PrintToString(Str(c.line));
    }
    // The name, the type and an attribute record's texts: each alone is a change the document hears of.
    s.vars[1]->SetName(u"名 ");
    const std::uint64_t named = s.doc->GetContentRevision();
    s.vars[1]->TrimTexts();
    EXPECT_NE(s.doc->GetContentRevision(), named);
    // The name is already trimmed by now, which leaves the tab after the type as the only thing to
    // change.
    s.vars[1]->SetDataTypeText(u"文本型\t");
    const std::uint64_t typed = s.doc->GetContentRevision();
    s.vars[1]->TrimTexts();
    EXPECT_NE(s.doc->GetContentRevision(), typed);
    s.vars[2]->AddAttribute(u"@文档", u" 值 ");
    const std::uint64_t recorded = s.doc->GetContentRevision();
    s.vars[2]->TrimTexts();
    EXPECT_NE(s.doc->GetContentRevision(), recorded);
    // Blanks at both ends of every text at once. The kept hashes must follow the trimmed texts, or
    // lookups by name and type would go on using the old spelling.
    s.vars[0]->SetName(u" 名 ");
    s.vars[0]->SetDataTypeText(u" 文本型\t");
    s.vars[0]->AddAttribute(u" @文档 ", u" 值 ");
    s.vars[0]->TrimTexts();
    EXPECT_TRUE(s.vars[0]->HasName(u"名", HashWideText(u"名")));
    EXPECT_EQ(Str(s.vars[0]->GetDataTypeText()), u"文本型");
    EXPECT_EQ(s.vars[0]->GetDataTypeHash(), HashWideText(u"文本型"));
    EXPECT_TRUE(s.vars[0]->GetAttributeAt(0)->HasName(u"@文档", HashWideText(u"@文档")));
    EXPECT_EQ(Str(s.vars[0]->GetAttributeAt(0)->GetValue()), u"值");
}

TEST_F(EditingTest, RemoveFromGroupReleasesAnEmptiedChildGroup) {
    // Read before the removal, since afterwards only the number is used to ask the document for
    // the element.
    const std::uint64_t id = s.operand->GetId();
    // The operand is the only element in group 0, so its removal takes the count from 1 to 0 and
    // the group goes with it.
    s.operand->RemoveFromGroup();
    EXPECT_EQ(s.ifStatement->GetChildGroupIfAny(0), nullptr);
    EXPECT_EQ(s.doc->FindElementById(id), nullptr);
    s.params[0]->RemoveFromGroup();
    EXPECT_EQ(s.method->GetGroup0Count(), 1);  // not empty: kept
    s.classB->RemoveFromGroup();               // top level
    EXPECT_EQ(s.doc->GetTopGroup().GetCount(), 2);
}

}  // namespace
