// The designer's side of the window component metadata: the settings loaded from a project without a
// compile context, and the stream records of layout controls (save and in-process forms round-trip;
// damaged or hostile save records are refused before anything is made of them).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "model/nesting_limit.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/layout/android_win_control.h"
#include "platforms/android/layout/control_setting_set.h"
#include "platforms/android/tests/layout_test_fixture.h"
#include "platforms/android/wc_helpers.h"
#include "port/text_codec.h"

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// One class for each outcome of loading: a native class that is a class of the program itself, a
// view built on another view with a setting, a table with an unknown name, a class that is no
// view, and a view that is not public.
const char16_t kProgram[] =
    u"类 自定义视图 <公开 基础类 = 窗口组件 @输出名 = \"MyView\" @安卓.窗口组件.布局配置 = \"native_class = "
    u"\\\"@自定义视图\\\"\">\r\n{\r\n}\r\n\r\n"
    u"类 大文本框 <公开 基础类 = 文本框 @安卓.窗口组件.布局配置 = \"native_class = TextView\">\r\n{\r\n}\r\n\r\n"
    u"类 坏视图 <公开 基础类 = 窗口组件 @安卓.窗口组件.布局配置 = \"native_class = TextView colour = 1\">\r\n{\r\n}\r\n\r\n"
    u"类 非视图 <公开 @安卓.窗口组件.布局配置 = \"native_class = TextView\">\r\n{\r\n}\r\n\r\n"
    u"类 私有视图 <基础类 = 窗口组件 @安卓.窗口组件.布局配置 = \"native_class = TextView\">\r\n{\r\n}\r\n";

// Loads the settings as the designer does, from compiled documents but with no compile context,
// and keeps them for the tests on records further down.
class AndroidControlSettingsDesigner : public LayoutProgramTest {
protected:
    void SetUp() override {
        document = Compile(kProgram);
        ASSERT_NE(document, nullptr);
        // Whatever compiling reported is dropped, so the messages checked later come from loading
        // the settings alone.
        project.compiler.messages.clear();
        ControlSettingLoad load;
        load.documents = &project.project.documents;
        load.helpers = BuiltInControlHelpers();
        load.helperCount = kBuiltInHelperCount;
        // Problems in a table are reported through this compiler, whose messages were just
        // cleared.
        load.outer = &project.compiler;
        LoadControlSettings(load, settings);
    }
    // Finds a setting by its class name. Null is a regular answer here: it means that the class
    // was given no setting. The pointer belongs to the array and lasts as long as the array does.
    const CWinControlSetting* SettingOf(const std::u16string& className) const {
        for (const auto& setting : settings.Items())
            if (className == setting->GetClassName()) return setting.get();
        return nullptr;
    }

    CPrgDocData* document = nullptr;
    CAutoDestroyWinControlSettingArray settings;
};

