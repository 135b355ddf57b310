// The external designer: the class or base class naming it, the command's state and caption, the
// library's trust question, its load messages, and the design content and generated members written
// back as one undo step.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/defs.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/editing/ne_external_designer.h"
#include "editor/library_trust.h"
#include "editor/tests/window/project_view_fixture.h"
#include "model/literal_text.h"
#include "model/prg_attribute.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/function_processor.h"
#include "port/library.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/message_box.h"

namespace {

// 窗 derives from 基, so a designer declared on either can serve it. Of its two generated variables,
// 旧 carries the mark 标记 that Declare writes and 别人的 carries another, which lets the tests see
// which one a run replaces.
constexpr const char16_t* kProgram =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.设计\n\n"
    u"类 基 <公开>\n{\n}\n\n"
    u"类 窗 <公开 基础类 = 基>\n{\n"
    u"    变量 旧 <公开 类型 = 整数 @自动生成 = \"标记\">\n"
    u"    变量 别人的 <公开 类型 = 整数 @自动生成 = \"另一个\">\n"
    u"    方法 显示\n    {\n        旧 = 1\n    }\n"
    u"}\n";

// The returned pointer may lie in out, so the text is copied into the result before out is
// destroyed.
std::u16string Quoted(const std::u16string& text) {
    CWString out;
    return QuoteTextLiteral(text.c_str(), out);
}

// Each test declares a designer on a class, puts the caret on 窗 and runs command 37, then compares
// the source text, the members or the boxes shown. The message box answerer stands in for the
// user.
class EditorDesigner : public ProjectViewFixture {
protected:
    void SetUp() override {
        ProjectViewFixture::SetUp();
        // The answers outlive a single test, so they are forgotten here and again in TearDown;
        // otherwise a Yes given in one test could silence the question in another.
        ForgetLibraryTrustAnswers();
        std::filesystem::create_directories(scratch.OsFile("project"));
        std::filesystem::create_directories(scratch.OsFile("plugins/lib"));
        // The same library goes to two places: below the plug-in folder, where it loads without a
        // question, and beside the document, where it does not.
        std::filesystem::copy_file(QUARR_DESIGNER_LIBRARY, scratch.OsFile("plugins/lib/designer.so"));
        std::filesystem::copy_file(QUARR_DESIGNER_LIBRARY, scratch.OsFile("project/designer.so"));
        plugin.plugins = scratch.File("plugins") + u"\\";
        OpenProgram(kProgram, scratch.File("project") + u"\\示例.q");
        document->GetData().SetFileFolder((scratch.File("project") + u"\\").c_str());
        base = Element(u"基", kPrgKindClass);
        window = Element(u"窗", kPrgKindClass);
        // The answerer captures this fixture, so TearDown removes it before anything else. Boxes
        // are recorded in the order shown.
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            shownBoxes.emplace_back(text);
            return answer;
        });
    }
    // The view goes before the libraries are unloaded, so no editor window is left that could
    // still call into one.
    void TearDown() override {
        SetMessageBoxAnswerer(nullptr);
        view.reset();
        NEPlugin().GetLoadedLibraries().UnloadAll();
        ForgetLibraryTrustAnswers();
        ProjectViewFixture::TearDown();
    }
    // "@设计器" on the class: the library (relative to the document's folder unless absolute) and
    // the user parameter.
    void Declare(CPrgElement& cls, const std::u16string& library, int userParam, const std::u16string& extra = u"") {
        // The parameter is written as a single character, so it must lie between 0 and 9; 3
        // becomes "user_param = 3". Lines in extra follow the table and must bring their own line
        // ends.
        const std::u16string table = u"name = 测试设计器\ndll_file_name.x64 = " + Quoted(library) +
                                     u"\nuser_param = " + std::u16string(1, u'0' + userParam) +
                                     u"\nauto_generate_mark = 标记\n" + extra;
        // The path was already quoted inside the table and the whole table is quoted again here,
        // so the path's own quotes are escaped within the outer literal.
        cls.AddAttribute(u"@设计器", Quoted(table).c_str());
    }
    // Adding or removing attributes can change the rows, so they are numbered and the view
    // refreshed before the class's first row is looked up.
    void CaretOn(CPrgElement& e) {
        document->GetData().RenumberLines();
        view->RefreshView(0, false);
        view->MoveCaretTo(GetFirstDataRow(e), 0, 0, false, false, 0, false, -1);
    }
    // With a state to fill, command 37 reports on itself instead of running; Run passes null to
    // carry it out. The state starts zeroed, so a flag the command leaves alone reads as clear.
    CQDocCommandState State() {
        CQDocCommandState state{};
        view->RunEditorCommand(37, &state, 0);
        return state;
    }
    bool Available() { return !(State().flags & kCommandStateDisabled); }
    void Run() { EXPECT_TRUE(view->RunEditorCommand(37, nullptr, 0)); }
    std::u16string Text() {
        CWString out;
        document->GetData().WriteSourceText(out);
        return out.GetText();
    }
    // A missing record gives "(none)", which keeps it apart from empty content, stored as a pair
    // of quotes.
    std::u16string Content(CPrgElement& cls) {
        const CPrgAttribute* record = cls.FindAttribute(u"@设计内容", HashWideText(u"@设计内容"));
        return record ? record->GetValue() : u"(none)";
    }
    // Group 1 holds variables, constants and methods together, so the method 显示 appears in the
    // list and the order of the names counts.
    std::vector<std::u16string> Members() {
        std::vector<std::u16string> names;
        for (std::int64_t i = 0; i < window->GetChildGroupCount(1); ++i)
            names.emplace_back(window->GetChildGroup(1)->GetAt(i)->GetName());
        return names;
    }
    // The recorded call lives inside the loaded library, so it has to be asked of the copy that
    // was run. This reads the one in the plug-in folder; a run of the copy beside the document
    // would not show here.
    std::u16string LastCall() {
        HMODULE module = NEPlugin().GetLoadedLibraries().Use(scratch.File("plugins/lib/designer.so").c_str(), 0);
        auto seen = reinterpret_cast<const char16_t* (*)()>(GetModuleSymbol(module, "last_designer_call"));
        return seen ? seen() : u"";
    }

    ScratchFolder scratch;
    CPrgElement* base = nullptr;
    CPrgElement* window = nullptr;
    std::vector<std::u16string> shownBoxes;
    int answer = 0;  // the button every box answers with
};

}  // namespace

