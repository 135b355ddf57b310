// The server program under the debugger: the start checks, the debug loop on its own thread, the
// program's output and end as debug lines, and the stop.
#include "platforms/server/ps_debugger.h"

#include <string>
#include <vector>

#include "base/folder_files.h"
#include "platforms/server/debuggee_output_pipe.h"
#include "platforms/server/debuggee_signal_table.h"
#include "platforms/server/server_message_table.h"
#include "port/command_line.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"

namespace {

// How long one wait of the loop lasts at most.
constexpr std::uint32_t kLoopWaitMs = 100;
// The console output shown of one run, in bytes of text as the output pane keeps it.
constexpr std::int64_t kConsoleKeepBytes = kPipeOutputKeepLimit;

// A path whose status cannot be read counts as no folder, so TakeStartRecord refuses a missing
// path and a plain file with the same message.
bool IsFolder(const WCHAR* path) {
    FileStatus status;
    return GetTargetStatus(ToOsPath(path), status) && status.kind == FileKind::Folder;
}

std::string ToUtf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// Both loops of RunProgram end on these three kinds. A failed event ends the run too, but ShowEnd
// has no exit line for it.
bool HasEnded(const DebugEvent& event) {
    return event.kind == DebugEventKind::kExited || event.kind == DebugEventKind::kKilled ||
           event.kind == DebugEventKind::kFailed;
}

}  // namespace

CPSDebugger::~CPSDebugger() { StopDebug(); }

// A run left from before is ended first, because the loop of that run uses the same members. The
// checks come before the state changes, so a refusal does not show up as a starting run.
BOOL CPSDebugger::StartDebug(CProjectCompileInfoObject*, INT_PTR runValue1, INT_PTR) {
    StopDebug();
    if (!TakeStartRecord(reinterpret_cast<const CCompileStateInfo*>(runValue1))) return 0;
    m_state.store(kStateStarting);
    OutputToPane(kOutputInfo, kPsMsgStartingDebuggee);
    // This must follow the StopDebug above, which sets the flag whenever a target exists. Left
    // set, it would hide a kill signal that ends the new program from elsewhere.
    m_stopAsked.store(false);
    // The target is made before the thread starts, so that StopDebug can reach it without waiting
    // for the loop to get going.
    m_target = CreateProcessDebugTarget();
    if (!m_thread.Start(&CPSDebugger::DebugLoop, this)) {
        // Without its thread the run is over before it began; the idle tick finishes it.
        OutputMessage(kOutputError, kPsMsgDebuggeeNotStarted);
        m_state.store(kStateEnded);
    }
    return 1;
}

// The order matters: the flag is set before the kill, so that the loop sees it when the kill
// signal arrives, and the target is released only after the thread has ended, since the loop uses
// it without a lock. If the thread does not report its end, 0 is returned and the members stay as
// they are.
BOOL CPSDebugger::StopDebug() {
    if (m_target) {
        m_stopAsked.store(true);
        m_target->Kill();
    }
    if (m_thread.Stop() != CMThread::kStopped) return 0;
    m_target.reset();
    m_programFile.Assign(kEmptyText);
    m_workingFolder.Assign(kEmptyText);
    m_commandLine.Assign(kEmptyText);
    m_state.store(kStateIdle);
    return 1;
}

// Fills the three text members from the build's record; a null record is read as a default-made
// one.
bool CPSDebugger::TakeStartRecord(const CCompileStateInfo* record) {
    const CCompileStateInfo none;
    const CCompileStateInfo& start = record ? *record : none;
    m_programFile.Assign(start.resultFile);
    m_workingFolder.Assign(start.text3);
    if (m_programFile.IsEmpty() || !PathExists(m_programFile.GetText())) {
        OutputToPane(kOutputError, kPsMsgDebugFileMissing, ToOsPathText(m_programFile.GetText()).c_str());
        return false;
    }
    if (!m_workingFolder.IsEmpty()) {
        if (m_workingFolder.GetLength() > 1) m_workingFolder.RemoveTrailingBackslash();
        if (!IsFolder(m_workingFolder.GetText())) {
            OutputToPane(kOutputError, kPsMsgDebugFolderMissing, ToOsPathText(m_workingFolder.GetText()).c_str());
            return false;
        }
    }
    const bool givenCommandLine = start.text2[0] != 0;
    // An executable result is started itself, quoted, with the user's text as its arguments:
    // \srv\app and -p 80 give "\srv\app" -p 80. For any other file the user's text is the whole
    // command line, so its first word must name the program that runs it.
    if (IsExecutableFile(ToOsPath(m_programFile.GetText()))) {
        m_commandLine.Format(u"\"%s\"", m_programFile.GetText());
        if (givenCommandLine) m_commandLine.AppendFormat(u" %s", start.text2);
    } else if (givenCommandLine) {
        m_commandLine.Assign(start.text2);
    } else {
        OutputToPane(kOutputError, kPsMsgDebugFileNotProgram, ToOsPathText(m_programFile.GetText()).c_str());
        return false;
    }
    return true;
}

