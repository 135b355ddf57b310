// The help page window under Xvfb over the fixture's catalogue: its links, actions, history, keys,
// hover text, settings and what it paints.
#include "ide/docs/help_page_wnd.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ide/docs/tests/library_fixture.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "ui/message_beep.h"

using namespace library_fixture;

namespace {

// Drives a real help window in a visible frame and judges it by the calls a recording host
// receives, by the window's history and page text, and by the beeps caught on the way. Links enter
// as text through OnLinkClicked or as ready targets through OpenTarget, which also shows whether
// the target could be followed. The base fixture must load the catalogue before the window is
// made, since the window is given the library of type t.3. Each test returns at once when the
// catalogue is not loaded, because the window does not exist then.
class RecordingHelpHost : public IHelpPageHost {
public:
    void SetStateText(const WCHAR* text) override { states.push_back(Utf8(text)); }
    // The three project questions are all answered from activeProject, so a test switches them
    // together by setting that one pointer. While it is null, a null project counts as part of the
    // solution.
    CQFilter* GetActiveProject() override { return activeProject; }
    bool IsProjectInSolution(const CQFilter* project) override { return project == activeProject; }
    bool SolutionHasProject() override { return activeProject != nullptr; }
    // Path and element id are joined as path#id, so that one comparison covers both.
    bool OpenSourceAt(CQFilter*, const WCHAR* path, std::int64_t elementId) override {
        opened.push_back(Utf8(path) + "#" + std::to_string(elementId));
        return true;
    }
    void ShowErrorText(const WCHAR* text) override { errors.push_back(Utf8(text)); }
    void SelectLinkTarget(const CLoadedLibraryInfo*, const CDocLinkTarget& target) override {
        located.push_back(target);
    }
    void OpenHelpManual() override { ++manuals; }
    // Reads the module's name at once, so the index must lie within the library's modules.
    void AddModuleToActiveProject(const CLoadedLibraryInfo& library, std::int64_t index) override {
        added.push_back(Utf8(library.modules.GetAt(index)->name.GetText()));
    }
    // Reports false and leaves the output text alone; tests look just at the name that was asked
    // for.
    bool SearchSamples(const CProjectTypeRecord*, const WCHAR* name, CWString&) override {
        searched.push_back(Utf8(name));
        return false;
    }
    bool OpenUrl(const WCHAR* link) override {
        urls.push_back(Utf8(link));
        return true;
    }
    wxDC* GetScratchDC(std::int32_t, std::int32_t) override { return nullptr; }

    CQFilter* activeProject = nullptr;
    std::vector<std::string> states, opened, errors, added, searched, urls;
    std::vector<CDocLinkTarget> located;
    int manuals = 0;
};

class HelpPageWindowTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        // Without a catalogue the frame and the view stay null, which TearDown allows for.
        if (!loaded) return;
        Build();
        frame = new wxFrame(nullptr, wxID_ANY, "help", wxDefaultPosition, wxSize(420, 300));
        view = new CHelpPageWnd(helpHost, options, u"\\doc");
        ASSERT_TRUE(view->Create(frame));
        // Gives the view the frame's whole client area before any page is laid out.
        view->SetSize(frame->GetClientSize());
        frame->Show();
        view->SetLibrary(Library(u"t.3"));
        // Set after the library, so that beeps are counted from a finished window onwards.
        SetMessageBeepRecorder([this](int kind) { beeps.push_back(kind); });
        PumpEvents();
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is removed before anything is taken down.
        SetMessageBeepRecorder(nullptr);
        // Destroying a top-level window just queues its deletion, and PumpEvents carries it out.
        // That has to happen before the base fixture drops the catalogue the view was given.
        if (frame) frame->Destroy();
        PumpEvents();
        LibraryFixture::TearDown();
    }
    bool Click(const WCHAR* link) { return view->OnLinkClicked(link); }
    // Reduces the entries to their targets, so that a history can be compared with a plain list.
    std::vector<CDocLinkTarget> History() const {
        std::vector<CDocLinkTarget> targets;
        for (const CHelpHistoryEntry& entry : view->GetHistory()) targets.push_back(entry.target);
        return targets;
    }
    std::u16string Shown() const { return view->GetPageText().GetText(); }

    CQDGlobalSetting options;
    RecordingHelpHost helpHost;
    wxFrame* frame = nullptr;
    // A child of the frame, which destroys it; the fixture must not delete it.
    CHelpPageWnd* view = nullptr;
    std::vector<int> beeps;
};

