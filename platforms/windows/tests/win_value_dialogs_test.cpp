// The plug-in's four value dialogs: the number check as a table of cases without a display, then the
// dialogs on one: read-only captions, refusals that keep the dialog open, the viewer's cut caption, its
// written file and clipboard copy, the editor's line ends, the sizes kept in the history options, and a
// screenshot of each.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platforms/windows/plugin/boolean_input_dialog.h"
#include "platforms/windows/plugin/number_input_check.h"
#include "platforms/windows/plugin/number_input_dialog.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/plugin/pw_history_setting.h"
#include "platforms/windows/plugin/string_editor_dialog.h"
#include "platforms/windows/plugin/string_input_dialog.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/scratch_folder.h"
#include "ui/clipboard_text.h"
#include "ui/message_box.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/tests/toolkit_queries.h"
#include "ui/wx_convert.h"

namespace {

// One input and what the check must make of it. The kinds differ in their ranges: 0, 1, 2 and 4
// are signed numbers of 8, 16, 32 and 64 bits, 3 runs from 0 to 2147483647, 5 is a single
// character and 6 a decimal number.
struct NumberCase {
    int kind;
    unsigned flags;
    const char16_t* text;
    // 0 for accepted input. Otherwise 434 is empty input, 435 a malformed decimal number, 436 a
    // malformed integer, 437 not exactly one character and 438 a value out of range.
    int error;
    const char16_t* result;  // the accepted value, or the bounds "low..high" of 438
};

std::string Utf8(const char16_t* text) {
    // The view measures the text up to its terminating zero, so the pointer must not be null.
    const std::u16string_view view(text);
    return Utf16ToUtf8(view.data(), view.size());
}

// Folds the two kinds of answer into one text so that a table row needs a single column: 0x80 as
// kind 0 gives "-128..127", while 0x7F gives "127".
std::u16string Outcome(const NumberInputCheck& check) {
    return check.error == 438 ? check.low + u".." + check.high : check.result;
}

TEST(WinValueDialogs, NumberInputIsCheckedByKind) {
    // Spaces and tabs at the ends are dropped, and integers come back in plain decimal form, so
    // +12 gives 12 and -0 gives 0. Hexadecimal digits are a value and not a bit pattern: 0x80 is
    // 128 and too large for 8 bits, not -128. A sign before 0x is refused. Decimal numbers keep
    // the form in which they were typed. The form is checked before the range, so the long number
    // ending in x gives 436 and not 438.
    const NumberCase cases[] = {
        {0, 0, u"0x7F", 0, u"127"},
        {0, 0, u"0x80", 438, u"-128..127"},
        {0, 0, u"  -128\t", 0, u"-128"},
        {0, 0, u"+12", 0, u"12"},
        {1, 0, u"32768", 438, u"-32768..32767"},
        {2, 0, u"-2147483648", 0, u"-2147483648"},
        {2, 0, u"0XfF", 0, u"255"},
        {3, 0, u"-1", 438, u"0..2147483647"},
        {3, 0, u"-0", 0, u"0"},
        {2, 0, u"12a", 436, u""},
        {2, 0, u"0x", 436, u""},
        {2, 0, u"-", 436, u""},
        {2, 0, u"-0x10", 436, u""},
        {2, 0, u"1 2", 436, u""},
        {5, 0, u"\\n", 0, u"\n"},
        {5, 0, u"a", 0, u"a"},
        {5, 0, u"ab", 437, u""},
        {5, 0, u"\\q", 437, u""},
        {6, 0, u"-1.5e+3", 0, u"-1.5e+3"},
        {6, 0, u" .5 ", 0, u".5"},
        {6, 0, u"1.2.3", 435, u""},
        {6, 0, u"1e", 435, u""},
        {6, 0, u".", 435, u""},
        {2, 0, u"", 434, u""},
        {2, 0, u"   ", 434, u""},
        {5, 0, u"", 434, u""},
        {2, kNumberInputEmptyAccepted, u" ", 0, u""},
        {4, 0, u"9223372036854775807", 0, u"9223372036854775807"},
        {4, 0, u"-9223372036854775808", 0, u"-9223372036854775808"},
        {9, 0, u"0x7FFFFFFFFFFFFFFF", 0, u"9223372036854775807"},
        // Beyond 64 bits nothing wraps: the 64-bit bounds are named.
        {4, 0, u"9223372036854775808", 438, u"-9223372036854775808..9223372036854775807"},
        {4, 0, u"-9223372036854775809", 438, u"-9223372036854775808..9223372036854775807"},
        {4, 0, u"18446744073709551616", 438, u"-9223372036854775808..9223372036854775807"},
        {4, 0, u"0x10000000000000000", 438, u"-9223372036854775808..9223372036854775807"},
        {7, 0, u"0xFFFFFFFFFFFFFFFF", 438, u"-9223372036854775808..9223372036854775807"},
        {4, 0, u"99999999999999999999999x", 436, u""},
    };
    for (const NumberCase& c : cases) {
        const NumberInputCheck check = CheckNumberInput(c.text, c.kind, c.flags);
        // Kind and text are added to the message because a failure inside the loop would not tell
        // which row it came from.
        EXPECT_EQ(check.error, c.error) << "kind " << c.kind << " text " << Utf8(c.text);
        EXPECT_EQ(Outcome(check), c.result) << "kind " << c.kind << " text " << Utf8(c.text);
    }
}

// Hint 201 belongs to characters and 202 to integers, and 0 means no hint. A kind the function
// does not know, here 12, is treated like an integer.
TEST(WinValueDialogs, HintsFollowTheKind) {
    EXPECT_EQ(NumberKindHint(kNumberKindChar), 201);
    EXPECT_EQ(NumberKindHint(kNumberKindDecimal), 0);
    EXPECT_EQ(NumberKindHint(kNumberKindInt8), 202);
    EXPECT_EQ(NumberKindHint(12), 202);
}

// The dialogs on the display, owned by a fake IDE whose scale the sizes are divided by.
class WinValueDialogsOnScreen : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip inside the base class only returns from that function, so it has to be asked for
        // here before the plug-in is attached and the sizes are saved.
        if (IsSkipped()) return;
        WinPlugin().AttachHost(FromOsPath(QUARR_WIN_DATA_DIR "/").c_str(), &owner);
        // A real message box would wait for a click and halt the script. This one notes its text
        // and answers OK at once.
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            boxes.emplace_back(text);
            return wxID_OK;
        });
        // The dialogs write their sizes into these global options, so the values are kept here and
        // put back in TearDown. The order matters, as TearDown reads them by index.
        saved = {g_pwHistorySetting.dbg_var_str_input_dlg_width,
                 g_pwHistorySetting.dbg_var_str_input_dlg_height, g_pwHistorySetting.value_editor_width,
                 g_pwHistorySetting.value_editor_height};
    }
    void TearDown() override {
        // The answerer holds a pointer to this fixture and the plug-in one to its owner member, so
        // both are released before the fixture goes away.
        SetMessageBoxAnswerer(nullptr);
        WinPlugin().AttachHost(nullptr, nullptr);
        // TearDown runs even when SetUp skipped the test. Nothing was saved then, and the indexes
        // below would reach into an empty vector.
        if (saved.size() == 4) {
            g_pwHistorySetting.dbg_var_str_input_dlg_width = saved[0];
            g_pwHistorySetting.dbg_var_str_input_dlg_height = saved[1];
            g_pwHistorySetting.value_editor_width = saved[2];
            g_pwHistorySetting.value_editor_height = saved[3];
        }
    }
    static void Photograph(wxWindow* window, const char* name) {
        // The window is raised and pending events are handled first, so that it is in front and
        // painted when the picture is taken.
        window->Raise();
        PumpEvents();
        std::filesystem::create_directories(QUARR_SCREENSHOT_DIR);
        EXPECT_TRUE(CaptureClientArea(window).SaveFile(std::string(QUARR_SCREENSHOT_DIR "/") + name,
                                                       wxBITMAP_TYPE_PNG));
    }
    static std::u16string Text(wxWindow* dialog, int id) {
        wxWindow* control = dialog->FindWindow(id);
        // The cast also gives null for a missing control, so one path serves labels and missing
        // identifiers. Only an edit has its content read as a value; other controls show it as
        // their label.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return FromWxString(edit->GetValue());
        return control ? FromWxString(control->GetLabel()) : u"<none>";
    }

    CFakePluginOwner owner;
    std::vector<std::u16string> boxes;
    std::vector<std::int32_t> saved;
};

