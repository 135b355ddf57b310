// Generated methods as program text: overrides calling the base method, event receivers with their
// default results and the object check, the existing receiver completed or revealed, command 35 with a
// scripted method adder, the designers' AddElement, and the insert-property dialog's two methods.
#include <gtest/gtest.h>

#include <string>

#include "base/mem.h"
#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/insert_property_form.h"
#include "editor/dialogs/method_adder_form.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_generated_methods.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_history_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/window/project_view_fixture.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/ne_doc_modifier.h"

namespace {

// 基 declares the overridable 画 (no result; a commented-out and two template parameters) and 量 (a
// result), and the events 改 (text result) and 生 (class result). 中 implements 模板类型1 only; 子
// derives from 中. 持有 holds a variable of 中 and one of a basic type.
constexpr const char16_t* kProgram =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.生成\n\n"
    u"类 基 <公开>\n{\n"
    u"    方法 画 <公开 @虚拟方法 = 可覆盖 注释 = \"画出\">\n"
    u"    参数 x <类型 = 整数 注释 = \"横\">\n"
    u"    参数 \"//旧\" <类型 = 整数>\n"
    u"    参数 y <类型 = 模板类型1>\n"
    u"    参数 z <类型 = 模板类型2>\n"
    u"    {\n    }\n"
    u"    方法 量 <公开 @虚拟方法 = 可覆盖 类型 = 整数>\n"
    u"    参数 a <类型 = 整数>\n"
    u"    {\n    }\n"
    u"    方法 改 <公开 定义事件 类型 = 文本型 注释 = \"改了\">\n"
    u"    参数 内容 <类型 = 文本型>\n"
    u"    {\n    }\n"
    u"    方法 生 <公开 定义事件 类型 = 基>\n    {\n    }\n"
    u"}\n\n"
    u"类 中 <公开 基础类 = 基 @模板实现类 = \"整数\">\n{\n}\n\n"
    u"类 子 <公开 基础类 = 中>\n{\n}\n\n"
    u"类 持有 <公开>\n{\n    变量 按钮1 <类型 = 中>\n    变量 数 <类型 = 整数>\n}\n";

// Each test gets a freshly opened kProgram and changes it through the view. The check-code option
// and the dialog script are set outside the fixture object, so a test may change both freely only
// because TearDown puts them back.
class EditorGeneratedMethods : public ProjectViewFixture {
protected:
    void SetUp() override {
        ProjectViewFixture::SetUp();
        OpenProgram(kProgram, u"\\工程\\生成.q");
        checkCode = GetNEGlobalSetting().auto_add_event_check_code;
    }
    // Runs even when an ASSERT has ended the test early. The scripts capture locals of the test
    // body by reference, and those are gone by now, so the script must be cleared before another
    // test opens a dialog.
    void TearDown() override {
        GetNEGlobalSetting().auto_add_event_check_code = checkCode;
        SetEditorDialogScript(nullptr);
        ProjectViewFixture::TearDown();
    }
    // The class's last member as program text.
    static std::u16string LastMember(CPrgElement* cls) {
        // Child group 1 of a class holds its members, just as group 1 of a method holds its body.
        // The class must have at least one member, since the index is count - 1.
        const CPrgElementGroup& members = *cls->GetChildGroup(1);
        return TextOf(members.GetAt(members.GetCount() - 1));
    }
    // Writes one element with its parameters and body. The line count is required by the call but
    // not used.
    static std::u16string TextOf(CPrgElement* e) {
        CWString out;
        std::int64_t lines = 0;
        e->WriteSourceText(out, lines, u"", -1, 0);
        std::u16string text = out.GetText();
        // Drops carriage returns so the expected texts can be written with plain \n.
        std::erase(text, u'\r');
        return text;
    }
    // Keeps the line ends as written, because the result is only compared with another
    // DocumentText of the same document.
    std::u16string DocumentText() {
        CWString out;
        document->GetData().WriteSourceText(out);
        return out.GetText();
    }
    bool Undo() { return view->RunStandardCommand(2, nullptr); }
    // The element comes back through the out parameter; the row kind itself is ignored.
    CPrgElement* CaretElement() {
        CPrgElement* e = nullptr;
        view->GetCaretRowKind(&e);
        return e;
    }

