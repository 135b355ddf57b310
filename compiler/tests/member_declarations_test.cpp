// Tests of member declarations on what the golden programs do not show: the type a property method
// reads or writes, and base-class chains that end or loop, each loop reported once.
#include <gtest/gtest.h>

#include <string>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// Compiles small class sets built in memory and then reads what the compiler recorded about their
// declarations. The first test asks for the type of property methods: a getter's own type, or that
// of a setter's value parameter, which in a static setter comes second, after the object. The
// second builds chains of base classes and checks both the messages and the base links left after
// the compile.
TEST(MemberDeclarationTest, APropertyMethodsTypeIsItsOwnOrItsValueParameters) {
    CTestProject project;
    project.KeepUnused();
    CPrgElementGroup* top = &project.NewDocument(u"示例.属性", u"p.tsq")->GetTopGroup();
    CPrgElement* cls = AddElement(top, kPrgKindClass, u"甲");
    CPrgElement* getter = AddChild(cls, 1, kPrgKindMethod, u"读", u"小数");
    getter->SetMethodType(kPrgMethodPropertyGetter);
    CPrgElement* setter = AddChild(cls, 1, kPrgKindMethod, u"写");
    setter->SetMethodType(kPrgMethodPropertySetter);
    AddChild(setter, 0, kPrgKindVariable, u"v", u"文本型");
    CPrgElement* staticSetter = AddChild(cls, 1, kPrgKindMethod, u"静写");
    staticSetter->SetMethodType(kPrgMethodPropertySetter);
    staticSetter->SetModifiers(PRG_MOD_STATIC);
    AddChild(staticSetter, 0, kPrgKindVariable, u"o", u"甲");
    AddChild(staticSetter, 0, kPrgKindVariable, u"v", u"字节");
    // A setter without parameters has no value to take a type from, so null is expected below.
    CPrgElement* plain = AddChild(cls, 1, kPrgKindMethod, u"无参");
    plain->SetMethodType(kPrgMethodPropertySetter);
    project.Compile();
    struct Row {
        const CPrgElement* method;
        int typeId;
    };
    const Row rows[] = {{getter, 7}, {setter, 9}, {staticSetter, 0}};
    for (const Row& row : rows) {
        const CDataTypeRef* type = GetPropertyType(row.method);
        ASSERT_NE(type, nullptr) << std::u16string(row.method->GetName()).size();
        EXPECT_EQ(type->basicTypeId, row.typeId);
    }
    EXPECT_EQ(GetPropertyType(plain), nullptr);
}

TEST(MemberDeclarationTest, EveryBaseClassLoopIsReportedOnceAndCut) {
    CTestProject project;
    project.KeepUnused();
    CPrgElementGroup* top = &project.NewDocument(u"示例.基类", u"c.tsq")->GetTopGroup();
    struct Class {
        const WCHAR* name;
        const WCHAR* base;
    };
    // 甲 → 乙 → 甲 loops; 丙 reaches the loop; 丁 → 戊 ends; 己 names itself.
    const Class classes[] = {{u"甲", u"乙"}, {u"乙", u"甲"},   {u"丙", u"甲"},
                             {u"丁", u"戊"}, {u"戊", nullptr}, {u"己", u"己"}};
    for (const Class& c : classes) {
        CPrgElement* cls = AddElement(top, kPrgKindClass, c.name);
        // The base is given by name only, so a class may name one that is added later; 戊 gets none
        // and ends its chain.
        if (c.base) cls->SetValueText(c.base);
    }
    project.Compile();
    std::vector<std::u16string> texts;
    for (const RecordedMessage& m : project.helper.messages) texts.push_back(m.elementName + u": " + m.text);
    // The whole list is compared, so order counts and an extra message fails the test. 丙 must add
    // none, although it leads into the loop, and 己 has no chain line, being its own base.
    EXPECT_EQ(texts, (std::vector<std::u16string>{
                         u"甲: 类\"甲\"的基础类\"乙\"定义形成了循环死锁定义,后续继承类链具体为:",
                         u"乙:   --> 类\"乙\"的基础类为\"甲\"",
                         u"己: 类\"己\"的基础类\"己\"定义形成了循环死锁定义,后续继承类链具体为:",
                     }));
    // The classes start at position 1 of the top group, so 甲 is 1, 乙 2 and 丙 3. Only the link that
    // closes the loop is cut; 丙 keeps 甲 as its base.
    EXPECT_EQ(top->GetAt(2)->GetCompilingData()->Declaration().baseClass,
              nullptr);  // 乙, the last before the repetition
    EXPECT_EQ(top->GetAt(3)->GetCompilingData()->Declaration().baseClass, top->GetAt(1));
    EXPECT_EQ(top->GetAt(4)->GetCompilingData()->Declaration().baseClass, top->GetAt(5));
}

}  // namespace
