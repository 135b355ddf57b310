// The Android plug-in's component object: records, interfaces, loading and unloading.
#include "platforms/android/pa_com_lib_plugin.h"

#include <wx/image.h>
#include <wx/imaglist.h>

#include "platforms/android/android_attribute_table.h"
#include "platforms/android/android_build_setup.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/pa_global_setting.h"
#include "platforms/android/pa_history_setting.h"
#include "platforms/android/pa_project_setting.h"
#include "plugin_api/com_query.h"
#include "ui/module_resources.h"

namespace {

// Ids by which RegisterWithEditor and OnPluginsLoaded look up the other plug-ins; either one may
// be absent.
constexpr WCHAR kEditorLibraryId[] = u"tovik.plugin.ne.1";
constexpr WCHAR kPinyinLibraryId[] = u"tovik.plugin.im.cn.pinyin.1";
// The flag bits of the Android type's target language that the front end reads.
constexpr std::int64_t kAndroidTargetTraits = 0x1C8;
constexpr std::int64_t kAndroidProjectIcon = 456;
constexpr INT_PTR kAndroidProjectBitmapId = 2002;
// The strip of the element-mark pictures: four 16 x 16 images on the mask colour.
constexpr int kMarkStripId = 2075;
constexpr int kMarkImageSize = 16;
// Red and blue are equal here, so the value reads the same in COLORREF's blue-green-red order as
// in RGB.
constexpr COLORREF kMarkMaskColour = 0xFF00FF;

// Carries the same host version, language and edition constants that IsCompatibleHost checks
// against.
const CComLibInfoRecord kLibInfo{
    kAndroidLibraryId,
    u"1.0",
    0,
    0,
    kHostIdeVersion,
    kHostLanguage,
    kEditionNumber,
    kPlatformAndroid,
    u"安卓项目管理器",
    u"处理安卓项目的创建/编译/连接/调试等工作",
    kPinyinLibraryId,
    0,
};

// GetProjectTypeInfo hands this table out without a count, so the empty last record has to stay at
// the end.
const CProjectTypeRecord kProjectTypes[] = {
    {kAndroidLibraryId,
     kAndroidProjectTypeId,
     u"android",
     u"安卓项目",
     u"1.0",
     nullptr,
     kAndroidProjectIcon,
     kAndroidTargetTraits,
     u"移动平台/安卓系统/空白安卓项目",
     u"建立默认的空白安卓项目",
     u"q/tcq/tsq",
     kAndroidProjectBitmapId,
     {&g_paProjectTemplateSetting, &AndroidNativeLanguage.language, nullptr, AndroidAttributeTable}},
    {},
};

// The plug-in adds no rows to the editor's functions yet.
const CNEFunctionEntry kEditorFunctionRows[] = {{kEmptyText, nullptr, 0, kEmptyText}};

}  // namespace

// The helper list holds addresses of this object's own members, so a copied or moved plug-in would
// point into the old one. AndroidPlugin keeps the single instance in place.
CPAComLibPlugin::CPAComLibPlugin()
    : m_toolPaths(g_paGlobalSetting),
      m_builtInHelpers{&m_viewHelper, &m_viewGroupHelper, &m_textViewHelper, &m_linearLayoutHelper,
                       &m_frameLayoutHelper} {}

// The compile thread works on the member m_compiler and must end before members are destroyed. The
// settings object is global, so it has to forget the address of m_toolPaths as well.
CPAComLibPlugin::~CPAComLibPlugin() {
    m_compileThread.Stop();
    m_debugger.EndSession();
    g_paGlobalSetting.ClearSdkPathListener(&m_toolPaths);
}

const CComTypeId& CPAComLibPlugin::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CPAComLibPlugin");
    return identity;
}

bool CPAComLibPlugin::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

IComInterfaceBase* CPAComLibPlugin::QueryInterfaceById(const CComTypeId* id) {
    // The debugger interface is answered by the member m_debugger, not by the plug-in itself, so
    // the pointer is good only as long as the plug-in lives.
    if (id && IsSameComTypeId(*id, IComAndroidProjectDebugger::kInterfaceId)) return &m_debugger;
    return AnswerComInterfaces<IComLibLoadAndUnLoad, IComVersion, IComLibInfo, IComAndroidProjectCompiler,
                               IComAndroidProjectManager, IComFunctionProcessor, IComWinControlHelperGroup>(
        this, id);
}

