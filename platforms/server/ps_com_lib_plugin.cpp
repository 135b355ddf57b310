// The server plug-in's component object: records, interfaces, loading and unloading.
#include "platforms/server/ps_com_lib_plugin.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "base/text_property_table.h"
#include "platforms/server/go_name_tables.h"
#include "platforms/server/ps_build_setup.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/ps_history_setting.h"
#include "platforms/server/ps_project_setting.h"
#include "platforms/server/server_attribute_table.h"
#include "platforms/server/server_message_table.h"
#include "plugin_api/com_query.h"
#include "port/os_path.h"
#include "ui/module_resources.h"

namespace {

// Connects the server plug-in to the IDE and hands its builds to the compile thread. AttachHost
// stores the owner and the data folder; OnPluginsLoaded then needs both to load the module-file
// library, scan the shared modules, read the mark pictures and find the editor and pinyin
// plug-ins. Compile passes these services to the one compiler object and starts the thread that
// works on it, so that thread has to be stopped before the compiler or the library changes.
constexpr WCHAR kPinyinLibraryId[] = u"tovik.plugin.im.cn.pinyin.1";
constexpr WCHAR kEditorLibraryId[] = u"tovik.plugin.ne.1";
// The strip of mark pictures: four 16-pixel images, the mask colour transparent.
constexpr int kMarkStripId = 2075;
constexpr int kMarkImageSize = 16;
constexpr COLORREF kMarkMaskColour = 0xFF00FF;
// The editor functions the plug-in answers: set or clear a breakpoint at the caret, view or change a
// variable, go to the current execution position.
const CNEFunctionEntry kEditorFunctionRows[] = {{kServerLibraryId, nullptr, -15, kEmptyText},
                                                {kServerLibraryId, nullptr, -11, kEmptyText},
                                                {kServerLibraryId, nullptr, -17, kEmptyText},
                                                {kServerLibraryId, nullptr, 0, kEmptyText}};
constexpr WCHAR kModScanLibrary[] = u"tools\\modscan32.so";
// The flag bits of the server type's target language that the front end reads.
constexpr std::int64_t kServerTargetTraits = 0x141;
constexpr INT_PTR kServerProjectBitmapId = 2002;

const CComLibInfoRecord kLibInfo{
    kServerLibraryId,
    u"1.0",
    0,
    0,
    kHostIdeVersion,
    kHostLanguage,
    kEditionNumber,
    kPlatformServer,
    u"服务器项目管理器",
    u"处理服务器项目的创建/编译/连接/调试等工作",
    kPinyinLibraryId,
    0,
};

// The empty record at the end closes the table, since GetProjectTypeInfo returns a bare pointer
// without a count.
const CProjectTypeRecord kProjectTypes[] = {
    {kServerLibraryId,
     kServerProjectTypeId,
     u"server",
     u"服务器项目",
     u"1.0",
     nullptr,
     0,
     kServerTargetTraits,
     u"PC平台/服务器系统/空白服务器项目",
     u"建立默认的空白服务器项目",
     u"q/tcq/tsq",
     kServerProjectBitmapId,
     {&g_psProjectTemplateSetting, &GoTargetLanguage, nullptr, ServerAttributeTable}},
    {},
};

}  // namespace

// Made and destroyed here, where the mark pictures' types are complete.
CPSComLibPlugin::CPSComLibPlugin() = default;

CPSComLibPlugin::~CPSComLibPlugin() {
    // The thread stops first because the compiler it runs holds function pointers into the
    // module-file library, which FreeModScan unloads.
    m_compileThread.Stop();
    m_debugger.StopDebug();
    FreeModScan();
}

const CComTypeId& CPSComLibPlugin::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CPSComLibPlugin");
    return identity;
}

bool CPSComLibPlugin::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

IComInterfaceBase* CPSComLibPlugin::QueryInterfaceById(const CComTypeId* id) {
    // The debugger is a member and not a base class, so its interface is answered by hand; the
    // others are bases of this object.
    if (id && IsSameComTypeId(*id, IComServerProjectDebugger::kInterfaceId)) return &m_debugger;
    return AnswerComInterfaces<IComLibLoadAndUnLoad, IComVersion, IComLibInfo, IComServerProjectManager,
                               IComServerProjectCompiler, IComFunctionProcessor>(this, id);
}

