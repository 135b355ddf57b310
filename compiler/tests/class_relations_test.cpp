// Tests of base-class resolution (basic types, constant classes on either side, sealed bases, the
// default base class) and of finding, checking and naming constructors and destructors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/attr_words.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

using Texts = std::vector<std::u16string>;

// Supplies one document whose top group takes the classes of a test, and reads the reported
// messages back as plain texts, so that a test can compare both their wording and their order.
class ClassRelationsTest : public testing::Test {
protected:
    ClassRelationsTest() { top = &project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup(); }

    // The base class is written as the value text of the class element. With a null base nothing
    // is written, which is the case where the default base class comes in.
    CPrgElement* AddClass(const WCHAR* name, const WCHAR* base = nullptr) {
        CPrgElement* cls = AddElement(top, kPrgKindClass, name);
        if (base) cls->SetValueText(base);
        return cls;
    }

    Texts MessageTexts() const {
        Texts texts;
        for (const RecordedMessage& m : project.helper.messages) texts.push_back(m.text);
        return texts;
    }

    CTestProject project;
    CPrgElementGroup* top;
};

TEST_F(ClassRelationsTest, BaseClassRules) {
    CPrgElement* root = AddClass(u"根");
    // Set before any class is resolved: a class without a written base, such as 甲, gets this one.
    // A constant class such as 乙 gets none.
    project.context.defaultBaseClass = root;
    CPrgElement* plain = AddClass(u"普通");
    CPrgElement* colour = AddClass(u"颜色");
    colour->AddAttribute(kAttrNameConstantClass.text, u"整数");
    CPrgElement* shade = AddClass(u"色调");
    // Its basic type differs from the 整数 that the loop gives to each constant class, so 庚 is
    // refused here, while 辛 matches 颜色 and is accepted.
    shade->AddAttribute(kAttrNameConstantClass.text, u"文本型");
    CPrgElement* sealed = AddClass(u"封闭");
    sealed->AddAttribute(u"@禁止继承", u"真");
    const struct {
        const char16_t* name;
        const char16_t* base;  // null: none written
        bool constant;
        const CPrgElement* expected;
        const char16_t* message;  // null: none
    } cases[] = {
        {u"甲", nullptr, false, root, nullptr},
        {u"乙", nullptr, true, nullptr, nullptr},
        {u"丙", u"普通", false, plain, nullptr},
        {u"丁", u"整数", false, nullptr, u"为类\"丁\"所定义的基础类名称\"整数\"无效"},
        {u"戊", u"颜色", false, nullptr, u"常量类\"颜色\"不能作为非常量类的基础类"},
        {u"己", u"普通", true, nullptr, u"常量类\"己\"的基础类\"普通\"不为常量类"},
        {u"庚", u"色调", true, nullptr, u"常量类\"庚\"与其基础常量类\"色调\"所对应的基本数据类型不一致"},
        {u"辛", u"颜色", true, colour, nullptr},
        {u"壬", u"封闭", false, nullptr, u"类\"封闭\"被设置为不允许作为其它类的基础类"},
    };
    for (const auto& c : cases) {
        // Cleared each round so that the comparison below sees this case's messages alone; the
        // classes themselves stay in the document.
        project.helper.messages.clear();
        CPrgElement* cls = AddClass(c.name, c.base);
        if (c.constant) cls->AddAttribute(kAttrNameConstantClass.text, u"整数");
        EXPECT_EQ(project.context.ResolveBaseClass(cls, true), c.expected) << std::u16string(c.name).size();
        EXPECT_EQ(MessageTexts(), c.message ? Texts{c.message} : Texts{});
    }
    // The default base class has no base written either, and must not become its own base.
    EXPECT_EQ(project.context.ResolveBaseClass(root, true), nullptr);
}

// The same sealed base is refused for 壬 above. Here both classes carry the alias attribute, and
// the base is returned without a message.
TEST_F(ClassRelationsTest, ASealedBaseMayBeAliasedByAnAlias) {
    CPrgElement* sealed = AddClass(u"封闭");
    sealed->AddAttribute(u"@禁止继承", u"真");
    sealed->AddAttribute(kAttrNameAlias.text, u"\"base_t\"");
    CPrgElement* alias = AddClass(u"别名", u"封闭");
    alias->AddAttribute(kAttrNameAlias.text, u"\"derived_t\"");
    EXPECT_EQ(project.context.ResolveBaseClass(alias, true), sealed);
    EXPECT_TRUE(project.helper.messages.empty());
}

TEST_F(ClassRelationsTest, ConstructorAndDestructorAreCheckedAndNamed) {
    CPrgElement* cls = AddClass(u"甲");
    // The first two candidates are invalid, one for its return type and one for its parameter.
    // They are reported and passed over, and the search still reaches the valid method after them.
    AddChild(cls, 1, kPrgKindMethod, u"类_初始化", u"整数");
    CPrgElement* withParameter = AddChild(cls, 1, kPrgKindMethod, u"类_初始化");
    AddChild(withParameter, 0, kPrgKindVariable, u"参数", u"整数");
    CPrgElement* constructor = AddChild(cls, 1, kPrgKindMethod, u"类_初始化");
    AddChild(cls, 1, kPrgKindMethod, u"类_初始化");  // a later valid one: the first is taken
    CPrgElement* embedded = AddChild(cls, 1, kPrgKindMethod, u"类_清理");
    embedded->AddAttribute(kAttrNameInlineMethod.text, u"真");
    CPrgElement* destructor = AddChild(cls, 1, kPrgKindMethod, u"类_清理");
    // Left unset on purpose of the check: the call has to write both pointers.
    CPrgElement *foundConstructor, *foundDestructor;
    project.context.FindConstructorAndDestructor(cls, &foundConstructor, &foundDestructor, true);
    EXPECT_EQ(foundConstructor, constructor);
    EXPECT_EQ(foundDestructor, destructor);
    // The messages come in the reverse of the order in which the methods were added: the embedded
    // cleanup method, then the one with a parameter, then the one with a return type. A change in
    // the direction of the search would show here.
    EXPECT_EQ(MessageTexts(), (Texts{u"类\"甲\"的初始化/清理方法\"类_清理\"不能为嵌入式方法",
                                     u"类\"甲\"的初始化或清理方法\"类_初始化\"不能定义参数",
                                     u"类\"甲\"的初始化/清理方法\"类_初始化\"不能定义返回值"}));
    // Renames the elements themselves, so it runs after the search by name above. The new name is
    // the class name, an underscore and the old name: 甲 and 类_初始化 give 甲_类_初始化.
    project.context.NameConstructorAndDestructor(cls);
    EXPECT_EQ(std::u16string(constructor->GetName()), u"甲_类_初始化");
    EXPECT_EQ(std::u16string(destructor->GetName()), u"甲_类_清理");
}

}  // namespace
