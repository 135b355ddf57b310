// Draft statements and undeclared variables: the line the caret leaves is compiled, its names that
// nothing declares are declared by the ask mode (not at all, after the dialog, or silently in the key's
// undo step), commands 7, 15 and 16, and the document's request to compile every draft.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/insert_var_form.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/window/editing_fixture.h"
#include "model/prg_element_group.h"
#include "tests/support/fake_plugin_owner.h"

namespace {

constexpr WCHAR kDraftProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.草稿\n"
    u"\n"
    u"类 基类 {\n"
    u"    变量 基值 为 整数\n"
    u"}\n"
    u"\n"
    u"类 其他 {\n"
    u"    方法 做 <公开> {\n"
    u"        参数 文 为 文本型\n"
    u"        参数 数 为 小数\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 样本 {\n"
    u"    变量 甲 为 整数\n"
    u"    方法 计算 {\n"
    u"        参数 n 为 整数\n"
    u"        参数 另 为 其他\n"
    u"        参数 物 为 样本\n"
    u"        变量 局 为 整数\n"
    u"        局 = 1\n"
    u"    }\n"
    u"    方法 比 <公开 静态> {\n"
    u"        参数 对象 为 样本\n"
    u"        参数 名 为 逻辑型\n"
    u"    }\n"
    u"}\n";

// An owner that keeps the element messages the editor reports.
class CMessageOwner : public CFakePluginOwner {
public:
    struct Message {
        int level;
        std::u16string text;
        std::int64_t id;
    };
    void AddOutputMessage(CComObject*, const WCHAR*, int, int kind, const WCHAR* text, std::int64_t, std::int64_t,
                          std::int64_t id, const WCHAR*) override {
        messages.push_back({kind, text, id});
    }
    std::vector<Message> messages;
};

class EditorDraftCompile : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        SetNEPluginOwner(&plugin);
        CNEGlobalSetting& g = GetNEGlobalSetting();
        saved[0] = g.auto_insert_var_ask_mode;
        saved[1] = g.auto_insert_var_pos;
        saved[2] = g.auto_complement_arg;
        saved[3] = g.shift_enter_to_next_line;
        savedElementLeader = g.element_var_name_leader.GetText();
        savedLocalLeader = g.local_var_name_leader.GetText();
        OpenText(kDraftProgram);
        cls = Find(u"样本", kPrgKindClass);
        cls->SetValueText(u"基类");
        method = Find(u"计算", kPrgKindMethod);
        body = method->GetChildGroup(1);
    }
    void TearDown() override {
        SetEditorDialogScript(nullptr);
        CNEGlobalSetting& g = GetNEGlobalSetting();
        g.auto_insert_var_ask_mode = saved[0];
        g.auto_insert_var_pos = saved[1];
        g.auto_complement_arg = saved[2];
        g.shift_enter_to_next_line = saved[3];
        g.element_var_name_leader.Assign(savedElementLeader.c_str());
        g.local_var_name_leader.Assign(savedLocalLeader.c_str());
        SetNEPluginOwner(nullptr);
        EditorViewFixture::TearDown();
    }
    void SetMode(int mode, int position = CNEGlobalSetting::kPosAboveStatement) {
        GetNEGlobalSetting().auto_insert_var_ask_mode = mode;
        GetNEGlobalSetting().auto_insert_var_pos = position;
    }
    // A new last line of the body typed with the text (no Enter yet); the text form before it is kept.
    CPrgElement* TypeLine(const std::u16string& text) {
        CPrgElement* line = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        data.RenumberLines();
        view->RefreshView(0, false);
        before = Text();
        PutCaret(*line, 0, 0);
        Type(text);
        return line;
    }
    void Enter() { view->OnChar(13); }
    std::vector<std::u16string> MemberNames() { return NamesIn(*cls->GetChildGroup(1), kPrgKindVariable); }
    std::vector<std::u16string> LocalNames() { return NamesIn(*body, kPrgKindVariable); }
    static std::vector<std::u16string> NamesIn(CPrgElementGroup& group, int kind) {
        std::vector<std::u16string> names;
        for (std::int64_t i = 0; i < group.GetCount(); ++i)
            if (group.GetAt(i)->GetKind() == kind) names.emplace_back(group.GetAt(i)->GetName());
        return names;
    }
    // The variable dialog answered by the script; the forms it was shown are counted.
    void ScriptDialog(const std::function<int(CAskInsertVarForm&)>& answer) {
        SetEditorDialogScript([this, answer](CEditorDialogForm& form) {
            ++dialogs;
            return answer(dynamic_cast<CAskInsertVarForm&>(form));
        });
    }

    CMessageOwner plugin;
    CPrgElement* cls = nullptr;
    std::u16string before;
    int dialogs = 0;
    std::int32_t saved[4] = {};
    std::u16string savedElementLeader, savedLocalLeader;
};

}  // namespace

