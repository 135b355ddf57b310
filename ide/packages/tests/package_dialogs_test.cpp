// The two maker windows and the publisher box opened on the display: a parameter file given to the
// package maker fills its controls, the controls and the form agree both ways, the makers carry the
// IDE's icon and the module maker's lists their own font, and each window draws
// something, saved as a screenshot in the build tree.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>

#include "ide/modules/module_definition_dialog.h"
#include "ide/packages/package_maker_dialog.h"
#include "ide/packages/tests/package_test_folder.h"
#include "ide/packages/wx_package_prompter.h"
#include "ide/shell/package_commands.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/detail_msg_box.h"
#include "ui/display_scale.h"
#include "ui/input_password_dialog.h"
#include "ui/color_edit.h"
#include "ui/resource_images.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

namespace {

// Whether an image shows more than one colour.
bool ShowsSomething(const wxImage& image) {
    if (!image.IsOk() || image.GetWidth() == 0) return false;
    const unsigned char* data = image.GetData();
    const std::size_t bytes = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 3;
    for (std::size_t i = 3; i < bytes; i += 3)
        if (data[i] != data[0] || data[i + 1] != data[1] || data[i + 2] != data[2]) return true;
    return false;
}

// Saves a window's picture as build/screenshots/<name>.png.
void SaveScreenshot(const wxImage& image, const std::string& name) {
    const fs::path file = fs::path(QUARR_SCREENSHOT_DIR) / (name + ".png");
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) << file;
}

// Lets the IDE's own boxes open for real: a timer then takes a picture of the detail box and answers it
// (Cancel unless told), as a user would, and types the scripted password into the password dialog and
// presses OK. Message boxes (errors, notices) are answered unseen and their texts kept.
class CBoxCloser : public wxModalDialogHook {
public:
    explicit CBoxCloser(const char16_t* password = u"", bool acceptDetail = false)
        : m_password(password), m_acceptDetail(acceptDetail) {
        Register();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); });
        m_timer.Start(100);
    }
    ~CBoxCloser() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWxString(message->GetMessage()));
            return wxID_OK;
        }
        m_dialog = dialog;
        m_ticks = 0;
        if (auto* box = dynamic_cast<CDetailMsgBox*>(dialog)) texts.push_back(FromWxString(box->TextEdit()->GetValue()));
        if (dynamic_cast<CInputPasswordDialog*>(dialog)) ++passwordDialogs;
        return wxID_NONE;  // show it
    }
    void Exit(wxDialog*) override { m_dialog = nullptr; }

    std::vector<std::u16string> texts;
    std::vector<std::u16string> messages;
    int passwordDialogs = 0;
    wxImage firstShot;

private:
    void OnTick() {
        // A few ticks for the box to map and draw.
        if (!m_dialog || ++m_ticks < 4) return;
        if (auto* box = dynamic_cast<CDetailMsgBox*>(m_dialog)) {
            if (!firstShot.IsOk()) firstShot = CaptureScreenArea(box);
            ClickButton(box->Button(m_acceptDetail ? 0 : 1));
        } else if (auto* dialog = dynamic_cast<CInputPasswordDialog*>(m_dialog)) {
            dialog->PasswordEdit()->ChangeValue(ToWxString(m_password));
            ClickButton(dialog->FindWindow(wxID_OK));
        }
        m_dialog = nullptr;
    }

    const char16_t* m_password;
    bool m_acceptDetail;
    wxTimer m_timer;
    wxDialog* m_dialog = nullptr;
    int m_ticks = 0;
};

// The IDE's pictures as the build tree holds them (data/ beside bin/).
fs::path BuildDataFolder() { return fs::path(QUARR_PROGRAM_PATH).parent_path().parent_path() / "data"; }

wxIcon MakerIcon() {
    wxIcon icon;
    icon.CopyFromBitmap(LoadResourceImage(BuildDataFolder().string(), kModuleMakerIcon));
    return icon;
}

// A window's icons: one 16 x 16 small icon.
void ExpectSmallIcon(const wxIconBundle& icons) {
    ASSERT_EQ(icons.GetIconCount(), 1u);
    const wxIcon icon = icons.GetIconByIndex(0);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 16);
    EXPECT_EQ(icon.GetHeight(), 16);
}

std::vector<PACKAGE_PROJECT_TYPE> Types(const PackageWorld& world) {
    std::vector<PACKAGE_PROJECT_TYPE> types;
    types.push_back(
        {CWString(u"tovik.qproject.pc.win.1"), world.PluginFolder("qprj_win"), CWString(u"视窗")});
    return types;
}

class PackageDialogs : public GuiTest {};

