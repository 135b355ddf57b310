// Option catalogues as the settings dialog and the option files see them: full item records, defaults,
// clamping setters, copies and resets, class identity and the state bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/prop_catalogue.h"
#include "base/tests/table_entries.h"
#include "base/text_property_table.h"

namespace {

// A catalogue whose level is clamped to 1..100 by its setter and whose ClearModified applies the values.
class CClampedCatalogue : public CPropCatalogue<CClampedCatalogue> {
public:
    static constexpr char kClassName[] = "CClampedCatalogue";
    // All four items share one getter and one setter; the arg stored in the item record selects
    // the field.
    enum ItemArg : std::int32_t { kLevel, kColour, kShown, kName };

    // The group is the first part of the saved keys, as in "global.level".
    explicit CClampedCatalogue(const WCHAR* group = u"global", const WCHAR* caption = u"常规")
        : CPropCatalogue(group, caption) {}

    static const EDITING_PROP_ITEM* Items();
    // The base call clears the modified bit. The counter and the result derived from the level
    // make it visible who calls this override and whether its return value is passed on.
    bool ClearModified() override {
        CEditingPropTable::ClearModified();
        ++applied;
        return level > 50;
    }

    void Get(std::int32_t arg, CPropValue& value, CTextPropertyTable*) const {
        switch (arg) {
            case kLevel:
                value.SetInt(level);
                break;
            case kColour:
                value.SetInt(colour);
                break;
            case kShown:
                value.SetBool(shown);
                break;
            case kName:
                value.SetText(name.c_str());
                break;
        }
    }
    void Set(std::int32_t arg, const CPropValue& value) {
        switch (arg) {
            case kLevel:
                // Clamps as a 64-bit value and narrows afterwards. In the other order 4294967301
                // would wrap to 5 and pass as a level within the range.
                level = static_cast<std::int32_t>(std::clamp<std::int64_t>(value.ToInt64(), 1, 100));
                break;
            case kColour:
                colour = static_cast<std::int32_t>(value.ToInt64());
                break;
            case kShown:
                shown = value.ToBool();
                break;
            case kName:
                name = value.GetText();
                break;
        }
    }
    // Ties the level's editor to another field, so the enabled state has to be asked of the object
    // and can't be a constant of the record.
    bool IsLevelEnabled(std::int32_t, const EDITING_PROP_ITEM*) const { return shown; }

    // These initial values are the defaults that saving compares with and that a reset restores.
    std::int32_t level = 10;
    std::int32_t colour = 0x00FF00;
    bool shown = false;
    std::u16string name;
    int applied = 0;
};

// The empty last record has a null key and ends the table, so walks over it need no count. The
// order matters to the record checks at the end, which address items by index.
const EDITING_PROP_ITEM kClampedItems[] = {
    PropItem({.arg = CClampedCatalogue::kLevel,
              .key = u"level",
              .caption = u"级别",
              .description = u"1 到 100",
              .getter = MakePropGetter(&CClampedCatalogue::Get),
              .setter = MakePropSetter(&CClampedCatalogue::Set),
              .isEnabled = MakePropIsEnabled(&CClampedCatalogue::IsLevelEnabled),
              .category = u"外观"}),
    PropItem({.arg = CClampedCatalogue::kColour,
              .key = u"BACK_COLOR",
              .caption = u"背景",
              .editorKind = kPropEditColour,
              .getter = MakePropGetter(&CClampedCatalogue::Get),
              .setter = MakePropSetter(&CClampedCatalogue::Set),
              .schemeTag = kUiSchemeTag}),
    PropItem({.arg = CClampedCatalogue::kShown,
              .key = u"view.shown",
              .valueKind = kPropItemBool,
              .flags = kPropItemReadOnly,
              .getter = MakePropGetter(&CClampedCatalogue::Get),
              .setter = MakePropSetter(&CClampedCatalogue::Set)}),
    PropItem({.arg = CClampedCatalogue::kName,
              .key = u"name",
              .valueKind = kPropItemText,
              .flags = kPropItemHidden,
              .getter = MakePropGetter(&CClampedCatalogue::Get),
              .setter = MakePropSetter(&CClampedCatalogue::Set)}),
    {},
};

const EDITING_PROP_ITEM* CClampedCatalogue::Items() { return kClampedItems; }

// With nonDefault set, only values that differ from the defaults are written. The result holds
// full keys with the group in front.
TableEntries Saved(const CEditingPropTable& catalogue, bool nonDefault) {
    CUniqueTextPropertyTable table;
    EXPECT_TRUE(catalogue.SaveToTable(u"", table, nonDefault));
    return EntriesOf(*table.GetStore());
}

// Takes full keys as well, group included, so keys of a foreign group can be offered too.
void Load(CEditingPropTable& catalogue, const TableEntries& entries) {
    CUniqueTextPropertyTable table;
    for (const auto& [key, value] : entries) table.GetStore()->Set(key.c_str(), value.c_str());
    catalogue.LoadFromTable(u"", table);
}

}  // namespace

