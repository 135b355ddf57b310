// Specific content and code fragments: the dialog's seven choices as edits, file paths at the caret,
// and a fragment class copied into the caret's class and method.
#include <gtest/gtest.h>

#include <string>

#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/file_names_form.h"
#include "editor/dialogs/spec_content_form.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/ne_history_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/window/editing_fixture.h"
#include "model/prg_element_group.h"
#include "tests/support/fake_plugin_owner.h"
#include "ui/message_box.h"

namespace {

// The target class has one variable and two methods, so a test can tell an insertion before the
// next method from one after the caret's own method. The fragment names its own class as an array
// type and also a class of the same short name in another package: copying must rename the first
// and leave the second.
constexpr WCHAR kContentProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.内容\n"
    u"\n"
    u"类 目标 {\n"
    u"    变量 甲 为 整数\n"
    u"    方法 做 {\n"
    u"        甲 = 1\n"
    u"    }\n"
    u"    方法 再做 {\n"
    u"        甲 = 2\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 片段类 {\n"
    u"    变量 列 为 片段类[]\n"
    u"\n"
    u"    变量 外 为 其他.片段类\n"
    u"    方法 助手 {\n"
    u"        甲 = 3\n"
    u"    }\n"
    u"}\n";

// SetUp keeps pointers into the opened tree, and the tests read them again after edits and undos
// instead of looking the elements up anew. Group 1 of a class holds its members, group 1 of a
// method its statements.
class ContentFixture : public EditorEditingFixture {
protected:
    void SetUp() override {
        // Names EditorViewFixture directly, so a SetUp of the class in between is passed over; the
        // program opened here takes its place.
        EditorViewFixture::SetUp();
        SetNEPluginOwner(&plugin);
        OpenText(kContentProgram);
        target = Find(u"目标", kPrgKindClass);
        fragment = Find(u"片段类", kPrgKindClass);
        work = Find(u"做", kPrgKindMethod);
        members = target->GetChildGroup(1);
    }
    // The hooks are cleared before the fixture dies: plugin is one of its members, and a message
    // answerer may hold references to a test's local variables.
    void TearDown() override {
        SetEditorDialogScript(nullptr);
        SetMessageBoxAnswerer(nullptr);
        SetNEPluginOwner(nullptr);
        EditorViewFixture::TearDown();
    }
    // Elements inserted straight into the tree leave the line numbers and the view behind. Run
    // this after such a change and before placing a caret.
    void Refresh() {
        data.RenumberLines();
        view->RefreshView(0, false);
    }
    // The fragment's nameless method with one statement.
    void AddNamelessMethod(const WCHAR* statement) {
        // The element is left without a name, and that sets its statements apart: they go in at
        // the caret, while named members are copied into the class.
        CPrgElement* nameless = fragment->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
        ASSERT_EQ(nameless->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0)->SetStatementFromText(statement), 0);
    }
    // Markers are text lines and have no name to compare, so they are read by their line text; the
    // other members are read by name, in tree order.
    std::vector<std::u16string> MemberTexts() {
        std::vector<std::u16string> texts;
        for (std::int64_t i = 0; i < members->GetCount(); ++i) {
            const CPrgElement& e = *members->GetAt(i);
            texts.emplace_back(e.GetKind() == kPrgKindTextLine ? e.GetLineText() : e.GetName());
        }
        return texts;
    }

    CFakePluginOwner plugin;
    CPrgElement* target = nullptr;
    CPrgElement* fragment = nullptr;
    CPrgElement* work = nullptr;
    CPrgElementGroup* members = nullptr;
};

class EditorSpecialContent : public ContentFixture {
protected:
    // The dialog answers with the result (cancelled for kind -1).
    void Choose(int kind, CPrgElement* cls = nullptr, std::u16string name = u"", std::u16string value = u"") {
        // Runs in place of the modal dialog and returns 1 for accepted, 2 for cancelled. The
        // arguments are captured by value because the script stays installed after Choose has
        // returned. The cast to a reference throws if the command opens some other form.
        SetEditorDialogScript([=](CEditorDialogForm& form) {
            if (kind < 0) return 2;
            dynamic_cast<CSpecContentForm&>(form).SetResult(kind, cls, name, value);
            return 1;
        });
        Refresh();
        // True is expected for a cancelled dialog as well; the unchanged text is what shows the
        // cancellation.
        EXPECT_TRUE(view->RunEditorCommand(31, nullptr, 0));
    }
    // Unlike Choose this does not refresh, so the caller renumbers and places the caret first.
    void ChooseFiles(std::vector<std::u16string> files) {
        SetEditorDialogScript([=](CEditorDialogForm& form) {
            dynamic_cast<CInsertFileNameForm&>(form).files = files;
            return 1;
        });
        EXPECT_TRUE(view->RunEditorCommand(32, nullptr, 0));
    }
};

