// The two maker windows and the publisher box opened on the display: a parameter file given to the
// package maker fills its controls, the controls and the form agree both ways, and each window draws
// something, saved as a screenshot in the build tree.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>

#include "ide/modules/module_definition_dialog.h"
#include "ide/packages/package_maker_dialog.h"
#include "ide/packages/tests/package_test_folder.h"
#include "ide/packages/wx_package_prompter.h"
#include "ide/shell/package_commands.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/tests/gui_test.h"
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

// The whole screen: a native message box keeps no size of its own on the toolkit's side.
wxImage CaptureScreen() {
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// Lets every message box open for real; a timer then takes a picture of the screen and answers the box
// with its cancel button, as a user would. The toolkit's message box runs the native dialog's own loop,
// so the answer goes to the native dialog.
class CBoxCloser : public wxModalDialogHook {
public:
    CBoxCloser() {
        Register();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); });
        m_timer.Start(100);
    }
    ~CBoxCloser() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        m_box = dynamic_cast<wxMessageDialog*>(dialog);
        m_ticks = 0;
        if (m_box) texts.push_back(FromWxString(m_box->GetMessage()));
        return wxID_NONE;  // show it
    }
    void Exit(wxDialog*) override { m_box = nullptr; }

    std::vector<std::u16string> texts;
    wxImage firstShot;

private:
    void OnTick() {
        // A few ticks for the box to map and draw.
        if (!m_box || !m_box->GetHandle() || ++m_ticks < 4) return;
        if (!firstShot.IsOk()) firstShot = CaptureScreen();
        using ResponseFunction = void (*)(void*, int);
        static const auto respond =
            reinterpret_cast<ResponseFunction>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        constexpr int kResponseCancel = -6;
        ASSERT_NE(respond, nullptr);
        respond(m_box->GetHandle(), kResponseCancel);
        m_box = nullptr;
    }

    wxTimer m_timer;
    wxMessageDialog* m_box = nullptr;
    int m_ticks = 0;
};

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

    auto* dialog =
        new CMakeQComInstallPackageDialog(nullptr, Types(world), u"", world.scratch.File("p.qcipp").c_str());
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
    auto* dialog = new CQGRPMakeDialog(nullptr, Types(world));
    dialog->Form().name.Assign(u"网络");
    dialog->Form().AddFiles({u"a.tcq"});
    dialog->ShowForm();
    dialog->Show();
    PumpEvents();
    EXPECT_EQ(FromWxString(dialog->GetTitle()), u"Quarr模块定义文件制作 - 已修改");
    auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(2114));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(FromWxString(name->GetValue()), u"网络");
    // Typing into a field reaches the form.
    name->SetValue(ToWxString(u"工具"));
    PumpEvents();
    EXPECT_EQ(std::u16string(dialog->Form().name.GetText()), u"工具");
    const wxImage shot = CaptureScreenArea(dialog);
    EXPECT_TRUE(ShowsSomething(shot));
    SaveScreenshot(shot, "module_definition_dialog");
    dialog->Form().DiscardChanges();
    dialog->Destroy();
    PumpEvents();
}

// Catches the modal package maker as it opens, keeps what its form holds and cancels it.
class CMakerCatcher : public wxModalDialogHook {
public:
    CMakerCatcher() { Register(); }
    ~CMakerCatcher() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* maker = dynamic_cast<CMakeQComInstallPackageDialog*>(dialog);
        if (!maker) return wxID_NONE;
        ++opened;
        subFolder = maker->Form().fields.install_sub_dir.GetText();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    int opened = 0;
    std::u16string subFolder;
};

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
    CMakerCatcher catcher;
    EXPECT_TRUE(OpenPackageFile(host, world.scratch.File("p.qcipp").c_str(), nullptr));
    EXPECT_EQ(catcher.opened, 1);
    EXPECT_EQ(catcher.subFolder, u"handed");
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

}  // namespace
