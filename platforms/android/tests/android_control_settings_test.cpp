// Window component metadata: layout attribute tables read into settings and checked, attribute values
// tested, control values with defaults, control keys of a group, and the runtime library's tables.
#include <gtest/gtest.h>

#include "platforms/android/layout/android_win_control.h"
#include "platforms/android/layout/layout_config_parser.h"
#include "platforms/android/tests/layout_test_fixture.h"
#include "platforms/android/wc_helpers.h"
#include "port/text_codec.h"

namespace {

// Checks how a control class's layout attribute table becomes a CWinControlSetting, and how
// controls and layouts then use it. The first fixture compiles a tiny class and passes table texts
// straight to ParseLayoutConfig with one fake helper, so no full build is involved. Value checks,
// defaults and control keys are tested on objects put together by hand. The last test goes through
// the project's compiler instead, where tables of the runtime library and of a compiled class are
// found by class element.
constexpr HASHED_TEXT kProbeNames[] = {MakeHashedText(u"text"), MakeHashedText(u"left")};
// Offers version 2 of the helper. The tables below ask for Probe.1, which is accepted, and
// Probe.3, which is refused, so an installed helper serves requests up to its own version.
const CWinControlHelperId kProbeV2{u"test_helper.Probe.2", 2, kProbeNames};

// Makes failed comparisons print readable text. A char16_t pointer converts to the parameter
// implicitly, so a null pointer must not be passed: std::u16string cannot be built from one.
std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

class AndroidControlSettings : public LayoutProgramTest {
protected:
    // The class is called 探针 because the expected error texts quote that name. A failed ASSERT
    // here keeps the test body from running, so Parse does not see a null probe.
    void SetUp() override {
        document = Compile(u"类 探针 <公开>\r\n{\r\n}\r\n");
        ASSERT_NE(document, nullptr);
        probe = FindTopClass(document, u"探针");
        ASSERT_NE(probe, nullptr);
    }
    // The helper array lives only for this call, but the helper it points to is a fixture member.
    // That is why a test can still compare setting.helper with its address afterwards.
    bool Parse(const std::u16string& text, CWinControlSetting& setting, CWString& error) {
        IComWinControlHelper* helpers[] = {&helper};
        LayoutConfigInput input;
        input.helpers = helpers;
        input.helperCount = 1;
        return ParseLayoutConfig(setting, input, text, probe, &error);
    }

