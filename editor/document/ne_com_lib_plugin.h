// CNEComLibPlugin: the editor plug-in's one component object: loading, the host test, its library record
// and option groups, its commands and context-menu table, and what platform plug-ins register with it.
#pragma once

#include <vector>

#include "editor/document/exp_tip_getter_sort_array.h"
#include "editor/document/ne_doc_manager.h"
#include "editor/document/ne_function_table.h"
#include "editor/loaded_library_list.h"
#include "model/com_object.h"
#include "plugin_api/owner_interfaces.h"

class CNEComLibPlugin : public CComObject,
                        public IComLibLoadAndUnLoad,
                        public IComVersion,
                        public IComLibInfo,
                        public IComFunctionProcessor,
                        public IComNEPluginPublic {
public:
    CNEComLibPlugin();

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override;

    // IComLibLoadAndUnLoad: the editor never blocks closing.
    const WCHAR* GetUnloadBlockReason() override { return u""; }
    void OnUnloaded() override {}
    // The default context menu again, no mark processors and no loaded libraries; the tip getters stay.
    void PrepareUnload() override;
    // Starts the library: refused when its resources do not load.
    BOOL Load(IInterfaceQuerier* host) override;

    // IComVersion: a host of version 26 or lower, language 2052, edition 1.
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override;

    // IComLibInfo
    const CSettingGroupEntry* GetSettingGroups() override;
    BOOL AttachHost(const WCHAR* folder, IComPluginOwner* owner) override;
    void OnPluginsLoaded() override { m_pluginsLoaded = 1; }
    void OnIdleTick(std::uint32_t tick) override { m_loadedLibraries.ReleaseIdle(tick); }
    const CComLibInfoRecord* GetLibInfo() override;

    // IComFunctionProcessor: the commands run in the active viewer, so ExecuteCommand only claims them.
    CComObject* GetPluginObject() override { return this; }
    const CComToolbarRecord* GetToolbarInfo() override;
    const CCommandBinding* GetCommandBindings() override;
    BOOL ExecuteCommand(std::int64_t commandId, CCommandState* state) override { return commandId >= 0; }

    // IComNEPluginPublic
    void AddFunctionTable(const CNEFunctionEntry* entries, IComFunctionProcessor* processor) override {
        m_functions.Add(entries, processor);
    }
    void AddElementMarkProcessor(IElementMarkProcessor* processor) override;
    void AddExpressionTipGetter(IExpressionTipGetter* getter) override;
    INEDocViewer* GetActiveNEDocViewer() override;

    IComPluginOwner* GetOwner() const { return m_owner; }
    bool ArePluginsLoaded() const { return m_pluginsLoaded != 0; }
    std::int32_t GetTipWindowMessage() const { return m_tipWindowMessage; }
    CComNEDocManager& GetDocManager() { return m_docManager; }
    CLoadedLibraryList& GetLoadedLibraries() { return m_loadedLibraries; }
    const CNEFunctionTable& GetFunctionTable() const { return m_functions; }
    const std::vector<IElementMarkProcessor*>& GetElementMarkProcessors() const { return m_markProcessors; }
    const CExpTipGetterSortArray& GetExpressionTipGetters() const { return m_tipGetters; }

private:
    IComPluginOwner* m_owner = nullptr;
    int m_pluginsLoaded = 0;
    std::int32_t m_tipWindowMessage = 0;
    CLoadedLibraryList m_loadedLibraries;
    CComNEDocManager m_docManager;
    CNEFunctionTable m_functions;
    std::vector<IElementMarkProcessor*> m_markProcessors;
    CExpTipGetterSortArray m_tipGetters;
};

// The library's component object, alive from library load to unload.
CNEComLibPlugin& NEPlugin();

// The IDE's plug-in owner the editor was attached to; null before (and in tests that set none).
IComPluginOwner* GetNEPluginOwner();
void SetNEPluginOwner(IComPluginOwner* owner);
