// Identity records of the built-in control helpers; the names are compile-time constants.
#include "platforms/android/wc_helpers.h"

namespace {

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

template <std::size_t N>
constexpr CWinControlHelperId HelperId(const WCHAR* identifier, const HASHED_TEXT (&names)[N]) {
    return {identifier, static_cast<std::int64_t>(N), names};
}

}  // namespace

constexpr CWinControlHelperId BuiltInHelperIds[kBuiltInHelperCount] = {
    HelperId(u"layout_helper.View.1", kViewNames),
    HelperId(u"layout_helper.ViewGroup.1", kViewGroupNames),
    HelperId(u"layout_helper.TextView.1", kTextViewNames),
    HelperId(u"layout_helper.LinearLayout.1", kLinearLayoutNames),
    HelperId(u"layout_helper.FrameLayout.1", kFrameLayoutNames),
};
