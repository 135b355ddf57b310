// Names at a position in the editor window: event receivers and overriding methods found across the
// project's documents, Ctrl+click to them, links, the expression of a debugger tip and the tip getters.
#include <gtest/gtest.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/window/view_fixture.h"
#include "editor/view/expression_around.h"
#include "editor/view/method_format_text.h"
#include "model/name_lookup_result.h"
#include "model/prg_element_group.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/project_doc_list.h"
#include "tests/support/fake_plugin_owner.h"

namespace {

// A getter answering "<id>:<expression>", or nothing when it is silent.
class CFakeTipGetter : public IExpressionTipGetter {
public:
    CFakeTipGetter(const WCHAR* id, std::int64_t priority, bool silent = false)
        : m_id(id), m_priority(priority), m_silent(silent) {}
    const WCHAR* GetPluginId() override { return m_id; }
    std::int64_t GetTipPriority() override { return m_priority; }
    void GetExpressionTip(const WCHAR* expression, CWString& tip) override {
        asked.emplace_back(expression);
        if (!m_silent) tip.Format(u"%s:%s", m_id, expression);
    }
    std::vector<std::u16string> asked;

private:
    const WCHAR* m_id;
    std::int64_t m_priority;
    bool m_silent;
};

class CStatusOwner : public CFakePluginOwner {
public:
    void SetStateText(const WCHAR* text) override { states.emplace_back(text); }
    std::vector<std::u16string> states;
};

// A document of the editor, shown in the window, holding: class 父 with the event 点击 and the
// overridable method 画(a); class 子 derived from 父 overriding 画(a); class 孙 derived from 子 overriding
// 画(a) again; class 窗口 with the receivers 子_点击 (parameter of class 子: found in the base class)
// and 点击 (no class prefix: nothing).
class EditorLookup : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        host.size.cy = 1000;
        CComQDocument* made = nullptr;
        ASSERT_EQ(NEPlugin().GetDocManager().CreateDocument(u"q", &made), 0);
        document = static_cast<CComNEDocument*>(made);
        CNEPrgDocData& d = document->GetData();
        CWString report;
        d.Clear();
        ASSERT_TRUE(d.LoadFromSourceText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.查找\n", &report));
        CPrgElement* parent = Class(u"父", nullptr);
        event = Method(parent, u"点击", kPrgMethodEventDefinition, nullptr);
        base = Method(parent, u"画", kPrgMethodTypeNone, u"整数");
        base->AddAttribute(u"@虚拟方法", u"可覆盖");
        CPrgElement* child = Class(u"子", u"父");
        middle = Method(child, u"画", kPrgMethodTypeNone, u"整数");
        middle->AddAttribute(u"@虚拟方法", u"不可覆盖");
        Method(child, u"画", kPrgMethodTypeNone, nullptr)->AddAttribute(u"@虚拟方法", u"可覆盖");  // other arity
        CPrgElement* grandchild = Class(u"孙", u"子");
        override = Method(grandchild, u"画", kPrgMethodTypeNone, u"整数");
        override->AddAttribute(u"@虚拟方法", u"不可覆盖");
        CPrgElement* window = Class(u"窗口", nullptr);
        receiver = Method(window, u"子_点击", kPrgMethodEventReceiver, u"子");
        stray = Method(window, u"点击", kPrgMethodEventReceiver, u"子");
        plain = Method(window, u"普通", kPrgMethodTypeNone, u"子");
        d.RenumberLines();
        view = std::make_unique<CNEPrgViewerWnd>(nullptr, d, &owner, setting);
        ASSERT_TRUE(view->Create(&host));
        list = new CProjectInstanceInfoSimpleImpl(&type);
        list->AddDocument(document);
        owner.docList = list;
        type.libraryId = u"q.platform.2";
        owner.projectType = &type;
        SetNEPluginOwner(&plugin);
        NameLookupResult::Init(&result);
    }
    void TearDown() override {
        NameLookupResult::Free(&result);
        SetNEPluginOwner(nullptr);
        NEPlugin().PrepareUnload();
        view.reset();
        list->Release();
        document->Release();
        EditorViewFixture::TearDown();
    }
    CPrgElement* Class(const WCHAR* name, const WCHAR* baseClass) {
        CPrgElementGroup& top = document->GetData().GetTopGroup();
        CPrgElement* cls = top.InsertNewElement(kPrgKindClass, top.GetCount());
        cls->SetName(name);
        cls->SetModifiers(PRG_MOD_PUBLIC);
        if (baseClass) cls->SetValueText(baseClass);
        return cls;
    }
    static CPrgElement* Method(CPrgElement* cls, const WCHAR* name, int type, const WCHAR* parameterType) {
        CPrgElementGroup* members = cls->GetChildGroup(1);
        CPrgElement* m = members->InsertNewElement(kPrgKindMethod, members->GetCount());
        m->SetName(name);
        m->SetMethodType(type);
        if (parameterType) {
            CPrgElement* p = m->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
            p->SetName(u"源");
            p->SetDataTypeText(parameterType);
        }
        return m;
    }
    // The method's name cell on its data row.
    RowPos NameCell(const CPrgElement& method) { return RowPos{GetFirstDataRow(method), 0, 1}; }
    bool LookUp(const CPrgElement& method) { return view->LookUpNameAtPosition(NameCell(method), result); }