// An empty text, not null, stands for "nothing blocks unloading".
const WCHAR* CPAComLibPlugin::GetUnloadBlockReason() {
    return IsCompiling() ? GetAndroidMessageText(kPaMsgCompilingCannotExit) : kEmptyText;
}

// The build thread was handed m_pinyin, so it is stopped before that pointer is dropped. Editor,
// pinyin and collected helpers come from other libraries and are let go here, so none is used
// after its library has gone.
void CPAComLibPlugin::PrepareUnload() {
    m_compileThread.Stop();
    m_debugger.EndSession();
    m_editor = nullptr;
    m_pinyin = nullptr;
    m_helpers.Clear();
}

// The host version may be equal or lower than the constant, while language and edition must match
// exactly.
INT_PTR CPAComLibPlugin::IsCompatibleHost(int ideVersion, int languageId, int editionId) {
    return ideVersion <= kHostIdeVersion && languageId == kHostLanguage && editionId == kEditionNumber;
}

// The entry with a null setting ends the list; the array is static because the caller receives a
// bare pointer to it.
const CSettingGroupEntry* CPAComLibPlugin::GetSettingGroups() {
    static const CSettingGroupEntry groups[] = {
        {0, &g_paGlobalSetting},
        {kSettingGroupHidden | kSettingGroupInCache, &g_paHistorySetting},
        {0, nullptr}};
    return groups;
}

// Has to run before OnPluginsLoaded, which needs the owner and both folders. Without an owner the
// IDE folder is empty and the instance number counts as 0.
BOOL CPAComLibPlugin::AttachHost(const WCHAR* folder, IComPluginOwner* owner) {
    m_owner = owner;
    WCHAR buffer[kIdePathUnits] = {};
    m_ideFolder.Assign(owner ? owner->GetIdePath(kPathInstallRoot, buffer, this) : u"");
    m_pluginFolder.Assign(folder ? folder : u"");
    m_toolPaths.SetHostFolders(m_ideFolder.GetText(), m_pluginFolder.GetText());
    // Each instance gets its own block of ports: instance 2 starts two blocks above
    // kDebugPortBase, so two running IDEs do not share ports.
    m_debugPortBase = kDebugPortBase + kDebugPortsPerInstance * (owner ? owner->GetInstanceNumber() : 0);
    return 1;
}

// Second stage of start-up: looking up the editor, the pinyin library and the control helpers
// requires the other plug-ins to be loaded.
void CPAComLibPlugin::OnPluginsLoaded() {
    m_pluginsLoaded = true;
    m_markStrip = std::make_unique<wxImage>();
    // A strip that fails to load is dropped, and GetMarkImages then returns null.
    if (!LoadResourceImage(m_pluginFolder.GetText(), kMarkStripId, *m_markStrip)) m_markStrip.reset();
    m_toolPaths.Enable();
    m_toolPaths.Discover();
    // Registered after Discover, so the settings report no path change to m_toolPaths until its
    // first search is over.
    g_paGlobalSetting.SetSdkPathListener(&m_toolPaths);
    RegisterWithEditor();
    m_pinyin = m_owner ? QueryComInterface<IComPYHelper>(m_owner->FindPluginById(kPinyinLibraryId)) : nullptr;
    CollectControlHelpers();
}

void CPAComLibPlugin::RegisterWithEditor() {
    m_editor =
        m_owner ? QueryComInterface<IComNEPluginPublic>(m_owner->FindPluginById(kEditorLibraryId)) : nullptr;
    // Without the editor plug-in the registrations are skipped and loading carries on.
    if (!m_editor) return;
    m_editor->AddFunctionTable(kEditorFunctionRows, this);
    m_editor->AddElementMarkProcessor(this);
    m_editor->AddExpressionTipGetter(this);
}

