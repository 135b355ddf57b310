// The welcome page's view with the real page in the web view: its data, its commands, the theme, the
// disabled file commands and the one page the IDE keeps open; and the main frame's hand-over.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "ide/documents/app_documents.h"
#include "ide/documents/document_host.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/fake_frame_host.h"
#include "ide/tests/screen_shot.h"
#include "ide/welcome/tests/welcome_test_support.h"
#include "ide/welcome/web_host/web_page_host.h"
#include "ide/welcome/welcome_page.h"
#include "ide/welcome/welcome_page_doc.h"
#include "ide/welcome/welcome_page_host.h"
#include "ide/welcome/welcome_page_view.h"
#include "plugin_api/function_processor.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// The main window's pages: each document's view on one frame; activations are counted.
class WelcomeDocumentHost : public IDocumentHost {
public:
    bool CreateDocumentFrame(CMBaseDoc& document) override {
        wxWindow* view = documents->CreateView(&document, parent, 0);
        if (!view) return false;
        view->SetSize(parent->GetClientSize());
        pages[&document] = view;
        active = &document;
        return true;
    }
    void ActivateDocumentFrame(CMBaseDoc& document) override {
        active = &document;
        ++activations;
    }
    void DestroyDocumentFrame(CMBaseDoc& document) override {
        if (pages.count(&document)) pages[&document]->Destroy();
        pages.erase(&document);
    }
    CMBaseDoc* GetActiveDocument() override { return active; }
    void PostFrameUpdate() override {}
    void ShowStatusTip(const void*, const WCHAR*) override {}
    wxMemoryDC* GetScratchDC(int, int) override { return nullptr; }
    void ShowDocumentCommandMenu(CQuarrDevDoc&, int, int, const CDocCommandEntry*) override {}
    const CComCommandRecord* FindPluginCommand(int, IComFunctionProcessor**) override { return nullptr; }

    CAppDocuments* documents = nullptr;
    wxWindow* parent = nullptr;
    CMBaseDoc* active = nullptr;
    int activations = 0;
    std::map<CMBaseDoc*, wxWindow*> pages;
};

const std::u16string kFirstSolution = u"\\home\\user\\项目\\订单系统.qsln";

class WelcomePageViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        RegisterWebPageHost();
        ASSERT_TRUE(IsWelcomePageHostAvailable()) << "the web view's back end is missing";
        frame = new wxFrame(nullptr, wxID_ANY, "welcome", wxPoint(0, 0), wxSize(1100, 700));
        frame->Show();
        host.documents = &documents;
        host.parent = frame;
        documents.SetHost(&host);
        services.pageFile = QUARR_WELCOME_PAGE;
        services.SetRecent({kFirstSolution, u"\\home\\user\\旧项目\\Old \"quoted\".qsln", u"C:\\work\\a.qsln"});
        services.samples = {{u"服务器", u"tovik.qproject.pc.server.1"}, {u"安卓", u"tovik.qproject.android.1"}};
        PumpEvents();
    }
    void TearDown() override {
        if (frame) {
            documents.CloseAllDocuments();
            frame->Destroy();
            PumpEvents();
        }
        SetWelcomePageHostMaker(nullptr);
    }

    // Shows the page and waits until it has drawn its data.
    CWelcomePageDummyDoc* ShowPage() {
        EXPECT_TRUE(ShowWelcomePage(documents, services));
        auto* document = dynamic_cast<CWelcomePageDummyDoc*>(host.active);
        EXPECT_TRUE(document && document->GetView());
        if (!document || !document->GetView()) return nullptr;
        // The view makes its page host once it has been drawn.
        wxWindow* view = document->GetView();
        EXPECT_TRUE(WaitFor([view] { return !view->GetChildren().empty(); })) << "no page host";
        if (view->GetChildren().empty()) return nullptr;
        web = dynamic_cast<wxWebView*>(view->GetChildren().GetFirst()->GetData());
        EXPECT_TRUE(web);
        EXPECT_TRUE(WaitFor([&] { return Loaded(); }))
            << "the page did not show its data";
        return document;
    }
    bool Loaded() { return Script("String(!!document.body && document.body.dataset.loaded === 'true')") == "true"; }
    // The script's result as text; empty when it failed.
    std::string Script(const std::string& code) {
        wxString result;
        if (!web || !web->RunScript(wxString::FromUTF8(code), &result)) return {};
        return result.ToStdString(wxConvUTF8);
    }
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            PumpEvents();
            wxMilliSleep(20);
        }
        return condition();
    }
    int Count(const std::string& selector) {
        const std::string count = Script("document.querySelectorAll('" + selector + "').length");
        return count.empty() ? -1 : std::stoi(count);
    }

    CQuarrDevHost quarrHost;
    CBoxRecorder boxes;
    CAppMessages messages{quarrHost, boxes};
    CAppDocuments documents{messages, quarrHost.DocCache(), quarrHost, quarrHost.Solution()};
    WelcomeDocumentHost host;
    CRecordingWelcomeServices services;
    wxFrame* frame = nullptr;
    wxWebView* web = nullptr;
};

}  // namespace