constexpr CDocLinkTarget kModuleList{0, kModuleListValue, 0, 0};

TEST_F(HelpPageWindowTest, LinksOpenPagesBookmarksAndTheirOwnFallbacks) {
    if (!loaded) return;
    EXPECT_TRUE(Click(u"doc://0.1000000"));
    EXPECT_EQ(History(), std::vector<CDocLinkTarget>{kModuleList});
    EXPECT_NE(Shown().find(u"已安装的系统类库文档"), std::u16string::npos);
    // A bookmark and the empty target add no entry; the click still counts as handled.
    EXPECT_TRUE(Click(u"doc://0.1F"));
    EXPECT_TRUE(Click(u"doc://0.0"));
    EXPECT_EQ(History().size(), 1u);
    // Five fields are no document link: the default handling opens it.
    EXPECT_TRUE(Click(u"doc://1.2.3.4.5"));
    EXPECT_EQ(helpHost.urls, std::vector<std::string>{"doc://1.2.3.4.5"});
    // A text that begins with a blank is no address: the status bar names it, nothing opens.
    EXPECT_TRUE(Click(u" doc://1"));
    // Still just the five-field link from before.
    EXPECT_EQ(helpHost.urls.size(), 1u);
    ASSERT_FALSE(helpHost.states.empty());
    EXPECT_NE(helpHost.states.back().find(" doc://1"), std::string::npos);
    // doc:// 1 . 2: blanks around fields are dropped.
    CDocLinkTarget spaced;
    ASSERT_TRUE(ParseDocLink(u"doc:// 1 . 2", spaced));
    EXPECT_EQ(spaced, (CDocLinkTarget{1, 2, 0, 0}));
    // Module number 2's page.
    ASSERT_EQ(Library(u"t.3")->modules.GetCount(), 3);
    // Value 0x1000001 stands for module number 0, so 0x1000003 is number 2, the last of the three
    // modules counted above.
    EXPECT_TRUE(Click(u"doc://0.1000003"));
    EXPECT_EQ(History().back(), (CDocLinkTarget{0, 0x1000003, 0, 0}));
    EXPECT_NE(Shown().find(Library(u"t.3")->modules.GetAt(2)->name.GetText()), std::u16string::npos);
}