TEST_F(AndroidControlSettingsDesigner, TheProjectsWindowComponentsLoadInCategoryOrderWithTheirBases) {
    // The failing table is reported and passed over; a class that is no view, a private class and a
    // class without a table have no setting.
    EXPECT_EQ(Utf8(Messages()), "窗口组件类\"坏视图\"的\"@安卓.窗口组件.布局配置\"属性解析失败,具体错误信息为: "
                                "组件类\"坏视图\"布局属性表中的名称\"colour\"无法识别\n");
    for (const char16_t* none : {u"坏视图", u"非视图", u"私有视图", u"窗口组件", u"组件布局"})
        EXPECT_EQ(SettingOf(none), nullptr) << Utf8(none);
    const CWinControlSetting* container = SettingOf(u"窗口容器组件");
    const CWinControlSetting* text = SettingOf(u"文本框");
    const CWinControlSetting* bigText = SettingOf(u"大文本框");
    const CWinControlSetting* own = SettingOf(u"自定义视图");
    // The lines below follow these pointers, so a missing setting must end the test here.
    ASSERT_TRUE(container && text && bigText && own && settings.linearLayout && settings.frameLayout);
    EXPECT_EQ(settings.linearLayout, SettingOf(u"线性布局"));
    EXPECT_EQ(settings.frameLayout, SettingOf(u"帧布局"));
    // baseSetting leads to the setting of a base class. 文本框 has null because its base 窗口组件 has no
    // setting, as checked above, while 大文本框 leads to 文本框.
    EXPECT_EQ(settings.linearLayout->baseSetting, container);
    EXPECT_EQ(bigText->baseSetting, text);
    EXPECT_EQ(text->baseSetting, nullptr);
    EXPECT_TRUE(container->IsContainer());
    EXPECT_FALSE(text->IsContainer());
    EXPECT_EQ(Utf8(container->category), "基本容器组件");
    EXPECT_EQ(Utf8(text->category), "基本组件");
    // The table of 大文本框 names only a native class. Its category is the one for extensions and is
    // not taken over from 文本框.
    EXPECT_EQ(Utf8(bigText->category), "扩展组件");
    // Without a compile context a program class stands for an empty view.
    EXPECT_EQ(Utf8(own->nativeClass), "android.widget.Space");
    // The flag is masked out because other bits may be set beside it.
    EXPECT_EQ(own->flags & kSettingProgramNativeClass, kSettingProgramNativeClass);
    // Comparing neighbours is enough to show the order of the whole array; a result of 0 allows
    // several settings in one category.
    for (std::size_t i = 1; i < settings.Items().size(); ++i)
        EXPECT_LE(CompareByCategory(*settings.Items()[i - 1], *settings.Items()[i]), 0);
}

TEST_F(AndroidControlSettingsDesigner, RuntimeClassesAreKnownByTheirOutputNamesAlone) {
    CPrgDocData* views = project.Library()[2];
    // 大文本框 is a view through 文本框 but not a view group, so the same class gives both answers. 线性布局
    // reaches the view group through its bases.
    struct Case {
        CPrgElement* cls;
        int index;
        bool derives;
    } cases[] = {
        {FindTopClass(document, u"大文本框"), kRtAndroidView, true},
        {FindTopClass(document, u"大文本框"), kRtAndroidViewGroup, false},
        {FindTopClass(views, u"线性布局"), kRtAndroidViewGroup, true},
        {FindTopClass(views, u"窗口组件"), kRtAndroidView, true},
        {FindTopClass(document, u"非视图"), kRtAndroidView, false},
        {FindTopClass(views, u"组件布局"), kRtAndroidLayout, true},
    };
    for (const Case& c : cases) {
        // A class that was not found ends the test before its name is read for the failure text.
        ASSERT_NE(c.cls, nullptr);
        EXPECT_EQ(DerivesFromRuntimeClass(project.project.documents, c.cls, c.index), c.derives)
            << Utf8(c.cls->GetName()) << " " << c.index;
    }
    // An index of -1 names no runtime class and gives false even for a real view.
    EXPECT_FALSE(DerivesFromRuntimeClass(project.project.documents, FindTopClass(views, u"窗口组件"), -1));
}

