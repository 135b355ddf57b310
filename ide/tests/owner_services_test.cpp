// What the host lends its libraries: output messages (composition, counters, the console of a
// command-line build), the debug-output queue filled from many threads, name comparators, the second
// process of a command-line build, and the per-user folder of a library whose file name has two dots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ide/tests/host_tree.h"
#include "model/com_object.h"
#include "plugin_api/input_method_comparator.h"

using namespace host_tree;

namespace {

using OwnerServicesTest = HostTreeTest;

}  // namespace

// Each row runs on a fresh host with its own sink, so counters and beeps start from zero and no
// row adds to the next. A prefix already in the text is not doubled. A text of several lines
// leaves the head alone on the first line and indents the rest by four spaces. A warning counts on
// channel 1 but not on channel 0, and a message for channel 9 is written to channel 1.
TEST_F(OwnerServicesTest, OutputMessagesGoToTheirChannelWithPrefixHeadAndCounts) {
    struct Case {
        const char* what;
        int channel;
        int kind;
        const char16_t* source;
        std::int64_t line;
        const char16_t* tag;
        const char16_t* text;
        int writtenChannel;
        std::vector<std::string> lines;
        std::int64_t warnings;
        std::int64_t errors;
        int beeps;
    } cases[] = {
        {"prefix once",
         1,
         kOutputError,
         nullptr,
         0,
         nullptr,
         u"错误: 已有前缀",
         1,
         {"错误: 已有前缀"},
         0,
         1,
         0},
        {"two-line warning",
         1,
         kOutputWarning,
         nullptr,
         0,
         nullptr,
         u"第一行\r\n第二行",
         1,
         {"警告: ", "    第一行", "    第二行"},
         1,
         0,
         0},
        {"warning elsewhere is not counted",
         0,
         kOutputWarning,
         nullptr,
         0,
         nullptr,
         u"x",
         0,
         {"警告: x"},
         0,
         0,
         0},
        {"jump mark",
         0,
         kOutputPlain,
         nullptr,
         0,
         nullptr,
         u"@F@\"/tmp/a.q\" 不存在",
         0,
         {"\"/tmp/a.q\" 不存在 [双击可跳转]"},
         0,
         0,
         0},
        {"source, line and tag",
         3,
         kOutputPlain,
         u"a.q",
         7,
         u"t",
         u"文本",
         3,
         {"<a.q>, 7, <t>: 文本"},
         0,
         0,
         0},
        {"line alone", 2, kOutputPlain, nullptr, 12, nullptr, u"x", 2, {"12: x"}, 0, 0, 0},
        {"bell and control characters",
         9,
         kOutputInfo,
         nullptr,
         0,
         nullptr,
         u"\a甲\t乙\x01丙",
         1,
         {"甲 乙 丙"},
         0,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingSink lines;
        CQuarrDevHost owner;
        owner.SetOutputSink(&lines);
        owner.AddOutputMessage(nullptr, c.source, c.channel, c.kind, c.text, c.line, 0, 42, c.tag);
        std::vector<std::string> texts;
        for (const CWrittenLine& line : lines.lines) {
            texts.push_back(line.text);
            EXPECT_EQ(line.channel, c.writtenChannel);
            EXPECT_EQ(line.value, 42);
            EXPECT_EQ(line.flags, c.lines[0].ends_with("[双击可跳转]") ? kOutputLineJump : 0u);
        }
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(owner.GetMessageCount(kOutputWarning), c.warnings);
        EXPECT_EQ(owner.GetMessageCount(kOutputError), c.errors);
        EXPECT_EQ(lines.beeps, c.beeps);
    }
    // Clearing the build tab clears the counters.
    host.AddOutputMessage(nullptr, nullptr, 1, kOutputError, u"e", 0, 0, 0, nullptr);
    host.ActivateOutputTab(kChannelBuild, TRUE);
    EXPECT_EQ(host.GetMessageCount(kOutputError), 0);
}

// The console build runs in a forked child because freopen redirects the whole process: done in
// the test process, the test program's own later output would land in those files.
TEST_F(OwnerServicesTest, TheConsoleBuildWritesErrorsAndWarningsToStandardErrorAndTheRestToStandardOutput) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen(folder.OsFile("out").c_str(), "w", stdout);
        std::freopen(folder.OsFile("err").c_str(), "w", stderr);
        CQuarrDevHost console;
        console.SetOutputSink(&sink);  // a console build writes to the console all the same
        console.SetConsoleBuildMode(true);
        console.AddOutputMessage(nullptr, nullptr, 1, kOutputPlain, u"开始", 0, 0, 0, nullptr);
        console.AddOutputMessage(nullptr, u"a.q", 1, kOutputError, u"坏\n行", 3, 0, 0, nullptr);
        console.AddOutputMessage(nullptr, nullptr, 1, kOutputWarning, u"小心", 0, 0, 0, nullptr);
        // Nothing on the console can be double-clicked: the jump hint is left out.
        console.AddOutputMessage(nullptr, nullptr, 1, kOutputPlain, u"@F@\"x.q\" 处", 0, 0, 0, nullptr);
        // _exit neither runs destructors nor flushes stdio, so text still in the buffers would be
        // lost without this call.
        std::fflush(nullptr);
        // After the fork the child has its own copy of sink, which the parent cannot look into.
        // The exit code carries the answer: 0 when the sink stayed empty.
        _exit(sink.lines.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadOsFile(folder.OsFile("out")), "开始\n\"x.q\" 处\n");
    EXPECT_EQ(ReadOsFile(folder.OsFile("err")), "<a.q>, 3: 错误: \n    坏\n    行\n警告: 小心\n");
}

