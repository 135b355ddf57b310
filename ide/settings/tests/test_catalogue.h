// A small option catalogue for the settings grid and dialog tests: a default group, a category of hidden
// items only, a dependent option, a relative file, a pick list numbered from -1, an option whose getter
// gives nothing and that has no setter, a read-only, a hidden and a colour option, and one of the
// user-interface scheme. Every setter call is counted per option.
#pragma once

#include <map>
#include <string>

#include "base/editing_prop_table.h"
#include "ide/settings/prop_grid_values.h"

// Keeps option values in public fields and offers them through one static table, whose records
// lead to a shared getter and setter that tell the options apart by arg. A grid takes a record,
// reads the field through Get and writes it through Set, which counts the call before storing
// anything. Tests can set a field directly to prepare a state, or read fields and counts to see
// what arrived. Since the table is static, a record found through one object is valid for each
// other object of the class, clones included.
class CTestCatalogue : public CEditingPropTable {
public:
    // The numbers link a record of the table to its case in Get and Set and to its count in sets,
    // so a new option needs an entry in each place it uses.
    enum Arg : std::int32_t { kLevel, kEnableExtra, kExtra, kHidden, kIcon, kSide, kNoSetter, kLocked, kSecret,
                              kColour, kTheme, kRatio };

    explicit CTestCatalogue(const WCHAR* group = u"test", const WCHAR* caption = u"测试")
        : CEditingPropTable(group, caption) {}

    // The clone gets the group and caption but starts with default values and empty counts; an
    // edited level of 8 reads 5 in it. The caller owns the returned object.
    CEditingPropTable* Clone() const override { return new CTestCatalogue(GetGroupName(), GetCaption()); }
    void GetItemTables(CPropItemTables& tables) const override { tables.Add(Items()); }

    void Get(std::int32_t arg, CPropValue& value, CTextPropertyTable*) const {
        switch (arg) {
            case kLevel: value.SetInt(level); break;
            case kEnableExtra: value.SetBool(enableExtra); break;
            case kExtra: value.SetInt(extra); break;
            case kHidden: case kSecret: value.SetInt(0); break;
            case kIcon: value.SetText(icon.c_str()); break;
            case kSide: value.SetInt(side); break;
            // Leaves value just as the caller passed it, which is the case of a getter that gives
            // nothing.
            case kNoSetter: break;
            case kLocked: value.SetInt(locked); break;
            // The colour travels as a signed number. One with its top bit set turns negative here,
            // and the cast in Set brings the same 32 bits back.
            case kColour: value.SetInt(static_cast<std::int32_t>(colour)); break;
            case kTheme: value.SetText(theme.c_str()); break;
            case kRatio: value.SetReal(ratio); break;
        }
    }
    void Set(std::int32_t arg, const CPropValue& value) {
        // Counted before the switch, so a call for an option without a case, such as kHidden, is
        // counted too.
        ++sets[arg];
        // Working space for ToText. The text fields copy the result, so nothing points into the
        // buffer once Set returns.
        WCHAR buffer[CPropValue::kTextBufferUnits];
        switch (arg) {
            case kLevel: level = static_cast<std::int32_t>(value.ToInt64()); break;
            // The dependent option: switching on sets the extra level and enables its item.
            case kEnableExtra:
                enableExtra = value.ToBool();
                // Only switching on touches extra. If extra was 7, switching off keeps 7, and
                // switching on again makes it 10.
                if (enableExtra) extra = 10;
                break;
            case kExtra: extra = static_cast<std::int32_t>(value.ToInt64()); break;
            case kIcon: icon = value.ToText(buffer); break;
            case kSide: side = static_cast<std::int32_t>(value.ToInt64()); break;
            case kLocked: locked = static_cast<std::int32_t>(value.ToInt64()); break;
            case kColour: colour = static_cast<COLORREF>(value.ToInt64()); break;
            case kTheme: theme = value.ToText(buffer); break;
            case kRatio: ratio = value.ToDouble(); break;
            default: break;
        }
    }
    bool IsExtraEnabled(std::int32_t, const EDITING_PROP_ITEM*) const { return enableExtra; }
    // Answers yes each time and counts the question, so a test can tell whether a grid asks about
    // a read-only item.
    bool CountEnabledAsk(std::int32_t, const EDITING_PROP_ITEM*) const {
        ++enabledAsks;
        return true;
    }

