// The member popups of the editor window: a class's overridable methods and events listed under the
// classes of its chain, the empty list's status text, the method categories, and completions taken
// into one undo step with the insertion before them.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "editor/tests/window/editing_fixture.h"
#include "editor/tests/window/project_view_fixture.h"
#include "editor/view/ne_class_members.h"
#include "model/prg_doc_data_group.h"
#include "plugin_api/function_processor.h"
#include "ui/tests/gui_test.h"

namespace {

// 基 has the overridable 画 and the event 点击; 中 derives from 基 and declares the event 关闭; 子 derives
// from 中; 空 has nothing to offer. 持有 has a variable of class 中.
constexpr const char16_t* kProgram =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.成员\n\n"
    u"类 基 <公开>\n{\n"
    u"    方法 画 <公开 @虚拟方法 = 可覆盖>\n    {\n    }\n"
    u"    方法 点击 <公开 定义事件>\n    {\n    }\n"
    u"    方法 普通 <公开>\n    {\n    }\n"
    u"}\n\n"
    u"类 中 <公开 基础类 = 基>\n{\n"
    u"    方法 关闭 <公开 定义事件>\n    {\n    }\n"
    u"}\n\n"
    u"类 子 <公开 基础类 = 中>\n{\n}\n\n"
    u"类 空 <公开>\n{\n}\n\n"
    u"类 持有 <公开>\n{\n    变量 部件 <公开 类型 = 中>\n    方法 中_关闭 <公开 接收事件>\n    {\n    }\n}\n";

class EditorMembers : public ProjectViewFixture {
protected:
    void SetUp() override {
        ProjectViewFixture::SetUp();
        OpenProgram(kProgram, u"\\工程\\成员.q");
        SetNEPluginOwner(&status);
    }
    // The popup texts of the class's (or variable's) member list.
    std::vector<std::u16string> Lines(CPrgElement* cls, const WCHAR* typeText) {
        CMMem entries;
        std::int64_t count = 0;
        CPrgDocDataGroup* group = nullptr;
        const NEMemberEntry* found = view->ListClassMembers(cls, typeText, entries, &count, &group);
        std::vector<std::u16string> lines;
        for (std::int64_t i = 0; i < count; ++i) {
            CWString text;
            lines.emplace_back(FormatMemberEntryText(found[i], text));
        }
        delete group;
        return lines;
    }
    class CStatusHost : public CPopupPluginHost {
    public:
        void SetStateText(const WCHAR* text) override { states.emplace_back(text); }
        BOOL ShowHelpOfElement(IComViewerOwner*, std::int64_t document, std::int64_t element, BOOL testOnly) override {
            helpAsked.push_back({document, element, testOnly != 0});
            return 1;
        }
        struct HelpRequest {
            std::int64_t document, element;
            bool testOnly;
            bool operator==(const HelpRequest&) const = default;
        };
        std::vector<std::u16string> states;
        std::vector<HelpRequest> helpAsked;
    } status;
};

TEST_F(EditorMembers, BaseMethodsAndEventsAreListedUnderTheirClassesAndMarkedOnceOverridden) {
    CPrgElement* child = Element(u"子", kPrgKindClass);
    EXPECT_EQ(Lines(child, nullptr), (std::vector<std::u16string>{u"基.画 [V]", u"子.关闭", u"子.点击", u"中.关闭",
                                                                   u"中.点击", u"基.点击"}));
    // Overriding 画 and receiving 子_关闭 in the class marks both.
    CPrgElementGroup* members = child->GetChildGroup(1);
    members->InsertNewElement(kPrgKindMethod, 0)->SetName(u"画");
    members->InsertNewElement(kPrgKindMethod, 1)->SetName(u"子_关闭");
    EXPECT_EQ(Lines(child, nullptr), (std::vector<std::u16string>{u"基.画 [V]*", u"子.关闭 *", u"子.点击", u"中.关闭",
                                                                   u"中.点击", u"基.点击"}));
    // A variable's class offers its events for receivers in the enclosing class.
    EXPECT_EQ(Lines(Element(u"持有", kPrgKindClass), u"中"),
              (std::vector<std::u16string>{u"中.关闭 *", u"中.点击", u"基.点击"}));
    EXPECT_TRUE(Lines(Element(u"空", kPrgKindClass), nullptr).empty());
    EXPECT_TRUE(Lines(Element(u"持有", kPrgKindClass), u"不存在").empty());
    EXPECT_TRUE(Lines(Element(u"画", kPrgKindMethod), nullptr).empty());
}

// Instant help names the element's document by the host's own number of it, as the host looks pages up.
TEST_F(EditorMembers, InstantHelpNamesTheDocumentByTheHostsNumber) {
    document->hostValue = 77;
    CPrgElement* cls = Element(u"中", kPrgKindClass);
    view->MoveCaretTo(GetFirstDataRow(*cls), 0, 0, false, false, 0, false, -1);
    CQDocCommandState state;
    ASSERT_TRUE(view->RunStandardCommand(0, &state));
    EXPECT_FALSE(state.flags & kCommandStateDisabled);
    ASSERT_TRUE(view->RunStandardCommand(0, nullptr));
    const std::int64_t id = std::int64_t(cls->GetId());
    EXPECT_EQ(status.helpAsked, (std::vector<CStatusHost::HelpRequest>{{77, id, true}, {77, id, false}}));
}

TEST_F(EditorMembers, AClassWithNothingToOfferSaysSoInTheStatusBar) {
    status.lendList = true;
    auto* frame = EnsureGuiApp() ? new wxFrame(nullptr, wxID_ANY, "m") : nullptr;
    host.toolkitWindow = frame;
    RecreateView();
    view->ShowEventHandlerList(*Element(u"空", kPrgKindClass), UiRect{10, 10, 100, 26});
    ASSERT_EQ(status.states.size(), 1u);
    EXPECT_EQ(status.states[0], u"\a未找到任何有效的事件定义方法和可覆盖虚拟方法");
    view.reset();
    if (frame) frame->Destroy();
}

TEST_F(EditorMembers, ChoosingTheMethodsOwnCategoryRecordsNoUndoStep) {
    CPrgElement* method = Element(u"普通", kPrgKindMethod);
    const std::int64_t mark = Mark();
    view->OnMethodCategoryChosen(u"通常", std::uint64_t(std::int64_t(kPrgMethodTypeNone)), method->GetId(), 0);
    EXPECT_EQ(Mark(), mark);
    view->OnMethodCategoryChosen(u"定义事件", kPrgMethodEventDefinition, method->GetId(), 0);
    EXPECT_EQ(method->GetMethodType(), kPrgMethodEventDefinition);
    EXPECT_NE(Mark(), mark);
    view->OnMethodCategoryChosen(u"通常", std::uint64_t(std::int64_t(kPrgMethodTypeNone)), 987654321, 0);  // gone
    EXPECT_EQ(method->GetMethodType(), kPrgMethodEventDefinition);
}

}  // namespace

