// The debug target over ptrace: fork, PTRACE_TRACEME and execve in the child; events by waitpid,
// looked for every few milliseconds while the caller's descriptors are watched.
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "port/debug_target.h"
#include "port/exec_list_linux.h"
#include "port/process.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks for a new event of the program.
constexpr int kEventPollMs = 10;

// What the child reports through its report pipe when it cannot run the program.
struct StartFailure {
    int step;  // 0 the working folder, 1 the program
    int error;
};

// Puts fd on target, or /dev/null there when fd is -1.
void PlaceFd(int fd, int target) {
    if (fd < 0) {
        fd = open("/dev/null", O_RDWR);
        if (fd < 0) return;
    }
    if (fd != target) dup2(fd, target);
}

// The child between fork and execve: only async-signal-safe calls. Signals start at their defaults
// and unblocked, every descriptor but the standard ones and the inherited ones is closed on exec.
[[noreturn]] void RunChild(const DebugStartInfo& info, char* const* argv, char* const* envp, int report) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) sigaction(s, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    PlaceFd(-1, 0);
    PlaceFd(info.outputFd, 1);
    PlaceFd(info.errorFd, 2);
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    for (int fd : info.inheritedFds) fcntl(fd, F_SETFD, 0);
    StartFailure failure{0, 0};
    if (info.folder.empty() || chdir(info.folder.c_str()) == 0) {
        failure.step = 1;
        execve(argv[0], argv, envp);
    }
    failure.error = errno;
    (void)!write(report, &failure, sizeof failure);
    _exit(127);
}

class ProcessDebugTarget : public IDebugTarget {
public:
    ~ProcessDebugTarget() override;
    bool Start(const DebugStartInfo& info, std::string* error) override;
    DebugEvent WaitForEvent(std::uint32_t ms, const std::vector<int>& wakeFds) override;
    bool Continue(bool passSignal) override;
    bool GetSignalInfo(DebugSignalInfo& info) override;
    bool Detach(bool passSignal) override;
    void Kill() override;
    int GetProcessId() const override;

private:
    // The program's next event without waiting; kNone when there is none yet.
    DebugEvent TakeEvent();
    // Blocks until the program's next event.
    DebugEvent WaitForNextEvent();

    // Guards the process id against Kill: once the program's end has been collected, its id may belong
    // to another process, so a kill must not send to it.
    mutable std::mutex m_mutex;
    int m_pid = -1;
    bool m_ended = false;
    bool m_detached = false;
    int m_stopSignal = 0;  // the signal of the current stop; 0 while the program runs
};

ProcessDebugTarget::~ProcessDebugTarget() {
    if (m_pid < 0 || m_ended) return;
    if (m_detached) {
        ReapInBackground(m_pid);
        return;
    }
    Kill();
    while (WaitForNextEvent().kind == DebugEventKind::kStopped) {
    }
}

bool ProcessDebugTarget::Start(const DebugStartInfo& info, std::string* error) {
    if (m_pid >= 0 || info.argv.empty()) {
        SetError(error, m_pid >= 0 ? "the target is in use" : "no program given");
        return false;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        SetError(error, std::string("cannot create a pipe: ") + std::strerror(errno));
        return false;
    }
    std::vector<char*> argv = PointerList(info.argv);
    std::vector<char*> envp = PointerList(info.environment);
    const pid_t pid = fork();
    if (pid == 0) RunChild(info, argv.data(), envp.data(), report[1]);
    close(report[1]);
    if (pid < 0) {
        SetError(error, std::string("cannot start a process: ") + std::strerror(errno));
        close(report[0]);
        return false;
    }
    StartFailure failure{};
    ssize_t n;
    while ((n = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pid = pid;
    }
    // The child stops at its execve, or ends when it could not get there.
    const DebugEvent first = WaitForNextEvent();
    if (n == static_cast<ssize_t>(sizeof failure) || first.kind != DebugEventKind::kStopped) {
        if (first.kind == DebugEventKind::kStopped) Kill(), WaitForNextEvent();
        const std::string what = failure.step == 0 ? "cannot enter the folder " + info.folder
                                                   : "cannot start " + info.argv[0];
        SetError(error, what + ": " + std::strerror(failure.error ? failure.error : ECHILD));
        return false;
    }
    // The program goes when its debugger goes.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_EXITKILL));
    return true;
}

DebugEvent ProcessDebugTarget::TakeEvent() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid < 0 || m_ended) return {DebugEventKind::kFailed};
    int status = 0;
    const pid_t got = waitpid(m_pid, &status, WNOHANG | __WALL);
    if (got == 0 || (got < 0 && errno == EINTR)) return {};
    if (got < 0) {
        m_ended = true;
        return {DebugEventKind::kFailed};
    }
    if (WIFSTOPPED(status)) {
        m_stopSignal = WSTOPSIG(status);
        return {DebugEventKind::kStopped, m_stopSignal};
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) return {};
    m_ended = true;
    m_stopSignal = 0;
    if (WIFEXITED(status)) return {DebugEventKind::kExited, 0, WEXITSTATUS(status)};
    return {DebugEventKind::kKilled, WTERMSIG(status)};
}

