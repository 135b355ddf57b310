// The application's message helpers over stand-in boxes and a host that records what reaches the
// status bar and the output: the box and caption each form chooses, the caption by number band, the
// replace question, the output kinds by number, and the busy tests.
#include "ide/shell/app_messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_solution.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs CAppMessages against two recorders and compares what reached them as UTF-8 text.
// CStandInBoxes notes each box and hands back a preset answer, while CRecordingHost notes status
// texts and output events. Each test calls the helpers, then reads the recorded lists; where a
// test repeats a call with other input, it clears the list first or counts on the entries adding
// up. Null text is recorded as an empty string.
std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// The tables below brace-initialise this in field order, so a reordered field would silently
// change what style and iconKind mean.
struct CShownBox {
    std::string text;
    std::string caption;
    long style;    // of the toolkit's box; -1 for the detail box
    int iconKind;  // of the detail box; -1 for the toolkit's box
};

class CStandInBoxes : public IMessageBoxHost {
public:
    int ShowSystemMessageBox(const WCHAR* text, const WCHAR* caption, long style) override {
        shown.push_back({Utf8(text), Utf8(caption), style, -1});
        return answer;
    }
    void ShowDetailMessageBox(const WCHAR* text, const WCHAR* caption, int iconKind) override {
        shown.push_back({Utf8(text), Utf8(caption), -1, iconKind});
    }

    // Stays in force for every later system box until a test changes it. The detail box has no
    // answer.
    int answer = wxID_NO;
    std::vector<CShownBox> shown;
};

class CRecordingHost : public CQuarrDevHost, public IOutputSink {
public:
    // The host is its own sink, so lines written through it come back to AddOutputLine.
    CRecordingHost() { SetOutputSink(this); }
    // Unregisters while the object is still whole; the base destructor would otherwise run with a
    // sink whose derived part is gone.
    ~CRecordingHost() { SetOutputSink(nullptr); }
    void SetStateText(const WCHAR* text) override { states.push_back(Utf8(text)); }
    BOOL IsEditingForbidden() override { return forbidden; }
    // Noted before the base class acts, so the tab event stands ahead of anything the base call
    // adds.
    void ActivateOutputTab(int channel, BOOL clear) override {
        events.push_back("tab " + std::to_string(channel));
        CQuarrDevHost::ActivateOutputTab(channel, clear);
    }
    // Recorded as "channel/kind text": a plain line on channel 1 becomes "1/0 ...", an error there
    // "1/3 ...".
    void AddOutputLine(int channel, int kind, const COutputLine& line) override {
        events.push_back(std::to_string(channel) + "/" + std::to_string(kind) + " " +
                         Utf8(line.text.GetText()));
    }

    BOOL forbidden = FALSE;
    std::vector<std::string> states;
    // Tabs and lines share one list so that their order relative to each other can be checked.
    std::vector<std::string> events;
};

class AppMessagesTest : public ::testing::Test {
protected:
    // Host and boxes are declared before messages, whose initialiser takes both; members are built
    // in declaration order.
    CRecordingHost host;
    CStandInBoxes boxes;
    CAppMessages messages{host, boxes};
};

}  // namespace

TEST_F(AppMessagesTest, EachFormShowsItsBoxWithTheCaptionOfItsKind) {
    // The detail box returns nothing, so the 1 comes from the helper itself.
    EXPECT_EQ(messages.ShowErrorBox(kMsgUserRootNotCreated, u"/x"), 1);
    messages.ShowWarningBox(kMsgDocFileChanged, u"s");
    messages.ShowInfoBox(kMsgAskSaveDocument, u"d");
    boxes.answer = wxID_YES;
    EXPECT_TRUE(messages.AskYesNo(kMsgCmdLineBuildFailed));
    EXPECT_TRUE(messages.AskYesNoDefaultNo(kMsgCmdLineBuildFailed));
    boxes.answer = wxID_CANCEL;
    // A cancel counts as no here, whereas AskYesNoCancel passes the button's id through unchanged.
    EXPECT_FALSE(messages.AskYesNo(kMsgCmdLineBuildFailed));
    EXPECT_EQ(messages.AskYesNoCancel(kMsgCmdLineBuildFailed), wxID_CANCEL);
    // One row for each of the seven calls above, in call order: three detail boxes, then four
    // questions whose styles differ in the default button and the cancel button.
    const std::vector<CShownBox> expected = {
        {"无法创建用户数据目录\"/x\"。", "错误: ", -1, 3},
        {"文档文件\"s\"已在外部被修改, 已重新载入。", "警告: ", -1, 2},
        {"文档\"d\"已被修改, 是否保存?", "提示: ", -1, 0},
        {"命令行编译失败。是否关闭本程序?", "询问: ", wxYES_NO | wxICON_QUESTION, -1},
        {"命令行编译失败。是否关闭本程序?", "询问: ", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, -1},
        {"命令行编译失败。是否关闭本程序?", "询问: ", wxYES_NO | wxICON_QUESTION, -1},
        {"命令行编译失败。是否关闭本程序?", "询问: ", wxYES_NO | wxCANCEL | wxICON_QUESTION, -1},
    };
    // Stops the test on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(boxes.shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes.shown[i].text, expected[i].text);
        EXPECT_EQ(boxes.shown[i].caption, expected[i].caption);
        EXPECT_EQ(boxes.shown[i].style, expected[i].style);
        EXPECT_EQ(boxes.shown[i].iconKind, expected[i].iconKind);
    }
}

