// The status bar and the splash window under a display: the progress (refused twice, delayed, shown
// after the text), the bell character, the indicator panes; the splash picture, its size and the key
// that closes it.
#include "ide/shell/state_bar.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>

#include <fstream>

#include "ide/shell/splash_wnd.h"
#include "tests/support/scratch_folder.h"
#include "ui/resource_images.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// Puts the bar in a real frame and gives it the test's own clock: the lambda reads now on each
// call, so a test moves time forward by adding to now instead of sleeping.
class StateBarTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skipped test builds no windows, so frame stays null and TearDown has to check it.
        if (IsSkipped()) return;
        frame = new wxFrame(nullptr, wxID_ANY, "state bar", wxDefaultPosition, wxSize(900, 300));
        bar = new CMStateBar(frame, [this] { return now; });
        frame->SetStatusBar(bar);
        frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        // Destroy on a frame only schedules the deletion; pumping lets it happen while now, which
        // the bar's clock reads, still exists.
        PumpEvents();
    }

    std::uint64_t now = 1000;
    wxFrame* frame = nullptr;
    CMStateBar* bar = nullptr;
};

}  // namespace

TEST_F(StateBarTest, ASecondProgressIsRefusedUntilTheFirstEnds) {
    bar->SetStateText(u"就绪");
    EXPECT_TRUE(bar->BeginProgress(u"正在读入", 0, false));
    EXPECT_EQ(bar->GetProgressState(), CMStateBar::kProgressShown);
    EXPECT_TRUE(bar->GetProgressControl()->IsShown());
    EXPECT_EQ(std::u16string(bar->GetStateText().GetText()), u"正在读入");
    EXPECT_FALSE(bar->BeginProgress(u"第二个", 0, false));
    // A value past the end is held at the gauge's maximum: 140 becomes 100.
    bar->SetProgress(140);
    EXPECT_EQ(bar->GetProgressControl()->GetValue(), 100);
    // The progress bar starts 10 pixels after the text.
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(0, pane));
    // Field 0 holds the progress text at this point, so its width, not that of the idle text,
    // places the gauge.
    const int textWidth = bar->GetTextExtent(bar->GetStatusText(0)).x;
    EXPECT_EQ(bar->GetProgressControl()->GetPosition().x, pane.x + textWidth + 10);
    bar->EndProgress();
    EXPECT_FALSE(bar->GetProgressControl()->IsShown());
    EXPECT_EQ(std::u16string(bar->GetStateText().GetText()), u"就绪");
    EXPECT_TRUE(bar->BeginProgress(u"第二个", 0, false));
    bar->EndProgress();
}

TEST_F(StateBarTest, ADelayedProgressEndedBeforeItsDelayNeverShows) {
    EXPECT_TRUE(bar->BeginProgress(u"慢", 5000, false));
    EXPECT_EQ(bar->GetProgressState(), CMStateBar::kProgressPending);
    // A progress still waiting for its delay already holds the bar against a second one.
    EXPECT_FALSE(bar->BeginProgress(u"又一个", 0, false));
    // The clock goes from 1000 to 4000, short of the 6000 at which the delay ends, so SetProgress
    // leaves the gauge hidden.
    now += 3000;
    bar->SetProgress(50);
    EXPECT_FALSE(bar->GetProgressControl()->IsShown());
    bar->EndProgress();
    EXPECT_EQ(bar->GetProgressState(), CMStateBar::kProgressNone);
    EXPECT_FALSE(bar->GetProgressControl()->IsShown());

    EXPECT_TRUE(bar->BeginProgress(u"慢", 5000, false));
    // Begun at 4000, this progress is due at 9000; the clock now reads 9001, and the SetProgress
    // call itself brings the gauge up, with no events pumped.
    now += 5001;
    bar->SetProgress(30);
    EXPECT_EQ(bar->GetProgressState(), CMStateBar::kProgressShown);
    EXPECT_EQ(bar->GetProgressControl()->GetValue(), 30);
    bar->EndProgress();
}

TEST_F(StateBarTest, TheBellCharacterIsNotShown) {
    bar->SetStateText(u"\a注意");
    EXPECT_EQ(std::u16string(bar->GetStateText().GetText()), u"注意");
}

TEST_F(StateBarTest, TheGuardEndsTheProgress) {
    ASSERT_TRUE(bar->BeginProgress(u"长时间操作", 0, false));
    { CMStateBarProgressGuard guard(bar, true); }
    // The guard did not begin this progress, yet leaving its block has ended it.
    EXPECT_EQ(bar->GetProgressState(), CMStateBar::kProgressNone);
}

// Writes a 40 by 20 picture in one flat colour to a scratch folder, so the tests know the expected
// size and the colour of each pixel.
class SplashTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::create_directories(folder.OsFile("res"));
        wxImage image(40, 20);
        image.SetRGB(wxRect(0, 0, 40, 20), 30, 90, 160);
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(ResourceImagePath(folder.OsFile("").string(), 366)),
                                   wxBITMAP_TYPE_PNG));
    }
    void TearDown() override {
        // The instance is reached through a static call and would outlast the test; it is null
        // here when a key has already closed it.
        if (CSplashWnd* splash = CSplashWnd::GetInstance()) splash->Destroy();
        PumpEvents();
    }
    ScratchFolder folder;
};

TEST_F(SplashTest, AKeyClosesTheSplashAndGoesNoFurther) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(key));  // no splash window
    CSplashWnd::ShowSplashScreen(folder.OsFile("").string(), 1.0);
    ASSERT_NE(CSplashWnd::GetInstance(), nullptr);
    CSplashWnd::ShowSplashScreen(folder.OsFile("").string(), 1.0);  // one at a time
    wxMouseEvent move(wxEVT_MOTION);
    // Mouse movement passes through and leaves the splash open, as the key press that follows
    // still finds it.
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(move));
    EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(key));
    // The instance is gone at once, before any events are pumped, so the next key is passed on.
    EXPECT_EQ(CSplashWnd::GetInstance(), nullptr);
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(key));
}

TEST_F(SplashTest, AtOneAndAHalfTheWindowIsOneAndAHalfTheBitmap) {
    CSplashWnd::ShowSplashScreen(folder.OsFile("").string(), 1.5);
    ASSERT_NE(CSplashWnd::GetInstance(), nullptr);
    // 40 x 1.5 = 60 and 20 x 1.5 = 30.
    EXPECT_EQ(CSplashWnd::GetInstance()->GetClientSize(), wxSize(60, 30));
    PumpEvents();
    const wxImage shot = CaptureClientArea(CSplashWnd::GetInstance());
    ASSERT_TRUE(shot.IsOk());
    // The point (55, 25) lies outside the unscaled 40 by 20 picture, so finding its colour there
    // shows that the picture was stretched along with the window.
    EXPECT_EQ(shot.GetRed(55, 25), 30);
    EXPECT_EQ(shot.GetBlue(55, 25), 160);
}

TEST_F(SplashTest, NoPictureNoSplash) {
    ScratchFolder empty;
    CSplashWnd::ShowSplashScreen(empty.OsFile("").string(), 1.0);
    EXPECT_EQ(CSplashWnd::GetInstance(), nullptr);
}
