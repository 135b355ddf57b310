// The generated start page shown in the toolkit's web view (WebKitGTK): it loads the tree data and its
// script draws the tree, the first level open and a module's children once it is opened. A screenshot
// of the page is kept. WebKit's own sandbox cannot start on every test machine, so this test process
// (never the program) turns it off before the web view is made.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ide/docs/help_site/tests/help_site_fixture.h"
#include "ui/tests/gui_test.h"

using namespace help_site_fixture;

namespace {

class HelpSiteViewTest : public HelpSiteFixture {
protected:
    static void SetUpTestSuite() { setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1); }

    // Pumps events until ready() or the time runs out.
    static bool WaitFor(const std::function<bool()>& ready, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!ready()) {
            if (std::chrono::steady_clock::now() > end) return false;
            PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    static int RunNumberScript(wxWebView& view, const char* script) {
        wxString result;
        if (!view.RunScript(script, &result)) return -1;
        long value = -1;
        return result.ToLong(&value) ? int(value) : -1;
    }
};

TEST_F(HelpSiteViewTest, TheStartPageDrawsTheTreeOfTheSite) {
    if (!loaded) return;
    ASSERT_TRUE(wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        << "the toolkit has no web view back end (Debian's libwxgtk-webview3.2-dev, scripts/install-deps)";
    const CLoadedLibraryInfo& library = BuiltLibrary();
    std::string log;
    ASSERT_TRUE(Generate(library, -1, "web", log)) << log;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "help site", wxPoint(0, 0), wxSize(1100, 760));
    wxWebView* view = wxWebView::New(frame, wxID_ANY, wxWebViewDefaultURLStr);
    ASSERT_NE(view, nullptr);
    bool pageLoaded = false;
    view->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& event) {
        if (event.GetURL().EndsWith("index.html")) pageLoaded = true;
    });
    frame->Show();
    view->LoadURL("file://" + folder.OsFile("web/index.html").string());
    ASSERT_TRUE(WaitFor([&] { return pageLoaded; }, 60)) << "the page did not load";

    // The project type and its modules are drawn; opening the first module draws its children.
    const CCatalogueTree& tree = catalogue->Tree();
    const CCatalogueChildList& modules = tree.GetChildren(library.treeItem);
    ASSERT_FALSE(modules.empty());
    const int firstLevel = 1 + int(modules.size());
    int drawn = -1;
    EXPECT_TRUE(WaitFor([&] { return (drawn = RunNumberScript(*view, "document.querySelectorAll('.tree-node').length")) ==
                                     firstLevel; },
                        20))
        << drawn;
    const int opened = RunNumberScript(
        *view, "document.querySelectorAll('.tree-toggle')[1].click(); document.querySelectorAll('.tree-node').length");
    EXPECT_EQ(opened, firstLevel + int(tree.GetChildren(modules[0]).size()));
    EXPECT_EQ(RunNumberScript(*view, "document.querySelectorAll('.tree-icon').length"), opened);
    // A class page beside the tree, for the screenshot (the page's own document is out of the script's
    // reach: WebKit gives every file a separate origin).
    const CQDocStructItem* derived = nullptr;
    for (const auto& entry : library.documents)
        if (Utf8(entry->GetPath()).find("rich.tsq") != std::string::npos)
            for (std::int64_t i = 0; i < entry->Root()->m_children.GetCount(); ++i)
                if (std::u16string_view(entry->Root()->m_children.GetAt(i)->m_name) == u"派生")
                    derived = entry->Root()->m_children.GetAt(i);
    ASSERT_NE(derived, nullptr);
    char page[64];
    std::snprintf(page, sizeof page, "site/ext/rich_tsq-%llX.html", static_cast<unsigned long long>(derived->m_ordinal));
    ASSERT_TRUE(fs::is_regular_file(folder.OsFile("web") / page));
    EXPECT_EQ(RunNumberScript(*view, (std::string("document.getElementById('site-page').src = '") + page + "'; 1").c_str()), 1);
    WaitFor([] { return false; }, 2);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    PumpEvents();
    const wxImage shot = CaptureScreenArea(frame);
    ASSERT_TRUE(shot.IsOk());
    fs::create_directories(QUARR_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.SaveFile(std::string(QUARR_SCREENSHOT_DIR) + "/help_site.png", wxBITMAP_TYPE_PNG));
    frame->Destroy();
    PumpEvents();
}

}  // namespace