class EditorFragments : public ContentFixture {
protected:
    // The text is saved after the refresh and just ahead of the insertion. Each call overwrites
    // it, so before belongs to the latest InsertAt.
    void InsertAt(CPrgElement& caret) {
        Refresh();
        PutCaret(caret, 0, 0);
        before = Text();
        view->InsertCodeFragment(caret, *fragment);
    }
    std::u16string before;
};

// The markers carry the fragment class's name. Finding the start marker in the class is what lets
// a repeated insertion be recognised.
const std::u16string kStart = u"-- 片段开始. 来自: 片段类 --", kEnd = u"-- 片段结束. 来自: 片段类 --";

}  // namespace

// The caret is set once for the three choices, so the second and third start from where the
// previous edit left it and must still find the target class.
TEST_F(EditorSpecialContent, TheSpecialMethodsOnceEachOnlyTheDebugEntryPublic) {
    PutCaret(*work, 0, 0);
    const struct {
        int kind;
        const WCHAR* name;
        bool isPublic;
    } cases[] = {{0, u"类_初始化", false}, {1, u"类_清理", false}, {2, u"_调试入口方法", true}};
    for (const auto& c : cases) {
        Choose(c.kind);
        CPrgElement* made = Find(c.name, kPrgKindMethod);
        ASSERT_NE(made, nullptr) << c.kind;
        EXPECT_EQ(made->GetParent(), target);
        EXPECT_EQ(made->IsPublic(), c.isPublic);
    }
    // Chosen again: the existing method is revealed, nothing inserted.
    const std::u16string inserted = Text();
    // Moves the caret away from the methods just made, so that its arrival on 类_初始化 below can come
    // only from the reveal.
    PutCaret(*work, 0, 0);
    Choose(0);
    EXPECT_EQ(Text(), inserted);
    EXPECT_EQ(Caret().row, GetFirstDataRow(*Find(u"类_初始化", kPrgKindMethod)));
    // Cancelled: nothing.
    Choose(-1);
    EXPECT_EQ(Text(), inserted);
}

TEST_F(EditorSpecialContent, ADerivedClassAndTypedMembers) {
    PutCaret(*Find(u"甲", kPrgKindVariable), 0, 0);
    const std::u16string before = Text();
    Choose(3, fragment, u"新类");
    CPrgElement* derived = Find(u"新类", kPrgKindClass);
    ASSERT_NE(derived, nullptr);
    // For a class the value text is the name of its base class.
    EXPECT_EQ(std::u16string(derived->GetValueText()), u"片段类");
    EXPECT_TRUE(derived->IsPublic());
    // A single undo takes back the whole new class.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
    const struct {
        int kind, elementKind;
    } cases[] = {{5, kPrgKindConstant}, {6, kPrgKindVariable}};
    for (const auto& c : cases) {
        PutCaret(*Find(u"甲", kPrgKindVariable), 0, 0);
        // The digit keeps the two names apart: kind 5 gives 成员5 and kind 6 gives 成员6. This works
        // for one-digit kinds.
        Choose(c.kind, fragment, u"成员" + std::u16string(1, u'0' + c.kind), u"空对象");
        CPrgElement* made = Find((u"成员" + std::u16string(1, u'0' + c.kind)).c_str(), c.elementKind);
        ASSERT_NE(made, nullptr) << c.kind;
        EXPECT_EQ(std::u16string(made->GetDataTypeText()), u"片段类");
        EXPECT_EQ(std::u16string(made->GetValueText()), u"空对象");
    }
}

TEST_F(EditorSpecialContent, FilePathsAreQuotedOnOneLine) {
    CPrgElement* line = work->GetChildGroup(1)->GetAt(0);
    Refresh();
    PutCaret(*line, 0, 4);  // after "甲 = "
    GetNEHistorySetting().ins_file_rel_path = 1;  // a document never saved: full paths all the same
    ChooseFiles({u"/tmp/a b/x.txt", u"/tmp/q\"uote\\d.txt"});
    // The setting is global, so it is put back before an ASSERT can leave the test.
    GetNEHistorySetting().ins_file_rel_path = 0;
    // Offset 4 lies just before the 1, which therefore ends up behind the second path. Inside the
    // quotes a quote becomes \" and a backslash becomes \\, and one space parts the two literals.
    EXPECT_EQ(CellText(*line), u"甲 = \"/tmp/a b/x.txt\" \"/tmp/q\\\"uote\\\\d.txt\"1");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CellText(*line), u"甲 = 1");
}