// RunProgram also returns when the start failed, so the ended state is set here for both ways out.
// The target and the thread are left for StopDebug to clear.
void CPSDebugger::DebugLoop(void* data, const std::atomic<std::intptr_t>* stopRequested, CMEvent*) {
    auto* debugger = static_cast<CPSDebugger*>(data);
    debugger->RunProgram(*stopRequested);
    debugger->m_state.store(kStateEnded);
}

void CPSDebugger::ResolveWorkingFolder(CWString& folder) const {
    if (!m_workingFolder.IsEmpty()) {
        folder.Assign(m_workingFolder.GetText());
        return;
    }
    // With \srv\bin\app the folder is \srv\bin, with \app it is the root, and with app alone the
    // caller's folder is left untouched.
    const std::u16string_view file(m_programFile.GetText(), static_cast<std::size_t>(m_programFile.GetLength()));
    const std::size_t last = file.rfind(u'\\');
    if (last == std::u16string_view::npos) return;
    // The root keeps its separator.
    folder.AssignN(file.data(), static_cast<std::int64_t>(last == 0 ? 1 : last));
}

bool CPSDebugger::MakeStartInfo(DebugStartInfo& info, int debugFd, int consoleFd) const {
    const std::vector<std::u16string> arguments = SplitCommandLine(m_commandLine.GetText());
    if (arguments.empty() || arguments[0].empty()) return false;
    std::string program = ToOsPath(arguments[0].c_str());
    // A name without a slash is looked up as a command; a name with one is taken as the path it
    // is.
    if (program.find('/') == std::string::npos && (program = FindProgram(program)).empty()) return false;
    info.argv.push_back(program);
    for (std::size_t i = 1; i < arguments.size(); ++i) info.argv.push_back(ToUtf8(arguments[i]));
    CWString folder;
    ResolveWorkingFolder(folder);
    info.folder = ToOsPath(folder.GetText());
    // The equals sign belongs to the prefix, so only the variable of exactly this name is dropped
    // from the inherited environment. The child then finds one entry, for descriptor 7
    // QUARR_DEBUG_FD=7.
    const std::string channel = std::string(kDebugChannelVariable) + "=";
    for (std::string& entry : GetProcessEnvironment())
        if (entry.rfind(channel, 0) != 0) info.environment.push_back(std::move(entry));
    info.environment.push_back(channel + std::to_string(debugFd));
    // Standard output and error share one pipe, which keeps their lines in the order written.
    info.outputFd = info.errorFd = consoleFd;
    info.inheritedFds = {debugFd};
    return true;
}

void CPSDebugger::RunProgram(const std::atomic<std::intptr_t>& stopRequested) {
    int debugEnds[2];
    int consoleEnds[2];
    const bool debugPiped = MakePipe(debugEnds);
    // The console pipe stands left of the && so that it is attempted even when the debug pipe
    // failed; the closes below run over both pairs in either case.
    const bool piped = MakePipe(consoleEnds) && debugPiped;
    DebugStartInfo info;
    const bool started =
        piped && MakeStartInfo(info, debugEnds[1], consoleEnds[1]) && m_target->Start(info, nullptr);
    // The write ends are closed here once the child has its own; while one stayed open in this
    // process, the read ends would never see the end of the output.
    CloseFd(debugEnds[1]);
    CloseFd(consoleEnds[1]);
    CDebuggeeOutputPipe debugPipe(debugEnds[0]);
    CDebuggeeOutputPipe consolePipe(consoleEnds[0]);
    if (!started) {
        OutputMessage(kOutputError, kPsMsgDebuggeeNotStarted);
        return;
    }
    m_state.store(kStateRunning);
    m_consoleUnits = m_consoleLeftOut = 0;
    const auto readPipes = [&](bool finish) {
        debugPipe.ReadLines([this](std::u16string_view line) { ShowDebugLine(line); }, finish);
        consolePipe.ReadLines([this](std::u16string_view line) { ShowConsoleLine(line); }, finish);
    };
    // The program stands before its first instruction.
    m_target->Continue(false);
    DebugSignalInfo lastSignal;
    DebugEvent event;
    // A wait lasts at most 100 ms, so a stop request is noticed soon even when the program is
    // silent. Output on either pipe wakes the loop earlier.
    while (!stopRequested.load() && !HasEnded(event)) {
        std::vector<int> wakeFds;
        for (int fd : {debugPipe.GetWaitFd(), consolePipe.GetWaitFd()})
            if (fd >= 0) wakeFds.push_back(fd);
        event = m_target->WaitForEvent(kLoopWaitMs, wakeFds);
        // The pipes are read in each round, whatever the event was; a full pipe would block the
        // program in its next write.
        readPipes(false);
        if (event.kind != DebugEventKind::kStopped) continue;
        // Traps (breakpoints the program meets) are stepped over; any other signal is its first chance,
        // passed on for the program to handle: only the end it may cause is reported.
        if (IsTrapSignal(event.signal)) {
            m_target->Continue(false);
            continue;
        }
        // The details are kept for ShowEnd, because the signal may turn out to be the one that
        // ends the program. When they cannot be read, only the signal number is kept.
        if (!m_target->GetSignalInfo(lastSignal)) lastSignal = DebugSignalInfo{event.signal};
        m_target->Continue(true);
    }
    // A program that still runs was killed by StopDebug: only its end is waited for.
    while (!HasEnded(event)) {
        m_target->Kill();
        event = m_target->WaitForEvent(kLoopWaitMs, {});
    }
    // The last read comes before ShowEnd, so the remaining output stands above the exit line and
    // the count of left-out text is final.
    readPipes(true);
    ShowEnd(event, lastSignal);
}

