// The print progress dialog on a real display: what it shows, the ways it cancels, and the waiting
// events it lets run between pages, calls queued before it among them.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "editor/view/ne_printing_dialog.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

wxDialog* FindProgressDialog() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window);
            dialog && dialog->GetTitle() == ToWxString(u"打印进度"))
            return dialog;
    return nullptr;
}

// Runs the active loop until done or the time is up, with no input, no timer and no other wake-up of its
// own: what waits must already be armed to run.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    wxEventLoopBase& loop = *wxEventLoopBase::GetActive();
    const auto end = std::chrono::steady_clock::now() + limit;
    for (auto now = std::chrono::steady_clock::now(); !done() && now < end;
         now = std::chrono::steady_clock::now())
        loop.DispatchTimeout(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1);
    return done();
}

class EditorPrintingDialog : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A print runs from a command of the program's running main loop.
        active = std::make_unique<wxEventLoopActivator>(&loop);
        frame = new wxFrame(nullptr, wxID_ANY, "printing", wxDefaultPosition, wxSize(400, 300));
        frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        PumpEvents();
        active.reset();
    }
    // Lets the dialog's mapping and first paints pass, so that no window event is left to come.
    static void Settle() {
        for (int round = 0; round < 10; ++round) {
            PumpEvents();
            wxMilliSleep(20);
        }
    }

    wxGUIEventLoop loop;
    std::unique_ptr<wxEventLoopActivator> active;
    wxFrame* frame = nullptr;
};

TEST_F(EditorPrintingDialog, ShowsTheCopyAndPage) {
    CMPrintingDialog progress(frame);
    wxDialog* dialog = FindProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_TRUE(progress.UpdateProgress(1, 3));
    const wxWindowList& children = dialog->GetChildren();
    const auto label = std::find_if(children.begin(), children.end(),
                                    [](wxWindow* w) { return dynamic_cast<wxStaticText*>(w) != nullptr; });
    ASSERT_NE(label, children.end());
    EXPECT_EQ((*label)->GetLabel(), ToWxString(u"正在打印第 2 份的第 3 页"));
}

TEST_F(EditorPrintingDialog, AClickOnCancelOrAClosingQueuedBetweenPagesCancels) {
    struct Case {
        const char* name;
        std::function<void(wxDialog&)> queue;
    };
    const Case cases[] = {
        {"cancel button",
         [](wxDialog& dialog) {
             wxWindow* button = dialog.FindWindow(wxID_CANCEL);
             ASSERT_NE(button, nullptr);
             button->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_CANCEL));
         }},
        {"closing",
         [](wxDialog& dialog) {
             dialog.GetEventHandler()->QueueEvent(new wxCloseEvent(wxEVT_CLOSE_WINDOW));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CMPrintingDialog progress(frame);
            wxDialog* dialog = FindProgressDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(progress.UpdateProgress(0, 1));
            c.queue(*dialog);
            EXPECT_FALSE(progress.UpdateProgress(0, 2));
            EXPECT_FALSE(progress.UpdateProgress(0, 3));
            // The dialog stands until the print ends, a vetoed closing too.
            EXPECT_EQ(FindProgressDialog(), dialog);
        }
        Settle();
        EXPECT_EQ(FindProgressDialog(), nullptr);
        EXPECT_TRUE(frame->IsEnabled());
    }
}

TEST_F(EditorPrintingDialog, ACallQueuedBeforeThePageWaitRunsWithoutInput) {
    CMPrintingDialog progress(frame);
    Settle();
    bool called = false;
    frame->CallAfter([&called] { called = true; });
    // A wait between pages that drops the toolkit's idle processing leaves the call to the next input.
    ASSERT_TRUE(progress.UpdateProgress(0, 1));
    EXPECT_TRUE(RunUntil([&called] { return called; }, std::chrono::milliseconds(1500)));
}

}  // namespace
