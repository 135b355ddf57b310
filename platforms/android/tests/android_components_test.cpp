// The component class pass over a program compiled with the Android project type's tables: the
// application class, the component lists with only the most derived class of a chain, and the checks
// of window bases and layout configurations; the runtime class tests it rests on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/test_back_end.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/android/android_attribute_table.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/pa_compiler.h"
#include "port/text_codec.h"

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// Replaces the base class's message handling altogether: texts are kept in order and nothing is
// passed on, so repeated messages would show up in the comparisons.
class RecordingAndroidCompiler : public CPACompiler {
public:
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override {
        // The element's name comes first, so a test also checks which class a message was attached
        // to. A message without an element begins with an empty name.
        messages.push_back(Utf8(element ? element->GetName() : u"") + ": " + Utf8(text));
        return 0;
    }
    std::vector<std::string> messages;
};

// Builds an expected entry in the same form as OutputMessage above, from the message table itself,
// so the tests depend on ids and arguments and not on the wording.
template <typename... A>
std::string At(const std::u16string& element, int id, const A&... args) {
    CWString text;
    text.Format(GetAndroidMessageText(id), args...);
    return Utf8(element) + ": " + Utf8(text.GetText());
}

// Every test compiles the same program and then works on its class elements, either asking the
// class tests directly or feeding classes to RegisterComponentClass.
class AndroidComponents : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment must be complete before the text is loaded and compiled, because the
        // attribute names and the runtime names in the program are understood through these
        // tables.
        project.environment.targetLanguage = &AndroidNativeLanguage.language;
        project.environment.targetTraits = 0x1C8;
        project.environment.projectAttributes = AndroidAttributeTable;
        project.environment.conventionNames = &AndroidRuntimeNameTable;
        project.KeepUnused();
        // The first five classes play the runtime classes: they are known by their output names
        // and forbid creating objects. The others build chains on them, such as 窗口, 窗口甲, 窗口乙, and
        // 窗口, 抽象窗口, 窗口丙. 服务甲 is the one class that is not public.
        std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓\r\n\r\n";
        // Name, attributes and whether the class is public.
        const char16_t* classes[][3] = {
            {u"应用", u"@输出名 = \"@AndComApplication\" @禁止创建对象 = 真", u"公开 "},
            {u"窗口", u"@输出名 = \"@AndComActivity\" @禁止创建对象 = 真", u"公开 "},
            {u"服务", u"@输出名 = \"@AndComService\" @禁止创建对象 = 真", u"公开 "},
            {u"接收器", u"@输出名 = \"@AndComBroadcastReceiver\" @禁止创建对象 = 真", u"公开 "},
            {u"视图", u"@输出名 = \"@AndroidView\" @禁止创建对象 = 真", u"公开 "},
            {u"应用甲", u"基础类 = 应用", u"公开 "},
            {u"应用乙", u"基础类 = 应用", u"公开 "},
            {u"应用丙", u"基础类 = 应用甲", u"公开 "},
            {u"窗口甲", u"基础类 = 窗口", u"公开 "},
            {u"窗口乙", u"基础类 = 窗口甲", u"公开 "},
            {u"抽象窗口", u"基础类 = 窗口 @禁止创建对象 = 真", u"公开 "},
            {u"窗口丙", u"基础类 = 抽象窗口", u"公开 "},
            {u"服务甲", u"基础类 = 服务", u""},
            {u"接收器甲", u"基础类 = 接收器", u"公开 "},
            {u"文本框", u"基础类 = 视图", u"公开 "},
            {u"抽象框", u"基础类 = 视图 @禁止创建对象 = 真", u"公开 "},
        };
        for (const auto& c : classes)
            text += std::u16string(u"类 ") + c[0] + u" <" + c[2] + c[1] + u">\r\n{\r\n}\r\n\r\n";
        document = project.LoadDocumentText(text, u"测试\\组件.tsq");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // document without checking it.
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(project.Compile());
    }
    // Looks through top-level elements only. A misspelt name adds a failure and gives null; a
    // fatal assertion cannot be used here because the method returns a value.
    CPrgElement* Class(const std::u16string& name) {
        const CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i)
            if (name == top.GetAt(i)->GetName()) return top.GetAt(i);
        ADD_FAILURE() << Utf8(name);
        return nullptr;
    }
    // Registers the classes in order with a fresh compiler's pass; its messages.
    std::vector<std::string> Register(RecordingAndroidCompiler& compiler, const std::vector<std::u16string>& names) {
        // The result holds everything the compiler has reported so far, so a second call with the
        // same compiler repeats the earlier messages in front of the new ones.
        for (const auto& name : names) compiler.RegisterComponentClass(Class(name));
        return compiler.messages;
    }

    CTestProject project;
    CPrgDocData* document = nullptr;
};

}  // namespace

