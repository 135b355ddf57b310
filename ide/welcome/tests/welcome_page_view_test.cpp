// The welcome page's view with the real page, shown by each host (the page host program beside the IDE
// and the web view module): its data, its commands, the theme, the disabled file commands and the one
// page the IDE keeps open; the page host program's start and end; and the main frame's hand-over. The
// tests read the page only through the page's own channel: a script the view sends posts its result
// back as a command.
#include <gtest/gtest.h>
#include <signal.h>
#include <wx/frame.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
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
#include "ide/welcome/web_host/page_host_window.h"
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
    // All views share the one parent frame, each sized to its client area. When no view could be
    // made, neither pages nor active changes, so a failed show leaves no trace here.
    bool CreateDocumentFrame(CMBaseDoc& document) override {
        wxWindow* view = documents->CreateView(&document, parent, 0);
        if (!view) return false;
        view->SetSize(parent->GetClientSize());
        pages[&document] = view;
        active = &document;
        return true;
    }
    // Counted so that a test can tell showing an open page again from creating a new one.
    void ActivateDocumentFrame(CMBaseDoc& document) override {
        active = &document;
        ++activations;
    }
    void DestroyDocumentFrame(CMBaseDoc& document) override {
        // The lookup comes first because operator[] would insert a null window for an unknown
        // document, and Destroy would then be called on it.
        if (pages.count(&document)) pages[&document]->Destroy();
        pages.erase(&document);
    }
    CMBaseDoc* GetActiveDocument() override { return active; }
    // The rest of the interface does nothing or returns null; the welcome page is tested without a
    // scratch bitmap, menus or plugin commands.
    void PostFrameUpdate() override {}
    void ShowStatusTip(const void*, const WCHAR*) override {}
    wxMemoryDC* GetScratchDC(int, int) override { return nullptr; }
    void ShowDocumentCommandMenu(CQuarrDevDoc&, int, int, const CDocCommandEntry*) override {}
    const CComCommandRecord* FindPluginCommand(int, IComFunctionProcessor**) override { return nullptr; }

    // Set by the fixture along with parent before any document is made; neither is owned here.
    CAppDocuments* documents = nullptr;
    wxWindow* parent = nullptr;
    CMBaseDoc* active = nullptr;
    int activations = 0;
    // The windows belong to their parent window; the map only finds them again when a document
    // closes.
    std::map<CMBaseDoc*, wxWindow*> pages;
};

// The recording services, with the probes' answers kept apart from the page's own commands.
class ProbedWelcomeServices : public CRecordingWelcomeServices {
public:
    // A command such as probe:3 is an answer to Script and is stored under its whole name; the
    // others reach the recording base class. Without this split the polling in Loaded would fill
    // posted, and the tests that count posted commands would fail.
    void PostPageCommand(const std::u16string& command, const std::u16string& argument) override {
        if (command.starts_with(kProbe))
            answers[command] = argument;
        else
            CRecordingWelcomeServices::PostPageCommand(command, argument);
    }

    static constexpr std::u16string_view kProbe = u"probe:";
    // Filled while events are pumped and read by Script, which waits for its own key to appear.
    std::map<std::u16string, std::u16string> answers;
};

// The newest entry of the list, so it is the one a click on the first link must open.
const std::u16string kFirstSolution = u"\\home\\user\\项目\\订单系统.qsln";

enum class Host { kProgram, kModule };

// Checks the condition, then handles events and sleeps 20 ms, until it holds or the time is over.
// A condition may itself call Script and so wait inside this wait, which can make the whole last
// longer than the limit. With a condition that is never true it serves as a pause in which events
// still run.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        PumpEvents();
        wxMilliSleep(20);
    }
    // One last check, in case the final round of events made the condition true just as the time
    // ran out.
    return condition();
}

// Signal 0 delivers nothing and only asks whether the process exists. The test for pid > 0 matters
// because kill gives 0 and negative numbers a meaning of their own (process groups), and
// HostProcess returns -1 for no process. A process that has ended but was not yet waited for still
// counts as running.
bool ProcessRuns(int pid) { return pid > 0 && kill(pid, 0) == 0; }

