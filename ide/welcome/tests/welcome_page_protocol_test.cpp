// The welcome page's protocol without windows: the data script, the page's messages, the history
// commands, the main frame's pending command and the helper's class tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ide/welcome/tests/welcome_test_support.h"
#include "ide/welcome/welcome_page_data.h"
#include "ide/welcome/welcome_page_message.h"
#include "plugin_api/function_processor.h"
#include "port/text_codec.h"
#include "tests/support/golden_file.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string Utf8(const WCHAR* text) { return Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)); }

std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(QUARR_SOURCE_DIR) / "ide/welcome/tests/golden" / name;
}

// The converted copy is made while script, the buffer handed to the maker, is still alive, so the
// returned text does not depend on it.
std::string DataScript(const CWelcomePageData& data) {
    CWString script;
    return Utf8(MakeWelcomePageDataScript(data, script));
}

// Every line ends in CR LF but the last.
void ExpectCrLfLines(const std::string& script) {
    // The test i > 0 comes first, so a line feed at the very start fails instead of reading before
    // the text. A failed ASSERT leaves only this function; the calling test goes on.
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\n') ASSERT_TRUE(i > 0 && script[i - 1] == '\r') << "bare line feed at " << i;
    }
    EXPECT_NE(script.back(), '\n');
}

// What node prints when it runs the script with an on_data that prints the given expression of its
// argument d as JSON.
std::string RunInNode(const std::string& script, const std::string& expression) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.OsFile("data.js");
    // The stream is a temporary that ends with the statement, so the file is flushed and closed
    // before node opens it. process.stdout.write adds no line feed, which lets callers compare the
    // output exactly.
    std::ofstream(file, std::ios::binary) << "function on_data(d) { process.stdout.write(JSON.stringify(" << expression
                                          << ")); }\n"
                                          << script << "\n";
    // Node's error output is joined to its normal output, so a script that does not parse or
    // throws shows its error text in the failed comparison.
    const std::string command = "node '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // This text equals no expected JSON, so a missing pipe fails the caller's comparison with a
    // readable reason.
    if (!pipe) return "cannot run node";
    std::string out;
    char buffer[4096];
    // Each round appends just the n bytes read, and a count of 0 (the end of the output or an
    // error) stops the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace

TEST(WelcomePageProtocol, DataScriptGoldens) {
    // Default data stands for a page with no recent solutions and no samples.
    const CWelcomePageData empty;
    const std::string none = DataScript(empty);
    ExpectCrLfLines(none);
    EXPECT_EQ(none, ReadGolden(GoldenPath("data_empty.txt"), none));

    // Twelve slots, one of them empty, and two project types with samples.
    CWelcomePageData full;
    full.theme = 3;
    for (int i = 1; i <= 12; ++i) {
        const std::u16string number = Utf8ToUtf16(std::to_string(i).data(), std::to_string(i).size());
        // The fifth slot is left empty on purpose: the page must skip it, so twelve slots give
        // eleven entries. The other names hold non-ASCII text and backslashes, which the script
        // has to carry through.
        full.recentSolutions.push_back(i == 5 ? u"" : u"\\home\\用户\\项目" + number + u"\\方案" + number + u".qsln");
    }
    // Two shapes of name for the title rule: after the last backslash of the drive path only
    // a.qsln remains, while the name at index 3 has no backslash and is its own title.
    full.recentSolutions[1] = u"C:\\work\\a.qsln";
    full.recentSolutions[3] = u"无目录.qsln";
    full.samples = {{u"服务器", u"tovik.qproject.pc.server.1"}, {u"安卓", u"tovik.qproject.android.1"}};
    const std::string script = DataScript(full);
    ExpectCrLfLines(script);
    EXPECT_EQ(script, ReadGolden(GoldenPath("data_full.txt"), script));
    // The search text includes the CR LF and the indent between the two fields, so it pins the
    // layout too. Each backslash of the path appears doubled in the script, as a string literal
    // there needs it.
    EXPECT_NE(script.find("\"title\": \"a.qsln\",\r\n                    \"file_name\": \"C:\\\\work\\\\a.qsln\""),
              std::string::npos);
    EXPECT_NE(script.find("\"title\": \"无目录.qsln\""), std::string::npos);
    // Running the script shows that it is valid JavaScript, which the golden text alone does not.
    // Theme 3 arrives as light, the list has 11 entries (12 slots less the empty one), and each
    // sample title gets its prefix.
    EXPECT_EQ(RunInNode(script, "[d.themes, d.local['panel-recently'].content.length, "
                                "d.local['panel-samples'].content.map(e => e.title + '|' + e.identifier)]"),
              "[\"light\",11,[\"打开样例 - 服务器|tovik.qproject.pc.server.1\","
              "\"打开样例 - 安卓|tovik.qproject.android.1\"]]");
    // Without data both lists are still there as empty arrays, so code that reads their length or
    // maps them needs no special case.
    EXPECT_EQ(RunInNode(none, "[d.themes, d.local['panel-recently'].content, d.local['panel-samples'].content]"),
              "[\"dark\",[],[]]");
}

