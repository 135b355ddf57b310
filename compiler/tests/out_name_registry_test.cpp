// Tests of the output-name registry: the naming rules for members, classes and packages on the C++ and
// Go targets, the running numbers of a base, seeded reserved words, the name table and the reset.
#include "compiler/out_name_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "compiler/tests/test_back_end.h"

namespace {

// One call of MakeUniqueName, as its arguments and the name it must return. The parameterised test
// seeds a registry for each case and makes the case's requests in turn, so the running numbers
// carry over within a case but not between cases. The other tests drive the same registry through
// AddName, Reset, a name table and the helper's hide switch.
struct NameRequest {
    // 0 in the ordinary rows; with 2, classes and members come out as rg_n, numbered like any
    // other base.
    std::uint32_t namingMode;
    int nameClass;
    const char16_t* proposed;
    const char16_t* separator;  // null: none
    bool go;
    const char16_t* expected;
};

// The title is also the suffix of the generated test name, so it must be unique and made of
// letters, digits or underscores.
struct NamingCase {
    const char* title;
    std::vector<NameRequest> requests;  // made in turn on one freshly seeded registry
};

class OutNameRegistryTest : public testing::TestWithParam<NamingCase> {
protected:
    // Has to run before the first Request. Without a table no renaming takes place.
    void Seed(const TARGET_LANGUAGE_INFO& language, const CTextPropertyTable* table = nullptr) {
        registry.Init(&helper, &language, 0, table);
    }
    // The result is copied into a string before the local buffer goes away. The expected field is
    // not read here, so tests that compare by themselves leave it empty.
    std::u16string Request(const NameRequest& r) {
        CWString buffer;
        return registry.MakeUniqueName(r.namingMode, r.nameClass, r.proposed, buffer, r.separator, r.go);
    }