// The first dialog starts with true, picks the other entry and is accepted. The second is
// read-only and can only be left through button 2.
TEST_F(WinValueDialogsOnScreen, BooleanDialogChoosesAndShowsReadOnly) {
    {
        CBooleanInputDialog dialog(true, u"变量 开关", u"逻辑型");
        // The steps run while the dialog is modal, and the call returns the code it ended with: 1
        // for the accepting button, 2 for the cancelling one.
        const int end = RunModalScript(
            dialog, {[&] {
                auto* list = static_cast<wxChoice*>(dialog.FindWindow(CBooleanInputDialog::kIdList));
                EXPECT_EQ(list->GetStringSelection(), wxString::FromUTF8("真"));
                EXPECT_EQ(Text(&dialog, CBooleanInputDialog::kIdPrompt), u"变量 开关");
                EXPECT_EQ(Text(&dialog, CBooleanInputDialog::kIdDescription), u"逻辑型");
                Photograph(&dialog, "win_boolean_input_dialog.png");
                // The second entry stands for false, which is what the result must be after the
                // dialog is accepted.
                list->SetSelection(1);
                ClickButton(dialog.FindWindow(1));
            }});
        EXPECT_EQ(end, 1);
        EXPECT_FALSE(dialog.result);
    }
    CBooleanInputDialog dialog(false, u"变量 开关", u"");
    dialog.readOnly = true;
    // Set to the opposite of the starting value, so that a result written by mistake would show up
    // as false.
    dialog.result = true;
    const int end =
        RunModalScript(dialog, {[&] {
                           EXPECT_EQ(FromWxString(dialog.GetTitle()), u"逻辑值输入框(只读)");
                           EXPECT_FALSE(dialog.FindWindow(1)->IsEnabled());
                           EXPECT_FALSE(dialog.FindWindow(CBooleanInputDialog::kIdList)->IsEnabled());
                           ClickButton(dialog.FindWindow(1));  // ignored
                           EXPECT_TRUE(dialog.IsModal());
                           ClickButton(dialog.FindWindow(2));
                       }});
    EXPECT_EQ(end, 2);
    EXPECT_TRUE(dialog.result);  // untouched
}

