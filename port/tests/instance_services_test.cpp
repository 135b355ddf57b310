// What instances of one program share on a machine: the private runtime folder, file locks that a
// crash releases, named semaphores across processes, and the request channel between instances.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "port/file_lock.h"
#include "port/instance_channel.h"
#include "port/named_semaphore.h"
#include "port/special_folders.h"
#include "tests/support/env_var.h"
#include "tests/support/forked_step.h"
#include "tests/support/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Cuts to whole milliseconds, so a wait of at least 60 ms never reads as 59. The steady clock
// keeps a change of the system time out of the measured span.
long ElapsedMs(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The process id and a random number keep apart runs going on at once, and a new run from the
// names an earlier one left behind: a named semaphore outlives its process until it is removed.
std::string UniqueName(const char* stem) {
    return std::string(stem) + std::to_string(getpid()) + "." + std::to_string(std::random_device{}());
}

}  // namespace

TEST(PrivateRuntimeFolder, IsMadeForThisUserOnly) {
    ScratchFolder folder;
    ScopedEnvVar runtime("XDG_RUNTIME_DIR", folder.OsFile("run").string());
    std::filesystem::create_directories(folder.OsFile("run"));
    const std::string path = GetPrivateRuntimeFolder("prog");
    ASSERT_EQ(path, folder.OsFile("run/prog").string());
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode, leaving the permissions: 0700 is full access
    // for the owner and none for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    chmod(path.c_str(), 0755);  // a folder of this user that others could enter is narrowed
    EXPECT_EQ(GetPrivateRuntimeFolder("prog"), path);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The link leads to an existing folder of this same user, so a check that followed links would
    // accept it. The refusal comes back as an empty path, as it does for a name with a slash and
    // for no name at all.
    std::filesystem::create_directory_symlink(folder.OsFile("run"), folder.OsFile("run/linked"));
    EXPECT_EQ(GetPrivateRuntimeFolder("linked"), "");
    EXPECT_EQ(GetPrivateRuntimeFolder("a/b"), "");
    EXPECT_EQ(GetPrivateRuntimeFolder(""), "");
}

TEST(PrivateRuntimeFolder, FallsBackToAFolderPerUserUnderTemp) {
    ScratchFolder folder;
    ScopedEnvVar temp("TMPDIR", folder.OsFile("").string());
    // A relative value counts as none, which leads to the temp folder. Users may share that one,
    // so the folder's name carries the user id.
    ScopedEnvVar noRuntime("XDG_RUNTIME_DIR", "relative/ignored");
    EXPECT_EQ(GetPrivateRuntimeFolder("prog"),
              (folder.OsFile("") / ("prog-" + std::to_string(geteuid()))).string());
}

TEST(CFileLock, OneHolderAtATimeAndACrashReleasesIt) {
    ScratchFolder folder;
    const std::string path = folder.OsFile("start.lock").string();
    // Both objects live in one process and still shut each other out, so the lock belongs to the
    // opened file and not to the process.
    CFileLock first, second;
    ASSERT_TRUE(first.Open(path));
    ASSERT_TRUE(second.Open(path));
    EXPECT_TRUE(first.TryLock());
    EXPECT_FALSE(second.TryLock());
    const auto start = Clock::now();
    EXPECT_FALSE(second.Lock(60));
    EXPECT_GE(ElapsedMs(start), 60);
    first.Unlock();
    EXPECT_TRUE(second.Lock(60));
    // Closed without an Unlock: the child's TryLock below succeeds only if closing gave the lock
    // up.
    second.Close();

    // A holder that is killed never unlocks; the system does it for it.
    ForkedStep holder(
        [&] {
            // Static, so that no destructor runs when the lambda returns: the child must still
            // hold the lock when the parent tries it.
            static CFileLock held;
            if (!held.Open(path) || !held.TryLock()) _exit(3);
        },
        true);
    CFileLock waiter;
    ASSERT_TRUE(waiter.Open(path));
    EXPECT_FALSE(waiter.TryLock());
    holder.End();
    EXPECT_TRUE(waiter.Lock(2000));
}

TEST(CFileLock, RefusesALinkAndAnEmptyPath) {
    ScratchFolder folder;
    // The link's target does not exist. An open that followed the link could create it, hence the
    // check below that nothing appeared there.
    std::filesystem::create_symlink(folder.OsFile("elsewhere"), folder.OsFile("link.lock"));
    CFileLock lock;
    EXPECT_FALSE(lock.Open(folder.OsFile("link.lock").string()));
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("elsewhere")));
    EXPECT_FALSE(lock.Open(""));
    EXPECT_FALSE(lock.TryLock());
}

