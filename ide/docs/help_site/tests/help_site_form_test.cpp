// The help site dialog and its form: the sub-folder names that enable generating, the project type it
// starts with and the short name that follows a new choice, the folders it refuses before a run (an
// existing non-empty root: a second run into a generated site), and the dialog driven through its
// fields and buttons.
#include "ide/docs/help_site/help_site_form.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/docs/help_site/make_html_help_doc_dialog.h"
#include "ide/docs/help_site/tests/help_site_fixture.h"
#include "ide/shell/ide_messages.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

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

// The dialog shown modally: the buttons follow the fields, a new project type brings its short name, the
// generate button writes the site and its log, a second press is refused with a box and the root
// folder's field takes the focus, the open button shows the root folder, and close ends the dialog.
TEST_F(HelpSiteFormTest, DialogGeneratesThroughItsFieldsAndButtons) {
    if (!loaded) return;
    catalogueHost.types[1].shortName = u"lib3";
    Build();
    const CWString templateFolder = TemplateFolder();
    CHelpSiteForm form(Libraries(), catalogue->Tree(), host, templateFolder.GetText(), nullptr, -1);
    CMakeHtmlHelpDocDialog dialog(nullptr, form);
    const auto field = [&dialog](int id) { return wxDynamicCast(dialog.FindWindow(id), wxTextCtrl); };
    wxTextCtrl* root = field(CMakeHtmlHelpDocDialog::kIdRootFolder);
    wxTextCtrl* subFolder = field(CMakeHtmlHelpDocDialog::kIdSubFolder);
    wxTextCtrl* log = field(CMakeHtmlHelpDocDialog::kIdLog);
    wxWindow* generate = dialog.FindWindow(CMakeHtmlHelpDocDialog::kIdGenerate);
    wxWindow* open = dialog.FindWindow(CMakeHtmlHelpDocDialog::kIdOpenFolder);
    auto* type = wxDynamicCast(dialog.FindWindow(CMakeHtmlHelpDocDialog::kIdProjectType), wxChoice);
    ASSERT_TRUE(root && subFolder && log && generate && open && type);
    const CWString rootFolder = Stored(folder.OsFile("out/web"));
    const std::string introduction = Utf8(GetIdeMessageText(kMsgSiteIntroduction));

    bool enabledBefore = true, enabledWithRoot = false, enabledWithBadName = true, rootFocused = false;
    std::u16string shortName, scope, logAfterRun, logAfterRefusal;
    const int result = RunModalScript(dialog, {
        [&] {
            enabledBefore = generate->IsEnabled() || open->IsEnabled();
            type->SetSelection(1);
            wxCommandEvent chosen(wxEVT_CHOICE, type->GetId());
            chosen.SetInt(1);
            chosen.SetEventObject(type);
            type->GetEventHandler()->ProcessEvent(chosen);
            shortName = FromWxString(subFolder->GetValue());
            scope = FromWxString(dialog.FindWindow(CMakeHtmlHelpDocDialog::kIdScope)->GetLabel());
            type->SetSelection(0);
            chosen.SetInt(0);
            type->GetEventHandler()->ProcessEvent(chosen);
            root->SetValue(ToWxString(rootFolder.GetText()));
            enabledWithRoot = generate->IsEnabled() && open->IsEnabled();
            subFolder->SetValue("_site");
            enabledWithBadName = generate->IsEnabled();
            subFolder->SetValue("site");
        },
        [&] { ClickButton(generate); },
        [&] {
            logAfterRun = FromWxString(log->GetValue());
            ClickButton(generate);
        },
        [&] {
            logAfterRefusal = FromWxString(log->GetValue());
            rootFocused = wxWindow::FindFocus() == root;
            ClickButton(open);
            ClickButton(dialog.FindWindow(CMakeHtmlHelpDocDialog::kIdClose));
        },
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(enabledBefore);
    EXPECT_EQ(Utf8(shortName), "lib3");
    EXPECT_EQ(Utf8(scope), "生成范围: 全部模块");
    EXPECT_TRUE(enabledWithRoot);
    EXPECT_FALSE(enabledWithBadName);

    // The run: the site and its log, the introduction replaced.
    EXPECT_TRUE(fs::is_regular_file(folder.OsFile("out/web/index.html")));
    EXPECT_TRUE(fs::is_regular_file(folder.OsFile("out/web/site/data.js")));
    const std::string written = Utf8(logAfterRun);
    EXPECT_EQ(written.find(introduction), std::string::npos);
    EXPECT_NE(written.find("开始生成"), std::string::npos) << written;
    EXPECT_NE(written.find("生成HTML帮助文档成功"), std::string::npos) << written;

    // The second press: one box naming the root, the log unchanged, the root's field focused.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].find(Utf8(rootFolder.GetText())), std::string::npos) << host.boxes[0];
    EXPECT_EQ(logAfterRefusal, logAfterRun);
    EXPECT_TRUE(rootFocused);
    EXPECT_EQ(host.shown, std::vector<std::string>{Utf8(rootFolder.GetText())});
}

}  // namespace
