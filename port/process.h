// Child processes started from an argument list (never through a shell), their output read through
// pipes without blocking, and a stop that asks first (SIGINT) and forces later (SIGKILL).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The read end of a pipe that carries a child's output.
class CPipeReader {
public:
    explicit CPipeReader(int fd) : m_fd(fd) {}
    ~CPipeReader();
    CPipeReader(const CPipeReader&) = delete;
    CPipeReader& operator=(const CPipeReader&) = delete;

    // Appends the bytes available now, without waiting. At the end of the stream (every writer has
    // closed it) nothing is appended and IsAtEnd becomes true. False when reading failed.
    bool ReadAvailable(std::string& bytes);
    bool IsAtEnd() const { return m_atEnd; }
    int GetFd() const { return m_fd; }

private:
    int m_fd;
    bool m_atEnd = false;
};

struct ProcessStartInfo {
    // UTF-8 arguments; the first names the program: a path (relative ones against the caller's
    // current folder) or a bare name looked up on the caller's PATH.
    std::vector<std::string> argv;
    // "name=value" entries for the child, or null for the caller's environment.
    const std::vector<std::string>* environment = nullptr;
    // The child's working folder (a system path); empty keeps the caller's.
    std::string folder;
    // Pipes for standard output and error; an uncaptured stream goes to /dev/null, and so does input.
    bool captureOutput = false;
    bool captureError = false;
    // A descriptor the child is given as its descriptor 3 (a channel to it); -1 for none.
    int passedFd = -1;
};

// One child process. It runs in a process group of its own, so a stop reaches whatever it started.
class CChildProcess {
public:
    // The exit code reported while the child still runs.
    static constexpr std::uint32_t kStillActive = 259;
    // How long a stop waits after SIGINT before it sends SIGKILL.
    static constexpr std::uint32_t kStopGraceMs = 2000;

    CChildProcess() = default;
    // A child still running is stopped; an ended one is reaped.
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // False with a reason in error (when given) when the program cannot be found or started.
    bool Start(const ProcessStartInfo& info, std::string* error = nullptr);
    // Waits up to ms for the child to end; returns earlier when captured output arrives. True once
    // the child has ended.
    bool WaitForEnd(std::uint32_t ms);
    bool HasEnded();
    // The exit status; 128 + the signal number for a child ended by a signal; kStillActive while it
    // runs.
    std::uint32_t GetExitCode();
    // SIGINT to the child's group, up to graceMs for the child to end, then SIGKILL to the group.
    // Returns at once when the child has already ended.
    void Stop(std::uint32_t graceMs = kStopGraceMs);
    // Lets the child run on alone; it is reaped in the background when it ends.
    void Detach();

    CPipeReader* GetOutputPipe() const { return m_output.get(); }
    CPipeReader* GetErrorPipe() const { return m_error.get(); }
    int GetPid() const { return m_pid; }

private:
    bool CheckEnded();
    void Reap();

    int m_pid = -1;
    int m_pidFd = -1;
    bool m_ended = false;
    bool m_reaped = false;
    std::uint32_t m_exitCode = kStillActive;
    std::unique_ptr<CPipeReader> m_output;
    std::unique_ptr<CPipeReader> m_error;
};

// Starts a program and forgets it (no pipes; the caller's environment and folder).
bool StartDetachedProcess(const std::vector<std::string>& argv, std::string* error = nullptr);

// The id of this process.
int CurrentProcessId();

// This process's environment, as "name=value" entries in their order.
std::vector<std::string> GetProcessEnvironment();

// A pipe for a child's output: ends[0] to read (not blocking), ends[1] for the child; both are closed
// on exec. False (both -1) when the system gives none.
bool MakePipe(int ends[2]);
// Closes a descriptor and sets it to -1; nothing for -1.
void CloseFd(int& fd);

// Whether the path names a regular file this process may execute.
bool IsExecutableFile(const std::string& path);

// Collects the end of a child that runs on, on a thread of its own, so it leaves no zombie.
void ReapInBackground(int pid);

// The program a first argument names, as an absolute path: a path as it is (made absolute against the
// caller's current folder), a bare name looked up on PATH. Empty when there is no such program.
std::string FindProgram(const std::string& name);
