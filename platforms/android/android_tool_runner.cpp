// The step runner of the SDK tool pipeline.
#include "platforms/android/android_tool_runner.h"

#include <algorithm>
#include <chrono>

#include "port/command_line.h"
#include "port/os_path.h"
#include "system/child_process.h"
#include "system/env_table.h"

namespace {

// Runs SDK and JDK tools as child processes and reduces each run to a success flag plus text for
// the user. RunSdkStep prepares the log and progress text, starts the tool under a watch that
// polls the stop flag, and then builds the log from the captured streams. RunToolCommand is the
// plain route, with neither watch nor step log. Steps share one SdkStepContext: the log and
// errorStart are reset by each step, while toolSeconds keeps adding up.
constexpr std::uint32_t kMinimumProgressInterval = 1000;
constexpr WCHAR kResourceIdStep[] = u"生成资源ID";
constexpr WCHAR kHiddenValue[] = u"******";

// What the watch of one step reads.
struct StepWatchState {
    SdkStepContext* context;
    const WCHAR* stepName;
};

// The watch of a step: stops waiting once the tool finished or the build was stopped (a running tool is
// ended then); otherwise shows the progress text.
int StepProgressFilter(ProcessWatchInfo* info) {
    // callerValue1 carries the address of a StepWatchState on RunSdkStep's stack, so the watch
    // must not outlive that call.
    auto* state = reinterpret_cast<StepWatchState*>(info->callerValue1);
    if (info->finished || state->context->IsStopped()) return kWatchStop;
    ToolProgressRecord* progress = state->context->progress;
    if (progress && progress->callback) progress->callback(progress->owner, progress->text.GetText(), info->elapsed);
    return kWatchGoOn;
}

// The text without its lines that hold one of the filters.
std::u16string WithoutFilteredLines(const std::u16string& text, const std::vector<const WCHAR*>& filters) {
    if (filters.empty()) return text;
    std::u16string kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(u'\n', start);
        // The end lies one past the line feed, so a kept line brings its own line end along; a
        // last line without one runs to the end of the text. With the filter "a", "a\nb" becomes
        // "b".
        end = end == std::u16string::npos ? text.size() : end + 1;
        const std::u16string_view line(text.data() + start, end - start);
        // An empty filter would be found in every line and drop the whole text.
        if (std::none_of(filters.begin(), filters.end(),
                         [&line](const WCHAR* filter) { return line.find(filter) != std::u16string_view::npos; }))
            kept.append(line);
        start = end;
    }
    return kept;
}

// Used for display only; the tool gets its arguments as a list. An empty argument is shown as ""
// so that it stays visible, and say "hi" becomes "say ""hi""".
std::u16string Quoted(const std::u16string& arg) {
    if (!arg.empty() && arg.find_first_of(u" \t\"") == std::u16string::npos) return arg;
    std::u16string out = u"\"";
    for (char16_t c : arg) {
        if (c == u'"') out += u'"';
        out += c;
    }
    return out + u"\"";
}

// The caller's environment with the secrets set; empty when there are none.
std::u16string EnvironmentWithSecrets(const std::vector<std::pair<std::u16string, std::u16string>>& secrets) {
    // Callers turn the empty text into a null environment pointer, so the table is built only for
    // runs that have secrets.
    if (secrets.empty()) return {};
    EnvTable table;
    table.MergeProcessEnvironment();
    for (const auto& [name, value] : secrets) table.SetVariable(name.c_str(), value.c_str(), false);
    return table.BuildEnvironmentBlock();
}

void AppendStepFailure(CWString& log, const WCHAR* stepName) {
    // Compares the characters, not the pointers, so a caller's own copy of the step name also gets
    // the longer hint about the installation path.
    if (std::u16string_view(stepName) == kResourceIdStep)
        log.AppendFormat(u"步骤\"%s\"执行失败. 注意: 如果Quarr平台被安装在中文目录路径下,有可能导致出现此问题.", stepName);
    else
        log.AppendFormat(u"步骤\"%s\"执行失败", stepName);
}

}  // namespace

std::u16string ShownCommandLine(const SdkStepRun& run) {
    std::u16string line;
    for (const auto& secret : run.secrets) line += secret.first + u"=" + kHiddenValue + u" ";
    line += Quoted(ToOsPathText(run.tool));
    for (const std::u16string& arg : run.args) line += u" " + Quoted(arg);
    return line;
}

