// What the option-group tests share: fixed-width metrics in place of the screen, an owner that counts
// the refreshes it is asked for, and dumps of a group's values for comparing.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "editor/ne_look_device.h"
#include "editor/ne_look_owner.h"
#include "ui/fixed_text_metrics.h"

class CCountingLookOwner : public INELookOwner {
public:
    double GetDpiScale() override { return scale; }
    void RefreshAllViews(BOOL theme) override { ++(theme ? themeRefreshes : viewRefreshes); }
    void RefreshDocumentViewers() override { ++relayouts; }

    double scale = 1.0;
    int themeRefreshes = 0;  // RefreshAllViews(1)
    int viewRefreshes = 0;   // RefreshAllViews(0)
    int relayouts = 0;
};

// Every test of the fixture runs on the fixed metrics at 96 pixels per inch (characters half the font's
// pixel height wide) with the counting owner in place; both are taken away afterwards.
class EditorOptionsLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseNELookDevice(&metrics);
        SetNELookOwner(&owner);
    }
    void TearDown() override {
        SetNELookOwner(nullptr);
        UseNELookDevice(nullptr);
    }

    CFixedTextMetrics metrics{96};
    CCountingLookOwner owner;
};

// Every item of a group as "key" -> value text, as the group writes it.
inline std::map<std::u16string, std::u16string> DumpGroup(const CEditingPropTable& group, bool onlyChanged) {
    CUniqueTextPropertyTable table;
    group.SaveToTable(nullptr, table, onlyChanged);
    std::map<std::u16string, std::u16string> dump;
    const CTableStore* store = table.GetStore();
    for (std::int64_t i = 0; i < store->GetCount(); ++i) dump[store->GetKeyAt(i)] = store->GetValueAt(i);
    return dump;
}

// Loads "key = value" lines (keys with their group prefix) into a group as the IDE loads an option file.
inline void LoadGroupText(CEditingPropTable& group, const std::u16string& text) {
    CUniqueTextPropertyTable table;
    ASSERT_TRUE(table.LoadFromText(text.c_str()));
    group.LoadFromTable(nullptr, table);
}
