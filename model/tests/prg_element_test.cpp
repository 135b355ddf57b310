// Program elements: defaults, texts, attribute records, member categories and navigation in the tree.
#include "model/prg_element.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/ptr_array.h"
#include "model/pooled_text.h"
#include "model/tests/sample_document.h"

namespace {

// Copies into a string, so that comparisons are by characters and not by address. Null becomes
// "(null)", which keeps a missing text distinct from an empty one when a check fails.
std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

// Counts its destructions, to see that owned data goes with its owner.
struct CountedParsed : CCommonBaseWithDestroyer {
    explicit CountedParsed(int* counter) : counter(counter) {}
    ~CountedParsed() override { ++*counter; }
    // Borrowed from the test, where it points at a local variable. The fixture's document outlives
    // the test body, so each counted object has to be destroyed before the body ends, or its
    // destructor would write to a counter that is gone.
    int* counter;
};

// A compiling record that owns a counted object, which goes when the record goes.
CPrgElementCompilingData* NewCountedData(int* counter) {
    auto* data = new CPrgElementCompilingData;
    // Ownership passes to the record here, and passes on with the record when a test gives it to
    // an element.
    data->SetAttachedObject(new CountedParsed(counter));
    return data;
}

class ElementTest : public ::testing::Test {
protected:
    // Built anew for each test, so tests may change or remove its elements freely. It owns the
    // elements, and the pointers that tests take from it are borrowed.
    SampleDocument s;
    // Appends an element to child group 0 or 1 of the parent. With a null parent it goes into the
    // document's top group and the group number is ignored. The result belongs to the group, so
    // callers don't release it.
    CPrgElement* NewIn(CPrgElement* parent, int which, int kind) {
        CPrgElementGroup* group = parent ? parent->GetChildGroup(which) : &s.doc->GetTopGroup();
        return group->InsertNewElement(kind, group->GetCount());
    }
};

TEST_F(ElementTest, NewElementDefaults) {
    // Relies on the kinds being numbered without gaps from 0 up to the count.
    for (int kind = 0; kind < kPrgKindCount; ++kind) {
        CPrgElement* e = NewIn(s.classA, 1, kind);
        EXPECT_EQ(e->GetKind(), kind);
        EXPECT_EQ(e->GetEditFlags(), kind == kPrgKindStatement ? PRG_EDIT_FOLDED : 0u) << kind;
        EXPECT_EQ(e->GetMethodType(), kPrgMethodTypeNone);
        EXPECT_EQ(e->GetDisplayRow(), -1);
        // Ordinal 0 stands for an element that has not been numbered; the source position searches
        // further down depend on it.
        EXPECT_EQ(e->GetOrdinal(), 0);
        EXPECT_EQ(e->GetTextFormLine(), 0);
        EXPECT_EQ(e->GetModifiers(), 0u);
        EXPECT_EQ(Str(e->GetName()), u"");
        EXPECT_EQ(e->GetAttributeCount(), 0);
        // Asking this way tells that a group is absent without making one. GetChildGroup, in
        // contrast, gives a usable group even on a fresh element, which NewIn depends on.
        EXPECT_EQ(e->GetChildGroupIfAny(0), nullptr);
        EXPECT_EQ(e->GetChildGroupIfAny(1), nullptr);
        EXPECT_EQ(e->GetRefCount(), 1);
    }
}

TEST_F(ElementTest, DataTypeTextOnlyOnTypedKinds) {
    const struct {
        int kind;
        bool typed;
    } cases[] = {{kPrgKindTextLine, false}, {kPrgKindStatement, false}, {kPrgKindClass, false},
                 {kPrgKindConstant, true},  {kPrgKindVariable, true},   {kPrgKindMethod, true}};
    for (const auto& c : cases) {
        CPrgElement* e = NewIn(s.classA, 1, c.kind);
        // On a kind without a data type the call is ignored without an error: the text stays empty
        // and the hash stays 0.
        e->SetDataTypeText(u"文本型");
        EXPECT_EQ(Str(e->GetDataTypeText()), c.typed ? u"文本型" : u"") << c.kind;
        EXPECT_EQ(e->GetDataTypeHash(), c.typed ? HashWideText(u"文本型") : 0u) << c.kind;
        EXPECT_EQ(e->HasNoDataType(), !c.typed) << c.kind;
    }
    // Two elements of one type share the pooled text; emptying one keeps the other's.
    EXPECT_EQ(s.vars[0]->GetDataTypeText(), s.vars[1]->GetDataTypeText());
    // Null clears the type. The hash has to fall back to 0 with it, or a lookup by hash would
    // still find the old type.
    s.vars[0]->SetDataTypeText(nullptr);
    EXPECT_TRUE(s.vars[0]->HasNoDataType());
    EXPECT_EQ(s.vars[0]->GetDataTypeHash(), 0u);
    EXPECT_EQ(Str(s.vars[1]->GetDataTypeText()), u"整数");
}

TEST_F(ElementTest, NamesCommentsAndLineCounts) {
    CPrgElement* e = NewIn(s.method, 1, kPrgKindStatement);
    // An element without a name counts the same as one whose name starts with two slashes.
    EXPECT_TRUE(e->IsCommentOrNoName());
    e->SetName(u"//旧代码");
    EXPECT_TRUE(e->IsCommentOrNoName());
    EXPECT_TRUE(e->IsEmptyOrCommentedOut());
    // One child is enough to make the element non-empty, although its own name is still commented
    // out.
    NewIn(e, 1, kPrgKindStatement);
    EXPECT_FALSE(e->IsEmptyOrCommentedOut());
    // A single slash is an ordinary name character; only a double slash makes a comment.
    e->SetName(u"/注释");
    EXPECT_FALSE(e->IsCommentOrNoName());
    EXPECT_TRUE(e->HasName(u"/注释", HashWideText(u"/注释")));
    // The hash must match as well as the text. Equal text with a foreign hash is refused, so
    // callers have to pass the hash of the very name they ask for.
    EXPECT_FALSE(e->HasName(u"/注释", 12345));

    // Two line breaks make three lines.
    s.vars[0]->SetLineText(u"一\n二\n三");
    EXPECT_TRUE(s.vars[0]->HasMultiLineText());
    EXPECT_EQ(s.vars[0]->GetTextLineCount(), 3);
    // The flag makes a declaration count as one line whatever breaks its text holds, so 3 becomes
    // 1 while the text itself is unchanged.
    s.vars[0]->SetEditFlags(PRG_EDIT_ONE_ROW);
    EXPECT_EQ(s.vars[0]->GetTextLineCount(), 1);
    s.comment->SetLineText(u"a\nb");
    s.comment->SetEditFlags(PRG_EDIT_ONE_ROW);  // a text line is no declaration
    EXPECT_FALSE(s.comment->HasMultiLineText());
    EXPECT_EQ(s.comment->GetTextLineCount(), 2);
}

// A mark is the exact lower-case word, with blanks allowed before it and a comment allowed after
// it. Another word behind it, or letters joined to it, make the line ordinary text.
TEST_F(ElementTest, BlockMarksOfTextLines) {
    const struct {
        const char16_t* text;
        int mark;
    } cases[] = {
        {u"   @begin", kPrgBlockMarkBegin}, {u"@begin   // 开始", kPrgBlockMarkBegin},
        {u"@begin x", kPrgBlockMarkNone},   {u"@beginx", kPrgBlockMarkNone},
        {u"@end", kPrgBlockMarkEnd},        {u"@end word", kPrgBlockMarkNone},
        {u"@Begin", kPrgBlockMarkNone},     {u"", kPrgBlockMarkNone},
    };
    for (const auto& c : cases) {
        CPrgElement* line = s.classA->GetChildGroup(1)->AppendTextLine(c.text);
        EXPECT_EQ(line->GetBlockMark(), c.mark) << testing::PrintToString(Str(c.text));
    }
    // The kind decides before the text does: a statement with the same text carries no mark.
    CPrgElement* statement = NewIn(s.method, 1, kPrgKindStatement);
    statement->SetLineText(u"@begin");
    EXPECT_EQ(statement->GetBlockMark(), kPrgBlockMarkNone);
}

TEST_F(ElementTest, AttributeRecords) {
    CPrgElement* e = s.classA;
    const WCHAR* name = u"@别名";
    const std::uint32_t hash = HashWideText(name);
    EXPECT_EQ(e->FindAttributeText(name, hash), nullptr);
    // Starts at a value that the search cannot leave there by chance, so that -1 shows the index
    // is written on a miss too.
    std::int64_t index = 7;
    EXPECT_EQ(e->FindAttribute(name, hash, &index), nullptr);
    EXPECT_EQ(index, -1);

    // After the five calls the order is 0 @本地类, 1 @文档, 2 @别名 with an empty value, 3 @别名 with 第二, 4
    // @常量类. The indexes used below follow from this.
    e->AddAttribute(u"@文档", u"说明");
    e->AppendAttributeRecord(name);                 // empty value
    e->AddAttribute(name, u"第二");                 // same name again
    e->InsertAttributeAt(0)->SetName(u"@本地类");   // before the others
    e->InsertAttributeAt(99)->SetName(u"@常量类");  // past the end appends
    ASSERT_EQ(e->GetAttributeCount(), 5);
    EXPECT_EQ(Str(e->GetAttributeAt(0)->GetName()), u"@本地类");
    EXPECT_EQ(Str(e->GetAttributeAt(4)->GetName()), u"@常量类");
    EXPECT_EQ(e->GetAttributeAt(2)->GetNameHash(), hash);
    EXPECT_EQ(e->GetAttributeAt(2)->GetId(), 0);

    EXPECT_EQ(e->FindAttribute(name, hash, &index), e->GetAttributeAt(2));
    EXPECT_EQ(index, 2);
    // An attribute that is present but empty gives an empty text, while a missing one gave null
    // above, so callers can tell the two apart.
    EXPECT_EQ(Str(e->FindAttributeText(name, hash)), u"");  // first match, empty value
    CMPtrArray found;
    found.Append(nullptr);  // replaced, not appended to
    EXPECT_EQ(e->FindAttributes(name, hash, found), 2);
    EXPECT_EQ(found.GetAt(0), e->GetAttributeAt(2));
    EXPECT_EQ(found.GetAt(1), e->GetAttributeAt(3));
    EXPECT_TRUE(e->HasAttribute(kAttrNameNativeClass));
    EXPECT_FALSE(e->HasAttribute(kAttrNameOutputName));

    int destroyed = 0;
    // The record takes ownership of the parsed value and destroys the former one when a new one is
    // set.
    e->GetAttributeAt(2)->SetParsedValue(new CountedParsed(&destroyed));
    e->GetAttributeAt(2)->SetParsedValue(new CountedParsed(&destroyed));  // replaces the first
    EXPECT_EQ(destroyed, 1);
    // Takes out records 1 and 2, which are @文档 and the first @别名. The second counted object goes
    // with its record, and the search then finds the later @别名 with 第二.
    e->RemoveAttributes(1, 2);
    EXPECT_EQ(destroyed, 2);
    ASSERT_EQ(e->GetAttributeCount(), 3);
    EXPECT_EQ(Str(e->FindAttributeText(name, hash)), u"第二");
    // Three records are left, so from index 2 only one can go, and two remain.
    e->RemoveAttributes(2, 10);  // the count is cut at the end
    EXPECT_EQ(e->GetAttributeCount(), 2);
}

// A record's own short name, held in the record, stays right while appending moves the records.
TEST_F(ElementTest, AppendingARecordUnderAnOwnRecordsName) {
    CPrgElement* e = NewIn(s.classA, 1, kPrgKindMethod);
    e->AppendAttributeRecord(u"@类型");
    // Blocks taken between the appends keep the records' block from growing where it lies.
    std::vector<CMMem> blockers(40);
    for (CMMem& blocker : blockers) {
        // The argument points into record 0, whose storage may move while this very call makes
        // room. The append therefore has to secure the name before the old block goes, or it would
        // read freed memory.
        e->AppendAttributeRecord(e->GetAttributeAt(0)->GetName());
        blocker.SetSize(64);
    }
    // The first record plus one for each of the 40 blockers.
    ASSERT_EQ(e->GetAttributeCount(), 41);
    for (std::int64_t i = 0; i < 41; ++i) {
        EXPECT_EQ(Str(e->GetAttributeAt(i)->GetName()), u"@类型") << i;
        EXPECT_EQ(e->GetAttributeAt(i)->GetNameHash(), HashWideText(u"@类型")) << i;
    }
}

// The parts kept in an element's extras read back through every way of setting and resetting them, and
// a reset leaves none of them behind while the editor's parts stay.
TEST_F(ElementTest, PartsKeptInTheExtras) {
    CPrgElement* e = NewIn(s.classA, 1, kPrgKindVariable);
    // Reading through a const reference picks the const overloads. The non-const GetEditInfo and
    // GetMarks used below hand out parts that can be written to.
    const CPrgElement& read = *e;
    EXPECT_EQ(read.GetEditInfo()[3], 0u);
    EXPECT_EQ(read.GetMarks().GetCount(), 0);
    EXPECT_EQ(Str(e->GetLineText()), u"");
    EXPECT_EQ(e->GetDataTypeHash(), 0u);
    e->SetValueText(u"");  // empty texts make nothing to read back
    e->SetDataTypeText(nullptr);
    EXPECT_TRUE(e->HasNoDataType());

    e->SetDataTypeText(u"文本");
    e->SetValueText(u"\"值\"");
    e->SetLineText(u"// 注释");
    e->AddAttribute(u"@属性变量", u"真");
    e->GetEditInfo()[3] = 9;
    AddPrgElementMark(e->GetMarks(), 0, u"书签", 5, u"一", u"二", nullptr, nullptr);
    EXPECT_EQ(Str(e->GetDataTypeText()), u"文本");
    EXPECT_EQ(e->GetDataTypeHash(), HashWideText(u"文本"));
    EXPECT_EQ(Str(e->GetValueText()), u"\"值\"");
    EXPECT_EQ(Str(e->GetLineText()), u"// 注释");
    EXPECT_EQ(e->GetAttributeCount(), 1);

    // Has to clear the type with its hash, the value, the line text and the attributes together; a
    // part left over would show up in the next content given to this element.
    e->ResetContent();
    EXPECT_TRUE(e->HasNoDataType());
    EXPECT_EQ(e->GetDataTypeHash(), 0u);
    EXPECT_EQ(Str(e->GetValueText()), u"");
    EXPECT_EQ(Str(e->GetLineText()), u"");
    EXPECT_EQ(e->GetAttributeCount(), 0);
    EXPECT_EQ(read.GetEditInfo()[3], 9u);  // editing state and marks are not content
    EXPECT_EQ(read.GetMarks().GetCount(), 1);

    // The mark is kept next to the text it came from. A reset must drop both, or the line would
    // still count as a begin mark after its text is gone.
    CPrgElement* line = s.classA->GetChildGroup(1)->AppendTextLine(u"@begin");
    EXPECT_EQ(line->GetBlockMark(), kPrgBlockMarkBegin);
    line->ResetContent();
    EXPECT_EQ(line->GetBlockMark(), kPrgBlockMarkNone);
    line->SetLineText(u"@end");
    EXPECT_EQ(line->GetBlockMark(), kPrgBlockMarkEnd);
}

TEST(PrgElementExtrasTest, EmptyOnlyWithEveryPartEmpty) {
    // Every entry fills exactly one part, so a part that IsEmpty forgets to look at fails under
    // its own index. A new part in the extras needs an entry here.
    const std::function<void(CPrgElementExtras&)> parts[] = {
        [](CPrgElementExtras& x) { SetPooledText(&x.typeText, u"整数"); },
        [](CPrgElementExtras& x) { x.blockMark = kPrgBlockMarkEnd; },
        [](CPrgElementExtras& x) { x.value.Set(u"1"); },
        [](CPrgElementExtras& x) {
            x.lineText.Set(u" ");
            x.lineText.Trim();  // a held empty text is still kept
        },
        [](CPrgElementExtras& x) { x.attributes.Insert(0, 1); },
        [](CPrgElementExtras& x) { x.editInfo[2] = 1; },
        [](CPrgElementExtras& x) { x.marks = std::make_unique<CPrgElementMarkArray>(); },
    };
    EXPECT_TRUE(CPrgElementExtras().IsEmpty());
    for (const auto& set : parts) {
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the index of the entry.
        SCOPED_TRACE(&set - parts);
        // Fresh extras in each pass, so that a part set by an earlier entry cannot hide a missing
        // check.
        CPrgElementExtras extras;
        set(extras);
        EXPECT_FALSE(extras.IsEmpty());
    }
}

TEST_F(ElementTest, BoolAttributes) {
    // Blanks around the value are dropped, after which it must be exactly 真 or 假. Longer words,
    // English words, digits and quoted text are refused, and the result is then false.
    const struct {
        const char16_t* value;
        bool ok, result;
    } cases[] = {
        {u"真", true, true},  {u"  假\t", true, false}, {u"真的", false, false},   {u"true", false, false},
        {u"1", false, false}, {u"", false, false},      {u"\"真\"", false, false},
    };
    for (const auto& c : cases) {
        CPrgElement* e = NewIn(s.classA, 1, kPrgKindVariable);
        e->AddAttribute(u"@属性变量", c.value);
        e->AddAttribute(u"@属性变量", u"真");  // only the first record counts
        // Starts as the opposite of the expected result, so the check passes only if the call
        // writes it, on failure as well.
        bool result = !c.result;
        EXPECT_EQ(e->GetBoolAttribute(u"@属性变量", &result), c.ok) << testing::PrintToString(Str(c.value));
        EXPECT_EQ(result, c.result) << testing::PrintToString(Str(c.value));
    }
    // A missing attribute behaves like an unreadable one: the call returns false and also sets the
    // result to false.
    bool result = true;
    EXPECT_FALSE(s.vars[0]->GetBoolAttribute(u"@属性变量", &result));
    EXPECT_FALSE(result);
}

TEST_F(ElementTest, NumberAttributesReadIntegersOrChoices) {
    const CPrgAttrDef* obsolete = nullptr;  // choices 警告, 错误
    const CPrgAttrDef* text = nullptr;
    // The table ends with a row whose name is empty.
    for (const CPrgAttrDef* row = AttributeInfoTable; row->name[0]; ++row) {
        if (Str(row->name) == u"@废弃") obsolete = row;
        if (Str(row->name) == u"@输出名") text = row;
    }
    // Must stop the test here: a null row is a valid argument below, meaning that there are no
    // choices, so a row not found would quietly change what the cases check.
    ASSERT_TRUE(obsolete && text);
    // Integers are tried with or without a row, so 0x10 gives 16 even without one, and 7 passes
    // although the row has just two choices. A choice gives its position from 0: 错误 is 1. Blanks
    // around it are dropped, but a part of a choice such as 错 does not match. Failures give 0.
    const struct {
        const char16_t* value;
        const CPrgAttrDef* row;
        bool ok;
        int result;
    } cases[] = {
        {u"错误", obsolete, true, 1}, {u" 警告 ", obsolete, true, 0}, {u"7", obsolete, true, 7},
        {u"0x10", nullptr, true, 16}, {u"-3", text, true, -3},        {u"错", obsolete, false, 0},
        {u"错误", text, false, 0},    {u"错误", nullptr, false, 0},   {u"  ", obsolete, false, 0},
        {u"1.5", obsolete, false, 0},
    };
    for (const auto& c : cases) {
        CPrgElement* e = NewIn(s.classA, 1, kPrgKindMethod);
        // The record has the same name in every case; only the row handed to the call decides
        // which choices apply.
        e->AddAttribute(u"@废弃", c.value);
        // No case expects 99, so a result that is left unwritten shows up.
        int result = 99;
        EXPECT_EQ(e->GetNumberAttribute(u"@废弃", HashWideText(u"@废弃"), c.row, &result), c.ok)
            << testing::PrintToString(Str(c.value));
        EXPECT_EQ(result, c.result) << testing::PrintToString(Str(c.value));
    }
}

TEST_F(ElementTest, AttributeValueTexts) {
    CPrgElement* e = s.classA;
    const WCHAR* name = u"@别名";
    const std::uint32_t hash = HashWideText(name);
    // Filled beforehand to show that a failed read empties the output instead of leaving the old
    // text in it.
    CWString out(u"旧");
    EXPECT_FALSE(e->GetAttributeValueText(name, hash, out));
    EXPECT_EQ(Str(out.GetText()), u"");
    EXPECT_FALSE(e->HasNonEmptyAttribute(name, hash));
    CPrgAttribute* record = e->AppendAttributeRecord(name);
    // Quoting adds the quotes and turns the tab into a backslash and a t. GetAttributeValueText
    // undoes both, so the text comes back with a real tab.
    record->SetValueQuoted(u"a\tb");
    EXPECT_EQ(Str(record->GetValue()), u"\"a\\tb\"");
    EXPECT_TRUE(e->GetAttributeValueText(name, hash, out));
    EXPECT_EQ(Str(out.GetText()), u"a\tb");
    EXPECT_TRUE(e->HasNonEmptyAttribute(name, hash));
    // Blanks outside quotes don't count, and neither does an empty pair of quotes. A blank inside
    // quotes is content.
    const struct {
        const char16_t* value;
        bool nonEmpty;
    } cases[] = {{u"", false}, {u"  ", false}, {u" \"\" ", false}, {u"\" \"", true}, {u"x", true}};
    for (const auto& c : cases) {
        // Only the value changes. The record pointer stays usable because nothing is added to the
        // attributes or removed from them in this loop.
        record->SetValue(c.value);
        EXPECT_EQ(e->HasNonEmptyAttribute(name, hash), c.nonEmpty) << testing::PrintToString(Str(c.value));
    }
}

TEST_F(ElementTest, OwnedDataGoesWithTheElement) {
    int destroyed = 0;
    CPrgElement* e = NewIn(s.method, 1, kPrgKindStatement);
    e->SetCompilingData(NewCountedData(&destroyed));
    // Replacing the record destroys the first one together with its counted object, which gives 1.
    e->SetCompilingData(NewCountedData(&destroyed));
    EXPECT_EQ(destroyed, 1);
    // The third counted object. The removal below destroys this one and the one in the second
    // record, which brings the count to 3.
    e->AddAttribute(u"@文档", u"x")->SetParsedValue(new CountedParsed(&destroyed));
    auto* mark = new CPrgElementMark(0, u"标签", 1, nullptr, nullptr);
    mark->AddRef();  // the test keeps one reference
    // The list takes over the reference that the mark was created with and adds none of its own.
    // That reference goes with the element, and the one taken by AddRef remains.
    e->GetMarks().Append(mark);
    // The index is asked for because the sample's method body already holds other statements.
    s.method->GetChildGroup(1)->RemoveElements(e->GetIndexInGroup(), 1);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(mark->GetRefCount(), 1);
    mark->Release();
}

TEST_F(ElementTest, CompilingDataReadsThePlainClass) {
    auto* data = new CPrgElementCompilingData;
    data->dataType.classElement = s.classB;
    // The element keeps this very record and owns it from here on. The pointer stays good for the
    // changes below as long as no other record is set.
    s.vars[0]->SetCompilingData(data);
    EXPECT_EQ(s.vars[0]->GetCompilingData()->dataType.GetPlainClass(), s.classB);
    // With a dimension the type is an array of the class, so there is no plain class to return
    // even though classElement is still set.
    data->dataType.dimensionCount = 1;
    EXPECT_EQ(data->dataType.GetPlainClass(), nullptr);
    EXPECT_FALSE(data->IsEmbeddedMethod());
    data->flags = PECD_EMBEDDED_METHOD;
    EXPECT_TRUE(data->IsEmbeddedMethod());
}

TEST_F(ElementTest, MemberCategories) {
    CPrgElement* localConst = NewIn(s.method, 1, kPrgKindConstant);
    // Lies in the block of a statement and not directly in the method body; it must still count as
    // local.
    CPrgElement* blockConst = NewIn(s.ifStatement, 1, kPrgKindConstant);
    // A variable in the top group has no class around it, yet it falls into the same category as a
    // class member.
    CPrgElement* globalVar = NewIn(nullptr, 0, kPrgKindVariable);
    CPrgElement* staticMethod = NewIn(s.classA, 1, kPrgKindMethod);
    staticMethod->SetModifiers(PRG_MOD_STATIC);
    // The rows run in order and several change the same method, whose type stays as the last such
    // row left it. A new row for that method should therefore name its type and not rely on -2.
    const struct {
        CPrgElement* element;
        int methodType;  // set on methods when not -2
        int category;
    } cases[] = {
        {s.comment, -2, 0},
        {s.ifStatement, -2, 1},
        {s.package, -2, 2},
        {s.classA, -2, 3},
        {s.constant, -2, kPrgCatMemberConstant},
        {localConst, -2, kPrgCatLocalConstant},
        {blockConst, -2, kPrgCatLocalConstant},
        {s.vars[0], -2, kPrgCatMemberVariable},
        {globalVar, -2, kPrgCatMemberVariable},
        {s.localVar, -2, kPrgCatLocalVariable},
        {s.params[1], -2, kPrgCatParameter},
        {s.method, -1, kPrgCatMethod},
        {s.method, 3, kPrgCatMethod},
        {staticMethod, -1, kPrgCatStaticMethod},
        {s.method, kPrgMethodPropertyGetter, kPrgCatPropertyGetter},
        {s.method, kPrgMethodPropertySetter, kPrgCatPropertySetter},
        {s.method, kPrgMethodEventDefinition, kPrgCatEventDefinition},
        {s.method, kPrgMethodEventReceiver, kPrgCatEventReceiver},
    };
    for (const auto& c : cases) {
        if (c.methodType != -2) c.element->SetMethodType(c.methodType);
        EXPECT_EQ(c.element->GetMemberCategory(), c.category)
            << testing::PrintToString(Str(c.element->GetName())) << " " << c.methodType;
    }
    EXPECT_TRUE(s.localVar->IsConstOrNonParamVar());
    // A parameter is a variable too, but it is left out here and in IsNonParameterVariable.
    EXPECT_FALSE(s.params[0]->IsConstOrNonParamVar());
    EXPECT_TRUE(globalVar->IsNonParameterVariable());
    EXPECT_FALSE(s.params[0]->IsNonParameterVariable());
}

TEST_F(ElementTest, ParentsAndOwners) {
    EXPECT_EQ(s.params[0]->GetParent(), s.method);
    EXPECT_EQ(s.params[0]->GetIndexInParent(), 0);
    // This is the number of the child group, not the place within it: the statement comes first in
    // the method body, which is group 1, while the parameters are in group 0. GetIndexInGroup
    // gives the place.
    EXPECT_EQ(s.ifStatement->GetIndexInParent(), 1);
    // A top-level element has no parent, which gives -1.
    EXPECT_EQ(s.classA->GetIndexInParent(), -1);
    // A parameter is tied to its method only when the argument is true; with false the method
    // counts just for what is in its body.
    EXPECT_EQ(s.params[0]->GetOwnerMethod(false), nullptr);
    EXPECT_EQ(s.params[0]->GetOwnerMethod(true), s.method);
    EXPECT_EQ(s.localVar->GetOwnerMethod(false), s.method);
    EXPECT_EQ(s.method->GetOwnerMethod(true), nullptr);  // not the element itself
    // This search starts at the element itself, unlike GetOwnerMethod, so a method finds itself.
    // GetOwnerClass does the same for a class.
    EXPECT_EQ(s.method->FindEnclosingMethod(), s.method);
    EXPECT_EQ(s.operand->FindEnclosingMethod(), s.method);
    EXPECT_EQ(s.operand->GetOwnerClass(), s.classA);
    EXPECT_EQ(s.classA->GetOwnerClass(), s.classA);
    EXPECT_EQ(s.package->GetOwnerClass(), nullptr);
    EXPECT_TRUE(s.vars[0]->IsTopLevelOrClassMember());
    EXPECT_TRUE(s.classB->IsTopLevelOrClassMember());
    EXPECT_FALSE(s.localVar->IsTopLevelOrClassMember());
    EXPECT_TRUE(s.getter->IsPropertyGetter());
    // The comment line takes place 0 and the first variable place 1. Text lines count like any
    // other element.
    EXPECT_EQ(s.vars[1]->GetIndexInGroup(), 2);
    EXPECT_TRUE(s.comment->IsFirstInGroup());
    EXPECT_EQ(s.method->GetGroup0Count(), 2);
    EXPECT_EQ(s.method->GetGroup0ElementAt(1), s.params[1]);
}

TEST_F(ElementTest, OperandChains) {
    CPrgElement* nested = s.operand->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
    EXPECT_TRUE(nested->IsInParentGroup0());
    EXPECT_EQ(nested->GetParentIfInGroup0(), s.operand);
    // Climbs as long as the element lies in group 0 of its parent: from the nested operand to the
    // operand, then to the statement, which lies in a body and ends the climb.
    EXPECT_EQ(nested->GetGroup0ChainRoot(), s.ifStatement);
    EXPECT_EQ(s.operand->GetGroup0ChainRoot(), s.ifStatement);
    EXPECT_EQ(s.ifStatement->GetGroup0ChainRoot(), nullptr);  // no operand
    // A statement in the block is in group 1 of its parent, so it is no operand.
    EXPECT_EQ(s.innerStatement->GetParentIfInGroup0(), nullptr);
    EXPECT_FALSE(s.params[0]->IsInParentGroup0());  // not a statement
}

TEST_F(ElementTest, NextInTreeOrderWalksTheDocument) {
    std::vector<CPrgElement*> order;
    for (CPrgElement* e = s.package; e; e = e->NextInTreeOrder()) order.push_back(e);
    // Group 0 is walked for a method, which brings in the parameters, but not for a statement,
    // where it holds operands.
    const std::vector<CPrgElement*> expected = {
        s.package,  s.classA,        s.comment,   s.vars[0],   s.vars[1],     s.vars[2],
        s.constant, s.method,        s.params[0], s.params[1], s.ifStatement, s.innerStatement,
        s.localVar, s.lastStatement, s.classB,    s.getter,
    };
    EXPECT_EQ(order, expected);  // the operand of 如果 is skipped
    // From an operand the walk climbs into the statement's block.
    EXPECT_EQ(s.operand->NextInTreeOrder(), s.innerStatement);
    // From the end of a method body to the member after the method.
    CPrgElement* after = NewIn(s.classA, 1, kPrgKindVariable);
    // NewIn put the variable at the end of the class, right behind the method. Leaving the body
    // has to climb to the method and go on with its next neighbour.
    EXPECT_EQ(s.lastStatement->NextInTreeOrder(), after);
    EXPECT_EQ(s.getter->NextInTreeOrder(), nullptr);
}

TEST_F(ElementTest, NearestElementWithASourcePosition) {
    // Gives ordinals to the elements present now. Operands stay at 0, and so do the elements
    // inserted below, which the searches depend on.
    s.doc->RenumberLines();
    EXPECT_EQ(s.operand->GetOrdinal(), 0);
    EXPECT_EQ(s.operand->FindNearestWithSourceLine(), s.ifStatement);
    EXPECT_EQ(s.ifStatement->FindFirstWithSourceLine(), s.ifStatement);
    // Not numbered yet: the walk goes on to the next numbered element.
    CPrgElement* fresh = s.method->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 1);
    EXPECT_EQ(fresh->FindNearestWithSourceLine(), s.lastStatement);
    CPrgElement* freshOperand = fresh->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
    freshOperand->SetOrdinal(40);  // found through group 0 of an element without an ordinal
    EXPECT_EQ(fresh->FindFirstWithSourceLine(), freshOperand);
    // With the operand back at 0, neither the element nor its group 0 has an ordinal. This search
    // does not go on to later elements as FindNearestWithSourceLine does, so it gives null.
    freshOperand->SetOrdinal(0);
    EXPECT_EQ(fresh->FindFirstWithSourceLine(), nullptr);
    // Added behind the getter, the last element of the document, so walking forward finds nothing.
    CPrgElement* atEnd = s.classB->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 1);
    EXPECT_EQ(atEnd->FindNearestWithSourceLine(), nullptr);
    // A document read from the packed form looks only upwards, then at its package.
    s.doc->GetTopGroup().AddFlags(PRG_GROUP_FLAG_PACKED);
    // The numbered statement behind it was the answer before the flag was set; now the method
    // around it is.
    EXPECT_EQ(fresh->FindNearestWithSourceLine(), s.method);
    EXPECT_EQ(atEnd->FindNearestWithSourceLine(), s.classB);
    // Taking the ordinals away one by one shows the order of the fallback: the class, then the
    // package, then null.
    s.classB->SetOrdinal(0);
    EXPECT_EQ(atEnd->FindNearestWithSourceLine(), s.package);
    s.package->SetOrdinal(0);
    EXPECT_EQ(atEnd->FindNearestWithSourceLine(), nullptr);

    // Set beforehand to show that the copy is decided by the ordinal alone: it is still 0, so this
    // line number is overwritten too.
    fresh->SetTextFormLine(3);
    fresh->CopySourcePosition(s.ifStatement);
    EXPECT_EQ(fresh->GetOrdinal(), s.ifStatement->GetOrdinal());
    EXPECT_EQ(fresh->GetDisplayRow(), s.ifStatement->GetDisplayRow());
    EXPECT_EQ(fresh->GetTextFormLine(), s.ifStatement->GetTextFormLine());
    fresh->CopySourcePosition(s.lastStatement);  // has an ordinal now: unchanged
    EXPECT_EQ(fresh->GetOrdinal(), s.ifStatement->GetOrdinal());
}

