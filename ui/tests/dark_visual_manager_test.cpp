// The dark look: menu text colours and their style sheet, the sheet applied and removed, and a frame
// drawn with the look's art (tab areas and tool bar dark grey 83; simple-style tabs keep their drawing).
#include "ui/dark_visual_manager.h"

#include <gtest/gtest.h>
#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <filesystem>

#include "port/toolkit_style.h"
#include "ui/frame_looks.h"
#include "ui/tests/gui_test.h"

namespace {

// The point is relative to the image, not the screen; callers subtract the frame's position first.
wxColour PixelAt(const wxImage& image, wxPoint point) {
    return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y), image.GetBlue(point.x, point.y));
}

// How many pixels of a row segment have the colour.
int CountInRow(const wxImage& image, int y, int x0, int x1, const wxColour& colour) {
    int count = 0;
    // Each match adds one, and x1 itself isn't counted.
    for (int x = x0; x < x1; ++x) count += PixelAt(image, wxPoint(x, y)) == colour;
    return count;
}

}  // namespace

TEST(DarkLookMenus, TextColoursHighlightBeforeDisabled) {
    // The order of the rows matters: the loop expects the rules in the sheet in this same order,
    // so a new row must go where its rule stands. The last row holds the real conflict, where an
    // item both highlighted and disabled gets black and not grey.
    const struct {
        bool highlighted;
        bool disabled;
        wxColour colour;
        const char* rule;
    } cases[] = {
        {false, false, wxColour(255, 255, 255), "menu menuitem { color: rgb(255,255,255); }"},
        {false, true, wxColour(164, 164, 164), "menu menuitem:disabled { color: rgb(164,164,164); }"},
        {true, false, wxColour(0, 0, 0), "menu menuitem:hover { color: rgb(0,0,0); }"},
        {true, true, wxColour(0, 0, 0), "menu menuitem:disabled:hover { color: rgb(0,0,0); }"},
    };
    const std::string css = CMyDrakVisualManager::GetMenuStyleSheet();
    std::size_t last = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(CMyDrakVisualManager::GetMenuItemTextColor(c.highlighted, c.disabled), c.colour);
        // Each rule in this order: a later rule wins, so highlighting beats disabling.
        const std::size_t at = css.find(c.rule);
        // This must stop the test: npos is the largest value of its type, so a missing rule would
        // pass the order check below and then fail the rules after it.
        ASSERT_NE(at, std::string::npos) << c.rule << "\n" << css;
        EXPECT_GE(at, last) << c.rule;
        last = at;
    }
    // Items directly on the bar aren't inside a menu, so the "menu menuitem" rules don't reach
    // them and the bar needs its own hover rule.
    EXPECT_NE(css.find("menubar > menuitem:hover"), std::string::npos);
    // White text needs the dark bar and menus under it, black highlighted text a light item.
    EXPECT_NE(css.find("menubar, menu { background-color: rgb(83,83,83); }"), std::string::npos) << css;
    EXPECT_NE(css.find("menu menuitem:hover { background-color: rgb(192,192,192); }"), std::string::npos) << css;
}

class DarkLook : public GuiTest {};

TEST_F(DarkLook, MenuStyleAppliedAndRemovedWithTheSkin) {
    CMyDrakVisualManager::ApplyMenuStyle(true);
    EXPECT_EQ(GetToolkitMenuStyle(), CMyDrakVisualManager::GetMenuStyleSheet());
    CMyDrakVisualManager::ApplyMenuStyle(false);
    EXPECT_EQ(GetToolkitMenuStyle(), "");
    // The block is never closed, so the sheet can't be parsed. The style was already empty here,
    // so this shows that a refused sheet isn't kept, not what happens to one applied earlier.
    EXPECT_FALSE(SetToolkitMenuStyle("menu { color: "));  // a sheet the toolkit refuses applies nothing
    EXPECT_EQ(GetToolkitMenuStyle(), "");
}

TEST_F(DarkLook, TabAreasAndBarsDrawDarkGrey) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dark", wxDefaultPosition, wxSize(640, 420));
    wxAuiManager manager(frame);
    ApplyDockLook(manager, kLookDark);
    auto* bar = new wxAuiToolBar(frame, wxID_ANY);
    bar->SetArtProvider(CMyDrakVisualManager::CreateToolBarArt());
    bar->AddTool(1, "tool", wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16)));
    // A wxAuiToolBar works out its layout and size only in Realize, so this comes after the tools
    // are added and before the bar becomes a pane.
    bar->Realize();
    // Builds a notebook with two pages, the first one selected, so the active tab is the leftmost;
    // the pixel counts at the end look there. Style 0 takes the centre pane, any other style goes
    // to the left without a caption.
    const auto notebook = [&](int style, const char* name) {
        auto* book = new wxAuiNotebook(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxAUI_NB_TOP);
        book->SetArtProvider(MakeTabArt(kLookDark, style, false));
        book->AddPage(new wxPanel(book), wxString::FromUTF8("页一"), true);
        book->AddPage(new wxPanel(book), wxString::FromUTF8("页二"));
        manager.AddPane(book, style == 0 ? wxAuiPaneInfo().Name(name).CenterPane()
                                         : wxAuiPaneInfo().Name(name).Left().BestSize(280, 200).CaptionVisible(false));
        return book;
    };
    wxAuiNotebook* generic = notebook(0, "generic");
    wxAuiNotebook* simple = notebook(1, "simple");
    manager.AddPane(bar, wxAuiPaneInfo().Name("bar").ToolbarPane().Top());
    // Added panes are laid out only by Update. The frame is then shown and events are pumped so
    // that everything is painted before the capture.
    manager.Update();
    frame->Show();
    PumpEvents();

    const wxImage shot = CaptureScreenArea(frame);
    const std::filesystem::path dir(QUARR_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    shot.SaveFile((dir / "dark_look.png").string(), wxBITMAP_TYPE_PNG);
    const wxPoint origin = frame->GetScreenPosition();
    // The picture starts at the frame's screen position, so subtracting that from the window's
    // position turns a point in the window into a pixel of the picture.
    const auto at = [&](wxWindow* window, int x, int y) {
        return PixelAt(shot, window->GetScreenPosition() - origin + wxPoint(x, y));
    };
    const wxColour dark(83, 83, 83);
    for (wxAuiNotebook* book : {generic, simple}) {
        const int middle = book->GetTabCtrlHeight() / 2;
        // Sampled 8 pixels from the right edge, away from the tabs, which start at the left.
        EXPECT_EQ(at(book, book->GetSize().x - 8, middle), dark) << "tab area";
    }
    EXPECT_EQ(at(bar, bar->GetSize().x - 4, bar->GetSize().y / 2), dark) << "tool bar";

    // The dark tabs: the active one grey 128; the simple style keeps its own (light) active tab.
    const wxPoint genericTabs = generic->GetScreenPosition() - origin;
    const wxPoint simpleTabs = simple->GetScreenPosition() - origin;
    const int row = generic->GetTabCtrlHeight() / 2;
    // A single pixel could hit the label or an edge of the tab, so any match within the first 30
    // pixels of the row is enough.
    EXPECT_GT(CountInRow(shot, genericTabs.y + row, genericTabs.x, genericTabs.x + 30, wxColour(128, 128, 128)), 0);
    EXPECT_GT(CountInRow(shot, simpleTabs.y + row, simpleTabs.x, simpleTabs.x + 30,
                         wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)), 0);
    // The manager has hooked itself into the frame's event handling, so it must let go before the
    // frame is destroyed.
    manager.UnInit();
    frame->Destroy();
    PumpEvents();
}
