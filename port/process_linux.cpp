// Child processes over posix_spawn, pidfd and non-blocking pipes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "port/exec_list_linux.h"
#include "port/process.h"

// Starts child processes, reads their output pipes and follows them until they are reaped. Start
// finds the program, sets up pipes and spawn attributes, and keeps the pid, a pidfd and the read
// ends. CheckEnded notices the end without reaping; WaitForEnd, GetExitCode and Stop build on it.
// Reap and Detach set m_reaped, after which Stop and the destructor leave the pid alone.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string CurrentFolder() {
    std::string folder(4096, '\0');
    if (!getcwd(folder.data(), folder.size())) return "/";
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

int OpenPidFd(int pid) {
#ifdef SYS_pidfd_open
    // Also gives -1 when the kernel lacks the call; waiting then falls back to looking at short
    // intervals.
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    return -1;
#endif
}

// To the child's group and to the child itself, in case it left the group.
void SignalChild(int pid, int signal) {
    kill(-pid, signal);
    kill(pid, signal);
}

// Owns what posix_spawn needs and frees it on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// The child starts with default signal handling and nothing blocked, in a process group of its own.
void SetChildAttributes(posix_spawnattr_t& attributes) {
    sigset_t all;
    sigfillset(&all);
    // The action of SIGKILL and SIGSTOP cannot be changed, so they stay out of the set.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 makes the child the leader of a new group whose id is its own pid; SignalChild
    // relies on this when it signals -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
}

}  // namespace

CPipeReader::~CPipeReader() {
    if (m_fd >= 0) close(m_fd);
}

bool CPipeReader::ReadAvailable(std::string& bytes) {
    if (m_atEnd) return true;
    char buffer[4096];
    // Drains the pipe: the read end does not block, so an empty pipe gives EAGAIN instead of a
    // wait. Bytes already appended stay, whichever way the loop ends.
    for (;;) {
        ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            m_atEnd = true;
            return true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

bool MakePipe(int ends[2]) {
    // Closing on exec keeps other children from inheriting the write end, which would hold back
    // the end of the stream.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        ends[0] = ends[1] = -1;
        return false;
    }
    // Only the read end is changed; the child's writes still block when the pipe is full, as
    // programs expect.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return true;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    // The regular-file test is needed because a searchable folder passes X_OK too.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

void ReapInBackground(int pid) {
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

int CurrentProcessId() { return static_cast<int>(getpid()); }

std::vector<std::string> GetProcessEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
    return entries;
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) {
        std::string path = name[0] == '/' ? name : CurrentFolder() + "/" + name;
        return IsExecutableFile(path) ? path : std::string();
    }
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    // An empty entry means the current folder. The <= lets a trailing ':' count as one: for
    // "/bin:" the second round starts at 5, the length, and yields an empty folder.
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty() || folder[0] != '/')
            folder = CurrentFolder() + (folder.empty() ? "" : "/" + folder);
        std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

CChildProcess::~CChildProcess() {
    if (m_pid < 0 || m_reaped) return;
    // Stop returns only once the child has ended, so Reap has nothing left to wait for.
    if (!CheckEnded()) Stop();
    Reap();
}

bool CChildProcess::Start(const ProcessStartInfo& info, std::string* error) {
    // m_pid is not reset when a child ends, so an object serves for one started child; a failed
    // start may be repeated.
    if (m_pid >= 0 || info.argv.empty()) {
        SetError(error, m_pid >= 0 ? "the process object is in use" : "no program given");
        return false;
    }
    std::string program = FindProgram(info.argv[0]);
    if (program.empty()) {
        SetError(error, "program not found: " + info.argv[0]);
        return false;
    }
    int outEnds[2] = {-1, -1};
    int errEnds[2] = {-1, -1};
    if ((info.captureOutput && !MakePipe(outEnds)) || (info.captureError && !MakePipe(errEnds))) {
        SetError(error, std::string("cannot create a pipe: ") + std::strerror(errno));
        CloseFd(outEnds[0]), CloseFd(outEnds[1]), CloseFd(errEnds[0]), CloseFd(errEnds[1]);
        return false;
    }
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 stay open across exec, while the pipe's own descriptors close.
    if (info.captureOutput)
        posix_spawn_file_actions_adddup2(&setup.actions, outEnds[1], 1);
    else
        posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    if (info.captureError)
        posix_spawn_file_actions_adddup2(&setup.actions, errEnds[1], 2);
    else
        posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // Comes after the pipe ends are copied, since one of them may itself be descriptor 3, which
    // this replaces.
    if (info.passedFd >= 0) posix_spawn_file_actions_adddup2(&setup.actions, info.passedFd, 3);
    // FindProgram has already made the program path absolute, so changing the folder does not
    // change which file runs.
    if (!info.folder.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, info.folder.c_str());
    SetChildAttributes(setup.attributes);
    std::vector<char*> argv = PointerList(info.argv);
    std::vector<char*> envp;
    if (info.environment) envp = PointerList(*info.environment);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                         info.environment ? envp.data() : environ);
    // The parent must drop its write ends, or the readers would never see the end of the stream.
    CloseFd(outEnds[1]);
    CloseFd(errEnds[1]);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        SetError(error, "cannot start " + program + ": " + std::strerror(rc));
        CloseFd(outEnds[0]), CloseFd(errEnds[0]);
        return false;
    }
    m_pid = pid;
    m_pidFd = OpenPidFd(pid);
    if (outEnds[0] >= 0) m_output = std::make_unique<CPipeReader>(outEnds[0]);
    if (errEnds[0] >= 0) m_error = std::make_unique<CPipeReader>(errEnds[0]);
    return true;
}

