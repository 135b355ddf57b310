// Tests of template instantiation on cases a golden program cannot reach: the limit of 65535 copies in
// one document, the ids copies take, and the native-name substitution of "@别名" texts.
#include <gtest/gtest.h>

#include <string>

#include "compiler/template_copy.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// The tests call single functions of the instantiation without compiling the project, so the
// constructor attaches by hand the compiling data those functions read.
class TemplateClassTest : public testing::Test {
protected:
    TemplateClassTest() {
        top = &project.NewDocument(u"示例.模板", u"t.tsq")->GetTopGroup();
        templateBase = AddElement(top, kPrgKindClass, u"栈");
        AddChild(templateBase, 1, kPrgKindVariable, u"顶", u"模板类型1");
        DataOf(templateBase)->flags |= PECD_TEMPLATE_BASE;
        plain = AddElement(top, kPrgKindClass, u"普通");
        implementation = AddElement(top, kPrgKindClass, u"整数栈");
        // The value text of a class names its base class; for an implementation class that is the
        // template base.
        implementation->SetValueText(u"栈");
        implementation->AddAttribute(u"@模板实现类", u"\"整数\"");
        for (CPrgElement* cls : {templateBase, plain, implementation})
            DataOf(cls)->MakeDeclaration().aliasCategory = 0;
    }

    // Entry i stands for 模板类型 i + 1. The entries are stored as raw bytes one after another, and
    // the old list is freed first so that a second call replaces it instead of adding to it.
    void SetReplacements(std::initializer_list<TEMPLATE_REPLACEMENT> entries) {
        CMMem& list = DataOf(implementation)->MakeExtension().replacementTypes;
        list.Free();
        for (const TEMPLATE_REPLACEMENT& entry : entries) list.Append(&entry, sizeof entry);
    }

    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement *templateBase, *plain, *implementation;
};

// The counter holds the number the next copy will take. 65535 is still given out and moves it to
// 65536; from there the instantiation is refused with one message, copies no members and leaves
// the counter alone.
TEST_F(TemplateClassTest, CopyNumbersRunTo65535InOneDocument) {
    struct Row {
        std::uint64_t counter;
        std::int64_t members;
        std::uint64_t counterAfter;
        std::size_t messages;
    };
    const Row rows[] = {{65535, 1, 65536, 0}, {65536, 0, 65536, 1}};
    for (const Row& row : rows) {
        // Both rows use the same class, so the member copied by the first has to go before the
        // second can expect none.
        if (CPrgElementGroup* members = implementation->GetChildGroupIfAny(1))
            members->RemoveElements(0, members->GetCount());
        implementation->SetValueText(u"栈");  // the last run gave it the template base's base class
        project.helper.messages.clear();
        // The function advances the counter through a pointer, so it works on a variable and the
        // row keeps its start value.
        std::uint64_t counter = row.counter;
        project.context.InstantiateTemplateClass(implementation, DataOf(implementation), &counter);
        EXPECT_EQ(implementation->GetChildGroupCount(1), row.members) << row.counter;
        EXPECT_EQ(counter, row.counterAfter);
        ASSERT_EQ(project.helper.messages.size(), row.messages);
        if (row.messages)
            EXPECT_EQ(project.helper.messages[0].text,
                      u"当前文档内所使用模板实现类数目过多,不能超过65535个.");
        else
            EXPECT_EQ(implementation->GetChildGroup(1)->GetAt(0)->GetId() >> 48, row.counter);
    }
}

// The copy number fills the upper 16 bits of the id, which is where the limit of 65535 comes from.
TEST_F(TemplateClassTest, ACopyTakesTheCopyNumberOverTheLow48BitsOfItsSource) {
    struct Row {
        std::uint64_t copyNumber;
        std::uint64_t sourceId;
        std::uint64_t id;
    };
    // In the second row the source id already carries 0xABCD in its upper bits; they are replaced,
    // not combined, and just the 7 below them is kept.
    const Row rows[] = {{1, 5, 0x1000000000005}, {0xFFFF, 0xABCD000000000007, 0xFFFF000000000007}};
    for (const Row& row : rows) {
        // The callback finds its copy number in this context, which is handed over as an untyped
        // pointer.
        TEMPLATE_COPY_CONTEXT copy{&project.context, implementation, templateBase, row.copyNumber};
        std::uint64_t id = 0;
        EXPECT_TRUE(TemplateCopyCallback(nullptr, row.sourceId, &id, &copy));
        EXPECT_EQ(id, row.id);
    }
}

TEST_F(TemplateClassTest, NativeNamesTakeTheReplacementTypesAndNamePlaceholders) {
    // Three kinds of replacement: a basic type with a native name (3 gives int32), a class, and a
    // basic type without a native name.
    SetReplacements({{3, nullptr}, {-1, plain}, {12, nullptr}});
    struct Row {
        const WCHAR* text;
        bool replaced;
        const char16_t* out;
        std::int64_t classes;
        std::size_t messages;
    };
    // A class cannot be written out yet, so a placeholder goes into the text and the class into
    // the list; the template's own name 栈 is treated the same way. When nothing is replaced the
    // result is false and the output empty, so a caller has to keep the original text. 模板类型4 lies
    // past the three entries and still counts as replaced, with two messages.
    const Row rows[] = {
        {u"vector<模板类型1>", true, u"vector<int32>", 0, 0},
        {u"ptr<@dt<模板类型2>>", true, u"ptr<@<-=!n!=->>", 1, 0},
        {u"@dt<模板类型2, n>*", true, u"@<-=!n!=->@<-=!op!=->n*", 1, 0},
        {u"栈*", true, u"@<-=!n!=->*", 1, 0},
        {u"plain_t", false, u"", 0, 0},
        {u"模板类型4", true, u"int32", 0, 2},  // no replacement: 386 and 387, 整数 stands in
        {u"模板类型3", false, u"", 0, 1},      // the target has no native name: 323
    };
    for (const Row& row : rows) {
        // The number of messages is compared exactly, so those of the previous row must be gone.
        project.helper.messages.clear();
        CMPtrArray classes;
        CWString out;
        EXPECT_EQ(project.context.SubstituteNativeNames(row.text, implementation, templateBase, classes, out),
                  row.replaced)
            << std::u16string(row.text).size();
        EXPECT_EQ(std::u16string(out.GetText()), row.out);
        EXPECT_EQ(classes.GetCount(), row.classes);
        EXPECT_EQ(project.helper.messages.size(), row.messages);
    }
}

}  // namespace