TEST_F(WelcomePageViewTest, AsksForItsDataAndShowsBothLists) {
    CWelcomePageDummyDoc* document = ShowPage();
    ASSERT_TRUE(document);
    EXPECT_EQ(Count("#panel-recently .entry"), 3);
    EXPECT_EQ(Count("#panel-samples .entry"), 2);
    EXPECT_EQ(Script("document.querySelector('#panel-recently .entry-link').textContent"), "订单系统.qsln");
    EXPECT_EQ(Script("document.querySelectorAll('#panel-recently .entry-path')[1].textContent"),
              "\\home\\user\\旧项目\\Old \"quoted\".qsln");
    EXPECT_EQ(Script("document.querySelector('#panel-samples .entry-link').textContent"), "打开样例 - 服务器");
    EXPECT_EQ(Script("document.body.className"), "theme-light");
    // The page fills the view.
    const wxSize view = document->GetView()->GetClientSize();
    EXPECT_EQ(web->GetSize(), view);
    EXPECT_TRUE(WaitFor([&] { return Script("String(window.innerWidth)") == std::to_string(view.x); }))
        << Script("window.innerWidth + 'x' + window.innerHeight") << " in a view of " << view.x << "x" << view.y;

    // A request word 0 is ignored; another one gives the data again.
    Script("document.body.dataset.loaded = 'no'");
    wxCommandEvent ignored(EVT_WELCOME_PAGE_REQUEST);
    ignored.SetExtraLong(0);
    document->GetView()->GetEventHandler()->ProcessEvent(ignored);
    EXPECT_FALSE(WaitFor([&] { return Loaded(); }, 500));
    wxCommandEvent request(EVT_WELCOME_PAGE_REQUEST);
    request.SetExtraLong(1);
    document->GetView()->GetEventHandler()->ProcessEvent(request);
    EXPECT_TRUE(WaitFor([&] { return Loaded(); }));

    // The picture: the page drew more than a plain background.
    WaitFor([] { return false; }, 500);
    const wxImage screen = ScreenShot();
    ASSERT_TRUE(screen.IsOk());
    std::filesystem::create_directories(QUARR_SCREENSHOT_DIR);
    screen.SaveFile(std::string(QUARR_SCREENSHOT_DIR) + "/welcome_page.png", wxBITMAP_TYPE_PNG);
    const wxRect area(document->GetView()->GetScreenPosition(), view);
    std::set<unsigned long> colours;
    for (int y = area.y; y < area.GetBottom() && y < screen.GetHeight(); y += 3)
        for (int x = area.x; x < area.GetRight() && x < screen.GetWidth(); x += 3)
            colours.insert((screen.GetRed(x, y) << 16) | (screen.GetGreen(x, y) << 8) | screen.GetBlue(x, y));
    EXPECT_GT(colours.size(), 8u) << "the view shows no page";
}

TEST_F(WelcomePageViewTest, ClicksOpenARecentSolutionAndASample) {
    ASSERT_TRUE(ShowPage());
    Script("document.querySelector('#panel-recently .entry-link').click()");
    ASSERT_TRUE(WaitFor([&] { return !services.posted.empty(); }));
    EXPECT_EQ(services.posted[0], std::make_pair(std::u16string(u"open_solution"), kFirstSolution));
    Script("document.querySelectorAll('#panel-samples .entry-link')[1].click()");
    ASSERT_TRUE(WaitFor([&] { return services.posted.size() == 2; }));
    EXPECT_EQ(services.posted[1],
              std::make_pair(std::u16string(u"open_sample_solution"), std::u16string(u"tovik.qproject.android.1")));
    // The main frame runs them as the application's opening of a solution and of a sample.
    CRecordingWelcomeActions actions;
    CWelcomePagePending pending;
    for (const auto& [command, argument] : services.posted) {
        pending.Set(command, argument);
        pending.Run(actions);
    }
    EXPECT_EQ(actions.calls, (std::vector<std::u16string>{u"open:" + kFirstSolution, u"idle:",
                                                          u"sample:tovik.qproject.android.1", u"idle:"}));
    // The page's own links stay in the page.
    Script("document.querySelector('a.action[data-command=quarr_down]').click()");
    ASSERT_TRUE(WaitFor([&] { return services.posted.size() == 3; }));
    EXPECT_EQ(services.posted[2].first, u"quarr_down");
    Script("window.location.href = 'https://example.com/'");
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(Loaded());
    EXPECT_TRUE(web->GetCurrentURL().StartsWith("file://"));
}

