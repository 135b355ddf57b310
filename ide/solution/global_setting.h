// The IDE's own option groups: the global options and the remembered history (window size), stored in
// the IDE's option file and its ".cache" companion.
#pragma once

#include <cstdint>

#include "base/editing_prop_table.h"
#include "plugin_api/lib_interfaces.h"

class CQDGlobalSetting : public CEditingPropTable {
public:
    enum ItemId : std::int32_t {
        kNewInsOpenBrowsedDoc = 1,
        kAutoCompileCmdLineSln,
        kMaxNumStatLines,
        kInputMethod,
        kDocSaveBackCount,
        kDocBackRootPath,
        kSampleCacheKeepMinutes
    };

    CQDGlobalSetting() : CEditingPropTable(u"global", u"常规") {}
    CEditingPropTable* Clone() const override { return new CQDGlobalSetting; }
    void GetItemTables(CPropItemTables& tables) const override;

    void GetItem(std::int32_t id, CPropValue& value, CTextPropertyTable* table) const;
    void SetItem(std::int32_t id, const CPropValue& value);

    // 0: a document given alone on the command line goes to a running instance.
    std::int32_t newInsOpenBrowsedDoc = 0;
    // 1: "@compile_sln:" builds the solution it opens.
    std::int32_t autoCompileCmdLineSln = 1;
    std::int32_t maxNumStatLines = 5000;
    CWString inputMethod;
    // Backups kept per saved file (below 1: none), and the absolute folder that mirrors the saved files'
    // folders for them (empty: beside each file).
    std::int32_t docSaveBackCount = 3;
    CWString docBackRootPath;
    // Minutes the help page's sample search keeps its loaded samples unused; 0 keeps them for ever.
    std::int32_t sampleCacheKeepMinutes = 8;
};

class CQDHistorySetting : public CEditingPropTable {
public:
    enum ItemId : std::int32_t { kMainWindowWidth = 1, kMainWindowHeight };

    CQDHistorySetting() : CEditingPropTable(u"history", u"历史") {}
    CEditingPropTable* Clone() const override { return new CQDHistorySetting; }
    void GetItemTables(CPropItemTables& tables) const override;

    void GetItem(std::int32_t id, CPropValue& value, CTextPropertyTable* table) const;
    void SetItem(std::int32_t id, const CPropValue& value);

    // The main window's size; 0 means maximised.
    std::int32_t mainWindowWidth = 0;
    std::int32_t mainWindowHeight = 0;
};

// The one object of each group.
CQDGlobalSetting& GetGlobalSetting();
CQDHistorySetting& GetHistorySetting();
// The descriptor of the IDE's groups: the global options, then the hidden history kept in the companion.
const CSettingGroupEntry* GetIdeSettingGroups();