TEST_F(ElementTest, PackagesAndQualifiedNames) {
    CWString name;
    s.classA->GetQualifiedClassName(name);
    EXPECT_EQ(Str(name.GetText()), u"示例.包.类甲");
    // Only classes have a qualified name. For other kinds the output is emptied, so the name from
    // the call before does not stay in it.
    s.method->GetQualifiedClassName(name);
    EXPECT_EQ(Str(name.GetText()), u"");
    // Both the full name and the bare class name match, but a wrong package in front does not.
    EXPECT_TRUE(s.classA->MatchesQualifiedClassName(u"示例.包.类甲"));
    EXPECT_TRUE(s.classA->MatchesQualifiedClassName(u"类甲"));
    EXPECT_FALSE(s.classA->MatchesQualifiedClassName(u"别的.类甲"));
    EXPECT_FALSE(s.classA->MatchesQualifiedClassName(u""));
    EXPECT_FALSE(s.method->MatchesQualifiedClassName(u"方法"));
    EXPECT_EQ(s.localVar->GetDocPackageElement(), s.package);

    // A second document with the same package name: packages are compared by name, not by element
    // or document.
    SampleDocument other;
    EXPECT_TRUE(s.method->IsInSamePackage(other.classB));
    other.package->SetName(u"另一个");
    EXPECT_FALSE(s.method->IsInSamePackage(other.classB));
    // Removes the package element from the top group, so other.package must not be used after
    // this. Without a package the documents no longer match, and the qualified name is just the
    // class name.
    other.doc->GetTopGroup().RemoveElements(0, 1);
    EXPECT_FALSE(s.method->IsInSamePackage(other.classB));
    other.classB->GetQualifiedClassName(name);
    EXPECT_EQ(Str(name.GetText()), u"类乙");
}

TEST_F(ElementTest, BuiltinNames) {
    const KEYWORD_INFO* entry = s.ifStatement->LookupBuiltinName();
    // Stops the test when the name is not found, since the entry is read next.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, 44);
    EXPECT_TRUE(s.ifStatement->NameEquals(44));
    EXPECT_FALSE(s.ifStatement->NameEquals(45));
    EXPECT_FALSE(s.ifStatement->NameEquals(99));
    EXPECT_FALSE(s.method->NameIsKeyword());
    // The lookup goes by the current name and not by the kind, so a variable renamed to a type
    // word becomes a keyword at once.
    s.vars[0]->SetName(u"整数");
    EXPECT_TRUE(s.vars[0]->NameIsKeyword());
}

}  // namespace
