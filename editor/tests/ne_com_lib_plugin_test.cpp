// The editor's component object on its own: the context-menu table platform plug-ins extend, the order
// in which expression-tip getters are asked, mark processors, and the command records' fixed rules.
#include "editor/document/ne_com_lib_plugin.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "editor/document/ne_command_table.h"

namespace {

// Stub processor whose methods return fixed values. The table tests need it only for its address:
// each instance is a distinct pointer that can be found again in an entry's processor field.
class CTestProcessor : public IComFunctionProcessor {
public:
    CComObject* GetPluginObject() override { return nullptr; }
    const CComToolbarRecord* GetToolbarInfo() override { return nullptr; }
    const CCommandBinding* GetCommandBindings() override { return nullptr; }
    BOOL ExecuteCommand(std::int64_t, CCommandState*) override { return 1; }
};

// Getter with a settable priority, the one thing the ordering test varies. Every instance reports
// the same plug-in id, so the test tells getters apart by pointer.
class CTestTipGetter : public IExpressionTipGetter {
public:
    explicit CTestTipGetter(std::int64_t priority) : m_priority(priority) {}
    const WCHAR* GetPluginId() override { return u"tovik.plugin.test.1"; }
    std::int64_t GetTipPriority() override { return m_priority; }
    void GetExpressionTip(const WCHAR*, CWString&) override {}

private:
    std::int64_t m_priority;
};

// Flattens a table to its command ids so that a whole menu can be compared at once. GetCount
// includes the closing zero entry, so the result ends in 0 too.
std::vector<std::int64_t> Ids(const CNEFunctionTable& table) {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < table.GetCount(); ++i) ids.push_back(table.GetEntries()[i].commandId);
    return ids;
}

constexpr std::int64_t kSep = kFunctionSeparator;

// The 45 built-in entries, closing 0 included. Negative ids are the complements of the standard
// commands' numbers, as the binding table test shows: -5 is ~4 (cut), -6 is ~5 (copy), -1 is ~0
// (instant help).
const std::vector<std::int64_t> kDefaultIds = {
    -5, -6, -7, 42, kSep, 21, 23, 24, kSep, 25,   28, 26, 27, 29, 30, kSep, 31, 32, 11, 12, 13, 14, kSep,
    2,  3,  43, 44, 45,   46, 47, 48, 49,   kSep, 17, 7,  20, 38, 40, 9,    35, 34, 37, -2, -1, 0};

}  // namespace

TEST(EditorPluginFunctionTable, DefaultTableIsTheEditorsMenuEndedByZero) {
    CNEFunctionTable table;
    EXPECT_EQ(Ids(table), kDefaultIds);
    const CNEFunctionEntry* entries = table.GetEntries();
    // Positions refer to kDefaultIds: 5 is command 21, 18 is command 11, 25 is command 43, and 32
    // is the separator after 49, which belongs to no submenu.
    EXPECT_EQ(std::u16string(entries[5].submenu), u"插入...(&I)");
    EXPECT_EQ(std::u16string(entries[18].submenu), u"块操作(&K)");
    EXPECT_EQ(std::u16string(entries[25].submenu), u"转换(&T)");
    EXPECT_EQ(std::u16string(entries[32].submenu), u"");
    for (std::int64_t i = 0; i < table.GetCount(); ++i) {
        EXPECT_EQ(entries[i].processor, nullptr);
        EXPECT_EQ(entries[i].filter[0], 0);
    }
}