    // Holds the option's value from before the test; the 1 is overwritten as soon as SetUp has
    // opened the program.
    std::int32_t checkCode = 1;
};

}  // namespace

TEST_F(EditorGeneratedMethods, AnOverrideCallsTheBaseMethod) {
    CPrgElement* child = Element(u"子", kPrgKindClass);
    // No result: the call alone; the commented-out parameter left out; 模板类型1 implemented by 中,
    // 模板类型2 kept because 中 lists one type only.
    const std::u16string before = DocumentText();
    ASSERT_TRUE(view->AddMemberElement(Element(u"画", kPrgKindMethod), child, 0, false, true));
    // With 0 as the third argument the remarks 画出 and 横 of the base method are left out. y becomes
    // 整数 because 中 names it as its first template type, and \"//旧\" is missing from both the
    // parameters and the call.
    EXPECT_EQ(LastMember(child),
              u"方法 画 <公开 @虚拟方法 = 可覆盖>\n"
              u"参数 x <类型 = 整数>\n参数 y <类型 = 整数>\n参数 z <类型 = 模板类型2>\n"
              u"{\n    父对象.画 (x, y, z)\n}\n");
    EXPECT_EQ(CaretElement(), child->GetChildGroup(1)->GetAt(child->GetChildGroup(1)->GetCount() - 1));
    // A result: returned; descriptions copied with the option.
    ASSERT_TRUE(view->AddMemberElement(Element(u"量", kPrgKindMethod), child, 1, false, false));
    // 量 has a result type, so the call is wrapped in 返回. The third argument is 1 here, which also
    // puts the explaining remark behind the generated call.
    EXPECT_EQ(LastMember(child), u"方法 量 <公开 类型 = 整数 @虚拟方法 = 可覆盖>\n参数 a <类型 = 整数>\n"
                                 u"{\n    返回 (父对象.量 (a))  // 调用基础类中的被覆盖虚拟方法\n}\n");
    // Present already: revealed, nothing added.
    const std::int64_t mark = Mark();
    // True means the method is there, not that it was added; the unchanged Mark() tells the two
    // apart.
    EXPECT_TRUE(view->AddMemberElement(Element(u"量", kPrgKindMethod), child, 0, false, true));
    EXPECT_EQ(Mark(), mark);
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    // Two undos match the two additions. Had the third call recorded a step, one generated method
    // would still be in the text.
    EXPECT_EQ(DocumentText(), before);
}