// A file name may hold quotes, backslashes and line breaks: each value reaches the page whole.
TEST(WelcomePageProtocol, ValuesStayInsideTheirStrings) {
    CWelcomePageData data;
    // The first name would close a string in either quote style and then call alert; the second
    // has two backslashes in a row, a carriage return and a tab. An unescaped value would break
    // the script or change the text node prints.
    data.recentSolutions = {u"\\tmp\\a\"b\nc');alert(1);//.qsln", u"\\tmp\\x\\\\y\r\t.qsln"};
    data.samples = {{u"说\"明\"\\", u"id\"\n2"}};
    const std::string script = DataScript(data);
    // The expected text is in JSON's own escapes, because on_data prints with JSON.stringify. The
    // title is cut after the last backslash of the raw name, so the second one starts at y, though
    // two backslashes stand before it.
    EXPECT_EQ(RunInNode(script, "[d.local['panel-recently'].content, d.local['panel-samples'].content]"),
              R"([[{"title":"a\"b\nc');alert(1);//.qsln","file_name":"\\tmp\\a\"b\nc');alert(1);//.qsln"},)"
              R"({"title":"y\r\t.qsln","file_name":"\\tmp\\x\\\\y\r\t.qsln"}],)"
              R"([{"title":"打开样例 - 说\"明\"\\","identifier":"id\"\n2"}]])");
}

TEST(WelcomePageProtocol, ThemeScripts) {
    CWString script;
    // The theme number is reduced to two names: 0 gives dark and 7 gives light.
    EXPECT_EQ(Utf8(MakeWelcomeThemeScript(0, script)), "on_themes('dark');");
    EXPECT_EQ(Utf8(MakeWelcomeThemeScript(7, script)), "on_themes('light');");
    // The reload script with its terminator is 56 bytes in UTF-16.
    EXPECT_EQ((std::char_traits<char16_t>::length(kWelcomeReloadScript) + 1) * 2, 56u);
}

TEST(WelcomePageProtocol, PageMessages) {
    using Kind = CWelcomePageMessage::Kind;
    // A number may have spaces around it and up to 18 digits; the 19-digit one is refused although
    // it would fit in 64 bits. A command is an array of exactly two strings with valid JSON
    // escapes: an escaped line feed is accepted, a raw one is not. The last text is 11 units over
    // kMaxWelcomeMessageUnits, the brackets, quotes, comma and command added to a full-length
    // argument.
    const struct {
        std::u16string text;
        Kind kind;
        // Stays 0 unless the text is a data request, so a refused number must not leave a partly
        // read value behind.
        std::int64_t word;
        std::u16string command, argument;
    } cases[] = {
        {u"1", Kind::kDataRequest, 1, u"", u""},
        {u" 0 ", Kind::kDataRequest, 0, u"", u""},
        {u"123456789012345678", Kind::kDataRequest, 123456789012345678, u"", u""},
        {u"1234567890123456789", Kind::kNone, 0, u"", u""},
        {u"1x", Kind::kNone, 0, u"", u""},
        {uR"(["open_solution","\\home\\a \"b\".qsln"])", Kind::kCommand, 0, u"open_solution", u"\\home\\a \"b\".qsln"},
        {uR"( [ "link" , "" ] )", Kind::kCommand, 0, u"link", u""},
        {uR"(["\u6253\u5F00","a\nb\/c"])", Kind::kCommand, 0, u"打开", u"a\nb/c"},
        {uR"(["link"])", Kind::kNone, 0, u"", u""},
        {uR"(["link",1])", Kind::kNone, 0, u"", u""},
        {uR"(["link","a","b"])", Kind::kNone, 0, u"", u""},
        {uR"(["link","a"]x)", Kind::kNone, 0, u"", u""},
        {uR"(["link","a)", Kind::kNone, 0, u"", u""},
        {uR"(["link","\u12"])", Kind::kNone, 0, u"", u""},
        {uR"(["link","\q"])", Kind::kNone, 0, u"", u""},
        {u"[\"link\",\"a\nb\"]", Kind::kNone, 0, u"", u""},
        {u"clear_history", Kind::kNone, 0, u"", u""},
        {u"", Kind::kNone, 0, u"", u""},
        {u"[\"link\",\"" + std::u16string(kMaxWelcomeMessageUnits, u'a') + u"\"]", Kind::kNone, 0, u"", u""},
    };
    for (const auto& c : cases) {
        const CWelcomePageMessage message = ParseWelcomePageMessage(c.text);
        // At most 60 units go into the failure message, since the last case is longer than the
        // allowed message length.
        const std::string shown = Utf16ToUtf8(c.text.data(), std::min<std::size_t>(c.text.size(), 60));
        EXPECT_EQ(message.kind, c.kind) << shown;
        EXPECT_EQ(message.requestWord, c.word) << shown;
        EXPECT_EQ(message.command, c.command) << shown;
        EXPECT_EQ(message.argument, c.argument) << shown;
    }
}

