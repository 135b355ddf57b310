// The detail box under a real display: button sets and their results, the remembered size, copying, the
// layout at two scale factors and the caption icons.
#include "ui/detail_msg_box.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/toplevel.h>

#include <filesystem>

#include "ui/caption_icons.h"
#include "ui/clipboard_text.h"
#include "ui/color_edit.h"
#include "ui/tests/fixed_scale_host.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

// Drives real message boxes by script and compares their results, captions, geometry and clipboard
// output with fixed expectations. The boxes get a pointer to a scale host, so the outcome does not
// depend on the resolution of the machine running the tests. The remembered size is static and
// outlives a box, so the tests that depend on it start with ForgetSize. The last test calls the
// layout function directly, without a window, and checks plain coordinates.
class DetailMsgBox : public GuiTest {
protected:
    CFixedScaleHost m_scale{1.0};
};

// Each button is clicked in a box of its own, because a modal run ends with the first result.
// Escape and closing the window must both give the set's escape value: for set 4 that is No, as it
// has no Cancel, and for set 2 it is Abort.
TEST_F(DetailMsgBox, ButtonSetsAndTheirResults) {
    const struct {
        int set;
        std::vector<int> results;
        int escape;
    } cases[] = {
        {0, {kDetailOk}, kDetailOk},
        {1, {kDetailOk, kDetailCancel}, kDetailCancel},
        {2, {kDetailAbort, kDetailRetry, kDetailIgnore}, kDetailAbort},
        {3, {kDetailYes, kDetailNo, kDetailCancel}, kDetailCancel},
        {4, {kDetailYes, kDetailNo}, kDetailNo},
        {5, {kDetailRetry, kDetailCancel}, kDetailCancel},
        {9, {kDetailOk}, kDetailOk},  // an unknown set is set 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        for (std::size_t i = 0; i < 3; ++i) {
            CDetailMsgBox box(u"text", 0, c.set, nullptr, nullptr, &m_scale);
            // All three button slots exist in each set; those past the set's results are hidden
            // rather than missing, so Button(i) can be queried for each i.
            EXPECT_EQ(box.Button(int(i))->IsShown(), i < c.results.size());
            if (i >= c.results.size()) continue;
            EXPECT_EQ(FromWxString(box.Button(int(i))->GetLabel()),
                      std::u16string(GetDetailButtonCaption(c.results[i])));
            EXPECT_EQ(RunModalScript(box, {[&box, i] { ClickButton(box.Button(int(i))); }}), c.results[i]);
        }
        CDetailMsgBox box(u"text", 0, c.set, nullptr, nullptr, &m_scale);
        EXPECT_EQ(RunModalScript(box, {[&box] { PressEscape(&box); }}), c.escape);
        CDetailMsgBox closed(u"text", 0, c.set, nullptr, nullptr, &m_scale);
        EXPECT_EQ(RunModalScript(closed, {[&closed] { closed.Close(); }}), c.escape);
    }
}

TEST_F(DetailMsgBox, CaptionAndIconKinds) {
    const struct {
        int kind;
        int icon;
    } kinds[] = {{0, kIconInformation}, {1, kIconQuestion}, {2, kIconWarning},
                 {3, kIconError},       {4, kIconInformation}, {-1, kIconInformation}};
    // Kinds outside 0 to 3, here 4 and -1, fall back to the information icon.
    for (const auto& k : kinds) EXPECT_EQ(GetDetailIconId(k.kind), k.icon) << k.kind;

    // The caption icon is looked up under this folder, so it has to be set before the box is
    // built. The folder is global state and is put back to empty below, so that later tests do not
    // inherit it.
    SetUiResourceFolder(QUARR_SOURCE_DIR "/ide/");
    {
        CDetailMsgBox box(u"text", 3, 0, u"安装报告", nullptr, &m_scale);
        EXPECT_EQ(FromWxString(box.GetTitle()), u"安装报告");
        EXPECT_FALSE(box.GetIcons().IsEmpty());
        // An empty caption selects the default title instead of leaving the title bar blank.
        CDetailMsgBox untitled(u"text", 0, 0, u"", nullptr, &m_scale);
        EXPECT_EQ(FromWxString(untitled.GetTitle()), u"信息框");
    }
    SetUiResourceFolder("");
}

