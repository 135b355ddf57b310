// The editor plug-in's component object: its interfaces, library record and option groups.
#include "editor/document/ne_com_lib_plugin.h"

#include "editor/document/ne_command_table.h"
#include "editor/ne_look_owner.h"
#include "editor/ne_qdoc_app.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_doc_viewer_lookup.h"
#include "plugin_api/com_query.h"

namespace {

// Lives as long as the library, because GetLibInfo hands out its address.
const CComLibInfoRecord kLibInfo{
    u"tovik.plugin.ne.1",
    u"1.0",
    0,
    0,
    kHostIdeVersion,
    kHostLanguage,
    kEditionNumber,
    kPlatformNone,
    u"Quarr程序管理器",
    u"处理Quarr程序的编辑等工作",
    u"",
    0,
};

}  // namespace

// The document manager receives a reference to an object still being built: the function table,
// mark processors and tip getters are declared after it and do not exist yet.
CNEComLibPlugin::CNEComLibPlugin() : m_docManager(*this) {}

const CComTypeId& CNEComLibPlugin::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CNEComLibPlugin");
    return identity;
}

bool CNEComLibPlugin::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

IComInterfaceBase* CNEComLibPlugin::QueryInterfaceById(const CComTypeId* id) {
    // Answered apart from the others because a member implements this interface, not a base class:
    // the caller gets a pointer into m_docManager.
    if (id && IsSameComTypeId(*id, IComQDocManager::kInterfaceId))
        return static_cast<IComQDocManager*>(&m_docManager);
    return AnswerComInterfaces<IComLibLoadAndUnLoad, IComVersion, IComLibInfo, IComFunctionProcessor,
                               IComNEPluginPublic>(this, id);
}

// Leaves m_owner and the global plug-in owner set; only registrations and loaded libraries go.
void CNEComLibPlugin::PrepareUnload() {
    m_functions.Reset();
    m_markProcessors.clear();
    // clear alone keeps the vector's memory; this asks for its release.
    m_markProcessors.shrink_to_fit();
    m_loadedLibraries.UnloadAll();
}

// The tip getters stay registered through an unload, but this library can outlive the libraries that
// registered them (a shared object is not always freed): a new load starts without the old ones.
BOOL CNEComLibPlugin::Load(IInterfaceQuerier*) {
    m_tipGetters.FreeStorage();
    return NEApp().InitInstance() ? 1 : 0;
}

// The version is an upper limit, language and edition must match exactly: with language 2052 and
// edition 1, version 25 passes and 27 is refused.
INT_PTR CNEComLibPlugin::IsCompatibleHost(int ideVersion, int languageId, int editionId) {
    return ideVersion <= kHostIdeVersion && languageId == kHostLanguage && editionId == kEditionNumber ? 1
                                                                                                       : 0;
}

const CSettingGroupEntry* CNEComLibPlugin::GetSettingGroups() { return GetNESettingGroups(); }

namespace {
// Kept outside the component object, so reading it does not construct the plug-in.
IComPluginOwner* g_pluginOwner = nullptr;
}  // namespace

IComPluginOwner* GetNEPluginOwner() { return g_pluginOwner; }
void SetNEPluginOwner(IComPluginOwner* owner) { g_pluginOwner = owner; }

// A null owner resets both owner pointers but leaves the look owner and the tip message as they
// were; the look is applied and 1 returned either way.
BOOL CNEComLibPlugin::AttachHost(const WCHAR* folder, IComPluginOwner* owner) {
    m_owner = owner;
    SetNEPluginOwner(owner);
    if (owner) {
        SetNELookOwner(new CNEPluginOwnerLink(*owner));
        m_tipWindowMessage = owner->GetTipWindowMessage();
        // A console build has no display to make bitmaps on.
        if (!owner->IsConsoleBuildMode())
            if (const wxBitmap* icons = owner->GetSharedIconBitmap(1)) NEApp().UseHostElementIcons(*icons);
    }
    GetNEDocSetting().ApplyLook();
    return 1;
}

const CComLibInfoRecord* CNEComLibPlugin::GetLibInfo() { return &kLibInfo; }

const CComToolbarRecord* CNEComLibPlugin::GetToolbarInfo() {
    // Static, since the caller receives a pointer to it.
    static const CComToolbarRecord toolbar{GetNECommandRecords(), 0, u""};
    return &toolbar;
}

const CCommandBinding* CNEComLibPlugin::GetCommandBindings() {
    // The entry with -1 closes the table, as the returned pointer carries no length.
    static constexpr CCommandBinding bindings[] = {{0, 0, u""}, {1, 0, u""}, {2, 0, u""}, {3, 0, u""},
                                                   {4, 0, u""}, {5, 0, u""}, {6, 0, u""}, {7, 0, u""},
                                                   {8, 0, u""}, {9, 0, u""}, {-1, 0, u""}};
    return bindings;
}

void CNEComLibPlugin::AddElementMarkProcessor(IElementMarkProcessor* processor) {
    // Kept in order of registration; a processor added twice is listed twice.
    if (processor) m_markProcessors.push_back(processor);
}

void CNEComLibPlugin::AddExpressionTipGetter(IExpressionTipGetter* getter) {
    // The element is the pointer itself, hence its address. Compare decides the place: a getter of
    // priority 9 added after one of 5 goes before it.
    if (getter) m_tipGetters.Insert(&getter);
}

INEDocViewer* CNEComLibPlugin::GetActiveNEDocViewer() {
    // Null until a host is attached.
    return m_owner ? GetNEDocViewerOf(m_owner->GetActiveDocViewer()) : nullptr;
}

CNEComLibPlugin& NEPlugin() {
    // Constructed on the first call.
    static CNEComLibPlugin plugin;
    return plugin;
}