    int SetCount(Arg arg) const {
        // Looks up with find because operator[] would insert a zero entry and can't be used in a
        // const method.
        const auto found = sets.find(arg);
        return found == sets.end() ? 0 : found->second;
    }

    // The dialog tests expect this 5 after a reset, a dropped edit or a failed load; change it
    // only together with them.
    std::int32_t level = 5;
    bool enableExtra = false;
    std::int32_t extra = 0;
    std::u16string icon = u"res\\a.ico {16}";
    // The choices count from -1, so 自动 is -1, 左 is 0 and this 1 is 右.
    std::int32_t side = 1;
    std::int32_t locked = 3;
    COLORREF colour = 0x563412;
    std::u16string theme = u"暗";
    double ratio = 0.5;
    std::map<std::int32_t, int> sets;
    // Mutable because the enabled check that counts is a const method.
    mutable int enabledAsks = 0;

private:
    static const EDITING_PROP_ITEM* Items() {
        using C = CTestCatalogue;
        const auto get = MakePropGetter(&C::Get);
        const auto set = MakePropSetter(&C::Set);
        // Built on the first call and kept until the program ends, so pointers to its records stay
        // valid after a catalogue is gone. The empty last record stops the loops that walk the
        // table.
        static const EDITING_PROP_ITEM items[] = {
            PropItem({.arg = kLevel, .key = u"level", .caption = u"级别", .getter = get, .setter = set}),
            PropItem({.arg = kEnableExtra, .key = u"enable_extra", .caption = u"启用附加", .valueKind = kPropItemBool,
                      .getter = get, .setter = set}),
            PropItem({.arg = kExtra, .key = u"extra", .caption = u"附加级别", .getter = get, .setter = set,
                      .isEnabled = MakePropIsEnabled(&C::IsExtraEnabled)}),
            PropItem({.arg = kHidden, .key = u"hidden", .caption = u"隐藏项", .flags = kPropItemHidden,
                      .getter = get, .setter = set, .category = u"隐藏组"}),
            PropItem({.arg = kIcon, .key = u"icon", .caption = u"图标", .valueKind = kPropItemText, .editorKind = 9,
                      .getter = get, .setter = set, .choices = u"图标 (*.ico)|*.ico|", .category = u"文件"}),
            PropItem({.arg = kSide, .key = u"side", .caption = u"位置", .editorKind = kPropEditPickInt,
                      .flags = kPropItemChoicesFromMinusOne, .getter = get, .setter = set,
                      .choices = u"自动\0左\0右\0"}),
            PropItem({.arg = kNoSetter, .key = u"no_setter", .caption = u"无设置", .valueKind = kPropItemText,
                      .getter = get}),
            PropItem({.arg = kLocked, .key = u"locked", .caption = u"锁定", .flags = kPropItemReadOnly,
                      .getter = get, .setter = set, .isEnabled = MakePropIsEnabled(&C::CountEnabledAsk)}),
            PropItem({.arg = kSecret, .key = u"secret", .caption = u"秘密", .flags = kPropItemHidden, .getter = get,
                      .setter = set}),
            PropItem({.arg = kColour, .key = u"colour", .caption = u"颜色", .editorKind = kPropEditColour,
                      .getter = get, .setter = set, .category = u"外观"}),
            PropItem({.arg = kTheme, .key = u"theme", .caption = u"主题", .valueKind = kPropItemText, .getter = get,
                      .setter = set, .schemeTag = kUiSchemeTag}),
            PropItem({.arg = kRatio, .key = u"ratio", .caption = u"比例", .valueKind = kPropItemReal,
                      .editorKind = kPropEditIntensity, .getter = get, .setter = set}),
            {},
        };
        return items;
    }
};
