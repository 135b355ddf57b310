// Requests between IDE instances: asking the other running instances which one has a solution open.
#include "ide/shell/instance_link.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "port/instance_channel.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/registered_messages.h"

namespace {

// Another instance in a child process that answers "IsQuarrDevSolutionOpened" for one solution path.
class COtherInstance {
public:
    // The pipe makes the parent wait until the child is ready to answer. The child writes its byte
    // after Open has succeeded, and the parent's read at the end of the constructor waits for it,
    // so a test that has built this object can ask at once.
    COtherInstance(const std::string& folder, const std::u16string& openSolution) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            CInstanceChannelServer server;
            // The child is a forked copy of the test process, so it leaves by _exit and skips the
            // exit handlers it inherited.
            if (!server.Open(folder, kInstanceSocketPrefix)) _exit(2);
            char byte = 1;
            (void)!write(ready[1], &byte, 1);
            for (;;) {
                // The comparison is exact text, so a relative path gets a 1 only when the asking
                // side has made it absolute first.
                server.ServePending([&](const std::string& name, const std::u16string& text) -> std::int64_t {
                    return name == "IsQuarrDevSolutionOpened" && text == openSolution ? 1 : 0;
                });
                usleep(2000);
            }
        }
        char byte;
        (void)!read(ready[0], &byte, 1);
        close(ready[0]);
        close(ready[1]);
    }
    ~COtherInstance() {
        // After a failed pipe or fork the value is still -1, and kill with -1 would signal all
        // processes this user may signal.
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    int GetPid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

}  // namespace

TEST(InstanceLink, FindsTheOtherInstanceThatHasTheSolutionOpen) {
    ScratchFolder folder;
    const std::string instances = folder.OsFile("run").string();
    std::filesystem::create_directories(instances);
    ASSERT_EQ(std::u16string(kIsSolutionOpenedMessageName), u"IsQuarrDevSolutionOpened");
    EXPECT_EQ(FindInstanceWithSolution(instances, u"\\srv\\s\\a.qsln", u"\\"), 0);  // nobody runs

    // This process listens too but is never asked: it would not answer while it asks.
    CInstanceChannelServer self;
    ASSERT_TRUE(self.Open(instances, kInstanceSocketPrefix));
    COtherInstance other(instances, u"\\srv\\s\\a.qsln");
    ASSERT_GT(other.GetPid(), 0);
    // Example: "..\s\.\a.qsln" against "\srv\t\" goes up to "\srv\", then down to "\srv\s\a.qsln",
    // the path the child holds.
    const struct {
        const WCHAR* path;
        const WCHAR* currentFolder;
        int expected;
    } cases[] = {
        {u"\\srv\\s\\a.qsln", u"\\", other.GetPid()},
        {u"s\\a.qsln", u"\\srv\\", other.GetPid()},  // relative: against the current folder
        {u"..\\s\\.\\a.qsln", u"\\srv\\t\\", other.GetPid()},
        {u"\\srv\\s\\b.qsln", u"\\", 0},
        {u"", u"\\", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindInstanceWithSolution(instances, c.path, c.currentFolder), c.expected)
            << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
    // The child still has the solution open here, so the 0 comes from the empty folder name.
    EXPECT_EQ(FindInstanceWithSolution("", u"\\srv\\s\\a.qsln", u"\\"), 0);
}