namespace {

class EditorMembersCompletion : public EditorEditingFixture {
protected:
    // The completion list's choice at the caret: it replaces the word before the caret.
    void Complete(const WCHAR* text) {
        view->OnCompletionChosen(text, 0, std::uint64_t(Caret().row),
                                 (std::uint64_t(Caret().cell) << 32) | std::uint64_t(Caret().character));
    }
    std::u16string Name() { return first->GetName(); }
    CPrgElement* first = nullptr;
};

TEST_F(EditorMembersCompletion, ACompletionJoinsTheTypingBeforeItOnlyWhenNothingHappenedBetween) {
    first = Find(u"甲", kPrgKindVariable);
    ASSERT_NE(first, nullptr);
    PutCaret(*first, 0, 1);
    const std::int64_t mark = data.GetUndoLog().GetMark();
    view->OnChar(u'a');
    Complete(u"甲abc");
    EXPECT_EQ(Name(), u"甲abc");
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));  // one undo removes both
    EXPECT_EQ(Name(), u"甲");
    EXPECT_EQ(data.GetUndoLog().GetMark(), mark);
    // The caret moved in between: two steps.
    view->OnChar(u'a');
    PutCaret(*first, 0, 1);
    Complete(u"甲x");
    EXPECT_EQ(Name(), u"甲xa");
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));
    EXPECT_EQ(Name(), u"甲a");
    // A choice for a position the caret has left is dropped.
    view->OnCompletionChosen(u"y", 0, std::uint64_t(Caret().row) + 1, 0);
    EXPECT_EQ(Name(), u"甲a");
}

}  // namespace