// The records of a window: the root, a text, a frame holding another text.
class AndroidControlSettingsRecords : public AndroidControlSettingsDesigner {
protected:
    void SetUp() override {
        AndroidControlSettingsDesigner::SetUp();
        // A fatal assertion in the base SetUp returns only from that method. Without this check
        // the code below would go on with settings that were not loaded.
        if (HasFatalFailure()) return;
        window.SetQualifier(u"land");
        window.containerSetting = settings.frameLayout;
        // The window is the layout of its own tree, so its layout pointer leads to itself; reading
        // has to give the children this same pointer.
        window.layout = &window;
        window.setting = settings.linearLayout;
        window.SetName(u"主窗口");
        window.controlKey = 1;
        window.values.GetStore()->Set(u"orientation", u"vertical");
        // The key is wider than 32 bits on purpose: only its low half is kept, so 0x100000002
        // comes back as 2.
        CAndroidWinControl* title = Add(window, u"标题", SettingOf(u"文本框"), 0x100000002LL);
        title->values.GetStore()->Set(u"text", u"你好 \"世界\"");
        // An empty value, like the empty last attribute below, must survive as an entry and not
        // disappear.
        title->values.GetStore()->Set(u"textSize", u"");
        // The list holds names and values in turn, so its length is even.
        title->otherAttributes = {u"@输出名", u"\"Title\"", u"说明", u""};
        title->flags = CAndroidWinControl::kFlagPublic;
        CAndroidWinControl* frame = Add(window, u"框", settings.frameLayout, 3);
        // The largest 32-bit key has to come back as 0xFFFFFFFF; read as a signed number it would
        // become -1.
        Add(*frame, u"内", SettingOf(u"大文本框"), 0xFFFFFFFFLL);
        // A control with neither a name nor a class is allowed and has to pass through both record
        // forms.
        Add(window, u"", nullptr, 5);
    }
    CAndroidWinControl* Add(CAndroidWinControl& parent, const std::u16string& name, const CWinControlSetting* setting,
                            std::int64_t key) {
        // The parent takes ownership; the pointer returned is only for filling in the child.
        CAndroidWinControl* child = parent.AddChild(std::make_unique<CAndroidWinControl>());
        child->SetName(name);
        child->setting = setting;
        child->controlKey = key;
        // A made-up address, different for each key, such as 0x1003 for key 3. It is there to be
        // compared, not followed.
        child->element = reinterpret_cast<CPrgElement*>(0x1000 + key);
        return child;
    }
    // Every field both forms keep, with the keys' low 32 bits, down the tree.
    void ExpectSameTree(const CAndroidWinControl& read, const CAndroidWinControl& written, const CAndroidWinLayout* layout,
                        const CAndroidWinControl* parent) {
        // The traces add up through the recursion, so a failure shows the names from the root down
        // to the control.
        SCOPED_TRACE(Utf8(written.name));
        EXPECT_EQ(read.flags, written.flags);
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.nameHash, written.nameHash);
        // Only the written side is masked, so stray high bits in the key that was read would be
        // noticed.
        EXPECT_EQ(read.controlKey, written.controlKey & 0xFFFFFFFFLL);
        // The pointers are compared: reading must find the very setting object in the loaded
        // array, not an equal copy.
        EXPECT_EQ(read.setting, written.setting);
        EXPECT_EQ(read.layout, layout);
        EXPECT_EQ(read.parent, parent);
        const CTableStore* a = read.values.GetStore();
        const CTableStore* b = written.values.GetStore();
        // The loop uses one index for both tables, so unequal counts must end the comparison of
        // this control first.
        ASSERT_EQ(a->GetCount(), b->GetCount());
        for (std::int64_t i = 0; i < a->GetCount(); ++i) {
            EXPECT_EQ(std::u16string(a->GetKeyAt(i)), b->GetKeyAt(i));
            EXPECT_EQ(std::u16string(a->GetValueAt(i)), b->GetValueAt(i));
        }
        // The same holds for the children, which are compared in pairs by position.
        ASSERT_EQ(read.children.size(), written.children.size());
        for (std::size_t i = 0; i < read.children.size(); ++i)
            ExpectSameTree(*read.children[i], *written.children[i], layout, &read);
    }

    CAndroidWinLayout window;
};

TEST_F(AndroidControlSettingsRecords, TheSaveRecordRoundTrips) {
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    ASSERT_TRUE(window.WriteRecord(out));
    CAndroidWinLayout read;
    // The layout pointer is set before reading so that the children can be given it.
    read.layout = &read;
    // A child from earlier use. The comparison of child counts below fails if reading adds to the
    // old children and does not replace them.
    read.AddChild(std::make_unique<CAndroidWinControl>())->SetName(u"旧的");
    CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
    CWString error;
    ASSERT_TRUE(read.ReadRecord(in, settings, &error)) << Utf8(error.GetText());
    // The reader must use up exactly what the writer made, or anything stored after the record
    // would be read from the wrong place.
    EXPECT_EQ(in.GetRemainingBytes(), 0);
    ExpectSameTree(read, window, &read, nullptr);
    EXPECT_EQ(read.element, nullptr);  // elements are the designer's to find again
    EXPECT_EQ(read.children[0]->otherAttributes, window.children[0]->otherAttributes);
    EXPECT_EQ(read.children[1]->children[0]->controlKey, 0xFFFFFFFFLL);

    // A class the reading designer has not loaded fails with its name.
    CAutoDestroyWinControlSettingArray none;
    // The first stream stands at its end, so the same bytes need a new one.
    CMemoryInputStream again(bytes.GetData(), bytes.GetSize());
    CWString missing;
    // No settings are loaded in this array, so the root's class is the first that cannot be found,
    // and the message gives its full name with the package.
    EXPECT_FALSE(read.ReadRecord(again, none, &missing));
    EXPECT_EQ(Utf8(missing.GetText()),
              "\r\n错误: 未找到所指定的窗口组件类\"quarr.系统.线性布局\",请确认当前程序是否加入了相关界面模块.");
}

