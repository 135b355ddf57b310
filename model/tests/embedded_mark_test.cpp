// The embedded-method record: flag keys, the name and the name lists, and resetting.
#include "model/embedded_mark.h"

#include <gtest/gtest.h>

#include <string>

TEST(EmbeddedMark, FlagKeys) {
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
    const std::u16string tooLong(65, u'a');
    const WCHAR* bad[] = {u"名称", u"", u"1a", u"a.b", tooLong.c_str()};
    for (const WCHAR* value : bad) {
        EXPECT_FALSE(mark.SetNameSubProperty(value, error)) << testing::PrintToString(std::u16string(value));
        EXPECT_EQ(std::u16string(error.GetText()),
                  u"无效的嵌入式方法标记名称\"" + std::u16string(value) + u"\",必须为有效的英文名称.");
    }
    EXPECT_EQ(std::u16string(mark.name.GetText()), u"add_item");
}

TEST(EmbeddedMark, NameLists) {
    CPrgEmbeddedMark mark;
    CWString error;
    EXPECT_TRUE(mark.SetListSubProperty(u"prev", u" a , @none,, b_2 ", error));
    ASSERT_EQ(mark.prevNames.GetCount(), 3);
    EXPECT_EQ(std::u16string(mark.prevNames.GetAt(1)), u"@none");
    EXPECT_EQ(std::u16string(mark.prevNames.GetAt(2)), u"b_2");
    EXPECT_TRUE(mark.SetListSubProperty(u"next", u"", error));
    EXPECT_EQ(mark.nextNames.GetCount(), 0);
    EXPECT_TRUE(mark.SetListSubProperty(u"parent", u"p", error));
    EXPECT_EQ(mark.parentNames.GetCount(), 1);

    EXPECT_FALSE(mark.SetListSubProperty(u"child", u"@none,子", error));
    EXPECT_EQ(std::u16string(error.GetText()), u"\"child\"子属性的属性值\"子\"无效");
    EXPECT_FALSE(mark.SetListSubProperty(u"next", u"@None", error));
    EXPECT_EQ(std::u16string(error.GetText()), u"\"next\"子属性的属性值\"@None\"无效");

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
