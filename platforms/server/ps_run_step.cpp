// One named step of a server build: announced, then a Go tool run in the target-source folder with
// the build's child environment; a failure is reported with the tool's own output when it gave any.
#include "platforms/server/ps_compiler.h"
#include "platforms/server/server_message_table.h"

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
