// The runner of the JDK and Android SDK tools of the SDK tool pipeline: every tool starts from an
// argument list (no shell reads it), a step log tells the user what ran and what the tool said, a
// progress text is shown while it runs, and the build's stop flag ends a running tool.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "platforms/android/android_sdk_discovery.h"

class EnvTable;

// The progress shown while a tool runs: the callback gets the text and the elapsed milliseconds.
struct ToolProgressRecord {
    void (*callback)(void* owner, const WCHAR* text, std::uint32_t elapsed) = nullptr;
    std::uint32_t interval = 0;  // at least 1000 ms while a step runs
    void* owner = nullptr;
    CWString text;
};

// What every step of one pipeline run shares.
struct SdkStepContext {
    CWString* log = nullptr;               // the text of the step run last; may be null
    std::int64_t* errorStart = nullptr;    // where the last step's error output starts in the log, or -1
    bool verbose = false;
    ToolProgressRecord* progress = nullptr;
    const std::atomic<std::intptr_t>* stopFlag = nullptr;
    double* toolSeconds = nullptr;  // when set, each tool's run time in seconds is added to it

    bool IsStopped() const { return stopFlag && stopFlag->load(std::memory_order_relaxed) != 0; }
};

// One tool run of a step. Arguments reach the tool exactly as given. Secrets are variables set only in
// this tool's environment (the arguments name them, so no password is on a command line); the log
// shows their values as "******".
struct SdkStepRun {
    const WCHAR* stepName = u"";
    const WCHAR* tool = u"";
    std::vector<std::u16string> args;
    const WCHAR* folder = nullptr;  // the working folder; null keeps the caller's
    int encoding = 0;               // kOutputUtf8 or kOutputSystemCodePage
    std::vector<const WCHAR*> errorFilters;  // error-output lines holding one of these are dropped
    std::vector<std::pair<std::u16string, std::u16string>> secrets;
};

// Runs the step; true when the tool ran and ended with 0 while the stop flag stayed clear.
bool RunSdkStep(SdkStepContext& context, const SdkStepRun& run);
// Runs the tool of the slot; true when it ends with 0. The output, when asked for, receives standard
// output and standard error together.
bool RunToolCommand(const CAndroidToolSet& set, AndroidToolSlot slot, const std::vector<std::u16string>& args,
                    const WCHAR* folder, int encoding, CWString* output,
                    const std::vector<std::pair<std::u16string, std::u16string>>& secrets = {});

// The JVM options of every java run of a jar: -Xmx4096m and -Xss4m unless the user's options set them,
// the user's options, and "-classpath" with the jar's folder.
void AppendJavaVmOptions(std::vector<std::u16string>& args, const WCHAR* userOptions, const WCHAR* jarPath);

// The command line as the log shows it: secrets first as name=******, then the tool and its arguments,
// each in double quotes when it holds a blank or a quote (a quote doubled).
std::u16string ShownCommandLine(const SdkStepRun& run);