class WelcomePageViewTest : public GuiTest, public ::testing::WithParamInterface<Host> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skipped set-up leaves frame null, which TearDown checks before it closes anything.
        if (IsSkipped()) return;
        // The choice of host is global, not part of the fixture, so it is made before a page is
        // shown and taken back in TearDown.
        SetWelcomePageHostMaker(GetParam() == Host::kProgram ? &PageHostProgram() : &WebViewModule());
        ASSERT_TRUE(IsWelcomePageHostAvailable()) << "the page's host is missing";
        frame = new wxFrame(nullptr, wxID_ANY, "welcome", wxPoint(0, 0), wxSize(1100, 700));
        frame->Show();
        // The document host needs both pointers before the first view is created, so they are set
        // before it is handed to documents.
        host.documents = &documents;
        host.parent = frame;
        documents.SetHost(&host);
        services.pageFile = QUARR_WELCOME_PAGE;
        // Three kinds of name: non-ASCII text, a name with quotes, and a path with a drive letter.
        // Tests rely on their number and order.
        services.SetRecent({kFirstSolution, u"\\home\\user\\旧项目\\Old \"quoted\".qsln", u"C:\\work\\a.qsln"});
        services.samples = {{u"服务器", u"tovik.qproject.pc.server.1"}, {u"安卓", u"tovik.qproject.android.1"}};
        PumpEvents();
    }
    void TearDown() override {
        if (frame) {
            // Documents close while the frame still exists, so that each view is destroyed through
            // the host and leaves its map. The frame goes after them, and since wxWidgets defers
            // the deletion of a top-level window, events are pumped to finish it.
            documents.CloseAllDocuments();
            frame->Destroy();
            PumpEvents();
        }
        // Done even when there is no frame, so that the chosen host does not stay for later tests.
        SetWelcomePageHostMaker(nullptr);
    }

    // Shows the page and waits until it has drawn its data.
    CWelcomePageDummyDoc* ShowPage() {
        // EXPECT is used throughout this method because ASSERT cannot stand in a function that
        // returns a value; the null checks do the early leaving instead.
        EXPECT_TRUE(ShowWelcomePage(documents, services));
        // CreateDocumentFrame has just made the new document the active one, which is how it is
        // found here.
        auto* document = dynamic_cast<CWelcomePageDummyDoc*>(host.active);
        EXPECT_TRUE(document && document->GetView());
        if (!document || !document->GetView()) return nullptr;
        // The view makes its page host once it has been drawn.
        wxWindow* view = document->GetView();
        EXPECT_TRUE(WaitFor([view] { return !view->GetChildren().empty(); })) << "no page host";
        if (view->GetChildren().empty()) return nullptr;
        // Must be set before Loaded is called, since Script returns an empty text without a
        // helper.
        helper = &document->GetView()->GetHelper();
        pageHost = view->GetChildren().GetFirst()->GetData();
        // Sends a new probe in each round, because a script sent before the page is ready may
        // never be answered. A timeout is reported, but the document is still returned.
        EXPECT_TRUE(WaitFor([&] { return Loaded(); })) << "the page did not show its data";
        return document;
    }
    // The body may not exist yet while the page loads, hence the double negation before its data
    // is read. The short limit of 2 seconds lets the waits around it try again soon.
    bool Loaded() {
        return Script("String(!!document.body && document.body.dataset.loaded === 'true')", 2000) == "true";
    }
    // The value of the expression in the page, as text, posted back by the page; empty when it failed or
    // no answer came in time.
    std::string Script(const std::string& expression, int milliseconds = 10000) {
        if (!helper) return {};
        // Each call has its own number, so a late answer to a probe that timed out cannot be taken
        // for the answer to a later one.
        const std::u16string probe = std::u16string(ProbedWelcomeServices::kProbe) + FromUtf8(std::to_string(++probes));
        // Takes one expression, not statements, as it is put in parentheses. An exception in it
        // gives an empty text. The result goes back as an array of two strings, the shape of a
        // page command: as the first probe, 1 + 1 posts ["probe:1","2"].
        const std::string script = "(function () { let v = ''; try { v = String((" + expression +
                                   ")); } catch (e) {} window.webkit.messageHandlers.quarrdev.postMessage("
                                   "JSON.stringify(['" + ToUtf8(probe) + "', v])); })();";
        const std::u16string text = FromUtf8(script);
        // A result of 0 means that there is no host to send to, so waiting for an answer would
        // only use up the time.
        if (!helper->SendPageScript(text.c_str())) return {};
        if (!WaitFor([&] { return services.answers.count(probe) > 0; }, milliseconds)) return {};
        return ToUtf8(services.answers[probe]);
    }
    // The selector is placed between single quotes and must not contain one. The result -1 means
    // that no answer came, which keeps it apart from 0 matches and keeps the empty text away from
    // stoi.
    int Count(const std::string& selector) {
        const std::string count = Script("document.querySelectorAll('" + selector + "').length");
        return count.empty() ? -1 : std::stoi(count);
    }
    static std::u16string FromUtf8(const std::string& text) { return FromWxString(wxString::FromUTF8(text)); }
    static std::string ToUtf8(const std::u16string& text) { return ToWxString(text.c_str()).utf8_string(); }

    // The order of these members matters: messages refers to quarrHost and boxes, and documents to
    // messages and quarrHost. They are constructed from the top down and destroyed in reverse.
    CQuarrDevHost quarrHost;
    CBoxRecorder boxes;
    CAppMessages messages{quarrHost, boxes};
    CAppDocuments documents{messages, quarrHost.DocCache(), quarrHost, quarrHost.Solution()};
    WelcomeDocumentHost host;
    ProbedWelcomeServices services;
    wxFrame* frame = nullptr;
    // Borrowed, like pageHost: ShowPage sets both, and they belong to the view, so they must not
    // be used once the document is closed.
    CWelcomePageDummyViewHelper* helper = nullptr;
    wxWindow* pageHost = nullptr;
    int probes = 0;
};

}  // namespace

