// The HTML view window on a real display: what it shows, links under the pointer and clicked, scroll
// ranges, keys, wheel and bookmarks, and the relayout that drops the hovered piece.
#include "ui/html_view_wnd.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "tests/support/scratch_folder.h"
#include "ui/paint_buffer.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/html_test_util.h"

namespace {

// Shows pages in an HTML view inside a real frame and checks pixels, scroll positions and the
// calls the view makes. The subclass records clicked links and hover texts and lends the view a
// paint buffer when a test sets one. The fixture creates frame and view; its ShowPage and Resize
// pump events, so that pending work is done before a test looks at the result. Events are mostly
// handed straight to the view, and only the click test moves the real pointer. Item pointers from
// FindItem belong to the document and must not be used after a relayout or a new page.
class CTestHtmlView : public CHTMLViewWnd {
public:
    std::vector<std::u16string> clicked;
    std::vector<std::u16string> hoverTexts;
    CPaintBuffer* buffer = nullptr;

protected:
    bool OnLinkClicked(const WCHAR* target) override {
        clicked.emplace_back(target);
        return true;
    }
    void ShowHoverText(const WCHAR* text) override { hoverTexts.emplace_back(text); }
    // With no buffer set this returns null, which is how ShowsThePage gets a run without a paint
    // buffer.
    wxDC* GetPaintBuffer(std::int32_t width, std::int32_t height) override {
        return buffer ? buffer->GetDC(width, height) : nullptr;
    }
};

// Returns the first item of the kind in document order whose text starts with the given one, so
// u"link" finds "link text". An empty text accepts the first item of that kind; null means there
// is none.
const CHTMLViewItem* FindItem(const CHTMLViewDoc& doc, std::int32_t kind, const std::u16string& text = u"") {
    for (const auto& item : doc.GetItems())
        if (item->kind == kind && (text.empty() || std::u16string(item->text.GetText()).starts_with(text)))
            return item.get();
    return nullptr;
}

// Pixels of the rectangle for which the test holds.
template <typename Test>
int CountPixels(const wxImage& shot, const UiRect& rect, Test test) {
    // The rectangle is clipped to the screenshot, so a piece partly outside it is counted only
    // where pixels exist. Right and bottom are exclusive, and the test's bool adds 0 or 1.
    int count = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, shot.GetHeight()); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, shot.GetWidth()); ++x)
            count += test(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    return count;
}

// Blending may round differently, so a channel may be off by up to 3 either way.
bool Near(int value, int expected) { return std::abs(value - expected) <= 3; }

}  // namespace

class HtmlViewWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before a window is created.
        if (IsSkipped() || HasFatalFailure()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "html view", wxPoint(0, 0), wxSize(420, 320));
        // The view becomes a child of the frame and is destroyed with it, so the fixture never
        // deletes it.
        m_view = new CTestHtmlView;
        ASSERT_TRUE(m_view->Create(m_frame));
        m_frame->Show();
        PumpEvents();
    }
    // Also runs after a skipped SetUp, hence both checks. Destroying a frame is deferred by
    // wxWidgets, and pumping events afterwards lets the deletion happen before the next test.
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        if (wxTheApp) PumpEvents();
    }
    void ShowPage(const char16_t* page) {
        m_view->SetPageText(page);
        PumpEvents();
    }
    void Resize(int width, int height) {
        m_frame->SetClientSize(width, height);
        PumpEvents();
    }
    // Sends a motion event for the centre of the rectangle without moving the real pointer. The
    // item's position is used as a client position, which is right only while the page is not
    // scrolled.
    void Move(const UiRect& content) {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(wxPoint((content.left + content.right) / 2, (content.top + content.bottom) / 2));
        m_view->ProcessWindowEvent(move);
    }

    wxFrame* m_frame = nullptr;
    CTestHtmlView* m_view = nullptr;
};

