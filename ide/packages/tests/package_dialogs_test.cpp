// The two maker windows opened on the display: a parameter file given to the package maker fills its
// controls, the controls and the form agree both ways, and both windows draw something.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "ide/modules/module_definition_dialog.h"
#include "ide/packages/package_maker_dialog.h"
#include "ide/packages/tests/package_test_folder.h"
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
    EXPECT_TRUE(ShowsSomething(CaptureClientArea(dialog)));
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
    EXPECT_TRUE(ShowsSomething(CaptureClientArea(dialog)));
    dialog->Form().DiscardChanges();
    dialog->Destroy();
    PumpEvents();
}

}  // namespace