    CBuiltInControlHelper helper{kProbeV2};
    CPrgDocData* document = nullptr;
    CPrgElement* probe = nullptr;
};

// Each refused table yields a single message, even the first row with its two empty attributes.
// Where several complaints are possible the row fixes which one wins: attribute d has a detail
// type but no data type, and the missing data type is reported. For w, the minimum 10 exceeds the
// maximum 5, and both numbers appear in the text.
TEST_F(AndroidControlSettings, TablesAreReadOrRefusedWithTheFirstReason) {
    struct Case {
        const char16_t* text;
        const char16_t* error;  // empty: accepted
    } cases[] = {
        {u"native_class = TextView self.attr = \"\" self.attr = \"\"", u"布局属性的名称或显示名称为空"},
        {u"native_class = TextView helper = \"test_helper.Probe.1\"", u""},
        {u"native_class = TextView helper = \"test_helper.Probe.3\"",
         u"窗口组件类\"探针\"指定了需要标识符为\"test_helper.Probe.3\"的辅助功能插件支持,但是未在系统中找到已经登记的匹配该标识符的辅助插件."},
        {u"native_class = TextView helper = \"no version\"",
         u"窗口组件类\"探针\"所指定需求的辅助功能插件的标识符\"no version\"文本格式无效"},
        {u"native_class = TextView self.attr { name = ctrl_order shown_name = 序号 data_type = int }",
         u"为组件类\"探针\"布局属性表中的属性\"self.attr.name\"提供的属性值\"ctrl_order\"无效"},
        {u"native_class = TextView child.attr { name = app.tint shown_name = 着色 data_type = string }", u""},
        {u"native_class = TextView self.attr { name = c shown_name = 颜色 data_type = double detail_type = color }",
         u"为布局属性\"c\"定义的数据类型和细节类型不匹配"},
        {u"native_class = TextView self.attr { name = d shown_name = 尺寸 detail_type = dim }",
         u"未为布局属性\"d\"提供有效的数据类型"},
        {u"native_class = TextView self.attr { name = s shown_name = 文本 data_type = string min_value = 1 }",
         u"为布局属性\"s\"提供了值有效范围,但是其数据类型不为整数/小数型."},
        {u"native_class = TextView self.attr { name = w shown_name = 宽 data_type = int min_value = 10 max_value = 5 }",
         u"为布局属性\"w\"提供的值有效范围10到5无效"},
        {u"native_class = TextView helper = \"test_helper.Probe.1\" self.attr { name = \"@text\" shown_name = 文本 "
         u"data_type = string }",
         u""},
        {u"native_class = TextView helper = \"test_helper.Probe.1\" self.attr { name = \"@gone\" shown_name = 隐藏 "
         u"data_type = string }",
         u"未找到组件类\"探针\"布局属性表中指定的约定名称\"@gone\""},
        {u"native_class = TextView colour = 1", u"组件类\"探针\"布局属性表中的名称\"colour\"无法识别"},
        {u"native_class = \"Text View\"", u"为组件类\"探针\"提供的对应本地类名称\"Text View\"为空或者不为有效的英文全名称"},
        {u"native_class = TextView self.attr { name = a shown_name = 甲 data_type = int } self.attr { name = a "
         u"shown_name = 乙 data_type = int }",
         u"为组件类\"探针\"提供了多个名为\"a\"的布局属性"},
        {u"native_class = TextView self.attr { name = e shown_name = 枚举 data_type = string detail_type = enum }",
         u"必须为枚举型/标记集布局属性\"e\"提供可选择列表项"},
        {u"native_class = TextView self.attr { name = i shown_name = 数 data_type = int default_value = x }",
         u"为布局属性\"i\"提供的默认值\"x\"无效"},
        {u"native_class = ( ", u"为组件类\"探针\"提供的布局属性表文本格式无效"},
    };
    for (const Case& c : cases) {
        // A fresh setting for each row, so the emptiness check below sees what this parse left and
        // nothing from an earlier row.
        CWinControlSetting setting;
        CWString error;
        const bool ok = Parse(c.text, setting, error);
        SCOPED_TRACE(Utf8(c.text));
        EXPECT_EQ(ok, *c.error == 0);
        // Also run for accepted tables, where the error text has to stay empty.
        EXPECT_EQ(Utf8(error.GetText()), Utf8(c.error));
        // A refused table must leave nothing half filled. Many rows have a valid native_class
        // ahead of the faulty entry, so a class name stored while reading would show up here.
        if (!ok) EXPECT_TRUE(setting.nativeClass.empty() && setting.attributes.empty() && !setting.classElement);
    }
}

TEST_F(AndroidControlSettings, AcceptedTablesFillTheSetting) {
    CWinControlSetting setting;
    CWString error;
    // Names starting with @ are looked up: @text and @left are in the helper's list and are stored
    // below without the @ sign.
    ASSERT_TRUE(Parse(u"native_class = \"@其他类\" helper = \"test_helper.Probe.1\" category = 我的 add_child_enabled = 真 "
                      u"add_child_disabled = 1 self.attr { name = \"@text\" shown_name = 文本 data_type = string "
                      u"item { name = \"@left\" shown_name = 左 } }",
                      setting, error))
        << Utf8(error.GetText());
    // Without a compile context a program class stands for an empty view.
    EXPECT_EQ(Utf8(setting.nativeClass), "android.widget.Space");
    // Compares the whole value, not single bits. The table switches on both add_child_enabled and
    // add_child_disabled, and only the disabled bit is expected to remain.
    EXPECT_EQ(setting.flags, kSettingProgramNativeClass | kSettingAddChildDisabled);
    EXPECT_EQ(setting.helper, &helper);
    EXPECT_EQ(Utf8(setting.category), "我的");
    ASSERT_EQ(setting.attributes.size(), 1u);
    const CWinControlDesignAttr& text = *setting.attributes[0];
    EXPECT_EQ(text.owner, &setting);
    EXPECT_EQ(text.flags, kAttrOwn);
    EXPECT_EQ(Utf8(text.names.name), "text");
    ASSERT_EQ(text.items.size(), 1u);
    EXPECT_EQ(Utf8(text.items[0]->name), "left");
    // Attributes point back to the setting that holds them, so Swap has to redirect owner as well
    // as move the list. Otherwise owner would still name the old setting.
    CWinControlSetting other;
    other.Swap(setting);
    EXPECT_EQ(other.attributes[0]->owner, &other);
}

// The range cases sit at the edges: with -5 to 0x10, the text 0x10 is read as 16 and passes, while
// 17 fails. Colours need # and 3, 4, 6 or 8 hex digits; 5 and 7 are refused.
TEST(AndroidControlSettingsValues, EachDataAndDetailTypeTestsItsText) {
    CWinControlDesignAttr flags;
    flags.dataType = kDataString;
    // A flags value is split at the bars and blanks around a part are ignored. Each part must be
    // one of the items, so the empty part after the bar in "top|" makes the value invalid, as does
    // an empty text.
    flags.detailType = kDetailFlags;
    for (const char16_t* name : {u"top", u"left"}) {
        flags.items.push_back(std::make_unique<CDesignName>());
        flags.items.back()->SetName(name);
    }
    CWinControlDesignAttr colour;
    colour.dataType = kDataString;
    colour.detailType = kDetailColor;
    CWinControlDesignAttr number;
    number.dataType = kDataInt;
    number.minimum = -5;
    number.maximum = 0x10;
    CWinControlDesignAttr real;
    real.dataType = kDataDouble;
    // The limit is compared with a small tolerance: 1.0000001 still counts as 1, but 1.01 does
    // not.
    real.maximum = 1;
    CWinControlDesignAttr boolean;
    boolean.dataType = kDataBoolean;
    struct Case {
        const CWinControlDesignAttr* attribute;
        const char16_t* value;
        bool valid;
    } cases[] = {
        {&flags, u"top|left", true},   {&flags, u" top | left ", true}, {&flags, u"top|", false},
        {&flags, u"", false},          {&flags, u"right", false},       {&colour, u"#abc", true},
        {&colour, u"#ABCD", true},     {&colour, u"#a1b2c3", true},     {&colour, u"#a1b2c3d4", true},
        {&colour, u"#abcde", false},   {&colour, u"#abcdef1", false},   {&colour, u"abc", false},
        {&number, u"0x10", true},      {&number, u"-5", true},          {&number, u"17", false},
        {&number, u"1.5", false},      {&real, u"1.0000001", true},     {&real, u"1.01", false},
        {&real, u".5", false},         {&boolean, u"true", true},       {&boolean, u"真", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.attribute->IsValueValid(c.value), c.valid) << Utf8(c.value);
}

TEST(AndroidControlSettingsDefaults, AValueEqualToTheDefaultIsRemovedAndTheDefaultAnswers) {
    // Declared before the control that points to it, so it is destroyed after the control.
    CWinControlSetting setting;
    auto attribute = std::make_unique<CWinControlDesignAttr>();
    attribute->flags = kAttrOwn;
    attribute->dataType = kDataString;
    attribute->names.SetName(u"text");
    attribute->defaultValue = u"默认";
    setting.attributes.push_back(std::move(attribute));
    CAndroidWinControl control;
    control.setting = &setting;
    control.SetAttributeValue(u"text", u"其他");
    EXPECT_EQ(Utf8(control.GetAttributeValue(u"text")), "其他");
    control.SetAttributeValue(u"text", u"默认");
    // The store must be empty here, which proves that the next answer comes from the attribute's
    // default and not from a stored copy.
    EXPECT_EQ(control.values.GetStore()->GetCount(), 0);
    EXPECT_EQ(Utf8(control.GetAttributeValue(u"text")), "默认");
    // Compared with nullptr directly, because an attribute the setting does not know has no text
    // for Utf8 to convert.
    EXPECT_EQ(control.GetAttributeValue(u"other"), nullptr);
}

TEST(AndroidControlSettingsKeys, TheSameMemberKeepsItsKeyInEveryLayout) {
    // Made-up addresses that serve only as identities. They must not be dereferenced, so
    // AssignControlKeys may compare elements but not look into them.
    CPrgElement* const a = reinterpret_cast<CPrgElement*>(0x10);
    CPrgElement* const b = reinterpret_cast<CPrgElement*>(0x20);
    CPrgElement* const window = reinterpret_cast<CPrgElement*>(0x30);
    CAndroidWinLayoutGroup group;
    for (const char16_t* qualifier : {u"", u"land"}) {
        auto layout = std::make_unique<CAndroidWinLayout>();
        layout->SetQualifier(qualifier);
        layout->element = window;
        group.layouts.push_back(std::move(layout));
    }
    group.layouts[0]->AddChild(std::make_unique<CAndroidWinControl>())->element = a;
    group.layouts[0]->children[0]->AddChild(std::make_unique<CAndroidWinControl>())->element = b;
    group.layouts[1]->AddChild(std::make_unique<CAndroidWinControl>())->element = b;
    group.layouts[1]->AddChild(std::make_unique<CAndroidWinControl>())->element = nullptr;
    // Keys go out parent first, layout by layout: window 1, a 2, b 3. The second layout then
    // reuses 1 for window and 3 for b, although b is a direct child there and nested under a in
    // the first. The control without an element matches nothing and takes the next free key, 4.
    group.AssignControlKeys();
    EXPECT_EQ(group.layouts[0]->controlKey, 1);
    EXPECT_EQ(group.layouts[0]->children[0]->controlKey, 2);
    EXPECT_EQ(group.layouts[0]->children[0]->children[0]->controlKey, 3);
    EXPECT_EQ(group.layouts[1]->controlKey, 1);
    EXPECT_EQ(group.layouts[1]->children[0]->controlKey, 3);
    EXPECT_EQ(group.layouts[1]->children[1]->controlKey, 4);
    const std::u16string land = u"land";
    // The copy takes the new qualifier but keeps the keys, so its controls still match the
    // group's. Its parent and layout pointers must lead into the copy, not back to the source.
    const std::unique_ptr<CAndroidWinLayout> copy = group.layouts[0]->Duplicate(&land);
    EXPECT_EQ(Utf8(copy->qualifier), "land");
    EXPECT_EQ(copy->children[0]->children[0]->controlKey, 3);
    EXPECT_EQ(copy->children[0]->children[0]->parent, copy->children[0].get());
    EXPECT_EQ(copy->children[0]->layout, copy.get());
}

using AndroidControlSettingsLibrary = LayoutProgramTest;

TEST_F(AndroidControlSettingsLibrary, TheLibrarysTablesParseAndChainToTheContainer) {
    // The class names itself as its native class, so the setting can only be completed once the
    // compiler knows the class's output name.
    CPrgDocData* document = Compile(u"类 自定义视图 <公开 基础类 = 窗口组件 @输出名 = \"MyView\" @安卓.窗口组件.布局配置 = \"native_class = "
                      u"\\\"@自定义视图\\\"\">\r\n{\r\n}\r\n");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Messages(), u"");
    const CWinControlSetting* linear = project.compiler.GetLinearLayoutSetting();
    const CWinControlSetting* frame = project.compiler.GetFrameLayoutSetting();
    const CPrgElement* container = project.compiler.GetWindowContainerClass();
    // Stops the test before the pointers are used below.
    ASSERT_TRUE(linear && frame && container);
    const CWinControlSetting* containerSetting = project.compiler.FindControlSetting(container);
    ASSERT_NE(containerSetting, nullptr);
    // Pointer equality: both layouts must chain to the very setting found for the container class,
    // not to an equal copy.
    EXPECT_EQ(linear->baseSetting, containerSetting);
    EXPECT_EQ(frame->baseSetting, containerSetting);
    EXPECT_TRUE(frame->IsContainer());
    EXPECT_EQ(Utf8(linear->category), "基本容器组件");
    // Relies on the text box class being in the third library document.
    const CWinControlSetting* text = project.compiler.FindControlSetting(FindTopClass(project.Library()[2], u"文本框"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Utf8(text->nativeClass), "TextView");
    EXPECT_EQ(Utf8(text->category), "基本组件");
    // With the build's context a program class gives its Java name.
    const CWinControlSetting* own = project.compiler.FindControlSetting(FindTopClass(document, u"自定义视图"));
    ASSERT_NE(own, nullptr);
    // The fixture's package name followed by the output name MyView, in contrast to the
    // android.widget.Space expected without a context.
    EXPECT_EQ(Utf8(own->nativeClass), "com.demo.layout.MyView");
    EXPECT_EQ(own->flags & kSettingProgramNativeClass, kSettingProgramNativeClass);
    // The class's table gives no category, yet one is expected.
    EXPECT_EQ(Utf8(own->category), "扩展组件");
}

}  // namespace