TEST_P(WelcomePageViewTest, AsksForItsDataAndShowsBothLists) {
    CWelcomePageDummyDoc* document = ShowPage();
    ASSERT_TRUE(document);
    // The counts are those of the lists in SetUp: three solutions and two samples.
    EXPECT_EQ(Count("#panel-recently .entry"), 3);
    EXPECT_EQ(Count("#panel-samples .entry"), 2);
    EXPECT_EQ(Script("document.querySelector('#panel-recently .entry-link').textContent"), "订单系统.qsln");
    EXPECT_EQ(Script("document.querySelectorAll('#panel-recently .entry-path')[1].textContent"),
              "\\home\\user\\旧项目\\Old \"quoted\".qsln");
    EXPECT_EQ(Script("document.querySelector('#panel-samples .entry-link').textContent"), "打开样例 - 服务器");
    EXPECT_EQ(Script("document.body.className"), "theme-light");
    // The page fills the view.
    const wxSize view = document->GetView()->GetClientSize();
    EXPECT_EQ(pageHost->GetSize(), view);
    // The page learns its size later than the window does, so its width is polled instead of read
    // once.
    EXPECT_TRUE(WaitFor([&] { return Script("String(window.innerWidth)") == std::to_string(view.x); }))
        << Script("window.innerWidth + 'x' + window.innerHeight") << " in a view of " << view.x << "x" << view.y;

    // A request word 0 is ignored; another one gives the data again.
    Script("document.body.dataset.loaded = 'no'");
    wxCommandEvent ignored(EVT_WELCOME_PAGE_REQUEST);
    ignored.SetExtraLong(0);
    // The handler runs inside ProcessEvent, so the event can live on the stack. The marker was set
    // to 'no' just before, and it becomes true again only if the data is drawn once more.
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
    // The picture is of the whole screen, so the view's area is taken in screen coordinates.
    const wxRect area(document->GetView()->GetScreenPosition(), view);
    std::set<unsigned long> colours;
    // Looks at every third pixel in both directions, which is enough to tell a page from a plain
    // area. The bounds of the picture are checked too, as the view may reach past the screen.
    for (int y = area.y; y < area.GetBottom() && y < screen.GetHeight(); y += 3)
        for (int x = area.x; x < area.GetRight() && x < screen.GetWidth(); x += 3)
            colours.insert((screen.GetRed(x, y) << 16) | (screen.GetGreen(x, y) << 8) | screen.GetBlue(x, y));
    // A plain background would give a single colour; text and panels give many more than 8.
    EXPECT_GT(colours.size(), 8u) << "the view shows no page";
}