TEST_F(EditorFragments, MembersGoBeforeTheNextMethodBetweenMarkersOnce) {
    InsertAt(*Find(u"甲", kPrgKindVariable));
    EXPECT_EQ(MemberTexts(), (std::vector<std::u16string>{u"甲", kStart, u"列", u"外", u"助手", kEnd, u"做", u"再做"}));
    // An array of the fragment class names the target; another package's class stays.
    EXPECT_EQ(std::u16string(Find(u"列", kPrgKindVariable)->GetDataTypeText()), u"目标 []");
    EXPECT_EQ(std::u16string(Find(u"外", kPrgKindVariable)->GetDataTypeText()), u"其他.片段类");
    // A second insertion reveals the start marker.
    const std::u16string inserted = Text();
    // The caret is now inside 做, a different place from the first time, yet the markers already in
    // the class decide the outcome.
    InsertAt(*work->GetChildGroup(1)->GetAt(0));
    EXPECT_EQ(Text(), inserted);
    EXPECT_EQ(Caret().row, GetFirstDataRow(*members->GetAt(1)));
    // The repeat made no edit, so this one undo removes the complete first insertion, markers
    // included.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(MemberTexts(), (std::vector<std::u16string>{u"甲", u"做", u"再做"}));
}

TEST_F(EditorFragments, InsideAMethodTheCopiesFollowItAndTheStatementsGoIn) {
    AddNamelessMethod(u"甲 = 9");
    CPrgElement* line = work->GetChildGroup(1)->GetAt(0);
    InsertAt(*line);
    EXPECT_EQ(MemberTexts(), (std::vector<std::u16string>{u"甲", u"做", kStart, u"列", u"外", u"助手", kEnd, u"再做"}));
    // The statement goes in ahead of the caret's line: 甲 = 9 is at index 0 and the old 甲 = 1 moves
    // to index 1.
    ASSERT_EQ(work->GetChildGroupCount(1), 2);
    EXPECT_EQ(CellText(*work->GetChildGroup(1)->GetAt(0)), u"甲 = 9");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
}

TEST_F(EditorFragments, OnlyANamelessMethodInsertsNoMarkers) {
    // Emptying the fragment first leaves the nameless method as its single member, so there is
    // nothing to put between markers.
    fragment->GetChildGroup(1)->RemoveElements(0, fragment->GetChildGroupCount(1));
    AddNamelessMethod(u"甲 = 8");
    InsertAt(*work->GetChildGroup(1)->GetAt(0));
    EXPECT_EQ(MemberTexts(), (std::vector<std::u16string>{u"甲", u"做", u"再做"}));
    EXPECT_EQ(CellText(*work->GetChildGroup(1)->GetAt(0)), u"甲 = 8");
}

TEST_F(EditorFragments, OutsideAMethodTheStatementsAreDroppedWithTheBell) {
    AddNamelessMethod(u"甲 = 7");
    InsertAt(*Find(u"甲", kPrgKindVariable));
    // Losing the statements does not stop the named members from being copied.
    EXPECT_EQ(MemberTexts(), (std::vector<std::u16string>{u"甲", kStart, u"列", u"外", u"助手", kEnd, u"做", u"再做"}));
    ASSERT_FALSE(plugin.stateTexts.empty());
    EXPECT_EQ(plugin.stateTexts.back(), u"\a欲插入程序类中的语句片段部分无法被插入到当前位置");
}

TEST_F(EditorFragments, NoClassWithAValidNameShowsTheErrorBox) {
    std::vector<std::u16string> boxes;
    SetMessageBoxAnswerer([&](const WCHAR*, const WCHAR* text, long) {
        boxes.emplace_back(text);
        return 0;
    });
    InsertAt(*data.GetTopGroup().GetAt(0));  // the package line
    // A class without a name cannot replace the fragment's name in the copied types, so it is
    // refused like a caret outside a class.
    target->SetName(u"");
    InsertAt(*Find(u"甲", kPrgKindVariable));
    InsertAt(*fragment);  // the fragment itself
    ASSERT_EQ(boxes.size(), 3u);
    for (const std::u16string& text : boxes)
        EXPECT_EQ(text, u"当前光标位置不位于类定义成员中或者该类定义成员没有有效的名称");
    // The text was saved by the third call, so the cleared name is already part of it.
    EXPECT_EQ(Text(), before);
}