// The input 0x80 is 128, one more than the type holds. The first click is refused with a message
// box, the second one accepts the corrected text.
TEST_F(WinValueDialogsOnScreen, NumberDialogRefusesAndKeepsTheTextSelected) {
    CNumberInputDialog dialog(u"0x80", u"变量 字节", u"字节型", kNumberKindInt8);
    const int end = RunModalScript(dialog, {[&] {
                                       EXPECT_EQ(Text(&dialog, CNumberInputDialog::kIdHint),
                                                 u"提示: 可以输入以\"0x\"开头的十六进制整数值.");
                                       Photograph(&dialog, "win_number_input_dialog.png");
                                       ClickButton(dialog.FindWindow(1));
                                       ASSERT_EQ(boxes.size(), 1u);
                                       EXPECT_EQ(boxes[0], u"所输入数值必须在 -128 到 127 之间");
                                       EXPECT_TRUE(dialog.IsModal());
                                       long from = 0, to = 0;
                                       // The selection runs from 0 to 4, all the characters of
                                       // 0x80, so the next key typed replaces the refused text.
                                       dialog.GetEdit()->GetSelection(&from, &to);
                                       EXPECT_EQ(from, 0);
                                       EXPECT_EQ(to, 4);
                                       // The spaces are dropped and the hexadecimal value is
                                       // converted, so the result is 127 and not the typed text.
                                       dialog.GetEdit()->ChangeValue(" 0x7F ");
                                       ClickButton(dialog.FindWindow(1));
                                   }});
    EXPECT_EQ(end, 1);
    EXPECT_EQ(dialog.result, u"127");
}

TEST_F(WinValueDialogsOnScreen, NumberDialogReadOnlyAndCharacterHint) {
    CNumberInputDialog dialog(u"a", u"变量 字", u"", kNumberKindChar);
    // The flags are read when the dialog opens, so they have to be set between construction and
    // the modal run.
    dialog.flags = kNumberInputReadOnly;
    const int end = RunModalScript(dialog, {[&] {
                                       EXPECT_EQ(FromWxString(dialog.GetTitle()), u"输入框(只读)");
                                       EXPECT_FALSE(dialog.FindWindow(1)->IsEnabled());
                                       EXPECT_FALSE(dialog.GetEdit()->IsEditable());
                                       EXPECT_EQ(Text(&dialog, CNumberInputDialog::kIdHint),
                                                 u"提示: 只能输入一个字符,支持使用转义格式(如\"\\n\").");
                                       ClickButton(dialog.FindWindow(1));
                                       EXPECT_TRUE(dialog.IsModal());
                                       // No box means the input was not even checked: the disabled
                                       // button does nothing at all.
                                       EXPECT_TRUE(boxes.empty());
                                       ClickButton(dialog.FindWindow(2));
                                   }});
    EXPECT_EQ(end, 2);
    EXPECT_TRUE(dialog.result.empty());
}

