// The items of the settings grid: one class per kind of option, each a property of the toolkit's grid
// and a CPropGridBinding, the link between the grid cell and the option's record. CreatePropGridItem
// chooses the class for a record. Window code; the conversions are in prop_grid_values.h.
#pragma once

#include "base/editing_prop_table.h"

class wxPGProperty;

class CPropGridBinding {
public:
    CPropGridBinding(const EDITING_PROP_ITEM* item, bool empty) : m_item(item), m_empty(empty) {}
    virtual ~CPropGridBinding() = default;

    // The cell's value into out (left empty for an empty cell).
    virtual void GetValue(CPropValue& out) const = 0;
    // Shows a value; an empty value (kind 0) empties the cell and sets the empty flag.
    virtual void SetValue(const CPropValue& value) = 0;
    // Asks the record again for a choice list that an operation supplies.
    virtual void RefreshChoices(const CEditingPropTable& catalogue) {}
    // A double-click that no editor took: a boolean toggles, a pick list takes its next choice. False
    // when the cell did not change.
    virtual bool StepOnDoubleClick() { return false; }

    const EDITING_PROP_ITEM* GetItem() const { return m_item; }
    bool IsEmpty() const { return m_empty; }
    void ClearEmpty() { m_empty = false; }

protected:
    void SetEmpty(bool empty) { m_empty = empty; }

private:
    const EDITING_PROP_ITEM* m_item;
    bool m_empty;
};

// The binding a property's client data points to; null for a property without one (a group).
CPropGridBinding* GetPropGridBinding(const wxPGProperty* property);

// The item of a record, with the getter's current value, disabled for a read-only record or one whose
// is_enabled operation says no; null for a hidden record or a value kind the grid cannot show.
wxPGProperty* CreatePropGridItem(CEditingPropTable& catalogue, const EDITING_PROP_ITEM& record);
// Whether a record's item is enabled: never with the read-only flag, else its is_enabled operation.
bool IsPropGridItemEnabled(const CEditingPropTable& catalogue, const EDITING_PROP_ITEM& record);
