// The password dialog: an empty password is refused and the dialog stays, Cancel leaves the password
// empty, a typed one is returned, and the prompt replaces the dialog's own.
#include "ui/input_password_dialog.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

// Runs each dialog through scripted steps inside its own modal loop, with message boxes caught in
// the test that expects a refusal. The outcome is judged by the ShowModal result together with the
// password read back from the dialog object once the loop has ended.
class PasswordDialog : public GuiTest {};

TEST_F(PasswordDialog, EmptyPasswordIsRefusedAndTheDialogStays) {
    CMessageBoxCatcher boxes;
    CInputPasswordDialog dialog;
    bool stillOpen = false;
    const int result = RunModalScript(dialog, {
        [&] { ClickButton(dialog.FindWindow(wxID_OK)); },
        [&] {
            // The script runs a later step only while the dialog is still modal, so if the refusal
            // had ended the loop, stillOpen would stay false.
            stillOpen = dialog.IsModal();
            dialog.PasswordEdit()->ChangeValue(ToWxString(u"口令 pw"));
            ClickButton(dialog.FindWindow(wxID_OK));
        },
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_FALSE(boxes.texts[0].empty());
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(std::u16string(dialog.GetPassword()), u"口令 pw");
}

TEST_F(PasswordDialog, CancelLeavesThePasswordEmpty) {
    // Closing the window must count as Cancel: same result, and the text typed just before is
    // dropped.
    for (bool escape : {false, true}) {
        CInputPasswordDialog dialog(u"请输入安装包 a.qcip 的密码:");
        EXPECT_EQ(FromWxString(dialog.PromptText()->GetLabel()), u"请输入安装包 a.qcip 的密码:");
        const int result = RunModalScript(dialog, {[&] {
            dialog.PasswordEdit()->ChangeValue("typed");
            if (escape)
                dialog.Close();
            else
                ClickButton(dialog.FindWindow(wxID_CANCEL));
        }});
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(std::u16string(dialog.GetPassword()), u"");
    }
    // An empty prompt falls back to the dialog's default text.
    CInputPasswordDialog plain(u"");
    EXPECT_EQ(FromWxString(plain.PromptText()->GetLabel()), u"请输入密码:");
}
