// The module file view: the description of a module file, of another file and of a hidden one, and
// the class-library button that ends the dialog with its flag set.
#include <wx/button.h>

#include "ide/modules/module_description.h"
#include "ide/modules/module_file_view.h"
#include "ide/modules/tests/module_fixture.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"

using namespace module_fixture;

namespace {

using ModuleFileView = ModuleFixture;

TEST_F(ModuleFileView, DescriptionsByKindOfFile) {
    // The upper-case extension is deliberate: the file must still be described as a module.
    const std::u16string module = WriteFile(folder, "m/Net.QGRP",
                                            "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n"
                                            "name = 网络\nfile.name = n.q\n");
    // The quote is never closed, so the file cannot be read as a module, yet the view must still
    // show some text for it.
    const std::u16string bad = WriteFile(folder, "m/bad.qgrp", "name = 'open");
    const std::u16string text = WriteFile(folder, "m/a.txt", "x");
    // The leading dot makes the file hidden, and that outweighs its module extension: the
    // description is empty, as for a folder or a missing file.
    const std::u16string hidden = WriteFile(folder, "m/.h.qgrp", "name = x");
    EXPECT_NE(Utf8(DescribeModuleFile(module.c_str()).c_str()).find("网络"), std::string::npos);
    EXPECT_FALSE(DescribeModuleFile(bad.c_str()).empty());
    EXPECT_EQ(Utf8(DescribeModuleFile(text.c_str()).c_str()), "该文件不是Quarr模块定义文件。");
    EXPECT_TRUE(DescribeModuleFile(hidden.c_str()).empty());
    EXPECT_TRUE(DescribeModuleFile(folder.File("m").c_str()).empty());
    EXPECT_TRUE(DescribeModuleFile(folder.File("m/none.qgrp").c_str()).empty());
}

TEST_F(ModuleFileView, TheClassLibraryButtonEndsTheDialogWithItsFlag) {
    if (!EnsureGuiApp()) GTEST_SKIP() << "no display";
    WriteFile(folder, "m/a.txt", "x");
    CQComViewDialog dialog(nullptr, u"Quarr模块定义文件 (*.qgrp)|*.qgrp|所有文件 (*)|*|", folder.File("m").c_str());
    // Checked before the click, so the flag seen afterwards can only come from the button.
    EXPECT_FALSE(dialog.IsClassLibFolderAsked());
    // The click is scripted because a modal dialog would otherwise block the test while it waits
    // for a user.
    RunModalScript(dialog, {[&] { ClickButton(dialog.FindWindow(CQComViewDialog::kIdClassLibFolder)); }});
    EXPECT_TRUE(dialog.IsClassLibFolderAsked());
}

}  // namespace