TEST_F(WinValueDialogsOnScreen, ViewerShowsCutTextCopiesAndWritesUtf16) {
    // The test reads back what it has copied, and another program on the same clipboard could
    // change it in between.
    if (ClipboardIsShared()) GTEST_SKIP() << "the clipboard is another program's too";
    owner.dpiScale = 2.0;
    g_pwHistorySetting.dbg_var_str_input_dlg_width = 600;
    g_pwHistorySetting.dbg_var_str_input_dlg_height = 250;
    ScratchFolder folder;
    const std::u16string path = folder.File("value.txt");
    {
        CStringInputDialog dialog(u"\"第一行\\n第二行\"", u"文本型, 长度 1000", true, true);
        // With both flags set the quoted literal is turned into its text: the outer quotes go, the
        // escaped \n becomes a carriage return and line feed, and " ..." marks the cut.
        EXPECT_EQ(dialog.GetShownText(), u"第一行\r\n第二行 ...");
        EXPECT_EQ(dialog.GetEdit()->GetId(), CStringInputDialog::kIdLineEdit);
        const int end =
            RunModalScript(dialog, {[&] {
                               EXPECT_EQ(FromWxString(dialog.GetTitle()), u"值内容(过长被剪切显示):");
                               // The edit control keeps a plain line feed between lines, while the
                               // shown text, the clipboard copy and the file use carriage return
                               // and line feed.
                               EXPECT_EQ(FromWxString(dialog.GetEdit()->GetValue()), u"第一行\n第二行 ...");
                               // The caret is at the start, so a long value shows its beginning
                               // and not its end.
                               EXPECT_EQ(dialog.GetEdit()->GetInsertionPoint(), 0);
                               // The stored 600 x 250 times the scale of 2.
                               EXPECT_EQ(dialog.GetSize(), wxSize(1200, 500));
                               Photograph(&dialog, "win_string_input_dialog.png");
                               ClickButton(dialog.FindWindow(CStringInputDialog::kIdCopy));
                               ASSERT_EQ(boxes.size(), 1u);
                               EXPECT_EQ(boxes[0], u"将当前内容复制到剪贴板成功");
                               CWString copied;
                               EXPECT_EQ(std::u16string(GetClipboardText(copied)), u"第一行\r\n第二行 ...");
                               EXPECT_TRUE(dialog.WriteShownText(path.c_str()));
                               // The new size is in screen units. On closing it is divided by the
                               // scale before it is stored, which undoes the multiplication on
                               // opening.
                               dialog.SetSize(1000, 700);
                               PumpEvents();
                               ClickButton(dialog.FindWindow(2));
                           }});
        EXPECT_EQ(end, 2);
    }
    EXPECT_EQ(g_pwHistorySetting.dbg_var_str_input_dlg_width, 500);  // 1000 / 2
    EXPECT_EQ(g_pwHistorySetting.dbg_var_str_input_dlg_height, 350);
    // Binary mode, so that the line ends are compared exactly as written on each system.
    std::ifstream file(folder.OsFile("value.txt"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::u16string expected = u"第一行\r\n第二行 ...";
    // Two bytes for the mark and two for each UTF-16 unit. The text has 3 + 2 + 3 + 4 = 12 units,
    // which makes 26 bytes.
    ASSERT_EQ(bytes.size(), 2 + expected.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\x2C\x7B", 4));  // FF FE, then U+7B2C little endian
    // The length is given because the text ends in a zero byte, at which a string built from the
    // bare literal would stop.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(".\0", 2));
}

TEST_F(WinValueDialogsOnScreen, ViewerOfBytesWrapsAndOpensMaximisedFromZero) {
    // A stored width of 0 stands for a maximised window, whatever the height is.
    g_pwHistorySetting.dbg_var_str_input_dlg_width = 0;
    {
        CStringInputDialog dialog(u"\"01 02\"", u"字节集", false, false);
        EXPECT_EQ(dialog.GetShownText(), u"\"01 02\"");  // not a text: shown as it is
        // Bytes are shown in the edit that wraps its lines, the text above in the one that does
        // not.
        EXPECT_EQ(dialog.GetEdit()->GetId(), CStringInputDialog::kIdWrappingEdit);
        const int end = RunModalScript(dialog, {[&] {
                                           EXPECT_EQ(FromWxString(dialog.GetTitle()), u"值内容:");
                                           EXPECT_TRUE(dialog.IsMaximized());
                                           dialog.EndModal(2);
                                       }});
        EXPECT_EQ(end, 2);
    }
    EXPECT_EQ(g_pwHistorySetting.dbg_var_str_input_dlg_width, 0);
    // A dialog closed while maximised stores 0 for both sizes and not the size of the screen, so
    // the next one opens maximised too.
    EXPECT_EQ(g_pwHistorySetting.dbg_var_str_input_dlg_height, 0);
}

// Line ends are followed through each way in and out: mixed ends in the starting value, plain line
// feeds in the edit, and carriage return with line feed in the clipboard and the result.
TEST_F(WinValueDialogsOnScreen, EditorRoundTripsLineEndsAndReplacesFromTheClipboard) {
    if (ClipboardIsShared()) GTEST_SKIP() << "the clipboard is another program's too";
    g_pwHistorySetting.value_editor_width = 600;
    g_pwHistorySetting.value_editor_height = 400;
    {
        CStringEditorDialog dialog(u"标题", u"一\n二\r\n三", nullptr);
        const int end =
            RunModalScript(dialog, {[&] {
                               EXPECT_EQ(FromWxString(dialog.GetTitle()), u"属性值编辑器");
                               EXPECT_EQ(Text(&dialog, CStringEditorDialog::kIdName), u"标题");
                               EXPECT_EQ(Text(&dialog, CStringEditorDialog::kIdLabel), u"属性值内容:");
                               EXPECT_EQ(FromWxString(dialog.GetEdit()->GetValue()), u"一\n二\n三");
                               // The scale is left as the fake owner has it, and the stored size
                               // is used unchanged.
                               EXPECT_EQ(dialog.GetSize(), wxSize(600, 400));
                               Photograph(&dialog, "win_string_editor_dialog.png");
                               ClickButton(dialog.FindWindow(CStringEditorDialog::kIdCopyAll));
                               ASSERT_EQ(boxes.size(), 1u);
                               EXPECT_EQ(boxes[0], u"将当前内容复制到剪贴板成功");
                               CWString copied;
                               EXPECT_EQ(std::u16string(GetClipboardText(copied)), u"一\r\n二\r\n三");
                               // The clipboard gets a plain line feed on purpose, so the result
                               // below shows that pasted text is converted as well.
                               ASSERT_TRUE(SetClipboardText(u"甲\n乙"));
                               ClickButton(dialog.FindWindow(CStringEditorDialog::kIdPasteReplace));
                               // The old text is gone completely: the paste replaces the whole
                               // content instead of inserting at the caret.
                               EXPECT_EQ(FromWxString(dialog.GetEdit()->GetValue()), u"甲\n乙");
                               EXPECT_EQ(dialog.GetEdit()->GetInsertionPoint(), 0);
                               dialog.SetSize(700, 450);
                               PumpEvents();
                               ClickButton(dialog.FindWindow(1));
                           }});
        EXPECT_EQ(end, 1);
        EXPECT_EQ(dialog.result, u"甲\r\n乙");
    }
    EXPECT_EQ(g_pwHistorySetting.value_editor_width, 700);
    EXPECT_EQ(g_pwHistorySetting.value_editor_height, 450);
    // The second dialog has to open maximised from this 0, although the first one has just stored
    // 700 x 450.
    g_pwHistorySetting.value_editor_width = 0;
    {
        CStringEditorDialog dialog(u"标题", u"旧", nullptr);
        const int end = RunModalScript(dialog, {[&] {
                                           EXPECT_TRUE(dialog.IsMaximized());
                                           // Clearing the text and accepting is a valid edit: the
                                           // dialog closes with 1 and an empty result and does not
                                           // fall back to the old value.
                                           dialog.GetEdit()->ChangeValue("");
                                           ClickButton(dialog.FindWindow(1));
                                       }});
        EXPECT_EQ(end, 1);
        EXPECT_TRUE(dialog.result.empty());
    }
    EXPECT_EQ(g_pwHistorySetting.value_editor_width, 0);  // closed maximised
    EXPECT_EQ(g_pwHistorySetting.value_editor_height, 0);
}

}  // namespace
