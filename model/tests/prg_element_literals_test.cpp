// Readings of element names and attribute values that understand the literal syntax, and text lines of
// embedded target code inside "@begin" ... "@end" regions.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "base/hashed_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Each test gets a fresh document. The top group belongs to that document, so doc must stay
// declared before top: members are initialised in declaration order.
class ElementFixture : public testing::Test {
protected:
    CPrgDocData doc{1};
    CPrgElementGroup& top = doc.GetTopGroup();

    // Lines land in call order, which matters because whether a line is embedded depends on the
    // region marks above it.
    CPrgElement* AddTextLine(const WCHAR* text) { return top.AppendTextLine(text); }
};

}  // namespace

// Blanks around a value are ignored, and an empty value reads as true just as 真 does; 假, 1 and 真x
// read as false. An empty name counts as commented out. The two readings are independent: //@a
// with 真 is commented out and still reads true, so a caller that cares must ask both.
TEST_F(ElementFixture, AttributeRecordReadings) {
    CPrgElement* cls = top.InsertNewElement(kPrgKindClass, 0);
    struct Case {
        const WCHAR* name;
        const WCHAR* value;
        bool commentedOut;
        bool boolValue;
    } cases[] = {
        {u"@a", u"", false, true},   {u"@a", u" 真 ", false, true}, {u"@a", u"假", false, false},
        {u"@a", u"1", false, false}, {u"//@a", u"真", true, true},  {u"", u"真x", true, false},
    };
    for (const Case& c : cases) {
        CPrgAttribute* record = cls->AddAttribute(c.name, c.value);
        EXPECT_EQ(record->IsEmptyOrCommentedOut(), c.commentedOut)
            << testing::PrintToString(std::u16string(c.name));
        EXPECT_EQ(record->GetBoolValue(), c.boolValue) << testing::PrintToString(std::u16string(c.value));
    }
}

// A quoted value is read as a literal: the blanks outside the quotes go and \t becomes one tab,
// leaving three characters. An unquoted value is only trimmed. Of the two @别名 records the first
// one answers.
TEST_F(ElementFixture, AttributeTexts) {
    CPrgElement* cls = top.InsertNewElement(kPrgKindClass, 0);
    cls->AddAttribute(u"@别名", u" \"a\\tb\" ");
    cls->AddAttribute(u"@输出名", u" plain ");
    cls->AddAttribute(u"@别名", u"second");

    // Stale contents in both outputs, so that a lookup which finds nothing must be seen to
    // overwrite them.
    CWString out(u"old");
    std::int64_t index = 9;
    // The hash is passed beside the name and has to be computed from the same text. The index is
    // the record's place among all attributes of the element, here 1 because @别名 was added first.
    EXPECT_EQ(std::u16string(cls->GetAttributeText(u"@输出名", HashWideText(u"@输出名"), out, &index)),
              u"plain");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(std::u16string(cls->GetAttributeText(u"@缺少", HashWideText(u"@缺少"), out, &index)), u"");
    EXPECT_EQ(index, -1);

    EXPECT_TRUE(cls->GetAttributeValueTextByName(u"@别名", out));
    EXPECT_EQ(std::u16string(out.GetText()), u"a\tb");
    EXPECT_FALSE(cls->GetAttributeValueTextByName(u"@缺少", out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(ElementFixture, NamesAndPropertyRoles) {
    CPrgElement* cls = top.InsertNewElement(kPrgKindClass, 0);
    cls->SetName(u"类甲");
    CPrgElement* other = top.InsertNewElement(kPrgKindClass, 1);
    other->SetName(u"类甲");
    EXPECT_TRUE(cls->IsSameName(MakeHashedText(u"类甲")));
    EXPECT_FALSE(cls->IsSameName(MakeHashedText(u"类")));
    EXPECT_TRUE(cls->IsSameName(other));
    EXPECT_TRUE(cls->IsSameName(cls));
    other->SetName(u"类乙");
    EXPECT_FALSE(cls->IsSameName(other));
    // The cast picks the element overload; a bare nullptr would not say which one is meant. No
    // element shares a name with null.
    EXPECT_FALSE(cls->IsSameName(static_cast<const CPrgElement*>(nullptr)));

    CPrgElementGroup* members = cls->GetChildGroup(1);
    CPrgElement* plain = members->InsertNewElement(kPrgKindVariable, 0);
    CPrgElement* property = members->InsertNewElement(kPrgKindVariable, 1);
    // The attribute alone is enough, since an empty value reads as true; only an explicit 假 below
    // takes the role away.
    property->AddAttribute(u"@属性变量", u"");
    CPrgElement* notProperty = members->InsertNewElement(kPrgKindVariable, 2);
    notProperty->AddAttribute(u"@属性变量", u"假");
    EXPECT_FALSE(plain->IsPropertyVariable());
    EXPECT_TRUE(property->IsPropertyVariable());
    EXPECT_FALSE(notProperty->IsPropertyVariable());

    CPrgElement* method = members->InsertNewElement(kPrgKindMethod, 3);
    CPrgElement* local = method->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 0);
    local->AddAttribute(u"@属性变量", u"真");
    EXPECT_FALSE(local->IsPropertyVariable());  // not a member variable

    // Only the setter and getter types make a method an accessor. The type is set anew on the same
    // method each time, so the answer follows the current type.
    const struct {
        int methodType;
        bool accessor;
    } types[] = {{kPrgMethodPropertySetter, true},
                 {kPrgMethodPropertyGetter, true},
                 {kPrgMethodEventDefinition, false},
                 {kPrgMethodTypeNone, false}};
    for (const auto& t : types) {
        method->SetMethodType(t.methodType);
        EXPECT_EQ(method->IsPropertyAccessor(), t.accessor) << t.methodType;
    }
    EXPECT_FALSE(property->IsPropertyAccessor());
}

// Outside a region a line is embedded only when @ stands alone or is followed by a blank, so
// "@code" is not. A region mark may be followed by a // comment but by no other text: "@end x"
// leaves the region open and "@beginx" opens none. Regions do not nest: after two "@begin" lines a
// single "@end" closes, and the last line is outside again.
TEST_F(ElementFixture, EmbeddedCodeLines) {
    struct Line {
        const WCHAR* text;
        int blockMark;
        bool embedded;
    } lines[] = {
        {u"// plain", 0, false},   {u"@", 0, true},
        {u"  @ code", 0, true},    {u"@code", 0, false},
        {u"   @begin", 1, true},   {u"inside", 0, true},
        {u"@end x", 0, true},      {u"@end", 2, true},
        {u"after", 0, false},      {u"@begin   // region", 1, true},
        {u"@begin", 1, true},      {u"still inside", 0, true},
        {u"@end// done", 2, true}, {u"@beginx", 0, false},
    };
    CPrgElement* elements[std::size(lines)];
    for (std::size_t i = 0; i < std::size(lines); ++i) elements[i] = AddTextLine(lines[i].text);
    // A statement inside the first region changes nothing around it.
    CPrgElement* statement = top.InsertNewElement(kPrgKindStatement, top.IndexOf(elements[5]));
    EXPECT_FALSE(statement->IsEmbeddedCodeLine());
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const std::string shown = testing::PrintToString(std::u16string(lines[i].text));
        EXPECT_EQ(elements[i]->GetBlockMark(), lines[i].blockMark) << shown;
        EXPECT_EQ(elements[i]->IsEmbeddedCodeLine(), lines[i].embedded) << shown;
    }
}
