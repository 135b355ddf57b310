// The clipboard commands on the display's clipboard under Xvfb (skipped where the clipboard is another
// program's too): copy and paste, the escaped paste, cut, delete, select all, the captions of help and
// library search, and a clip that another process copied.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_clip_data.h"
#include "editor/tests/window/editing_fixture.h"
#include "tests/support/fake_plugin_owner.h"
#include "ui/clipboard_data.h"
#include "ui/clipboard_text.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/toolkit_queries.h"
#include "plugin_api/function_processor.h"

namespace {

class EditorClipboardGui : public EditorEditingFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the desktop clipboard needs a display (Xvfb)";
        ASSERT_TRUE(EnsureGuiApp());
        // The helper process serves the clip its parent asked for: the parent's clipboard is no user's.
        if (!std::getenv("QUARR_CLIP_SERVE_DIR") && ClipboardIsShared())
            GTEST_SKIP() << "the clipboard is another program's too";
        EditorEditingFixture::SetUp();
        SetNEPluginOwner(&plugin);
    }
    void TearDown() override {
        SetNEPluginOwner(nullptr);
        EditorEditingFixture::TearDown();
    }
    CQDocCommandState State(int command) {
        CQDocCommandState state;
        EXPECT_TRUE(view->RunStandardCommand(command, &state));
        return state;
    }
    void Run(int command) { EXPECT_TRUE(view->RunStandardCommand(command, nullptr)); }
    std::u16string ClipboardText() {
        CMMem bytes;
        CWString text;
        GetClipboardDataOrText(nullptr, bytes, text);
        return text.GetText();
    }

    CFakePluginOwner plugin;
};

}  // namespace

TEST_F(EditorClipboardGui, CopyPasteCutAndDelete) {
    PutCaret(*assignment, 0, 1);
    Run(5);  // no selection: the caret's row
    EXPECT_EQ(ClipboardText(), u"和 = 1\r\n");
    PutCaret(*condition, 0, 0);
    EXPECT_FALSE(State(6).flags & kCommandStateDisabled);
    Run(6);
    ASSERT_EQ(body->GetCount(), 3);
    EXPECT_EQ(CellText(*body->GetAt(1)), u"和 = 1");
    // Cut with an empty selection takes the caret's row.
    PutCaret(*body->GetAt(1), 0, 0);
    Run(4);
    EXPECT_EQ(body->GetCount(), 2);
    // A refused cut has still copied; delete is disabled.
    data.SetReadOnly(true);
    SetClipboardText(u"其它");
    PutCaret(*condition, 0, 0);
    const std::u16string before = Text();
    EXPECT_FALSE(State(4).flags & kCommandStateDisabled);
    EXPECT_TRUE(State(7).flags & kCommandStateDisabled);
    Run(4);
    EXPECT_EQ(ClipboardText(), u"如果 (n > 0)\r\n");  // the row only: its block shows rows of its own
    EXPECT_EQ(Text(), before);
    data.SetReadOnly(false);
    // Delete without a selection removes the character at the caret.
    PutCaret(*assignment, 0, 0);
    Run(7);
    EXPECT_EQ(CellText(*assignment), u" = 1");
}

TEST_F(EditorClipboardGui, TheEscapedPasteAndSelectAll) {
    SetClipboardText(u"a\tb\x01");
    PutCaret(*assignment, 0, 4);
    EXPECT_TRUE(view->RunEditorCommand(41, nullptr, 0));
    EXPECT_EQ(CellText(*assignment), u"和 = a\\tb\\x011");
    Run(8);
    EXPECT_TRUE(Sel().rowMode);
    EXPECT_EQ(Sel().anchorRow, 0);
    EXPECT_EQ(Sel().anchorCell, 0);
    EXPECT_EQ(Sel().anchorChar, 0);
    EXPECT_EQ(Sel().caretRow, data.GetTotalRows() - 1);
}

TEST_F(EditorClipboardGui, HelpAndLibraryCaptions) {
    PutCaret(*assignment, 0, 0);
    EXPECT_EQ(std::u16string(State(0).text.GetText()), u"显示\"计算\"的帮助内容(&H)");
    EXPECT_EQ(std::u16string(State(1).text.GetText()), u"在类库中查找\"和\"(&M)");
    Run(1);  // the fake host finds nothing
    ASSERT_EQ(plugin.stateTexts.size(), 1u);
    EXPECT_EQ(plugin.stateTexts[0], u"\a在已安装系统类库中查找所指定名称\"和\"失败");
    CPrgElement* package = data.GetTopGroup().GetAt(0);
    package->SetName(u"");
    PutCaret(*package, 0, 0);
    EXPECT_EQ(std::u16string(State(0).text.GetText()), u"即时帮助(&H)");
}

// Run by the test below in a process of its own: copies the caret's row and serves the clipboard until
// told to stop.
TEST_F(EditorClipboardGui, ServeACopyForAnotherProcess) {
    const char* folder = std::getenv("QUARR_CLIP_SERVE_DIR");
    if (!folder) GTEST_SKIP() << "run only as the helper process";
    PutCaret(*assignment, 0, 0);
    Run(5);
    std::ofstream(std::filesystem::path(folder) / "ready") << "ready";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(std::filesystem::path(folder) / "done") && std::chrono::steady_clock::now() < end)
        PumpEvents();
}

TEST_F(EditorClipboardGui, AClipCopiedByAnotherProcessPastes) {
    if (std::getenv("QUARR_CLIP_SERVE_DIR")) GTEST_SKIP();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarr_clip_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "QUARR_CLIP_SERVE_DIR='" + folder.string() + "' '" + self +
                                "' --gtest_filter=EditorClipboardGui.ServeACopyForAnotherProcess > /dev/null 2>&1";
    FILE* helper = popen(command.c_str(), "r");
    ASSERT_NE(helper, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(folder / "ready") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(folder / "ready"));
    PutCaret(*condition, 0, 0);
    EXPECT_FALSE(State(6).flags & kCommandStateDisabled);
    Run(6);  // the private format: an element
    ASSERT_EQ(body->GetCount(), 3);
    EXPECT_EQ(CellText(*body->GetAt(1)), u"和 = 1");
    EXPECT_EQ(ClipboardText(), u"和 = 1\r\n");  // and the text beside it
    std::ofstream(folder / "done") << "done";
    pclose(helper);
    std::filesystem::remove_all(folder);
}
