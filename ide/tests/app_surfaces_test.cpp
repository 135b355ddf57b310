// The application's windows and shared drawing resources: the icon strips read from the files the base
// configuration names, the scratch drawing surface that grows only when a request needs it, and the
// owners of message boxes and dialogs.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>

#include "ide/shell/scratch_surface.h"
#include "ide/shell/shared_icons.h"
#include "ide/shell/window_parents.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"

namespace {

class AppSurfacesTest : public GuiTest {};

}  // namespace

TEST_F(AppSurfacesTest, IconStripsLoadFromBitmapFilesAndStayEmptyOtherwise) {
    ScratchFolder folder;
    wxImage strip(48, 16);
    ASSERT_TRUE(strip.SaveFile(folder.OsFile("icons.bmp").string(), wxBITMAP_TYPE_BMP));
    std::ofstream(folder.OsFile("broken.bmp")) << "not a bitmap";

    CSharedIconBitmaps icons;
    EXPECT_EQ(icons.Get(0), nullptr);
    EXPECT_FALSE(icons.Load(0, folder.File("missing.bmp").c_str()));
    EXPECT_FALSE(icons.Load(0, folder.File("broken.bmp").c_str()));
    EXPECT_FALSE(icons.Load(0, u""));
    EXPECT_FALSE(icons.Load(2, folder.File("icons.bmp").c_str()));
    EXPECT_EQ(icons.Get(0), nullptr);

    ASSERT_TRUE(icons.Load(0, folder.File("icons.bmp").c_str()));
    ASSERT_NE(icons.Get(0), nullptr);
    EXPECT_EQ(icons.Get(0)->GetWidth(), 48);
    EXPECT_EQ(icons.Get(0)->GetHeight(), 16);
    EXPECT_EQ(icons.Get(1), nullptr);  // the program-item strip may stay empty
    EXPECT_EQ(icons.Get(-1), nullptr);
    // A file that does not load leaves the strip read before.
    EXPECT_FALSE(icons.Load(0, folder.File("broken.bmp").c_str()));
    ASSERT_NE(icons.Get(0), nullptr);
    EXPECT_EQ(icons.Get(0)->GetWidth(), 48);
}

TEST_F(AppSurfacesTest, ScratchSurfaceGrowsOnlyWhenARequestIsNotCovered) {
    CScratchSurface surface;
    EXPECT_EQ(surface.GetScratchDC(0, 10), nullptr);
    EXPECT_EQ(surface.GetScratchDC(10, -1), nullptr);
    struct Step {
        int width, height;
        int expectedWidth, expectedHeight;
    } steps[] = {
        {50, 100, 50, 100}, {40, 100, 50, 100},  // covered: kept
        {100, 50, 100, 50},                      // wider but lower: made again at exactly that size
        {50, 100, 50, 100},                      // and again
        {1, 1, 50, 100},
    };
    wxMemoryDC* first = nullptr;
    for (const Step& step : steps) {
        wxMemoryDC* dc = surface.GetScratchDC(step.width, step.height);
        ASSERT_NE(dc, nullptr);
        if (!first) first = dc;
        EXPECT_EQ(dc, first);  // one surface shared by every caller
        EXPECT_EQ(surface.GetWidth(), step.expectedWidth);
        EXPECT_EQ(surface.GetHeight(), step.expectedHeight);
        EXPECT_EQ(dc->GetSize(), wxSize(step.expectedWidth, step.expectedHeight));
    }
}

TEST_F(AppSurfacesTest, BoxesAndDialogsGetTheActiveWindowOnlyWhenItBelongsToTheMainWindow) {
    auto* main = new wxFrame(nullptr, wxID_ANY, "main");
    auto* splash = new wxFrame(nullptr, wxID_ANY, "splash");
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    auto* pane = new wxWindow(main, wxID_ANY);
    auto* dialog = new wxDialog(main, wxID_ANY, "dialog");
    auto* child = new wxWindow(dialog, wxID_ANY);
    const struct {
        wxWindow* active;
        wxWindow* mainWindow;
        wxWindow* messageBoxParent;
        wxWindow* dialogParent;
    } cases[] = {
        {nullptr, main, main, main},
        {main, main, main, main},
        {splash, main, main, main},
        {splash, nullptr, nullptr, nullptr},  // the desktop
        {pane, main, pane, pane},
        {dialog, main, dialog, main},  // a dialog the main window owns does not lie within it
        {child, main, child, main},
        {other, main, other, main},  // not within the main window
        {other, nullptr, other, other},
        {nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseMessageBoxParent(c.active, splash, c.mainWindow), c.messageBoxParent);
        EXPECT_EQ(ChooseDialogParent(c.active, splash, c.mainWindow), c.dialogParent);
    }
    for (wxWindow* window : std::initializer_list<wxWindow*>{dialog, other, splash, main}) window->Destroy();
    PumpEvents();
}