TEST_F(AppMessagesTest, ANegativeCaptionFollowsTheNumbersBandAndOnlyAPlainIconShowsTheDetailBox) {
    // Rows sit on both sides of each band edge: 458 is still a warning and 459 an error, 682 is
    // still an error and 683 a hint. A message number moved across an edge changes its caption.
    const struct {
        int id;
        const char* caption;
    } bands[] = {
        {440, "警告: "},
        {458, "警告: "},
        {459, "错误: "},
        {kMsgRequiredLibraryMissing, "错误: "},
        {682, "错误: "},
        {683, "提示: "},
        {kMsgDocFileChanged, "提示: "},
    };
    for (const auto& band : bands) {
        boxes.shown.clear();
        // The -1 asks for the caption to be derived from the number; everything else stays the
        // same between rows.
        messages.MessageBoxById(-1, wxOK | wxICON_INFORMATION, band.id, u"a", u"b");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, band.caption) << band.id;
        EXPECT_EQ(boxes.shown[0].style, wxOK | wxICON_INFORMATION);  // buttons: the toolkit's box
    }
    boxes.shown.clear();
    // The explicit caption wins over the band: this number gives "错误: " with -1 but "提示: " here.
    // With no button flag in the style, the detail box is used and the result is 1.
    EXPECT_EQ(
        messages.MessageBoxById(kMsgCaptionInfo, wxICON_QUESTION, kMsgRequiredLibraryMissing, u"甲", u"乙"),
        1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].iconKind, 1);
    EXPECT_EQ(boxes.shown[0].caption, "提示: ");
    EXPECT_EQ(boxes.shown[0].text, "插件库\"甲\"需要的插件库\"乙\"没有全部加载, 该插件库已被卸载。");
}

TEST_F(AppMessagesTest, ReplacingAFileIsAskedOnlyWhenItExists) {
    ScratchFolder folder;
    std::ofstream(folder.OsFile("there.q")) << "x";
    EXPECT_TRUE(messages.ConfirmReplaceFile(folder.File("absent.q").c_str()));
    EXPECT_TRUE(boxes.shown.empty());
    for (int answer : {wxID_NO, wxID_YES}) {
        boxes.answer = answer;
        EXPECT_EQ(messages.ConfirmReplaceFile(folder.File("there.q").c_str()), answer == wxID_YES);
    }
    ASSERT_EQ(boxes.shown.size(), 2u);
    // With No as the default button, pressing Enter by habit keeps the existing file.
    EXPECT_EQ(boxes.shown[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    EXPECT_NE(boxes.shown[0].text.find(Utf8(folder.File("there.q").c_str())), std::string::npos);
}

TEST_F(AppMessagesTest, OutputTakesTheKindOfTheNumberAndBringsTheTabForwardWhenAsked) {
    messages.OutputMessage(kMsgDocFileChanged, u"s");
    messages.OutputMessageTo(kChannelMessages, kMsgRequiredLibraryMissing, u"a", u"b");
    messages.OutputMessageAndShow(kMsgNoSolutionToBuild);
    // An error line carries its "错误: " prefix in the text, a plain line has none. The third call
    // adds two events, the tab first and then its line.
    const std::vector<std::string> expected = {
        "1/0 文档文件\"s\"已在外部被修改, 已重新载入。",
        "0/3 错误: 插件库\"a\"需要的插件库\"b\"没有全部加载, 该插件库已被卸载。",
        "tab 1",
        "1/3 错误: 不能编译: 命令行没有给出解决方案, 也没有上次打开的解决方案。",
    };
    EXPECT_EQ(host.events, expected);
    EXPECT_EQ(host.GetMessageCount(kOutputError), 1);  // only the build channel counts

    messages.SetStateTextFormat(kMsgAskSaveDocument, u"d");
    EXPECT_EQ(host.states, std::vector<std::string>{"文档\"d\"已被修改, 是否保存?"});
}

TEST_F(AppMessagesTest, BusyTestsSayWhyOnlyWhenAskedTo) {
    // When nothing is in the way, even the showing form leaves the status bar alone.
    for (bool show : {false, true}) {
        EXPECT_FALSE(messages.IsEditingForbiddenNow(show));
        EXPECT_FALSE(messages.IsBusyBuildingOrDebugging(show));
    }
    EXPECT_TRUE(host.states.empty());
    host.forbidden = TRUE;
    EXPECT_TRUE(messages.IsEditingForbiddenNow(false));
    EXPECT_TRUE(host.states.empty());
    EXPECT_TRUE(messages.IsEditingForbiddenNow(true));
    EXPECT_EQ(host.states, std::vector<std::string>{"现在不能编辑。"});
    // Busy is a debugged project (or a running build), not a ban on editing.
    EXPECT_FALSE(messages.IsBusyBuildingOrDebugging(true));
    CQSolution solution;
    // A solution alone does not make the application busy; the name of a debugged project in it
    // does.
    messages.SetBusySources(nullptr, &solution);
    EXPECT_FALSE(messages.IsBusyBuildingOrDebugging(true));
    solution.DebugProjectName().Assign(u"app");
    EXPECT_TRUE(messages.IsBusyBuildingOrDebugging(false));
    // Still the one text from the editing test above, as the silent form added nothing.
    EXPECT_EQ(host.states.size(), 1u);
    EXPECT_TRUE(messages.IsBusyBuildingOrDebugging(true));
    EXPECT_EQ(host.states,
              (std::vector<std::string>{"现在不能编辑。", "正在编译、运行或调试, 请等它结束后再试。"}));
    // The local solution is destroyed before the fixture's messages object, which must not keep a
    // pointer to it.
    messages.SetBusySources(nullptr, nullptr);
}
