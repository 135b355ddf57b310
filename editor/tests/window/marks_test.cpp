// The editor window's mark margin with fake mark processors registered through the plug-in's public
// interface and fake solution marks from the plug-in owner: which mark or processor a click reaches,
// the bookmark's tips and editor, and the order of the collected marks.
#include <gtest/gtest.h>

#include "base/name_rules.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/window/view_fixture.h"
#include "editor/view/element_mark_info.h"
#include "model/prg_element_group.h"
#include "plugin_api/ne_plugin_public.h"
#include "plugin_api/platform_interfaces.h"
#include "tests/support/fake_plugin_owner.h"

namespace {

// A processor that answers with a fixed identifier, project type, priority and tip, and records clicks.
class CFakeMarkProcessor : public IElementMarkProcessor {
public:
    CFakeMarkProcessor(const WCHAR* id, const WCHAR* projectType, std::uint64_t priority)
        : m_id(id), m_projectType(projectType), m_priority(priority) {}
    const WCHAR* GetPluginId() override { return m_id; }
    const WCHAR* GetProjectTypeId() override { return m_projectType; }
    void DrawElementMark(wxDC*, int, int, std::int64_t, CPrgElement*) override {}
    void OnElementMarkClicked(std::int64_t markId, wxWindow*, int, int, INEDocViewer* viewer, CPrgElement*,
                              int clickKind) override {
        clicks.push_back({markId, clickKind});
        lastViewer = viewer;
    }
    BOOL GetElementMarkTip(std::int64_t markId, wxWindow*, INEDocViewer*, CPrgElement*, CWString& tip) override {
        tip.Format(u"%s:%d", m_id, int(markId));
        return 1;
    }
    std::uint64_t GetElementMarkId(wxWindow*, int, int, CPrgElement*) override { return m_priority; }

    std::vector<std::pair<std::int64_t, int>> clicks;
    INEDocViewer* lastViewer = nullptr;

private:
    const WCHAR* m_id;
    const WCHAR* m_projectType;
    std::uint64_t m_priority;
};

// A plug-in owner holding solution marks.
class CMarkOwner : public CFakePluginOwner {
public:
    std::int64_t GetSolutionMarkCount() override { return std::int64_t(marks.size()); }
    void GetSolutionMarkAt(std::int64_t index, CSolutionMarkRecord* record) override { *record = marks[std::size_t(index)]; }
    std::vector<CSolutionMarkRecord> marks;
};

class EditorMarks : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        host.size.cy = 1000;
        OpenText(kSmallClassProgram);
        for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            if (e->GetKind() == kPrgKindVariable && !variable) variable = e;
        ASSERT_TRUE(variable);
        row = GetFirstDataRow(*variable);
        SetNEPluginOwner(&plugin);
    }
    void TearDown() override {
        NEPlugin().PrepareUnload();
        SetNEPluginOwner(nullptr);
        EditorViewFixture::TearDown();
    }
    void Register(CFakeMarkProcessor& p) { static_cast<IComNEPluginPublic&>(NEPlugin()).AddElementMarkProcessor(&p); }
    void Mark(std::int32_t flags, const WCHAR* processor, std::int32_t key, const WCHAR* name = u"",
              const WCHAR* remark = u"") {
        AddPrgElementMark(variable->GetMarks(), flags, processor, key, name, remark, nullptr, nullptr);
    }
    void ClickMargin(int kind = 0) { view->OnMarkMarginClick(row, UiPoint{5, 5}, kind); }

    CMarkOwner plugin;
    CPrgElement* variable = nullptr;
    std::int64_t row = 0;
};

TEST_F(EditorMarks, TheLastClickableMarkWithAMatchingProcessorDecides) {
    CFakeMarkProcessor older(u"q.marks.1", u"", 0), newer(u"q.marks.3", u"", 0), other(u"q.other.1", u"", 0);
    Register(older);
    Register(newer);
    Register(other);
    Mark(4, u"q.marks.2", 11);  // clickable: the older processor does not serve it, the newer does
    Mark(0, u"q.other.1", 12);    // not clickable
    Mark(4, u"q.gone.1", 13);     // clickable, but no processor is registered for it
    ClickMargin(1);
    EXPECT_TRUE(older.clicks.empty());
    EXPECT_TRUE(other.clicks.empty());
    ASSERT_EQ(newer.clicks.size(), 1u);
    EXPECT_EQ(newer.clicks[0], (std::pair<std::int64_t, int>{11, 1}));
    EXPECT_EQ(newer.lastViewer, static_cast<INEDocViewer*>(view.get()));
    EXPECT_TRUE(view->IsMarkMarginClickable(row, UiPoint{5, 5}));
    // A clickable mark of the editor's own that is no bookmark ends the walk without a click.
    Mark(4, u"", 0x100);
    ClickMargin();
    EXPECT_EQ(newer.clicks.size(), 1u);
}

