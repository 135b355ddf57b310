// The design-time control helpers: the five built-in ones (identity records, the answers for what they do
// not handle) and the list the plug-in collects from every library, one helper per identifier.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platforms/android/control_helper_list.h"
#include "platforms/android/layout/android_win_control.h"
#include "platforms/android/pa_com_lib_plugin.h"
#include "platforms/android/wc_helpers.h"
#include "plugin_api/com_query.h"

namespace {

// A helper of another library: a built-in helper's answers under an identifier of the test's choice.
class CTestHelper : public CBuiltInControlHelper {
public:
    explicit CTestHelper(const CWinControlHelperId& id) : CBuiltInControlHelper(id) {}
};

// Helpers made from identifiers; records and helpers stay where they are while the list points at them.
class CHelperPool {
public:
    // The record is stored first because the helper is built from a reference to it. Appending to
    // a deque leaves the existing elements in place, whereas a vector could move them and break
    // the pointers already handed out.
    CTestHelper* Make(const char16_t* identifier) {
        ids.push_back({identifier, 0, nullptr});
        return &helpers.emplace_back(ids.back());
    }
    // Declared before the helpers, so the records are destroyed after the helpers built from them.
    std::deque<CWinControlHelperId> ids;
    std::deque<CTestHelper> helpers;
};

// A library offering a helper group of its helpers.
class CHelperLibrary : public CComObject, public IComWinControlHelperGroup {
public:
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComWinControlHelperGroup>(this, id);
    }
    std::int64_t GetHelperCount() override { return static_cast<std::int64_t>(helpers.size()); }
    // The index is not checked; callers must stay between 0 and GetHelperCount() - 1.
    IComWinControlHelper* GetHelper(std::int64_t index) override { return helpers[index]; }
    std::vector<IComWinControlHelper*> helpers;
};

std::vector<std::u16string> Identifiers(const CControlHelperList& list) {
    std::vector<std::u16string> ids;
    for (std::size_t i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetAt(i)->GetHelperId()->identifier);
    return ids;
}

}  // namespace

