// The Windows plug-in's component object: records, interfaces, loading and unloading.
#include "platforms/windows/plugin/pw_com_lib_plugin.h"

#include <wx/image.h>
#include <wx/imaglist.h>

#include "model/project_options.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_name_tables.h"
#include "platforms/windows/plugin/install_vs2019_build_tool_dialog.h"
#include "platforms/windows/plugin/pw_global_setting.h"
#include "platforms/windows/plugin/pw_history_setting.h"
#include "platforms/windows/plugin/pw_project_setting.h"
#include "plugin_api/com_query.h"
#include "ui/message_box.h"
#include "ui/module_resources.h"

namespace {

// Presents the whole plug-in to the IDE as one object that answers interface queries and passes
// the work to its debugger, its compiler and the settings. AttachHost must come before
// OnPluginsLoaded, which uses the stored owner and folder to load pictures and find the pinyin
// helper. Compile prepares the build on the calling thread and then runs it on m_compileThread.
// PrepareUnload stops that thread and the debug session before it drops the pointers to other
// plug-ins.
constexpr WCHAR kPinyinLibraryId[] = u"tovik.plugin.im.cn.pinyin.1";
// The flag bits of the Windows type's target language that the front end reads.
constexpr std::int64_t kWinTargetTraits = 0xB5;
constexpr std::int64_t kWinProjectIcon = 181;
constexpr INT_PTR kWinProjectBitmapId = 3000;
// The strip of the element-mark pictures: breakpoint and current statement, 16 x 16 on the mask colour.
constexpr int kMarkStripId = 3044;
constexpr int kMarkImageSize = 16;
constexpr COLORREF kMarkMaskColour = 0xFF00FF;

const CComLibInfoRecord kLibInfo{
    kWinLibraryId,
    u"1.0",
    0,
    0,
    kHostIdeVersion,
    kHostLanguage,
    kEditionNumber,
    kPlatformWindows,
    u"视窗项目管理器",
    u"处理视窗项目的创建/编译/连接/调试等工作",
    kPinyinLibraryId,
    0,
};

// GetProjectTypeInfo hands out this array without a count; the empty record closes it and must
// stay last.
const CProjectTypeRecord kProjectTypes[] = {
    {kWinLibraryId,
     kWinProjectTypeId,
     u"win",
     u"视窗项目",
     u"1.0",
     nullptr,
     kWinProjectIcon,
     kWinTargetTraits,
     u"PC平台/视窗系统/空白视窗项目",
     u"建立默认的空白视窗项目",
     u"q/tcq/tsq",
     kWinProjectBitmapId,
     {&g_pwProjectTemplateSetting, &WinTargetLanguage, nullptr, WinAttributeTable}},
    {},
};

}  // namespace

// The global settings keep a pointer to the debugger member, so the destructor has to clear it
// again.
CPWComLibPlugin::CPWComLibPlugin() { g_pwGlobalSetting.SetStackFramesListener(&m_debugger); }

CPWComLibPlugin::~CPWComLibPlugin() {
    // The thread runs on m_compiler, so it is stopped while the members still exist. The settings
    // are global and must not keep pointers to this object's debugger or to the owner afterwards.
    m_compileThread.Stop();
    m_debugger.EndSession();
    g_pwGlobalSetting.SetStackFramesListener(nullptr);
    g_pwHistorySetting.SetOwner(nullptr);
}

const CComTypeId& CPWComLibPlugin::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CPWComLibPlugin");
    return identity;
}

bool CPWComLibPlugin::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

IComInterfaceBase* CPWComLibPlugin::QueryInterfaceById(const CComTypeId* id) {
    // The debugger interface lives in a member object, not in a base of this class, so it is
    // answered here before the list of the object's own interfaces.
    if (id && IsSameComTypeId(*id, IComWinProjectDebugger::kInterfaceId)) return &m_debugger;
    return AnswerComInterfaces<IComLibLoadAndUnLoad, IComVersion, IComLibInfo, IComWinProjectManager,
                               IComWinProjectCompiler, IComFunctionProcessor>(this, id);
}

const WCHAR* CPWComLibPlugin::GetUnloadBlockReason() {
    // The empty text stands for no objection; a reason is given only while a build runs.
    return IsCompiling() ? GetWinMessageText(kPwMsgCompilingCannotExit) : kEmptyText;
}

void CPWComLibPlugin::PrepareUnload() {
    m_compileThread.Stop();
    m_debugger.EndSession();
    // These objects belong to others, so the pointers are only cleared, not deleted.
    m_editor = nullptr;
    m_pinyin = nullptr;
}

INT_PTR CPWComLibPlugin::IsCompatibleHost(int ideVersion, int languageId, int editionId) {
    // The host version is an upper bound, while language and edition must match exactly.
    return ideVersion <= kHostIdeVersion && languageId == kHostLanguage && editionId == kEditionNumber;
}

const CSettingGroupEntry* CPWComLibPlugin::GetSettingGroups() {
    // The table is static because the caller gets a pointer to it; the entry with a null setting
    // ends it.
    static const CSettingGroupEntry groups[] = {
        {0, &g_pwGlobalSetting},
        {kSettingGroupHidden | kSettingGroupInCache, &g_pwHistorySetting},
        {0, nullptr}};
    return groups;
}

BOOL CPWComLibPlugin::AttachHost(const WCHAR* folder, IComPluginOwner* owner) {
    // The owner can be null: the methods that use it later test it and fall back.
    m_owner = owner;
    m_pluginFolder.Assign(folder ? folder : u"");
    g_pwHistorySetting.SetOwner(owner);
    return 1;
}

