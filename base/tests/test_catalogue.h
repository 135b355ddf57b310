// A small option catalogue for tests: one item of each kind plus a colour, and a derived class that
// adds a second item table to the chain.
#pragma once

#include <cstdint>
#include <string>

#include "base/editing_prop_table.h"

class CTestCatalogue : public CEditingPropTable {
public:
    enum ItemId : std::int32_t { kCount = 1, kColour, kRatio, kEnabled, kTitle };

    explicit CTestCatalogue(const WCHAR* group = u"global", const WCHAR* caption = u"全局")
        : CEditingPropTable(group, caption) {}

    CEditingPropTable* Clone() const override { return new CTestCatalogue(GetGroupName(), GetCaption()); }
    void GetItemTables(CPropItemTables& tables) const override;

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

inline const CEditingPropItem kTestCatalogueItems[] = {
    {CTestCatalogue::kCount, u"count", kPropItemInt, 0, MakePropGetter(&CTestCatalogue::Get),
     MakePropSetter(&CTestCatalogue::Set)},
    {CTestCatalogue::kColour, u"colour", kPropItemInt, kPropIntStyleColour,
     MakePropGetter(&CTestCatalogue::Get), MakePropSetter(&CTestCatalogue::Set)},
    {CTestCatalogue::kRatio, u"ratio", kPropItemReal, 0, MakePropGetter(&CTestCatalogue::Get),
     MakePropSetter(&CTestCatalogue::Set)},
    {CTestCatalogue::kEnabled, u"enabled", kPropItemBool, 0, MakePropGetter(&CTestCatalogue::Get),
     MakePropSetter(&CTestCatalogue::Set)},
    {CTestCatalogue::kTitle, u"title", kPropItemText, 0, MakePropGetter(&CTestCatalogue::Get),
     MakePropSetter(&CTestCatalogue::Set)},
    {0, nullptr, 0, 0, nullptr, nullptr},
};

inline void CTestCatalogue::GetItemTables(CPropItemTables& tables) const { tables.Add(kTestCatalogueItems); }

// A catalogue further down the chain: its own table follows its base's.
class CTestCatalogueMore : public CTestCatalogue {
public:
    using CTestCatalogue::CTestCatalogue;

    CEditingPropTable* Clone() const override { return new CTestCatalogueMore(GetGroupName(), GetCaption()); }
    void GetItemTables(CPropItemTables& tables) const override;

    void GetLevel(std::int32_t, CPropValue& value, CTextPropertyTable*) const { value.SetInt(level); }
    void SetLevel(std::int32_t, const CPropValue& value) {
        level = static_cast<std::int32_t>(value.ToInt64());
    }

    std::int32_t level = 3;
};

inline const CEditingPropItem kTestCatalogueMoreItems[] = {
    {1, u"more.level", kPropItemInt, 0, MakePropGetter(&CTestCatalogueMore::GetLevel),
     MakePropSetter(&CTestCatalogueMore::SetLevel)},
    {0, u"", 0, 0, nullptr, nullptr},
};

inline void CTestCatalogueMore::GetItemTables(CPropItemTables& tables) const {
    CTestCatalogue::GetItemTables(tables);
    tables.Add(kTestCatalogueMoreItems);
}
