// The module selection's list order, select all, untick all but basic, and the search.
#include <wx/textctrl.h>

#include <filesystem>

#include "ide/modules/module_check_list.h"
#include "ide/modules/module_dialog_sizes.h"
#include "ide/modules/module_selection_dialog.h"
#include "ide/modules/module_selection_form.h"
#include "ide/modules/tests/module_fixture.h"
#include "ide/shell/default_comparator.h"
#include "ide/shell/tip_windows.h"
#include "tests/support/fake_plugin_owner.h"
#include "ui/tests/gui_test.h"

using namespace module_fixture;

namespace {

class ModuleSelection : public ModuleFixture {
protected:
    std::vector<std::string> Texts(const CModuleSelectionForm& form) {
        std::vector<std::string> texts;
        for (const MODULE_ITEM& item : form.Items()) texts.push_back(Utf8(item.text.c_str()) + (item.ticked ? "+" : ""));
        return texts;
    }
};

// The IDE's tip list and its default comparator, lent as the running IDE lends them.
class TipListServices : public CFakePluginOwner {
public:
    BOOL CreateTipListWindow(wxWindow* parent, std::int64_t style, CComTipListWindow** window) override {
        list = new CQuarrDevTipListWindow(parent, style != 0);
        *window = list;
        return 1;
    }
    CInputMethodComparator* GetInputMethodComparator(CInputMethodComparator**) override {
        comparator.AddRef();
        return &comparator;
    }
    bool ListShown() const { return list && list->GetWindowHandle(); }