TEST_F(HtmlViewWindow, ShowsThePage) {
    ScratchFolder folder;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Bytes are in blue, green, red, alpha order: the left ten columns are
            // half-transparent red, the right ten opaque blue.
            const std::uint8_t half[] = {0, 0, 255, 128}, opaque[] = {255, 0, 0, 255};
            const std::uint8_t* p = x < 10 ? half : opaque;
            pixels.insert(pixels.end(), p, p + 4);
        }
    ASSERT_TRUE(WriteTestPng(folder.OsFile("alpha.png"), 20, 10, pixels));
    // The page names its image only as alpha.png, so the base folder has to be set before the page
    // is shown.
    m_view->GetViewStyle().baseFolder.Assign(folder.File("").c_str());
    // The same page and checks run twice, first without a paint buffer and then with one, so both
    // ways of painting must give the same picture.
    for (CPaintBuffer* buffer : {static_cast<CPaintBuffer*>(nullptr), new CPaintBuffer}) {
        m_view->buffer = buffer;
        ShowPage(
            u"<p><font size=14>中文标题 Title</font></p>"
            u"<p><a href=\"http://example.com/\">link text</a></p>"
            u"<blockquote><p><b>quoted</b></p></blockquote>"
            u"<t_div color=#00ff00><p>in div</p></t_div>"
            u"<p><img src=alpha.png width=40 height=20></p>");
        const wxImage shot = CaptureClientArea(m_view);
        const CHTMLViewDoc& doc = m_view->GetDoc();

        const CHTMLViewItem* title = FindItem(doc, kHtmlText, u"中文");
        ASSERT_NE(title, nullptr);
        UiRect chinese = title->rect;
        // Only the left third is examined: it lies within the four wide Chinese characters, so the
        // dark pixels cannot come from the Latin word after them.
        chinese.right = chinese.left + (chinese.right - chinese.left) / 3;
        EXPECT_GT(
            CountPixels(shot, chinese, [](int r, int g, int b) { return r < 100 && g < 100 && b < 100; }),
            20);

        const CHTMLViewItem* link = FindItem(doc, kHtmlText, u"link");
        ASSERT_NE(link, nullptr);
        EXPECT_GT(
            CountPixels(shot, link->rect, [](int r, int g, int b) { return r < 60 && g < 60 && b > 200; }),
            10);  // blue text, underlined

        const CHTMLViewItem* quoted = FindItem(doc, kHtmlText, u"quoted");
        ASSERT_NE(quoted, nullptr);
        EXPECT_GT(quoted->rect.left, link->rect.left);
        EXPECT_GT(CountPixels(shot, quoted->rect, [](int r, int g, int b) { return r + g + b < 200; }), 10);

        const CHTMLViewItem* block = FindItem(doc, kHtmlBlockStart);
        ASSERT_NE(block, nullptr);
        // A point near the right edge of the block is clear of the short text at its left, so it
        // shows the fill colour itself.
        const wxPoint fill(block->rect.right - 4, block->rect.top + 2);
        EXPECT_EQ(shot.GetRed(fill.x, fill.y), 0);
        EXPECT_EQ(shot.GetGreen(fill.x, fill.y), 255);
        EXPECT_EQ(shot.GetBlue(fill.x, fill.y), 0);

        const CHTMLViewItem* image = FindItem(doc, kHtmlImage);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->rect.Width(), 40);
        const int y = image->rect.top + 10;
        // The 20x10 picture is shown at 40x20, so the colour changes at x = 20. Offset 8 falls on
        // source column 4, in the half-transparent part, and offset 32 on column 16, in the opaque
        // part.
        const int blendedX = image->rect.left + 8, opaqueX = image->rect.left + 32;
        // Red at alpha 128 over white keeps red at 255 and leaves green and blue at 255 * 127 /
        // 255 = 127.
        EXPECT_TRUE(Near(shot.GetRed(blendedX, y), 255) && Near(shot.GetGreen(blendedX, y), 127) &&
                    Near(shot.GetBlue(blendedX, y), 127))
            << shot.GetRed(blendedX, y) << "," << shot.GetGreen(blendedX, y) << ","
            << shot.GetBlue(blendedX, y);
        EXPECT_EQ(shot.GetRed(opaqueX, y), 0);
        EXPECT_EQ(shot.GetBlue(opaqueX, y), 255);
        // The view must let go of the buffer before it is deleted, or a later paint would draw
        // through a dangling pointer. In the first run both steps work on null.
        m_view->buffer = nullptr;
        delete buffer;
    }
}