TEST_F(HelpPageWindowTest, ActionKindsOpenSourcesAddModulesAndSearchSamples) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = *Library(u"t.3");
    const CLoadedDocStructInfo& first = *library.documents[0];
    // Kind 1: the document of the key at the element.
    CWString link;
    // The fields are written in hexadecimal because the parser reads them so; a decimal key of 16
    // would be taken for 22. The cast fits the key to %X, while the element id needs the 64-bit
    // form.
    link.Format(u"doc://%X.%I64X.1", std::uint32_t(first.GetKey()), first.Root()->m_elementId);
    EXPECT_TRUE(Click(link.GetText()));
    ASSERT_EQ(helpHost.opened.size(), 1u);
    EXPECT_EQ(helpHost.opened[0], Utf8(first.GetPath()) + "#" + std::to_string(first.Root()->m_elementId));
    // A key that names no document: an error box, nothing opened.
    EXPECT_FALSE(view->OpenTarget({0x63, 1, kLinkOpenSource, 0}, 0, -1));
    EXPECT_EQ(helpHost.errors.size(), 1u);
    // Kind 7 without an active project does nothing; with one it adds module number 0.
    EXPECT_TRUE(Click(u"doc://0.1000001.7"));
    EXPECT_TRUE(helpHost.added.empty());
    // The recording host compares this pointer and never follows it, so the address of another
    // object serves.
    CQFilter* project = reinterpret_cast<CQFilter*>(&helpHost);  // any non-null project will do
    helpHost.activeProject = project;
    EXPECT_TRUE(Click(u"doc://0.1000001.7"));
    EXPECT_TRUE(Click(u"doc://0.1000009.7"));  // no such module
    // Three clicks leave one name: the first had no project, and the third asked for number 8 of
    // three modules.
    EXPECT_EQ(helpHost.added, std::vector<std::string>{Utf8(library.modules.GetAt(0)->name.GetText())});
    // Kinds 2, 3 and 6 report true and leave the history alone.
    EXPECT_TRUE(view->OpenTarget(
        {std::uint64_t(first.GetKey()), std::uint64_t(first.Root()->m_elementId), 2, 0}, 0, -1));
    EXPECT_TRUE(view->OpenTarget({0, 0, 3, 0}, 0, -1));
    EXPECT_TRUE(view->OpenTarget(
        {std::uint64_t(first.GetKey()), std::uint64_t(first.Root()->m_elementId), 6, 0}, 0, -1));
    // Each of the three kinds reached its own host call once. The sample search got the root
    // item's name, and the target counts as followed although the host answered false.
    EXPECT_EQ(helpHost.located.size(), 1u);
    EXPECT_EQ(helpHost.manuals, 1);
    EXPECT_EQ(helpHost.searched, std::vector<std::string>{Utf8(first.Root()->m_name)});
    EXPECT_TRUE(History().empty());
    // Without a library nothing happens.
    view->SetLibrary(nullptr);
    EXPECT_FALSE(view->OpenTarget(kModuleList, 0, -1));
}

TEST_F(HelpPageWindowTest, HistoryDropsForwardEntriesAndKeepsScrollPositions) {
    if (!loaded) return;
    // b, c and d name documents by their keys 1, 2 and 3 with no element, which makes three
    // further pages.
    const CDocLinkTarget a = kModuleList, b{1, 0, 0, 0}, c{2, 0, 0, 0}, d{3, 0, 0, 0};
    ASSERT_TRUE(view->OpenTarget(a, 0, -1));
    ASSERT_TRUE(view->OpenTarget(a, 0, -1));  // the same target again: no new entry
    EXPECT_EQ(History().size(), 1u);
    // Alt+Left with one entry is consumed and changes nothing.
    EXPECT_TRUE(view->PreTranslateKey(CHelpPageWnd::kHotKeyBack));
    EXPECT_EQ(view->GetCurrentIndex(), 0);
    view->SetVScrollPos(3);
    // Read back from the view, so the later check holds whatever position the view settled on for
    // this page.
    const std::int32_t leftAt = view->GetScrollAxis(wxVERTICAL).position;
    // Leaving a is the moment at which its scroll position has to be kept.
    ASSERT_TRUE(view->OpenTarget(b, 0, -1));
    ASSERT_TRUE(view->OpenTarget(c, 0, -1));
    // From c at index 2 the key goes back to b, and GoToHistory then goes on to a at index 0. The
    // page of a comes back at its kept position and offers the way forward.
    EXPECT_TRUE(view->PreTranslateKey(CHelpPageWnd::kHotKeyBack));
    EXPECT_TRUE(view->GoToHistory(view->GetCurrentIndex() - 1));
    EXPECT_EQ(view->GetCurrentIndex(), 0);
    EXPECT_EQ(view->GetScrollAxis(wxVERTICAL).position, leftAt);
    EXPECT_NE(Shown().find(GetIdeMessageText(kMsgHelpForwardActive)), std::u16string::npos);
    // Opened from index 0, d replaces everything after a, so b and c are gone.
    ASSERT_TRUE(view->OpenTarget(d, 0, -1));
    EXPECT_EQ(History(), (std::vector<CDocLinkTarget>{a, d}));
    EXPECT_FALSE(view->PreTranslateKey(0x25));  // Left alone is the view's
    // An index out of range is refused without a sound as long as there is a current entry.
    EXPECT_FALSE(view->GoToHistory(9));
    EXPECT_TRUE(beeps.empty());
    view->ClearHistory();
    EXPECT_FALSE(view->GoToHistory(0));  // no current entry: a beep
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
}