TEST_P(WelcomePageViewTest, ClicksOpenARecentSolutionAndASample) {
    ASSERT_TRUE(ShowPage());
    Script("document.querySelector('#panel-recently .entry-link').click()");
    // The click is answered through the event loop, so the command is waited for; ASSERT protects
    // the read of posted[0] below.
    ASSERT_TRUE(WaitFor([&] { return !services.posted.empty(); }));
    EXPECT_EQ(services.posted[0], std::make_pair(std::u16string(u"open_solution"), kFirstSolution));
    Script("document.querySelectorAll('#panel-samples .entry-link')[1].click()");
    ASSERT_TRUE(WaitFor([&] { return services.posted.size() == 2; }));
    // Index 1 of the sample links is the second sample of SetUp. The command carries its
    // identifier, not the title shown.
    EXPECT_EQ(services.posted[1],
              std::make_pair(std::u16string(u"open_sample_solution"), std::u16string(u"tovik.qproject.android.1")));
    // The main frame runs them as the application's opening of a solution and of a sample.
    CRecordingWelcomeActions actions;
    CWelcomePagePending pending;
    for (const auto& [command, argument] : services.posted) {
        // Set and Run go in pairs: setting both commands first would leave only the second to run.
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
    // Gives a navigation that was wrongly allowed time to happen; without the pause the check
    // could pass while the old page is still shown.
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(Loaded());
    // Nor does it open another window, by script or by a link's target.
    EXPECT_EQ(Script("window.open('https://example.com/')"), "null");
    // Wrapped in a function that returns 1, because Script needs an expression and an exception
    // would give an empty text. The 1 thus shows that the click was really made.
    EXPECT_EQ(Script("(function () { const a = document.createElement('a'); a.href = 'https://example.com/';"
                     " a.target = '_blank'; document.body.appendChild(a); a.click(); return 1; })()"),
              "1");
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(Loaded());
    // The page still has its file address, so neither the script nor the link took it away.
    EXPECT_EQ(Script("window.location.protocol"), "file:");
}

TEST_P(WelcomePageViewTest, ClearHistoryReloadsAnEmptyList) {
    ASSERT_TRUE(ShowPage());
    // A mark on the window object lives only as long as the loaded document, so its absence later
    // proves a real reload and not just a redrawn list.
    Script("window.before_reload = 1");
    Script("document.getElementById('clear-history').click()");
    ASSERT_TRUE(WaitFor([&] { return services.recent.Solutions().empty(); }));
    // clear_history is handled by the helper itself and must not reach the main frame as well.
    EXPECT_TRUE(services.posted.empty());
    // Both parts are needed: the mark is gone as soon as the new document exists, but its lists
    // can be counted only after the data has been drawn.
    ASSERT_TRUE(WaitFor([&] {
        return Script("String(window.before_reload === undefined)") == "true" && Loaded();
    })) << "the page did not reload";
    EXPECT_EQ(Count("#panel-recently .entry"), 0);
    // With no entries the panel must show its own element for the empty case.
    EXPECT_EQ(Script("getComputedStyle(document.querySelector('#panel-recently .empty')).display"), "block");
    EXPECT_EQ(Count("#panel-samples .entry"), 2);
}

TEST_P(WelcomePageViewTest, ThemeChangeCallsOnThemes) {
    ASSERT_TRUE(ShowPage());
    // The page starts light, so dark comes first: the test sees a change in both directions.
    services.theme = 0;
    // Nothing is reloaded here; the new class on the body has to come from the theme script sent
    // to the open page.
    documents.PushThemeToViews();
    EXPECT_TRUE(WaitFor([&] { return Script("document.body.className") == "theme-dark"; }));
    services.theme = 4;
    documents.PushThemeToViews();
    EXPECT_TRUE(WaitFor([&] { return Script("document.body.className") == "theme-light"; }));
}

TEST_P(WelcomePageViewTest, SaveAndSaveAsAreDisabled) {
    CWelcomePageDummyDoc* document = ShowPage();
    ASSERT_TRUE(document);
    for (int id : {kCmdFileSave, kCmdFileSaveAs}) {
        // Goes through the document's command routing, where the protocol test asks the helper
        // directly. The zeroed state makes sure that the flag was set on the way.
        CCommandState state{};
        EXPECT_TRUE(documents.RouteDocumentCommand(document, id, &state)) << id;
        EXPECT_TRUE(state.flags & kCommandStateDisabled) << id;
    }
    CCommandState state{};
    EXPECT_FALSE(documents.RouteDocumentCommand(document, 57602, &state));
}

TEST_P(WelcomePageViewTest, SecondShowActivatesTheOpenPage) {
    CWelcomePageDummyDoc* document = ShowPage();
    ASSERT_TRUE(document);
    // Only the difference is checked, so it does not matter whether the first show counted as an
    // activation.
    const int activations = host.activations;
    EXPECT_TRUE(ShowWelcomePage(documents, services));
    EXPECT_EQ(host.activations, activations + 1);
    EXPECT_EQ(documents.ListDocuments().size(), 1u);
    EXPECT_EQ(host.active, document);
}

TEST_P(WelcomePageViewTest, NoPageWithoutHostOrPageFile) {
    // A file that does not exist in the folder of the real page, so only the file name is at
    // fault.
    services.pageFile = (std::filesystem::path(QUARR_WELCOME_PAGE).parent_path() / "missing.html").string();
    EXPECT_FALSE(ShowWelcomePage(documents, services));
    services.pageFile = QUARR_WELCOME_PAGE;
    // The page file is valid again, so this refusal can come only from the missing host maker.
    SetWelcomePageHostMaker(nullptr);
    EXPECT_FALSE(ShowWelcomePage(documents, services));
    // Neither refusal may leave a half-made document in the list.
    EXPECT_TRUE(documents.ListDocuments().empty());
}

// Each test of the fixture runs once per host, and the names below make a failure say which one it
// was.
INSTANTIATE_TEST_SUITE_P(Hosts, WelcomePageViewTest, ::testing::Values(Host::kProgram, Host::kModule),
                         [](const ::testing::TestParamInfo<Host>& info) {
                             return info.param == Host::kProgram ? "Program" : "Module";
                         });

// The page host program: its argument list, and its end with the view's window or by itself.
class PageHostProgramTest : public WelcomePageViewTest {
protected:
    // Only the window of the host program has a process; for another window, or none, the result
    // is -1, which ProcessRuns reports as not running.
    int HostProcess() {
        auto* window = dynamic_cast<CPageHostWindow*>(pageHost);
        return window ? window->GetProcessId() : -1;
    }
    // Linux keeps a process's arguments in this file, each ended by a zero byte, so the zero is
    // the separator for getline. If the process is gone the list is empty.
    static std::vector<std::string> Arguments(int pid) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
        std::vector<std::string> arguments;
        for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
        return arguments;
    }
};