TEST(EditorPluginFunctionTable, FirstPluginGetsASeparatorLaterOnesDoNotAndResetRestores) {
    CNEFunctionTable table;
    CTestProcessor first;
    CTestProcessor second;
    CTestProcessor third;
    IComFunctionProcessor* own = &third;
    // The entry with id 0 ends the list, so 7003 behind it must not reach the table.
    const CNEFunctionEntry firstEntries[] = {{u"tovik.plugin.win.1", nullptr, 7001, u""},
                                             {u"tovik.plugin.win.1", own, 7002, u"窗口"},
                                             {u"", nullptr, 0, u""},
                                             {u"", nullptr, 7003, u""}};
    const CNEFunctionEntry secondEntries[] = {{u"", nullptr, 8001, u""}, {u"", nullptr, 0, u""}};
    table.Add(firstEntries, &first);
    table.Add(secondEntries, &second);

    // Registering overwrites the closing zero: the 44 real built-in entries stay, a separator
    // takes the zero's place, the plug-in entries follow and a new zero closes the table. The
    // second plug-in's 8001 comes straight after 7002.
    std::vector<std::int64_t> expected(kDefaultIds.begin(), kDefaultIds.end() - 1);
    expected.insert(expected.end(), {kSep, 7001, 7002, 8001, 0});
    EXPECT_EQ(Ids(table), expected);
    // Index 44 now holds the separator, so index 45, the default table's size, is the first
    // plug-in entry.
    const CNEFunctionEntry* added = table.GetEntries() + kDefaultIds.size();
    EXPECT_EQ(added[0].processor, &first);  // a null processor field takes the registering processor
    EXPECT_EQ(added[1].processor, own);     // a given one stays
    EXPECT_EQ(added[2].processor, &second);

    table.Reset();
    EXPECT_EQ(table.GetCount(), 45);
    EXPECT_EQ(Ids(table), kDefaultIds);
}

TEST(EditorPluginFunctionTable, IgnoredRegistrationsChangeNothing) {
    CNEFunctionTable table;
    CTestProcessor processor;
    // A list that opens with the end entry is empty. Adding it must not even leave the separator a
    // first plug-in would get, and the 5 behind the end is not read as an entry.
    const CNEFunctionEntry startsWithEnd[] = {{u"", nullptr, 0, u""}, {u"", nullptr, 5, u""}};
    const CNEFunctionEntry valid[] = {{u"", nullptr, 5, u""}, {u"", nullptr, 0, u""}};
    table.Add(startsWithEnd, &processor);
    table.Add(nullptr, &processor);
    // The entries are good here, so the null processor alone is what makes the call a no-op.
    table.Add(valid, nullptr);
    EXPECT_EQ(Ids(table), kDefaultIds);
}

TEST(EditorPluginComponent, TipGettersAreAskedHighestPriorityFirst) {
    CNEComLibPlugin plugin;
    CTestTipGetter low(10);
    CTestTipGetter high(30000);
    CTestTipGetter middle(20);
    CTestTipGetter secondMiddle(20);
    plugin.AddExpressionTipGetter(&low);
    plugin.AddExpressionTipGetter(&high);
    plugin.AddExpressionTipGetter(&middle);
    plugin.AddExpressionTipGetter(nullptr);
    // The reference is taken once and read again after later calls, so the checks below see the
    // live array and not a snapshot.
    const CExpTipGetterSortArray& getters = plugin.GetExpressionTipGetters();
    // Four calls leave three getters because the null one is skipped.
    ASSERT_EQ(getters.GetCount(), 3);
    EXPECT_EQ(getters.GetAt(0), &high);
    EXPECT_EQ(getters.GetAt(1), &middle);
    EXPECT_EQ(getters.GetAt(2), &low);

    // An equal priority goes in front of the equal getter the search meets.
    plugin.AddExpressionTipGetter(&secondMiddle);
    ASSERT_EQ(getters.GetCount(), 4);
    EXPECT_EQ(getters.GetAt(1), &secondMiddle);
    EXPECT_EQ(getters.GetAt(2), &middle);

    plugin.PrepareUnload();
    EXPECT_EQ(getters.GetCount(), 4);  // the getters stay registered
}

TEST(EditorPluginComponent, MarkProcessorsAreKeptInOrderTwiceWhenAddedTwiceAndDroppedOnUnload) {
    CNEComLibPlugin plugin;
    // Made-up addresses stand in for processors. That works only while the plug-in stores and
    // compares these pointers without calling through them, which is all this test makes it do.
    IElementMarkProcessor* a = reinterpret_cast<IElementMarkProcessor*>(0x1000);
    IElementMarkProcessor* b = reinterpret_cast<IElementMarkProcessor*>(0x2000);
    plugin.AddElementMarkProcessor(a);
    plugin.AddElementMarkProcessor(nullptr);
    plugin.AddElementMarkProcessor(b);
    plugin.AddElementMarkProcessor(a);
    EXPECT_EQ(plugin.GetElementMarkProcessors(), (std::vector<IElementMarkProcessor*>{a, b, a}));
    // Unlike the tip getters, which survive this call, the mark processors are cleared.
    plugin.PrepareUnload();
    EXPECT_TRUE(plugin.GetElementMarkProcessors().empty());
}