    // Declared before the registry, which is given its address, so it is destroyed after it.
    CRecordingCompileHelper helper;
    COutNameRegistry registry;
};

// Many rows turn on two spellings meeting in one base. x1 and x2 both lose their digits and become
// rg_x and rg_x1; Abc and aBC share a counter but keep their own spelling. With the separator "_",
// a.b gives rg_a_b, and a._b drops the underscore of its second part, meets the same base and gets
// rg_a_b1.
const NamingCase kNamingCases[] = {
    {"SecondAndThirdUseOfABaseAreNumbered",
     {{0, kOutNameMember, u"甲", nullptr, false, u"rg_甲"},
      {0, kOutNameMember, u"甲", nullptr, false, u"rg_甲1"},
      {0, kOutNameMember, u"甲", nullptr, false, u"rg_甲2"}}},
    {"TrailingDigitsAreDroppedFromTheBase",
     {{0, kOutNameMember, u"x1", nullptr, false, u"rg_x"},
      {0, kOutNameMember, u"x2", nullptr, false, u"rg_x1"}}},
    {"BasesCompareWithoutCase",
     {{0, kOutNameMember, u"Abc", nullptr, false, u"rg_Abc"},
      {0, kOutNameMember, u"aBC", nullptr, false, u"rg_aBC1"}}},
    {"TrailingUnderscoreGetsN", {{0, kOutNameMember, u"a_", nullptr, false, u"rg_a_n"}}},
    {"LeadingUnderscoreTakesTheShortPrefix", {{0, kOutNameMember, u"_a", nullptr, false, u"rg_a"}}},
    {"DigitsOnlyAndEmptyBecomeThePrefix",
     {{0, kOutNameMember, u"123", nullptr, false, u"rg_"},
      {0, kOutNameMember, u"", nullptr, false, u"rg_1"}}},
    {"GeneratedPrefixIsNotDoubled", {{0, kOutNameMember, u"rg_a", nullptr, false, u"rg_a"}}},
    {"PackageKeepsItsPointsAndGuardsReservedParts",
     {{0, kOutNamePackage, u"int.class.b", nullptr, false, u"rg_int.rg_class.b"},
      {0, kOutNamePackage, u"Com.Shop", nullptr, false, u"com.Shop"}}},
    {"PackageSeparatorJoinsThePartsWithAPrefix",
     {{0, kOutNamePackage, u"a.b", u"_", false, u"rg_a_b"},
      {0, kOutNamePackage, u"a._b", u"_", false, u"rg_a_b1"}}},
    {"ClassNamesAreMadeAsciiWithoutTrailingDigits",
     {{0, kOutNameClass, u"甲", nullptr, false, u"rg_u"},
      {0, kOutNameClass, u"Shop", nullptr, false, u"rg_Shop"}}},
    {"GoMembersStartUpperCase",
     {{0, kOutNameMember, u"x", nullptr, true, u"Rg_x"}, {0, kOutNameClass, u"甲", nullptr, true, u"Rg_甲"}}},
    {"GoPackagesStayLowerCase", {{0, kOutNamePackage, u"a.b", nullptr, true, u"a.b"}}},
    {"HiddenDeclarationsAreAllRgN",
     {{2, kOutNameClass, u"甲", nullptr, false, u"rg_n"},
      {2, kOutNameMember, u"乙", nullptr, false, u"rg_n1"},
      {2, kOutNamePackage, u"a.b", nullptr, false, u"a.b"}}},
    {"ReservedWordBasesAreSeeded", {{0, kOutNamePackage, u"class.int", nullptr, false, u"rg_class.rg_int"}}},
};

TEST_P(OutNameRegistryTest, HandsOutTheExpectedNames) {
    // Every case is seeded with the C++ language, the Go rows included; those differ only by the
    // flag in the request.
    Seed(TestCppLanguage());
    for (const NameRequest& request : GetParam().requests)
        EXPECT_EQ(Request(request), std::u16string(request.expected)) << std::string(GetParam().title);
}

// Without this name function the cases would be listed by index instead of by title.
INSTANTIATE_TEST_SUITE_P(Naming, OutNameRegistryTest, testing::ValuesIn(kNamingCases),
                         [](const auto& info) { return std::string(info.param.title); });

// The table shows a.b unchanged in mode 2, so the mode alone does not hide a package; the helper
// must ask for it too. The switch is set after seeding and still takes effect.
TEST_F(OutNameRegistryTest, HiddenPackageNamesAreRgNWhenTheHelperHidesThem) {
    Seed(TestCppLanguage());
    helper.hideNames = true;
    EXPECT_EQ(Request({2, kOutNamePackage, u"a.b", nullptr, false, u""}), u"rg_n");
}

// rg_x7 raises the counter of rg_x to 7. RG_X3 is the same base without case, and its lower number
// must not pull the counter back, so the next name is rg_x8.
TEST_F(OutNameRegistryTest, AddedNamesRaiseTheCounterOfTheirBase) {
    Seed(TestCppLanguage());
    registry.AddName(u"rg_x7");
    registry.AddName(u"RG_X3");
    EXPECT_EQ(Request({0, kOutNameMember, u"x", nullptr, false, u""}), u"rg_x8");
    // A run of digits beyond 32 bits saturates rather than wrapping to a small or negative number.
    registry.AddName(u"rg_y99999999999999999999");
    // One above 2147483647, the largest signed 32-bit value, so the next number must not be held
    // in a signed 32-bit integer.
    EXPECT_EQ(Request({0, kOutNameMember, u"y", nullptr, false, u""}), u"rg_y2147483648");
}

TEST_F(OutNameRegistryTest, ResetReproducesTheSameNames) {
    Seed(TestGoLanguage());
    std::vector<std::u16string> first, second;
    for (const char16_t* name : {u"甲", u"甲", u"type"})
        first.push_back(Request({0, kOutNameMember, name, nullptr, true, u""}));
    // Clears the running numbers without a new Init. Otherwise the fourth request for 甲 would not
    // start again at the unnumbered name.
    registry.Reset();
    for (const char16_t* name : {u"甲", u"甲", u"type"})
        second.push_back(Request({0, kOutNameMember, name, nullptr, true, u""}));
    EXPECT_EQ(first, second);
    // Pins one real value, so that two lists which are equal but wrong do not pass.
    EXPECT_EQ(first[1], u"Rg_甲1");
}

TEST_F(OutNameRegistryTest, NameTableRenamesBeforeTheAsciiStep) {
    CUniqueTextPropertyTable table;
    ASSERT_TRUE(table.LoadFromText(u"甲 = shop\n乙 = cart\n"));
    Seed(TestCppLanguage(), &table);
    // Without the table this class would be rg_u, as in the naming cases. In the package name
    // below, 甲 is replaced wherever it occurs, also after the underscore inside a part.
    EXPECT_EQ(Request({0, kOutNameClass, u"甲", nullptr, false, u""}), u"rg_shop");
    EXPECT_EQ(Request({0, kOutNamePackage, u"甲.乙_甲", nullptr, false, u""}), u"shop.cart_shop");
}

}  // namespace
