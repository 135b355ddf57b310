// The main window's rules without windows: the title, the document-tab style, the progress layout,
// output lines and where they lead, output channels, the message font and the IDE's own pictures.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>

#include "ide/shell/frame_menus.h"
#include "ide/shell/frame_title.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/output_jump.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/state_bar.h"
#include "ide/tests/fake_frame_host.h"
#include "ui/edit_log_buffer.h"
#include "ui/resource_images.h"

namespace {

constexpr WCHAR kBase[] = u"IDE";

// Expected titles take their wording from the message table, so a changed text does not break the
// tests of the composition.
std::u16string Text(int message) { return GetIdeMessageText(message); }

// Keeps the paths it is asked to show, so a test can tell a question about a line from the action
// itself.
class CRecordingFolders : public IFolderShower {
public:
    void ShowInFolder(const WCHAR* path) override { shown.push_back(path); }
    std::vector<std::u16string> shown;
};

}  // namespace

TEST(MainFrameTitle, ComposesSolutionProjectDocumentAndState) {
    // Just the addresses of these count: a pointer that is not null says that a document or a
    // project is there.
    int doc = 0, project = 0;
    CFrameTitleState other;
    other.document = &doc;
    other.documentTitle = u"欢迎";
    EXPECT_EQ(ComposeFrameTitle(other, kBase), u" [欢迎] - IDE");

    CFrameTitleState none;
    EXPECT_EQ(ComposeFrameTitle(none, kBase), u"IDE");

    CFrameTitleState plugin;
    plugin.solutionOpen = true;
    plugin.solutionName = u"解";
    plugin.solutionModified = true;
    plugin.document = &doc;
    // This flag brings the solution and project parts into the title; the first case, without it,
    // shows the document alone.
    plugin.pluginDocument = true;
    plugin.documentTitle = u"a.q";
    plugin.project = &project;
    plugin.projectName = u"项";
    EXPECT_EQ(ComposeFrameTitle(plugin, kBase), u" [解*/项/a.q] - IDE");
    // With the project gone its place is filled by a text, so the three parts stay in position.
    // Building and running are both set here, and building is the one shown.
    plugin.project = nullptr;
    plugin.building = true;
    plugin.running = true;
    EXPECT_EQ(ComposeFrameTitle(plugin, kBase),
              u" [解*/" + Text(kMsgTitleNoProject) + u"/a.q] - " + Text(kMsgTitleBuilding) + u"IDE");

    CFrameTitleState solutionOnly;
    solutionOnly.solutionOpen = true;
    solutionOnly.solutionName = u"解";
    solutionOnly.running = true;
    EXPECT_EQ(ComposeFrameTitle(solutionOnly, kBase), u" [解] - " + Text(kMsgTitleRunning) + u"IDE");
}

TEST(MainFrameTitle, CacheSetsTheTitleOnlyOnChangeUnlessForced) {
    CFrameTitleCache cache;
    CFrameTitleState state;
    // The first update differs from the empty state the cache starts with. Repeating the same
    // state reports no change, force reports one all the same, and a single changed flag is
    // enough.
    state.solutionName = u"a";
    EXPECT_TRUE(cache.Update(state, false));
    EXPECT_FALSE(cache.Update(state, false));
    EXPECT_TRUE(cache.Update(state, true));
    state.building = true;
    EXPECT_TRUE(cache.Update(state, false));
}

TEST(MainFrameTabStyle, ValuesOutsideOneToSixteenTakeTheSkinsDefault) {
    // Values 1 to 8 give style value - 1 without tint, and 9 to 16 give value - 9 with tint, so 16
    // becomes style 7, tinted. Outside that range the skin decides: skin 0 gives style 1 untinted,
    // skins 4 and 11 give style 4 tinted.
    const struct {
        int value, skin, style;
        bool tinted;
    } cases[] = {{1, 0, 0, false}, {8, 3, 7, false},  {9, 0, 0, true},  {16, 5, 7, true},
                 {0, 0, 1, false}, {17, 0, 1, false}, {-3, 4, 4, true}, {0, 11, 4, true}};
    for (const auto& c : cases) {
        const CDocumentTabLook look = ResolveDocumentTabLook(c.value, c.skin);
        EXPECT_EQ(look.style, c.style) << c.value << " " << c.skin;
        EXPECT_EQ(look.autoColour, c.tinted) << c.value << " " << c.skin;
    }
}