const CSettingGroupEntry* CPSComLibPlugin::GetSettingGroups() {
    static const CSettingGroupEntry groups[] = {
        {0, &g_psGlobalSetting},
        {kSettingGroupHidden | kSettingGroupInCache, &g_psHistorySetting},
        {0, nullptr}};
    return groups;
}

BOOL CPSComLibPlugin::AttachHost(const WCHAR* folder, IComPluginOwner* owner) {
    m_owner = owner;
    m_debugger.SetOwner(owner);
    // An empty folder leaves the stored one as it is.
    if (!IsEmptyText(folder)) m_pluginFolder.Assign(folder);
    return 1;
}

void CPSComLibPlugin::OnPluginsLoaded() {
    // Order matters here: ScanSharedModules returns at once while this flag is unset, and it needs
    // the parser that LoadModScan finds.
    m_pluginsLoaded = true;
    LoadModScan();
    ScanSharedModules(nullptr);
    m_markStrip = std::make_unique<wxImage>();
    if (!LoadResourceImage(m_pluginFolder.GetText(), kMarkStripId, *m_markStrip)) m_markStrip.reset();
    RegisterWithEditor();
    m_pinyin = m_owner ? QueryComInterface<IComPYHelper>(m_owner->FindPluginById(kPinyinLibraryId)) : nullptr;
}

void CPSComLibPlugin::RegisterWithEditor() {
    m_editor =
        m_owner ? QueryComInterface<IComNEPluginPublic>(m_owner->FindPluginById(kEditorLibraryId)) : nullptr;
    if (!m_editor) return;
    m_editor->AddFunctionTable(kEditorFunctionRows, this);
    m_editor->AddElementMarkProcessor(this);
}

