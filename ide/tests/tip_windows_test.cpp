// The tip windows lent to plug-ins, made through the plug-in owner interface as a plug-in makes them
// (and by a real plug-in loaded by the host): their class identities, the list's window handle before
// the first show and after a close, and the label's tip, which never hides by itself.
#include "ide/shell/tip_windows.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ide/shell/quarr_dev_host.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"
#include "ui/choose_items.h"
#include "ui/tests/gui_test.h"

namespace {
// Checks the lent tip windows in two ways: directly through the owner interface of a host object,
// and by loading a plug-in library and comparing the lines it reports. The fixture gives each test
// its own host and a shown frame as parent. The list test sends key events and reads the choice
// from a Receiver, and the label test watches visibility over time. In the plug-in test the
// folders, the output sink and the main window have to be set before LoadPlugins, since the
// plug-in does its work during that call.
struct Receiver {
    std::u16string chosen;
    void OnChosen(const WCHAR* text, std::uint64_t, std::uint64_t, std::uint64_t) { chosen = text; }
};

// The lines the tip plug-in reports on channel 0, without their source.
class CReportSink : public IOutputSink {
public:
    void AddOutputLine(int channel, int, const COutputLine& line) override {
        if (channel != kChannelMessages) return;
        const std::u16string text(line.text.GetText());
        const std::string utf8 = Utf16ToUtf8(text.data(), text.size());
        const std::size_t report = utf8.find("<tips>: ");
        // The marker is 8 characters long, so "<tips>: list released=1" is kept as "list
        // released=1". Lines without it come from elsewhere and are left out.
        if (report != std::string::npos) lines.push_back(utf8.substr(report + 8));
    }
    std::vector<std::string> lines;
};
}  // namespace

class TipWindowsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip or failure in the base set-up only ends that function, so this one must stop by
        // itself before it makes a frame.
        if (IsSkipped() || HasFatalFailure()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(10, 10), wxSize(300, 200));
        m_frame->Show();
        PumpEvents();
        wxTheApp->SetActive(true, nullptr);
    }
    void TearDown() override {
        // Still null when SetUp returned early.
        if (m_frame) m_frame->Destroy();
        // Destroy only schedules a top-level window for deletion; handling events lets it go
        // before the next test.
        if (wxTheApp) PumpEvents();
    }

    CQuarrDevHost m_host;
    // Calls go through the interface, as a plug-in's would. Declared after m_host, which it refers
    // to.
    IComPluginOwner& m_owner = m_host;
    wxFrame* m_frame = nullptr;
};

TEST_F(TipWindowsTest, ListWindow) {
    CComTipListWindow* list = nullptr;
    ASSERT_TRUE(m_owner.CreateTipListWindow(m_frame, 0, &list));
    ASSERT_NE(list, nullptr);
    // This one reference belongs to the test, and the Release at the end gives it back.
    EXPECT_EQ(list->GetRefCount(), 1);
    // Made from the class name alone and compared by value, so it need not be the object the class
    // itself returns.
    const CComTypeId own = MakeComTypeId("CQuarrDevTipListWindow");
    const CComTypeId label = MakeComTypeId("CComTipLabelWindow");
    EXPECT_TRUE(list->IsKindOf(&own));
    EXPECT_TRUE(list->IsKindOf(&CComTipListWindow::ClassIdentity()));
    EXPECT_TRUE(list->IsKindOf(&CComObject::ClassIdentity()));
    EXPECT_FALSE(list->IsKindOf(&label));
    EXPECT_TRUE(IsSameComTypeId(*list->GetClassId(), own));

    // The list object exists without a window until it is first shown.
    EXPECT_EQ(list->GetWindowHandle(), nullptr);
    Receiver receiver;
    const CChooseItem items[] = {{u"alpha", 0, -1, 0, 1}, {u"beta", 0, -1, 0, 2}};
    const RECT anchor{50, 50, 60, 66};
    auto* listener = CMethodEventListener3<Receiver, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
        &receiver, &Receiver::OnChosen, 0);
    ASSERT_TRUE(list->ShowList(&anchor, nullptr, items, 2, 0, listener, 0, nullptr));
    EXPECT_NE(list->GetWindowHandle(), nullptr);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    // One step down leads from "alpha" to "beta", so the choice of "beta" below also shows that
    // the first item was the selected one at the start.
    down.m_keyCode = WXK_DOWN;
    EXPECT_TRUE(list->HandleKeyMessage(down));
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    EXPECT_TRUE(list->HandleKeyMessage(enter));
    EXPECT_EQ(receiver.chosen, u"beta");
    // Choosing an item takes the window away without a call of CloseList.
    EXPECT_EQ(list->GetWindowHandle(), nullptr);

    // The same object is shown a second time, now with no listener, to check that a closed list
    // can be used again.
    ASSERT_TRUE(list->ShowList(&anchor, nullptr, items, 2, 0, nullptr, 0, nullptr));
    list->CloseList();
    EXPECT_EQ(list->GetWindowHandle(), nullptr);
    EXPECT_TRUE(list->Release());
}