TEST(CNamedSemaphore, ReleasesReachWaitersInOtherProcesses) {
    // The slash in the name is deliberate: the system name may have one only at its front, so
    // SystemName has to replace this one.
    const std::string name = UniqueName("QuarrTest/Sem.");
    const std::string system = CNamedSemaphore::SystemName(name.c_str());
    EXPECT_EQ(system.front(), '/');
    EXPECT_EQ(system.find('/', 1), std::string::npos);
    EXPECT_TRUE(system.ends_with("." + std::to_string(geteuid())));

    CNamedSemaphore waiter;
    ASSERT_TRUE(waiter.Open(name.c_str(), 0));
    EXPECT_FALSE(waiter.Wait(30));
    {
        ForkedStep releaser(
            [&] {
                // Asks for a count of 5, but the semaphore exists with 0. One release makes it 1:
                // the parent's first wait takes that, and its second finds 0, where an applied 5
                // would let it through.
                CNamedSemaphore other;
                if (!other.Open(name.c_str(), 5) || !other.Release()) _exit(3);
            },
            false);
    }
    EXPECT_TRUE(waiter.Wait(2000));
    EXPECT_FALSE(waiter.Wait(0));  // the initial count of an existing semaphore is not applied again

    // Once removed, the name makes a new semaphore; the open one still works.
    EXPECT_TRUE(CNamedSemaphore::Remove(name.c_str()));
    CNamedSemaphore fresh;
    ASSERT_TRUE(fresh.Open(name.c_str(), 1));
    EXPECT_TRUE(fresh.Wait(0));
    // Raises the removed semaphore only. The new one went from 1 to 0 with its own wait and must
    // stay there, though both were opened under the same name.
    EXPECT_TRUE(waiter.Release());
    EXPECT_FALSE(fresh.Wait(0));
    EXPECT_TRUE(waiter.Wait(0));
    EXPECT_TRUE(CNamedSemaphore::Remove(name.c_str()));
    EXPECT_FALSE(CNamedSemaphore::Remove(name.c_str()));
    EXPECT_FALSE(fresh.Open("", 0));
}

TEST(CNamedSemaphore, ThePrefixVariableKeepsSemaphoresOfATestRunApart) {
    const std::string name = UniqueName("QuarrTest.Sem.");
    const std::string uid = std::to_string(geteuid());
    EXPECT_EQ(CNamedSemaphore::SystemName(name.c_str()), "/" + name + "." + uid);
    CNamedSemaphore plain;
    ASSERT_TRUE(plain.Open(name.c_str(), 0));
    {
        ScopedEnvVar prefix(kSemaphorePrefixVariable, "Run/7.");
        // The prefix goes between the leading slash and the name, and its own slash becomes an
        // underscore.
        EXPECT_EQ(CNamedSemaphore::SystemName(name.c_str()), "/Run_7." + name + "." + uid);
        CNamedSemaphore prefixed;
        ASSERT_TRUE(prefixed.Open(name.c_str(), 0));
        EXPECT_TRUE(prefixed.Release());
        EXPECT_FALSE(plain.Wait(0));  // the semaphore without the prefix is another one
        EXPECT_TRUE(prefixed.Wait(0));
        // Must run while the prefix is set, since the name is looked up with it. The call after
        // this scope removes the semaphore without the prefix.
        EXPECT_TRUE(CNamedSemaphore::Remove(name.c_str()));
    }
    EXPECT_TRUE(CNamedSemaphore::Remove(name.c_str()));
}

class InstanceChannel : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Initialised from the folder, which therefore has to be declared before it.
    std::string path = folder.OsFile("").string();
};

