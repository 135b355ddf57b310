// The Android compiler object: construction, the per-build state and its reset, the copy of a build
// request, and the build's message sink.
#include "platforms/android/pa_compiler.h"

#include "compiler/compile_output.h"
#include "model/prg_doc_data_group.h"
#include "platforms/android/pa_global_setting.h"
#include "plugin_api/compile_message_queue.h"
#include "port/wide_crt.h"

// The document group and the output are created first because ResetState uses both without a null
// test. They live as long as the compiler and are emptied between builds, not replaced.
CPACompiler::CPACompiler()
    : m_documents(std::make_unique<CPrgDocDataGroup>()), m_output(std::make_unique<CCompileOutput>()) {
    ResetState();
}

CPACompiler::~CPACompiler() { ResetState(); }

void CPACompiler::ResetBuildFlags() {
    m_translateJavaErrors = true;
    m_stopFlag = nullptr;
    m_verboseLog = m_listPermissions = m_listRuntimeSdk = m_listCompileSdk = m_listJavaSdk = false;
    m_useGradle = m_gradleObfuscation = m_buildAab = false;
    m_jvmOptions.Free();
    m_outputFile.Free();
    m_pinyin = nullptr;
    m_defaultResourceFolder.Free();
    m_lastElement = nullptr;
    m_versionNumber = 1;
    m_compileApiLevel = 1;
    m_minRuntimeApiLevel = 1;
    m_targetApiLevel = 0;
    m_requiredJdkVersion = 1.8;
    m_useD8 = false;
    m_useApksigner = false;
    m_compileJdkVersion = 1.8;
    m_compileJdkText.Free();
    m_multiDex = false;
    m_gradleRequired = m_androidX = false;
    m_temporaryCounter = 1;
}

// Brings every build back to the same start; it runs at construction, before a request is copied,
// after the build on the compile thread, and at destruction. Clearing the documents frees the
// program elements, so the members that point at elements are set to null in the same pass. A new
// per-build member has to be reset here or in ResetBuildFlags, or its value leaks into the next
// build.
void CPACompiler::ResetState() {
    m_errorCount = m_warningCount = 0;
    ResetBuildFlags();
    m_caller = nullptr;
    for (CWString& option : m_gradleOptions) option.Free();
    m_globalUseGradle = false;
    m_request.Reset();
    m_documents->Clear();
    m_jdkFolder.Free();
    m_sdkFolder.Free();
    m_installFolder.Free();
    m_compileState.Reset();
    // An empty last text also switches off the repeat test in OutputMessage, so the first message
    // of a build always gets through.
    m_lastText.Free();
    for (CWString& folder : m_activeFolders) folder.Free();
    m_output->Reset();
    m_translationTable.reset();
    m_compileContext = nullptr;
    m_startupPackage = nullptr;
    m_appPackageName.Free();
    m_versionName.Free();
    m_iconReference.Free();
    // Names and values are parallel arrays joined by index, so they must be emptied together;
    // GetMacroValue looks in one and reads from the other.
    m_macroNames.Texts().RemoveAll();
    m_macroValues.RemoveAll();
    m_valueTables.Clear();
    m_generatedResources.clear();
    m_resourceNameCounter = 0;
    m_importedResourceFolders.clear();
    m_importedAssetPaths.clear();
    m_importedValuesFiles.clear();
    m_referenceNames.clear();
    m_gradleDependencies.clear();
    m_gradleScripts.clear();
    m_permissions.clear();
    m_mainDexClasses.clear();
    m_aarLibraries.clear();
    m_keptGeneratedFiles.Texts().RemoveAll();
    m_idSet.Texts().RemoveAll();
    m_writtenJavaFiles.clear();
    m_externalJavaSources.clear();
    m_applicationClass = nullptr;
    for (auto& list : m_components) list.clear();
    m_layoutClassWarningGiven = false;
    m_layoutConfigurations.clear();
    m_layoutClassesConfigured[0] = m_layoutClassesConfigured[1] = false;
    m_linearLayoutSetting = m_frameLayoutSetting = nullptr;
    m_windowContainerClass = nullptr;
    m_multiDexSupportAdded = false;
    // RunCustomCommandLine fills the variables only while this table is empty. Left filled, it
    // would give the next build the paths and version of this one.
    m_environment.Clear();
}