TEST_F(EditorDraftCompile, EnterInModeZeroCompilesAndDeclaresNothing) {
    SetMode(CNEGlobalSetting::kAskNoCheck);
    CPrgElement* line = TypeLine(u"未知 = 1");
    Enter();
    EXPECT_NE(line->GetMethodType(), kPrgStatementRawText);  // parsed
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局"}));
}

TEST_F(EditorDraftCompile, EnterInModeTwoDeclaresWithinTheKeysStep) {
    SetMode(CNEGlobalSetting::kInsertWithoutAsking);
    TypeLine(u"未知 = 局 + n + 整数 + 基值 + 甲");
    Enter();
    // Only the name nothing declares: not the local, the parameter, the type name, the base class's or
    // the class's member.
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局", u"未知"}));
    EXPECT_EQ(std::u16string(body->GetAt(2)->GetDataTypeText()), u"整数");
    ASSERT_TRUE(Undo());  // the line break and the variable go together
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局"}));
}

// Every element's row and ordinal, in tree order, then the row and ordinal counts.
void CollectNumbers(const CPrgElementGroup& group, std::vector<std::int64_t>& out) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        const CPrgElement* e = group.GetAt(i);
        out.insert(out.end(), {e->GetDisplayRow(), e->GetOrdinal()});
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which)) CollectNumbers(*child, out);
    }
}

std::vector<std::int64_t> NumbersOf(const CPrgDocData& doc) {
    std::vector<std::int64_t> numbers;
    CollectNumbers(doc.GetTopGroup(), numbers);
    numbers.insert(numbers.end(), {doc.GetTotalRows(), doc.GetOrdinalCount()});
    return numbers;
}

// A declaration renumbers only up to the next method and leaves the rest shifted: every read after each
// key, undo and redo sees the numbers a whole numbering of a copy gives, and the caret stays on its line.
TEST_F(EditorDraftCompile, RowsReadAfterDeclaringAndUndoingAreTheWholeNumberings) {
    SetMode(CNEGlobalSetting::kInsertWithoutAsking);
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"typed", [&] { TypeLine(u"未知 = 1"); }},
        {"Enter declares", [&] { Enter(); }},
        {"a second line typed", [&] { Type(u"又一 = 2"); }},
        {"its Enter declares", [&] { Enter(); }},
        {"undo", [&] { Undo(); }},
        {"undo again", [&] { Undo(); }},
        {"redo", [&] { Redo(); }},
    };
    bool shifted = false;
    for (const auto& s : steps) {
        s.step();
        shifted |= data.GetPendingShiftCount() > 0;
        CPrgDocData* copy = nullptr;
        ASSERT_TRUE(data.Clone(&copy)) << s.name;
        EXPECT_EQ(NumbersOf(data), NumbersOf(*copy)) << s.name;
        copy->Release();
        ElementRowPos caret;
        ASSERT_TRUE(data.FindRow(view->GetSelection().caretRow, caret)) << s.name;
        EXPECT_EQ(caret.rowKind, kRowStatement) << s.name;
    }
    EXPECT_TRUE(shifted);
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局", u"未知"}));
}

TEST_F(EditorDraftCompile, MemberAndLocalPrefixesChooseThePlace) {
    SetMode(CNEGlobalSetting::kInsertWithoutAsking, CNEGlobalSetting::kPosTopLocal);
    GetNEGlobalSetting().element_var_name_leader.Assign(u"m_, 成员");
    GetNEGlobalSetting().local_var_name_leader.Assign(u"l_");
    TypeLine(u"m_数 = l_数");
    Enter();
    EXPECT_EQ(MemberNames(), (std::vector<std::u16string>{u"甲", u"m_数"}));  // after the last member variable
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局", u"l_数"}));  // after the nearest local
}