TEST_F(PackageDialogs, PackageMakerOpensWithAParameterFile) {
    PackageWorld world;
    PACKAGE_PARAMS params;
    params.project_identifier.Assign(u"tovik.qproject.pc.win.1");
    params.data_path.Assign(u"mods");
    params.install_package_file.Assign(u"out.qcip");
    params.install_sub_dir.Assign(u"netlib");
    ASSERT_TRUE(WritePackageParamFile(world.scratch.File("p.qcipp").c_str(), params));

    auto* dialog = new CMakeQComInstallPackageDialog(nullptr, Types(world), MakerIcon(), u"",
                                                     world.scratch.File("p.qcipp").c_str());
    dialog->Show();
    PumpEvents();
    const PACKAGE_MAKER_FIELDS& fields = dialog->Form().fields;
    EXPECT_EQ(fields.project_type, 0);
    EXPECT_EQ(std::u16string(fields.install_sub_dir.GetText()), u"netlib");
    EXPECT_EQ(std::u16string(fields.data_path.GetText()), world.scratch.File("mods"));
    // The controls hold what the form held: reading them back changes nothing.
    dialog->ReadControls();
    EXPECT_EQ(std::u16string(fields.install_package_file.GetText()), world.scratch.File("out.qcip"));
    EXPECT_EQ(fields.project_type, 0);
    auto* types = dynamic_cast<wxChoice*>(dialog->FindWindow(1057));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(FromWxString(types->GetString(0)), u"视窗");
    const wxImage shot = CaptureScreenArea(dialog);
    EXPECT_TRUE(ShowsSomething(shot));
    SaveScreenshot(shot, "package_maker_dialog");
    dialog->Destroy();
    PumpEvents();
}

TEST_F(PackageDialogs, ModuleDefinitionMakerShowsItsForm) {
    PackageWorld world;
    world.ModuleFolder("plugins/qprj_win/classlib/user/netlib");
    world.ModuleFolder("plugins/qprj_win/classlib/user/toollib");
    const std::vector<PACKAGE_PROJECT_TYPE> types = Types(world);
    auto* dialog = new CQGRPMakeDialog(nullptr, types, MakerIcon());
    dialog->Form().name.Assign(u"网络");
    dialog->Form().AddFiles({u"a.tcq", u"b.tcq"});
    dialog->ShowForm();
    dialog->Show();
    PumpEvents();
    ExpectSmallIcon(dialog->GetIcons());
    // It fits inside the main window's first size (1024 x 720): its long Chinese note is wrapped.
    EXPECT_LE(dialog->GetSize().x, 1024);
    EXPECT_LE(dialog->GetSize().y, 720);
    EXPECT_EQ(FromWxString(dialog->GetTitle()), u"Quarr模块定义文件制作 - 已修改");
    auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(2114));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(FromWxString(name->GetValue()), u"网络");
    // Typing into a field reaches the form.
    name->SetValue(ToWxString(u"工具"));
    PumpEvents();
    EXPECT_EQ(std::u16string(dialog->Form().name.GetText()), u"工具");

    // Both lists show the default GUI font at 9 points, the dependencies one item per installed module.
    const wxString guiFace = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    const struct {
        int id;
        std::size_t items;
    } lists[] = {{1002, dialog->Form().Dependencies().size()}, {2138, 2}};
    for (const auto& c : lists) {
        SCOPED_TRACE(c.id);
        auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(c.id));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), c.items);
        const wxFont font = list->GetFont();
        EXPECT_EQ(std::lround(font.GetFractionalPointSize() * GetScreenLogPixelsY() / 72.0),
                  PointsToPixels(9));
        EXPECT_EQ(font.GetFaceName(), guiFace);
    }

    // Choosing a document fills the file edit; ticking a dependency reaches the form.
    auto* documents = dynamic_cast<wxListBox*>(dialog->FindWindow(2138));
    auto* fileEdit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1044));
    auto* dependencies = dynamic_cast<wxCheckListBox*>(dialog->FindWindow(1002));
    ASSERT_NE(fileEdit, nullptr);
    ASSERT_NE(dependencies, nullptr);
    ASSERT_FALSE(dialog->Form().Dependencies().empty());
    documents->SetSelection(1);
    wxCommandEvent chosen(wxEVT_LISTBOX, 2138);
    chosen.SetEventObject(documents);
    documents->HandleWindowEvent(chosen);
    EXPECT_EQ(dialog->Form().SelectedDocument(), 1);
    EXPECT_EQ(FromWxString(fileEdit->GetValue()), u"b.tcq");
    dialog->Form().DiscardChanges();
    EXPECT_FALSE(dialog->Form().Dependencies()[0].ticked);
    dependencies->Check(0);
    wxCommandEvent ticked(wxEVT_CHECKLISTBOX, 1002);
    ticked.SetEventObject(dependencies);
    ticked.SetInt(0);
    dependencies->HandleWindowEvent(ticked);
    EXPECT_TRUE(dialog->Form().Dependencies()[0].ticked);
    EXPECT_TRUE(dialog->Form().IsModified());
    const wxImage shot = CaptureScreenArea(dialog);
    EXPECT_TRUE(ShowsSomething(shot));
    SaveScreenshot(shot, "module_definition_dialog");
    dialog->Form().DiscardChanges();
    dialog->Destroy();
    PumpEvents();
}

