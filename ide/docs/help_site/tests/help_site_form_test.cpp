// The help site dialog's form: the sub-folder names that enable generating, the project type it starts
// with and the short name that follows a new choice, and the folders it refuses before a run (an
// existing non-empty root: a second run into a generated site).
#include "ide/docs/help_site/help_site_form.h"

#include <gtest/gtest.h>

#include "ide/docs/help_site/tests/help_site_fixture.h"
#include "ide/shell/ide_messages.h"

using namespace help_site_fixture;

namespace {

class RecordingSiteHost : public IHelpSiteHost {
public:
    void ShowErrorBox(const WCHAR* text) override { boxes.push_back(Utf8(text)); }
    bool ShowFolder(const WCHAR* path) override {
        shown.push_back(Utf8(path));
        return true;
    }
    std::vector<std::string> boxes, shown;
};

TEST(HelpSiteForm, SubFolderNames) {
    struct Case {
        const WCHAR* name;
        bool valid;
    } cases[] = {
        {u"site", true},       {u"Site_2", true}, {u"a", true},      {u"_site", false}, {u"2site", false},
        {u"", false},          {u"si te", false}, {u"站点", false},  {u"a-b", false},   {nullptr, false},
        {u"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd", true},
        {u"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcde", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidHelpSiteSubFolder(c.name), c.valid) << Utf8(c.name);
}

class HelpSiteFormTest : public HelpSiteFixture {
protected:
    std::vector<const CLoadedLibraryInfo*> Libraries() const {
        std::vector<const CLoadedLibraryInfo*> libraries;
        for (std::int64_t i = 0; i < catalogue->GetLibraryCount(); ++i) libraries.push_back(catalogue->GetLibrary(i));
        return libraries;
    }
    RecordingSiteHost host;
};

TEST_F(HelpSiteFormTest, StartsWithTheGivenLibraryOrTheFirstAndFollowsTheShortName) {
    if (!loaded) return;
    catalogueHost.types[1].shortName = u"lib3";
    Build();
    const CLoadedLibraryInfo* second = Library(u"t.3");
    const CWString templateFolder = TemplateFolder();
    CHelpSiteForm given(Libraries(), catalogue->Tree(), host, templateFolder.GetText(), second, 0);
    EXPECT_EQ(given.GetSelection(), 1);
    EXPECT_EQ(given.GetModuleIndex(), 0);
    EXPECT_EQ(Utf8(given.GetScopeText()), "生成范围: 模块 " + Utf8(second->modules.GetAt(0)->name.GetText()));
    EXPECT_EQ(Utf8(given.GetSubFolder().GetText()), "lib3");

    // No library given (the tools menu): the first, every module.
    CHelpSiteForm form(Libraries(), catalogue->Tree(), host, templateFolder.GetText(), nullptr, 3);
    EXPECT_EQ(form.GetSelection(), 0);
    EXPECT_EQ(form.GetModuleIndex(), -1);
    EXPECT_EQ(Utf8(form.GetScopeText()), "生成范围: 全部模块");
    EXPECT_EQ(Utf8(form.GetSubFolder().GetText()), "lib");
    // Both buttons wait for a root folder; generating also for a valid name.
    EXPECT_FALSE(form.CanOpenFolder());
    EXPECT_FALSE(form.CanGenerate());
    form.SetRootFolder(u"\\tmp\\x");
    EXPECT_TRUE(form.CanOpenFolder());
    EXPECT_TRUE(form.CanGenerate());
    for (const WCHAR* bad : {u"_lib", u"1lib", u""}) {
        form.SetSubFolder(bad);
        EXPECT_FALSE(form.CanGenerate()) << Utf8(bad);
    }
    form.SetSubFolder(u"lib");
    // A name the form filled in follows the new project type; one the user typed stays.
    form.ChooseProjectType(1);
    EXPECT_EQ(Utf8(form.GetSubFolder().GetText()), "lib3");
    form.SetSubFolder(u"mine");
    form.ChooseProjectType(0);
    EXPECT_EQ(Utf8(form.GetSubFolder().GetText()), "mine");
    form.OpenFolder();
    EXPECT_EQ(host.shown, std::vector<std::string>{"\\tmp\\x"});
}

TEST_F(HelpSiteFormTest, RefusesFoldersBeforeARunAndASecondRunIntoTheSite) {
    if (!loaded) return;
    Build();
    const CWString templateFolder = TemplateFolder();
    CHelpSiteForm form(Libraries(), catalogue->Tree(), host, templateFolder.GetText(), nullptr, -1);
    EXPECT_EQ(form.Generate(nullptr), CHelpSiteForm::kFocusRoot);  // no root folder
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], Utf8(GetIdeMessageText(kMsgSiteNoRoot)));

    const CWString root = Stored(folder.OsFile("out/web"));
    form.SetRootFolder(root.GetText());
    form.SetSubFolder(u"_x");
    EXPECT_EQ(form.Generate(nullptr), CHelpSiteForm::kFocusSubFolder);
    EXPECT_FALSE(fs::exists(folder.OsFile("out/web")));
    form.SetSubFolder(u"site");

    CEditLogBuffer log(false, nullptr, 0);
    EXPECT_EQ(form.Generate(&log), CHelpSiteForm::kGenerated) << Utf8(log.GetText());
    EXPECT_TRUE(fs::is_regular_file(folder.OsFile("out/web/site/data.js")));
    // The folder is no longer empty: a second run is refused and nothing is written.
    const auto before = fs::last_write_time(folder.OsFile("out/web/site/data.js"));
    host.boxes.clear();
    EXPECT_EQ(form.Generate(&log), CHelpSiteForm::kFocusRoot);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].find(Utf8(root.GetText())), std::string::npos) << host.boxes[0];
    EXPECT_EQ(fs::last_write_time(folder.OsFile("out/web/site/data.js")), before);
    // A file is no folder to generate into.
    WriteText(folder.OsFile("file"), "x");
    form.SetRootFolder(Stored(folder.OsFile("file")).GetText());
    EXPECT_EQ(form.Generate(&log), CHelpSiteForm::kFocusRoot);
}

}  // namespace
