// Compile conditions and predefined macros of Windows builds: the modifier words, version lists and
// macro tests as one table, the macro table from the options with its warnings, "@视窗.预定义宏"
// attributes, and the IDE's macro list.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/tests/win_build_fixture.h"

// Checks which compile conditions hold for a configured Windows build and which macro names that
// build ends up with. A test stores option texts with SetOption, and Configure then brings them
// into the compiler, so an option set later reaches the macro table only through another
// Configure. Conditions are matched against that configuration, and attributes of program elements
// add their macros to the same table. Messages gather in the fixture's caller, where the tests
// compare them with the expected texts.
class WinConditions : public WinBuildFixture {
protected:
    // Returns the names in the table's own order. The tests compare the whole list, so a surplus
    // macro fails them just as a missing one does.
    std::vector<std::string> MacroNames() const {
        std::vector<std::string> names;
        for (const auto& [name, entry] : compiler.GetMacroTable()) names.push_back(Utf8(name));
        return names;
    }
};

TEST_F(WinConditions, ConditionTable) {
    // A debug x64 window program with the default link mode and the static runtime.
    SetOption(u"project.dbg_predefine_macros", u"MODE1");
    Configure();
    const struct {
        const WCHAR* condition;
        // Versions compare with a small tolerance, as 16.0000001 still matches vs:16. Ranges may
        // be open at one end: "~12,14" accepts 11 and 14 but not 16.
        double vs;
        // These two decide which words are known at all. Without an order pointer 全局 is reported
        // as unknown, and without macros so is a d: test, even though MODE1 is defined.
        bool askOrder, macros;
        bool holds;
        // Compared only when askOrder is set. A bare 全局 gives 1000, a number after it replaces
        // that, and 0x10 is read as hexadecimal 16.
        std::int32_t order;
        const WCHAR* unknownWord;  // the word reported with 291, or null
    } cases[] = {
        {u"", 16, false, true, true, INT32_MIN, nullptr},
        {u" - ", 16, false, true, true, INT32_MIN, nullptr},
        {u"x64-debug", 16, false, true, true, INT32_MIN, nullptr},
        {u"debug - x64", 16, false, true, true, INT32_MIN, nullptr},
        {u"x64-release", 16, false, true, false, INT32_MIN, nullptr},
        {u"x64-win32", 16, false, true, false, INT32_MIN, nullptr},
        {u"exe-default-non_static-non_dynamic-mt", 16, false, true, true, INT32_MIN, nullptr},
        {u"dll", 16, false, true, false, INT32_MIN, nullptr},
        {u"console", 16, false, true, false, INT32_MIN, nullptr},
        {u"static", 16, false, true, false, INT32_MIN, nullptr},
        {u"md", 16, false, true, false, INT32_MIN, nullptr},
        {u"X64", 16, false, true, false, INT32_MIN, u"X64"},
        {u"vs:15~", 16, false, true, true, INT32_MIN, nullptr},
        {u"vs:15~", 14, false, true, false, INT32_MIN, nullptr},
        {u"vs:~12,14", 16, false, true, false, INT32_MIN, nullptr},
        {u"vs:~12,14", 14, false, true, true, INT32_MIN, nullptr},
        {u"vs:~12,14", 11, false, true, true, INT32_MIN, nullptr},
        {u"vs:15~15.9", 16, false, true, false, INT32_MIN, nullptr},
        {u"vs:16", 16.0000001, false, true, true, INT32_MIN, nullptr},
        {u"d:MODE1|!MODE2", 16, false, true, true, INT32_MIN, nullptr},
        {u"d:MODE2,!MODE1", 16, false, true, false, INT32_MIN, nullptr},
        {u"d:! MODE2", 16, false, true, true, INT32_MIN, nullptr},
        {u"d:_QUARR_DEBUG", 16, false, true, true, INT32_MIN, nullptr},
        {u"d:MODE1", 16, false, false, false, INT32_MIN, u"d:MODE1"},
        {u"全局", 16, true, true, true, 1000, nullptr},
        {u"全局-100", 16, true, true, true, 100, nullptr},
        {u"全局-0x10-x64", 16, true, true, true, 16, nullptr},
        {u"全局-abc", 16, true, true, false, 1000, u"abc"},
        {u"全局", 16, false, true, false, INT32_MIN, u"全局"},
        {u"x64-foo-bar", 16, false, true, false, INT32_MIN, u"foo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.condition) + " at " + std::to_string(c.vs));
        // Drops the messages of the previous row, since the text list is compared exactly below.
        caller.Reset();
        compiler.SetVsVersion(c.vs);
        // No row expects 7, so a match that leaves the order unwritten is caught.
        std::int32_t order = 7;
        EXPECT_EQ(compiler.MatchCompileCondition(nullptr, c.condition, c.askOrder ? &order : nullptr, c.macros),
                  c.holds);
        if (c.askOrder) {
            EXPECT_EQ(order, c.order);
        }
        // At most one message per row: in "x64-foo-bar" only foo is reported, not bar. Every row
        // with an unknown word also expects the condition to fail.
        const std::vector<std::string> expected =
            c.unknownWord ? std::vector<std::string>{WinMessage(kPwMsgUnknownModifier, c.unknownWord)}
                          : std::vector<std::string>{};
        EXPECT_EQ(caller.Texts(), expected);
    }

    std::int32_t order = 0;
    // 9 is the length of the attribute name "@视窗.外部头文件", so matching starts right behind it. With
    // no suffix the condition holds and the order is INT32_MIN.
    EXPECT_TRUE(compiler.MatchAttributeSuffix(nullptr, u"@视窗.外部头文件", 9, &order));
    EXPECT_EQ(order, INT32_MIN);
    EXPECT_TRUE(compiler.MatchAttributeSuffix(nullptr, u"@视窗.外部头文件.全局-100", 9, &order));
    EXPECT_EQ(order, 100);
    // Behind the name comes "2" instead of a dot, and win32 is then not held against this x64
    // build. The next line has the same word directly after the dot, and it fails.
    EXPECT_TRUE(compiler.MatchAttributeSuffix(nullptr, u"@视窗.外部头文件2.win32", 9, &order));
    EXPECT_FALSE(compiler.MatchAttributeSuffix(nullptr, u"@视窗.外部头文件.win32", 9, &order));
    // An empty version list accepts the current version.
    EXPECT_TRUE(compiler.MatchVsVersion(u"", u'-'));
}

TEST_F(WinConditions, MacrosFromTheOptions) {
    // Entries are split at semicolons and commas, and blanks around name and value are trimmed.
    // For the repeated A the later value 2 wins, 1ABC is reported, and "=v" is dropped without a
    // message.
    SetOption(u"project.dbg_predefine_macros", u"A=1;A=2, B = x ;1ABC;=v;C");
    SetOption(u"project.predefine_macros", u"REL");
    SetOption(u"project.auto_support_high_dpi", u"真");
    Configure();
    // REL is absent because this debug build takes only the dbg_ list.
    EXPECT_EQ(MacroNames(), (std::vector<std::string>{"A", "B", "C", "_QUARR_DEBUG", "_QUARR_HIGH_DPI",
                                                      "_QUARR_WIN_EXE", "_QUARR_X64"}));
    EXPECT_EQ(Utf8(compiler.GetMacroTable().at(u"A").value), "2");
    EXPECT_EQ(Utf8(compiler.GetMacroTable().at(u"B").value), "x");
    EXPECT_EQ(caller.Texts(), (std::vector<std::string>{WinMessage(kPwMsgMacroRedefined, u"A", u"1", u"2"),
                                                         WinMessage(kPwMsgMacroOptionDefinition, u"A", u"1"),
                                                         WinMessage(kPwMsgInvalidMacroName, u"1ABC")}));
    // The repeated A accounts for two of the three messages: the redefinition and the place of the
    // earlier definition.
    EXPECT_EQ(compiler.GetWarningCount(), 2);
    EXPECT_EQ(compiler.GetErrorCount(), 1);

    // The IDE's list leaves the invalid name out silently; a component DLL names both DLL macros.
    CUniqueStringArray names;
    BuildPredefinedMacroText(true, &options, -1, names);
    EXPECT_EQ(names.Find(u"1ABC"), -1);
    SetOption(u"project.result_type", u"3");
    request.firstCount = 1;
    // The same array is passed again, so the _QUARR_DEBUG check below would also catch a debug
    // name kept from the first call.
    BuildPredefinedMacroText(false, &options, 1, names);
    for (const WCHAR* name : {u"REL", u"_QUARR_COM_DLL", u"_QUARR_DLL", u"_QUARR_WIN32"})
        EXPECT_GE(names.Find(name), 0) << Utf8(name);
    EXPECT_EQ(names.Find(u"_QUARR_DEBUG"), -1);
    // Configuring again rebuilds the table: A, B and C are gone, and the release win32 names
    // replace the debug x64 ones.
    Configure(1);
    EXPECT_EQ(MacroNames(), (std::vector<std::string>{"REL", "_QUARR_COM_DLL", "_QUARR_DLL", "_QUARR_HIGH_DPI",
                                                      "_QUARR_WIN32"}));
}

TEST_F(WinConditions, MacroAttributes) {
    // Defines M2 before the attributes are collected, so that the package's M2=3 collides with it.
    SetOption(u"project.dbg_predefine_macros", u"M2=1");
    Configure();
    CPrgDocData document(kPrgDocKindText);
    CPrgElement* package = document.GetTopGroup().InsertNewElement(kPrgKindPackage, 0);
    CPrgElement* constant = package->GetChildGroup(1)->InsertNewElement(kPrgKindConstant, 0);
    package->AddAttribute(u"@视窗.预定义宏", u"\"M1, M2=3\\nM3\"");
    package->AddAttribute(u"@视窗.预定义宏.win32", u"W");
    package->AddAttribute(u"@视窗.预定义宏.d:M1", u"D");
    package->AddAttribute(u"@视窗.预定义宏X", u"Y");
    constant->AddAttribute(u"@视窗.预定义宏", u"K");
    // Has to follow Configure, as it adds to the table built there. The quoted value yields M1, M2
    // and M3, its \n escape separating names like the comma. W is left out because the build is
    // x64.
    compiler.CollectMacroAttributes(package);
    compiler.CollectMacroAttributes(constant);

    EXPECT_EQ(MacroNames(), (std::vector<std::string>{"M1", "M2", "M3", "_QUARR_DEBUG", "_QUARR_WIN_EXE",
                                                      "_QUARR_X64"}));
    // The later definition replaces the whole entry, so M2 now names the package as its source
    // along with the value 3.
    EXPECT_EQ(compiler.GetMacroTable().at(u"M2").element, package);
    EXPECT_EQ(Utf8(compiler.GetMacroTable().at(u"M2").value), "3");
    const std::vector<std::string> texts = caller.Texts();
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // Macro tests are not accepted in the condition of a macro attribute, so d:M1 is an unknown
    // word although M1 is defined, and D is not added.
    EXPECT_TRUE(has(WinMessage(kPwMsgUnknownModifier, u"d:M1"))) << Messages();
    EXPECT_TRUE(has(WinMessage(kPwMsgMacroRedefined, u"M2", u"1", u"3"))) << Messages();
    EXPECT_TRUE(has(WinMessage(kPwMsgMacroOptionDefinition, u"M2", u"1"))) << Messages();
    EXPECT_TRUE(has(WinMessage(kPwMsgAttributeNeedsContainer, u"@视窗.预定义宏"))) << Messages();
    // Every macro attribute is taken off its element; others stay.
    ASSERT_EQ(package->GetAttributeCount(), 1);
    EXPECT_EQ(Utf8(package->GetAttributeAt(0)->GetName()), "@视窗.预定义宏X");
    // K defined no macro because a constant is no container, yet its attribute is removed too,
    // like the package's two whose conditions failed.
    EXPECT_EQ(constant->GetAttributeCount(), 0);
}