TEST_F(InstanceChannel, AnswersRequestsOfThisUser) {
    CInstanceChannelServer server;
    ASSERT_TRUE(server.Open(path, "inst-"));
    EXPECT_TRUE(std::filesystem::exists(server.GetPath()));
    EXPECT_TRUE(ListInstances(path, "inst-").empty());  // this process is left out

    std::string seenName;
    std::u16string seenText;
    std::atomic<bool> stop = false;
    std::thread serving([&] {
        while (!stop) {
            server.ServePending([&](const std::string& name, const std::u16string& text) -> std::int64_t {
                seenName = name;
                seenText = text;
                // Negative and wider than 32 bits: cut to its low 32 bits it would arrive as 0.
                return -(std::int64_t{1} << 40);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::int64_t answer = 0;
    const bool sent =
        SendInstanceRequest(path, "inst-", getpid(), "OpenQuarrDevDocument", u"\\文档\\a b.q", 3000, answer);
    // The thread is joined before the result is asserted: a failed ASSERT leaves the test at once,
    // and destroying a thread still joinable ends the process. The join also makes the plain
    // strings written by the handler readable here.
    stop = true;
    serving.join();
    ASSERT_TRUE(sent);
    EXPECT_EQ(answer, -(std::int64_t{1} << 40));
    EXPECT_EQ(seenName, "OpenQuarrDevDocument");
    EXPECT_EQ(seenText, u"\\文档\\a b.q");

    server.Close();
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("inst-" + std::to_string(getpid()) + ".sock")));
}

// A sender that is refused takes the socket for one of an ended process and removes it, so the socket's
// name may not lead to a socket that does not listen yet while the instance opens its channel. A prober
// connects over and over to the name of the channel being opened, each under a prefix of its own.
TEST_F(InstanceChannel, ItsNameLeadsToNoSocketThatRefusesWhileItOpens) {
    constexpr int kChannels = 400;
    const auto prefix = [](int channel) { return "inst" + std::to_string(channel) + "-"; };
    std::vector<sockaddr_un> addresses(kChannels);
    for (int channel = 0; channel < kChannels; ++channel) {
        const std::string name = path + "/" + prefix(channel) + std::to_string(getpid()) + ".sock";
        addresses[channel].sun_family = AF_UNIX;
        // The path must fit the fixed array with its closing zero, hence less than and not equal.
        ASSERT_LT(name.size(), sizeof addresses[channel].sun_path);
        std::memcpy(addresses[channel].sun_path, name.c_str(), name.size() + 1);
    }
    std::atomic<int> opening = 0, refused = 0, reached = 0;
    std::atomic<bool> stop = false;
    std::thread prober([&] {
        while (!stop) {
            // Non-blocking, because nobody serves these channels: once a queue of connections is
            // full, a blocking connect would hang and the prober could not be joined.
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            const sockaddr_un& address = addresses[opening];
            // Other failures count as neither: before the name exists, connect reports a missing
            // file, which is no refusal.
            if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                ++reached;
            else if (errno == ECONNREFUSED)
                ++refused;
            close(fd);
        }
    });
    // The servers stay open until the prober has ended, so that closing one cannot cause a
    // refusal.
    std::vector<CInstanceChannelServer> servers(kChannels);
    for (int channel = 0; channel < kChannels && refused == 0; ++channel) {
        // Set before the opening starts, so that the prober can already be knocking when the name
        // appears.
        opening = channel;
        ASSERT_TRUE(servers[channel].Open(path, prefix(channel)));
    }
    stop = true;
    prober.join();
    EXPECT_EQ(refused, 0);
    // Without one successful connection, the zero refusals would prove nothing.
    EXPECT_GT(reached, 0) << "the prober never met an open channel";
    for (CInstanceChannelServer& server : servers) server.Close();
    EXPECT_TRUE(std::filesystem::is_empty(path)) << "nothing is left behind";
}

TEST_F(InstanceChannel, AnInstanceThatDoesNotAnswerTimesOut) {
    CInstanceChannelServer server;
    // Nothing serves requests until the sender has given up. The listening socket still lets it
    // connect, so it runs into its time limit and not into a refusal.
    ASSERT_TRUE(server.Open(path, "inst-"));
    // A value no one sends, to show that a failed request leaves the answer untouched.
    std::int64_t answer = 7;
    const auto start = Clock::now();
    EXPECT_FALSE(SendInstanceRequest(path, "inst-", getpid(), "GetQuarrDevSerialNumber", u"", 150, answer));
    EXPECT_GE(ElapsedMs(start), 140);
    EXPECT_LT(ElapsedMs(start), 2000);
    EXPECT_EQ(answer, 7);
    // When the request is served at last its sender has gone: no answer is delivered.
    EXPECT_EQ(server.ServePending([](const std::string&, const std::u16string&) { return 1; }, 50), 0);
}

TEST_F(InstanceChannel, SocketsOfEndedInstancesAreRemovedAndGarbageIsDropped) {
    // A socket whose process is gone: bound, then left behind without a listener.
    const std::string stale = folder.OsFile("inst-99999999.sock").string();
    // Bound but never listening, and closing it leaves its file behind, so a connect is refused as
    // for an ended process.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    std::ofstream(folder.OsFile("inst-notapid.sock")) << "x";
    // The listing goes by file names alone: the dead instance is still in it, and only the name
    // without a process number is left out. The failed request below is what removes the socket.
    EXPECT_EQ(ListInstances(path, "inst-"), std::vector<int>{99999999});
    std::int64_t answer = 0;
    EXPECT_FALSE(SendInstanceRequest(path, "inst-", 99999999, "GetQuarrDevSerialNumber", u"", 500, answer));
    EXPECT_FALSE(std::filesystem::exists(stale));

    CInstanceChannelServer server;
    ASSERT_TRUE(server.Open(path, "inst-"));
    int peer = socket(AF_UNIX, SOCK_STREAM, 0);
    std::strcpy(address.sun_path, server.GetPath().c_str());
    ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const char garbage[] = "QDI1\xff\xff\xff\xff";
    // Sends eight bytes, without the literal's closing zero. The peer stays open while the server
    // looks, so the request is not dropped because its sender left.
    ASSERT_EQ(write(peer, garbage, 8), 8);
    int calls = 0;
    EXPECT_EQ(server.ServePending([&](const std::string&, const std::u16string&) { return ++calls; }, 200),
              0);
    EXPECT_EQ(calls, 0);
    close(peer);
}