TEST_F(EditorDesigner, TheBaseClassesDesignerWritesContentAndMembersInOneStep) {
    Declare(*base, scratch.File("plugins/lib/designer.so"), 0);
    CaretOn(*window);
    ASSERT_TRUE(Available());
    EXPECT_EQ(State().text.GetText(), std::u16string(u"打开\"测试设计器\"(&D)"));
    const std::u16string before = Text();
    Run();
    EXPECT_TRUE(shownBoxes.empty());  // a plug-in folder's library is trusted
    // The designer is told the class under the caret, not 基 which declares it; nothing follows the
    // bar because 窗 has no content yet.
    EXPECT_EQ(LastCall(), u"窗|");
    EXPECT_EQ(Content(*window), u"\"布局\\\"新\\\"\"");
    EXPECT_TRUE(window->GetAttributeAt(0)->IsValueHidden());
    // The member made with this designer's mark went; the other mark's stays; the new ones take its place.
    EXPECT_EQ(Members(), (std::vector<std::u16string>{u"按钮", u"开", u"别人的", u"显示"}));
    CPrgElement* button = Element(u"按钮", kPrgKindVariable);
    // The record left the type empty, and the variable became 整数.
    EXPECT_EQ(std::u16string(button->GetDataTypeText()), u"整数");
    EXPECT_EQ(std::u16string(button->GetLineText()), u"一个按钮");
    EXPECT_EQ(std::u16string(button->GetAttributeAt(0)->GetValue()), u"\"标记\"");
    EXPECT_EQ(std::u16string(Element(u"开", kPrgKindConstant)->GetValueText()), u"真");
    // The content goes back to the designer the next time.
    Run();
    EXPECT_EQ(LastCall(), u"窗|布局\"新\"");
    // Two runs made two undo steps, so two undos bring back the text from before the first.
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));
    EXPECT_EQ(Text(), before);
}

