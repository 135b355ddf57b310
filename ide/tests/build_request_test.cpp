// The pieces of a build request that need no plug-in: the project base name, the digest of a custom
// command line, the marked intermediate folders and the compile queue between worker threads and the
// idle pass, with FindModulesOfFile racing request swaps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/folder_files.h"
#include "ide/build/build_folder_guard.h"
#include "ide/build/compile_info_object.h"
#include "ide/build/compile_state.h"
#include "ide/packages/md5_text.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Checks the helpers of a build request one by one, then the queue that worker threads and the
// draining thread share. The first tests run tables of names and command lines through free
// functions and try marking and deleting in a scratch folder. The queue tests put in messages, a
// result and a state record, take them out with TakeAll and look at what a second take still
// gives. The module tests hand requests built by MakeRequest to SwapRequest and collect the
// answers in a CNameCollector, the last of them from three threads at once.
std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Collects the names FindModulesOfFile reports.
class CNameCollector : public IModuleNameCallback {
public:
    void OnModuleName(const WCHAR* name) override { names.push_back(Utf8(name)); }
    std::vector<std::string> names;
};

// A request with class-library modules, each holding its files.
CIdeCompileInfoObject* MakeRequest(
    const std::vector<std::pair<std::u16string, std::vector<std::u16string>>>& modules) {
    // The caller gets a raw pointer; the tests pass it straight to SwapRequest and never delete it
    // themselves.
    auto* request = new CIdeCompileInfoObject;
    for (const auto& [name, files] : modules) {
        auto list = std::make_unique<CNamedTextList>();
        list->name.Assign(name.c_str());
        for (const std::u16string& file : files) list->texts.Add(file.c_str());
        request->ModuleLists().push_back(std::move(list));
    }
    return request;
}

}  // namespace

// The cut is made in the last path part alone: "\w.x\p.qprj" gives "p" although its folder has a
// dot. A name that starts with a dot has nothing before it and gives an empty base.
TEST(BuildRequest, ProjectBaseNameIsTheFileNameUpToItsFirstDot) {
    const struct {
        const char16_t* file;
        const char* base;
    } cases[] = {
        {u"\\w\\demo.first.qprj", "demo"},
        {u"\\w\\.hidden.qprj", ""},
        {u"\\w\\demo", "demo"},
        {u"demo.qprj", "demo"},
        {u"\\w.x\\p.qprj", "p"},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8(GetProjectBaseName(c.file).GetText()), c.base) << Utf8(c.file);
}