// The helper without a view: history commands change the list, the others go to the main frame.
TEST(WelcomePageProtocol, PageCommands) {
    const std::vector<std::u16string> slots = {u"\\w\\One.qsln", u"\\w\\two.qsln", u"\\w\\three.qsln"};
    // Commands match exactly: another case, a trailing space or an extra letter makes a command
    // the helper does not know, and it is posted. The spelling erase_histroy is the one that
    // works; erase_history is posted like any unknown command. Its argument is compared without
    // regard to case, so \W\TWO.QSLN removes \w\two.qsln. An empty or unknown argument removes
    // nothing, yet the command still counts as handled.
    const struct {
        std::u16string command, argument;
        // The list expected after the command; slots means that it is unchanged.
        std::vector<std::u16string> left;
        bool posted;
    } cases[] = {
        {u"clear_history", u"", {}, false},
        {u"clear_history", u"anything", {}, false},
        {u"CLEAR_HISTORY", u"", slots, true},
        {u"clear_history ", u"", slots, true},
        {u"clear_historyx", u"", slots, true},
        {u"erase_histroy", u"\\W\\TWO.QSLN", {u"\\w\\One.qsln", u"\\w\\three.qsln"}, false},
        {u"erase_histroy", u"", slots, false},
        {u"erase_histroy", u"\\w\\four.qsln", slots, false},
        {u"erase_history", u"\\w\\two.qsln", slots, true},
        {u"open_solution", u"\\w\\two.qsln", slots, true},
        {u"link ", u"https://example.com/", slots, true},
    };
    for (const auto& c : cases) {
        CRecordingWelcomeServices services;
        services.SetRecent(slots);
        // Each case gets a new helper and new services, so a list cleared by one case does not
        // reach the next.
        CWelcomePageDummyViewHelper helper(nullptr, services);
        helper.OnPageCommand(c.command, c.argument);
        const std::string shown = Utf16ToUtf8(c.command.data(), c.command.size());
        EXPECT_EQ(services.recent.Solutions(), c.left) << shown;
        // This has to be an ASSERT: the lines below read posted[0], which exists only when the
        // count is right.
        ASSERT_EQ(services.posted.size(), c.posted ? 1u : 0u) << shown;
        if (c.posted) {
            EXPECT_EQ(services.posted[0].first, c.command);
            EXPECT_EQ(services.posted[0].second, c.argument);
        }
    }
}

// All twelve slots go, whatever the argument.
TEST(WelcomePageProtocol, ClearHistoryEmptiesTwelveSlots) {
    CRecordingWelcomeServices services;
    std::vector<std::u16string> twelve;
    // The names run from \s\a.qsln to \s\l.qsln, all different, so none can be dropped as a
    // duplicate.
    for (int i = 0; i < 12; ++i) twelve.push_back(u"\\s\\" + std::u16string(1, char16_t(u'a' + i)) + u".qsln");
    services.SetRecent(twelve);
    // Checks that the list took all twelve; otherwise the empty list at the end would prove less
    // than it seems to.
    ASSERT_EQ(services.recent.Solutions().size(), 12u);
    CWelcomePageDummyViewHelper helper(nullptr, services);
    helper.OnPageCommand(u"clear_history", u"x");
    EXPECT_TRUE(services.recent.Solutions().empty());
}

