// The COM wrapper dialog on the display: its radio groups, the boxes of its failures with the field
// they focus, the overwrite question, registering an OCX, and a screenshot.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

#include "platforms/windows/plugin/pw_com_package_dialog.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/message_box.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// Opens a fresh dialog for each test and catches its message boxes: their texts are recorded and
// answered at once, so a click that fails returns instead of waiting for a user.
class ComWrapperDialog : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Skipping leaves SetUp here, before the dialog exists. TearDown still runs, which is why
        // it checks the pointer for null.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the GUI tests run under Xvfb";
        // The answerer captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            boxes.emplace_back(text);
            return answer;
        });
        dialog = new CComPackageDialog(nullptr, nullptr, form, u"");
        dialog->Show();
        PumpEvents();
    }
    void TearDown() override {
        SetMessageBoxAnswerer(nullptr);
        // wxWidgets puts off deleting a top-level window until events are handled. Pumping them
        // afterwards lets the dialog go while form and folder still exist.
        if (dialog) dialog->Destroy();
        PumpEvents();
    }
    // The cast is unchecked, so id must belong to a text control.
    void SetText(int id, const std::u16string& text) {
        static_cast<wxTextCtrl*>(dialog->Control(id))->SetValue(ToWxString(text.c_str()));
    }
    void Check(int id) { static_cast<wxCheckBox*>(dialog->Control(id))->SetValue(true); }
    // Sends the button event straight to the control, from where it travels up to the dialog. The
    // handlers have finished when this returns, so the recorded boxes can be read right away.
    void Click(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog->Control(id));
        dialog->Control(id)->GetEventHandler()->ProcessEvent(event);
        PumpEvents();
    }
    // Setting a radio button from code sends no event, so the one the dialog reacts to is sent by
    // hand.
    void Choose(int radio) {
        static_cast<wxRadioButton*>(dialog->Control(radio))->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio);
        event.SetEventObject(dialog->Control(radio));
        dialog->Control(radio)->GetEventHandler()->ProcessEvent(event);
        PumpEvents();
    }
    bool Enabled(int id) { return dialog->Control(id)->IsEnabled(); }
    // Earlier texts are kept, so after a click that raised no box this still gives the previous
    // one.
    std::u16string LastBox() { return boxes.empty() ? u"" : boxes.back(); }

    ScratchFolder folder;
    // Declared after folder because its initializer uses it. Nothing creates "mt" in that folder,
    // so the manifest tool is missing in these tests.
    CComPackageForm form{folder.File("mt")};
    CComPackageDialog* dialog = nullptr;
    std::vector<std::u16string> boxes;
    int answer = wxID_OK;
};

}  // namespace

// Starts in the state for wrapping by type name, then switches to the file group and back, so that
// both directions of the change are checked.
TEST_F(ComWrapperDialog, RadioButtonsEnableTheirGroups) {
    EXPECT_TRUE(Enabled(kComIdTypeName));
    EXPECT_TRUE(Enabled(kComIdIsOcx));
    EXPECT_FALSE(Enabled(kComIdLibraryFile));
    EXPECT_FALSE(Enabled(kComIdLibraryChooser));
    EXPECT_FALSE(Enabled(kComIdManifest));
    EXPECT_FALSE(dialog->Control(kComIdStatus)->IsShown());
    Choose(kComIdByFile);
    EXPECT_FALSE(Enabled(kComIdTypeName));
    EXPECT_FALSE(Enabled(kComIdIsOcx));
    EXPECT_TRUE(Enabled(kComIdLibraryFile));
    EXPECT_TRUE(Enabled(kComIdManifest));
    Choose(kComIdByName);
    EXPECT_TRUE(Enabled(kComIdTypeName));
    EXPECT_FALSE(Enabled(kComIdLibraryChooser));
    std::filesystem::create_directories(QUARR_SCREENSHOT_DIR);
    dialog->Raise();
    // Lets the raised dialog paint itself before its client area is captured.
    PumpEvents();
    CaptureClientArea(dialog).SaveFile(std::string(QUARR_SCREENSHOT_DIR) + "/com_wrapper_dialog.png",
                                       wxBITMAP_TYPE_PNG);
}

// Fills in one field at a time. Earlier entries stay, so each click gets one check further, and
// the order of the steps follows the order in which the dialog checks its fields.
TEST_F(ComWrapperDialog, FailuresShowTheirMessages) {
    const std::u16string output = folder.File("wrapper");
    const std::u16string shapes = FromOsPath(std::string(QUARR_COM_FIXTURES) + "/shapes.tlb");
    Click(kComIdOk);
    EXPECT_EQ(LastBox(), u"欲生成到的Quarr封装源程序文件路径不能为空");
    SetText(kComIdOutputPath, output);
    Click(kComIdOk);
    EXPECT_EQ(LastBox(), u"欲封装的COM类型名称不能为空");
    SetText(kComIdTypeName, u"Excel.Application");
    Click(kComIdOk);
    EXPECT_EQ(LastBox(), u"创建所指定类型\"Excel.Application\"的COM对象实例失败!");
    // The type name is still filled in, but the next message asks for the library file: the checks
    // follow the chosen radio button.
    Choose(kComIdByFile);
    Click(kComIdOk);
    EXPECT_EQ(LastBox(), u"欲封装的类型库文件名不能为空");
    SetText(kComIdLibraryFile, shapes);
    Check(kComIdManifest);
    Click(kComIdOk);
    EXPECT_EQ(LastBox(), u"未找到类型库清单生成工具软件\"" + folder.File("mt") + u"\"");
    // The missing tool must be noticed before any work begins: the status line stays hidden and no
    // wrapper.q is written.
    EXPECT_FALSE(dialog->Control(kComIdStatus)->IsShown());
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("wrapper.q")));
    dialog->RegisterOcx(u"C:\\controls\\knob.ocx");
    EXPECT_EQ(LastBox(), u"注册所指定OCX组件文件\"C:\\controls\\knob.ocx\"失败!");
}

TEST_F(ComWrapperDialog, ExistingOutputIsKeptWhenTheAnswerIsNo) {
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the dialog looks for it.
    std::ofstream(folder.OsFile("wrapper.q")) << "kept";
    Choose(kComIdByFile);
    SetText(kComIdLibraryFile, FromOsPath(std::string(QUARR_COM_FIXTURES) + "/shapes.tlb"));
    SetText(kComIdOutputPath, folder.File("wrapper"));
    answer = wxID_NO;
    Click(kComIdOk);
    // The path was entered without an extension, and the question names the file with .q added,
    // the one that would be replaced.
    EXPECT_EQ(LastBox(), u"所指定文件\"" + folder.File("wrapper.q") + u"\"已经存在,请问是否将其覆盖?");
    std::ifstream in(folder.OsFile("wrapper.q"));
    std::string content;
    in >> content;
    EXPECT_EQ(content, "kept");
    // Refusing to overwrite does not close the dialog, so another path can be entered.
    EXPECT_TRUE(dialog->IsShown());
}