TEST(BuildRequest, CommandLineDigestHashesLittleEndianUtf16Units) {
    // u"a" goes into the hash as the two bytes 61 00, so hashing the UTF-8 text would give other
    // digests. Empty text gives an empty digest, not the hash of zero bytes.
    const struct {
        const char16_t* text;
        const char* digest;
    } cases[] = {
        {u"a", "4144e195f46de78a3623da7364d04f11"},
        {u"make -j2", "7379bf1e69c2c9455e308f2322edfa8c"},
        {u"编译 x", "6a2e958cf1f119cdfac9d85ae13d77a2"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        CWString digest;
        EXPECT_EQ(Utf8(HashCommandLineText(c.text, digest)), c.digest) << Utf8(c.text);
    }
}

TEST(BuildRequest, OnlyMarkedUnprotectedFoldersAreDeleted) {
    ScratchFolder folder;
    const auto stored = [&](const std::string& name) { return folder.File(name); };
    // The guarded folders are stored with a trailing separator, while the paths asked about below
    // come without one and must still match.
    const CProtectedFolders guard{CWString(stored("user/root/").c_str()), CWString(stored("inst/").c_str()),
                                  CWString(stored("home/").c_str())};
    EXPECT_TRUE(IsProtectedFolder(u"\\", guard));
    EXPECT_TRUE(IsProtectedFolder(u"", guard));
    // Protection reaches upward: "user" holds the guarded "user/root", and the empty name is the
    // scratch folder that holds them all.
    for (const char* name : {"user/root", "user", "inst", "home", ""})
        EXPECT_TRUE(IsProtectedFolder(stored(name).c_str(), guard)) << name;
    // It does not reach downward, so an intermediate folder below the per-user root can still be
    // deleted.
    EXPECT_FALSE(IsProtectedFolder(stored("user/root/_int").c_str(), guard));
    EXPECT_FALSE(IsProtectedFolder(stored("work/_int").c_str(), guard));

    ASSERT_TRUE(CreateMarkedFolder(stored("work/_int/a").c_str()));
    WriteOsFile(folder.OsFile("work/_int/a/x.o"), "x");
    fs::create_directories(folder.OsFile("work/own"));
    WriteOsFile(folder.OsFile("work/own/x.o"), "x");
    EXPECT_TRUE(IsMarkedFolder(stored("work/_int/a").c_str()));
    EXPECT_FALSE(IsMarkedFolder(stored("work/own").c_str()));

    EXPECT_FALSE(DeleteMarkedFolder(stored("work/own").c_str(), true, guard));
    EXPECT_TRUE(fs::exists(folder.OsFile("work/own/x.o")));
    // With true the folder is emptied but stays, and it keeps its mark, so the later call with
    // false is still allowed to remove it whole.
    EXPECT_TRUE(DeleteMarkedFolder(stored("work/_int/a").c_str(), true, guard));
    EXPECT_FALSE(fs::exists(folder.OsFile("work/_int/a/x.o")));
    EXPECT_TRUE(IsMarkedFolder(stored("work/_int/a").c_str()));
    EXPECT_TRUE(DeleteMarkedFolder(stored("work/_int/a").c_str(), false, guard));
    EXPECT_FALSE(fs::exists(folder.OsFile("work/_int/a")));
    // A folder that does not exist counts as deleted.
    EXPECT_TRUE(DeleteMarkedFolder(stored("work/_int/gone").c_str(), false, guard));
    // A marked folder that holds the per-user root is still refused.
    ASSERT_TRUE(CreateMarkedFolder(stored("user/root").c_str()));
    EXPECT_FALSE(DeleteMarkedFolder(stored("user").c_str(), false, guard));
    EXPECT_TRUE(fs::exists(folder.OsFile("user/root")));

    // The comparison ignores case and respects whole path parts: "\w\sx" begins with the text
    // "\w\s" but is a different folder.
    EXPECT_TRUE(IsInsideFolder(u"\\w\\s\\_int\\", u"\\W\\S"));
    EXPECT_FALSE(IsInsideFolder(u"\\w\\sx\\_int\\", u"\\w\\s"));
}

TEST(CompileQueue, TakesMessagesResultAndStateOnce) {
    CCompileQueue queue;
    queue.QueueMessage(nullptr, kOutputError, u"bad", 3, 9, 7);
    queue.QueueMessage(u"a.q", kOutputInfo, nullptr, 0, 0, 0);
    CCompileStateInfo info;
    // The result file is what makes a record count as filled; the values alone do not.
    info.resultFile[0] = u'r';
    info.value1 = 5;
    queue.SetCompileState(kCompileSucceeded, &info);
    {
        CTakenCompileOutput taken;
        queue.TakeAll(taken);
        ASSERT_EQ(taken.messages.size(), 2u);
        EXPECT_EQ(Utf8(taken.messages[0]->document.GetText()), "");
        EXPECT_EQ(Utf8(taken.messages[0]->text.GetText()), "bad");
        EXPECT_EQ(taken.messages[0]->line, 3);
        EXPECT_EQ(taken.messages[0]->element, 7);
        EXPECT_EQ(Utf8(taken.messages[1]->document.GetText()), "a.q");
        EXPECT_EQ(taken.result, kCompileSucceeded);
        EXPECT_EQ(taken.stateInfo.value1, 5);
        EXPECT_FALSE(taken.stateInfo.IsEmpty());
    }
    CTakenCompileOutput again;
    queue.TakeAll(again);
    EXPECT_TRUE(again.messages.empty());
    // Taking the output also sets the result back to running, so a finished build is reported
    // once.
    EXPECT_EQ(again.result, kCompileRunning);
    EXPECT_TRUE(again.stateInfo.IsEmpty());
    // A record without a result file resets the stored one.
    queue.SetCompileState(kCompileFailed, &info);
    CCompileStateInfo empty;
    // This 9 must not come through: with no result file the whole record falls back to its
    // defaults, value1 to 0 and value2 to 1, replacing the filled record set just before.
    empty.value1 = 9;
    queue.SetCompileState(kCompileFailed, &empty);
    queue.TakeAll(again);
    EXPECT_TRUE(again.stateInfo.IsEmpty());
    EXPECT_EQ(again.stateInfo.value1, 0);
    EXPECT_EQ(again.stateInfo.value2, 1);
}

TEST(CompileQueue, WaitForOutputWakesOnWhatWorkersQueueUntilItIsTaken) {
    using namespace std::chrono_literals;
    const struct {
        const char* name;
        std::function<void(CCompileQueue&)> queue;
    } cases[] = {
        {"a message", [](CCompileQueue& q) { q.QueueMessage(u"a.q", kOutputInfo, u"m", 0, 0, 0); }},
        {"the result", [](CCompileQueue& q) { q.SetCompileState(kCompileFailed, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCompileQueue queue;
        EXPECT_FALSE(queue.WaitForOutput(1ms));
        // A worker that queues while the waiter waits wakes it long before the time is up.
        const auto start = std::chrono::steady_clock::now();
        std::thread worker([&] {
            std::this_thread::sleep_for(20ms);
            c.queue(queue);
        });
        // The worker queues after about 20 ms. The wait may last 60 s and the check below allows
        // 30 s, so a wait that merely ran out its time fails even on a slow machine.
        EXPECT_TRUE(queue.WaitForOutput(60s));
        // The thread uses the queue and the case by reference, so it must end before this round's
        // locals go.
        worker.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
        // Output not taken yet answers at once; once taken, the wait times out again.
        EXPECT_TRUE(queue.WaitForOutput(0ms));
        CTakenCompileOutput taken;
        queue.TakeAll(taken);
        EXPECT_FALSE(queue.WaitForOutput(1ms));
    }
}

TEST(CompileQueue, FindModulesOfFileReportsTheRunningRequestsModules) {
    CCompileQueue queue;
    CNameCollector none;
    queue.FindModulesOfFile(u"\\l\\a.q", &none);
    EXPECT_TRUE(none.names.empty());
    queue.SwapRequest(MakeRequest({{u"*ui\\ui.qgrp", {u"\\l\\ui\\A.q", u"\\l\\ui\\b.q"}},
                                   {u"*net\\net.qgrp", {u"\\l\\net\\c.q"}},
                                   {u"*all\\all.qgrp", {u"\\l\\ui\\a.q", u"\\l\\net\\c.q"}}}));
    const struct {
        const char16_t* path;
        std::vector<std::string> names;
    } cases[] = {
        {u"\\L\\UI\\a.Q", {"*ui\\ui.qgrp", "*all\\all.qgrp"}},
        {u"\\l\\net\\c.q", {"*net\\net.qgrp", "*all\\all.qgrp"}},
        {u"\\l\\other.q", {}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        CNameCollector found;
        queue.FindModulesOfFile(c.path, &found);
        EXPECT_EQ(found.names, c.names) << Utf8(c.path);
    }
    queue.SwapRequest(nullptr);
    CNameCollector after;
    queue.FindModulesOfFile(u"\\l\\net\\c.q", &after);
    EXPECT_TRUE(after.names.empty());
}

// Worker threads ask and queue while the user-interface thread swaps requests in and out and drains;
// every answer is either nothing or the whole module list of one request. Each worker asks a fixed
// number of times, so that a drain starved on a loaded machine cannot let the queue grow without end;
// the swaps go on until every worker is done.
TEST(CompileQueue, FindModulesOfFileRacesRequestSwapsCleanly) {
    constexpr int kAsksPerWorker = 20000;
    CCompileQueue queue;
    // Must equal the number of workers started below; each takes one off when done, and the swap
    // loop waits for zero.
    std::atomic<int> running{3};
    std::atomic<int> partial{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&] {
            for (int ask = 0; ask < kAsksPerWorker; ++ask) {
                CNameCollector found;
                queue.FindModulesOfFile(u"\\l\\a.q", &found);
                // Both modules of a swapped-in request hold the file, so a full answer has two
                // names; a single name would mean a request seen half way through a swap.
                if (!found.names.empty() && found.names.size() != 2) ++partial;
                queue.QueueMessage(u"a.q", kOutputInfo, u"m", 0, 0, 0);
            }
            --running;
        });
    // At least 2000 swaps are made, even if the workers finish early.
    for (int i = 0; i < 2000 || running.load() > 0; ++i) {
        // Two requests and then none, in turn, so the workers meet both a replaced request and a
        // removed one.
        queue.SwapRequest(i % 3 == 2 ? nullptr
                                     : MakeRequest({{u"m1", {u"\\l\\a.q"}}, {u"m2", {u"\\l\\A.q"}}}));
        CTakenCompileOutput taken;
        queue.TakeAll(taken);
    }
    for (std::thread& worker : workers) worker.join();
    queue.SwapRequest(nullptr);
    // Workers may have queued messages after the last TakeAll.
    queue.Clear();
    EXPECT_EQ(partial.load(), 0);
}