    CComNEDocument* document = nullptr;
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    CProjectTypeRecord type{};
    CStatusOwner plugin;
    NameLookupResult result{};
    CPrgElement *event = nullptr, *base = nullptr, *middle = nullptr, *override = nullptr, *receiver = nullptr,
                *stray = nullptr, *plain = nullptr;
};

TEST_F(EditorLookup, AnEventReceiverFindsItsEventInABaseClass) {
    ASSERT_TRUE(LookUp(*receiver));
    EXPECT_EQ(result.value, kLookupElement);
    EXPECT_EQ(result.foundElement, event);
    EXPECT_EQ(result.docData, &document->GetData());
    EXPECT_EQ(result.documentIndex, 0);
    EXPECT_EQ(result.documents, list);
    EXPECT_EQ(list->GetRefCount(), 2);  // the owner's and the result's
    // Without the class's name and "_" in front of the event's: nothing.
    EXPECT_FALSE(LookUp(*stray));
    EXPECT_EQ(result.value, kLookupNothing);
    EXPECT_EQ(result.documents, nullptr);
    EXPECT_EQ(list->GetRefCount(), 1);
    // A plain method names nothing; without a project document list nothing is found either.
    EXPECT_FALSE(LookUp(*plain));
    owner.docList = nullptr;
    EXPECT_FALSE(LookUp(*receiver));
    owner.docList = list;
}

TEST_F(EditorLookup, AnOverrideIsFoundUpTheBaseClasses) {
    // The direct base class's 画 cannot be overridden: the search goes on to its base.
    ASSERT_TRUE(LookUp(*override));
    EXPECT_EQ(result.foundElement, base);
    ASSERT_TRUE(LookUp(*middle));
    EXPECT_EQ(result.foundElement, base);
    EXPECT_FALSE(LookUp(*base));  // nothing above the first definition
}

TEST_F(EditorLookup, CtrlClickJumpsToTheDefinitionOrSaysItCannot) {
    view->MoveCaretTo(GetFirstDataRow(*receiver), 0, 0, false, false, 0, false, -1);
    NECaretPlacement p;
    ASSERT_TRUE(view->ComputeCaretPosition(GetFirstDataRow(*receiver), 0, 1, 0, 1, p));
    ASSERT_TRUE(p.valid);
    view->OnLButtonDown(p.x + 2, p.y, false, true);
    EXPECT_EQ(view->GetCaretElementId(), event->GetId());
    EXPECT_TRUE(plugin.states.empty());
    ASSERT_TRUE(view->ComputeCaretPosition(GetFirstDataRow(*stray), 0, 1, 0, 1, p));
    ASSERT_TRUE(p.valid);
    view->OnLButtonDown(p.x + 2, p.y, false, true);
    ASSERT_EQ(plugin.states.size(), 1u);
    EXPECT_EQ(plugin.states[0], u"\a不能跳转到指定位置所处名称\"点击\"的定义位置");
}

TEST_F(EditorLookup, FoldedAttributesCountNone) {
    EXPECT_EQ(base->GetShownAttributeCount(), 1);
    base->SetEditFlags(PRG_EDIT_ONE_ROW);
    EXPECT_EQ(base->GetAttributeCount(), 1);
    EXPECT_EQ(base->GetShownAttributeCount(), 0);
}