bool CChildProcess::CheckEnded() {
    // Once the end is known it is not asked for again, as the pid may be gone after Reap.
    if (m_ended || m_pid < 0) return m_ended;
    siginfo_t info;
    // With WNOHANG, waitid also returns 0 while the child runs; the zeroed si_pid then tells that
    // case apart.
    std::memset(&info, 0, sizeof info);
    // WNOWAIT keeps the ended child as a zombie, so its process group cannot be reused before Reap.
    if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != m_pid)
        return false;
    m_ended = true;
    // An exit with status 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    m_exitCode = info.si_code == CLD_EXITED ? static_cast<std::uint32_t>(info.si_status)
                                            : 128u + static_cast<std::uint32_t>(info.si_status);
    return true;
}

bool CChildProcess::HasEnded() { return CheckEnded(); }

bool CChildProcess::WaitForEnd(std::uint32_t ms) {
    // An object that has started no child counts as ended here.
    if (CheckEnded() || m_pid < 0) return true;
    pollfd fds[3];
    nfds_t count = 0;
    // A pipe at its end always polls as ready and would turn a waiting caller's loop into a busy
    // one, so it is left out.
    for (const std::unique_ptr<CPipeReader>* pipe : {&m_output, &m_error})
        if (*pipe && !(*pipe)->IsAtEnd()) fds[count++] = pollfd{(*pipe)->GetFd(), POLLIN, 0};
    if (m_pidFd >= 0) {
        fds[count++] = pollfd{m_pidFd, POLLIN, 0};
        poll(fds, count, static_cast<int>(ms));
        // Output also wakes the poll, so false can mean that bytes are waiting and not that the
        // time ran out. A caller that captures output should read it between calls.
        return CheckEnded();
    }
    // Without a pidfd the end is noticed by looking every 10 ms.
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // With 25 ms left the waits are about 10, 10 and 5 ms.
        int slice = static_cast<int>(left < 10 ? (left < 0 ? 0 : left) : 10);
        if (poll(fds, count, slice) > 0 || CheckEnded() || left <= 0) return CheckEnded();
    }
}

std::uint32_t CChildProcess::GetExitCode() {
    CheckEnded();
    return m_exitCode;
}

void CChildProcess::Stop(std::uint32_t graceMs) {
    if (m_pid < 0 || m_reaped || CheckEnded()) return;
    SignalChild(m_pid, SIGINT);
    auto deadline = Clock::now() + std::chrono::milliseconds(graceMs);
    while (!CheckEnded() && Clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (m_pidFd >= 0) {
            pollfd fd{m_pidFd, POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 10 ? left : 10));
        }
    }
    // The group goes as a whole, also what the child left running; its zombie still holds the group id.
    SignalChild(m_pid, SIGKILL);
    // The kill is waited out without a time limit, so the exit code is known when Stop returns.
    if (!m_ended) {
        pollfd fd{m_pidFd, POLLIN, 0};
        while (!CheckEnded()) {
            if (m_pidFd >= 0)
                poll(&fd, 1, 100);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

void CChildProcess::Reap() {
    if (m_pid < 0 || m_reaped) return;
    // This frees the pid and the group id for reuse; neither may be signalled afterwards.
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
    CloseFd(m_pidFd);
}

void CChildProcess::Detach() {
    if (m_pid < 0 || m_reaped) return;
    if (CheckEnded())
        Reap();
    else
        ReapInBackground(m_pid);
    // Set even while the background thread still waits: that thread now owns the reaping, and the
    // destructor must not stop the child.
    m_reaped = true;
    CloseFd(m_pidFd);
}

bool StartDetachedProcess(const std::vector<std::string>& argv, std::string* error) {
    CChildProcess child;
    ProcessStartInfo info;
    info.argv = argv;
    if (!child.Start(info, error)) return false;
    // Without this the destructor would stop the program on return.
    child.Detach();
    return true;
}
