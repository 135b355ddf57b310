// CPSDebugger: the server plug-in's debugger. It has no breakpoints, stepping or values: it runs the
// built server program (or the command line the user gave) under trace on a thread of its own and
// turns what the program does into debug output: the lines it writes to its debug channel that begin
// with "* ", its console output, a fatal signal with its description, and its exit code.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/wstring.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "port/debug_target.h"
#include "system/m_thread.h"

// The environment variable that names the descriptor of the program's debug channel.
inline constexpr char kDebugChannelVariable[] = "QUARR_DEBUG_FD";

class CPSDebugger : public IComServerProjectDebugger {
public:
    // The debug states: 2 means the run has ended and the plug-in's idle tick must call StopDebug.
    static constexpr int kStateIdle = 0;
    static constexpr int kStateStarting = 1;
    static constexpr int kStateEnded = 2;
    static constexpr int kStateRunning = 3;

    CPSDebugger() = default;
    ~CPSDebugger();
    CPSDebugger(const CPSDebugger&) = delete;
    CPSDebugger& operator=(const CPSDebugger&) = delete;

    // Where the refusals of StartDebug and the starting line go (the IDE's debug pane).
    void SetOwner(IComPluginOwner* owner) { m_owner = owner; }

    BOOL ContinueDebug(CComObject* document) override { return 0; }
    int GetDebugState() override { return m_state.load(); }
    // runValue1 is the build's CCompileStateInfo: its result file is the program, its second text the
    // debug command line, its third the working folder. 1 when the run was started, 0 after a refusal.
    BOOL StartDebug(CProjectCompileInfoObject* request, INT_PTR runValue1, INT_PTR runValue2) override;
    BOOL IsStoppedAtBreak() override { return 0; }
    IDebugCallBack* GetDebugCallBack() override { return m_callback; }
    void SetDebugCallBack(IDebugCallBack* callback) override { m_callback = callback; }
    // Kills a program that still runs, waits for the debug loop to end and goes back to idle. Safe
    // when nothing runs.
    BOOL StopDebug() override;

private:
    // The thread body.
    static void DebugLoop(void* data, const std::atomic<std::intptr_t>* stopRequested, CMEvent* stopEvent);
    void RunProgram(const std::atomic<std::intptr_t>& stopRequested);
    // The checks of StartDebug; the command line is made here. False after a refusal on the pane.
    bool TakeStartRecord(const CCompileStateInfo* record);
    // The program's folder when no working folder was given; empty when the file names none.
    void ResolveWorkingFolder(CWString& folder) const;
    bool MakeStartInfo(DebugStartInfo& info, int debugFd, int consoleFd) const;
    // Applies the debug-line rule: a line that begins (after its leading blanks) with "* " is shown
    // without the marker.
    void ShowDebugLine(std::u16string_view line);
    void ShowConsoleLine(std::u16string_view line);
    // The end of the program: the signal's description, then the exit line.
    void ShowEnd(const DebugEvent& end, const DebugSignalInfo& lastSignal);

    void Output(int kind, const WCHAR* text);
    template <typename... A>
    void OutputMessage(int kind, int id, const A&... args);
    template <typename... A>
    void OutputToPane(int kind, int id, const A&... args);

    IDebugCallBack* m_callback = nullptr;
    IComPluginOwner* m_owner = nullptr;
    CWString m_programFile;
    CWString m_workingFolder;
    CWString m_commandLine;
    std::atomic<int> m_state{kStateIdle};
    std::atomic<bool> m_stopAsked{false};  // StopDebug killed the program
    // The traced program: made by StartDebug, started and watched by the loop, killed by StopDebug and
    // let go once the loop has ended.
    std::unique_ptr<IDebugTarget> m_target;
    std::int64_t m_consoleUnits = 0;     // console output shown in this run
    std::int64_t m_consoleLeftOut = 0;  // and left out beyond the limit
    CMThread m_thread;  // declared last: it stops before the members its body uses go
};
