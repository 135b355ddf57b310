// Message boxes: text, caption, style and owner as the box is shown (caught before it blocks).
#include "ui/message_box.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>

#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// Answers every modal dialog with a button instead of showing it, remembering what it would show.
class CBoxCatcher : public wxModalDialogHook {
public:
    // The hook works from construction to destruction, so a catcher must be alive around the call
    // under test; otherwise the box would really open and block.
    explicit CBoxCatcher(int answer) : m_answer(answer) { Register(); }
    ~CBoxCatcher() override { Unregister(); }

    // The toolkit shows a dialog only if Enter returns wxID_NONE. Any other value becomes
    // ShowModal's result at once, so the code under test sees m_answer as the button pressed.
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box) {
            message = FromWxString(box->GetMessage());
            caption = FromWxString(box->GetTitle());
            style = box->GetMessageDialogStyle();
            parent = box->GetParent();
        }
        // Dialogs of other kinds are counted and answered too, but leave the recorded text, style
        // and parent as they were.
        ++shown;
        return m_answer;
    }
    void Exit(wxDialog*) override {}

    std::u16string message, caption;
    long style = 0;
    wxWindow* parent = nullptr;
    int shown = 0;

private:
    int m_answer;
};

}  // namespace

class MessageBox : public GuiTest {};

TEST_F(MessageBox, ErrorBoxFormatsItsText) {
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    CBoxCatcher catcher(wxID_OK);
    ErrorBoxFormat(owner, u"文件 %s 第 %d 行", u"a.tsq", 12);
    EXPECT_EQ(catcher.shown, 1);
    EXPECT_EQ(catcher.message, u"文件 a.tsq 第 12 行");
    EXPECT_EQ(catcher.caption, u"错误");
    EXPECT_TRUE(catcher.style & wxICON_ERROR);
    EXPECT_TRUE(catcher.style & wxOK);
    EXPECT_EQ(catcher.parent, owner);

    ErrorBoxFormat(owner, u"");  // an empty text shows an empty box
    EXPECT_EQ(catcher.shown, 2);
    EXPECT_EQ(catcher.message, u"");
    owner->Destroy();
}

TEST_F(MessageBox, ReturnsTheButtonPressed) {
    CBoxCatcher catcher(wxID_NO);
    EXPECT_EQ(ShowMessageBox(nullptr, u"询问", u"Save?", wxYES_NO | wxICON_QUESTION), wxID_NO);
    EXPECT_EQ(catcher.caption, u"询问");
}

TEST_F(MessageBox, FormattedBoxesAndQuestions) {
    // Each box: the caption, the buttons and icon it must carry, the answer given and what the call
    // makes of it.
    struct Case {
        const char* what;
        // Brings calls of different kinds to one int: yes/no answers are cast, and the information
        // box yields 0 through the comma operator.
        std::function<int()> show;
        int answer;
        const char16_t* caption;
        long style;
        int result;
    };
    const long question = wxYES_NO | wxICON_QUESTION;
    // A question gives 1 only for wxID_YES. The "closed" case answers wxID_CANCEL, as when the box
    // is dismissed, and must come out as 0 just like No.
    const Case cases[] = {
        {"box",
         [] { return MessageBoxFormat(nullptr, u"标题", wxOK | wxCANCEL, u"第 %d 项: %s", 3, u"名称"); },
         wxID_CANCEL, u"标题", wxOK | wxCANCEL, wxID_CANCEL},
        {"yes", [] { return int(AskYesNo(nullptr, u"第 %d 项: %s", 3, u"名称")); }, wxID_YES, u"询问: ",
         question, 1},
        {"no", [] { return int(AskYesNo(nullptr, u"第 %d 项: %s", 3, u"名称")); }, wxID_NO, u"询问: ",
         question, 0},
        {"default no", [] { return int(AskYesNoDefaultNo(nullptr, u"第 %d 项: %s", 3, u"名称")); }, wxID_YES,
         u"询问: ", question | wxNO_DEFAULT, 1},
        {"closed", [] { return int(AskYesNoDefaultNo(nullptr, u"第 %d 项: %s", 3, u"名称")); }, wxID_CANCEL,
         u"询问: ", question | wxNO_DEFAULT, 0},
        {"information", [] { return ShowFormattedMessageBox(nullptr, u"第 %d 项: %s", 3, u"名称"), 0; },
         wxID_OK, u"信息", wxOK | wxICON_INFORMATION, 0},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so shown starts at 0 and nothing recorded by an earlier box can
        // satisfy the checks.
        CBoxCatcher catcher(c.answer);
        EXPECT_EQ(c.show(), c.result) << c.what;
        EXPECT_EQ(catcher.shown, 1) << c.what;
        EXPECT_EQ(catcher.message, u"第 3 项: 名称") << c.what;
        EXPECT_EQ(catcher.caption, c.caption) << c.what;
        // Only button, default and icon bits are compared. A missing or extra one among them
        // fails, while unrelated style bits may differ freely.
        const long checked = wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT | wxICON_MASK;
        EXPECT_EQ(catcher.style & checked, c.style) << c.what;
    }
}