TEST_F(DetailMsgBox, FirstBoxMaximisedThenRemembersItsSize) {
    CDetailMsgBox::ForgetSize();
    {
        CDetailMsgBox box(u"first", 0, 0, nullptr, nullptr, &m_scale);
        EXPECT_TRUE(box.IsOpenedMaximised());
        // The box has to leave the maximised state before it is sized, so that 640 x 360 is its
        // normal size. The closing brace then destroys the box, and only after that is the
        // remembered size read.
        box.Maximize(false);
        box.SetSize(640, 360);
    }
    EXPECT_EQ(CDetailMsgBox::GetRememberedSize().cx, 640);
    EXPECT_EQ(CDetailMsgBox::GetRememberedSize().cy, 360);
    {
        CDetailMsgBox box(u"second", 0, 0, nullptr, nullptr, &m_scale);
        EXPECT_FALSE(box.IsOpenedMaximised());
        EXPECT_EQ(box.GetSize(), wxSize(640, 360));
        box.SetSize(500, 300);
    }
    // The size is kept unscaled: at scale 1.5 the same box is half as large again, and what it
    // remembers is divided back.
    {
        CFixedScaleHost large(1.5);
        CDetailMsgBox box(u"third", 0, 0, nullptr, nullptr, &large);
        // The second box left 500 x 300, so at 1.5 this one opens at 750 x 450. Its new size of
        // 900 x 600 is stored as 600 x 400.
        EXPECT_EQ(box.GetSize(), wxSize(750, 450));
        box.SetSize(900, 600);
    }
    EXPECT_EQ(CDetailMsgBox::GetRememberedSize().cx, 600);
    EXPECT_EQ(CDetailMsgBox::GetRememberedSize().cy, 400);
}

TEST_F(DetailMsgBox, CopyPutsTheWholeTextOnTheClipboard) {
    // The text mixes line breaks with a character that takes two UTF-16 units, so a copy that
    // changed line ends or split the pair would fail the comparison.
    const char16_t* text = u"第一行\n第二行 with 𠮷\n第三行";
    CDetailMsgBox box(text, 0, 0, nullptr, nullptr, &m_scale);
    box.TextEdit()->SetSelection(0, 2);  // a selection does not limit the copy
    ClickButton(box.CopyButton());
    CWString copied;
    EXPECT_EQ(std::u16string(GetClipboardText(copied)), text);
}

TEST_F(DetailMsgBox, MinimumAndLayoutFollowTheScale) {
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        // Forgetting the size in each pass keeps the box of scale 1.0 from setting the starting
        // size of the one at 1.5.
        CDetailMsgBox::ForgetSize();
        CFixedScaleHost host(scale);
        CDetailMsgBox box(u"text", 0, 3, nullptr, nullptr, &host);
        // The minimum is 400 x 200 unscaled, rounded to the nearest pixel: 600 x 300 at 1.5.
        EXPECT_EQ(box.GetMinSize(), wxSize(int(400 * scale + 0.5), int(200 * scale + 0.5)));
        box.Maximize(false);
        box.SetSize(700, 420);
        box.Show();
        PumpEvents();
        // The margin is 10 unscaled pixels, so 15 at 1.5. Set 3 is used above because it shows
        // three buttons, which gives two gaps to measure.
        const int a = int(10 * scale + 0.5);
        const wxSize client = box.GetClientSize();
        const wxRect edit = box.TextEdit()->GetRect();
        const wxSize button = box.Button(0)->GetSize();
        EXPECT_EQ(edit.GetTopLeft(), wxPoint(a, a));
        // GetRight and GetBottom of a wxRect name the last pixel inside it, so 1 is added to get
        // the edge.
        EXPECT_EQ(edit.GetRight() + 1, client.x - a);
        // Three margins lie below the edit's top area: two between the edit and the button row,
        // one under the buttons.
        EXPECT_EQ(edit.GetBottom() + 1, client.y - 3 * a - button.y);
        EXPECT_EQ(box.CopyButton()->GetPosition(), wxPoint(a, client.y - a - button.y));
        EXPECT_EQ(box.Button(2)->GetRect().GetRight() + 1, client.x - a);
        EXPECT_EQ(box.Button(2)->GetPosition().x - box.Button(1)->GetRect().GetRight() - 1, 2 * a);
        EXPECT_EQ(box.Button(1)->GetPosition().x - box.Button(0)->GetRect().GetRight() - 1, 2 * a);
        if (scale == 1.0) {
            const std::filesystem::path dir = std::filesystem::path(QUARR_SCREENSHOT_DIR);
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(CaptureScreenArea(&box).SaveFile((dir / "detail_msg_box.png").string(), wxBITMAP_TYPE_PNG));
        }
        box.Hide();
    }
}

TEST(DetailMsgBoxLayout, TwoButtonsRightAlignedAtScaleOneAndAHalf) {
    // The margin is 10 * 1.5 = 15, while the button sizes are passed in pixels and not scaled
    // again. The row's top is 300 - 15 - 28 = 257. Buttons are placed from the right: the last
    // spans 510 to 585, then a gap of 30 puts the first at 405 to 480.
    const DetailMsgBoxLayout layout = LayoutDetailMsgBox(UiSize{600, 300}, UiSize{75, 28}, UiSize{115, 28}, 2, 1.5);
    EXPECT_EQ(layout.edit, (UiRect{15, 15, 585, 300 - 45 - 28}));
    EXPECT_EQ(layout.copy, (UiRect{15, 257, 130, 285}));
    EXPECT_EQ(layout.buttons[1], (UiRect{510, 257, 585, 285}));
    EXPECT_EQ(layout.buttons[0], (UiRect{405, 257, 480, 285}));
}