bool RunSdkStep(SdkStepContext& context, const SdkStepRun& run) {
    CWString scratch;
    // Without a caller's log the text goes to a local string, which spares the code below a null
    // check at every append.
    CWString& log = context.log ? *context.log : scratch;
    log.Free();
    // Cleared before anything can fail, so an offset from the previous step is never applied to
    // this step's log.
    if (context.errorStart) *context.errorStart = -1;
    if (context.verbose)
        log.Format(u"\r\n--> 当前处理阶段: %s\r\n[命令行]: %s\r\n", run.stepName, ShownCommandLine(run).c_str());
    if (context.progress) context.progress->text.Format(u"正在进行\"%s\"工作,请稍候...", run.stepName);

    std::vector<std::u16string> args = {run.tool};
    args.insert(args.end(), run.args.begin(), run.args.end());
    const std::u16string environment = EnvironmentWithSecrets(run.secrets);
    StepWatchState state = {&context, run.stepName};
    ProcessWatch watch = {StepProgressFilter, kMinimumProgressInterval, reinterpret_cast<std::int64_t>(&state), 0};
    // The caller's interval can only lengthen the wait between progress calls: 250 becomes 1000,
    // while 5000 stays 5000.
    if (context.progress) watch.interval = std::max(watch.interval, context.progress->interval);
    CWString out, err;
    std::uint32_t exitCode = kExitCodeNone;
    const auto started = std::chrono::steady_clock::now();
    // Standard output is collected only for a verbose log, and error output whenever there is a
    // log; a null pointer marks a stream whose text is not wanted.
    const int ran = RunArgsCaptureOutput(environment.empty() ? nullptr : environment.c_str(), args, run.folder,
                                         run.encoding, context.verbose ? &out : nullptr, context.log ? &err : nullptr,
                                         false, &exitCode, &watch);
    // Added before the result is checked, so failed and stopped runs count too.
    if (context.toolSeconds)
        *context.toolSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A nonzero result is treated as a failure to run the tool at all; exitCode and the captured
    // texts are not used then.
    if (ran != 0) {
        log.AppendFormat(u"执行工具软件\"%s\"失败", ToOsPathText(run.tool).c_str());
        return false;
    }
    // Read once, so that the log and the return value agree even if the flag is set while the log
    // is being written.
    const bool stopped = context.IsStopped();
    const std::u16string errors = WithoutFilteredLines(err.GetText(), run.errorFilters);
    if (context.verbose) {
        if (!out.IsEmpty()) log.AppendFormat(u"[信息输出]:\r\n%s\r\n", out.GetText());
        if (!errors.empty()) {
            log.Append(u"[错误输出]:\r\n");
            // Taken after the heading is appended, so the offset points at the first character of
            // the error text itself.
            if (context.errorStart) *context.errorStart = log.GetLength();
            log.Append(errors.c_str());
            log.Append(u"\r\n");
        }
    } else if (exitCode != 0 && !stopped) {
        // Reached only without verbose. A step ended by the stop flag returns false but logs no
        // failure, because the user asked for it.
        AppendStepFailure(log, run.stepName);
        if (!errors.empty()) {
            log.Append(u"\r\n");
            if (context.errorStart) *context.errorStart = log.GetLength();
            log.Append(errors.c_str());
        }
    }
    return exitCode == 0 && !stopped;
}

bool RunToolCommand(const CAndroidToolSet& set, AndroidToolSlot slot, const std::vector<std::u16string>& args,
                    const WCHAR* folder, int encoding, CWString* output,
                    const std::vector<std::pair<std::u16string, std::u16string>>& secrets) {
    std::vector<std::u16string> all = {set.GetTool(slot)};
    all.insert(all.end(), args.begin(), args.end());
    const std::u16string environment = EnvironmentWithSecrets(secrets);
    // Both streams go to the same string, and the null watch means that the stop flag does not end
    // this run.
    std::uint32_t exitCode = kExitCodeNone;
    return RunArgsCaptureOutput(environment.empty() ? nullptr : environment.c_str(), all, folder, encoding, output,
                                output, false, &exitCode, nullptr) == 0 &&
           exitCode == 0;
}

void AppendJavaVmOptions(std::vector<std::u16string>& args, const WCHAR* userOptions, const WCHAR* jarPath) {
    const std::u16string_view options(userOptions ? userOptions : u"");
    // The defaults are left out by a plain text search: with the user options "-Xmx2g" only -Xss4m
    // is added. They go in front of the user's own options.
    if (options.find(u"-Xmx") == std::u16string_view::npos) args.push_back(u"-Xmx4096m");
    if (options.find(u"-Xss") == std::u16string_view::npos) args.push_back(u"-Xss4m");
    if (!options.empty()) {
        // The options are split as a command line's arguments after its program.
        std::vector<std::u16string> split = SplitCommandLine((u"java " + std::u16string(options)).c_str());
        // Drops the placeholder program name; the minimum keeps the start iterator in range should
        // the split be empty.
        args.insert(args.end(), split.begin() + std::min<std::size_t>(1, split.size()), split.end());
    }
    const std::u16string_view jar(jarPath ? jarPath : u"");
    const std::size_t slash = jar.rfind(u'\\');
    std::u16string folder;
    if (slash != std::u16string_view::npos) folder = ToOsPathText(std::u16string(jar.substr(0, slash + 1)).c_str());
    // A lone "/" is kept, since removing it would turn the root into an empty folder.
    if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    args.push_back(u"-classpath");
    // Pushed even when the jar path has no folder part, because -classpath would otherwise take
    // the next argument as its value.
    args.push_back(folder);
}
