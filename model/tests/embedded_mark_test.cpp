// The embedded-method record: flag keys, the name and the name lists, resetting, and parsing the table
// of a method's "@嵌入式方法" attribute.
#include "model/embedded_mark.h"

#include <gtest/gtest.h>

#include <string>

#include "model/prg_doc_data.h"

TEST(EmbeddedMark, FlagKeys) {
    // Keys must match exactly, including case. "name" is a valid key of the table but not a flag,
    // so it gives 0 just as an unknown word or null does.
    struct Case {
        const WCHAR* key;
        std::uint32_t bit;
    } cases[] = {
        {u"has_body", 1},
        {u"has_loop_body", 2},
        {u"lineal_parent", 4},
        {u"req_obj_param_pointer", 8},
        {u"req_str_param_text_pointer", 16},
        {u"no_end_sem", 32},
        {u"req_str_param_text_pointer_u8", 64},
        {u"req_cpp_bool", 128},
        {u"Has_body", 0},
        {u"name", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CPrgEmbeddedMark::FlagOfKey(c.key), c.bit);
}

TEST(EmbeddedMark, Name) {
    CPrgEmbeddedMark mark;
    CWString error;
    EXPECT_TRUE(mark.SetNameSubProperty(u"add_item", error));
    EXPECT_EQ(std::u16string(mark.name.GetText()), u"add_item");
    EXPECT_TRUE(error.IsEmpty());
    // One character over the limit of 64.
    const std::u16string tooLong(65, u'a');
    const WCHAR* bad[] = {u"名称", u"", u"1a", u"a.b", tooLong.c_str()};
    for (const WCHAR* value : bad) {
        EXPECT_FALSE(mark.SetNameSubProperty(value, error)) << testing::PrintToString(std::u16string(value));
        EXPECT_EQ(std::u16string(error.GetText()),
                  u"无效的嵌入式方法标记名称\"" + std::u16string(value) + u"\",必须为有效的英文名称.");
    }
    // None of the refused values replaced the name set at the start.
    EXPECT_EQ(std::u16string(mark.name.GetText()), u"add_item");
}

TEST(EmbeddedMark, NameLists) {
    CPrgEmbeddedMark mark;
    CWString error;
    // Items are trimmed and empty ones skipped: the text splits into "a", "@none", an empty item
    // and "b_2", so three remain.
    EXPECT_TRUE(mark.SetListSubProperty(u"prev", u" a , @none,, b_2 ", error));
    ASSERT_EQ(mark.prevNames.GetCount(), 3);
    EXPECT_EQ(std::u16string(mark.prevNames.GetAt(1)), u"@none");
    EXPECT_EQ(std::u16string(mark.prevNames.GetAt(2)), u"b_2");
    // Empty text is accepted and means an empty list.
    EXPECT_TRUE(mark.SetListSubProperty(u"next", u"", error));
    EXPECT_EQ(mark.nextNames.GetCount(), 0);
    EXPECT_TRUE(mark.SetListSubProperty(u"parent", u"p", error));
    EXPECT_EQ(mark.parentNames.GetCount(), 1);

    // "@none" passes, so the message quotes only the item that failed, not the whole list.
    EXPECT_FALSE(mark.SetListSubProperty(u"child", u"@none,子", error));
    EXPECT_EQ(std::u16string(error.GetText()), u"\"child\"子属性的属性值\"子\"无效");
    // The special word is matched with its case, and "@None" is not a plain name either.
    EXPECT_FALSE(mark.SetListSubProperty(u"next", u"@None", error));
    EXPECT_EQ(std::u16string(error.GetText()), u"\"next\"子属性的属性值\"@None\"无效");

    // The old message is removed first, so the empty text afterwards shows that an unknown key is
    // refused without a message.
    error.Free();
    EXPECT_FALSE(mark.SetListSubProperty(u"other", u"a", error));
    EXPECT_TRUE(error.IsEmpty());

    mark.flags = 5;
    mark.bodyHeader.Assign(u"{");
    mark.Reset();
    EXPECT_EQ(mark.flags, 0u);
    EXPECT_TRUE(mark.name.IsEmpty());
    EXPECT_TRUE(mark.bodyHeader.IsEmpty());
    EXPECT_EQ(mark.prevNames.GetCount() + mark.childNames.GetCount() + mark.parentNames.GetCount(), 0);
}

// A key given without a value means true, hence the empty and null cases. The accepted words are
// matched exactly, without trimming or folding case.
TEST(EmbeddedMark, BooleanSubProperties) {
    const struct {
        const WCHAR* value;
        bool ok;
        std::uint32_t flags;
    } cases[] = {
        {u"", true, 0x11},   {nullptr, true, 0x11},  {u"1", true, 0x11},     {u"true", true, 0x11},
        {u"真", true, 0x11}, {u"0", true, 0x01},     {u"false", true, 0x01}, {u"假", true, 0x01},
        {u"2", false, 0x11}, {u"TRUE", false, 0x11}, {u" 1", false, 0x11},
    };
    for (const auto& c : cases) {
        CPrgEmbeddedMark mark;
        // Bit 0x10 is the one being set or cleared and bit 0x01 a neighbour: false must leave
        // 0x01, and a refused value must leave 0x11. The bit comes from the argument; the key text
        // serves the message.
        mark.flags = 0x11;
        CWString error;
        EXPECT_EQ(mark.SetBoolSubProperty(u"no_end_sem", c.value, 0x10, error), c.ok);
        EXPECT_EQ(mark.flags, c.flags);
        // The null value is among the accepted cases, so it does not reach the string built here.
        if (!c.ok) {
            EXPECT_EQ(std::u16string(error.GetText()),
                      u"\"no_end_sem\"子属性的属性值\"" + std::u16string(c.value) + u"\"无效");
        }
    }
}

namespace {

class EmbeddedMethodTest : public testing::Test {
protected:
    // Members are initialized before this body runs, so doc can be used although it is declared
    // further down. A new text document already has a class at top index 1, and the method goes in
    // there.
    EmbeddedMethodTest() {
        CPrgElementGroup* members = doc.GetTopGroup().GetAt(1)->GetChildGroup(1);
        method = members->InsertNewElement(kPrgKindMethod, 0);
        method->SetName(u"方法");
    }

    // Only the attribute is replaced for each call. The record and the message stay from the call
    // before, which the tests use to see what a parse resets.
    int Parse(const WCHAR* table) {
        method->RemoveAttributes(0, method->GetAttributeCount());
        method->AddAttribute(u"@嵌入式方法", table);
        return ParseEmbeddedMethodMark(method, mark, &error);
    }

    CPrgDocData doc{kPrgDocKindText};
    // Owned by doc, so it is not released here.
    CPrgElement* method;
    CPrgEmbeddedMark mark;
    CWString error;
};

}  // namespace

TEST_F(EmbeddedMethodTest, FullTable) {
    // Commas, blanks and line breaks all separate the entries, and single quotes hold values that
    // contain such characters. "has_body" without a value is true, while "no_end_sem = 假" leaves
    // its bit off, so only two bits remain.
    ASSERT_EQ(Parse(u"\"name = add_item, has_body, no_end_sem = 假, req_cpp_bool = 真\n"
                    u"body_header = '{ int n = 0;' body_tail = '}'\n"
                    u"prev = 'a, b' next = '@none' parent = p child = ''\""),
              kEmbeddedMarkParsed);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(std::u16string(mark.name.GetText()), u"add_item");
    EXPECT_EQ(mark.flags, EMBED_MARK_HAS_BODY | EMBED_MARK_REQ_CPP_BOOL);
    EXPECT_EQ(std::u16string(mark.bodyHeader.GetText()), u"{ int n = 0;");
    EXPECT_EQ(std::u16string(mark.bodyTail.GetText()), u"}");
    ASSERT_EQ(mark.prevNames.GetCount(), 2);
    EXPECT_EQ(std::u16string(mark.prevNames.GetAt(1)), u"b");
    EXPECT_EQ(std::u16string(mark.nextNames.GetAt(0)), u"@none");
    EXPECT_EQ(mark.parentNames.GetCount(), 1);
    EXPECT_EQ(mark.childNames.GetCount(), 0);

    // A new parse starts from an empty record; an empty table leaves it so.
    ASSERT_EQ(Parse(u"\"\""), kEmbeddedMarkParsed);
    EXPECT_EQ(mark.flags, 0u);
    EXPECT_TRUE(mark.name.IsEmpty());
    EXPECT_EQ(mark.prevNames.GetCount(), 0);
}

// Once the table has been read, the record is reset and the keys are applied in order up to the
// first bad one. The two text-pointer words exclude each other, and the clash is noticed after the
// second bit is set: 1 + 16 + 64 gives 0x51, and without "has_body" 0x50.
TEST_F(EmbeddedMethodTest, Errors) {
    const struct {
        const WCHAR* table;
        const WCHAR* error;
        std::uint32_t flagsAfter;  // keys before the failing one stay applied
    } cases[] = {
        // A table that does not read leaves the record as it was.
        {u"\"name = 'open\"", u"无效的值文本格式", EMBED_MARK_HAS_BODY},
        {u"a..b = 1", u"无效的值文本格式", EMBED_MARK_HAS_BODY},
        {u"has_body = 2", u"\"has_body\"子属性的属性值\"2\"无效", 0},
        {u"has_body, req_str_param_text_pointer, req_str_param_text_pointer_u8 = 1",
         u"嵌入式方法不能同时使用\"req_str_param_text_pointer\"和\"req_str_param_text_pointer_u8\"属性",
         0x51},
        {u"req_str_param_text_pointer_u8, req_str_param_text_pointer",
         u"嵌入式方法不能同时使用\"req_str_param_text_pointer\"和\"req_str_param_text_pointer_u8\"属性",
         0x50},
        {u"has_loop_body child = '@none, 子'", u"\"child\"子属性的属性值\"子\"无效", 0x2},
        {u"name = 名称", u"无效的嵌入式方法标记名称\"名称\",必须为有效的英文名称.", 0},
        {u"lineal_parent has_bodies = 1", u"未知的子属性名称\"has_bodies\"", 0x4},
    };
    // This bit must survive the first two cases, whose tables cannot be read. They have to stay in
    // front, because the third case resets the record.
    mark.flags = EMBED_MARK_HAS_BODY;
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.table), kEmbeddedMarkInvalid) << testing::PrintToString(std::u16string(c.table));
        EXPECT_EQ(std::u16string(error.GetText()), c.error);
        EXPECT_EQ(mark.flags, c.flagsAfter) << testing::PrintToString(std::u16string(c.table));
    }
    // Both text-pointer words may be given as long as one of them is false.
    EXPECT_EQ(Parse(u"req_str_param_text_pointer, req_str_param_text_pointer_u8 = 0"), kEmbeddedMarkParsed);
    // The value 0 clears the second word's bit, so there is no clash and only the first one stays.
    EXPECT_EQ(mark.flags, EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER);
}