TEST_F(EditorGeneratedMethods, AReceiverReturnsTheEventsDefaultAndChecksTheObject) {
    CPrgElement* holder = Element(u"持有", kPrgKindClass);
    CPrgElement* source = Element(u"中", kPrgKindClass);
    GetNEGlobalSetting().auto_add_event_check_code = 0;
    // A text result returns the empty text; remarks copied with the option.
    ASSERT_TRUE(view->AddEventHandlerElement(u"按钮1", source, Element(u"改", kPrgKindMethod), holder, 1, false, true));
    // The name prefix and the type of 来源对象 come from the source class passed in, 中, although 改 is
    // declared in 基. The two fixed parameters come before the event's own.
    EXPECT_EQ(LastMember(holder),
              u"方法 中_改 <接收事件 类型 = 文本型 注释 = \"改了\">\n"
              u"参数 来源对象 <类型 = 中 注释 = \"提供事件产生的具体来源对象\">\n"
              u"参数 标记值 <类型 = 整数 注释 = \"用户调用\\\"挂接事件\\\"命令时所提供的\\\"标记值\\\"参数值,非此方式挂接事件则本参数值固定为0.\">\n"
              u"参数 内容 <类型 = 文本型>\n"
              u"{\n    返回 (\"\")\n}\n");
    CPrgElement* receiver = holder->GetChildGroup(1)->GetAt(holder->GetChildGroup(1)->GetCount() - 1);
    EXPECT_EQ(CaretElement(), receiver);  // no check code: the caret on the method
    // A class result: an empty body. With the check code and an object: 如果 with the caret inside.
    GetNEGlobalSetting().auto_add_event_check_code = 1;
    ASSERT_TRUE(view->AddEventHandlerElement(u"按钮1", source, Element(u"生", kPrgKindMethod), holder, 0, false, true));
    // 生 returns a class, so no 返回 is generated and the body holds just the check with one empty
    // statement in it.
    EXPECT_EQ(LastMember(holder), u"方法 中_生 <接收事件 类型 = 基>\n参数 来源对象 <类型 = 中>\n参数 标记值 <类型 = 整数>\n"
                                  u"{\n    如果 (来源对象 == 按钮1)\n    {\n\n    }\n}\n");
    // Walks from the last member to its body, to the 如果 at index 0, into that statement's block;
    // the caret is expected on the empty statement there.
    CPrgElement* check = holder->GetChildGroup(1)->GetAt(holder->GetChildGroup(1)->GetCount() - 1)->GetChildGroup(1)->GetAt(0);
    EXPECT_EQ(CaretElement(), check->GetChildGroup(1)->GetAt(0));
    // Without an object there is no check.
    ASSERT_TRUE(Undo());
    // The undo before this call matters: with 中_生 still present, the call would meet an existing
    // receiver instead of creating one. The option is still 1, so the null object name alone
    // suppresses the check.
    ASSERT_TRUE(view->AddEventHandlerElement(nullptr, source, Element(u"生", kPrgKindMethod), holder, 0, false, true));
    // A method with an empty body is written without braces.
    EXPECT_EQ(LastMember(holder), u"方法 中_生 <接收事件 类型 = 基>\n参数 来源对象 <类型 = 中>\n参数 标记值 <类型 = 整数>\n");
}

TEST_F(EditorGeneratedMethods, AnExistingReceiverIsRevealedOrCompletedWithTheCheck) {
    CPrgElement* holder = Element(u"持有", kPrgKindClass);
    CPrgElement* source = Element(u"中", kPrgKindClass);
    CPrgElement* event = Element(u"生", kPrgKindMethod);
    GetNEGlobalSetting().auto_add_event_check_code = 1;
    ASSERT_TRUE(view->AddEventHandlerElement(u"按钮1", source, event, holder, 0, false, false));
    const std::int64_t count = holder->GetChildGroup(1)->GetCount();
    const std::int64_t mark = Mark();
    // The receiver names 按钮1: found, nothing added.
    EXPECT_TRUE(view->AddEventHandlerElement(u"按钮1", source, event, holder, 0, false, true));
    EXPECT_EQ(Mark(), mark);
    // It does not name 按钮10: completed with a second check, one step.
    EXPECT_TRUE(view->AddEventHandlerElement(u"按钮10", source, event, holder, 0, false, true));
    EXPECT_EQ(holder->GetChildGroup(1)->GetCount(), count);
    // The new check is placed in front of the old one, and the old one stays unchanged.
    EXPECT_EQ(LastMember(holder), u"方法 中_生 <接收事件 类型 = 基>\n参数 来源对象 <类型 = 中>\n参数 标记值 <类型 = 整数>\n"
                                  u"{\n    如果 (来源对象 == 按钮10)\n    {\n\n    }\n"
                                  u"    如果 (来源对象 == 按钮1)\n    {\n\n    }\n}\n");
    // Without the check code an existing receiver is only revealed.
    GetNEGlobalSetting().auto_add_event_check_code = 0;
    const std::int64_t completed = Mark();
    EXPECT_TRUE(view->AddEventHandlerElement(u"按钮2", source, event, holder, 0, false, true));
    EXPECT_EQ(Mark(), completed);
    ASSERT_TRUE(Undo());
    // One undo takes back the 按钮10 check and leads straight to the earlier mark, which also
    // confirms that the 按钮2 call recorded nothing.
    EXPECT_EQ(Mark(), mark);
}