TEST_P(PageHostProgramTest, GetsTheWindowTheColourAndThePageAddress) {
    // Set before the page is shown, because the colour is an argument fixed when the program
    // starts. The value is in the order blue, green, red: 0xC0 is blue, 0x80 green and 0x40 red.
    services.background = 0x00C08040;
    ASSERT_TRUE(ShowPage());
    const std::vector<std::string> arguments = Arguments(HostProcess());
    // The program's name and the three arguments that pageview requires; it returns 2 for any
    // other number.
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(std::filesystem::path(arguments[0]).filename(), "pageview");
    // Capital hexadecimal digits without a prefix or leading zeros, which strtoull in pageview
    // reads with base 16. A window number of 0 would not match.
    EXPECT_TRUE(std::regex_match(arguments[1], std::regex("[1-9A-F][0-9A-F]*"))) << arguments[1];
    EXPECT_EQ(arguments[2], "C08040");
    EXPECT_EQ(arguments[3], "file://" + std::string(QUARR_WELCOME_PAGE));
    EXPECT_EQ(Script("document.location.href"), arguments[3]);
}

TEST_P(PageHostProgramTest, EndsWithTheViewsWindow) {
    ASSERT_TRUE(ShowPage());
    // Read before the documents close, as the window that knows the process goes away with the
    // view.
    const int pid = HostProcess();
    // Without this check a program that never ran would pass as one that ended.
    ASSERT_TRUE(ProcessRuns(pid));
    documents.CloseAllDocuments();
    EXPECT_TRUE(WaitFor([pid] { return !ProcessRuns(pid); }, 10000)) << "the page host still runs";
}

