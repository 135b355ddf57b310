// Tests of the attribute value readers of the back ends.
#include "compiler/attribute_value.h"

#include <gtest/gtest.h>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// Each case puts one record on the document's first element, reads it through the three readers
// and takes it off again. The text reader and the number readers are compared side by side because
// they treat the same value differently.
TEST(AttributeValue, ReadsTheRecordsOwnValue) {
    CTestProject project;
    CPrgElement* cls = project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup().GetAt(0);
    // Quotes are removed and escapes resolved, and blanks outside quotes are dropped while those
    // inside stay in the text. The number readers skip blanks in both cases, so " 42 " in quotes
    // still gives 42. Number forms keep their spelling as text: 0x10 reads as 16 and 'A' as 65.
    // Text that is no number gives 0.
    const struct {
        const WCHAR* value;
        const char16_t* text;
        std::int64_t int64;
        std::int32_t int32;
    } cases[] = {
        {u"\"标题\"", u"标题", 0, 0},
        {u"\"a\\tb\"", u"a\tb", 0, 0},
        {u"  42  ", u"42", 42, 42},
        {u"\" 42 \"", u" 42 ", 42, 42},
        {u"0x10", u"0x10", 16, 16},
        {u"'A'", u"'A'", 65, 65},
        {u"9000000000", u"9000000000", 9000000000, 2147483647},  // decimal integers saturate
        {u"-5", u"-5", -5, -5},
        {u"十二", u"十二", 0, 0},
        {u"", u"", 0, 0},
    };
    for (const auto& c : cases) {
        CPrgAttribute* record = cls->AddAttribute(u"@值", c.value);
        CWString text;
        EXPECT_EQ(std::u16string(GetAttributeValueText(record, text)), c.text);
        EXPECT_EQ(GetAttributeInt64(record), c.int64);
        EXPECT_EQ(GetAttributeInt32(record), c.int32);
        // Undoes this round's AddAttribute, so no case meets a record of the same name left by an
        // earlier one.
        cls->RemoveAttributes(0, 1);
    }
}

TEST(AttributeValue, AReferencedConstantGivesItsValue) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup();
    CPrgElement* constant = AddElement(top, kPrgKindConstant, u"宽度", u"整数");
    constant->SetValueText(u"640");
    CPrgElement* cls = AddElement(top, kPrgKindClass, u"窗口");
    CPrgAttribute* record = cls->AddAttribute(u"@宽", u"宽度");
    // Handed to the record below and not deleted here. The test keeps the pointer and changes the
    // object later, which works only because the record refers to this very object.
    auto* converted = new CAttrCompilingData;
    converted->referencedConstant = constant;
    record->SetParsedValue(converted);
    CWString text;
    EXPECT_EQ(std::u16string(GetAttributeValueText(record, text)), u"640");
    EXPECT_EQ(GetAttributeInt64(record), 640);
    EXPECT_EQ(GetAttributeInt32(record), 640);
    converted->referencedConstant = nullptr;  // a converted value without a constant: the record's text
    EXPECT_EQ(std::u16string(GetAttributeValueText(record, text)), u"宽度");
}

}  // namespace