TEST_F(EditorDraftCompile, AStaticMethodDeclaresStaticMembers) {
    method->SetModifiers(PRG_MOD_STATIC);
    SetMode(CNEGlobalSetting::kInsertWithoutAsking, CNEGlobalSetting::kPosNearestMember);
    TypeLine(u"新 = 1");
    Enter();
    CPrgElementGroup& members = *cls->GetChildGroup(1);
    const std::int64_t at = members.IndexOf(method) - 1;  // right before the method
    ASSERT_GE(at, 0);
    EXPECT_EQ(std::u16string(members.GetAt(at)->GetName()), u"新");
    EXPECT_TRUE(members.GetAt(at)->IsStatic());
}

TEST_F(EditorDraftCompile, ModeOneAsksAfterTheLineBreak) {
    SetMode(CNEGlobalSetting::kAskBeforeInsert);
    // Cancelled: nothing declared, the line break stays.
    ScriptDialog([](CAskInsertVarForm&) { return 2; });
    TypeLine(u"甲一 = 乙一");
    Enter();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局"}));
    // One name unticked, a type changed, the mode changed for later lines: its own undo step.
    ScriptDialog([](CAskInsertVarForm& form) {
        form.SetChecked(0, false);
        form.Select(1);
        form.StoreTypeText(u"文本型");
        form.modeIndex = CNEGlobalSetting::kAskNoCheck;
        EditorFormError error;
        return form.Confirm(error) ? 1 : 2;
    });
    TypeLine(u"甲二 = 乙二");
    Enter();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局", u"乙二"}));
    EXPECT_EQ(std::u16string(Find(u"乙二", kPrgKindVariable)->GetDataTypeText()), u"文本型");
    EXPECT_EQ(GetNEGlobalSetting().auto_insert_var_ask_mode, CNEGlobalSetting::kAskNoCheck);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局"}));
}

TEST_F(EditorDraftCompile, CommandFifteenOnOneStatementAndOnSeveralDrafts) {
    SetMode(CNEGlobalSetting::kInsertWithoutAsking);
    // A parsed statement is not parsed again but still offers its names.
    CPrgElement* parsed = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    ASSERT_EQ(parsed->SetStatementFromText(u"局 = 新名"), 0);
    data.RenumberLines();
    view->RefreshView(0, false);
    PutCaret(*parsed, 0, 0);
    EXPECT_TRUE(view->RunEditorCommand(15, nullptr, 0));
    EXPECT_EQ(LocalNames(), (std::vector<std::u16string>{u"局", u"新名"}));
    // Two drafts selected: both compiled, each reported; a failing one named at level 3.
    CPrgElement* good = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    CPrgElement* bad = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    good->ConvertToRawTextStatement();
    good->SetValueText(u"局 = 2");
    bad->ConvertToRawTextStatement();
    bad->SetValueText(u"局 = (");
    data.RenumberLines();
    view->RefreshView(0, false);
    plugin.messages.clear();
    // Whole rows: a drag ending inside the second line would leave it out.
    ViewSelection rows;
    rows.anchorRow = GetFirstDataRow(*good);
    rows.caretRow = GetFirstDataRow(*bad);
    rows.rowMode = true;
    view->SetSelection(rows, 0, false, -1);
    EXPECT_TRUE(view->RunEditorCommand(15, nullptr, 0));
    EXPECT_NE(good->GetMethodType(), kPrgStatementRawText);
    EXPECT_EQ(bad->GetMethodType(), kPrgStatementRawText);
    ASSERT_EQ(plugin.messages.size(), 2u);
    EXPECT_EQ(plugin.messages[0].level, 1);
    EXPECT_EQ(plugin.messages[0].text, u"语句编译成功");
    EXPECT_EQ(plugin.messages[1].level, 3);
    EXPECT_EQ(plugin.messages[1].id, std::int64_t(bad->GetId()));
}