TEST(EditorPluginComponent, CommandRecordsFollowTheTablesRules) {
    std::set<std::int64_t> ids;
    int count = 0;
    // The record array has no count; an empty caption marks its end.
    for (const CComCommandRecord* r = GetNECommandRecords(); r->caption[0]; ++r, ++count) {
        ids.insert(r->commandId);
        const std::set<std::int64_t> separated = {8, 11, 25, 31, 18};
        // The flag values differ by single bits: 13 is 9 with 4 added, for the ids in the
        // separated set, and 8 is 9 without 1, for commands 19 and 39.
        const std::int64_t expectedFlags =
            r->commandId == 19 || r->commandId == 39 ? 8 : (separated.count(r->commandId) ? 13 : 9);
        EXPECT_EQ(r->flags, expectedFlags) << r->commandId;
        // Command 39 shares its flags with 19 but keeps menu index 1, so the two fields have to be
        // checked separately.
        EXPECT_EQ(r->menuIndex, r->commandId == 19 ? -1 : 1) << r->commandId;
        EXPECT_EQ(r->imageIndex, -1);
        EXPECT_EQ(r->filter[0], 0);
        EXPECT_NE(r->prompt[0], 0);
    }
    EXPECT_EQ(count, 48);
    // With 48 distinct ids, lowest 1, highest 49 and 22 absent, every other number in that range
    // is used exactly once.
    EXPECT_EQ(ids.size(), 48u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 49);
    EXPECT_EQ(ids.count(22), 0u);
}

TEST(EditorPluginComponent, BindingTableListsTheStandardCommandsThenTheCommandRecords) {
    const CommandBindingEntry* table = GetEditCommandTable();
    const std::u16string standard[] = {u"即时帮助(&H)", u"在类库中查找(&M)", u"撤消(&U)", u"重做(&R)", u"剪切(&X)",
                                       u"复制(&C)",     u"粘贴(&P)",         u"删除(&D)", u"全选(&A)", u"打印(&P)"};
    for (int i = 0; i < 10; ++i) {
        // Standard commands are stored as complements, so row 0 has -1 and row 9 has -10. They
        // can't collide with the positive record ids or with the closing 0.
        EXPECT_EQ(table[i].command, ~std::int64_t(i));
        EXPECT_EQ(table[i].caption, standard[i]);
        EXPECT_EQ(table[i].shortcut, 0);
    }
    // Row numbering carries on after the ten standard rows, so record k sits in row 10 + k.
    int n = 10;
    for (const CComCommandRecord* r = GetNECommandRecords(); r->caption[0]; ++r, ++n) {
        const CommandBindingEntry& e = table[n];
        EXPECT_EQ(e.command, r->commandId);
        EXPECT_EQ(e.flags, r->flags);
        EXPECT_EQ(std::u16string(e.caption), r->caption);
        EXPECT_EQ(std::u16string(e.description), r->prompt);
        EXPECT_EQ(std::u16string(e.submenu), r->submenu);
        EXPECT_EQ(e.shortcut, r->shortcut);
    }
    // Ten standard rows plus 48 records; row 58 is then the closing entry with command 0.
    EXPECT_EQ(n, 58);
    EXPECT_EQ(table[58].command, 0);
    // A few rows against the table the IDE shows: the first editor command, a submenu row, one without
    // a menu entry, the last.
    EXPECT_EQ(table[10].command, 1);
    EXPECT_EQ(table[10].shortcut, 0xA043);
    // Row 13 is the fourth record yet has id 43: records stand in table order, not id order, so a
    // row can't be computed from an id.
    EXPECT_EQ(table[13].command, 43);
    EXPECT_EQ(std::u16string(table[13].submenu), u"转换(&T)");
    EXPECT_EQ(table[13].shortcut, 0x20DE);
    EXPECT_EQ(table[22].command, 7);
    EXPECT_EQ(table[22].shortcut, 0x200D);
    EXPECT_EQ(table[57].command, 37);
}
