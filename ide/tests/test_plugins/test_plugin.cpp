// A small plug-in for the tests of the plug-in host, built once per variant (TEST_PLUGIN_VARIANT_...):
// a good library with a document manager and options, a server platform library with a project type,
// compiler, debugger and wizards, a library offering the same project type again, libraries whose
// required library is missing (directly or through another), one whose export does not answer the
// protocol, one of another edition and one of an unknown platform kind. Each reports what happens to it as a
// message on output channel 0, "<name> <event>", so the tests can follow the order of the calls.
#include <cstdint>

#include "base/editing_prop_table.h"
#include "base/wstring.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/service_interfaces.h"

namespace {

// Presents one static plug-in object to a host and lets a compile-time record, kConfig, decide its
// identity, the interfaces its queries answer and whether its export completes the handshake. The
// host gets the object from the export, asks it for interfaces through QueryInterfaceById, and
// Report turns the calls of interest into output messages. Report sends through the file-wide
// g_owner, which Load and AttachHost fill and OnUnloaded clears, so the host has to be attached
// before OnPluginsLoaded uses that pointer. Compiler, debugger and project types sit behind a
// second object, CServerManager, which the plug-in holds and which refers back to it.
struct PluginConfig {
    // Goes into the library record and into both project type rows, so they name the same library.
    const WCHAR* libraryId;
    const WCHAR* name;
    int platformKind;
    // Reaches kRecord exactly as written. The server_beta text has blanks around the id and a
    // comma with nothing after it, so a reader of the record meets those too.
    const WCHAR* requiredLibraries;
    int edition;                 // the edition the library was built for
    bool answersExport;          // false: the export leaves the protocol word alone
    // Null keeps IComServerProjectManager out of the answers of QueryInterfaceById, and with it
    // the project types, compiler and debugger.
    const WCHAR* projectTypeId;  // a server project type, or null
    // Switches two things together: the answer for IComQDocManager and the table that
    // GetSettingGroups returns.
    bool documentsAndOptions;    // a document manager and option groups
    bool wizards;
};

#if defined(TEST_PLUGIN_VARIANT_good_alpha)
constexpr PluginConfig kConfig{
    u"test.plugin.alpha.1", u"阿尔法", kPlatformNone, u"", 1, true, nullptr, true, false};
#elif defined(TEST_PLUGIN_VARIANT_server_beta)
constexpr PluginConfig kConfig{u"test.plugin.beta.2",
                               u"贝塔服务器",
                               kPlatformServer,
                               u" test.plugin.alpha.1 ,",
                               1,
                               true,
                               u"test.qproject.server.1",
                               false,
                               true};
#elif defined(TEST_PLUGIN_VARIANT_server_dup)
// The project type id equals that of server_beta while the library id differs, so with both loaded
// two libraries claim one type.
constexpr PluginConfig kConfig{
    u"test.plugin.dup.1", u"重复", kPlatformServer, u"", 1, true, u"test.qproject.server.1", false, false};
#elif defined(TEST_PLUGIN_VARIANT_needs_absent)
constexpr PluginConfig kConfig{u"test.plugin.needsabsent.1",
                               u"缺依赖",
                               kPlatformNone,
                               u"test.plugin.absent.1",
                               1,
                               true,
                               nullptr,
                               false,
                               false};
#elif defined(TEST_PLUGIN_VARIANT_chain_on_needs)
constexpr PluginConfig kConfig{u"test.plugin.chain.1",
                               u"连带",
                               kPlatformNone,
                               u"test.plugin.needsabsent.1",
                               1,
                               true,
                               nullptr,
                               false,
                               false};
#elif defined(TEST_PLUGIN_VARIANT_bad_export)
constexpr PluginConfig kConfig{
    u"test.plugin.badexport.1", u"坏导出", kPlatformNone, u"", 1, false, nullptr, false, false};
#elif defined(TEST_PLUGIN_VARIANT_wrong_edition)
// Edition 2 makes IsCompatibleHost answer 0 to a host that passes edition 1; the other variants
// are built for 1.
constexpr PluginConfig kConfig{
    u"test.plugin.edition.1", u"另一版", kPlatformNone, u"", 2, true, nullptr, false, false};
#elif defined(TEST_PLUGIN_VARIANT_platform_four)
constexpr PluginConfig kConfig{u"test.plugin.four.1", u"平台四", 4, u"", 1, true, nullptr, false, false};
#else
#error "a test plug-in variant must be chosen"
#endif

// Borrowed from the host and not released here.
IComPluginOwner* g_owner = nullptr;

// The detail follows the event with no blank between them, so it must bring its own: AttachHost
// passes " none" and the text becomes "<name> AttachHost none". Without an owner the message is
// dropped.
void Report(const WCHAR* event, const WCHAR* detail = u"") {
    if (!g_owner) return;
    CWString text;
    text.Format(u"%s %s%s", kConfig.name, event, detail);
    g_owner->AddOutputMessage(nullptr, u"plugin", kChannelMessages, kOutputPlain, text.GetText(), 0, 0, 0,
                              nullptr);
}

// Options: "count" in the main option file, "visits" in its ".cache" companion.
class CTestOptions : public CEditingPropTable {
public:
    // The group name is more than a label: GetItemTables picks the item table by its first
    // character, and Clone passes it on so that the copy exposes the same item.
    CTestOptions(const WCHAR* group) : CEditingPropTable(group, group) {}
    CEditingPropTable* Clone() const override { return new CTestOptions(GetGroupName()); }
    void GetItemTables(CPropItemTables& tables) const override;
    // The item's arg is ignored, because each table has a single item and number is the only value
    // behind it.
    void Get(std::int32_t, CPropValue& value, CTextPropertyTable*) const { value.SetInt(number); }
    void Set(std::int32_t, const CPropValue& value) { number = static_cast<std::int32_t>(value.ToInt64()); }
    std::int32_t number = 0;
};

const EDITING_PROP_ITEM kCountItems[] = {
    PropItem({.arg = 1,
              .key = u"count",
              .getter = MakePropGetter(&CTestOptions::Get),
              .setter = MakePropSetter(&CTestOptions::Set)}),
    {},
};
const EDITING_PROP_ITEM kVisitItems[] = {
    PropItem({.arg = 1,
              .key = u"visits",
              .getter = MakePropGetter(&CTestOptions::Get),
              .setter = MakePropSetter(&CTestOptions::Set)}),
    {},
};

void CTestOptions::GetItemTables(CPropItemTables& tables) const {
    // "main" starts with m and gets "count"; "cache" gets "visits", as would a group with any
    // other first letter.
    tables.Add(GetGroupName()[0] == u'm' ? kCountItems : kVisitItems);
}

// GetDocTypes returns a bare pointer without a length, so the empty row has to stay last to mark
// the end.
const CQDocTypeRow kDocTypes[] = {
    {u"test.doc.alpha.1", u"1.0", 0, 0, 0, u"测试/阿尔法文档", u"alp", 2, 101, u"阿尔法文档", u"", 0, 0},
    // Icon id 1: no file type of its own, yet it keeps its number.
    {u"test.doc.alpha.2", u"1.0", 0, 0, 0, u"测试/阿尔法草稿", u"alq", 2, 1, u"阿尔法草稿", u"", 0, 0},
    {u"test.doc.alpha.3", u"1.0", 0, 0, 0, u"测试/阿尔法模板", u"alr", 2, 103, u"阿尔法模板", u"", 0, 0},
    {},
};

// Built in every variant, even where projectTypeId is null; the manager that returns it is then
// not handed out. The empty last row marks the end here too.
const CProjectTypeRecord kProjectTypes[] = {
    {kConfig.libraryId,
     kConfig.projectTypeId,
     u"server",
     u"测试服务器",
     u"1.0",
     nullptr,
     0,
     0x141,
     u"测试/服务器/空白",
     u"",
     u"q/tsq",
     3000,
     {}},
    // Not bound: its bitmap id is 0.
    {kConfig.libraryId,
     u"test.qproject.broken.1",
     u"broken",
     u"坏记录",
     u"1.0",
     nullptr,
     0,
     0,
     u"测试/坏",
     u"",
     u"q",
     0,
     {}},
    {},
};

// This table has no empty last row: GetWizards gives its length as a literal 2, which must change
// together with the rows. The first id is the server project type; the second matches no project
// type in this plug-in.
const CProjectWizardRecord kWizards[] = {
    {u"test.qproject.server.1", u"服务器向导", {}},
    {u"test.qproject.other.1", u"无主向导", {}},
};

const CComLibInfoRecord kRecord{
    kConfig.libraryId,         u"1.0", 2, 0, 26, 2052, 1, kConfig.platformKind, kConfig.name, u"测试插件库",
    kConfig.requiredLibraries, 0};

// Gives interface queries a compiler to return. It does no work and sends no message: each BOOL
// method answers 0.
class CServerCompiler : public IComServerProjectCompiler {
public:
    const WCHAR* GetTargetPlatformName() override { return u"test"; }
    // A caller that passes no count pointer is accepted; one that does reads 0 to go with the null
    // list.
    const WCHAR* const* GetPredefinedMacros(int, CTextPropertyTable*, std::int64_t* count) override {
        if (count) *count = 0;
        return nullptr;
    }
    const WCHAR* GetCustomCommandLine(CTextPropertyTable*, int) override { return u""; }
    BOOL IsCompiling() override { return 0; }
    BOOL Compile(CProjectCompileInfoObject*) override { return 0; }
    BOOL StopCompile() override { return 0; }
};

class CServerDebugger : public IComServerProjectDebugger {
public:
    BOOL ContinueDebug(CComObject*) override { return 0; }
    int GetDebugState() override { return kDebugIdle; }
    BOOL StartDebug(CProjectCompileInfoObject*, INT_PTR, INT_PTR) override { return 0; }
    BOOL IsStoppedAtBreak() override { return 0; }
    IDebugCallBack* GetDebugCallBack() override { return m_callback; }
    // Keeps the pointer without owning it and is the one debugger call that leaves a message.
    void SetDebugCallBack(IDebugCallBack* callback) override {
        m_callback = callback;
        Report(u"SetDebugCallBack");
    }
    BOOL StopDebug() override { return 0; }

private:
    IDebugCallBack* m_callback = nullptr;
};

class CTestPlugin;

class CServerManager : public IComServerProjectManager {
public:
    // Only binds the reference. The plug-in is still under construction at this moment, so nothing
    // may be called through it here.
    explicit CServerManager(CTestPlugin& plugin) : m_plugin(plugin) {}
    CComObject* GetPluginObject() override;
    // The id must not be null. The answers point at members, so they live as long as the plug-in
    // and are not the caller's to delete.
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        if (IsSameComTypeId(*id, IComServerProjectCompiler::kInterfaceId))
            return static_cast<IComServerProjectCompiler*>(&m_compiler);
        if (IsSameComTypeId(*id, IComServerProjectDebugger::kInterfaceId))
            return static_cast<IComServerProjectDebugger*>(&m_debugger);
        return nullptr;
    }
    const CProjectTypeRecord* GetProjectTypeInfo() override { return kProjectTypes; }

private:
    CTestPlugin& m_plugin;
    CServerCompiler m_compiler;
    CServerDebugger m_debugger;
};