TEST_F(EditorDesigner, AvailabilityAndTheBaseClassChain) {
    CaretOn(*window);
    EXPECT_FALSE(Available());  // no designer anywhere
    // A cycle in the base classes ends the search.
    base->SetValueText(u"窗");
    EXPECT_FALSE(Available());
    base->SetValueText(u"");
    // The class's own declaration is found first, even when unusable: a bad function name.
    Declare(*base, u"designer.so", 0);
    // A function name may not begin with a digit. 基 still has a usable declaration, so a search
    // that skipped the bad one would report the command as available.
    Declare(*window, u"designer.so", 0, u"func_name = 1bad\n");
    EXPECT_FALSE(Available());
    window->RemoveAttributes(0, window->GetAttributeCount());
    EXPECT_TRUE(Available());
    // The designer found through 基 is still usable; this attribute alone turns the command off.
    window->AddAttribute(u"@禁止创建对象", u"真");
    EXPECT_FALSE(Available());
}

TEST_F(EditorDesigner, EmptyContentAndTheEndOfTheRecords) {
    Declare(*window, scratch.File("plugins/lib/designer.so"), 1);
    CaretOn(*window);
    Run();
    // An empty string from the designer is an answer and is written as content, unlike a null
    // result.
    EXPECT_EQ(Content(*window), u"\"\"");
    window->RemoveAttributes(0, window->GetAttributeCount());
    // The library returns three records here: 真值, 空值 without a value, and 不到. Reading stops at the
    // second, so the third is not made either, while 旧 still goes because of its mark.
    Declare(*window, scratch.File("plugins/lib/designer.so"), 3);
    Run();
    // "true" became 真; the empty logic value ended the records.
    EXPECT_EQ(Members(), (std::vector<std::u16string>{u"真值", u"别人的", u"显示"}));
    EXPECT_EQ(std::u16string(Element(u"真值", kPrgKindConstant)->GetValueText()), u"真");
}

TEST_F(EditorDesigner, AnUntrustedLibraryAsksAndNoChangesNothing) {
    Declare(*window, u"designer.so", 0);  // beside the document, outside the plug-in folders
    CaretOn(*window);
    const std::u16string before = Text();
    answer = wxID_NO;
    Run();
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_NE(shownBoxes[0].find(u"designer.so"), std::u16string::npos);
    EXPECT_EQ(Text(), before);
    // A mark of 0 shows that the refused run left no undo step behind, not even an empty one.
    EXPECT_EQ(document->GetData().GetUndoLog().GetMark(), 0);
}

TEST_F(EditorDesigner, TheTwoLoadMessages) {
    answer = wxID_YES;
    Declare(*window, scratch.File("plugins/lib/missing.so"), 0);
    CaretOn(*window);
    Run();
    window->RemoveAttributes(0, window->GetAttributeCount());
    // This time the file exists and loads, but has no export of that name, which leads to the
    // second message.
    Declare(*window, scratch.File("plugins/lib/designer.so"), 0, u"func_name = nothing_here\n");
    Run();
    const std::u16string missing = ToOsPathText(scratch.File("plugins/lib/missing.so").c_str());
    const std::u16string present = ToOsPathText(scratch.File("plugins/lib/designer.so").c_str());
    // The checks look at the last two boxes, so a trust question shown earlier would not disturb
    // them.
    ASSERT_GE(shownBoxes.size(), 2u);
    EXPECT_EQ(shownBoxes[shownBoxes.size() - 2], u"载入所指定的DLL文件\"" + missing + u"\"失败");
    EXPECT_EQ(shownBoxes.back(), u"在所指定DLL文件\"" + present + u"\"中未找到名称为\"nothing_here\"的输出函数");
}

TEST(EditorDesignerRecords, GeneratedMembersAndUserParameters) {
    // The literal is split before the 2 because "\02" would be read as one octal escape, losing
    // both the terminator and the digit. The first five strings are kind, name, type, value and
    // description.
    static constexpr char16_t kText[] = u"1\0甲\0文本型\0a\"b\0说明\0" u"2\0乙\0\0\0\0\0";
    const std::vector<GeneratedMember> members = ReadGeneratedMembers(kText);
    ASSERT_EQ(members.size(), 1u);  // kind "2" ends the records
    EXPECT_TRUE(members[0].variable);
    // A value of type 文本型 becomes a text literal, so a"b gains outer quotes and an escaped inner
    // one.
    EXPECT_EQ(members[0].value, u"\"a\\\"b\"");
    EXPECT_TRUE(ReadGeneratedMembers(nullptr).empty());
}