// The number kept is the smaller of the lines queued and the option, where an option below 100
// counts as 100: of 400 lines, option 150 keeps 150 and option 5 keeps 100. Nothing here calls for
// a flush; the ordinary message at the end has to bring the queue out ahead of itself.
TEST_F(OwnerServicesTest, DebugOutputKeepsTheNewestLinesInOrderAndGoesBeforeTheNextMessage) {
    struct Case {
        std::int32_t option;
        int queued;
        int kept;
    } cases[] = {{150, 400, 150}, {5, 400, 100}, {5000, 30, 30}, {5000, 100000, 5000}};
    for (const Case& c : cases) {
        GetGlobalSetting().maxNumStatLines = c.option;
        sink.lines.clear();
        for (int i = 0; i < c.queued; ++i)
            host.QueueDebugOutput(u"dbg", i + 1, 0, i, kOutputPlain, Number(i).c_str());
        host.QueueDebugOutput(u"dbg", 1, 0, 0, kOutputPlain, u"");  // ignored
        host.AddOutputMessage(nullptr, nullptr, kChannelMessages, kOutputPlain, u"after", 0, 0, 0, nullptr);
        ASSERT_EQ(static_cast<int>(sink.lines.size()), c.kept + 1) << c.option;
        for (int k = 0; k < c.kept; ++k) {
            // The oldest lines are the ones dropped, so the first index kept is queued minus kept:
            // 400 - 150 = 250, written as "<dbg>, 251: 250" because the line number was queued as
            // i + 1.
            const int i = c.queued - c.kept + k;
            EXPECT_EQ(sink.lines[k].channel, kChannelDebug);
            EXPECT_EQ(sink.lines[k].value, i);
            EXPECT_EQ(sink.lines[k].text, "<dbg>, " + std::to_string(i + 1) + ": " + std::to_string(i));
        }
        EXPECT_EQ(sink.lines.back().text, "after");
    }
}

// Writers on four threads while the user-interface thread keeps flushing: each writer's lines come out
// in its order, and never more than the limit wait unwritten.
TEST_F(OwnerServicesTest, DebugOutputFromManyThreadsKeepsEachWritersOrder) {
    constexpr int kWriters = 4;
    constexpr int kLines = 10000;
    // Four writers with 10000 lines each queue 40000 in all. A limit of 100000 cannot be reached,
    // so no line may be lost; a limit of 300 lets lines be dropped between flushes.
    for (std::int32_t option : {100000, 300}) {
        GetGlobalSetting().maxNumStatLines = option;
        sink.lines.clear();
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([this, w] {
                // The writer's number travels as the message kind and the line's index as its
                // value, so the checks below can tell who queued a written line and in which
                // order.
                for (int i = 0; i < kLines; ++i) host.QueueDebugOutput(nullptr, 0, 0, i, w, u"x");
            });
        for (int flushes = 0; flushes < 50; ++flushes) {
            host.FlushDebugOutput();
            std::this_thread::yield();
        }
        // Joined before the count is taken: with no writer left, the last flush brings out just
        // what was still waiting.
        for (std::thread& writer : writers) writer.join();
        const std::size_t beforeLastFlush = sink.lines.size();
        host.FlushDebugOutput();
        // What waited after the writers ended is no more than the limit.
        EXPECT_LE(sink.lines.size() - beforeLastFlush, static_cast<std::size_t>(std::max(100, option)));
        // Starting at -1 lets index 0 pass the strict comparison. Gaps are allowed, since lines
        // may be dropped, but a repeated or earlier index of the same writer fails.
        std::int64_t last[kWriters] = {-1, -1, -1, -1};
        int written[kWriters] = {};
        for (const CWrittenLine& line : sink.lines) {
            ASSERT_GT(line.value, last[line.kind]) << "writer " << line.kind;
            last[line.kind] = line.value;
            ++written[line.kind];
        }
        // The newest line is never the one dropped.
        EXPECT_EQ(sink.lines.back().value, kLines - 1);
        if (option > kWriters * kLines) {
            for (int w = 0; w < kWriters; ++w) EXPECT_EQ(written[w], kLines);
        }
    }
}

