// One named step of a server build: announced, then a Go tool run in the target-source folder with
// the build's child environment; a failure is reported with the tool's own output when it gave any.
// The arguments of such a run are quoted here.
#include "platforms/server/ps_compiler.h"
#include "platforms/server/server_message_table.h"

std::u16string QuoteArgument(const std::u16string& text) {
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (const WCHAR ch : text) {
        if (ch == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(ch == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += ch;
    }
    quoted.append(backslashes * 2, u'\\');
    return quoted + u"\"";
}

bool CPSCompiler::RunStep(int tool, const WCHAR* stepName, const WCHAR* detail, const WCHAR* arguments,
                          EnvTable& environment) {
    if (IsEmptyText(detail))
        ReportServerMessage(this, nullptr, kPsMsgRunningStep, stepName);
    else
        ReportServerMessage(this, nullptr, kPsMsgRunningStepWith, stepName, detail);
    FlushMessages();
    const std::u16string block = environment.BuildEnvironmentBlock();
    CWString output;
    if (m_sdk.RunTool(block.c_str(), tool, arguments, GetFolder(kBuildFolderProjectOutput), &output))
        return true;
    output.Trim();
    if (output.IsEmpty())
        ReportServerMessage(this, nullptr, kPsMsgStepFailed, stepName);
    else
        ReportServerMessage(this, nullptr, kPsMsgStepFailedWith, stepName, output.GetText());
    return false;
}
