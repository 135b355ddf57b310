// The descriptions of names in the editor window: the hover tip of the name under the pointer and the
// caret information of the caret line's element and the name at the caret, a parameter line telling
// which parameter it supplies.
#include <gtest/gtest.h>

#include "editor/tests/window/project_view_fixture.h"
#include "model/prg_element_group.h"

namespace {

constexpr WCHAR kNameProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.描述\n\n"
    u"类 长 <公开>\n{\n"
    u"    方法 画 <公开>\n    {\n        参数 宽 <类型 = 整数>\n        参数 色 <类型 = 文本型>\n    }\n"
    u"    方法 m <公开>\n    {\n        变量 中国 为 整数\n        和 = 中国\n        画 (1, 2)\n    }\n"
    u"}\n";

class EditorNameTips : public ProjectViewFixture {
protected:
    void SetUp() override {
        ProjectViewFixture::SetUp();
        OpenProgram(kNameProgram, u"\\工程\\描述.q");
        CPrgElementGroup* body = Element(u"m", kPrgKindMethod)->GetChildGroup(1);
        assignment = body->GetAt(1);
        call = body->GetAt(2);
        for (CPrgElement* statement : {assignment, call}) ASSERT_EQ(statement->ReparseStatement(), 0);
        call->SetEditFlags(0);  // its arguments as parameter lines
        document->GetData().RenumberLines();
        view->RefreshView(0, false);
        host.focus = true;
    }
    // The caret information shown for the caret at the character of the element's row.
    std::u16string CaretInformation(const CPrgElement& element, std::int64_t character) {
        view->MoveCaretTo(element.GetDisplayRow(), 0, character, false, false, 0, true, -1);
        owner.statusTips.clear();
        view->ShowCaretElementStatus(element.GetDisplayRow());
        return owner.statusTips.empty() ? u"<none>" : owner.statusTips.back();
    }

    CPrgElement* assignment = nullptr;
    CPrgElement* call = nullptr;
};

}  // namespace

TEST_F(EditorNameTips, HoverDescribesTheNameUnderThePointer) {
    NECaretPlacement at;
    ASSERT_TRUE(view->ComputeCaretPosition(assignment->GetDisplayRow(), 0, 5, 0, 0, at));  // inside 中国
    CWString text;
    std::int32_t offset = 0;
    ASSERT_EQ(view->OnTipQuery(at.x - 2, at.y, text, offset), 1);
    EXPECT_EQ(std::u16string(text.GetText()), u"<@p@>[局部变量] 整数 <@c=highlight@>中国<@/c@><@/p@>");
    EXPECT_GT(offset, 0);
}

TEST_F(EditorNameTips, CaretInformationOfNamesAndParameterLines) {
    EXPECT_EQ(CaretInformation(*assignment, 5), u"    [局部变量] <整数> 中国");
    // The second parameter line supplies 色; the number at the caret names nothing.
    EXPECT_EQ(CaretInformation(*call->GetGroup0ElementAt(1), 1),
              u"    参数所处方法: 长.画\r\n    参数名称为\"色\", 类型为\"文本型\".\r\n\r\n");
    // A declaration describes itself.
    EXPECT_EQ(CaretInformation(*Element(u"中国", kPrgKindVariable), 0), u"    [局部变量] <整数> 中国");
}
