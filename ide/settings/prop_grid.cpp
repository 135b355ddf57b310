// The settings grid: filling from a catalogue, storing changes, re-reading and the look.
#include "ide/settings/prop_grid.h"

#include <wx/propgrid/propgrid.h>

#include <algorithm>
#include <vector>

#include "base/editing_prop_table.h"
#include "ide/settings/prop_grid_items.h"
#include "ide/shell/ide_messages.h"
#include "ui/wx_convert.h"

namespace {

// Builds the grid's items from the catalogue's record tables and carries changes both ways. A
// change, whether typed, stepped by a double-click or made by a "..." button, ends in
// OnPropertyChanged, which finds the bound record, calls its setter, tells the listener and the
// data source and then re-reads the items. Items point to records of the catalogue, so they are
// cleared before the data source is let go. m_clickLevel keeps one button click from storing
// twice.
constexpr int kDescriptionRows = 6;

// A group of the grid being filled: added with its items when it holds any, else dropped.
struct CPendingGroup {
    const WCHAR* caption = nullptr;
    std::vector<wxPGProperty*> items;

    // The counter belongs to Fill and runs on across tables, which keeps the "#group" names
    // unique. A dropped group uses no number: if the first category holds only hidden records, the
    // second one becomes "#group1".
    void Close(wxPropertyGrid& grid, int& groups) {
        if (caption && !items.empty()) {
            wxPGProperty* group =
                grid.Append(new wxPropertyCategory(ToWxString(caption), wxString::Format("#group%d", ++groups)));
            for (wxPGProperty* item : items) grid.AppendIn(group, item);
        }
        caption = nullptr;
        items.clear();
    }
};

}  // namespace

CPropGrid::CPropGrid(wxWindow* parent, wxWindowID id, const WCHAR* baseFolder, double columnRatio)
    : CAdvancePropertyGridCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                               wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER),
      m_columnRatio(std::clamp(columnRatio, 0.2, 0.8)),
      m_windowPrompter(this),
      m_prompter(&m_windowPrompter) {
    m_baseFolder.Assign(baseFolder);
    // The name column keeps its share of the width whenever the grid is sized.
    const int nameShare = static_cast<int>(m_columnRatio * 1000 + 0.5);
    // The shares add up to 1000: a ratio of 0.9 is clamped to 0.8 and gives 800 for names and 200
    // for values.
    GetGrid()->SetColumnProportion(0, nameShare);
    GetGrid()->SetColumnProportion(1, 1000 - nameShare);
    Bind(wxEVT_PG_CHANGED, &CPropGrid::OnGridChanged, this);
    Bind(wxEVT_PG_DOUBLE_CLICK, &CPropGrid::OnGridDoubleClick, this);
    Bind(wxEVT_SIZE, &CPropGrid::OnSize, this);
}

CPropGrid::~CPropGrid() {
    // The items still refer to records of the source's catalogue, so they go before the reference
    // is released.
    GetGrid()->Clear();
    if (m_data) m_data->Release();
}

// The toolkit grid is a child of its manager window, so the parent is the CPropGrid; a grid with
// another kind of parent gives null.
CPropGrid* CPropGrid::FromGrid(wxPropertyGrid* grid) {
    return grid ? dynamic_cast<CPropGrid*>(grid->GetParent()) : nullptr;
}

void CPropGrid::SetupLook() {
    ShowHeader(true);
    SetColumnTitle(0, ToWxString(GetIdeMessageText(kMsgGridNameColumn)));
    SetColumnTitle(1, ToWxString(GetIdeMessageText(kMsgGridValueColumn)));
    SetDescBoxHeight(GetCharHeight() * kDescriptionRows);
    // These labels are global to the toolkit, so the change also shows in boolean properties of
    // other grids. Index 0 is false and 1 is true; the count is checked because both are indexed.
    wxPGChoices& labels = wxPGGlobalVars->m_boolChoices;
    if (labels.GetCount() == 2) {
        labels[0].SetText(wxString::FromUTF8("假"));
        labels[1].SetText(wxString::FromUTF8("真"));
    }
    GetGrid()->SetCaptionBackgroundColour(wxColour(0xD7, 0xD7, 0xD7));
    Refresh();
}