TEST_F(EditorMarks, ProcessorsMatchByVersion) {
    struct Case {
        const WCHAR* processor;
        const WCHAR* mark;
        bool matches;
    };
    const Case cases[] = {{u"q.marks.2", u"q.marks.2", true}, {u"q.marks.3", u"q.marks.2", true},
                          {u"q.marks.1", u"q.marks.2", false}, {u"q.other.5", u"q.marks.2", false}, {u"q.marks.2", u"q.mark.2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        NEPlugin().PrepareUnload();
        variable->GetMarks().ReleaseAll();
        CFakeMarkProcessor p(c.processor, u"", 0);
        Register(p);
        Mark(4, c.mark, 7);
        ClickMargin();
        EXPECT_EQ(p.clicks.size(), c.matches ? 1u : 0u);
        EXPECT_EQ(view->IsMarkMarginClickable(row, UiPoint{5, 5}), c.matches);
        CWString tip;
        EXPECT_EQ(view->GetMarkMarginTip(row, tip), c.matches);
    }
}

TEST_F(EditorMarks, WithoutMarksTheHighestUnsignedPriorityWinsTheFirstOnTies) {
    CProjectTypeRecord type{};
    type.projectTypeId = u"q.project.pc.2";
    owner.projectType = &type;
    CFakeMarkProcessor none(u"a", u"", 0), low(u"b", u"", 5), high(u"c", u"", 0x8000000000000000ull),
        tie(u"d", u"", 0x8000000000000000ull), otherType(u"e", u"q.project.web.1", ~0ull),
        newerType(u"f", u"q.project.pc.3", ~0ull), olderType(u"g", u"q.project.pc.1", 0x8000000000000001ull);
    for (CFakeMarkProcessor* p : {&none, &low, &high, &tie, &otherType, &newerType, &olderType}) Register(*p);
    ClickMargin(2);
    // The processors for other project types and for newer versions of this one are not asked.
    ASSERT_EQ(olderType.clicks.size(), 1u);
    EXPECT_EQ(olderType.clicks[0], (std::pair<std::int64_t, int>{0, 2}));
    for (CFakeMarkProcessor* p : {&none, &low, &high, &tie, &otherType, &newerType}) EXPECT_TRUE(p->clicks.empty());
    // Of equal priorities the first registered wins.
    NEPlugin().PrepareUnload();
    for (CFakeMarkProcessor* p : {&none, &low, &high, &tie}) Register(*p);
    ClickMargin();
    EXPECT_EQ(high.clicks.size(), 1u);
    EXPECT_TRUE(tie.clicks.empty());
    // Nobody interested: nothing, and the margin is not clickable.
    NEPlugin().PrepareUnload();
    Register(none);
    ClickMargin();
    EXPECT_TRUE(none.clicks.empty());
    EXPECT_FALSE(view->IsMarkMarginClickable(row, UiPoint{5, 5}));
    // With marks that do not decide, the processors are not asked.
    Register(high);
    Mark(0, u"", 0x100);
    ClickMargin();
    EXPECT_EQ(high.clicks.size(), 1u);
}

TEST_F(EditorMarks, ABookmarkOpensTheBookmarkEditorAndHasThreeTips) {
    struct Case {
        const WCHAR* name;
        const WCHAR* remark;
        const WCHAR* tip;
    };
    const Case cases[] = {
        {u"甲处", u"看这里",
         u"<@p@><@c=highlight@>书签:<@/c@> 甲处<@/p@><@p@><@c=highlight@>备注:<@/c@> 看这里<@/p@>"},
        {u"甲处", u"", u"<@c=highlight@>书签:<@/c@> 甲处"},
        {u"", u"看这里", u"<@c=highlight@>书签<@/c@>(未命名)"},
    };
    for (const Case& c : cases) {
        variable->GetMarks().ReleaseAll();
        Mark(4, u"", CComNEDocument::kBookmarkKey, c.name, c.remark);
        CWString tip;
        ASSERT_TRUE(view->GetMarkMarginTip(row, tip));
        EXPECT_EQ(std::u16string(tip.GetText()), std::u16string(c.tip));
    }
    ClickMargin();
    EXPECT_EQ(owner.bookmarkEdits, 1);
    EXPECT_EQ(view->GetSelection().caretRow, row);
    EXPECT_TRUE(view->IsMarkMarginClickable(row, UiPoint{5, 5}));
}

TEST_F(EditorMarks, SolutionMarksComeBeforeTheElementsOwn) {
    Mark(4, u"q.own.1", 1);
    plugin.marks.push_back({4, u"q.solution.1", 900, u"", u"", 0, std::int64_t(variable->GetId())});
    plugin.marks.push_back({4, u"q.elsewhere.1", 901, u"", u"", 0, std::int64_t(variable->GetId() + 1000)});
    plugin.marks.push_back({4, u"q.otherdoc.1", 902, u"", u"", 77, std::int64_t(variable->GetId())});
    CPrgElementMarkInfoArray marks;
    ASSERT_EQ(view->CollectElementMarks(*variable, marks), 2);
    EXPECT_EQ(marks.GetAt(0).markId, 900u);
    EXPECT_EQ(marks.GetAt(1).markId, 1u);
    // The walk starts at the last: the element's own mark is asked first.
    CFakeMarkProcessor own(u"q.own.1", u"", 0), solution(u"q.solution.1", u"", 0);
    Register(solution);
    Register(own);
    ClickMargin();
    EXPECT_EQ(own.clicks.size(), 1u);
    EXPECT_TRUE(solution.clicks.empty());
    // Tips walk from the first: the solution mark's processor answers.
    CWString tip;
    ASSERT_TRUE(view->GetMarkMarginTip(row, tip));
    EXPECT_EQ(std::u16string(tip.GetText()), u"q.solution.1:900");
}

}  // namespace