TEST_F(EditorDraftCompile, ShiftEnterCompilesEveryDraftAndMovesOnByTheSetting) {
    GetNEGlobalSetting().shift_enter_to_next_line = 1;
    CPrgElement* first = body->GetAt(1);
    CPrgElement* draft = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    draft->ConvertToRawTextStatement();
    draft->SetValueText(u"局 = 3");
    data.RenumberLines();
    view->RefreshView(0, false);
    PutCaret(*first, 0, 2);
    EXPECT_TRUE(view->RunEditorCommand(16, nullptr, 0));
    EXPECT_NE(draft->GetMethodType(), kPrgStatementRawText);
    EXPECT_EQ(Caret().row, GetFirstDataRow(*draft));  // the next statement line
    EXPECT_EQ(Caret().character, 0);
    // On the last line the caret stays.
    PutCaret(*draft, 0, 2);
    EXPECT_TRUE(view->RunEditorCommand(16, nullptr, 0));
    EXPECT_EQ(Caret().row, GetFirstDataRow(*draft));
    EXPECT_EQ(Caret().character, 2);
}

TEST_F(EditorDraftCompile, AReadOnlyDocumentCompilesItsDraftsWhenShown) {
    CPrgElement* draft = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    draft->ConvertToRawTextStatement();
    draft->SetValueText(u"局 = 4");
    data.SetReadOnly(true);
    view->CompileAllStatementsAsEdit();
    EXPECT_NE(draft->GetMethodType(), kPrgStatementRawText);
    EXPECT_TRUE(data.IsEditRefused(&plugin));  // the internal edit ended
}

TEST_F(EditorDraftCompile, CommandSevenSplitsTheLineInOneStep) {
    SetMode(CNEGlobalSetting::kAskNoCheck);
    CPrgElement* line = TypeLine(u"局 = 56");
    const std::u16string typed = Text();
    PutCaret(*line, 0, 5);
    EXPECT_TRUE(view->RunEditorCommand(7, nullptr, 0));
    EXPECT_EQ(CellText(*line), u"局 = 5");
    EXPECT_EQ(CellText(*body->GetAt(body->IndexOf(line) + 1)), u"6");
    EXPECT_NE(line->GetMethodType(), kPrgStatementRawText);  // the line left is compiled
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), typed);
}

TEST_F(EditorDraftCompile, NamesAreTypedByTheCallee) {
    SetMode(CNEGlobalSetting::kInsertWithoutAsking);
    const struct {
        const WCHAR* line;
        const WCHAR* name;
        const WCHAR* type;
    } cases[] = {
        {u"新值 = \"文本\"", u"新值", u"文本型"},  // an assignment types its target by the literal
        {u"无人.做(丁名)", u"丁名", u"整数"},         // an unresolved callee
        {u"另.做(戊名, 己名)", u"戊名", u"文本型"},   // another class's method: its parameters in order
        {u"另.做(子名, 丑名)", u"丑名", u"小数"},
        {u"物.比(庚名)", u"庚名", u"逻辑型"},         // the object supplies the static method's first parameter
        {u"样本.比(物, 辛名)", u"辛名", u"逻辑型"},   // through the class name it does not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        TypeLine(c.line);
        Enter();
        CPrgElement* declared = Find(c.name, kPrgKindVariable);
        ASSERT_NE(declared, nullptr);
        EXPECT_EQ(std::u16string(declared->GetDataTypeText()), c.type);
    }
}

TEST_F(EditorDraftCompile, CompletionAppendsEmptyArguments) {
    SetMode(CNEGlobalSetting::kAskNoCheck);
    const struct {
        std::int32_t complete;
        const WCHAR* line;
        std::int64_t arguments;  // of the called member after Enter
    } cases[] = {
        {1, u"另.做()", 2},
        {1, u"另.做(1)", 2},
        {1, u"另.做(1, 2)", 2},
        {1, u"物.比()", 1},  // the object is the first parameter
        {0, u"另.做()", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)) + " " + std::to_string(c.complete));
        GetNEGlobalSetting().auto_complement_arg = c.complete;
        CPrgElement* line = TypeLine(c.line);
        Enter();
        ASSERT_EQ(line->GetGroup0Count(), 2);  // the object and the call
        const CPrgElement& call = *line->GetGroup0ElementAt(1);
        EXPECT_EQ(call.GetGroup0Count(), c.arguments);
        for (std::int64_t i = 0; i < call.GetGroup0Count(); ++i)
            EXPECT_EQ(call.GetGroup0ElementAt(i)->GetKind(), kPrgKindStatement);
    }
}