void CPWComLibPlugin::OnPluginsLoaded() {
    m_pluginsLoaded = true;
    m_markStrip = std::make_unique<wxImage>();
    // A strip that cannot be loaded is dropped, and GetMarkImages then answers null instead of an
    // empty list.
    if (!LoadResourceImage(m_pluginFolder.GetText(), kMarkStripId, *m_markStrip)) m_markStrip.reset();
    // A list cut from an earlier strip would be out of date, so GetMarkImages has to build it
    // anew.
    m_markImages.reset();
    RegisterWithEditor();
    m_pinyin = m_owner ? QueryComInterface<IComPYHelper>(m_owner->FindPluginById(kPinyinLibraryId)) : nullptr;
}

const CComLibInfoRecord* CPWComLibPlugin::GetLibInfo() { return &kLibInfo; }

int CPWComLibPlugin::CreateDockWindows(wxWindow* parent, const LOGFONTW* font,
                                       IUIWindowColorProvider* colours, CDockWindowDesc* descriptors,
                                       int capacity) {
    return m_debugger.CreateDebugWindows(parent, font, colours, descriptors, capacity);
}

const CProjectTypeRecord* CPWComLibPlugin::GetProjectTypeInfo() { return kProjectTypes; }

// The IDE names no project here: without the tool bar's choice the option of the project template
// answers.
const WCHAR* CPWComLibPlugin::GetTargetPlatformName() {
    const int choice = GetTargetPlatformChoice();
    // The tool bar wins; -1 means it leaves the decision open, and only then is the template's
    // option used.
    const int platform = choice != -1 ? choice : g_pwProjectTemplateSetting.target_platform;
    return platform == kWinPlatformWin32 ? u"win32" : u"x64";
}

const WCHAR* const* CPWComLibPlugin::GetPredefinedMacros(int configuration, CTextPropertyTable* settings,
                                                         std::int64_t* count) {
    const std::int64_t n =
        BuildPredefinedMacroText(configuration == 0, settings, GetTargetPlatformChoice(), m_macroNames);
    if (count) *count = n;
    // The returned array lies in m_macroNames, so it belongs to this object and a later call that
    // refills that member can invalidate it. With no names the result is null.
    return n ? reinterpret_cast<const WCHAR* const*>(m_macroNames.Texts().GetBlock()) : nullptr;
}

const WCHAR* CPWComLibPlugin::GetCustomCommandLine(CTextPropertyTable* settings, int index) {
    // The leading :: is needed: the member hides the free function of the same name, and without
    // it the method would call itself.
    return ::GetCustomCommandLine(settings, index);
}

BOOL CPWComLibPlugin::Compile(CProjectCompileInfoObject* request) {
    // A former build thread has to be stopped before m_compiler is prepared again, as both would
    // work on the same object.
    if (!request || m_compileThread.Stop() != CMThread::kStopped) return 0;
    const ProjectCompileRequest& r = request->request;
    WinBuildServices services;
    services.options = &g_pwGlobalSetting;
    services.pinyin = m_pinyin;
    // Without an owner the build counts as not being in console mode.
    services.consoleMode = m_owner && m_owner->IsConsoleBuildMode();
    services.askYesNo = [this](const WCHAR* text) {
        // The text goes in as an argument of "%s", so a percent sign in it is not read as a
        // format.
        return AskYesNo(m_owner ? m_owner->GetMainWindowHandle() : nullptr, u"%s", text);
    };
    services.offerBuildTools = [](const WCHAR* text) { return OfferBuildToolsInstaller(text); };
    services.reportError = [this](const WCHAR* text) {
        if (m_owner)
            m_owner->AddOutputMessage(nullptr, kEmptyText, kChannelBuild, 3, text, 0, 0, 0, kEmptyText);
    };
    // A failed preparation returns 0 before a thread is started. The tool bar's choice is read
    // here, so changing it during the build does not alter this argument.
    if (!m_compiler.PrepareCompile(r, reinterpret_cast<ICompileCallerHelp*>(r.requestWord), services,
                                   GetTargetPlatformChoice()))
        return 0;
    return m_compileThread.Start(&CPWCompiler::CompileThreadProc, &m_compiler) ? 1 : 0;
}

BOOL CPWComLibPlugin::StopCompile() {
    if (!m_compileThread.IsRunning()) return 0;
    // The answer 1 says that a build was running and was told to stop; the outcome of Stop is not
    // looked at.
    m_compileThread.Stop(0);
    return 1;
}

void CPWComLibPlugin::GetExpressionTip(const WCHAR* expression, CWString& tip) {
    m_debugger.BuildValueTipText(expression, tip);
}

// Item 1 gives 0 and item 2 gives 1, the platform numbers used by the project option; any other
// selection, or no owner, gives -1 for no choice.
int CPWComLibPlugin::GetTargetPlatformChoice() {
    const int selection = m_owner ? m_owner->GetToolbarComboSelection(this, kTargetPlatformCommand) : -1;
    // Item 0 says the project decides; items 1 and 2 are x64 and win32.
    return selection == 1 || selection == 2 ? selection - 1 : -1;
}

wxImageList* CPWComLibPlugin::GetMarkImages() {
    // The list is made at the first request and kept. The caller gets a bare pointer that stays
    // owned by m_markImages, so it must not delete it, and it ends with the next OnPluginsLoaded.
    if (!m_markImages && m_markStrip)
        m_markImages = MakeStripImageList(*m_markStrip, kMarkImageSize, kMarkMaskColour);
    return m_markImages.get();
}

CPWComLibPlugin& WinPlugin() {
    // The object is made at the first call and lives until the library's statics are destroyed, so
    // pointers to it stay valid between calls.
    static CPWComLibPlugin plugin;
    return plugin;
}