void CPSComLibPlugin::DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement*) {
    // A breakpoint takes picture 0, the execution position picture 1. Any other mark gives -1,
    // which draws nothing and does not even create the image list.
    const int image = markId == kServerBreakpointMark ? 0 : markId == kServerExecutionMark ? 1 : -1;
    wxImageList* images = image >= 0 && dc ? GetMarkImages() : nullptr;
    if (images) images->Draw(image, *dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

wxImageList* CPSComLibPlugin::GetMarkImages() {
    // Without the picture strip the list stays null, and callers must expect that.
    if (!m_markImages && m_markStrip)
        m_markImages = MakeStripImageList(*m_markStrip, kMarkImageSize, kMarkMaskColour);
    return m_markImages.get();
}

void CPSComLibPlugin::OnLibraryManualRebuild() { ScanSharedModules(this); }

void CPSComLibPlugin::OnIdleTick(std::uint32_t) {
    if (m_debugger.GetDebugState() == CPSDebugger::kStateEnded) m_debugger.StopDebug();
}

const CComLibInfoRecord* CPSComLibPlugin::GetLibInfo() { return &kLibInfo; }

const WCHAR* CPSComLibPlugin::GetUnloadBlockReason() {
    return IsCompiling() ? GetServerMessageText(kPsMsgCompilingCannotExit) : kEmptyText;
}

void CPSComLibPlugin::PrepareUnload() {
    m_compileThread.Stop();
    // By now the compile thread has been told to stop. The library's cleanup runs at the end of
    // this method while the library is still loaded; unloading it is left to the destructor.
    m_compiler.LeaveDocumentsToExit();
    m_debugger.StopDebug();
    m_editor = nullptr;
    m_pinyin = nullptr;
    if (m_modScanCleanup) m_modScanCleanup();
}

INT_PTR CPSComLibPlugin::IsCompatibleHost(int ideVersion, int languageId, int editionId) {
    return ideVersion <= kHostIdeVersion && languageId == kHostLanguage && editionId == kEditionNumber;
}

const CProjectTypeRecord* CPSComLibPlugin::GetProjectTypeInfo() { return kProjectTypes; }

const WCHAR* const* CPSComLibPlugin::GetPredefinedMacros(int configuration, CTextPropertyTable* settings,
                                                         std::int64_t* count) {
    const std::int64_t n = CollectPredefinedMacroNames(configuration == 0, settings, m_macroNames);
    if (count) *count = n;
    // The block is read as an array of text pointers and still belongs to m_macroNames. The next
    // call refills that array, so the caller must not keep the pointer beyond it.
    return n ? reinterpret_cast<const WCHAR* const*>(m_macroNames.Texts().GetBlock()) : nullptr;
}

const WCHAR* CPSComLibPlugin::GetCustomCommandLine(CTextPropertyTable* settings, int index) {
    // The leading "::" selects the free function; without it this method would call itself
    // endlessly.
    return ::GetCustomCommandLine(settings, index);
}

BOOL CPSComLibPlugin::Compile(CProjectCompileInfoObject* request) {
    // The steps below rewrite m_compiler, which a running build still uses, so the request is
    // refused unless the thread has really stopped.
    if (!request || m_compileThread.Stop() != CMThread::kStopped) return 0;
    const ProjectCompileRequest& r = request->request;
    // The request word carries the address of the caller's interface as a number; the build
    // reports its final state through it.
    m_compiler.PrepareCompile(r, reinterpret_cast<ICompileCallerHelp*>(r.requestWord), nullptr);
    m_compiler.SetProcessEndsAfterBuilds(m_owner && m_owner->IsConsoleBuildMode());
    m_compiler.TakeComponentServices(m_parseModFile, m_modScanCleanup, m_pinyin, &m_sharedModules);
    return m_compileThread.Start(&CPSCompiler::CompileThreadProc, &m_compiler) ? 1 : 0;
}

BOOL CPSComLibPlugin::StopCompile() {
    if (!m_compileThread.IsRunning()) return 0;
    m_compileThread.Stop(0);
    return 1;
}

std::int64_t CPSComLibPlugin::OutputMessage(CPrgElement*, int kind, const WCHAR* text) {
    // Counted before the owner is tested, so a message counts even when there is no host to show
    // it.
    CountMessage(kind);
    if (m_owner)
        m_owner->AddOutputMessage(nullptr, kEmptyText, kChannelBuild, kind, text, 0, 0, 0, kEmptyText);
    return 0;
}

void CPSComLibPlugin::LoadModScan() {
    // Dropping the former library first also clears both function pointers, so each early return
    // below leaves them null.
    FreeModScan();
    if (m_pluginFolder.IsEmpty()) return;
    CWString path;
    path.InitConcatText(m_pluginFolder, kModScanLibrary);
    m_modScan = LoadModule(ToOsPath(path.GetText()));
    if (!m_modScan) return;
    // Either symbol may be absent from a loaded library. The shared scan needs only the parser,
    // while a build refuses to start its steps unless both are there.
    m_parseModFile = reinterpret_cast<ParseModFileFunction>(GetModuleSymbol(m_modScan, "ParseModFile"));
    m_modScanCleanup = reinterpret_cast<ModScanCleanupFunction>(GetModuleSymbol(m_modScan, "Cleanup"));
}

void CPSComLibPlugin::FreeModScan() {
    if (m_modScan) FreeModule(m_modScan);
    m_modScan = nullptr;
    // Both pointers lead into the library just freed and would be invalid from here on.
    m_parseModFile = nullptr;
    m_modScanCleanup = nullptr;
}

void CPSComLibPlugin::ReportMissingModScan() {
    if (!m_parseModFile) ReportServerMessage(this, nullptr, kPsMsgModScanMissing);
}

void CPSComLibPlugin::ScanSharedModules(IMessageOuter* sink) {
    if (!m_pluginsLoaded) return;
    // Cleared before the parser is tested, so a missing parser leaves an empty list and not an
    // outdated one. That message goes to this object even when the sink is null.
    m_sharedModules.Clear();
    if (!m_parseModFile) {
        ReportMissingModScan();
        return;
    }
    for (const WCHAR* root : {u"classlib\\shared\\pkg\\mod", u"classlib\\user\\shared\\mod"}) {
        CWString folder;
        folder.InitConcatText(m_pluginFolder, root);
        m_sharedModules.ScanRoot(folder.GetText(), m_parseModFile, m_pluginFolder.GetText(), sink, nullptr);
    }
}

CPSComLibPlugin& ServerPlugin() {
    // Constructed on the first call; later calls return the same object.
    static CPSComLibPlugin plugin;
    return plugin;
}
