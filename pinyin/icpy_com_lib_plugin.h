// CICPYComLibPlugin: the pinyin plug-in's one component object: loading and checking the pinyin table,
// the host test, the library record and option group, the comparators and the pinyin helper.
#pragma once

#include "model/com_object.h"
#include "pinyin/pinyin_table.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/service_interfaces.h"

class CICPYComLibPlugin : public CComObject,
                          public IComLibLoadAndUnLoad,
                          public IComVersion,
                          public IComLibInfo,
                          public IComInputMethod,
                          public IComPYHelper {
public:
    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override;

    // Takes the table the library carries when its size, magic and record count agree; 1 or 0.
    int LoadPinyinTable();
    const CPinyinTable& GetPinyinTable() const { return m_table; }

    // IComLibLoadAndUnLoad: nothing blocks unloading and nothing is to prepare.
    const WCHAR* GetUnloadBlockReason() override { return u""; }
    void OnUnloaded() override {}
    void PrepareUnload() override {}
    BOOL Load(IInterfaceQuerier* host) override { return LoadPinyinTable(); }

    // IComVersion: language 2052, a host of version 26 or lower, edition 1.
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override;

    // IComLibInfo
    const CSettingGroupEntry* GetSettingGroups() override;
    BOOL AttachHost(const WCHAR* folder, IComPluginOwner* owner) override;
    void OnPluginsLoaded() override { m_pluginsLoaded = 1; }
    const CComLibInfoRecord* GetLibInfo() override;

    // IComInputMethod: a first-letter comparator in input mode 0, else a first-letter and full-pinyin one.
    CComObject* GetPluginObject() override { return this; }
    CInputMethodComparator* CreateComparator(CInputMethodComparator** comparator) override;

    // IComPYHelper
    int AppendPinyin(unsigned ch, CWString& out, int mode) override;

    IComPluginOwner* GetOwner() const { return m_owner; }
    bool ArePluginsLoaded() const { return m_pluginsLoaded != 0; }

private:
    IComPluginOwner* m_owner = nullptr;
    int m_pluginsLoaded = 0;
    CPinyinTable m_table;
};

// The library's component object, alive from library load to unload.
CICPYComLibPlugin& PinyinPlugin();