// A host that ended by itself leaves its window in the view, empty: scripts and sizes go nowhere, and the
// page is not made again.
TEST_P(PageHostProgramTest, AHostThatEndedLeavesAnEmptyView) {
    CWelcomePageDummyDoc* document = ShowPage();
    ASSERT_TRUE(document);
    const int pid = HostProcess();
    // SIGKILL cannot be caught, so the program ends without closing anything itself and the view
    // has to notice it from outside.
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_TRUE(WaitFor([pid] { return !ProcessRuns(pid); }, 10000));
    // The end is noticed some time after the process is gone, so the send is repeated until it
    // reports 0.
    EXPECT_TRUE(WaitFor([&] { return helper->SendPageScript(u"on_themes('dark');") == 0; }, 5000));
    document->GetView()->SetSize(wxSize(500, 300));
    PumpEvents();
    ASSERT_EQ(document->GetView()->GetChildren().size(), 1u);
    // The same window as before, not a new one in its place; it must also follow the view's new
    // size, though no program draws in it.
    EXPECT_EQ(document->GetView()->GetChildren().GetFirst()->GetData(), pageHost);
    EXPECT_EQ(pageHost->GetSize(), document->GetView()->GetClientSize());
    // The open document counts as shown even with its host gone, so it is activated and no second
    // one is made.
    EXPECT_TRUE(ShowWelcomePage(documents, services));
    EXPECT_EQ(documents.ListDocuments().size(), 1u);
}

// The module host has no process, so it is left out. The tests of the base fixture do not run
// again here, as googletest ties them to the class they were declared with.
INSTANTIATE_TEST_SUITE_P(Hosts, PageHostProgramTest, ::testing::Values(Host::kProgram),
                         [](const ::testing::TestParamInfo<Host>&) { return "Program"; });

// The main frame keeps the page's command and runs it from a posted event, once.
TEST(WelcomePageProtocolFrame, MainFrameRunsThePendingCommandOnce) {
    // Checked before the application is set up, which needs a display.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureGuiApp());
    class Host : public CFakeFrameHost {
    public:
        IWelcomePageActions* GetWelcomePageActions() override { return &actions; }
        CRecordingWelcomeActions actions;
    } frameHost;
    // Made with new and ended with Destroy below, as wxWidgets deletes its windows itself.
    auto* frame = new CMainFrame(frameHost, true);
    ASSERT_TRUE(frame->CreateFrame());
    frame->PostWelcomePageCommand(u"link", u"https://example.com/x");
    frame->PostWelcomePageCommand(u"open_solution", u"\\w\\a.qsln");
    EXPECT_EQ(frame->GetPendingPageCommand().GetCommand(), u"open_solution");
    // Both commands are only stored so far; the actions must wait for the event loop, so that the
    // page's message handler can return first.
    EXPECT_TRUE(frameHost.actions.calls.empty()) << "run inside the page's message";
    PumpEvents();
    // The second command replaced the first; the second posted run finds nothing left.
    EXPECT_EQ(frameHost.actions.calls, (std::vector<std::u16string>{u"open:\\w\\a.qsln", u"idle:"}));
    EXPECT_TRUE(frame->GetPendingPageCommand().GetCommand().empty());
    EXPECT_TRUE(frame->GetPendingPageCommand().GetArgument().empty());
    frame->Destroy();
    PumpEvents();
}