// The score packs the position of the match in the low 16 bits and its length above them: 变量
// starts at 2 in 局部变量1 and is 2 units long, so 2 | (2 << 16) = 131074. Case matters: ab is found
// in xAbab at 3, not at 1.
TEST_F(OwnerServicesTest, WithoutAnInputMethodTheDefaultComparatorFindsTheTypedText) {
    CInputMethodComparator* out = nullptr;
    CInputMethodComparator* comparator = host.GetInputMethodComparator(&out);
    ASSERT_NE(comparator, nullptr);
    EXPECT_EQ(out, comparator);
    EXPECT_EQ(Utf8(host.GetInputMethodName()), "无输入法");
    struct Case {
        const char16_t* typed;
        const char16_t* name;
        bool matched;
        int score;
    } cases[] = {
        {u"", u"任何", true, 0},
        {u"", u"", true, 0},
        {u"变量", u"", false, 0},
        {u"变量", u"局部变量1", true, 2 | (2 << 16)},
        {u"ab", u"xAbab", true, 3 | (2 << 16)},
        {u"AB", u"xab", false, 0},
    };
    for (const Case& c : cases) {
        comparator->SetInputText(c.typed);
        // Starts at -1 so that the 0 expected for a miss shows that MatchChar wrote the score.
        int score = -1;
        EXPECT_EQ(comparator->MatchChar(c.name, &score), c.matched) << Utf8(c.name);
        EXPECT_EQ(score, c.score) << Utf8(c.name);
    }
    // The application's comparator survives every release.
    const std::int64_t references = comparator->GetRefCount();
    EXPECT_FALSE(comparator->Release());
    EXPECT_FALSE(comparator->Release());
    EXPECT_EQ(comparator->GetRefCount(), 1);
    EXPECT_EQ(host.GetInputMethodComparator(nullptr), comparator);
    EXPECT_EQ(references, 2);
}

TEST_F(OwnerServicesTest, TheBoundInputMethodGivesTheComparator) {
    Load(true);
    ASSERT_EQ(host.GetInputMethods().size(), 1u);
    // All three options must end at the one loaded method: an empty or unknown id falls back to
    // it.
    for (const char16_t* option : {u"", u"no.such.method.1", u"tovik.plugin.im.cn.pinyin.1"}) {
        GetGlobalSetting().inputMethod.Assign(option);
        EXPECT_EQ(host.GetCurrentInputMethod(), host.GetInputMethods()[0]) << Utf8(option);
        CInputMethodComparator* comparator = host.GetInputMethodComparator(nullptr);
        ASSERT_NE(comparator, nullptr);
        comparator->SetInputText(u"jbbl");  // ju bu bian liang
        int score = 0;
        EXPECT_TRUE(comparator->MatchChar(u"局部变量", &score));
        // Unlike the application's default comparator, this one reports true on release: the
        // caller held its last reference and has to give it back.
        EXPECT_TRUE(comparator->Release());
    }
    EXPECT_NE(Utf8(host.GetInputMethodName()), "无输入法");
}

TEST_F(OwnerServicesTest, CommandLineBuildStartsASecondProcessOnlyForSolutionsInThePluginsFolder) {
    const fs::path record = folder.OsFile("argv.txt");
    const fs::path standIn = ToOsPath(host.Folders().programFile.GetText());
    // The host's program file becomes a script that records its own path and each argument in
    // angle brackets. It writes to a .new file and then renames it, so the wait below cannot meet
    // a half-written record. The stream is a temporary, closed at the end of this statement, so
    // the script is complete before it is started.
    std::ofstream(standIn) << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '<%s>' \"$a\"; done > '"
                           << record.string() << ".new'\nmv '" << record.string() << ".new' '"
                           << record.string() << "'\n";
    fs::permissions(standIn, fs::perms::owner_all);
    const std::u16string plugins(host.Folders().userPluginsFolder.GetText());
    struct Case {
        std::u16string path;
        bool started;
    } cases[] = {
        {u"", false},
        {Stored(folder.OsFile("elsewhere/s.qsln")).GetText(), false},
        {plugins + u"我的|解决方案\\s.qsln", false},
        {plugins + u"Sln\\build 1\\a.qsln", true},
    };
    // An empty path, a solution outside the plug-ins folder and a path holding a | are refused.
    // Only the last row starts a process, so there is one record to wait for.
    for (const Case& c : cases) {
        EXPECT_EQ(host.StartCommandLineBuild(c.path.c_str()) != 0, c.started) << Utf8(c.path.c_str());
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The second process runs on its own, so its record is polled every 20 ms for up to 10
    // seconds.
    while (!fs::exists(record) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadOsFile(record), "<" + standIn.string() + "><@compile_sln:Sya|ohvyq 1|n.dfya>");
}

// The folder takes the file name up to its first dot, here a; cutting at the last dot would leave
// the middle part in the name.
TEST_F(OwnerServicesTest, TheUserFolderOfALibraryEndsAtTheFirstDotOfItsFileName) {
    Load(false);
    WCHAR buffer[kIdePathUnits];
    CComObject* alpha = host.FindPluginById(u"test.plugin.alpha.1");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Utf8(host.GetIdePath(kPathUserPluginData, buffer, alpha)),
              Utf8(host.Folders().userPluginsFolder.GetText()) + "a\\");
}
