// The pinyin plug-in's option group "global": its names, items, defaults, clones and value transfer.
#include "pinyin/py_global_setting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/text_property_table.h"

TEST(PYGlobalSetting, WritesAndReadsItsThreeItems) {
    CPYGlobalSetting setting;
    EXPECT_EQ(std::u16string(setting.GetGroupName()), u"global");
    EXPECT_EQ(std::u16string(setting.GetCaption()), u"全局");
    // Each stored text differs from the default, so a read that ignored the table would fail. The
    // third row also shows that "假" is understood as false.
    const struct {
        const WCHAR* key;
        const WCHAR* defaultText;
        const WCHAR* storedText;  // read back into the field below
        std::int32_t CPYGlobalSetting::*field;
        std::int32_t read;
    } cases[] = {
        {u"global.input_mode", u"0", u"1", &CPYGlobalSetting::input_mode, 1},
        {u"global.enable_south_pronunciation", u"true", u"false",
         &CPYGlobalSetting::enable_south_pronunciation, 0},
        {u"global.ignore_mid_under_line", u"true", u"假", &CPYGlobalSetting::ignore_mid_under_line, 0},
    };
    // With false as the last argument, items that still have their default value are written too;
    // the end of this test passes true, which leaves such items out.
    CUniqueTextPropertyTable defaults;
    ASSERT_TRUE(setting.SaveToTable(nullptr, defaults, false));
    for (const auto& c : cases) {
        // The fallback "absent" tells a missing key from a stored value.
        EXPECT_EQ(std::u16string(defaults.GetValue(c.key, u"absent")), c.defaultText);
        CUniqueTextPropertyTable stored;
        // Builds one line of the table's text form, such as global.input_mode = "1".
        stored.LoadFromText((std::u16string(c.key) + u" = \"" + c.storedText + u"\"\n").c_str());
        CPYGlobalSetting read;
        ASSERT_TRUE(read.LoadFromTable(nullptr, stored));
        EXPECT_EQ(read.*c.field, c.read);
    }
    // A boolean field holding any non-zero value reads as true.
    setting.ignore_mid_under_line = 7;
    CUniqueTextPropertyTable changed;
    // 7 counts as true, which is the default, so the item is left out and the lookup returns its
    // null fallback.
    setting.SaveToTable(nullptr, changed, true);
    EXPECT_EQ(changed.GetValue(u"global.ignore_mid_under_line", nullptr), nullptr);
}

TEST(PYGlobalSetting, CloneHasTheDefaultsUntilValuesAreCopied) {
    CPYGlobalSetting setting;
    setting.input_mode = 1;
    setting.enable_south_pronunciation = 0;
    // The caller owns the clone and releases it through Destroy, which the deleter calls.
    std::unique_ptr<CPYGlobalSetting, void (*)(CPYGlobalSetting*)> clone(
        static_cast<CPYGlobalSetting*>(setting.Clone()), [](CPYGlobalSetting* p) { p->Destroy(); });
    EXPECT_EQ(std::u16string(clone->GetGroupName()), u"global");
    // The source holds 1 and 0 in the first two fields, so these defaults show that Clone makes a
    // new group without taking over values.
    EXPECT_EQ(clone->input_mode, 0);
    EXPECT_EQ(clone->enable_south_pronunciation, 1);
    EXPECT_EQ(clone->ignore_mid_under_line, 1);
    clone->CopyFrom(setting);
    EXPECT_EQ(clone->input_mode, 1);
    EXPECT_EQ(clone->enable_south_pronunciation, 0);
}