// A line "  * x = 5" is shown as "  x = 5", with its indentation kept. A line without the marker,
// "*x" included, is dropped.
void CPSDebugger::ShowDebugLine(std::u16string_view line) {
    std::size_t lead = 0;
    while (lead < line.size() && line[lead] <= u' ') ++lead;
    if (line.substr(lead, 2) != u"* ") return;
    std::u16string shown(line.substr(0, lead));
    shown += line.substr(lead + 2);
    Output(kOutputInfo, shown.c_str());
}

void CPSDebugger::ShowConsoleLine(std::u16string_view line) {
    // The added unit stands for the line break, and each UTF-16 unit counts as two bytes: a line
    // of 9 units takes 20 bytes of the limit.
    const std::int64_t units = static_cast<std::int64_t>(line.size()) + 1;
    // Once one line has been left out, all later ones are too, even short ones that would still
    // fit, so what is shown is an unbroken beginning.
    if (m_consoleLeftOut == 0 && (m_consoleUnits + units) * 2 <= kConsoleKeepBytes) {
        m_consoleUnits += units;
        Output(kOutputInfo, std::u16string(line).c_str());
    } else {
        m_consoleLeftOut += units;
    }
}

void CPSDebugger::ShowEnd(const DebugEvent& end, const DebugSignalInfo& lastSignal) {
    if (m_consoleLeftOut > 0) {
        std::u16string note = LeftOutNote(m_consoleLeftOut);
        note.pop_back();
        Output(kOutputInfo, note.c_str());
    }
    if (end.kind == DebugEventKind::kExited) {
        OutputMessage(kOutputInfo, kPsMsgDebuggeeExited, static_cast<unsigned>(end.exitCode));
    } else if (end.kind == DebugEventKind::kKilled) {
        // The kill of a stop is no fault of the program.
        if (!(m_stopAsked.load() && IsKillSignal(end.signal))) {
            // The code is used only if the last signal seen is the one that ended the program. A
            // kill signal ends it without a stop first, so the details of an earlier, handled
            // signal must not be attached to it.
            const int code = lastSignal.signal == end.signal ? lastSignal.code : 0;
            const DebuggeeSignalMessage message = DescribeEndingSignal(end.signal, code);
            if (message.id == kPsMsgUnhandledException)
                OutputMessage(kOutputError, message.id, message.value);
            else
                OutputMessage(kOutputError, message.id);
        }
        // The exit code follows the shell convention: signal 11 gives 139. This line also appears
        // after a stop by the user.
        OutputMessage(kOutputInfo, kPsMsgDebuggeeExited, 128u + static_cast<unsigned>(end.signal));
    }
}

void CPSDebugger::Output(int kind, const WCHAR* text) {
    // Lines come here from the loop's thread as well as from StartDebug, so the callback must
    // accept both. Without a callback they are dropped.
    if (m_callback) m_callback->QueueDebugOutput(kEmptyText, -1, -1, 0, kind, text);
}

template <typename... A>
void CPSDebugger::OutputMessage(int kind, int id, const A&... args) {
    CWString text;
    text.Format(GetServerMessageText(id), args...);
    Output(kind, text.GetText());
}

// Unlike OutputMessage this goes to the owner, and it is called only from StartDebug and its
// checks, before the loop's thread runs.
template <typename... A>
void CPSDebugger::OutputToPane(int kind, int id, const A&... args) {
    if (!m_owner) return;
    CWString text;
    text.Format(GetServerMessageText(id), args...);
    m_owner->AddOutputMessage(nullptr, kEmptyText, kChannelDebug, kind, text.GetText(), 0, 0, 0, kEmptyText);
}
