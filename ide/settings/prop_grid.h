// CPropGrid: the settings dialog's property grid. It shows the options of one catalogue as grouped items,
// stores every change at once through the option's setter, tells its listener and data source, and then
// re-reads every item so that dependent options (values, enabled states, choice lists) follow.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/common_base.h"
#include "base/event_listener.h"
#include "base/wstring.h"
#include "ide/settings/setting_prompter.h"
#include "ui/advance_property_grid.h"

class CEditingPropTable;
class CPropGridBinding;
struct EDITING_PROP_ITEM;
class wxPropertyGridEvent;

// The grid's data source: the catalogue it edits, told after each stored change.
class CPropGridData : public CCommonRefBase {
public:
    virtual CEditingPropTable* GetTable() = 0;
    virtual void OnItemStored(std::int32_t arg) {}
};

class CPropGrid : public CAdvancePropertyGridCtrl {
public:
    // baseFolder: where relative file and folder options are resolved (may be null); columnRatio: the
    // name column's share of the width, clamped to 0.2 ... 0.8.
    CPropGrid(wxWindow* parent, wxWindowID id, const WCHAR* baseFolder, double columnRatio);
    ~CPropGrid() override;

    // The grid of a toolkit grid inside a CPropGrid; null otherwise.
    static CPropGrid* FromGrid(wxPropertyGrid* grid);

    // Header captions, a description box of six rows, changed values in bold, the boolean labels and the
    // group background.
    void SetupLook();
    // Rebuilds all items from the data source's catalogue.
    void Fill();
    // Re-reads values, enabled states and choice lists; without a catalogue the grid is emptied.
    void RefreshValues();
    // A change of the user's to item: stored through the setter unless a button's change was stored
    // already in this click.
    void OnPropertyChanged(wxPGProperty* item);
    // The first property, in display order and depth first, bound to record.
    wxPGProperty* FindItemByRecord(const EDITING_PROP_ITEM* record);
    // Ends an in-place edit, storing it.
    void EndEdit();

    // Takes a reference to data (null for none) and releases the previous source.
    void SetDataSource(CPropGridData* data);
    CPropGridData* GetDataSource() const { return m_data; }
    CEditingPropTable* GetTable() const;
    // Owned; invoked with the option's arg after each stored change.
    void SetListener(CEventListener1<std::int32_t>* listener) { m_listener.reset(listener); }
    // True after a stored change since the last fill.
    bool IsModified() const { return m_modified; }
    void ClearModified() { m_modified = false; }
    const WCHAR* GetBaseFolder() const { return m_baseFolder.GetText(); }
    double GetColumnRatio() const { return m_columnRatio; }
    // The dialogs the items open; the grid's own window dialogs unless another prompter is set.
    ISettingPrompter& GetPrompter() { return *m_prompter; }
    void SetPrompter(ISettingPrompter* prompter) { m_prompter = prompter ? prompter : &m_windowPrompter; }

    // A "..." button of item: handler runs as one click; a value it stores through StoreButtonText is
    // reported once, and the grid's own commit that may follow in the click is ignored.
    void RunButton(wxPGProperty& item, const std::function<void()>& handler);
    void StoreButtonText(wxPGProperty& item, const WCHAR* text);

private:
    void RefreshItem(wxPGProperty* property, CEditingPropTable& catalogue, bool parentEnabled);
    void OnGridChanged(wxPropertyGridEvent& event);
    void OnGridDoubleClick(wxPropertyGridEvent& event);
    void OnSize(wxSizeEvent& event);

    std::unique_ptr<CEventListener1<std::int32_t>, CEventListenerDestroyer> m_listener;
    CPropGridData* m_data = nullptr;
    std::int64_t m_clickLevel = 0;
    bool m_modified = false;
    CWString m_baseFolder;
    double m_columnRatio;
    CWindowSettingPrompter m_windowPrompter;
    ISettingPrompter* m_prompter;
};