CEditingPropTable* CPropGrid::GetTable() const { return m_data ? m_data->GetTable() : nullptr; }

void CPropGrid::SetDataSource(CPropGridData* data) {
    // The new reference is taken first, so passing the current source again cannot destroy it in
    // between.
    if (data) data->AddRef();
    if (m_data) m_data->Release();
    m_data = data;
}

void CPropGrid::EndEdit() { GetGrid()->CommitChangesFromEditor(); }

void CPropGrid::Fill() {
    // An open edit is committed while its item still exists. The commit may store a change and set
    // m_modified, so the flag is cleared only afterwards.
    EndEdit();
    m_modified = false;
    wxPropertyGrid& grid = *GetGrid();
    grid.Clear();
    CEditingPropTable* catalogue = GetTable();
    if (!catalogue) {
        Refresh();
        return;
    }
    CPropItemTables tables;
    catalogue->GetItemTables(tables);
    int groups = 0;
    for (int t = 0; t < tables.GetCount(); ++t) {
        CPendingGroup group;
        // A table ends at the record with an empty key. A record with a category starts a new
        // group even if the record itself is hidden, and records without one join the current
        // group. Groups do not continue into the next table.
        for (const EDITING_PROP_ITEM* record = tables.GetAt(t); record && !IsEmptyText(record->key); ++record) {
            if (!IsEmptyText(record->category)) {
                group.Close(grid, groups);
                group.caption = record->category;
            }
            wxPGProperty* item = CreatePropGridItem(*catalogue, *record);
            if (!item) continue;
            // Close empties its list without adding the items when there is no caption, so a
            // caption must be set before the first item is pushed.
            if (!group.caption) group.caption = GetIdeMessageText(kMsgGridDefaultGroup);
            group.items.push_back(item);
        }
        group.Close(grid, groups);
    }
    Refresh();
}

void CPropGrid::RefreshValues() {
    CEditingPropTable* catalogue = GetTable();
    if (!catalogue) {
        // Without a source Fill takes its early exit and leaves the grid empty.
        SetDataSource(nullptr);
        Fill();
        return;
    }
    wxPGProperty* root = GetGrid()->GetRoot();
    for (unsigned i = 0; i < root->GetChildCount(); ++i) RefreshItem(root->Item(i), *catalogue, true);
}

// Walks the tree parent first, passing the enabled state down: a disabled parent disables its
// children whatever their own records say. Properties without a record, such as the group
// captions, just pass the state on.
void CPropGrid::RefreshItem(wxPGProperty* property, CEditingPropTable& catalogue, bool parentEnabled) {
    bool enabled = parentEnabled;
    CPropGridBinding* binding = GetPropGridBinding(property);
    if (binding && binding->GetItem()) {
        const EDITING_PROP_ITEM& record = *binding->GetItem();
        CPropValue value;
        if (record.getter) (catalogue.*record.getter)(record.arg, value, nullptr);
        // The value goes in before the choices are rebuilt, because RefreshChoices may look up the
        // shown text again in the new list.
        binding->SetValue(value);
        binding->RefreshChoices(catalogue);
        enabled = parentEnabled && IsPropGridItemEnabled(catalogue, record);
    }
    GetGrid()->EnableProperty(property, enabled);
    for (unsigned i = 0; i < property->GetChildCount(); ++i) RefreshItem(property->Item(i), catalogue, enabled);
}

void CPropGrid::OnGridChanged(wxPropertyGridEvent& event) {
    event.Skip();
    OnPropertyChanged(event.GetProperty());
}

