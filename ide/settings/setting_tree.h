// The settings tree: its nodes (a caption, a catalogue or none, the plug-in library it belongs to and
// the page data while its page is shown), building it from the option groups of the IDE and of every
// loaded library, and copying option values between its catalogues and a text table (the scheme files).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/wstring.h"
#include "ide/settings/prop_grid.h"
#include "plugin_api/lib_interfaces.h"

class CComObject;
class CEditingPropTable;
class CTextPropertyTable;

// The page data of a shown node: the grid's data source over the page's working copy, which it owns.
class CSimplePropGridData : public CPropGridData {
public:
    CSimplePropGridData(CEditingPropTable* table, bool owns) : m_table(table), m_owns(owns) {}
    ~CSimplePropGridData() override;
    CEditingPropTable* GetTable() override { return m_table; }

private:
    CEditingPropTable* m_table;
    bool m_owns;
};

class CSettingDataItem {
public:
    // catalogue: null for a folder node; library: the plug-in's interface, null for the IDE's options.
    explicit CSettingDataItem(const WCHAR* caption, CEditingPropTable* catalogue = nullptr,
                              IComLibInfo* library = nullptr);
    ~CSettingDataItem();
    CSettingDataItem(const CSettingDataItem&) = delete;
    CSettingDataItem& operator=(const CSettingDataItem&) = delete;

    const WCHAR* GetCaption() const { return m_caption.GetText(); }
    CEditingPropTable* GetTable() const { return m_catalogue; }
    IComLibInfo* GetLibrary() const { return m_library; }
    CSettingDataItem* AddChild(const WCHAR* caption, CEditingPropTable* catalogue = nullptr,
                               IComLibInfo* library = nullptr);
    std::size_t GetChildCount() const { return m_children.size(); }
    CSettingDataItem* GetChild(std::size_t index) const { return m_children[index].get(); }

    CSimplePropGridData* GetPageData() const { return m_pageData; }
    // Takes a reference to data (null to drop the page) and releases the previous one.
    void SetPageData(CSimplePropGridData* data);
    // What the schemes read and write: the page's working copy while the page is shown, else the catalogue.
    CEditingPropTable* GetWorkingTable() const;

private:
    CWString m_caption;
    CEditingPropTable* m_catalogue;
    IComLibInfo* m_library;
    std::vector<std::unique_ptr<CSettingDataItem>> m_children;
    CSimplePropGridData* m_pageData = nullptr;
};

// Appends a node captioned caption with one child per shown group (flag bit 0 clear, items present),
// captioned with the group's caption; nothing when no group qualifies.
void AddSettingGroupItems(CSettingDataItem& node, const CSettingGroupEntry* groups, const WCHAR* caption,
                          IComLibInfo* library);
// The IDE's own groups, then those of every library (in loading order) that answers IComLibInfo,
// captioned with the library's name.
void CollectSettingItems(CSettingDataItem& node, const CSettingGroupEntry* ideGroups,
                         const std::vector<CComObject*>& libraries);
// The key prefix of a library's options in scheme files: its identifier up to the last '.', the other
// dots made '_', then '.'; empty for the IDE's own options.
const WCHAR* SchemeKeyPrefix(IComLibInfo* library, CWString& out);
// Copies option values of the subtree between its catalogues and table (onlyUi: only the options of the
// user-interface scheme). Loading reads into the working copy of a shown page and into its catalogue,
// and lets both apply the values; true when loading changed an option.
bool ExchangePluginColorSettings(bool onlyUi, CSettingDataItem& node, CTextPropertyTable& table, bool load);