// Catches the modal makers as they open, keeps what the package maker's form holds and the icon of
// each, and cancels them.
class CMakerCatcher : public wxModalDialogHook {
public:
    CMakerCatcher() { Register(); }
    ~CMakerCatcher() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (auto* maker = dynamic_cast<CMakeQComInstallPackageDialog*>(dialog)) {
            ++opened;
            subFolder = maker->Form().fields.install_sub_dir.GetText();
        } else if (!dynamic_cast<CQGRPMakeDialog*>(dialog)) {
            return wxID_NONE;
        }
        icons.push_back(dialog->GetIcons());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    int opened = 0;
    std::u16string subFolder;
    std::vector<wxIconBundle> icons;
};

// The package maker hands its icon on to the module definition maker its button opens.
TEST_F(PackageDialogs, ModuleMakerButtonOpensTheDefinitionMakerWithTheIcon) {
    PackageWorld world;
    auto* dialog = new CMakeQComInstallPackageDialog(nullptr, Types(world), MakerIcon(), u"");
    dialog->Show();
    PumpEvents();
    ExpectSmallIcon(dialog->GetIcons());
    wxButton* button = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* candidate = dynamic_cast<wxButton*>(child);
            candidate && FromWxString(candidate->GetLabel()) == u"制作模块定义文件(&V)")
            button = candidate;
    ASSERT_NE(button, nullptr);
    CMakerCatcher catcher;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
    ASSERT_EQ(catcher.icons.size(), 1u);
    ExpectSmallIcon(catcher.icons[0]);
    dialog->Destroy();
    PumpEvents();
}

// A parameter file opened as a document (from the command line or handed over by another instance)
// opens the maker with its parameters; another file is not a package document.
TEST_F(PackageDialogs, ParameterFileDocumentOpensTheMaker) {
    PackageWorld world;
    PACKAGE_PARAMS params;
    params.project_identifier.Assign(u"tovik.qproject.pc.win.1");
    params.install_sub_dir.Assign(u"handed");
    ASSERT_TRUE(WritePackageParamFile(world.scratch.File("p.qcipp").c_str(), params));
    CQuarrDevHost host;
    host.Folders().userRoot.Assign((world.scratch.File("user") + u"\\").c_str());
    host.Folders().dataFolder.Assign((FromOsPath(BuildDataFolder().string()) + u"\\").c_str());
    CMakerCatcher catcher;
    EXPECT_TRUE(OpenPackageFile(host, world.scratch.File("p.qcipp").c_str(), nullptr));
    EXPECT_EQ(catcher.opened, 1);
    EXPECT_EQ(catcher.subFolder, u"handed");
    // The maker's icon is the IDE's picture of its data folder.
    ASSERT_EQ(catcher.icons.size(), 1u);
    ExpectSmallIcon(catcher.icons[0]);
    EXPECT_FALSE(OpenPackageFile(host, world.scratch.File("p.txt").c_str(), nullptr));
    EXPECT_EQ(catcher.opened, 1);
}

// Installing shows the publisher in a modal box; cancelling it installs nothing.
TEST_F(PackageDialogs, PublisherBoxOpensAndCancelInstallsNothing) {
    PackageWorld world;
    const std::u16string package = world.MakePackage(world.ModuleFolder("mods"), "netlib");
    CWxPackagePrompter prompter(nullptr);
    world.context.prompter = &prompter;
    CBoxCloser closer;
    EXPECT_EQ(world.Install(package), 0);
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_NE(closer.texts[0].find(u"测试发布者"), std::u16string::npos) << ToOsPath(closer.texts[0].c_str());
    ASSERT_TRUE(closer.firstShot.IsOk());
    EXPECT_TRUE(ShowsSomething(closer.firstShot));
    SaveScreenshot(closer.firstShot, "package_publisher_box");
    EXPECT_FALSE(fs::exists(world.Installed("netlib")));
}

// A package with a password installs through the password dialog with the answer typed in.
TEST_F(PackageDialogs, ProtectedPackageInstallsThroughThePasswordDialog) {
    PackageWorld world;
    const std::u16string package = world.MakePackage(world.ModuleFolder("mods"), "locked_lib", "安装密码");
    CWxPackagePrompter prompter(nullptr);
    world.context.prompter = &prompter;
    {
        CBoxCloser wrong(u"wrong");
        EXPECT_EQ(world.Install(package), -1);
        EXPECT_EQ(wrong.passwordDialogs, 1);
        EXPECT_EQ(wrong.messages.size(), 1u);  // the refusal
        EXPECT_TRUE(wrong.texts.empty());
    }
    EXPECT_FALSE(fs::exists(world.Installed("locked_lib")));
    CBoxCloser closer(u"安装密码", true);
    EXPECT_EQ(world.Install(package), 1);
    EXPECT_EQ(closer.passwordDialogs, 1);
    EXPECT_EQ(closer.texts.size(), 1u);  // the publisher box
    EXPECT_EQ(closer.messages.size(), 1u);  // the notice that it was installed
    EXPECT_TRUE(fs::exists(world.Installed("locked_lib")));
}

}  // namespace
