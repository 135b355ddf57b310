// The Android runtime, layout-root and palette names; texts and hashes are compile-time constants.
#include "platforms/android/android_name_tables.h"

#include "base/wstring.h"
#include "port/wide_crt.h"

namespace {

// Keeps fixed Android names as rows of text and hash and finds the position of a given name among
// them. The row hashes are worked out at compile time, so a lookup hashes just the name it is
// asked for and then walks the rows in order until one matches. Runtime names have a loop of their
// own, while palette names go through a search that also uses the text length. Callers give the
// positions a meaning, so the order of the rows must be kept. Lookups hold no state between calls.
constexpr NAME_TABLE_ENTRY Name(const WCHAR* text) { return {text, HashWideText(text)}; }

// Returns the position of the first matching row, or -1. The walk is linear, so the rows need no
// sorting and can keep the order that gives their positions a meaning.
int FindHashedText(const HASHED_TEXT* table, int count, const WCHAR* name) {
    // Null and empty names leave here, before the text is hashed.
    if (IsEmptyText(name)) return -1;
    std::int64_t length = 0;
    // The length comes from the same call as the hash, so no row test has to measure the name
    // again.
    const std::uint32_t hash = HashWideText(name, &length);
    for (int i = 0; i < count; ++i)
        if (MatchHashedText(table[i], name, length, hash)) return i;
    return -1;
}

}  // namespace

// Row n must hold the name of the enumerator with value n: RuntimeName(kRtAndComActivity) reads
// row 19. A name inserted here without its enumerator at the same place shifts the rows after it.
// The array is constexpr and still visible to other sources because the header declares it extern
// first.
constexpr NAME_TABLE_ENTRY AndroidRuntimeNames[kAndroidRuntimeNameCount] = {
    Name(u"AndroidResBase"),
    Name(u"AndroidResFile"),
    Name(u"AndroidResValue"),
    Name(u"AndroidResImmValue"),
    Name(u"AndroidResAnimator"),
    Name(u"AndroidResAnim"),
    Name(u"AndroidResColorList"),
    Name(u"AndroidResDrawable"),
    Name(u"AndroidResMenu"),
    Name(u"AndroidResRaw"),
    Name(u"AndroidResXML"),
    Name(u"AndroidResImmString"),
    Name(u"AndroidResImmBool"),
    Name(u"AndroidResImmColorValue"),
    Name(u"AndroidResImmDimension"),
    Name(u"AndroidResImmInteger"),
    Name(u"AndroidResID"),
    Name(u"AndroidResArray"),
    Name(u"AndComApplication"),
    Name(u"AndComActivity"),
    Name(u"AndComService"),
    Name(u"AndComBroadcastReceiver"),
    Name(u"AndroidView"),
    Name(u"AndroidViewGroup"),
    Name(u"AndroidLayout"),
    Name(u"onInitAndroidActivity"),
    Name(u"GetAndroidActivityContainer"),
    Name(u"onInitControlContent"),
    Name(u"onCreateLayout"),
    Name(u"m_context"),
};

// Refers to the rows above instead of repeating them, so a changed name shows through both.
constexpr NAME_TABLE AndroidRuntimeNameTable{kAndroidRuntimeNameCount, AndroidRuntimeNames};

int FindAndroidRuntimeName(const WCHAR* name) {
    if (IsEmptyText(name)) return -1;
    const std::uint32_t hash = HashWideText(name);
    // The hash is a cheap filter; equal hashes do not prove equal names, so the text comparison
    // decides. "m_context" gives 29, "M_context" gives -1.
    for (int i = 0; i < kAndroidRuntimeNameCount; ++i)
        if (AndroidRuntimeNames[i].hash == hash && wcscmp(AndroidRuntimeNames[i].text, name) == 0) return i;
    return -1;
}

constexpr HASHED_TEXT AndroidLayoutRootNames[kAndroidLayoutRootCount] = {
    MakeHashedText(u"LinearLayout"),
    MakeHashedText(u"FrameLayout"),
};

