// The server compiler object: the snapshot of a build and the build's message sink.
#include "platforms/server/ps_compiler.h"

#include <algorithm>

#include "platforms/server/ps_build_setup.h"
#include "platforms/server/ps_global_setting.h"
#include "plugin_api/owner_interfaces.h"
#include "port/wide_crt.h"

void CPSCompiler::ClearCompileState() {
    m_errorCount = m_warningCount = 0;
    m_caller = nullptr;
    m_stopFlag = nullptr;
    m_request.Reset();
    m_goSdkRoot.Free();
    m_seekMode = CPSGlobalSetting::kSeekBriefRemoteWarning;
    m_translateGoErrors = true;
    m_reportSdkRequirements = false;
    m_goProxy.Free();
    m_sdk.Clear();
    m_modulePath.Free();
    m_outputFile.Free();
    m_environment.Clear();
    m_macroNames.Texts().RemoveAll();
    m_lastElement = nullptr;
    m_lastText.Free();
    m_localModules.Clear();
    m_nonLocalModules.Texts().RemoveAll();
    m_compileState.Reset();
}

void CPSCompiler::PrepareCompile(const ProjectCompileRequest& request, ICompileCallerHelp* caller,
                                 const std::atomic<std::intptr_t>* stopFlag) {
    ClearCompileState();
    m_request.FillFrom(request);
    m_caller = caller;
    m_stopFlag = stopFlag;
    const CPSGlobalSetting& options = g_psGlobalSetting;
    m_goSdkRoot.Assign(options.go_sdk_path.GetText());
    m_seekMode = std::clamp<int>(options.go_module_seek_mode, CPSGlobalSetting::kSeekNormal,
                                 CPSGlobalSetting::kSeekNoSharedModules);
    m_translateGoErrors = options.translate_go_error != 0;
    m_reportSdkRequirements = options.out_go_sdk_req_element != 0;
    m_goProxy.Assign(options.proxy_server.IsEmpty() ? kDefaultGoProxy : options.proxy_server.GetText());
}

std::int64_t CPSCompiler::OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
    if (!text) return 0;
    if (element == m_lastElement && !m_lastText.IsEmpty() && wcscmp(m_lastText.GetText(), text) == 0)
        return 0;
    m_lastElement = element;
    m_lastText.Assign(text);
    CountMessage(kind);
    if (m_caller) m_caller->QueueCompileMessage(kEmptyText, kind, text, 0, 0, 0);
    return 0;
}

const WCHAR* CPSCompiler::GetProjectOption(const WCHAR* key) const {
    return LookUpProjectOption(&m_request.settings, key);
}