TEST_F(HelpPageWindowTest, AFailedPageBuildChangesNothing) {
    if (!loaded) return;
    ASSERT_TRUE(view->OpenTarget(kModuleList, 0, -1));
    const std::u16string shown = Shown();
    const CLoadedLibraryInfo* library = view->GetLibrary();
    // No document has the key 0x63, so the build fails. Text, history, index and library are each
    // compared, because a half-done switch could show in one of them alone.
    EXPECT_FALSE(view->OpenTarget({0x63, 0, 0, 0}, 0, -1));
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(History().size(), 1u);
    EXPECT_EQ(view->GetCurrentIndex(), 0);
    EXPECT_EQ(view->GetLibrary(), library);
}

TEST_F(HelpPageWindowTest, HoverTextWithABellBeepsAndShowsTheRest) {
    if (!loaded) return;
    // The leading bell character asks for the beep and is taken off before the text reaches the
    // status bar.
    view->ShowHoverText(u"\a链接");
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
    EXPECT_EQ(helpHost.states.back(), "链接");
    view->ShowHoverText(u"普通");
    // Plain text adds no beep to the one before.
    EXPECT_EQ(beeps.size(), 1u);
}

TEST_F(HelpPageWindowTest, SettingsFollowAThemeChangeAndLinksPaintInTheirColour) {
    if (!loaded) return;
    ASSERT_TRUE(view->OpenTarget(kModuleList, 0, -1));
    EXPECT_EQ(view->GetViewStyle().openChar, u'\u0001');
    EXPECT_EQ(std::u16string(view->GetViewStyle().baseFolder.GetText()), u"\\doc\\help\\");
    // The view was given these options when it was made, so changing them and calling
    // ApplySettings is enough; the page is not opened again.
    options.colours[CQDGlobalSetting::kBackNormal] = 0x202020;
    // Red is the low byte, so this is red 0xFF, green 0xC0 and blue 0, the colour the pixel count
    // below looks for.
    options.colours[CQDGlobalSetting::kTextHighLight1] = 0x00C0FF;  // orange, as 0x00BBGGRR
    options.helpPageFontPrecent = 150;
    view->ApplySettings();
    EXPECT_EQ(view->GetViewColors().background, 0x202020u);
    EXPECT_EQ(view->GetViewColors().linkColour, 0x00C0FFu);
    EXPECT_EQ(view->GetViewColors().palette[7], CHTMLViewColors().palette[7]);  // no setting: kept
    // The setting is a percentage: 150 / 100 = 1.5.
    EXPECT_DOUBLE_EQ(view->GetViewStyle().zoom, 1.5);
    view->Refresh();
    // Refresh just marks the window for painting, so the events must run before the capture.
    PumpEvents();
    const wxImage shot = CaptureClientArea(view);
    ASSERT_TRUE(shot.IsOk());
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "help_page.png";
    // Saving does not make missing folders.
    std::filesystem::create_directories(file.parent_path());
    shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
    int linkPixels = 0, backgroundPixels = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            // Text edges can blend with the background, so link pixels are taken from a range
            // around the set colour, while the flat background must match exactly.
            if (r > 200 && g > 150 && g < 230 && b < 60) ++linkPixels;
            if (r == 0x20 && g == 0x20 && b == 0x20) ++backgroundPixels;
        }
    EXPECT_GT(linkPixels, 20);
    EXPECT_GT(backgroundPixels, shot.GetWidth() * shot.GetHeight() / 2);
}

}  // namespace
