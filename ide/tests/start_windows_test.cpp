// The windows of the start: the main window answering other instances' requests, and the dialog
// shown while another instance is still starting.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/timer.h>

#include <chrono>

#include "ide/shell/instance_link.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/waiting_dialog.h"
#include "ide/tests/fake_frame_host.h"
#include "port/file_lock.h"
#include "tests/support/forked_step.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

class StartWindowsTest : public GuiTest {};

TEST_F(StartWindowsTest, MainWindowAnswersTheRequestsOfOtherInstances) {
    CQuarrDevHost host;
    CFakeFrameHost frameHost;  // instance number 3
    frameHost.solution.SetPath(u"\\s\\a.qsln");
    auto* frame = new CMainFrame(frameHost, true);
    ASSERT_TRUE(frame->CreateFrame());
    const struct {
        const char* name;
        std::u16string text;
        std::int64_t answer;
        const char* shown;  // a part of the window's text afterwards, or null
    } cases[] = {
        {"OpenQuarrDevDocument", u"\\home\\u\\甲.q", 1, nullptr},
        {"GetQuarrDevSerialNumber", u"", 3, nullptr},
        {"IsQuarrDevSolutionOpened", u"\\S\\A.qsln", 1, nullptr},
        {"IsQuarrDevSolutionOpened", u"\\a.qsln", 0, nullptr},
        {"OpenQuarrDevSampleMessage", u"@sample:x", 0, nullptr},
        {"ActivateQuarrDevWindow", u"", 1, nullptr},
        {"TovikTipWnd", u"", 0, nullptr},
        {"NoSuchRequest", u"", 0, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerInstanceRequest(frame, c.name, c.text), c.answer) << c.name;
        PumpEvents();  // a handed-over document is taken up after the other instance has its answer
        if (c.shown) {
            EXPECT_NE(frame->GetOutputText(0).Find(wxString::FromUTF8(c.shown)), wxNOT_FOUND) << c.name;
        }
    }
    EXPECT_EQ(frameHost.handedOver, std::vector<std::u16string>{u"\\home\\u\\甲.q"});
    EXPECT_EQ(frameHost.samples, std::vector<std::u16string>{u"@sample:x"});
    EXPECT_EQ(AnswerInstanceRequest(nullptr, "GetQuarrDevSerialNumber", u""), 0);

    host.SetOutputSink(frame);
    host.AddOutputMessage(nullptr, u"src", kChannelBuild, kOutputWarning, u"注意", 4, 0, 0, nullptr);
    EXPECT_NE(frame->GetOutputText(1).Find(wxString::FromUTF8("<src>, 4: 警告: 注意")), wxNOT_FOUND);
    EXPECT_EQ(host.GetMessageCount(kOutputWarning), 1);
    host.ActivateOutputTab(kChannelBuild, true);
    EXPECT_EQ(host.GetMessageCount(kOutputWarning), 0);
    host.SetOutputSink(nullptr);
    frame->Destroy();
    PumpEvents();
}

// The holder of the start-up lock keeps it until the test lets it go; after a second the dialog is
// there, and the wait ends with the lock, or without it when a button closed the dialog.
TEST_F(StartWindowsTest, WaitingDialogComesAfterASecondAndEndsTheWait) {
    enum Action { kRelease, kCancel, kSwitch };
    const struct {
        Action action;
        bool obtained;
    } cases[] = {{kRelease, true}, {kCancel, false}, {kSwitch, false}};
    ScratchFolder folder;
    const std::string path = folder.OsFile("start.lock").string();
    for (const auto& c : cases) {
        ForkedStep holder(
            [&] {
                static CFileLock held;
                if (!held.Open(path) || !held.TryLock()) _exit(3);
            },
            false);
        // Looks every 100 ms; acts once the dialog is shown (or gives the lock back after 20 s).
        bool dialogSeen = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            CWattingQuarrDevDialog* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* found = dynamic_cast<CWattingQuarrDevDialog*>(window); found && found->IsShown())
                    dialog = found;
            if (!dialog && std::chrono::steady_clock::now() < giveUp) return;
            timer.Stop();
            dialogSeen = dialog != nullptr;
            if (c.action == kRelease || !dialog) {
                holder.End();
                return;
            }
            wxCommandEvent press(wxEVT_BUTTON,
                                 c.action == kCancel ? wxID_CANCEL : CWattingQuarrDevDialog::kSwitchButtonId);
            press.SetEventObject(dialog);
            dialog->ProcessWindowEvent(press);
        });
        timer.Start(100);
        CFileLock lock;
        ASSERT_TRUE(lock.Open(path));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(WaitForStartupLockWithDialog(lock, ""), c.obtained) << c.action;
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
        EXPECT_TRUE(dialogSeen) << c.action;
        EXPECT_EQ(lock.IsLocked(), c.obtained);
        PumpEvents();
        for (wxWindow* window : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<CWattingQuarrDevDialog*>(window), nullptr);
    }
}