TEST(StateBarLayout, ProgressSitsAfterTheTextAndShrinksWhenNarrow) {
    // The bar starts 10 pixels after the text and ends at least 10 before the pane's edge, at most
    // 200 wide. With text 100, a pane of 319 leaves 319 - 110 - 10 = 199, and a pane of 50 would
    // give -70, which becomes 0.
    const struct {
        int paneWidth, textWidth;
        int x, width;
    } cases[] = {{600, 100, 110, 200}, {320, 100, 110, 200}, {319, 100, 110, 199},
                 {200, 100, 110, 80},  {120, 100, 110, 0},   {50, 100, 110, 0}};
    for (const auto& c : cases) {
        const wxRect rect = LayoutProgressRect(wxRect(0, 0, c.paneWidth, 20), c.textWidth);
        EXPECT_EQ(rect.x, c.x) << c.paneWidth;
        EXPECT_EQ(rect.width, c.width) << c.paneWidth;
        EXPECT_EQ(rect.y, 1);
        EXPECT_EQ(rect.height, 18);
    }
}

TEST(OutputWndLines, PathAndLineOfAnAngleLine) {
    const struct {
        const char16_t* text;
        bool ok;
        const char16_t* path;
        std::int64_t line;
    } cases[] = {
        {u"<p>,12:", true, u"p", 12},
        {u"<p>,12a", true, u"p", 0},
        {u"<p>, 7 x", true, u"p", 7},
        {u"<p>,12", true, u"p", 12},
        {u"<p>,12,3", true, u"p", 12},
        {u"<p>12:", true, u"p", 0},
        {u"<a/b.q>: 错误", true, u"a/b.q", 0},
        {u"<>,3:", false, u"", 0},
        {u"<", false, u"", 0},
        {u"<p", false, u"", 0},
        {u"p>,1", false, u"", 0},
    };
    for (const auto& c : cases) {
        std::u16string path;
        std::int64_t line = -1;
        EXPECT_EQ(ParseOutputLinePath(c.text, path, line), c.ok) << std::u16string(c.text).size();
        // After a refusal the two outputs are not looked at, so their values are no part of the
        // contract.
        if (!c.ok) continue;
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(line, c.line);
    }
}

TEST(OutputWndLines, AnElementIdWinsAndALoneAngleCanJump) {
    CFakeDocuments documents;
    CRecordingFolders folders;
    IFrameDocument* doc = documents.Add(u"/w/甲.q");
    // An empty target holds neither an element nor a document, so the jump has to come from the
    // text.
    COutputLineTarget plain;
    EXPECT_TRUE(HandleOutputLine(plain, u"</w/甲.q>,12:", false, documents, folders));
    ASSERT_EQ(documents.shown.size(), 1u);
    EXPECT_EQ(documents.shown[0].document, doc);
    EXPECT_EQ(documents.shown[0].line, 12);

    COutputLineTarget element{77, nullptr, 0};
    EXPECT_TRUE(HandleOutputLine(element, u"</w/甲.q>,12:", false, documents, folders));
    EXPECT_EQ(documents.shown[1].elementId, 77);

    // Any line that begins with "<" can act, even a lone "<" or a path that does not open.
    EXPECT_TRUE(HandleOutputLine(plain, u"<", true, documents, folders));
    // The true argument asks whether the line could act and does nothing, so it may say yes where
    // the real jump then fails. The count of 2 below shows that neither the questions nor the
    // failed jump showed a document.
    EXPECT_TRUE(HandleOutputLine(plain, u"</nowhere>,1", true, documents, folders));
    EXPECT_FALSE(HandleOutputLine(plain, u"</nowhere>,1", false, documents, folders));
    EXPECT_FALSE(HandleOutputLine(plain, u"普通的一行", true, documents, folders));
    EXPECT_EQ(documents.shown.size(), 2u);
}