    CQuarrDevTipListWindow* list = nullptr;
    CDefaultInputMethodComparator comparator;
};

TEST_F(ModuleSelection, FillOrder) {
    const CQComInfo* held = Module("m", "");
    Module("b1", "base = true\n", "sys");
    Module("b2", "base = true\n", "sys");
    Module("z", "");
    Module("a", "");
    Module("old", "discard = true\n");
    const CQComInfo* sameName = Module("a", "", "other");
    Hold({held});
    // A held module that is not installed: its file lies outside the class library.
    const std::u16string outside = WriteFile(folder, "mods/x.qgrp",
                                             "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n"
                                             "name = x\nfile.name = x.q\n");
    CWString error;
    ASSERT_TRUE(CQFilter::AddModule(project->FindOrCreatePath(kModuleFolderPath, nullptr), outside.c_str(), nullptr,
                                    nullptr, &error));
    CModuleSelectionForm form(*project, &installed, host.ClassLib(0).c_str(), app);
    EXPECT_EQ(Texts(form), (std::vector<std::string>{"m+", "x[未安装]+", "b2[基本模块]", "b1[基本模块]", "a", "a", "old[已废弃]", "z"}));
    // Of the two named "a", the later one of the installed list comes first.
    EXPECT_EQ(form.Items()[4].record, sameName);
    EXPECT_EQ(form.Initial().size(), 2u);
    EXPECT_EQ(form.InstalledIndex(1), -1);
}

TEST_F(ModuleSelection, SelectAllKeepsMarksApartAndUntickKeepsBasics) {
    Module("b", "base = true\n", "sys");
    const CQComInfo* m1 = Module("m1", "unique_mark = m\n");
    Module("m2", "unique_mark = m\n");
    Module("n1", "dependence = n2.qgrp\n");
    Module("n2", "unique_mark = n\n");
    Module("n3", "unique_mark = n\n");
    Module("old", "discard = true\n");
    Hold({m1});
    CModuleSelectionForm form(*project, &installed, host.ClassLib(0).c_str(), app);
    form.SelectAll();
    EXPECT_EQ(Texts(form), (std::vector<std::string>{"m1+", "b[基本模块]+", "m2", "n1+", "n2+", "n3", "old[已废弃]"}));
    form.UntickAllButBasic();
    EXPECT_EQ(Texts(form), (std::vector<std::string>{"m1", "b[基本模块]+", "m2", "n1", "n2", "n3", "old[已废弃]"}));
    // A ticked module whose mark an upper ticked one took is unticked.
    form.SetTicked(2, true);
    form.SetTicked(5, true);
    form.SetTicked(4, true);
    form.SelectAll();
    EXPECT_EQ(Texts(form), (std::vector<std::string>{"m1", "b[基本模块]+", "m2+", "n1+", "n2+", "n3", "old[已废弃]"}));
}

// A module whose closure reaches a taken mark is refused, and so is every module that needs it, however
// far down the chain the mark lies; a module that needs only accepted ones is ticked.
TEST_F(ModuleSelection, SelectAllRefusesWhatNeedsARefusedModule) {
    Module("a", "unique_mark = k\n");
    Module("c", "dependence = d.qgrp\n");
    Module("d", "dependence = e.qgrp\n");
    Module("e", "unique_mark = k\n");
    Module("f", "dependence = c.qgrp\n");
    Module("g", "dependence = \"a.qgrp, d.qgrp\"\n");
    Module("h", "dependence = a.qgrp\n");
    CModuleSelectionForm form(*project, &installed, host.ClassLib(0).c_str(), app);
    form.SelectAll();
    EXPECT_EQ(Texts(form), (std::vector<std::string>{"a+", "c", "d", "e", "f", "g", "h+"}));
    // Run again with e ticked first: e takes the mark, a and what needs a are refused.
    form.UntickAllButBasic();
    form.SetTicked(3, true);
    form.SelectAll();
    EXPECT_EQ(Texts(form), (std::vector<std::string>{"a", "c+", "d+", "e+", "f+", "g", "h"}));
}

TEST_F(ModuleSelection, Search) {
    Module("Alpha", "");
    Module("beta", "");
    Module("gamma", "");
    CModuleSelectionForm form(*project, &installed, host.ClassLib(0).c_str(), app);
    std::int64_t found = -1;
    EXPECT_EQ(form.FindModule(u"  ", 0, found), CModuleSelectionForm::FindResult::kNothingToFind);
    EXPECT_EQ(form.FindModule(u" ALP ", 0, found), CModuleSelectionForm::FindResult::kFound);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(form.FindModule(u"a", 2, found), CModuleSelectionForm::FindResult::kFound);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(form.FindModule(u"alpha", 1, found), CModuleSelectionForm::FindResult::kFoundAfterWrap);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(form.FindModule(u"delta", 1, found), CModuleSelectionForm::FindResult::kNotFound);
    EXPECT_EQ(found, -1);
}

TEST_F(ModuleSelection, NameMatchesComeFromTheInstalledListOnly) {
    Module("网络", "");
    Module("界面", "");
    Module("网页", "");
    CDefaultInputMethodComparator comparator;
    CModuleSelectionForm form(*project, &installed, host.ClassLib(0).c_str(), app);
    const std::vector<MODULE_MATCH> matches = form.MatchModuleNames(comparator, u"网");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(std::u16string(matches[0].name), u"网络");
    EXPECT_EQ(std::u16string(matches[1].name), u"网页");
    EXPECT_EQ(matches[1].score, 1 << 16);  // covered from the start, one character long
    EXPECT_TRUE(form.MatchModuleNames(comparator, u"无").empty());
    CModuleSelectionForm without(*project, nullptr, host.ClassLib(0).c_str(), app);
    EXPECT_TRUE(without.MatchModuleNames(comparator, u"网").empty());
}

TEST_F(ModuleSelection, ThePinyinListShowsAtTheEndAndEscClosesItFirst) {
    if (!EnsureGuiApp()) GTEST_SKIP() << "no display";
    Module("网络", "");
    Module("界面", "");
    Module("网页", "");
    TipListServices services;
    CPrgQComSetupDialog dialog(nullptr, *project, &installed, host.ClassLib(0).c_str(), app, &services);
    dialog.Show();
    PumpEvents();
    wxTextCtrl& search = dialog.Search();
    search.SetFocus();
    // Typing in the middle of the text shows no list.
    search.ChangeValue(wxString::FromUTF8("网"));
    search.SetInsertionPoint(0);
    search.WriteText("x");
    PumpEvents();
    EXPECT_FALSE(services.ListShown());
    // Typing at the end does; Esc then closes the list and leaves the dialog open.
    search.ChangeValue("");
    search.WriteText(wxString::FromUTF8("网"));
    PumpEvents();
    ASSERT_TRUE(services.ListShown());
    const auto key = [&dialog](int code) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        dialog.ProcessWindowEvent(event);
        PumpEvents();
    };
    key(WXK_ESCAPE);
    EXPECT_FALSE(services.ListShown());
    EXPECT_TRUE(dialog.IsShown());
    // Enter takes the list's first entry into the search edit and finds it from the top.
    search.ChangeValue("");
    search.WriteText(wxString::FromUTF8("网"));
    PumpEvents();
    ASSERT_TRUE(services.ListShown());
    key(WXK_RETURN);
    EXPECT_FALSE(services.ListShown());
    EXPECT_EQ(search.GetValue().ToUTF8(), std::string("网络"));
    EXPECT_EQ(dialog.List().GetSelection(), 1);
    // Without a list, Esc cancels the dialog.
    key(WXK_ESCAPE);
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ModuleSelection, TheWindowDividerSearchAndPicture) {
    if (!EnsureGuiApp()) GTEST_SKIP() << "no display";
    Module("核心", "base = true\n", "sys");
    Module("网络", "");
    Module("界面", "");
    CPrgQComSetupDialog dialog(nullptr, *project, &installed, host.ClassLib(0).c_str(), app, nullptr);
    dialog.Show();
    PumpEvents();
    const int client = dialog.GetClientSize().x;
    EXPECT_EQ(ClampModuleListWidth(dialog, 1), dialog.FromDIP(100));
    EXPECT_EQ(ClampModuleListWidth(dialog, 100000), client - dialog.FromDIP(100));
    EXPECT_EQ(ClampModuleListWidth(dialog, 200), 200);
    // A search that hits only above the selection wraps with the status text.
    dialog.List().SetSelection(2);
    dialog.Search().ChangeValue(wxString::FromUTF8("核"));
    dialog.FindModule(true);
    EXPECT_EQ(dialog.List().GetSelection(), 0);
    EXPECT_EQ(app.status, "\a已经超过所查找模块表尾部");
    dialog.Search().ChangeValue("none");
    dialog.FindModule(true);
    EXPECT_EQ(app.prompter.errors.size(), 1u);
    const wxImage shot = CaptureClientArea(&dialog);
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "module_selection_dialog.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
}

}  // namespace
