// The server compiler object: the snapshot of a build and the build's message sink.
#include "platforms/server/ps_compiler.h"

#include <algorithm>
#include <memory>

#include "base/text_array.h"
#include "compiler/debug_info_object.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/server/ps_build_setup.h"
#include "platforms/server/ps_global_setting.h"
#include "plugin_api/compile_message_queue.h"
#include "plugin_api/owner_interfaces.h"
#include "port/wide_crt.h"

#if defined(__has_feature)
// The test sits inside the defined() branch because a preprocessor without __has_feature cannot
// parse its call form in an #if.
#define QUARR_CLANG_ASAN __has_feature(address_sanitizer)
#else
#define QUARR_CLANG_ASAN 0
#endif

CPSCompiler::CPSCompiler() { ClearCompileState(); }

// Clearing first joins the background work that uses this object's members. It also leaves a fresh
// debug-information object behind, whose single reference is released here.
CPSCompiler::~CPSCompiler() {
    ClearCompileState();
    if (m_ownDebugInfo) m_ownDebugInfo->Release();
}

void CPSCompiler::ClearCompileState() {
    // The probe also reads the request's folders and m_goSdkRoot, so the wait has to come before
    // those are emptied, too.
    if (m_sdkProbe.valid()) m_sdkProbe.wait();  // it fills m_sdk
    m_sdkProbe = {};
    m_runtimeWarmUp.Wait();  // it reads m_sdk
    m_errorCount = m_warningCount = 0;
    m_caller = nullptr;
    m_stopFlag = nullptr;
    m_request.Reset();
    m_goSdkRoot.Free();
    m_seekMode = CPSGlobalSetting::kSeekBriefRemoteWarning;
    m_translateGoErrors = true;
    m_reportSdkRequirements = false;
    m_goProxy.Free();
    m_targetQuery.Reset();
    m_sdk.Clear();
    m_modulePath.Free();
    m_outputFile.Free();
    m_environment.Clear();
    m_macroNames.Texts().RemoveAll();
    // The pair is reset together, or the first message of a new build could pass for a repeat of
    // the last one.
    m_lastElement = nullptr;
    m_lastText.Free();

    m_parseModFile = nullptr;
    m_modScanCleanup = nullptr;
    m_pinyin = nullptr;
    m_localModules.Clear();
    m_documentsKeptAside.reset();
    if (!m_ownDocuments) m_ownDocuments = std::make_unique<CPrgDocDataGroup>();
    m_ownDocuments->Clear();
    // The steps work through m_documents, which may have been pointed at another group, so it is
    // set back to the own one.
    m_documents = m_ownDocuments.get();
    if (m_ownDebugInfo) m_ownDebugInfo->Release();
    // Both pointers name one object with one reference, which m_ownDebugInfo releases. Releasing
    // through m_debugInfo as well would drop it twice.
    m_debugInfo = m_ownDebugInfo = new CPrgGroupDebugInfoObject;
    m_compileContext = nullptr;
    m_compileState.Reset();
    m_startupClass = m_startupMethod = m_defaultBaseClass = m_startupPackage = nullptr;
    m_startupPackageName.Free();
    m_cgoState = kCgoUnset;
    m_cgoElement = nullptr;
    m_attachedFiles.clear();
    m_writtenFiles.Texts().RemoveAll();
    m_goFilesToFormat.clear();
    m_ownPackageNames.clear();
    m_goTextBytes = 0;
    m_textAtHandBack = 0;
    m_importsOfBuildOnly = false;
    m_importsRuntime = false;
    m_nonLocalModules.Texts().RemoveAll();
    m_defaultImports.clear();
}

void CPSCompiler::LeaveDocumentsToExit() {
#if defined(__SANITIZE_ADDRESS__) || QUARR_CLANG_ASAN
    m_documentsKeptAside.reset();
#else
    // release() gives up the pointer without running the destructor, which is what spares the exit
    // the walk through the documents.
    static_cast<void>(m_documentsKeptAside.release());
#endif
}

void CPSCompiler::PrepareCompile(const ProjectCompileRequest& request, ICompileCallerHelp* caller,
                                 const std::atomic<std::intptr_t>* stopFlag) {
    // This comes first because it would wipe everything copied below, and because it waits for
    // work still running on the previous request.
    ClearCompileState();
    m_request.FillFrom(request);
    // Caller and stop flag are kept as bare pointers, so both must stay alive until the state is
    // cleared again.
    m_caller = caller;
    m_stopFlag = stopFlag;
    const CPSGlobalSetting& options = g_psGlobalSetting;
    m_goSdkRoot.Assign(options.go_sdk_path.GetText());
    // A stored value of 7 becomes 4 and -1 becomes 0, so later code can rely on a known mode.
    m_seekMode = std::clamp<int>(options.go_module_seek_mode, CPSGlobalSetting::kSeekNormal,
                                 CPSGlobalSetting::kSeekNoSharedModules);
    m_translateGoErrors = options.translate_go_error != 0;
    m_reportSdkRequirements = options.out_go_sdk_req_element != 0;
    m_goProxy.Assign(options.proxy_server.IsEmpty() ? kDefaultGoProxy : options.proxy_server.GetText());
}

void CPSCompiler::TakeComponentServices(ParseModFileFunction parse, ModScanCleanupFunction cleanup,
                                        IComPYHelper* pinyin, const LocalModuleList* sharedModules) {
    m_parseModFile = parse;
    m_modScanCleanup = cleanup;
    m_pinyin = pinyin;
    // m_seekMode is the value PrepareCompile copied, and that call also clears these members, so
    // taking the services before it would lose them.
    if (sharedModules && m_seekMode != CPSGlobalSetting::kSeekNoSharedModules)
        m_localModules.CopyFrom(*sharedModules);
}

std::int64_t CPSCompiler::OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
    if (!text) return 0;
    // Only the directly preceding message is compared, so A, B, A is shown three times. The kind
    // is not compared: the same text first as a warning and then as an error counts once, as a
    // warning. An empty text never counts as a repeat.
    if (element == m_lastElement && !m_lastText.IsEmpty() && wcscmp(m_lastText.GetText(), text) == 0)
        return 0;
    m_lastElement = element;
    m_lastText.Assign(text);
    // Counting comes before the forwarding test, so errors are still counted when there is no
    // caller or messages are suppressed.
    CountMessage(kind);
    if (!m_caller || IsMessageForwardingSuppressed()) return 0;
    QueueLocatedCompileMessage(*m_caller, m_documents, element, kind, text);
    return 0;
}

const WCHAR* CPSCompiler::GetProjectOption(const WCHAR* key) const {
    return LookUpProjectOption(&m_request.settings, key);
}
