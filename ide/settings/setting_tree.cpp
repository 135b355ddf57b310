// The settings tree, its building from option groups and the transfer of its values to scheme tables.
#include "ide/settings/setting_tree.h"

#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "ide/shell/ide_messages.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "port/wide_crt.h"

// Builds a tree of captioned nodes over option catalogues and copies option values between those
// catalogues and a text table. CollectSettingItems adds one branch per source of groups, and
// ExchangePluginColorSettings later walks any subtree and hands each node to ExchangeNode. A node
// whose page is shown can have two tables, the page's working copy and the catalogue, and loading
// has to keep both in step. The page data is reference counted and destroys its table only if it
// owns it.
CSimplePropGridData::~CSimplePropGridData() {
    if (m_owns && m_table) m_table->Destroy();
}

CSettingDataItem::CSettingDataItem(const WCHAR* caption, CEditingPropTable* catalogue, IComLibInfo* library)
    : m_catalogue(catalogue), m_library(library) {
    m_caption.Assign(caption);
}

// Gives back the reference to the page data; the children go with their unique_ptrs.
CSettingDataItem::~CSettingDataItem() { SetPageData(nullptr); }

CSettingDataItem* CSettingDataItem::AddChild(const WCHAR* caption, CEditingPropTable* catalogue,
                                             IComLibInfo* library) {
    m_children.push_back(std::make_unique<CSettingDataItem>(caption, catalogue, library));
    // The pointer stays valid when more children are added, because the vector moves the
    // unique_ptrs and not the nodes.
    return m_children.back().get();
}

void CSettingDataItem::SetPageData(CSimplePropGridData* data) {
    // The new reference is taken before the old one is released, so setting the same data again
    // cannot drop its count to zero in between.
    if (data) data->AddRef();
    if (m_pageData) m_pageData->Release();
    m_pageData = data;
}

CEditingPropTable* CSettingDataItem::GetWorkingTable() const {
    CEditingPropTable* working = m_pageData ? m_pageData->GetTable() : nullptr;
    return working ? working : m_catalogue;
}

void AddSettingGroupItems(CSettingDataItem& node, const CSettingGroupEntry* groups, const WCHAR* caption,
                          IComLibInfo* library) {
    CSettingDataItem* captionNode = nullptr;
    // An entry without a group ends the list, and a null list counts as empty.
    for (const CSettingGroupEntry* entry = groups; entry && entry->group; ++entry) {
        if ((entry->flags & kSettingGroupHidden) != 0 || entry->group->HasNoItems()) continue;
        // Made at the first group that qualifies, so that no empty caption appears in the tree.
        if (!captionNode) captionNode = node.AddChild(caption);
        captionNode->AddChild(entry->group->GetCaption(), entry->group, library);
    }
}

void CollectSettingItems(CSettingDataItem& node, const CSettingGroupEntry* ideGroups,
                         const std::vector<CComObject*>& libraries) {
    AddSettingGroupItems(node, ideGroups, GetIdeMessageText(kMsgSettingIdeCaption), nullptr);
    for (CComObject* component : libraries) {
        IComLibInfo* library = QueryComInterface<IComLibInfo>(component);
        const CComLibInfoRecord* record = library ? library->GetLibInfo() : nullptr;
        if (record) AddSettingGroupItems(node, library->GetSettingGroups(), record->name, library);
    }
}

const WCHAR* SchemeKeyPrefix(IComLibInfo* library, CWString& out) {
    out.Free();
    const CComLibInfoRecord* record = library ? library->GetLibInfo() : nullptr;
    if (!record || IsEmptyText(record->libraryId)) return out.GetText();
    const WCHAR* id = record->libraryId;
    const WCHAR* last = nullptr;
    for (const WCHAR* p = id; *p; ++p)
        if (*p == u'.') last = p;
    if (!last) return out.GetText();
    // Copies up to the last dot only: "acme.tools.Lib" becomes "acme_tools.", and an identifier
    // without a dot has already returned an empty prefix.
    for (const WCHAR* p = id; p < last; ++p) out.AddChar(*p == u'.' ? u'_' : *p);
    out.AddChar(u'.');
    return out.GetText();
}

namespace {

bool ExchangeNode(bool onlyUi, CSettingDataItem& node, CTextPropertyTable& table, bool load) {
    CEditingPropTable* real = node.GetTable();
    // A folder node has no options of its own; the caller still goes on to its children.
    if (!real) return false;
    CEditingPropTable* working = node.GetWorkingTable();
    CWString prefix, key;
    SchemeKeyPrefix(node.GetLibrary(), prefix);
    if (load) {
        working->SetModified();
        // Without a page copy both pointers name the same table, which must not be marked twice.
        if (working != real) real->SetModified();
    }
    bool changed = false;
    CPropItemTables tables;
    working->GetItemTables(tables);
    for (int t = 0; t < tables.GetCount(); ++t) {
        // A record with an empty key ends each table.
        for (const EDITING_PROP_ITEM* item = tables.GetAt(t); item && !IsEmptyText(item->key); ++item) {
            if (onlyUi && wcscmp(item->schemeTag, kUiSchemeTag) != 0) continue;
            key.Assign(prefix.GetText());
            key.Append(item->key);
            if (!load) {
                // Saving reads the working table, so the values of a shown page are the ones
                // written.
                working->WriteItemValue(*item, key.GetText(), table);
            } else if (working->ParseValueText(*item, key.GetText(), table)) {
                // The catalogue reads the same text only after the working copy has accepted it.
                if (working != real) real->ParseValueText(*item, key.GetText(), table);
                changed = true;
            }
        }
    }
    // Both copies apply what they read (looks, fonts), not only the page's working copy.
    if (load) {
        working->ClearModified();
        if (working != real) real->ClearModified();
    }
    return changed;
}

}  // namespace

bool ExchangePluginColorSettings(bool onlyUi, CSettingDataItem& node, CTextPropertyTable& table, bool load) {
    bool changed = ExchangeNode(onlyUi, node, table, load);
    // The recursive call stands left of the ||, so each child is visited even when an earlier one
    // has already changed.
    for (std::size_t i = 0; i < node.GetChildCount(); ++i)
        changed = ExchangePluginColorSettings(onlyUi, *node.GetChild(i), table, load) || changed;
    return changed;
}