TEST_F(WelcomePageViewTest, ClearHistoryReloadsAnEmptyList) {
    ASSERT_TRUE(ShowPage());
    Script("window.before_reload = 1");
    Script("document.getElementById('clear-history').click()");
    ASSERT_TRUE(WaitFor([&] { return services.recent.Solutions().empty(); }));
    EXPECT_TRUE(services.posted.empty());
    ASSERT_TRUE(WaitFor([&] {
        return Script("String(window.before_reload === undefined)") == "true" && Loaded();
    })) << "the page did not reload";
    EXPECT_EQ(Count("#panel-recently .entry"), 0);
    EXPECT_EQ(Script("getComputedStyle(document.querySelector('#panel-recently .empty')).display"), "block");
    EXPECT_EQ(Count("#panel-samples .entry"), 2);
}

TEST_F(WelcomePageViewTest, ThemeChangeCallsOnThemes) {
    ASSERT_TRUE(ShowPage());
    services.theme = 0;
    documents.PushThemeToViews();
    EXPECT_TRUE(WaitFor([&] { return Script("document.body.className") == "theme-dark"; }));
    services.theme = 4;
    documents.PushThemeToViews();
    EXPECT_TRUE(WaitFor([&] { return Script("document.body.className") == "theme-light"; }));
}

TEST_F(WelcomePageViewTest, SaveAndSaveAsAreDisabled) {
    CWelcomePageDummyDoc* document = ShowPage();
    ASSERT_TRUE(document);
    for (int id : {kCmdFileSave, kCmdFileSaveAs}) {
        CCommandState state{};
        EXPECT_TRUE(documents.RouteDocumentCommand(document, id, &state)) << id;
        EXPECT_TRUE(state.flags & kCommandStateDisabled) << id;
    }
    CCommandState state{};
    EXPECT_FALSE(documents.RouteDocumentCommand(document, 57602, &state));
}

TEST_F(WelcomePageViewTest, SecondShowActivatesTheOpenPage) {
    CWelcomePageDummyDoc* document = ShowPage();
    ASSERT_TRUE(document);
    const int activations = host.activations;
    EXPECT_TRUE(ShowWelcomePage(documents, services));
    EXPECT_EQ(host.activations, activations + 1);
    EXPECT_EQ(documents.ListDocuments().size(), 1u);
    EXPECT_EQ(host.active, document);
}

TEST_F(WelcomePageViewTest, NoPageWithoutHostOrPageFile) {
    services.pageFile = (std::filesystem::path(QUARR_WELCOME_PAGE).parent_path() / "missing.html").string();
    EXPECT_FALSE(ShowWelcomePage(documents, services));
    services.pageFile = QUARR_WELCOME_PAGE;
    SetWelcomePageHostMaker(nullptr);
    EXPECT_FALSE(ShowWelcomePage(documents, services));
    EXPECT_TRUE(documents.ListDocuments().empty());
}

// The main frame keeps the page's command and runs it from a posted event, once.
TEST(WelcomePageProtocolFrame, MainFrameRunsThePendingCommandOnce) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureGuiApp());
    class Host : public CFakeFrameHost {
    public:
        IWelcomePageActions* GetWelcomePageActions() override { return &actions; }
        CRecordingWelcomeActions actions;
    } frameHost;
    auto* frame = new CMainFrame(frameHost, true);
    ASSERT_TRUE(frame->CreateFrame());
    frame->PostWelcomePageCommand(u"link", u"https://example.com/x");
    frame->PostWelcomePageCommand(u"open_solution", u"\\w\\a.qsln");
    EXPECT_EQ(frame->GetPendingPageCommand().GetCommand(), u"open_solution");
    EXPECT_TRUE(frameHost.actions.calls.empty()) << "run inside the page's message";
    PumpEvents();
    // The second command replaced the first; the second posted run finds nothing left.
    EXPECT_EQ(frameHost.actions.calls, (std::vector<std::u16string>{u"open:\\w\\a.qsln", u"idle:"}));
    EXPECT_TRUE(frame->GetPendingPageCommand().GetCommand().empty());
    EXPECT_TRUE(frame->GetPendingPageCommand().GetArgument().empty());
    frame->Destroy();
    PumpEvents();
}
