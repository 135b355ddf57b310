// A small option catalogue for tests: one item of each kind plus a colour, and a derived class that
// adds a second item table to the chain.
#pragma once

#include <cstdint>
#include <string>

#include "base/editing_prop_table.h"

// Each item is a plain public field that tests can read and change directly, while the property
// code reaches it by id through Get and Set. The table further down links keys, ids and those two
// methods.
class CTestCatalogue : public CEditingPropTable {
public:
    // The ids are the arg values in the item table and come back as the id of Get and Set. A new
    // item therefore needs a value here, a field, a case in both methods and a table row.
    enum ItemId : std::int32_t { kCount = 1, kColour, kRatio, kEnabled, kTitle };

    explicit CTestCatalogue(const WCHAR* group = u"global", const WCHAR* caption = u"全局")
        : CEditingPropTable(group, caption) {}

    // Carries over only the group name and caption; the fields of the new object start at their
    // defaults. The object is allocated with new, so whoever receives it has to delete it.
    CEditingPropTable* Clone() const override { return new CTestCatalogue(GetGroupName(), GetCaption()); }
    void GetItemTables(CPropItemTables& tables) const override;

    // An unknown id leaves the value as it came in. The unnamed last parameter is not needed here.
    void Get(std::int32_t id, CPropValue& value, CTextPropertyTable*) const {
        switch (id) {
            case kCount:
                value.SetInt(count);
                break;
            case kColour:
                value.SetInt(colour);
                break;
            case kRatio:
                value.SetReal(ratio);
                break;
            case kEnabled:
                value.SetBool(enabled);
                break;
            case kTitle:
                value.SetText(title.c_str());
                break;
        }
    }
    // Mirrors Get case by case, converting whatever kind the value holds to the type of the field.
    // Integers arrive as 64 bits and are narrowed to 32; an unknown id changes nothing.
    void Set(std::int32_t id, const CPropValue& value) {
        switch (id) {
            case kCount:
                count = static_cast<std::int32_t>(value.ToInt64());
                break;
            case kColour:
                colour = static_cast<std::int32_t>(value.ToInt64());
                break;
            case kRatio:
                ratio = value.ToDouble();
                break;
            case kEnabled:
                enabled = value.ToBool();
                break;
            case kTitle:
                title = value.GetText();
                break;
        }
    }

    std::int32_t count = 10;
    std::int32_t colour = -1;  // not set
    double ratio = 0.5;
    bool enabled = true;
    std::u16string title = u"默认";
};

// One row per id, all sharing the same getter and setter, which tell the items apart by arg. Rows
// without a value kind rely on the default of PropItem. An empty row closes the table, so new rows
// go before it.
inline const EDITING_PROP_ITEM kTestCatalogueItems[] = {
    PropItem({.arg = CTestCatalogue::kCount,
              .key = u"count",
              .getter = MakePropGetter(&CTestCatalogue::Get),
              .setter = MakePropSetter(&CTestCatalogue::Set)}),
    PropItem({.arg = CTestCatalogue::kColour,
              .key = u"colour",
              .editorKind = kPropEditColour,
              .getter = MakePropGetter(&CTestCatalogue::Get),
              .setter = MakePropSetter(&CTestCatalogue::Set)}),
    PropItem({.arg = CTestCatalogue::kRatio,
              .key = u"ratio",
              .valueKind = kPropItemReal,
              .getter = MakePropGetter(&CTestCatalogue::Get),
              .setter = MakePropSetter(&CTestCatalogue::Set)}),
    PropItem({.arg = CTestCatalogue::kEnabled,
              .key = u"enabled",
              .valueKind = kPropItemBool,
              .getter = MakePropGetter(&CTestCatalogue::Get),
              .setter = MakePropSetter(&CTestCatalogue::Set)}),
    PropItem({.arg = CTestCatalogue::kTitle,
              .key = u"title",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CTestCatalogue::Get),
              .setter = MakePropSetter(&CTestCatalogue::Set)}),
    {},
};

// Defined after the table it adds, while the table in turn needs the complete class for its member
// pointers.
inline void CTestCatalogue::GetItemTables(CPropItemTables& tables) const { tables.Add(kTestCatalogueItems); }

// A catalogue further down the chain: its own table follows its base's.
class CTestCatalogueMore : public CTestCatalogue {
public:
    using CTestCatalogue::CTestCatalogue;

    // The inherited Clone would create a CTestCatalogue and so lose the level item.
    CEditingPropTable* Clone() const override { return new CTestCatalogueMore(GetGroupName(), GetCaption()); }
    void GetItemTables(CPropItemTables& tables) const override;

    // Getter and setter serve a single item, so neither looks at the id.
    void GetLevel(std::int32_t, CPropValue& value, CTextPropertyTable*) const { value.SetInt(level); }
    void SetLevel(std::int32_t, const CPropValue& value) {
        level = static_cast<std::int32_t>(value.ToInt64());
    }

    std::int32_t level = 3;
};

// The arg 1 is also that of kCount in the base table. They do not clash, because this row brings
// its own getter and setter.
inline const EDITING_PROP_ITEM kTestCatalogueMoreItems[] = {
    PropItem({.arg = 1,
              .key = u"more.level",
              .getter = MakePropGetter(&CTestCatalogueMore::GetLevel),
              .setter = MakePropSetter(&CTestCatalogueMore::SetLevel)}),
    {},
};

inline void CTestCatalogueMore::GetItemTables(CPropItemTables& tables) const {
    // The base table has to be added first to keep the order of the chain; without this call the
    // five inherited items would be missing.
    CTestCatalogue::GetItemTables(tables);
    tables.Add(kTestCatalogueMoreItems);
}