TEST_F(EditorLookup, MethodFormatTextsOfParameters) {
    struct Attribute {
        const WCHAR* name;
        const WCHAR* value;
    };
    const struct {
        const WCHAR* type;
        std::vector<Attribute> attributes;
        bool shortForm;
        const WCHAR* text;
        std::int64_t mainLength;
        int flag;
    } cases[] = {
        {u"", {{u"@匹配方法", u"\"\""}}, false, u"任意格式静态方法", 8, 0},
        {u"", {{u"@匹配方法", u" 整数 f(整数) "}}, false, u"整数 f(整数)(指定格式方法)", 8, 1},
        {u"整数", {}, false, u"整数", 2, 0},
        {u"", {{u"@匹配类型", u"14"}}, false, u"所有类型", 4, 0},
        {u"", {{u"@匹配类型", u"18"}}, false, u"", 0, 0},
        {u"文本", {{u"@需求类型", u"1"}, {u"@可扩展", u""}, {u"@返回值类型", u"-1"}}, false,
         u"文本(需求:立即数或常量; 可扩展; 返回值类型:-1)", 2, 0},
        {u"文本", {{u"@需求类型", u"0"}, {u"@可扩展", u""}, {u"@返回值类型", u"-2"}}, true, u"文本(需求:可写入变量)", 2, 0},
    };
    for (const auto& c : cases) {
        CPrgElement* p = receiver->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
        p->SetDataTypeText(c.type);
        for (const Attribute& a : c.attributes) p->AddAttribute(a.name, a.value);
        CWString buffer;
        std::int64_t length = -1;
        int flag = -1;
        EXPECT_EQ(std::u16string(GetMethodFormatText(*p, &length, buffer, c.shortForm, &flag)), c.text) << &c - cases;
        EXPECT_EQ(length, c.mainLength) << &c - cases;
        EXPECT_EQ(flag, c.flag) << &c - cases;
    }
}

TEST_F(EditorLookup, TheExpressionAroundAPosition) {
    const struct {
        const WCHAR* text;
        std::int64_t position;
        const WCHAR* expression;  // null: none
    } cases[] = {
        {u"x = 甲.乙[3].丙 + 1", 11, u"甲.乙[3].丙"},  // on 丙
        {u"x = 甲.乙[3].丙 + 1", 6, u"甲.乙[3]"},       // on 乙: its index joins on the right
        {u"x = 甲.乙[ 3 ].丙", 13, u"甲.乙[ 3 ].丙"},  // blanks inside the index
        {u"x = 甲.乙[i].丙", 11, u"丙"},              // no constant index: the chain stops there
        {u"abc", 3, u"abc"},                           // just after the last character
        {u"f(abc) ", 5, u"abc"},                       // on ")": the name before it
        {u"x = \"a.b", 2, nullptr},                    // an unclosed quote: nothing anywhere
        {u"x = \"a\\\"b\" + y", 13, u"y"},             // an escaped quote inside a closed one
        {u"x = 1 + 2", 6, nullptr},                    // no name there
    };
    for (const auto& c : cases) {
        CWString out;
        const bool found = GetExpressionAround(c.text, std::char_traits<WCHAR>::length(c.text), c.position, out);
        EXPECT_EQ(found, c.expression != nullptr) << &c - cases;
        if (c.expression) EXPECT_EQ(std::u16string(out.GetText()), c.expression) << &c - cases;
    }
}

TEST_F(EditorLookup, TipGettersAreAskedByPriorityWithTheProjectsPluginId) {
    // Getters stay registered with the plug-in for good, as the platform plug-ins' do.
    static CFakeTipGetter low(u"q.platform.3", 1), silent(u"q.platform.2", 5, true), other(u"q.other.9", 9),
        older(u"q.platform.1", 7);
    for (CFakeTipGetter* g : {&low, &silent, &other, &older}) {
        g->asked.clear();
        static_cast<IComNEPluginPublic&>(NEPlugin()).AddExpressionTipGetter(g);
    }
    // The name cell of a parameter row: the whole name is the expression.
    const CPrgElement* parameter = receiver->GetChildGroup(0)->GetAt(0);
    ElementRowPos rowPos;
    ASSERT_TRUE(document->GetData().FindRow(GetFirstDataRow(*parameter), rowPos));
    CWString tip;
    ASSERT_TRUE(view->GetExpressionTipAt(rowPos, RowPos{rowPos.row, 0, 0}, tip));
    EXPECT_EQ(std::u16string(tip.GetText()), u"q.platform.3:源");
    EXPECT_TRUE(other.asked.empty());  // another platform
    EXPECT_TRUE(older.asked.empty());  // older than the project's
    EXPECT_EQ(silent.asked.size(), 1u);  // asked first, said nothing
    // Without a project type record nobody is asked.
    owner.projectType = nullptr;
    EXPECT_FALSE(view->GetExpressionTipAt(rowPos, RowPos{rowPos.row, 0, 0}, tip));
    EXPECT_EQ(low.asked.size(), 1u);
}

}  // namespace