TEST(OptionCatalogue, DefaultsWriteNothingWithTheNonDefaultFlagAndEverythingWithout) {
    CClampedCatalogue catalogue;
    EXPECT_EQ(Saved(catalogue, true), TableEntries{});  // the empty name equals the default empty text
    // The read-only and the hidden item appear here as well: those flags do not keep a value from
    // being saved.
    EXPECT_EQ(Saved(catalogue, false), (TableEntries{{u"global.BACK_COLOR", u"#00FF00"},
                                                     {u"global.level", u"10"},
                                                     {u"global.name", u""},
                                                     {u"global.view.shown", u"false"}}));
    catalogue.name = u"x";
    EXPECT_EQ(Saved(catalogue, true), (TableEntries{{u"global.name", u"x"}}));
}

TEST(OptionCatalogue, ColoursWithAndWithoutTheHashReadBackAlike) {
    CClampedCatalogue catalogue;
    catalogue.colour = 0x563412;  // red 0x12, green 0x34, blue 0x56
    EXPECT_EQ(Saved(catalogue, true), (TableEntries{{u"global.BACK_COLOR", u"#123456"}}));
    for (const char16_t* text : {u"#123456", u"123456"}) {
        CClampedCatalogue reader;
        Load(reader, {{u"global.BACK_COLOR", text}});
        // Seven units exist in both texts: for the one without "#" the seventh is its terminator.
        EXPECT_EQ(reader.colour, 0x563412) << std::string(text, text + 7);
    }
}

// An empty text counts as true. Only the listed words are known and case matters, so "TRUE" falls
// to false like any unknown word.
TEST(OptionCatalogue, BooleanTexts) {
    struct Case {
        const char16_t* text;
        bool shown;
    };
    const Case cases[] = {{u"", true},   {u"真", true},     {u"true", true},  {u"1", true},   {u"假", false},
                          {u"0", false}, {u"false", false}, {u"TRUE", false}, {u"yes", false}};
    for (const Case& c : cases) {
        CClampedCatalogue catalogue;
        // Starts from the opposite value, so a load that changed nothing would fail. The item is
        // read-only, yet loading still sets it.
        catalogue.shown = !c.shown;
        Load(catalogue, {{u"global.view.shown", c.text}});
        EXPECT_EQ(catalogue.shown, c.shown) << static_cast<int>(c.text[0]);
    }
}

// The group has to be the whole first part of the key: a missing group, a longer one with the same
// start, or a group in second place does not match.
TEST(OptionCatalogue, KeysOfAnotherGroupChangeNothing) {
    CClampedCatalogue catalogue;
    Load(catalogue, {{u"history.level", u"70"},
                     {u"level", u"71"},
                     {u"globalx.level", u"72"},
                     {u"history.global.level", u"73"}});
    EXPECT_EQ(Saved(catalogue, true), TableEntries{});
}

TEST(OptionCatalogue, SettersClampAndCopiesReproduceClampedValues) {
    CClampedCatalogue loaded;
    Load(loaded, {{u"global.level", u"500"}});
    EXPECT_EQ(loaded.level, 100);

    CClampedCatalogue direct;  // a field beyond the range, set without the setter
    direct.level = -7;
    direct.name = u"名字 with blank";
    direct.shown = true;
    CClampedCatalogue copy;
    // Copying passes the values through the setters, so the source's -7 arrives as 1 instead of
    // being duplicated.
    copy.CopyFrom(direct);
    EXPECT_EQ(copy.level, 1);
    EXPECT_EQ(copy.name, direct.name);
    EXPECT_TRUE(copy.shown);

    CClampedCatalogue again;
    again.CopyFrom(loaded);
    EXPECT_EQ(Saved(again, false), Saved(loaded, false));
}

TEST(OptionCatalogue, ResetBringsBackEveryDefaultThroughTheSetters) {
    CClampedCatalogue catalogue;
    catalogue.level = 90;
    catalogue.colour = 0;
    catalogue.shown = true;
    catalogue.name = u"n";
    // The reset also has to clear this bit. It does so through the virtual ClearModified, once for
    // the whole reset and not once per item, as the counter of 1 shows.
    catalogue.SetModified();
    catalogue.ResetToDefaults();
    EXPECT_EQ(Saved(catalogue, true), TableEntries{});
    EXPECT_EQ(catalogue.GetFlags() & CEditingPropTable::kFlagModified, 0u);
    EXPECT_EQ(catalogue.applied, 1);
}

