// The referenced marks of a compile: a declaration is marked when an element left in the program refers to
// it, from a statement of a method body, from a statement's block, from another document's body and from a
// document kept out of the compile only when that one is compiled too; what only the body of an event
// definition (which the compile empties) or nothing refers to stays unmarked. The constants are texts,
// which the statement pass does not turn into literals (that marks them on its own).
#include <gtest/gtest.h>

#include <string>

#include "base/prg_element_kind.h"
#include "compiler/tests/test_back_end.h"
#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

const char16_t kTools[] =
    uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 标记.甲

类 工具 <公开>
{
    常量 语句用 <类型 = 文本型 值 = "a">
    常量 事件用 <类型 = 文本型 值 = "b">
    常量 未用 <类型 = 文本型 值 = "c">
    常量 他处用 <公开 类型 = 文本型 值 = "d">
    常量 除外用 <公开 类型 = 文本型 值 = "e">
    变量 字段 <类型 = 文本型>

    方法 做 <公开>
    参数 n <类型 = 整数>
    {
        常量 块内用 <类型 = 文本型 值 = "f">
        常量 局部未用 <类型 = 文本型 值 = "g">
        变量 t <类型 = 文本型>
        t = 语句用
        如果 (n > 1)
        {
            t = 块内用
        }
    }

    方法 按下 <公开 定义事件 类型 = 整数>
    {
        字段 = 事件用
    }
}
)";

// A document whose one method reads the constant of the tools class.
std::u16string User(const char16_t* package, const char16_t* constant) {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 " + std::u16string(package) +
           u"\n\n类 用户 <公开>\n{\n    方法 取 <公开>\n    {\n        变量 t <类型 = 文本型>\n"
           u"        t = 标记.甲.工具." +
           constant + u"\n    }\n}\n";
}

const CPrgElement* FindConstant(const CPrgElementGroup* group, const std::u16string& name) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
        const CPrgElement* element = group->GetAt(i);
        if (element->GetKind() == kPrgKindConstant && name == element->GetName()) return element;
        for (int which = 0; which < 2; ++which)
            if (const CPrgElement* found = FindConstant(element->GetChildGroupIfAny(which), name))
                return found;
    }
    return nullptr;
}

bool IsReferenced(const CPrgElement* constant) {
    const CPrgElementCompilingData* data = constant->GetCompilingData();
    return data && (data->flags2 & PECD2_REFERENCED);
}

TEST(ReferencedMarks, EveryReferenceLeftInTheProgramMarksItsDeclaration) {
    const struct {
        const char16_t* constant;
        bool withExcluded;  // marked when the document kept out of the compile is compiled too
        bool withoutExcluded;
    } rows[] = {
        {u"语句用", true, true},      // a statement of a method body
        {u"块内用", true, true},      // a local, from the block of a statement
        {u"他处用", true, true},      // a chain in another document's body
        {u"除外用", true, false},     // only the document kept out of the compile refers to it
        {u"事件用", false, false},    // only the emptied body of an event definition
        {u"未用", false, false},      // nothing refers to it
        {u"局部未用", false, false},  // a local nothing refers to
    };
    // A line of target code in a body leaves the marking of every body to the referenced-marks walk.
    const std::u16string local = u"        变量 t <类型 = 文本型>\n";
    std::u16string withTargetLine = kTools;
    withTargetLine.insert(withTargetLine.find(local) + local.size(), u"        @ int targetLine = 0;\n");
    for (const bool targetLine : {false, true}) {
        for (const bool includeExcluded : {true, false}) {
            SCOPED_TRACE(targetLine ? "a line of target code" : "no line of target code");
            SCOPED_TRACE(includeExcluded ? "with the excluded document" : "without the excluded document");
            CTestProject project;
            CPrgDocData* tools =
                project.LoadDocumentText(targetLine ? withTargetLine : kTools, u"标记\\甲.tsq");
            project.LoadDocumentText(User(u"标记.乙", u"他处用"), u"标记\\乙.tsq");
            project.LoadDocumentText(User(u"标记.丙", u"除外用"), u"标记\\丙.tsq")
                ->AddFlags(PRG_DOC_FLAG_NOT_COMPILED);
            project.KeepUnused();  // nothing is pruned, so that every constant can be looked at
            ASSERT_TRUE(project.Compile(includeExcluded));
            EXPECT_EQ(project.context.embeddedCodeLinesMade > 0, targetLine);
            for (const auto& row : rows) {
                SCOPED_TRACE(std::string("row ") + std::to_string(&row - rows));
                const CPrgElement* constant = FindConstant(&tools->GetTopGroup(), row.constant);
                ASSERT_NE(constant, nullptr);
                EXPECT_EQ(IsReferenced(constant), includeExcluded ? row.withExcluded : row.withoutExcluded);
            }
        }
    }
}

}  // namespace
