// The hyperlink control: its text and address, the colours of its states and opening its address.
#include "ui/hyper_linker.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "ui/link_opener.h"
#include "ui/tests/gui_test.h"

namespace {

// Checks the hyperlink control in a real frame by handing it mouse, focus and key events directly.
// The link opener is replaced by RecordLink, which notes each address in g_opened and answers with
// g_openResult, so a test chooses success or failure and no browser starts. The opener is a plain
// function, which is why its state is global; SetUp resets it so that nothing carries over from
// the test before.
std::vector<std::u16string> g_opened;
bool g_openResult = true;

bool RecordLink(const WCHAR* link) {
    g_opened.emplace_back(link);
    return g_openResult;
}

}  // namespace

TEST(HyperLinkerColours, ByState) {
    struct Case {
        bool hovered, focused, visited;
        COLORREF colour;
    };
    // Hover outranks focus, and focus outranks visited. A COLORREF keeps red in its lowest byte,
    // so 0xFF0000 is blue and 0x0000FF is red.
    const Case cases[] = {
        {false, false, false, 0xFF0000}, {false, false, true, 0x800080}, {false, true, true, 0x808000},
        {true, true, true, 0x0000FF},    {true, false, false, 0x0000FF},
    };
    for (const Case& c : cases) EXPECT_EQ(HyperLinkerColour(c.hovered, c.focused, c.visited), c.colour);
}

class HyperLinker : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "links", wxPoint(0, 0), wxSize(300, 200));
        m_frame->Show();
        g_opened.clear();
        g_openResult = true;
        SetLinkOpener(&RecordLink);
    }
    void TearDown() override {
        // Takes the recorder out again, so that it does not stay installed after this fixture's
        // tests.
        SetLinkOpener(nullptr);
        if (m_frame) m_frame->Destroy();
        if (wxTheApp) PumpEvents();
    }
    CHyperLinker* MakeLink(const WCHAR* address, const wxString& label) {
        auto* link = new CHyperLinker;
        // The address is set before Create, because creation fills whichever is missing: an empty
        // label takes the address, and a control without an address takes its label.
        if (address) link->SetAddress(address);
        link->Create(m_frame, wxID_ANY, label, wxPoint(10, 10), wxSize(150, 20));
        return link;
    }
    static COLORREF Colour(const CHyperLinker* link) {
        const wxColour c = link->GetForegroundColour();
        return COLORREF(c.Red()) | COLORREF(c.Green()) << 8 | COLORREF(c.Blue()) << 16;
    }
    // The default point lies inside the 150x20 control. Focus events are only simulated, so the
    // real keyboard focus does not change.
    static void Send(CHyperLinker* link, wxEventType type, wxPoint at = wxPoint(5, 5)) {
        if (type == wxEVT_SET_FOCUS || type == wxEVT_KILL_FOCUS) {
            wxFocusEvent event(type);
            link->ProcessWindowEvent(event);
        } else {
            wxMouseEvent event(type);
            event.SetPosition(at);
            link->ProcessWindowEvent(event);
        }
    }

    wxFrame* m_frame = nullptr;
};

TEST_F(HyperLinker, TextAndAddress) {
    CHyperLinker* shown = MakeLink(u"https://example.com", "");
    EXPECT_EQ(shown->GetLabel(), "https://example.com");
    CHyperLinker* labelled = MakeLink(nullptr, wxString::FromUTF8("https://a.org/中文"));
    EXPECT_EQ(std::u16string(labelled->GetAddress().GetText()), u"https://a.org/中文");
    CHyperLinker* both = MakeLink(u"https://b.org", "Home page");
    EXPECT_EQ(both->GetLabel(), "Home page");
    EXPECT_EQ(std::u16string(both->GetAddress().GetText()), u"https://b.org");
    EXPECT_EQ(Colour(both), 0xFF0000u);
}

TEST_F(HyperLinker, ClickOpensAndColoursFollowTheState) {
    CHyperLinker* link = MakeLink(u"https://example.com", "");
    Send(link, wxEVT_MOTION);
    EXPECT_TRUE(link->IsHovered());
    // The capture lets the control receive motion outside its own area, which is how it notices
    // the pointer leaving.
    EXPECT_TRUE(link->HasCapture());
    EXPECT_EQ(Colour(link), 0x0000FFu);
    Send(link, wxEVT_LEFT_DOWN);
    EXPECT_EQ(g_opened, std::vector<std::u16string>{u"https://example.com"});
    EXPECT_TRUE(link->IsVisited());
    EXPECT_TRUE(link->IsFocused());
    // Leaving with the mouse shows the focused colour, losing the focus the visited one.
    Send(link, wxEVT_MOTION, wxPoint(-5, 5));
    EXPECT_FALSE(link->IsHovered());
    EXPECT_FALSE(link->HasCapture());
    EXPECT_EQ(Colour(link), 0x808000u);
    Send(link, wxEVT_KILL_FOCUS);
    EXPECT_EQ(Colour(link), 0x800080u);
    // Tabbing away from a hovered control clears the hover colour.
    Send(link, wxEVT_MOTION);
    Send(link, wxEVT_KILL_FOCUS);
    EXPECT_FALSE(link->IsHovered());
    EXPECT_FALSE(link->HasCapture());
    EXPECT_EQ(Colour(link), 0x800080u);
    // Space opens it too.
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    link->ProcessWindowEvent(space);
    EXPECT_EQ(g_opened.size(), 2u);
}

TEST_F(HyperLinker, AnAddressThatCannotBeOpenedIsNotVisited) {
    g_openResult = false;
    CHyperLinker* link = MakeLink(u"www.example.com", "");
    Send(link, wxEVT_LEFT_DOWN);
    EXPECT_EQ(g_opened, std::vector<std::u16string>{u"www.example.com"});
    EXPECT_FALSE(link->IsVisited());
    // The click also focused the control, and the focus colour would hide the visited one. Only
    // after the focus is lost does the blue show that the link stayed unvisited.
    Send(link, wxEVT_KILL_FOCUS);
    EXPECT_EQ(Colour(link), 0xFF0000u);
}
