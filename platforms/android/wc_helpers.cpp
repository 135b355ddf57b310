// Identity records of the built-in control helpers (the names are compile-time constants) and their
// preparation of a control for the layout file.
#include "platforms/android/wc_helpers.h"

#include <string>

#include "platforms/android/layout/android_win_control.h"
#include "platforms/android/layout/design_value_text.h"

namespace {

// Supplies the identity records of the five built-in helpers and rewrites a control's design-time
// attributes into "@" attributes. Each name table goes through HelperId into BuiltInHelperIds, and
// the helper constructors pick their record there by index. LoadDesignAttributes works on the
// control's own attribute values: it reads the design-only ones, stores the result under the "@"
// name and then removes the sources. Its ownClass argument selects whether the control is treated
// as an instance of the helper's class or as a child inside it.
constexpr HASHED_TEXT kViewNames[] = {
    MakeHashedText(u"visibility"), MakeHashedText(u"visible"),       MakeHashedText(u"invisible"),
    MakeHashedText(u"gone"),       MakeHashedText(u"paddingLeft"),   MakeHashedText(u"paddingRight"),
    MakeHashedText(u"paddingTop"), MakeHashedText(u"paddingBottom"), MakeHashedText(u"minWidth"),
    MakeHashedText(u"minHeight"),
};

constexpr HASHED_TEXT kViewGroupNames[] = {
    MakeHashedText(u"layout_marginLeft"),     MakeHashedText(u"layout_marginRight"),
    MakeHashedText(u"layout_marginTop"),      MakeHashedText(u"layout_marginBottom"),
    MakeHashedText(u"p_layout_width_type"),   MakeHashedText(u"wrap_content"),
    MakeHashedText(u"match_parent"),          MakeHashedText(u"p_specified"),
    MakeHashedText(u"p_layout_width_value"),  MakeHashedText(u"p_layout_height_type"),
    MakeHashedText(u"p_layout_height_value"),
};

constexpr HASHED_TEXT kTextViewNames[] = {
    MakeHashedText(u"p_horz_align"), MakeHashedText(u"left"),
    MakeHashedText(u"right"),        MakeHashedText(u"center_horizontal"),
    MakeHashedText(u"p_vert_align"), MakeHashedText(u"top"),
    MakeHashedText(u"bottom"),       MakeHashedText(u"center_vertical"),
    MakeHashedText(u"text"),         MakeHashedText(u"textColor"),
};

constexpr HASHED_TEXT kLinearLayoutNames[] = {
    MakeHashedText(u"orientation"),
    MakeHashedText(u"horizontal"),
    MakeHashedText(u"vertical"),
    MakeHashedText(u"p_horz_align"),
    MakeHashedText(u"left"),
    MakeHashedText(u"right"),
    MakeHashedText(u"center_horizontal"),
    MakeHashedText(u"p_vert_align"),
    MakeHashedText(u"top"),
    MakeHashedText(u"bottom"),
    MakeHashedText(u"center_vertical"),
    MakeHashedText(u"p_layout_horz_align"),
    MakeHashedText(u"p_layout_vert_align"),
    MakeHashedText(u"layout_weight"),
    MakeHashedText(u"weightSum"),
};

constexpr HASHED_TEXT kFrameLayoutNames[] = {
    MakeHashedText(u"p_layout_horz_align"),
    MakeHashedText(u"left"),
    MakeHashedText(u"right"),
    MakeHashedText(u"center_horizontal"),
    MakeHashedText(u"p_layout_vert_align"),
    MakeHashedText(u"top"),
    MakeHashedText(u"bottom"),
    MakeHashedText(u"center_vertical"),
};

// N is deduced from the array passed in, so the stored count follows the table when a name is
// added or dropped; kViewNames gives 10 and kViewGroupNames 11.
template <std::size_t N>
constexpr CWinControlHelperId HelperId(const WCHAR* identifier, const HASHED_TEXT (&names)[N]) {
    return {identifier, static_cast<std::int64_t>(N), names};
}

}  // namespace

// The position is part of the contract: CWCHelper_View takes entry 0, CWCHelper_ViewGroup 1, and
// so on up to CWCHelper_FrameLayout with 4. Reordering the entries would give helpers each other's
// identity, and the helpers keep references to these records rather than copies.
constexpr CWinControlHelperId BuiltInHelperIds[kBuiltInHelperCount] = {
    HelperId(u"layout_helper.View.1", kViewNames),
    HelperId(u"layout_helper.ViewGroup.1", kViewGroupNames),
    HelperId(u"layout_helper.TextView.1", kTextViewNames),
    HelperId(u"layout_helper.LinearLayout.1", kLinearLayoutNames),
    HelperId(u"layout_helper.FrameLayout.1", kFrameLayoutNames),
};