TEST_F(EmbeddedMethodTest, NotAnEmbeddedMethod) {
    // The record and the message are filled beforehand to show the difference: a method without
    // the attribute leaves the record untouched but empties the message.
    mark.flags = 3;
    mark.name.Assign(u"kept");
    error.Assign(u"old");
    // The same word under another attribute name is not read as a table.
    method->AddAttribute(u"@文档", u"has_body");
    EXPECT_EQ(ParseEmbeddedMethodMark(method, mark, &error), kEmbeddedMarkNone);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(mark.flags, 3u);
    EXPECT_EQ(std::u16string(mark.name.GetText()), u"kept");

    CPrgElement* cls = doc.GetTopGroup().GetAt(1);
    cls->AddAttribute(u"@嵌入式方法", u"has_body");
    // The attribute counts only on a method, so a class gives "none" as well. A null element and a
    // null message pointer are both accepted.
    EXPECT_EQ(ParseEmbeddedMethodMark(cls, mark, nullptr), kEmbeddedMarkNone);
    EXPECT_EQ(ParseEmbeddedMethodMark(nullptr, mark, nullptr), kEmbeddedMarkNone);
    EXPECT_EQ(mark.flags, 3u);
}

// Lines of embedded code on a 100,000-line group: the answers follow the block marks before each line,
// also after a mark changes, and asking every line stays one pass over the group.
TEST(EmbeddedCodeLines, LongGroupFollowsItsBlockMarks) {
    CPrgDocData doc{kPrgDocKindText};
    CPrgElement* method = doc.GetTopGroup().InsertNewElement(kPrgKindMethod, doc.GetTopGroup().GetCount());
    CPrgElementGroup& body = *method->GetChildGroup(1);
    constexpr std::int64_t kLines = 100000;
    // The mark is recognised behind leading blanks. It takes index 0, the loop fills 1 to 99,999,
    // and "after" takes index 100,000.
    body.AppendTextLine(u"  @begin");
    for (std::int64_t i = 1; i < kLines; ++i) body.AppendTextLine(i == 3 ? u"@ x" : u"int a;");
    body.AppendTextLine(u"after");
    CPrgElement* middle = body.GetAt(kLines / 2);
    CPrgElement* last = body.GetAt(kLines);
    // Each call asks every line once. Scanning back to the start for each answer would take about
    // five billion steps on this group.
    auto embedded = [&] {
        std::int64_t count = 0;
        for (std::int64_t i = 0; i < body.GetCount(); ++i) count += body.GetAt(i)->IsEmbeddedCodeLine();
        return count;
    };
    // No mark closes the block, so all 100,001 lines count, the "@begin" line and "after"
    // included.
    EXPECT_EQ(embedded(), kLines + 1);
    middle->SetLineText(u"@end // closes");
    EXPECT_EQ(embedded(), kLines / 2 + 1);
    EXPECT_FALSE(last->IsEmbeddedCodeLine());
    middle->SetLineText(u"int b;");
    // With the closing mark overwritten the block is open to the end again, so an answer
    // remembered for a later line must not outlive a change before it.
    EXPECT_TRUE(last->IsEmbeddedCodeLine());
    body.RemoveElements(0, 1);  // the "@begin" goes: only the lone "@" line is left
    EXPECT_EQ(embedded(), 1);
    // The "@ x" line was at index 3 and moved to 2. It counts by its own "@", without a block
    // around it.
    EXPECT_TRUE(body.GetAt(2)->IsEmbeddedCodeLine());
}
