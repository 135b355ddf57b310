// The Windows build driver object: its reset, the preparation of a build on the IDE's thread, the
// worker's body and the message path of the build.
#include "platforms/windows/build/pw_compiler.h"

#include "compiler/compile_output.h"
#include "model/prg_doc_data_group.h"
#include "platforms/windows/build/win_message_table.h"
#include "plugin_api/compile_message_queue.h"
#include "port/wide_crt.h"

// The document group and the output are created in the initialiser list because Reset already
// dereferences both.
CPWCompiler::CPWCompiler()
    : m_documents(std::make_unique<CPrgDocDataGroup>()), m_output(std::make_unique<CCompileOutput>()) {
    Reset();
}

CPWCompiler::~CPWCompiler() { Reset(); }

// The document group and the output are emptied, not replaced, so both pointers stay valid for the
// driver's lifetime. The clock and the tick source also survive.
void CPWCompiler::Reset() {
    m_errorCount = m_warningCount = 0;
    m_caller = nullptr;
    m_stopFlag = nullptr;
    m_request.Reset();
    m_options.AssignFrom(CPWGlobalSetting(nullptr, nullptr));
    m_pinyin = nullptr;
    m_platformChoice = -1;
    m_rebuildAll = m_consoleMode = false;
    m_nativeCompiler.Free();
    m_lastElement = nullptr;
    m_lastText.Free();
    m_tempNames.Reset();
    m_lists.Clear();
    m_tagText.Free();
    m_vsVersion = 0;
    m_settings.Reset();
    m_libraryFolders.Texts().RemoveAll();
    m_includeFolders.Texts().RemoveAll();
    m_macros.clear();
    m_resourceFolder.Free();
    m_classLibFolder.Free();
    m_documents->Clear();
    m_output->Reset();
    m_dictionary.reset();
    m_compileContext = nullptr;
    m_compileState.Reset();
    m_commandVariables.Clear();
}

// The caller and the pinyin helper are kept as plain pointers, so both must outlive the worker's
// run.
int CPWCompiler::PrepareCompile(const ProjectCompileRequest& request, ICompileCallerHelp* caller,
                                const WinBuildServices& services, int platformChoice) {
    Reset();
    m_request.FillFrom(request);
    m_caller = caller;
    if (services.options) m_options.AssignFrom(*services.options);
    // Either the request or the global option is enough to force a full rebuild.
    m_rebuildAll = m_request.words[0] != 0 || m_options.force_recompile != 0;
    m_platformChoice = platformChoice;
    m_pinyin = services.pinyin;
    m_consoleMode = services.consoleMode;
    if (FindCompilerOrAsk(services)) return 1;
    // Drops the pointers and copies taken above, so a refused build leaves an idle driver.
    Reset();
    return 0;
}

// RunBuild's result can be ignored because FinishBuild has already reported the outcome. Reset
// must come after it, since it clears the caller and the stop flag.
void CPWCompiler::CompileThreadProc(void* compiler, const std::atomic<std::intptr_t>* stopFlag, CMEvent*) {
    auto* self = static_cast<CPWCompiler*>(compiler);
    self->RunBuild(stopFlag);
    self->Reset();
}

std::int64_t CPWCompiler::OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
    if (!text) return 0;
    // Only the message directly before is compared, and its kind is not: A, A, B, A at one element
    // gives A, B, A.
    if (element == m_lastElement && !m_lastText.IsEmpty() && wcscmp(m_lastText.GetText(), text) == 0) return 0;
    m_lastElement = element;
    m_lastText.Assign(text);
    // Counted before the quiet test, so errors still stop a build whose messages are not shown.
    CountMessage(kind);
    if (!m_caller || IsQuiet()) return 0;
    QueueLocatedCompileMessage(*m_caller, m_documents.get(), element, kind, text);
    return 0;
}