TEST(OutputWndLines, TheRecordsDocumentIsTheFallback) {
    CFakeDocuments documents;
    CRecordingFolders folders;
    CComObject pluginDoc;
    documents.pluginDoc = &pluginDoc;
    documents.pluginDocTarget = documents.Add(u"/w/乙.q");
    COutputLineTarget target{0, &pluginDoc, 0};
    EXPECT_TRUE(HandleOutputLine(target, u"</gone>,5:", true, documents, folders));
    EXPECT_TRUE(HandleOutputLine(target, u"</gone>,5:", false, documents, folders));
    ASSERT_EQ(documents.shown.size(), 1u);
    EXPECT_EQ(documents.shown[0].document, documents.pluginDocTarget);
    EXPECT_EQ(documents.shown[0].line, 0);
    // A line that begins without an angle bracket can still act when its record names a document.
    EXPECT_TRUE(HandleOutputLine(target, u"没有尖括号", false, documents, folders));
}

// A line that names a file shows its folder; the file is never opened.
TEST(OutputWndLines, AQuotedFileShowsItsFolder) {
    CFakeDocuments documents;
    CRecordingFolders folders;
    // The flag makes the text between two quotes count as a file, so a line with a single quote
    // has nothing to show and is refused.
    COutputLineTarget named{0, nullptr, kOutputLineNamesFile};
    EXPECT_TRUE(HandleOutputLine(named, u"生成了 \"/w/out/a.apk\" 。", true, documents, folders));
    EXPECT_TRUE(folders.shown.empty());
    EXPECT_TRUE(HandleOutputLine(named, u"生成了 \"/w/out/a.apk\" 。", false, documents, folders));
    EXPECT_EQ(folders.shown, std::vector<std::u16string>{u"/w/out/a.apk"});
    EXPECT_FALSE(HandleOutputLine(named, u"只有一个\"引号", false, documents, folders));
}

TEST(OutputWndLines, RecordsRoundTrip) {
    CComObject doc;
    CEditLogRecord record{};
    // The id is negative to check that its sign survives being stored in the record.
    WriteOutputLineTarget({-5, &doc, 3}, record);
    const COutputLineTarget back = ReadOutputLineTarget(&record);
    EXPECT_EQ(back.elementId, -5);
    EXPECT_EQ(back.document, &doc);
    EXPECT_EQ(back.flags, 3u);
    EXPECT_EQ(ReadOutputLineTarget(nullptr).document, nullptr);
}

TEST(OutputWndLines, ChannelsGoToTheirTabs) {
    // Channels 0 to 3 have the tab of the same number, and the second find result moves channel 3
    // to tab 4. An unknown channel such as -1, 4 or 9 goes to tab 1, with or without the second
    // flag.
    const struct {
        int channel;
        bool second;
        int tab;
    } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2},  {3, false, 3},
                 {3, true, 4},  {4, false, 1}, {-1, false, 1}, {9, true, 1}};
    for (const auto& c : cases) EXPECT_EQ(OutputTabOfChannel(c.channel, c.second), c.tab) << c.channel;
}

// Every tool-bar strip holds exactly the images its buttons name, 16 pixels high; icons are 16 x 16.
TEST(MainFramePictures, StripsMatchTheirBarsAndIconsAreSmall) {
    // Another test in the same process may have added the handler already. The image library takes
    // ownership of the new one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const std::string folder = std::string(QUARR_SOURCE_DIR) + "/ide";
    const auto load = [&](int id) {
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(ResourceImagePath(folder, id)), wxBITMAP_TYPE_PNG))
            << id;
        return image;
    };
    for (int bar : {kToolbarStandard, kToolbarDebug, kToolbarProject}) {
        int images = 0;
        // Image numbers start at 0, so the highest one plus 1 is the number of images: with a
        // highest number of 11 the strip must be 12 * 16 = 192 pixels wide. Entries with id 0 are
        // left out.
        for (const CIdeToolbarButton& button : LoadIdeToolbar(bar))
            if (button.id != 0) images = std::max(images, button.image + 1);
        const wxImage strip = load(bar);
        EXPECT_EQ(strip.GetWidth(), 16 * images) << bar;
        EXPECT_EQ(strip.GetHeight(), 16) << bar;
    }
    for (int icon : {130, 162, 314, 368, 166}) EXPECT_EQ(load(icon).GetSize(), wxSize(16, 16)) << icon;
    EXPECT_GT(load(366).GetWidth(), 100);
}