TEST(AndroidHelperCollection, BuiltInHelpersNameThemselvesAndLeaveTheRulesOpen) {
    CWCHelper_View view;
    CWCHelper_ViewGroup viewGroup;
    CWCHelper_TextView textView;
    CWCHelper_LinearLayout linearLayout;
    CWCHelper_FrameLayout frameLayout;
    // The count together with the first and last name pins down the length and both ends of each
    // helper's attribute table.
    const struct {
        IComWinControlHelper* helper;
        const char16_t* identifier;
        std::int64_t count;
        const char16_t* first;
        const char16_t* last;
    } cases[] = {
        {&view, u"layout_helper.View.1", 10, u"visibility", u"minHeight"},
        {&viewGroup, u"layout_helper.ViewGroup.1", 11, u"layout_marginLeft", u"p_layout_height_value"},
        {&textView, u"layout_helper.TextView.1", 10, u"p_horz_align", u"textColor"},
        {&linearLayout, u"layout_helper.LinearLayout.1", 15, u"orientation", u"weightSum"},
        {&frameLayout, u"layout_helper.FrameLayout.1", 8, u"p_layout_horz_align", u"center_vertical"},
    };
    for (const auto& c : cases) {
        const CWinControlHelperId* id = c.helper->GetHelperId();
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(std::u16string(id->identifier), c.identifier);
        // This has to be an ASSERT, since the count is used below to index the last name. On
        // failure the identifier's length is printed, which differs in each row: 20 for View, 25
        // for ViewGroup.
        ASSERT_EQ(id->attributeCount, c.count) << std::u16string(c.identifier).size();
        EXPECT_EQ(std::u16string(id->attributeNames[0].text), c.first);
        EXPECT_EQ(std::u16string(id->attributeNames[c.count - 1].text), c.last);
        // Values and attributes are allowed and preparation succeeds; nothing else is handled.
        CHelperMeasureSpec spec{kMeasureExactly, 100};
        RECT rect{0, 0, 10, 10};
        CHelperChildArea area{};
        CWString error(u"unchanged");
        // The null arguments are part of the check: these default answers must come without a look
        // at the control or the values.
        EXPECT_EQ(c.helper->CheckAttributeValue(nullptr, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(c.helper->IsAttributeApplicable(nullptr, nullptr, nullptr), 1);
        CAndroidWinControl control;
        EXPECT_EQ(c.helper->LoadDesignAttributes(&control, 1, &error), 1);
        EXPECT_EQ(c.helper->LoadDesignAttributes(&control, 0, &error), 1);
        EXPECT_EQ(std::u16string(error.GetText()), u"unchanged");
        EXPECT_EQ(c.helper->Measure(nullptr, nullptr, nullptr, &spec, &spec), 0);
        EXPECT_EQ(c.helper->ArrangeChildren(nullptr, nullptr, nullptr, &rect), 0);
        EXPECT_EQ(c.helper->Paint(nullptr, nullptr, nullptr, &rect), 0);
        EXPECT_EQ(c.helper->GetChildArea(nullptr, nullptr, 1, 1, &area), 0);
        const CComTypeId any = MakeComTypeId("IComDesignHelper_Viewquarr_dev_test_ver_zsoft.1");
        EXPECT_EQ(c.helper->QueryInterfaceById(&any), nullptr);
    }
    // Interface identifiers are compared as text, and the interface's name runs into the suffix
    // without a separator, so both are spelled out in full.
    EXPECT_EQ(std::string(IComWinControlHelper::kInterfaceId.name),
              "IComWinControlHelperquarr_dev_test_ver_zsoft.1");
    EXPECT_EQ(std::string(IComWinControlHelperGroup::kInterfaceId.name),
              "IComWinControlHelperGroupquarr_dev_test_ver_zsoft.1");
}

// With the older version first, vendor.Gauge.2 replaces vendor.Gauge.1 in the second position;
// with the newer first, the later vendor.Gauge.1 is turned away. Both orders must give the same
// list. vendor.Knob has no version number and is dropped.
TEST(AndroidHelperCollection, AHigherVersionTakesTheOlderOnesPlaceInEitherOrder) {
    for (bool newerFirst : {false, true}) {
        CHelperPool pool;
        CHelperLibrary first, second;
        first.helpers = {pool.Make(u"vendor.Chart.7"),
                         pool.Make(newerFirst ? u"vendor.Gauge.2" : u"vendor.Gauge.1"),
                         pool.Make(u"vendor.Dial.1")};
        second.helpers = {pool.Make(newerFirst ? u"vendor.Gauge.1" : u"vendor.Gauge.2"),
                          pool.Make(u"vendor.Knob")};
        CControlHelperList list;
        list.AddFromLibrary(&first);
        list.AddFromLibrary(&second);
        EXPECT_EQ(Identifiers(list),
                  (std::vector<std::u16string>{u"vendor.Chart.7", u"vendor.Gauge.2", u"vendor.Dial.1"}))
            << newerFirst;
        // The number follows from the position, counted from 1 in the upper 16 bits: the second
        // helper has 2 << 16, which is 131072, even when it took the place of an older one.
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(list.GetAt(i)->listNumber, static_cast<std::uint32_t>(i + 1) << 16) << i;
    }
}

// The rows lack a version, start with a digit, have an empty part, end in something other than a
// number or use a letter outside ASCII. The accepted identifier shows that a leading underscore is
// allowed, and that a later part such as 2d may start with a digit.
TEST(AndroidHelperCollection, InvalidIdentifiersAreIgnored) {
    CHelperPool pool;
    CControlHelperList list;
    for (const char16_t* bad : {u"", u"Gauge", u"vendor.Gauge", u"1vendor.Gauge.1", u"vendor..1",
                                u"vendor.Gauge.1x", u"vendor.表.1", u"vendor.Gauge.1."})
        EXPECT_FALSE(list.Add(pool.Make(bad))) << std::u16string(bad).size();
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_TRUE(list.Add(pool.Make(u"_vendor.2d.Gauge.12")));
    EXPECT_FALSE(list.Add(pool.Make(u"_vendor.2d.Gauge.12")));  // the same version again
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST(AndroidHelperCollection, TheListHoldsAtMost8191Helpers) {
    CHelperPool pool;
    // Make is given just a pointer to the text, so the strings must not move. In a vector, growth
    // would move these short strings along with their characters.
    std::deque<std::u16string> names;
    CControlHelperList list;
    // The loop includes the limit itself and so offers one helper more than fits; the last one
    // kept is h.n8190.1.
    for (std::size_t i = 0; i <= CControlHelperList::kMaxHelpers; ++i) {
        const std::string name = "h.n" + std::to_string(i) + ".1";
        names.push_back(std::u16string(name.begin(), name.end()));
        list.Add(pool.Make(names.back().c_str()));
    }
    EXPECT_EQ(list.GetCount(), 8191u);
    EXPECT_EQ(list.GetAt(8190)->listNumber, 8191u << 16);
    EXPECT_EQ(std::u16string(list.GetAt(8190)->GetHelperId()->identifier), u"h.n8190.1");
    // A full list still lets a newer version take the place of its older one.
    EXPECT_TRUE(list.Add(pool.Make(u"h.n5.3")));
    EXPECT_EQ(std::u16string(list.GetAt(5)->GetHelperId()->identifier), u"h.n5.3");
    // The newer version keeps the number of the position it takes over, here 6 << 16 for index 5.
    EXPECT_EQ(list.GetAt(5)->listNumber, 6u << 16);
}