// The row decides the icon index, so inserting or moving a row changes the icons of the others it
// displaces. "View" in row 25 and "view" in row 66 are separate entries, told apart by letter
// case.
constexpr HASHED_TEXT ViewIconNameTable[kViewIconNameCount] = {
    MakeHashedText(u"TextView"),
    MakeHashedText(u"EditText"),
    MakeHashedText(u"Password"),
    MakeHashedText(u"Password_Numeric"),
    MakeHashedText(u"E_mail"),
    MakeHashedText(u"Phone"),
    MakeHashedText(u"Postal_Address"),
    MakeHashedText(u"Multiline_Text"),
    MakeHashedText(u"Time"),
    MakeHashedText(u"Date"),
    MakeHashedText(u"Number"),
    MakeHashedText(u"Number_Signed"),
    MakeHashedText(u"Number_Decimal"),
    MakeHashedText(u"AutoCompleteTextView"),
    MakeHashedText(u"MultiAutoCompleteTextView"),
    MakeHashedText(u"CheckedTextView"),
    MakeHashedText(u"TextInputLayout"),
    MakeHashedText(u"Button"),
    MakeHashedText(u"ImageButton"),
    MakeHashedText(u"CheckBox"),
    MakeHashedText(u"RadioGroup"),
    MakeHashedText(u"RadioButton"),
    MakeHashedText(u"ToggleButton"),
    MakeHashedText(u"Switch"),
    MakeHashedText(u"FloatingActionButton"),
    MakeHashedText(u"View"),
    MakeHashedText(u"ImageView"),
    MakeHashedText(u"WebView"),
    MakeHashedText(u"VideoView"),
    MakeHashedText(u"CalendarView"),
    MakeHashedText(u"ProgressBar_Circle"),
    MakeHashedText(u"ProgressBar"),
    MakeHashedText(u"SeekBar"),
    MakeHashedText(u"SeekBar_Discrete"),
    MakeHashedText(u"RatingBar"),
    MakeHashedText(u"SearchView"),
    MakeHashedText(u"TextureView"),
    MakeHashedText(u"SurfaceView"),
    MakeHashedText(u"Divider_horizontal"),
    MakeHashedText(u"Divider"),
    MakeHashedText(u"ConstraintLayout"),
    MakeHashedText(u"Guideline_horizontal"),
    MakeHashedText(u"Guideline"),
    MakeHashedText(u"LinearLayout_horizontal"),
    MakeHashedText(u"LinearLayout"),
    MakeHashedText(u"FrameLayout"),
    MakeHashedText(u"TableLayout"),
    MakeHashedText(u"TableRow"),
    MakeHashedText(u"Space"),
    MakeHashedText(u"Spinner"),
    MakeHashedText(u"RecyclerView"),
    MakeHashedText(u"ScrollView"),
    MakeHashedText(u"HorizontalScrollView"),
    MakeHashedText(u"NestedScrollView"),
    MakeHashedText(u"ViewPager"),
    MakeHashedText(u"CardView"),
    MakeHashedText(u"Tabs"),
    MakeHashedText(u"AppBarLayout"),
    MakeHashedText(u"NavigationView"),
    MakeHashedText(u"BottomNavigationView"),
    MakeHashedText(u"Toolbar"),
    MakeHashedText(u"TabLayout"),
    MakeHashedText(u"TabItem"),
    MakeHashedText(u"ViewStub"),
    MakeHashedText(u"include"),
    MakeHashedText(u"fragment"),
    MakeHashedText(u"view"),
    MakeHashedText(u"requesFocus"),  // stored with its missing letter
    MakeHashedText(u"AdView"),
    MakeHashedText(u"MapView"),
    MakeHashedText(u"GridLayout"),
    MakeHashedText(u"ListView"),
    MakeHashedText(u"TabHost"),
    MakeHashedText(u"RelativeLayout"),
    MakeHashedText(u"GridView"),
};

int LookUpViewIconName(const WCHAR* name) {
    const int index = FindHashedText(ViewIconNameTable, kViewIconNameCount, name);
    // A miss is passed on unshifted, since -1 + 2 would look like a valid index. "TextView" in row
    // 0 becomes 2, "GridView" in row 74 becomes 76.
    return index < 0 ? -1 : index + 2;
}