void CPAComLibPlugin::CollectControlHelpers() {
    m_helpers.Clear();
    // The plug-in's own library goes first and is skipped in the loop below, so its helpers are
    // not added twice. Clearing beforehand makes a repeated call harmless.
    m_helpers.AddFromLibrary(static_cast<CComObject*>(this));
    if (!m_owner) return;
    const std::int64_t count = m_owner->GetPluginCount();
    for (std::int64_t i = 0; i < count; ++i) {
        CComObject* library = m_owner->GetPluginAt(i);
        if (library && library != this) m_helpers.AddFromLibrary(library);
    }
}

const CComLibInfoRecord* CPAComLibPlugin::GetLibInfo() { return &kLibInfo; }

int CPAComLibPlugin::CreateDockWindows(wxWindow* parent, const LOGFONTW* font,
                                       IUIWindowColorProvider* colours, CDockWindowDesc* descriptors,
                                       int capacity) {
    return m_debugger.CreateDockWindows(parent, font, colours, descriptors, capacity);
}

const CProjectTypeRecord* CPAComLibPlugin::GetProjectTypeInfo() { return kProjectTypes; }

const WCHAR* const* CPAComLibPlugin::GetPredefinedMacros(int configuration, CTextPropertyTable* settings,
                                                         std::int64_t* count) {
    const std::int64_t n = CollectPredefinedMacroNames(configuration == 0, settings, m_macroNames);
    if (count) *count = n;
    // The result points into m_macroNames, so it is valid until the next call refills that list.
    // The cast relies on the block being a plain row of text pointers; with no names the caller
    // gets null and a count of 0.
    return n ? reinterpret_cast<const WCHAR* const*>(m_macroNames.Texts().GetBlock()) : nullptr;
}

const WCHAR* CPAComLibPlugin::GetCustomCommandLine(CTextPropertyTable* settings, int index) {
    // The leading :: picks the free function; without it the method would call itself endlessly.
    return ::GetCustomCommandLine(settings, index);
}

// One compiler object serves all builds, so a running build is stopped first and the request
// refused with 0 if the thread has not ended. Otherwise SetBuildRequest would change m_compiler
// while the old build is using it.
BOOL CPAComLibPlugin::Compile(CProjectCompileInfoObject* request) {
    if (!request || m_compileThread.Stop() != CMThread::kStopped) return 0;
    const ProjectCompileRequest& r = request->request;
    AndroidBuildServices services;
    services.options = &g_paGlobalSetting;
    services.pinyin = m_pinyin;
    services.jdkFolder = m_toolPaths.GetJdkFolder();
    services.sdkFolder = m_toolPaths.GetSdkFolder();
    services.installFolder = m_ideFolder.GetText();
    // requestWord must carry an ICompileCallerHelp pointer; the cast cannot check that.
    m_compiler.SetBuildRequest(r, reinterpret_cast<ICompileCallerHelp*>(r.requestWord), services);
    return m_compileThread.Start(&CPACompiler::CompileThreadProc, &m_compiler) ? 1 : 0;
}

BOOL CPAComLibPlugin::StopCompile() {
    if (!m_compileThread.IsRunning()) return 0;
    // The result of Stop is not looked at, so returning 1 says that a stop was requested, not that
    // the thread has ended. Compile makes that check itself.
    m_compileThread.Stop(0);
    return 1;
}

void CPAComLibPlugin::GetExpressionTip(const WCHAR* expression, CWString& tip) {
    m_debugger.GetValueTip(expression, tip);
}

void CPAComLibPlugin::DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement* element) {
    m_debugger.DrawElementMark(dc, x, y, markId, element);
}

// The list is built on the first call that finds a loaded strip and reused afterwards. The plug-in
// keeps ownership, so callers must not delete it.
wxImageList* CPAComLibPlugin::GetMarkImages() {
    if (!m_markImages && m_markStrip)
        m_markImages = MakeStripImageList(*m_markStrip, kMarkImageSize, kMarkMaskColour);
    return m_markImages.get();
}

CPAComLibPlugin& AndroidPlugin() {
    // Created on the first call, which C++ guarantees to happen once even if several threads
    // arrive together.
    static CPAComLibPlugin plugin;
    return plugin;
}