TEST(WelcomePageProtocol, PendingCommandRunsOnceAndEmpties) {
    // A link runs only with an http or https address, the scheme compared without regard to case,
    // while the command names themselves are case-sensitive. open_solution without an argument
    // asks for a file and makes no idle call; with a path it opens the solution and then calls
    // idle. quarr_down takes no address from the page but opens a fixed one.
    const struct {
        std::u16string command, argument;
        std::vector<std::u16string> calls;
    } cases[] = {
        {u"link", u"https://example.com/a", {u"link:https://example.com/a"}},
        {u"link", u"HTTP://example.com/", {u"link:HTTP://example.com/"}},
        {u"link", u"file:///etc/passwd", {}},
        {u"link", u"browse:///home", {}},
        {u"link", u"javascript:alert(1)", {}},
        {u"link ", u"https://example.com/", {}},
        {u"quarr_down", u"", {u"link:https://example.com/quarrdev/download/"}},
        {u"new_project", u"", {u"new_project:"}},
        {u"open_solution", u"", {u"choose:"}},
        {u"open_solution", u"\\w\\a.qsln", {u"open:\\w\\a.qsln", u"idle:"}},
        {u"open_sample_solution", u"tovik.qproject.pc.server.1", {u"sample:tovik.qproject.pc.server.1", u"idle:"}},
        {u"Open_Solution", u"\\w\\a.qsln", {}},
        {u"", u"", {}},
    };
    for (const auto& c : cases) {
        CRecordingWelcomeActions actions;
        CWelcomePagePending pending;
        pending.Set(u"new_project", u"");  // replaced by the next command
        pending.Set(c.command, c.argument);
        pending.Run(actions);
        const std::string shown = Utf16ToUtf8(c.command.data(), c.command.size());
        EXPECT_EQ(actions.calls, c.calls) << shown;
        // The pending command is emptied even when it was refused, so a refused link cannot come
        // back on a later run.
        EXPECT_TRUE(pending.GetCommand().empty() && pending.GetArgument().empty()) << shown;
        pending.Run(actions);
        // The count must stay what it was after the first run, which also holds for the cases that
        // call nothing.
        EXPECT_EQ(actions.calls.size(), c.calls.size()) << shown << ": ran twice";
    }
}

TEST(WelcomePageProtocol, HelperClassTreeAndCommands) {
    CRecordingWelcomeServices services;
    CWelcomePageDummyViewHelper helper(nullptr, services);
    EXPECT_EQ(helper.GetViewKind(), 1);
    EXPECT_TRUE(helper.IsKindOf(&CWelcomePageDummyViewHelper::ClassIdentity()));
    EXPECT_TRUE(helper.IsKindOf(&CDummyViewHelper::ClassIdentity()));
    EXPECT_TRUE(helper.IsKindOf(&CBaseViewHelper::ClassIdentity()));
    // An identity made from another class name, which is not in the helper's chain of base
    // classes.
    const CComTypeId other = MakeComTypeId("CHelpPageDummyViewHelper");
    EXPECT_FALSE(helper.IsKindOf(&other));
    EXPECT_FALSE(helper.IsKindOf(nullptr));
    // The helper answers for both file commands by returning true and setting the disabled flag;
    // returning false would mean that it does not know the command.
    for (int id : {kCmdFileSave, kCmdFileSaveAs}) {
        // The state starts zeroed, so a set flag can only come from the helper.
        CCommandState state{};
        EXPECT_TRUE(helper.HandleCommand(id, &state)) << id;
        EXPECT_TRUE(state.flags & kCommandStateDisabled) << id;
    }
    CCommandState state{};
    EXPECT_FALSE(helper.HandleCommand(57602, &state));
    // Without a host window nothing is sent and a data request is dropped.
    EXPECT_EQ(helper.SendPageScript(u"on_themes('dark');"), 0);
    // Must be harmless with a null view: there is no page to give the data to, and the request
    // must not turn into a posted command either.
    helper.OnDataRequest(1);
    EXPECT_TRUE(services.posted.empty());
}
