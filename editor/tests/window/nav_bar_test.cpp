// The navigation bar: its metrics and layout, setting a box, hovering, what it paints in which colours,
// and the container's layout with the bar on, off and forced.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/prop_value.h"
#include "editor/ne_colour_table.h"
#include "editor/tests/window/viewer_gui_fixture.h"
#include "editor/view/nav_bar_window.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_glyphs.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "editor/view/prg_viewer_toolbar.h"
#include "ui/recording_surface.h"

namespace {

class EditorNavBar : public ::testing::Test {
protected:
    void SetUp() override {
        font.lfHeight = -16;
        ASSERT_TRUE(bar.Measure(surface, font, 7));
        h = bar.GetTextHeight();
        a = bar.GetAverageCharWidth();
        g = std::max(7, h + 8);
    }
    CRecordingSurface surface;
    LOGFONTW font{};
    CPrgViewerToolbar bar;
    std::int32_t h = 0, a = 0, g = 0;
};

using EditorNavBarLayout = EditorViewerGuiFixture;

}  // namespace

TEST_F(EditorNavBar, MetricsAndLayout) {
    EXPECT_EQ(a, surface.MeasureText(u"x", 1).cx);
    EXPECT_EQ(h, surface.MeasureText(u"x", 1).cy);
    // The widest caption is "事件定义方法" / "事件接收方法".
    EXPECT_EQ(bar.GetFilterBoxWidth(), surface.MeasureText(u"事件定义方法", 6).cx + g + 3 * a + 38);
    EXPECT_FALSE(bar.Measure(surface, font, 7));  // nothing changed
    EXPECT_EQ(bar.GetBarHeight(), h + 12);
    const std::int32_t f = bar.GetFilterBoxWidth();
    // A wide bar shares what the filter leaves between the first two boxes.
    bar.Layout(1200);
    const std::int32_t side = (1200 - f - 40) / 2;
    EXPECT_EQ(bar.GetBox(0).rect, (UiRect{10, 2, 10 + side, h + 10}));
    EXPECT_EQ(bar.GetBox(0).button, (UiRect{10 + side - g - 6, 2, 10 + side - 6, h + 10}));
    EXPECT_EQ(bar.GetBox(1).rect.left, 20 + side);
    EXPECT_EQ(bar.GetBox(2).rect, (UiRect{30 + 2 * side, 2, 30 + 2 * side + f, h + 10}));
    // A narrow one keeps the first two at their least width; the filter box runs off the edge.
    bar.Layout(100);
    const std::int32_t least = g + 5 * a + 18;
    EXPECT_EQ(bar.GetBox(0).rect.Width(), least);
    EXPECT_EQ(bar.GetBox(1).rect.Width(), least);
    EXPECT_GT(bar.GetBox(2).rect.right, 100);
}

TEST_F(EditorNavBar, BoxesAndHovering) {
    EXPECT_EQ(std::u16string(bar.GetText(2)), u"所有");
    EXPECT_EQ(bar.GetBox(2).image, 0);
    EXPECT_TRUE(bar.SetBox(0, 3, u"样本"));
    EXPECT_FALSE(bar.SetBox(0, 3, u"样本"));  // the same again: no change
    EXPECT_TRUE(bar.SetBox(0, 3, nullptr));
    EXPECT_EQ(std::u16string(bar.GetText(0)), u"");
    EXPECT_FALSE(bar.SetBox(3, 0, u"x"));
    bar.Layout(1200);
    const UiRect box0 = bar.GetBox(0).rect, box1 = bar.GetBox(1).rect;
    EXPECT_TRUE(bar.OnMouseMove(UiPoint{box0.left, box0.top}));  // left and top inclusive
    EXPECT_EQ(bar.GetHovered(), 0);
    EXPECT_FALSE(bar.OnMouseMove(UiPoint{box0.left + 5, box0.top + 2}));
    EXPECT_TRUE(bar.OnMouseMove(UiPoint{box0.right, box0.top}));  // right exclusive: the gap
    EXPECT_EQ(bar.GetHovered(), -1);
    EXPECT_FALSE(bar.OnMouseMove(UiPoint{box1.left - 1, box1.top}));  // still the gap: no repaint
    EXPECT_TRUE(bar.OnMouseMove(UiPoint{box1.left, box1.top}));
    EXPECT_TRUE(bar.OnMouseLeave());
    EXPECT_FALSE(bar.OnMouseLeave());
    // The filter captions and their element kinds.
    const NEMemberFilter* filters = GetNEMemberFilters();
    int count = 0;
    while (*filters[count].caption) ++count;
    EXPECT_EQ(count, 10);
    EXPECT_EQ(std::u16string(filters[3].caption), u"静态方法");
    EXPECT_EQ(filters[3].subKinds[0], 15);
    EXPECT_EQ(filters[3].subKinds[1], -1);
}