TEST_F(EditorGeneratedMethods, FindStatementMentioningTakesWholeNamesOutsideMemberChains) {
    CPrgElement* holder = Element(u"持有", kPrgKindClass);
    CPrgElementGroup& members = *holder->GetChildGroup(1);
    CPrgElement* method = members.InsertNewElement(kPrgKindMethod, members.GetCount());
    CPrgElementGroup& body = *method->GetChildGroup(1);
    const WCHAR* lines[] = {u"甲 = 按钮10", u"甲 = 本对象.按钮1", u"甲 = 按钮1.值", u"如果 (真)", u"甲 = 按钮1 + 1"};
    // SetStatementFromText returns 0 when the text was accepted.
    for (const WCHAR* line : lines) ASSERT_EQ(body.InsertNewElement(kPrgKindStatement, body.GetCount())->SetStatementFromText(line), 0);
    CPrgElement* inner = body.GetAt(3)->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
    ASSERT_EQ(inner->SetStatementFromText(u"乙 = 按钮1 * 2"), 0);
    EXPECT_EQ(FindStatementMentioning(*method, u"按钮1", 3), inner);  // the block before the next statement
    // The last argument is the length of the name in characters: 3 for 按钮1, 4 for 按钮10, 1 for 值. A
    // length of 0 finds nothing.
    EXPECT_EQ(FindStatementMentioning(*method, u"按钮10", 4), body.GetAt(0));
    // 值 occurs only behind a dot, as a member of 按钮1, so it is not a mention.
    EXPECT_EQ(FindStatementMentioning(*method, u"值", 1), nullptr);
    EXPECT_EQ(FindStatementMentioning(*method, u"按钮1", 0), nullptr);
}

TEST_F(EditorGeneratedMethods, CommandThirtyFiveOffersTheVariablesClassAndAddsTheChosenOnes) {
    CPrgElement* holder = Element(u"持有", kPrgKindClass);
    CPrgElement* button = Element(u"按钮1", kPrgKindVariable);
    CQDocCommandState state;
    view->MoveCaretTo(GetFirstDataRow(*Element(u"数", kPrgKindVariable)), 0, 0, false, false, 0, false, -1);
    // With a state object the command reports whether it is available and its menu text; with
    // nullptr, as further down, it is carried out. The text names the variable even when the
    // command is disabled.
    view->RunEditorCommand(35, &state, 0);
    EXPECT_EQ(state.flags, 0);  // a basic type
    EXPECT_EQ(std::u16string(state.text.GetText()), u"添加\"数\"的事件接收及虚拟方法(&E)");
    view->MoveCaretTo(GetFirstDataRow(*button), 0, 0, false, false, 0, false, -1);
    view->RunEditorCommand(35, &state, 0);
    EXPECT_EQ(state.flags, 1);
    EXPECT_EQ(std::u16string(state.text.GetText()), u"添加\"按钮1\"的事件接收及虚拟方法(&E)");
    std::vector<std::u16string> offered;
    // Stands in for the user: records every row, ticks the method rows but not the headings and
    // class names, then confirms. Returning 1 accepts the dialog and 2 cancels it.
    SetEditorDialogScript([&](CEditorDialogForm& form) {
        auto& adder = dynamic_cast<CMethodAdderForm&>(form);
        for (std::size_t i = 0; i < adder.Items().size(); ++i) {
            offered.push_back(adder.Items()[i].text);
            if (adder.Items()[i].kind == MethodAdderItem::kMethod) adder.SetChecked(int(i), true);
        }
        EditorFormError error;
        return adder.Add(false, error) ? 1 : 2;
    });
    GetNEGlobalSetting().auto_add_event_check_code = 1;
    const std::int64_t mark = Mark();
    ASSERT_TRUE(view->RunEditorCommand(35, nullptr, 0));
    // 中 declares no events itself, yet the inherited ones are offered under its name first and
    // then again under 基, where they are declared.
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"[事件]", u"中", u"中_改", u"中_生", u"基", u"基_改", u"基_生"}));
    const CPrgElementGroup& members = *holder->GetChildGroup(1);
    // The two variables plus the four ticked receivers, appended in the order offered: 中_改, 中_生,
    // 基_改, 基_生 at indexes 2 to 5.
    ASSERT_EQ(members.GetCount(), 6);
    EXPECT_EQ(std::u16string(members.GetAt(2)->GetName()), u"中_改");
    EXPECT_EQ(std::u16string(members.GetAt(5)->GetName()), u"基_生");
    EXPECT_EQ(std::u16string(members.GetAt(5)->GetChildGroup(1)->GetAt(0)->GetName()), u"如果");
    ASSERT_TRUE(Undo());  // one step
    EXPECT_EQ(Mark(), mark);
    EXPECT_EQ(members.GetCount(), 2);
    // On the class itself: the overridable methods too; cancelling adds nothing.
    view->MoveCaretTo(GetFirstDataRow(*Element(u"子", kPrgKindClass)), 0, 0, false, false, 0, false, -1);
    // The next script appends to the same vector, so the earlier rows must go before front() is
    // checked.
    offered.clear();
    SetEditorDialogScript([&](CEditorDialogForm& form) {
        for (const MethodAdderItem& item : dynamic_cast<CMethodAdderForm&>(form).Items()) offered.push_back(item.text);
        return 2;
    });
    // The command reports success even though the dialog is cancelled; the mark shows that nothing
    // was added.
    ASSERT_TRUE(view->RunEditorCommand(35, nullptr, 0));
    EXPECT_EQ(offered.front(), u"[虚拟方法]");
    EXPECT_EQ(Mark(), mark);
}