DebugEvent ProcessDebugTarget::WaitForNextEvent() {
    for (;;) {
        const DebugEvent event = TakeEvent();
        if (event.kind != DebugEventKind::kNone) return event;
        poll(nullptr, 0, kEventPollMs);
    }
}

DebugEvent ProcessDebugTarget::WaitForEvent(std::uint32_t ms, const std::vector<int>& wakeFds) {
    std::vector<pollfd> fds;
    for (int fd : wakeFds) fds.push_back(pollfd{fd, POLLIN, 0});
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const DebugEvent event = TakeEvent();
        if (event.kind != DebugEventKind::kNone) return event;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return {};
        const int slice = static_cast<int>(std::min<std::int64_t>(left, kEventPollMs));
        if (poll(fds.data(), fds.size(), slice) > 0) return {};
    }
}

bool ProcessDebugTarget::Continue(bool passSignal) {
    if (m_pid < 0 || m_ended || m_detached) return false;
    const long signal = passSignal ? m_stopSignal : 0;
    m_stopSignal = 0;
    return ptrace(PTRACE_CONT, m_pid, nullptr, reinterpret_cast<void*>(signal)) == 0;
}

bool ProcessDebugTarget::GetSignalInfo(DebugSignalInfo& info) {
    siginfo_t details{};
    if (m_pid < 0 || m_ended || m_detached || ptrace(PTRACE_GETSIGINFO, m_pid, nullptr, &details) != 0)
        return false;
    info.signal = details.si_signo;
    info.code = details.si_code;
    info.address = reinterpret_cast<std::uintptr_t>(details.si_addr);
    return true;
}

bool ProcessDebugTarget::Detach(bool passSignal) {
    if (m_pid < 0 || m_ended || m_detached) return false;
    const long signal = passSignal ? m_stopSignal : 0;
    if (ptrace(PTRACE_DETACH, m_pid, nullptr, reinterpret_cast<void*>(signal)) != 0) return false;
    m_detached = true;
    m_stopSignal = 0;
    return true;
}

void ProcessDebugTarget::Kill() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid >= 0 && !m_ended) kill(m_pid, SIGKILL);
}

int ProcessDebugTarget::GetProcessId() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pid;
}

}  // namespace

DebugFault ClassifyFault(int signal, int code) {
    static constexpr struct {
        int code;
        DebugFault fault;
    } kArithmeticFaults[] = {
        {FPE_INTDIV, DebugFault::kIntDivideByZero}, {FPE_INTOVF, DebugFault::kIntOverflow},
        {FPE_FLTDIV, DebugFault::kFloatDivideByZero}, {FPE_FLTOVF, DebugFault::kFloatOverflow},
        {FPE_FLTUND, DebugFault::kFloatUnderflow}, {FPE_FLTRES, DebugFault::kFloatInexact},
        {FPE_FLTINV, DebugFault::kFloatInvalid},
    };
    switch (signal) {
        case SIGSEGV:
            return DebugFault::kAccessViolation;
        case SIGBUS:
            return DebugFault::kMisalignment;
        case SIGILL:
            return code == ILL_PRVOPC || code == ILL_PRVREG ? DebugFault::kPrivilegedInstruction
                                                             : DebugFault::kIllegalInstruction;
        case SIGFPE:
            for (const auto& row : kArithmeticFaults)
                if (row.code == code) return row.fault;
            return DebugFault::kFloatOther;
    }
    return DebugFault::kOther;
}

bool IsTrapSignal(int signal) { return signal == SIGTRAP; }

bool IsKillSignal(int signal) { return signal == SIGKILL; }

std::unique_ptr<IDebugTarget> CreateProcessDebugTarget() { return std::make_unique<ProcessDebugTarget>(); }