void CPropGrid::OnPropertyChanged(wxPGProperty* item) {
    CEditingPropTable* catalogue = GetTable();
    // Level 2 means that a button has already delivered its text in this click.
    if (m_clickLevel > 1 || !catalogue || !item) return;
    CPropGridBinding* bound = nullptr;
    // Climbs to the nearest property with a record, so a change to a sub-property is stored
    // through its owner. Bindings met on the way lose their empty mark, since the user has now
    // given a value.
    for (wxPGProperty* p = item; p && !bound; p = p->GetParent()) {
        CPropGridBinding* binding = GetPropGridBinding(p);
        if (!binding) continue;
        binding->ClearEmpty();
        if (binding->GetItem()) bound = binding;
    }
    if (!bound) return;
    CPropValue value;
    bound->GetValue(value);
    // A cell without a value is not stored; the setter keeps the old option.
    if (value.GetKind() == CPropValue::kEmpty) return;
    const EDITING_PROP_ITEM& record = *bound->GetItem();
    if ((record.flags & (kPropItemReadOnly | kPropItemHidden)) != 0 || !record.setter) return;
    (catalogue->*record.setter)(record.arg, value);
    // The catalogue and the flag are up to date before anyone is told, so listeners can read both.
    // Re-reading comes last and also picks up what the listener or the source changed in the
    // catalogue.
    m_modified = true;
    if (m_listener) m_listener->Invoke(record.arg);
    if (m_data) m_data->OnItemStored(record.arg);
    RefreshValues();
}

// F11 of the items: a double-click step is a change like any other.
void CPropGrid::OnGridDoubleClick(wxPropertyGridEvent& event) {
    event.Skip();
    wxPGProperty* item = event.GetProperty();
    CPropGridBinding* binding = GetPropGridBinding(item);
    // The step only alters the cell, and setting a value in code sends no change event. The
    // modified mark and the store must therefore follow by hand.
    if (!binding || !item->IsEnabled() || !binding->StepOnDoubleClick()) return;
    item->SetModifiedStatus(true);
    OnPropertyChanged(item);
}

wxPGProperty* CPropGrid::FindItemByRecord(const EDITING_PROP_ITEM* record) {
    for (wxPropertyGridIterator it = GetGrid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        CPropGridBinding* binding = GetPropGridBinding(*it);
        if (binding && binding->GetItem() == record) return *it;
    }
    return nullptr;
}

void CPropGrid::RunButton(wxPGProperty& item, const std::function<void()>& handler) {
    // The level is 1 while the handler runs, so its own store passes the check in
    // OnPropertyChanged. StoreButtonText then raises it to 2, and a commit caused by the focus
    // change below is ignored until the level returns to 0.
    m_clickLevel = 1;
    handler();
    // Asked for only after the handler, which may have changed the selection or the editor.
    wxWindow* editor = GetGrid()->GetSelection() == &item ? GetGrid()->GetEditorControl() : nullptr;
    if (editor)
        editor->SetFocus();
    else
        GetGrid()->SetFocus();
    m_clickLevel = 0;
}

void CPropGrid::StoreButtonText(wxPGProperty& item, const WCHAR* text) {
    CPropGridBinding* binding = GetPropGridBinding(&item);
    // An empty value shows as "" in a text item, so comparing texts alone would miss a button that
    // answers "". The empty mark makes that count as a change.
    const bool differs = item.IsValueUnspecified() || FromWxString(item.GetValueAsString()) != text;
    if (binding && (binding->IsEmpty() || differs)) {
        item.SetValue(ToWxString(text));
        item.SetModifiedStatus(true);
        OnPropertyChanged(&item);
    }
    if (GetGrid()->GetSelection() == &item) GetGrid()->RefreshEditor();
    // Raised even when the text was the same, so a later commit in this click stores nothing
    // either way.
    ++m_clickLevel;
}

void CPropGrid::OnSize(wxSizeEvent& event) {
    event.Skip();
    // Resizing ends an open edit and stores it like any other commit.
    EndEdit();
}