// The reset has to come first, as it would wipe anything copied before it. It also clears the
// documents and the output, so no build may be running on this object during the call. Without
// options, the defaults from ResetBuildFlags hold, such as translating Java errors.
void CPACompiler::SetBuildRequest(const ProjectCompileRequest& request, ICompileCallerHelp* caller,
                                  const AndroidBuildServices& services) {
    ResetState();
    m_request.FillFrom(request);
    m_caller = caller;
    if (const CPAGlobalSetting* options = services.options) {
        m_verboseLog = options->out_compiling_detail_msg != 0;
        m_translateJavaErrors = options->translate_java_error != 0;
        m_listPermissions = options->out_permission_req_element != 0;
        m_listRuntimeSdk = options->out_runtime_sdk_req_element != 0;
        m_listCompileSdk = options->out_compile_sdk_req_element != 0;
        m_listJavaSdk = options->out_java_sdk_req_element != 0;
        m_jvmOptions.Assign(options->packager_java_addi_params.GetText());
        m_globalUseGradle = options->use_gradle != 0;
        // The order here fixes what each index of m_gradleOptions means: 0 is the cache path, 1 to
        // 3 the proxies, 4 and 5 the repositories. Code that reads the array depends on it.
        const CWString* gradle[] = {&options->gradle_cache_path,  &options->gradle_http_proxy,
                                    &options->gradle_https_proxy, &options->gradle_socks_proxy,
                                    &options->gradle_plugin_rep,  &options->gradle_resource_rep};
        for (int i = 0; i < 6; ++i) m_gradleOptions[i].Assign(gradle[i]->GetText());
    }
    // The global choice keeps its own member, since m_useGradle may later be switched on by the
    // project's setting.
    m_useGradle = m_globalUseGradle;
    m_pinyin = services.pinyin;
    m_helpers = services.helpers;
    m_jdkFolder.Assign(services.jdkFolder ? services.jdkFolder : u"");
    m_sdkFolder.Assign(services.sdkFolder ? services.sdkFolder : u"");
    m_installFolder.Assign(services.installFolder ? services.installFolder : u"");
}

// Message sink of the build. It drops a message only if element and text both equal those of the
// one just before: A, A, B, A is passed on as A, B, A. The kind is not compared. The result is 0
// on every path.
std::int64_t CPACompiler::OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
    if (!text) return 0;
    if (element == m_lastElement && !m_lastText.IsEmpty() && wcscmp(m_lastText.GetText(), text) == 0)
        return 0;
    m_lastElement = element;
    m_lastText.Assign(text);
    // Counted before the forwarding test, so an error still fails the build when there is no
    // caller or forwarding is suppressed.
    CountMessage(kind);
    if (!m_caller || IsMessageForwardingSuppressed()) return 0;
    QueueLocatedCompileMessage(*m_caller, m_documents.get(), element, kind, text);
    return 0;
}

// A missing option comes back as empty text, never null, so callers can test the first character
// directly, as LoadTranslationTable does.
const WCHAR* CPACompiler::GetProjectOption(const WCHAR* key) const {
    const WCHAR* value = CTextPropertyTable::FindInParents(&m_request.settings, key);
    return value ? value : kEmptyText;
}

// Null means the macro is not defined, so callers must test for it before reading the text. The
// pointer belongs to m_macroValues and is lost at the next ResetState.
const WCHAR* CPACompiler::GetMacroValue(const WCHAR* name) const {
    const std::int64_t index = m_macroNames.Find(name);
    return index >= 0 ? static_cast<const WCHAR*>(m_macroValues.CMPtrArray::GetAt(index)) : nullptr;
}