namespace {

// An absent attribute comes back as an empty string, so callers treat absent and empty alike.
std::u16string ValueOf(const CAndroidWinControl& control, const char16_t* name) {
    const WCHAR* value = control.GetAttributeValue(name);
    return value ? value : u"";
}

void SetFinalValue(CAndroidWinControl& control, const char16_t* name, const std::u16string& value) {
    control.values.GetStore()->Set(name, value.c_str());
}

// The two alignments joined by "|" (or whichever is given) stored under the target when not empty; both
// removed in any case.
void MergeAlignments(CAndroidWinControl& control, const char16_t* first, const char16_t* second, const char16_t* target) {
    // Both values are copied into strings before anything is stored or removed, so the later
    // changes to the control cannot affect them.
    std::u16string merged = ValueOf(control, first);
    const std::u16string other = ValueOf(control, second);
    // The separator goes in only between two given values: "left" and "top" give "left|top", while
    // "top" alone stays "top".
    if (!merged.empty() && !other.empty()) merged += u"|";
    merged += other;
    if (!merged.empty()) SetFinalValue(control, target, merged);
    control.RemoveAttributeValue(first);
    control.RemoveAttributeValue(second);
}

// "@layout_width" or "@layout_height" from the size type and value.
void ConvertLayoutSize(CAndroidWinControl& control, const char16_t* typeName, const char16_t* valueName,
                       const char16_t* target) {
    const WCHAR* type = control.GetAttributeValue(typeName);
    // Without a size type the target is left untouched, but a leftover size value is still removed
    // below.
    if (type) {
        std::u16string size = type;
        // Other types, such as "match_parent", are already in final form and pass through
        // unchanged; only "p_specified" needs its number.
        if (size == u"p_specified") {
            const WCHAR* value = control.GetAttributeValue(valueName);
            std::int64_t number = 0;
            // A specified size without a value falls back to "wrap_content". Otherwise "120"
            // becomes "120dp" and a negative integer such as "-5" becomes "0dp"; text that does
            // not read as an integer keeps its wording and gets the unit too.
            if (!value)
                size = u"wrap_content";
            else
                size = (ReadDesignInteger(value, &number) && number < 0 ? std::u16string(u"0") : std::u16string(value)) + u"dp";
        }
        SetFinalValue(control, target, size);
    }
    control.RemoveAttributeValue(typeName);
    control.RemoveAttributeValue(valueName);
}

}  // namespace

BOOL CWCHelper_ViewGroup::LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString*) {
    // Sizes are converted only in the call made for the parent's class, so the own-class call must
    // leave them in place for it.
    if (ownClass) return 1;
    ConvertLayoutSize(*control, u"p_layout_width_type", u"p_layout_width_value", u"@layout_width");
    ConvertLayoutSize(*control, u"p_layout_height_type", u"p_layout_height_value", u"@layout_height");
    return 1;
}

BOOL CWCHelper_TextView::LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString*) {
    if (ownClass) MergeAlignments(*control, u"p_horz_align", u"p_vert_align", u"@gravity");
    return 1;
}

BOOL CWCHelper_LinearLayout::LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString*) {
    // A LinearLayout answers both calls from separate attribute pairs: its own content alignment,
    // and the alignment of a control placed inside it.
    if (ownClass)
        MergeAlignments(*control, u"p_horz_align", u"p_vert_align", u"@gravity");
    else
        MergeAlignments(*control, u"p_layout_horz_align", u"p_layout_vert_align", u"@layout_gravity");
    return 1;
}

BOOL CWCHelper_FrameLayout::LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString*) {
    if (!ownClass) MergeAlignments(*control, u"p_layout_horz_align", u"p_layout_vert_align", u"@layout_gravity");
    return 1;
}

// The helpers are function-local statics, built on the first call and kept until the program ends.
// Callers must not delete them, and the array order has to match BuiltInHelperIds.
IComWinControlHelper* const* BuiltInControlHelpers() {
    static CWCHelper_View view;
    static CWCHelper_ViewGroup viewGroup;
    static CWCHelper_TextView textView;
    static CWCHelper_LinearLayout linearLayout;
    static CWCHelper_FrameLayout frameLayout;
    static IComWinControlHelper* const helpers[kBuiltInHelperCount] = {&view, &viewGroup, &textView, &linearLayout,
                                                                       &frameLayout};
    return helpers;
}