TEST_F(EditorNavBar, PaintsInItsColours) {
    CNEDocSetting setting;
    for (int i = 0; i < kNEColourCount; ++i) {
        CPropValue value;
        value.SetInt(0x010000 * i + 7);  // every slot its own colour
        setting.SetColourValue(i, value);
    }
    const auto colour = [&](int slot) { return setting.GetColour(slot); };
    bar.Layout(300);
    bar.SetBox(0, -1, u"一个很长很长很长很长很长很长很长很长很长很长很长很长的类名称");
    bar.OnMouseMove(UiPoint{bar.GetBox(1).rect.left + 1, 4});
    NEGlyphs glyphs(NEApp());
    bar.Paint(surface, font, UiSize{800, h + 12}, setting, &glyphs);
    const auto& draws = surface.GetDraws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].kind, CRecordedDraw::Kind::Fill);
    EXPECT_EQ(draws[0].colour, colour(DRC_B_HEADER_TOOL_BAR));
    EXPECT_EQ(draws[1].kind, CRecordedDraw::Kind::Line);
    EXPECT_EQ(draws[1].colour, colour(DRC_SL_HEADER_TOOL_BAR));
    EXPECT_EQ(draws[1].rect.top, h + 11);
    std::vector<COLORREF> boxes, texts, arrows;
    for (const auto& d : draws) {
        if (d.kind == CRecordedDraw::Kind::RoundRect) {
            boxes.push_back(d.colour);
            EXPECT_EQ(d.width, 6);
        }
        if (d.kind == CRecordedDraw::Kind::Text) texts.push_back(d.colour);
        if (d.kind == CRecordedDraw::Kind::MaskGlyph) arrows.push_back(d.colour);
    }
    const std::vector<COLORREF> fills{colour(DRC_B_HEADER_COMBO), colour(DRC_B_HEADER_COMBO_HIGHLIGHT), colour(DRC_B_HEADER_COMBO)};
    EXPECT_EQ(boxes, fills);
    const std::vector<COLORREF> inks{colour(DRC_T_HEADER_COMBO), colour(DRC_T_HEADER_COMBO_HIGHLIGHT), colour(DRC_T_HEADER_COMBO)};
    // Box 1 has no text; the arrows take each box's text colour.
    EXPECT_EQ(texts, (std::vector<COLORREF>{inks[0], inks[2]}));
    if (NEApp().GetDropDownArrow().IsOk()) EXPECT_EQ(arrows, inks);
    // The long name ends with an ellipsis inside its box.
    for (const auto& d : draws)
        if (d.kind == CRecordedDraw::Kind::Text && d.rect.left < bar.GetBox(0).rect.right) {
            EXPECT_EQ(d.text.substr(d.text.size() - 3), u"...");
            EXPECT_LE(d.rect.left + surface.MeasureText(d.text.c_str(), std::int64_t(d.text.size())).cx,
                      bar.GetBox(0).button.left - 6);
        }
}

TEST_F(EditorNavBarLayout, ContainerWithTheBarOnOffAndForced) {
    CNEDocSetting& setting = GetNEDocSetting();
    const std::int32_t saved = setting.show_nav_bar;
    CComQDocViewer* made = document->CreateViewer(frame, &owner);
    ASSERT_TRUE(made);
    auto* viewer = static_cast<CComNEDocViewer*>(made);
    CPrgViewerContainerWnd* container = viewer->GetContainer();
    container->SetSize(0, 0, 600, 400);
    PumpEvents();
    CNEViewerWindow* editor = container->GetViewWindow();
    CNavBarWindow* bar = container->GetNavBar();
    setting.show_nav_bar = 0;
    container->RecalcLayout(true);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(editor->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(editor->GetSize(), wxSize(600, 400));
    // On, forced: the bar takes text height + 12 and the editor window shrinks by as much.
    setting.show_nav_bar = 1;
    container->RecalcLayout(true);
    const int b = bar->GetBar().GetBarHeight();
    EXPECT_EQ(b, bar->GetBar().GetTextHeight() + 12);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetSize(), wxSize(600, b));
    EXPECT_EQ(editor->GetPosition(), wxPoint(0, b));
    EXPECT_EQ(editor->GetSize(), wxSize(600, 400 - b));
    // Without a change and without force nothing moves.
    editor->SetSize(0, 0, 10, 10);
    viewer->RecalcLayout();
    EXPECT_EQ(editor->GetSize(), wxSize(10, 10));
    container->RecalcLayout(true);
    EXPECT_EQ(editor->GetSize(), wxSize(600, 400 - b));
    // Off again: the bar hides and the editor window fills the container.
    setting.show_nav_bar = 0;
    viewer->RecalcLayout();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(editor->GetSize(), wxSize(600, 400));
    setting.show_nav_bar = saved;
    viewer->DetachFromDocument();
}
