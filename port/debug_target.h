// A program run under a debugger: started stopped under trace, its stops and its end waited for with a
// time-out, continued with or without the signal it stopped with, detached or killed. Only the started
// process is traced, never the processes it starts in turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DebugStartInfo {
    // UTF-8 arguments; the first is the program file itself (a path, not looked up on PATH; a relative
    // one is taken against the working folder).
    std::vector<std::string> argv;
    // "name=value" entries: the program's whole environment.
    std::vector<std::string> environment;
    // The program's working folder (a system path); empty keeps the caller's.
    std::string folder;
    // What the program's standard output and error are written to; -1 gives /dev/null. Standard input
    // is always /dev/null.
    int outputFd = -1;
    int errorFd = -1;
    // Descriptors the program keeps open under their own numbers (every other one is closed for it).
    std::vector<int> inheritedFds;
};

enum class DebugEventKind {
    kNone,     // nothing happened in the time given
    kStopped,  // the program stopped before a signal reached it: signal
    kExited,   // the program ended by itself: exitCode
    kKilled,   // a signal ended the program: signal
    kFailed,   // the program cannot be waited for (it was never started, or has ended already)
};

struct DebugEvent {
    DebugEventKind kind = DebugEventKind::kNone;
    int signal = 0;
    int exitCode = 0;
};

// What the system tells of the signal a program is stopped with.
struct DebugSignalInfo {
    int signal = 0;
    int code = 0;  // the signal's reason (si_code), e.g. FPE_INTDIV
    std::uintptr_t address = 0;
};

// What a signal that ends a program stands for.
enum class DebugFault {
    kOther,                  // no fault: a signal sent to the program
    kAccessViolation,        // SIGSEGV
    kMisalignment,           // SIGBUS
    kIllegalInstruction,     // SIGILL
    kPrivilegedInstruction,  // SIGILL for a privileged opcode or register
    kIntDivideByZero,        // SIGFPE by its reason from here on
    kIntOverflow,
    kFloatDivideByZero,
    kFloatOverflow,
    kFloatUnderflow,
    kFloatInexact,
    kFloatInvalid,
    kFloatOther,
};
// The fault of a signal with the reason the system gave (si_code; 0 when not known).
DebugFault ClassifyFault(int signal, int code);
// A trap (a breakpoint instruction, an exec under trace): the debugger steps over it.
bool IsTrapSignal(int signal);
// The signal Kill sends.
bool IsKillSignal(int signal);

// Start, WaitForEvent, Continue, GetSignalInfo and Detach belong to one thread, the one that called
// Start (the system lets only that thread control the traced program); Kill may come from any thread.
class IDebugTarget {
public:
    virtual ~IDebugTarget() = default;

    // Starts the program; on success it is stopped before its first instruction and Continue lets it
    // run. False with a reason in error (when given) when it cannot be started.
    virtual bool Start(const DebugStartInfo& info, std::string* error) = 0;
    // Waits up to ms for the program's next event. Returns kNone when the time has passed, or earlier
    // when one of wakeFds has something to read.
    virtual DebugEvent WaitForEvent(std::uint32_t ms, const std::vector<int>& wakeFds) = 0;
    // Resumes a stopped program; with passSignal it receives the signal it stopped with, otherwise
    // that signal is dropped.
    virtual bool Continue(bool passSignal) = 0;
    // The details of the signal a stopped program stopped with.
    virtual bool GetSignalInfo(DebugSignalInfo& info) = 0;
    // Lets a stopped program run on untraced (with the signal it stopped with when passSignal). Its end
    // is still collected, by WaitForEvent or in the background once the target is gone.
    virtual bool Detach(bool passSignal) = 0;
    // Ends the program with SIGKILL; its end arrives as a kKilled event. Nothing once it has ended.
    virtual void Kill() = 0;
    virtual int GetProcessId() const = 0;
};

// The target over ptrace. Destroying it kills a traced program that still runs and collects its end.
std::unique_ptr<IDebugTarget> CreateProcessDebugTarget();