TEST_F(EditorGeneratedMethods, ADesignerAddsAReceiverOnlyInsideItsBracket) {
    auto* modifier = static_cast<IComNEDocModifier*>(view->QueryInterfaceById(kNEDocModifierId));
    ASSERT_NE(modifier, nullptr);
    CPrgElement* holder = Element(u"持有", kPrgKindClass);
    CPrgElement* source = Element(u"中", kPrgKindClass);
    GetNEGlobalSetting().auto_add_event_check_code = 0;
    const std::int64_t count = holder->GetChildGroup(1)->GetCount();
    // Before BeginModify the call is refused and the class stays as it was.
    EXPECT_FALSE(modifier->AddElement(u"按钮1", source, Element(u"生", kPrgKindMethod), holder));
    EXPECT_EQ(holder->GetChildGroup(1)->GetCount(), count);
    CMMem state;
    // BeginModify fills the state, and the same object has to be handed to EndModify to close the
    // bracket.
    ASSERT_TRUE(modifier->BeginModify(&state));
    EXPECT_TRUE(modifier->AddElement(u"按钮1", source, Element(u"生", kPrgKindMethod), holder));
    // Without an object and a source class the method is added as an ordinary member, not as an
    // event receiver.
    EXPECT_TRUE(modifier->AddElement(nullptr, nullptr, Element(u"量", kPrgKindMethod), holder));
    CPrgElement* line = modifier->InsertNewElement(Element(u"数", kPrgKindVariable), 1);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(modifier->DeleteElement(line));
    modifier->EndModify(&state, false);
    // The receiver and 量 remain; the line inserted and deleted inside the bracket leaves no trace
    // in the count.
    EXPECT_EQ(holder->GetChildGroup(1)->GetCount(), count + 2);
    ASSERT_TRUE(Undo());  // the whole bracket
    EXPECT_EQ(holder->GetChildGroup(1)->GetCount(), count);
}