// Level 60 makes the override return true, level 20 false, and LoadFromTable hands that on. A null
// prefix works like the empty one.
TEST(OptionCatalogue, LoadingReturnsWhatTheOverriddenClearModifiedReturns) {
    CClampedCatalogue catalogue;
    CUniqueTextPropertyTable table;
    table.GetStore()->Set(u"global.level", u"60");
    EXPECT_TRUE(catalogue.LoadFromTable(nullptr, table));
    table.GetStore()->Set(u"global.level", u"20");
    EXPECT_FALSE(catalogue.LoadFromTable(nullptr, table));
    EXPECT_EQ(catalogue.applied, 2);
}

TEST(OptionCatalogue, ChangedByUserOutlivesClearModified) {
    CClampedCatalogue catalogue;
    catalogue.SetChangedByUser();
    catalogue.SetModified();
    catalogue.ClearModified();
    // Compares all the flags, so the modified bit must be gone and no other may be set.
    EXPECT_EQ(catalogue.GetFlags(), CEditingPropTable::kFlagChangedByUser);
}

TEST(OptionCatalogue, ClassIdentityWalksToTheBase) {
    CClampedCatalogue catalogue;
    const CEditingPropTable& base = catalogue;
    EXPECT_TRUE(base.IsKindOf(&CEditingPropTable::ClassIdentity()));
    EXPECT_TRUE(base.IsKindOf(&CClampedCatalogue::ClassIdentity()));
    // GetClassId reports the most derived class even through a base reference, and identities are
    // compared by value.
    EXPECT_TRUE(IsSameComTypeId(*base.GetClassId(), CClampedCatalogue::ClassIdentity()));
    // Differs from the base class name in its last letter only, so a comparison that stopped early
    // would take it for the base.
    static constexpr CComTypeId kOther = MakeComTypeId("CEditingPropTablf");
    EXPECT_FALSE(base.IsKindOf(&kOther));
    EXPECT_FALSE(base.IsKindOf(nullptr));
}

// A clone is of the same class and names and holds the defaults, not the values.
TEST(OptionCatalogue, ACloneKeepsTheNamesAndHoldsTheDefaults) {
    CClampedCatalogue catalogue(u"other", u"别的");
    catalogue.level = 70;
    // Clone returns a raw pointer that the caller owns.
    const std::unique_ptr<CEditingPropTable> clone(catalogue.Clone());
    ASSERT_TRUE(clone->IsKindOf(&CClampedCatalogue::ClassIdentity()));
    EXPECT_EQ(std::u16string(clone->GetGroupName()), u"other");
    EXPECT_EQ(std::u16string(clone->GetCaption()), u"别的");
    EXPECT_EQ(static_cast<const CClampedCatalogue&>(*clone).level, 10);
    EXPECT_EQ(Saved(*clone, false), Saved(CClampedCatalogue(u"other", u"别的"), false));
}

TEST(OptionCatalogue, ItemRecordsCarryTheirHashesAndGridDescriptions) {
    CPropItemTables tables;
    // The catalogue is a temporary and gone after this line. The records stay usable because the
    // collected pointer leads to the static item table.
    CClampedCatalogue().GetItemTables(tables);
    ASSERT_EQ(tables.GetCount(), 1);
    const EDITING_PROP_ITEM* items = tables.GetAt(0);
    for (const EDITING_PROP_ITEM* item = items; item->key; ++item)
        EXPECT_EQ(item->keyHash, MakeHashedText(item->key).hash);
    EXPECT_EQ(items[2].flags, kPropItemReadOnly);
    // An omitted category or description reads as the empty text and not as null.
    EXPECT_EQ(std::u16string(items[1].category), u"");
    EXPECT_EQ(std::u16string(items[1].schemeTag), u"quarr_ui");
    EXPECT_EQ(items[4].keyHash, 0u);  // the end record

    CClampedCatalogue catalogue;
    const EDITING_PROP_ITEM& level = items[0];
    // The callback is a pointer to member, called on the catalogue with the item's own arg. It
    // gives false while shown is false and follows the field as soon as that changes.
    EXPECT_FALSE((catalogue.*level.isEnabled)(level.arg, &level));
    catalogue.shown = true;
    EXPECT_TRUE((catalogue.*level.isEnabled)(level.arg, &level));
}
