// The built-in helpers' preparation of a control for its layout file: sizes of a ViewGroup's children
// and the alignments merged into gravities, each by the flag of the class chain it runs for.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platforms/android/layout/android_win_control.h"
#include "platforms/android/wc_helpers.h"
#include "port/text_codec.h"

namespace {

using Values = std::map<std::string, std::string>;

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// Copies the whole store into a sorted map, so a comparison does not depend on the order of the
// store and also finds keys that should have been removed.
Values ValuesOf(const CAndroidWinControl& control) {
    Values values;
    const CTableStore* store = control.values.GetStore();
    for (std::int64_t i = 0; i < store->GetCount(); ++i) values[Utf8(store->GetKeyAt(i))] = Utf8(store->GetValueAt(i));
    return values;
}

// A finished attribute is stored under a key starting with "@", and the p_ keys it was made from
// are removed. A specified width of 12 becomes @layout_width 12dp and -3 becomes 0dp, while the
// value 7 beside match_parent is dropped unused.
TEST(AndroidHelperRules, LoadDesignAttributesWritesTheFinalForms) {
    CWCHelper_ViewGroup viewGroup;
    CWCHelper_TextView textView;
    CWCHelper_LinearLayout linearLayout;
    CWCHelper_FrameLayout frameLayout;
    struct Case {
        const char* what;
        IComWinControlHelper* helper;
        // Says whether the helper runs for the control's own class (1) or for its parent's (0).
        // TextView acts on 1, ViewGroup and FrameLayout on 0. LinearLayout acts on both: its own
        // alignments go into @gravity, the p_layout_ ones of a child into @layout_gravity.
        BOOL ownClass;
        Values before, after;
    } cases[] = {
        {"a specified width in dp", &viewGroup, 0,
         {{"p_layout_width_type", "p_specified"}, {"p_layout_width_value", "12"}},
         {{"@layout_width", "12dp"}}},
        {"a negative width is 0dp", &viewGroup, 0,
         {{"p_layout_width_type", "p_specified"}, {"p_layout_width_value", "-3"}},
         {{"@layout_width", "0dp"}}},
        {"a specified height without value wraps", &viewGroup, 0,
         {{"p_layout_height_type", "p_specified"}},
         {{"@layout_height", "wrap_content"}}},
        {"another type is written as it is", &viewGroup, 0,
         {{"p_layout_height_type", "match_parent"}, {"p_layout_height_value", "7"}},
         {{"@layout_height", "match_parent"}}},
        {"the own class of a ViewGroup does nothing", &viewGroup, 1,
         {{"p_layout_width_type", "match_parent"}},
         {{"p_layout_width_type", "match_parent"}}},
        {"text alignments into gravity", &textView, 1,
         {{"p_horz_align", "left"}, {"p_vert_align", "bottom"}, {"text", "t"}},
         {{"@gravity", "left|bottom"}, {"text", "t"}}},
        {"a TextView as a parent does nothing", &textView, 0,
         {{"p_horz_align", "left"}},
         {{"p_horz_align", "left"}}},
        {"own LinearLayout alignment alone", &linearLayout, 1,
         {{"p_vert_align", "top"}, {"p_layout_horz_align", "right"}},
         {{"@gravity", "top"}, {"p_layout_horz_align", "right"}}},
        {"a LinearLayout parent's alignments into layout_gravity", &linearLayout, 0,
         {{"p_horz_align", "left"}, {"p_layout_horz_align", "right"}, {"p_layout_vert_align", "center_vertical"}},
         {{"@layout_gravity", "right|center_vertical"}, {"p_horz_align", "left"}}},
        {"a FrameLayout parent's alignment", &frameLayout, 0,
         {{"p_layout_vert_align", "bottom"}},
         {{"@layout_gravity", "bottom"}}},
        {"the own class of a FrameLayout does nothing", &frameLayout, 1,
         {{"p_layout_vert_align", "bottom"}},
         {{"p_layout_vert_align", "bottom"}}},
        {"no alignment gives no gravity", &textView, 1, {}, {}},
    };
    for (const Case& c : cases) {
        // The call changes the control's values, so each row needs a new control.
        CAndroidWinControl control;
        for (const auto& [key, value] : c.before) {
            const std::u16string k = Utf8ToUtf16(key.data(), key.size()), v = Utf8ToUtf16(value.data(), value.size());
            control.values.GetStore()->Set(k.c_str(), v.c_str());
        }
        CWString error(u"unchanged");
        EXPECT_EQ(c.helper->LoadDesignAttributes(&control, c.ownClass, &error), 1) << c.what;
        EXPECT_EQ(ValuesOf(control), c.after) << c.what;
        EXPECT_EQ(Utf8(error.GetText()), "unchanged") << c.what;
    }
}

// The control sets just p_horz_align. The vertical part is not among its values and comes from the
// default in its class setting, which gives right|center_vertical, with the horizontal part first.
TEST(AndroidHelperRules, AlignmentsFallBackToTheClassDefaults) {
    CWinControlSetting setting;
    auto attribute = std::make_unique<CWinControlDesignAttr>();
    attribute->flags = kAttrOwn;
    attribute->dataType = kDataString;
    attribute->names.SetName(u"p_vert_align");
    attribute->defaultValue = u"center_vertical";
    // The setting takes over ownership here, so attribute is empty afterwards and must be filled
    // in completely before this line.
    setting.attributes.push_back(std::move(attribute));
    CAndroidWinControl control;
    // The control gets a plain address, so the setting is declared before it and is destroyed
    // after it.
    control.setting = &setting;
    control.values.GetStore()->Set(u"p_horz_align", u"right");
    CWCHelper_TextView textView;
    textView.LoadDesignAttributes(&control, 1, nullptr);
    EXPECT_EQ(ValuesOf(control), (Values{{"@gravity", "right|center_vertical"}}));
}

}  // namespace