// The bases are the same in every variant, but having a base does not mean offering it:
// QueryInterfaceById decides what a host can reach.
class CTestPlugin : public CComObject,
                    public IComLibLoadAndUnLoad,
                    public IComVersion,
                    public IComLibInfo,
                    public IComQDocManager,
                    public IComProjectWizardManager {
public:
    CTestPlugin() : m_manager(*this) {}

    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        if (IComInterfaceBase* found =
                AnswerComInterfaces<IComLibLoadAndUnLoad, IComVersion, IComLibInfo>(this, id))
            return found;
        // Returns whether or not the id matched, so a variant with documents never gets to the
        // wizard and project type checks. Setting those in the same variant needs a fall-through
        // here.
        if (kConfig.documentsAndOptions) return AnswerComInterfaces<IComQDocManager>(this, id);
        // A miss must fall through: server_beta has wizards and a project type, and a query for
        // IComServerProjectManager passes this block before it is answered below.
        if (kConfig.wizards) {
            if (IComInterfaceBase* found = AnswerComInterfaces<IComProjectWizardManager>(this, id))
                return found;
        }
        // The answer is the m_manager object rather than this one; its GetPluginObject leads back
        // to the plug-in.
        if (kConfig.projectTypeId) return AnswerComInterfaces<IComServerProjectManager>(&m_manager, id);
        return nullptr;
    }

    // IComLibLoadAndUnLoad
    const WCHAR* GetUnloadBlockReason() override { return u""; }
    void OnUnloaded() override {
        // Has to come before the pointer is cleared, or the message would be dropped.
        Report(u"OnUnloaded");
        g_owner = nullptr;
    }
    void PrepareUnload() override { Report(u"PrepareUnload"); }
    BOOL Load(IInterfaceQuerier* host) override {
        g_owner = QueryComInterface<IComPluginOwner>(host);
        // The detail " ide" shows that the host object also answers IComIDEMisc.
        Report(u"Load", QueryComInterface<IComIDEMisc>(host) ? u" ide" : u"");
        return 1;
    }

    // IComVersion
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override {
        // For the host values 26, 2052 and 1 the edition 2 variant gives 0 and the others 1;
        // version 27 is refused by all of them.
        return languageId == 2052 && ideVersion <= 26 && editionId == kConfig.edition;
    }

    // IComLibInfo
    const CSettingGroupEntry* GetSettingGroups() override {
        // Static, so the values set in the groups last between calls and OnPluginsLoaded reads the
        // same objects the host was given.
        static CTestOptions mainGroup(u"main"), cacheGroup(u"cache");
        static const CSettingGroupEntry groups[] = {
            {0, &mainGroup}, {kSettingGroupInCache, &cacheGroup}, {0, nullptr}};
        return kConfig.documentsAndOptions ? groups : nullptr;
    }
    BOOL AttachHost(const WCHAR* folder, IComPluginOwner* owner) override {
        g_owner = owner;
        // The id asked for ends in .1, while server_beta carries .2, so the answer depends on how
        // the host matches ids.
        Report(u"AttachHost", owner->FindPluginById(u"test.plugin.beta.1") ? u" found" : u" none");
        return 1;
    }
    void OnPluginsLoaded() override {
        CWString detail;
        const CSettingGroupEntry* groups = GetSettingGroups();
        // The first group must stay "main", since its number is printed as the count; -1 means the
        // variant has no options. A stored count of 5 ends the message with "count=5".
        detail.Format(u" %s count=%d", g_owner->FindPluginById(u"test.plugin.beta.1") ? u"found" : u"none",
                      groups ? static_cast<CTestOptions*>(groups[0].group)->number : -1);
        Report(u"OnPluginsLoaded", detail.GetText());
    }
    void OnIdleTick(std::uint32_t tick) override {
        CWString detail;
        // The tick is widened to match the 64-bit format, so 4294967295 prints as a positive
        // number.
        detail.Format(u" %I64d", static_cast<std::int64_t>(tick));
        Report(u"OnIdleTick", detail.GetText());
    }
    void OnLibraryManualRebuild() override { Report(u"OnLibraryManualRebuild"); }
    const CComLibInfoRecord* GetLibInfo() override { return &kRecord; }

    // IComQDocManager
    CComObject* GetPluginObject() override { return this; }
    // Makes no document: the pointer is cleared if there is one, and the result is 1.
    int CreateDocument(const WCHAR*, CComQDocument** document) override {
        if (document) *document = nullptr;
        return 1;
    }
    const CQDocTypeRow* GetDocTypes() override { return kDocTypes; }

    // IComProjectWizardManager
    const CProjectWizardRecord* GetWizards(std::int64_t* count) override {
        *count = 2;
        return kWizards;
    }
    const WCHAR* RunWizard(const CProjectWizardRecord*, std::int64_t, wxWindow*,
                           IProjectWizardCallBack*) override {
        return u"no wizard runs in the tests";
    }

private:
    CServerManager m_manager;
};

// Defined down here because the conversion to CComObject needs the complete CTestPlugin, which is
// only declared before CServerManager.
CComObject* CServerManager::GetPluginObject() { return &m_plugin; }

CTestPlugin g_plugin;

}  // namespace

// A variant that does not answer still returns the object; only the untouched protocol word tells
// the host apart from a working library.
QUARR_PLUGIN_EXPORT {
    if (kConfig.answersExport) *protocol = 1;
    return &g_plugin;
}