TEST_F(HtmlViewWindow, ClickedAndHoveredLinks) {
    ShowPage(
        u"<p>text <a href=\"http://example.com/a\" title=\"Go there\">first link</a> "
        u"<a href=\"https://example.com/b\">second</a> <a href=www.x.org>third</a></p>");
    const CHTMLViewItem* first = FindItem(m_view->GetDoc(), kHtmlText, u"first");
    ASSERT_NE(first, nullptr);
    const wxPoint centre((first->rect.left + first->rect.right) / 2,
                         (first->rect.top + first->rect.bottom) / 2);

    wxUIActionSimulator pointer;
    // The simulator works in screen coordinates. Events are pumped after the move and again after
    // the click, so that the view sees them in that order.
    pointer.MouseMove(m_view->ClientToScreen(centre));
    PumpEvents();
    pointer.MouseClick();
    PumpEvents();
    // Comparing the whole list also proves that one click reports the link exactly once.
    ASSERT_EQ(m_view->clicked, std::vector<std::u16string>{u"http://example.com/a"});
    EXPECT_EQ(m_view->GetHoveredItem(), first);
    ASSERT_FALSE(m_view->hoverTexts.empty());
    EXPECT_EQ(m_view->hoverTexts.back(), u"Go there");

    Move(FindItem(m_view->GetDoc(), kHtmlText, u"second")->rect);
    EXPECT_EQ(m_view->hoverTexts.back(), u"");  // an https link without a title
    Move(FindItem(m_view->GetDoc(), kHtmlText, u"third")->rect);
    EXPECT_EQ(m_view->hoverTexts.back(), u"www.x.org");
    // Plain text is no link, so moving onto it must end the hover and clear the text shown for the
    // third link.
    Move(FindItem(m_view->GetDoc(), kHtmlText, u"text")->rect);
    EXPECT_EQ(m_view->GetHoveredItem(), nullptr);
    EXPECT_EQ(m_view->hoverTexts.back(), u"");
}

TEST_F(HtmlViewWindow, RelayoutDropsTheHoveredPiece) {
    ShowPage(u"<p><a href=x title=T>link</a></p>");
    Move(FindItem(m_view->GetDoc(), kHtmlText, u"link")->rect);
    ASSERT_NE(m_view->GetHoveredItem(), nullptr);
    ASSERT_EQ(m_view->hoverTexts.back(), u"T");
    // The relayout replaces the items, so a hovered pointer kept across it would dangle. The view
    // has to drop it and report an empty hover text.
    m_view->Relayout(true);
    EXPECT_EQ(m_view->GetHoveredItem(), nullptr);
    EXPECT_EQ(m_view->hoverTexts.back(), u"");
    // The new piece is hovered anew, wherever it was allocated.
    const CHTMLViewItem* link = FindItem(m_view->GetDoc(), kHtmlText, u"link");
    // The new piece may sit at the old address. If the view had kept the old pointer, it could
    // take this for the same item and neither set the flag nor report the title again.
    Move(link->rect);
    EXPECT_EQ(m_view->GetHoveredItem(), link);
    EXPECT_EQ(m_view->hoverTexts.back(), u"T");
    EXPECT_TRUE(link->flags & kHtmlItemHovered);
}

TEST_F(HtmlViewWindow, ScrollRanges) {
    Resize(400, 400);
    // The real client size is read back, and the widths below are derived from it rather than from
    // the requested 400.
    const int width = m_view->GetClientSize().x;
    const int height = m_view->GetClientSize().y;
    ScratchFolder folder;
    ASSERT_TRUE(WriteTestPng(folder.OsFile("bar.png"), 1, 1, {0, 0, 0, 255}));
    m_view->GetViewStyle().baseFolder.Assign(folder.File("").c_str());
    // The image starts at the margin (10): a width of client - 10 ends exactly at the client's edge.
    for (int extra : {0, 1, 41}) {
        const std::string w = std::to_string(width - 10 + extra);
        ShowPage(
            (u"<p><img src=bar.png height=5 width=" + std::u16string(w.begin(), w.end()) + u">").c_str());
        // Ranges count units of 40 pixels: an overhang of 0 gives 0, of 1 gives 1 / 40 + 1 = 1,
        // and of 41 gives 41 / 40 + 1 = 2.
        EXPECT_EQ(m_view->GetScrollAxis(wxHORIZONTAL).maximum, extra == 0 ? 0 : extra == 1 ? 1 : 2);
        EXPECT_EQ(m_view->GetScrollAxis(wxVERTICAL).maximum, 0);
    }
    // Forty lines of 20 pixels: the vertical range covers what lies below the client area.
    std::u16string lines = u"<p>";
    for (int i = 0; i < 40; ++i) lines += u"line\n";
    ShowPage(lines.c_str());
    const UiSize extent = m_view->GetDoc().GetExtent();
    // For example, an extent of 820 in a client height of 400 gives 420 / 40 + 1 = 11.
    EXPECT_EQ(m_view->GetScrollAxis(wxVERTICAL).maximum, (extent.cy - height) / 40 + 1);
}