TEST_F(AndroidComponents, RuntimeClassTestsFollowTheBaseChain) {
    // The index is that of the runtime class reached up the base chain: 窗口丙 gets there through the
    // abstract 抽象窗口. Only windows that allow creating objects pass the window test, while the
    // component test also accepts the creation-forbidden ones.
    const struct {
        const char16_t* name;
        int runtimeIndex;
        bool windowOrLayout, component;
    } cases[] = {
        {u"窗口", kRtAndComActivity, false, true},  // creation-forbidden: no window to create
        {u"窗口乙", kRtAndComActivity, true, true},   {u"窗口丙", kRtAndComActivity, true, true},
        {u"抽象窗口", kRtAndComActivity, false, true}, {u"应用丙", kRtAndComApplication, false, true},
        {u"服务甲", kRtAndComService, false, true},    {u"文本框", kRtAndroidView, false, false},
    };
    for (const auto& c : cases) {
        const CPrgElement* cls = Class(c.name);
        EXPECT_EQ(RuntimeClassIndexOf(cls), c.runtimeIndex) << Utf8(c.name);
        EXPECT_EQ(IsWindowOrLayoutClass(cls), c.windowOrLayout) << Utf8(c.name);
        EXPECT_EQ(IsComponentClass(cls), c.component) << Utf8(c.name);
    }
    EXPECT_TRUE(HasRuntimeClassName(Class(u"窗口"), kRtAndComActivity));
    // This test looks at the class's own output name and not at its bases, so the derived 窗口甲
    // fails it although its index is the same.
    EXPECT_FALSE(HasRuntimeClassName(Class(u"窗口甲"), kRtAndComActivity));
    // An element with no runtime class behind it gives -1.
    EXPECT_EQ(RuntimeClassIndexOf(document->GetTopGroup().GetAt(0)), -1);
}

TEST_F(AndroidComponents, OneApplicationClassTheMostDerived) {
    RecordingAndroidCompiler compiler;
    // Each class here derives from the one before, so each replaces it without a message and 应用丙
    // is left.
    EXPECT_EQ(Register(compiler, {u"应用", u"应用甲", u"应用丙"}), std::vector<std::string>{});
    EXPECT_EQ(compiler.GetApplicationClass(), Class(u"应用丙"));  // derived: replaces silently
    // 应用甲 is a base of the current 应用丙 and passes silently. 应用乙 is unrelated to it, so both rivals
    // are named: the new class as repeated and the registered one as the other.
    const std::vector<std::string> expected = {At(u"应用乙", kPaMsgApplicationClassRepeated, u"应用乙"),
                                               At(u"应用丙", kPaMsgApplicationClassOther, u"应用丙")};
    EXPECT_EQ(Register(compiler, {u"应用甲", u"应用乙"}), expected);
    EXPECT_EQ(compiler.GetApplicationClass(), Class(u"应用丙"));
}

TEST_F(AndroidComponents, ListsKeepTheMostDerivedClassAndWindowBasesAreChecked) {
    // The same chain is registered base first and derived class first, since the final list must
    // not depend on the order.
    RecordingAndroidCompiler forward, backward;
    // A window used as a base class gives 240 (its base forbids creating objects: none); 244 comes
    // once per build while the layout classes are missing.
    EXPECT_EQ(Register(forward, {u"窗口甲", u"窗口乙", u"窗口丙", u"服务甲", u"接收器甲"}),
              (std::vector<std::string>{At(u"窗口甲", kPaMsgLayoutClassesMissing),
                                        At(u"窗口乙", kPaMsgWindowClassAsBase, u"窗口甲")}));
    // Here 窗口乙 comes first and draws both messages. 窗口甲 arrives later, is the base of a registered
    // class and adds neither a message nor an entry.
    EXPECT_EQ(Register(backward, {u"窗口乙", u"窗口甲"}),
              (std::vector<std::string>{At(u"窗口乙", kPaMsgWindowClassAsBase, u"窗口甲"),
                                        At(u"窗口乙", kPaMsgLayoutClassesMissing)}));
    // 窗口甲 was listed until 窗口乙 arrived. 窗口丙 belongs to another branch, so it stays beside 窗口乙.
    EXPECT_EQ(forward.GetComponents(kComponentWindows), (std::vector<CPrgElement*>{Class(u"窗口乙"), Class(u"窗口丙")}));
    EXPECT_EQ(backward.GetComponents(kComponentWindows), std::vector<CPrgElement*>{Class(u"窗口乙")});
    EXPECT_TRUE(forward.IsRegisteredWindow(Class(u"窗口乙")));
    // A base class that has been replaced no longer counts as a registered window.
    EXPECT_FALSE(forward.IsRegisteredWindow(Class(u"窗口甲")));
    EXPECT_EQ(forward.GetComponents(kComponentServices), std::vector<CPrgElement*>{Class(u"服务甲")});
    EXPECT_EQ(forward.GetComponents(kComponentReceivers), std::vector<CPrgElement*>{Class(u"接收器甲")});
    // 服务甲 was declared without 公开, so the flag was set by the registration.
    EXPECT_TRUE(Class(u"服务甲")->IsPublic());  // a component is made public
}

TEST_F(AndroidComponents, LayoutConfigurationsAreChecked) {
    RecordingAndroidCompiler configured;
    // The native class named by a configuration is what counts: one LinearLayout and one
    // FrameLayout satisfy the window check, whichever classes carry them.
    configured.SetLayoutConfiguration(Class(u"视图"), u"LinearLayout");
    configured.SetLayoutConfiguration(Class(u"抽象框"), u"FrameLayout");
    // Both layout classes configured: no 244. A creatable view class needs a configuration of its own.
    EXPECT_EQ(Register(configured, {u"窗口甲", u"文本框", u"抽象框"}),
              std::vector<std::string>{At(u"文本框", kPaMsgControlSettingRequired, u"文本框")});
    // The opposite case: 文本框 has its own configuration and passes, but TextView is neither of the
    // two layouts. The first window reports that, and 窗口丙 does not repeat it.
    RecordingAndroidCompiler ownSetting;
    ownSetting.SetLayoutConfiguration(Class(u"文本框"), u"TextView");
    EXPECT_EQ(Register(ownSetting, {u"文本框", u"窗口甲", u"窗口丙"}),
              std::vector<std::string>{At(u"窗口甲", kPaMsgLayoutClassesMissing)});
}