TEST_F(TipWindowsTest, LabelWindow) {
    CComTipLabelWindow* label = nullptr;
    ASSERT_TRUE(m_owner.CreateTipLabelWindow(m_frame, &label));
    ASSERT_NE(label, nullptr);
    const CComTypeId own = MakeComTypeId("CQuarrDevTipLabelWindow");
    EXPECT_TRUE(label->IsKindOf(&own));
    EXPECT_TRUE(label->IsKindOf(&CComTipLabelWindow::ClassIdentity()));
    EXPECT_FALSE(label->IsKindOf(&CComTipListWindow::ClassIdentity()));
    // The cast to the host's own class is needed to reach GetWindow. Unlike the list, the label
    // has its window before it is shown.
    EXPECT_NE(static_cast<CQuarrDevTipLabelWindow*>(label)->GetWindow(), nullptr);  // created at once

    const CTipPoint anchor{40, 40};
    ASSERT_TRUE(label->ShowTip(u"<@b@>tip@>", &anchor, 20, false));
    EXPECT_TRUE(label->IsTipVisible());
    wxMilliSleep(400);  // no timer: resting or time passing hides nothing
    PumpEvents();
    EXPECT_TRUE(label->IsTipVisible());
    label->HideTip();
    EXPECT_FALSE(label->IsTipVisible());
    EXPECT_TRUE(label->Release());
}

// An installation whose plugins folder holds only the plug-in that borrows the tip windows: it makes
// both once every library is loaded and reports what they answer.
TEST_F(TipWindowsTest, PluginMakesBothWindowsThroughTheOwner) {
    namespace fs = std::filesystem;
    ScratchFolder folder;
    fs::create_directories(folder.OsFile("root/bin"));
    fs::create_directories(folder.OsFile("root/plugins"));
    fs::create_directories(folder.OsFile("user"));
    fs::copy_file(fs::path(QUARR_TIP_PLUGIN_DIR) / "tip_user.tcm_f_64",
                  folder.OsFile("root/plugins/tip_user.tcm_f_64"));
    // Init gets root/bin while the library lies in the neighbouring root/plugins, so the count of
    // 1 below depends on the host looking there.
    m_host.Folders().Init(folder.File("root/bin").c_str(), folder.File("user").c_str());
    CReportSink sink;
    m_host.SetOutputSink(&sink);
    m_host.SetMainWindow(m_frame);

    CWString report;
    m_host.LoadPlugins(report);
    ASSERT_EQ(m_host.GetPluginCount(), 1);
    const std::vector<std::string> expected = {
        "list kind-of list=1 label=0 object=1",
        "list window before=0 shown=1 after=0",
        "list released=1",
        "label kind-of label=1 list=0 object=1",
        "label released=1",
    };
    // Compares the whole sequence: a missing, extra or reordered line fails.
    EXPECT_EQ(sink.lines, expected);
    m_host.UnloadPlugins();
    // The sink is a local and the host a fixture member that outlives it, so it is taken out here,
    // after unloading, when no more plug-in messages are expected.
    m_host.SetOutputSink(nullptr);
}