TEST_F(AndroidControlSettingsRecords, TheInProcessRecordKeepsElementsAndSettings) {
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    ASSERT_TRUE(window.WriteMemoryRecord(out));
    CAndroidWinLayout owner;
    // Read into a plain control and not a layout, so the layout pointer expected in the tree is
    // the owner passed to the reader.
    CAndroidWinControl read;
    CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
    ASSERT_TRUE(read.ReadMemoryRecord(in, &owner));
    ExpectSameTree(read, window, &owner, nullptr);
    // The element pointers come back as they were, which makes sense only within one process; the
    // save record above returns null for them.
    EXPECT_EQ(read.children[1]->children[0]->element, window.children[1]->children[0]->element);
    // The other attributes are carried by the save form only.
    EXPECT_TRUE(read.children[0]->otherAttributes.empty());
}

TEST_F(AndroidControlSettingsRecords, AClassOutsideAPackageCannotBeWritten) {
    // The program text has no package line. The save record names a class by its full name, which
    // this class lacks.
    CPrgDocData* loose = project.Add(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n类 散类 <公开>\r\n{\r\n}\r\n", u"demo\\loose.tsq");
    ASSERT_NE(loose, nullptr);
    CWinControlSetting setting;
    setting.classElement = FindTopClass(loose, u"散类");
    ASSERT_NE(setting.classElement, nullptr);
    // The setting is placed on the innermost control, so the failure has to travel up through the
    // frame to the window's own call.
    window.children[1]->children[0]->setting = &setting;
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    EXPECT_FALSE(window.WriteRecord(out));
}

TEST_F(AndroidControlSettingsRecords, EveryCutOfARecordIsRefused) {
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    ASSERT_TRUE(window.WriteRecord(out));
    // Each length short of the whole record is tried, from 0 bytes up, so a cut falls inside every
    // field and between all of them. The full length is covered by the round trip.
    for (std::int64_t length = 0; length < bytes.GetSize(); ++length) {
        CAndroidWinControl read;
        CMemoryInputStream in(bytes.GetData(), length);
        CWString error;
        EXPECT_FALSE(read.ReadRecord(in, settings, &error)) << length;
        // The stream has to hold an error as well, so a caller that looks only at the stream
        // notices the cut.
        EXPECT_NE(in.GetErrorCode(), kStreamOk) << length;
    }
}

// A save record of one control without a class, its fields given as they are to be stored.
struct RawRecord {
    // The stated length is separate from the units really stored, so a record can claim more,
    // fewer or an odd number of bytes.
    std::int32_t nameBytes = 0;
    std::vector<char16_t> name;
    // 1 stands for a control without a class, so these records can be read with no settings
    // loaded.
    std::int32_t classForm = 1;
    std::int32_t otherCount = 0;
    std::int32_t childCount = 0;

    // Writes the fields in the order the reader takes them. Children are not written here: a
    // caller that states a child count appends their records itself.
    void AppendTo(CMemoryOutputStream& out) const {
        out.WriteInt32(0);
        out.WriteInt32(nameBytes);
        out.Write(name.data(), static_cast<std::int64_t>(name.size() * 2));
        out.WriteUInt32(0);
        // The control's key, which the accepted case checks after reading.
        out.WriteUInt32(7);
        out.WriteInt32(classForm);
        out.WriteInt32(0);  // no value names
        out.WriteInt32(0);  // no values
        out.WriteInt32(otherCount);
        // At most four empty texts are written, so a record claiming 0x7FFFFFFF attributes stays
        // small and the count is simply untrue.
        for (std::int32_t i = 0; i < otherCount && i < 4; ++i) out.WriteInt32(0);
        out.WriteInt32(childCount);
    }
};

TEST(AndroidControlSettingsHostileRecords, CountsAndTextsAreCheckedBeforeUse) {
    // The accepted name is a, b and a zero unit: three units, 6 bytes. 0x7FFFFFFE is even, so it
    // can fail only against the bytes that remain. One other attribute is refused because names
    // and values come in pairs.
    struct Case {
        const char* what;
        RawRecord record;
        bool accepted;
    } cases[] = {
        {"a well-formed record", {6, {u'a', u'b', 0}}, true},
        {"an odd text length", {5, {u'a', u'b', 0}}, false},
        {"a text without its zero unit", {4, {u'a', u'b'}}, false},
        {"a text longer than what remains", {0x7FFFFFFE, {u'a', 0}}, false},
        {"a negative text length", {-2, {}}, false},
        {"a class form that is neither 0 nor 1", {0, {}, 2}, false},
        {"more other attributes than bytes", {0, {}, 1, 0x7FFFFFFF}, false},
        {"a name without its value", {0, {}, 1, 1}, false},
        {"more children than bytes", {0, {}, 1, 0, 0x7FFFFFFF}, false},
        {"a negative child count", {0, {}, 1, 0, -1}, false},
    };
    CAutoDestroyWinControlSettingArray settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMMem bytes;
        CMemoryOutputStream out(bytes);
        c.record.AppendTo(out);
        CAndroidWinControl read;
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
        CWString error;
        EXPECT_EQ(read.ReadRecord(in, settings, &error), c.accepted);
        // Every refusal must leave an error in the stream, and the accepted record must leave
        // none.
        EXPECT_EQ(in.GetErrorCode() == kStreamOk, c.accepted);
        // The claimed child counts must not lead to a single child being made.
        EXPECT_TRUE(read.children.empty());
        if (c.accepted) {
            EXPECT_EQ(Utf8(read.name), "ab");
            EXPECT_EQ(read.controlKey, 7);
        }
    }
}