TEST_F(EditorGeneratedMethods, TheInsertPropertyDialogInsertsAStaticPropertysTwoMethods) {
    CPrgElement* holder = Element(u"持有", kPrgKindClass);
    std::int64_t index = -1;
    SetEditorDialogScript([&](CEditorDialogForm& form) {
        auto& property = dynamic_cast<CInsertPropertyForm&>(form);
        index = property.InsertIndex();
        property.name = u"宽";
        property.dataType = u"整数";
        property.isStatic = true;
        property.embeddedRead = true;
        property.readRemark = u"读宽";
        property.detailIndex = 1;
        EditorFormError error;
        // The button's result becomes the result of the dialog.
        return property.PressButton(CInsertPropertyForm::kIdInsertAndClose, error);
    });
    view->MoveCaretTo(GetFirstDataRow(*Element(u"按钮1", kPrgKindVariable)), 0, 0, false, false, 0, false, -1);
    const std::int64_t mark = Mark();
    ASSERT_TRUE(view->RunEditorCommand(30, nullptr, 0));
    // The caret is on 按钮1 at index 0, so the property goes right behind it, ahead of 数.
    EXPECT_EQ(index, 1);
    const CPrgElementGroup& members = *holder->GetChildGroup(1);
    ASSERT_EQ(members.GetCount(), 4);
    // The read method comes first. Being static gives both methods a leading 当前对象 parameter of the
    // class's type. The remark and the embedded mark belong to the read method, while detailIndex
    // 1 shows up as 颜色 on the write method.
    EXPECT_EQ(TextOf(members.GetAt(1)) + TextOf(members.GetAt(2)),
              u"方法 宽 <公开 静态 属性读 类型 = 整数 注释 = \"读宽\" @嵌入式方法 = \"\">\n"
              u"参数 当前对象 <类型 = 持有>\n"
              u"方法 宽 <公开 静态 属性写 类型 = 整数 @值细节类型 = 颜色>\n"
              u"参数 当前对象 <类型 = 持有>\n参数 欲设置属性值 <类型 = 整数>\n");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Mark(), mark);
}

// Calls the edit action directly with a filled NewPropertyInfo, bypassing the dialog, to reach
// texts and attributes the dialog test leaves unset.
TEST_F(EditorGeneratedMethods, PropertyMethodsCarryTheirBodyTextsAndAttributes) {
    CPrgElement* holder = Element(u"持有", kPrgKindClass);
    NewPropertyInfo info;
    info.classElement = holder;
    info.insertIndex = 5;  // past the end: at the end
    info.name.Assign(u"高");
    info.dataType.Assign(u"文本型");
    info.readCode.Assign(u"@ return h;");
    info.writeCode.Assign(u"@ h = @<欲设置属性值>;");
    info.writeRemark.Assign(u"写高");
    info.detailWord.Assign(u"文件名");
    info.fileFilter.Assign(u"\"*.txt\"");
    info.settingTime.Assign(u"创建前");
    // The action gets the address of info as an integer and writes back to it, so info must stay
    // alive during the call.
    ASSERT_TRUE(view->DoEditAction(kEditActionInsertProperty, reinterpret_cast<std::intptr_t>(&info)));
    // The index 5 is brought down to 2, the number of members; after both methods are inserted it
    // points behind them, 2 + 2 = 4.
    EXPECT_EQ(info.insertIndex, 4);
    // The property is not static, so there is no 当前对象 parameter. The detail type, file filter and
    // setting time appear on the write method alone, and the flow-check attribute on the read
    // method alone.
    EXPECT_EQ(TextOf(holder->GetChildGroup(1)->GetAt(2)) + LastMember(holder),
              u"方法 高 <公开 属性读 类型 = 文本型 @禁止流程检查 = 真>\n{\n    @ return h;\n}\n"
              u"方法 高 <公开 属性写 类型 = 文本型 注释 = \"写高\" @值细节类型 = 文件名 @附加文本 = \"*.txt\" "
              u"@视窗.设置时机 = 创建前>\n"
              u"参数 欲设置属性值 <类型 = 文本型>\n{\n    @ h = @<欲设置属性值>;\n}\n");
}