TEST_F(HtmlViewWindow, KeysWheelAndBookmarks) {
    Resize(400, 400);
    std::u16string page = u"<p>";
    for (int i = 0; i < 200; ++i) {
        if (i == 120) page += u"<t_bookmark value=77>";
        page += u"line\n";
    }
    ShowPage(page.c_str());
    // A reference to the view's own axis, so each check below reads the current position.
    const CHTMLScrollAxis& vertical = m_view->GetScrollAxis(wxVERTICAL);
    ASSERT_GT(vertical.maximum, 20);
    const std::int32_t page_units = HtmlScrollPage(m_view->GetClientSize().y);

    // The key goes directly to the view's handlers, so the test does not depend on which window
    // has the keyboard focus.
    const auto key = [&](int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        m_view->ProcessWindowEvent(event);
    };
    key(WXK_PAGEDOWN);
    EXPECT_EQ(vertical.position, page_units);
    key(WXK_DOWN);
    EXPECT_EQ(vertical.position, page_units + 1);
    key(WXK_END);
    EXPECT_EQ(vertical.position, vertical.maximum);
    key(WXK_HOME);
    EXPECT_EQ(vertical.position, 0);
    key(WXK_UP);
    EXPECT_EQ(vertical.position, 0);

    // Returns whether the view skipped the event. A rotation of -120 is one notch down and moves
    // three units; 240 is two notches up, and 3 - 6 is held at 0.
    const auto wheel = [&](int rotation, bool control) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        event.m_controlDown = control;
        m_view->ProcessWindowEvent(event);
        return event.GetSkipped();
    };
    EXPECT_FALSE(wheel(-120, false));
    EXPECT_EQ(vertical.position, 3);
    EXPECT_FALSE(wheel(240, false));
    EXPECT_EQ(vertical.position, 0);
    EXPECT_TRUE(wheel(-120, true));  // left to the parent
    EXPECT_EQ(vertical.position, 0);

    const CHTMLViewItem* mark = m_view->GetDoc().FindBookmark(77);
    ASSERT_NE(mark, nullptr);
    // Neither value has a bookmark on the page; a failed search must leave the position alone.
    EXPECT_FALSE(m_view->GotoBookmark(0));
    EXPECT_FALSE(m_view->GotoBookmark(78));
    EXPECT_EQ(vertical.position, 0);
    // Positions are in units of 40 pixels, rounded down, so a mark at pixel 2410 gives position
    // 60.
    const std::int32_t markLine = mark->rect.top / 40;
    EXPECT_TRUE(m_view->GotoBookmark(77));
    EXPECT_EQ(vertical.position, markLine);

    // A smaller window keeps the position while it is in range; a new page starts at the top.
    Resize(400, 300);
    EXPECT_EQ(vertical.position, markLine);
    m_view->SetVScrollPos(100000);
    EXPECT_EQ(vertical.position, vertical.maximum);
    ShowPage(page.c_str());
    EXPECT_EQ(vertical.position, 0);
}

TEST(HtmlViewHoverText, TitleElseWebAndFileAddresses) {
    struct Case {
        const char16_t* link;
        const char16_t* title;
        const char16_t* shown;
    };
    // The title wins over the address. Without one, http, file and www addresses are shown, with
    // the prefix matched regardless of case, while https and relative links give an empty text.
    const Case cases[] = {
        {u"https://a.b", u"", u""},
        {u"HTTP://a.b", u"", u"HTTP://a.b"},
        {u"file://c/d", u"", u"file://c/d"},
        {u"WWW.x.org", u"", u"WWW.x.org"},
        {u"help.htm", u"", u""},
        {u"https://a.b", u"Title", u"Title"},
    };
    EXPECT_EQ(std::u16string(HtmlHoverText(nullptr)), u"");
    for (const Case& c : cases) {
        CHTMLViewItem item;
        item.attrs.link.Assign(c.link);
        item.attrs.title.Assign(c.title);
        EXPECT_EQ(std::u16string(HtmlHoverText(&item)), c.shown);
    }
}

TEST(HtmlViewScroll, RangesPagesAndWheel) {
    // Content that fits has no range. One pixel too many gives 1, and 40 too many give 40 / 40 + 1
    // = 2.
    EXPECT_EQ(HtmlScrollMaximum(400, 400), 0);
    EXPECT_EQ(HtmlScrollMaximum(401, 400), 1);
    EXPECT_EQ(HtmlScrollMaximum(440, 400), 2);
    // A page of 5 units is 200 pixels, half of the 400 shown. Even a height of 50 gives 1, so that
    // paging still moves.
    EXPECT_EQ(HtmlScrollPage(400), 5);
    EXPECT_EQ(HtmlScrollPage(50), 1);
    // One notch down adds 3 to 10. One notch up from 1 would be -2 and is held at 0. Half a notch
    // is 60 * 3 / 120 = 1.5 lines, cut to 1, which gives 9.
    EXPECT_EQ(HtmlWheelTarget(10, -120, 3), 13);
    EXPECT_EQ(HtmlWheelTarget(1, 120, 3), 0);
    EXPECT_EQ(HtmlWheelTarget(10, 60, 3), 9);
}