TEST(AndroidControlSettingsHostileRecords, NestingPastTheModelsLimitFailsWithItsMessage) {
    CAutoDestroyWinControlSettingArray settings;
    // One depth exactly at the limit and one just past it, so an error of one level in either
    // direction is caught.
    for (const int levels : {kMaxNestingDepth, kMaxNestingDepth + 1}) {
        CMMem bytes;
        CMemoryOutputStream out(bytes);
        for (int level = 1; level <= levels; ++level) {
            RawRecord record;
            // Each record states one child and the last states none. As a child's record directly
            // follows its parent's, appending them one after another makes a single chain.
            record.childCount = level < levels ? 1 : 0;
            record.AppendTo(out);
        }
        CAndroidWinControl read;
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
        CWString error;
        const bool deepest = levels > kMaxNestingDepth;
        EXPECT_EQ(read.ReadRecord(in, settings, &error), !deepest) << levels;
        // A successful read leaves the error text empty.
        EXPECT_EQ(Utf8(error.GetText()), deepest ? "布局嵌套层次超出了所允许的最大值1024" : "");
        int depth = 1;
        for (const CAndroidWinControl* c = &read; !c->children.empty(); c = c->children[0].get()) ++depth;
        // When the read is refused, the tree holds the levels up to the limit: the control one
        // level too deep is not added.
        EXPECT_EQ(depth, deepest ? kMaxNestingDepth : levels);
        // Only the accepted tree goes on to the writer's half of the test.
        if (deepest) continue;
        // The writer makes no record the reader refuses: one level more is not written.
        CMMem again;
        CMemoryOutputStream rewrite(again);
        EXPECT_TRUE(read.WriteRecord(rewrite));
        CAndroidWinControl* last = &read;
        while (!last->children.empty()) last = last->children[0].get();
        // The chain was exactly at the limit, so this child takes it one level past.
        last->AddChild(std::make_unique<CAndroidWinControl>());
        // The second stream shares the buffer with the first; that does not matter, since only the
        // writer's answer is checked.
        CMemoryOutputStream deeper(again);
        EXPECT_FALSE(read.WriteRecord(deeper));
    }
}

}  // namespace
