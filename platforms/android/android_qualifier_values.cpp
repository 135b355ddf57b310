// The value lists of the resource qualifier parts; texts and hashes are compile-time constants.
#include "platforms/android/android_qualifier_values.h"

#include "base/hashed_text.h"

namespace {

// Lists the codes that a qualifier part with a fixed vocabulary may take, each with its hash and a
// Chinese caption. Each list is an array closed by an end row, and one table indexed by part
// number leads to the lists. The qualifier parser picks a list from that table, walks it to the
// end row and accepts a part only when it equals a code in full. The data are constants, so
// nothing has to be set up before use.
constexpr AndroidQualifierValue Value(const WCHAR* text, const WCHAR* caption) {
    return {text, HashWideText(text), caption};
}
// An ABI, whose caption repeats its text.
constexpr AndroidQualifierValue Abi(const WCHAR* text) { return Value(text, text); }
// A walk stops at the empty text, so this row must stay last in each list; without it the walk
// would run past the array. The text is empty and not null because the walk reads its first
// character.
constexpr AndroidQualifierValue kEnd{u"", 0, u""};

constexpr AndroidQualifierValue kLayoutDirections[] = {Value(u"ldrtl", u"右到左"), Value(u"ldltr", u"左到右"),
                                                       kEnd};
constexpr AndroidQualifierValue kScreenSizes[] = {Value(u"small", u"小"), Value(u"normal", u"通常"),
                                                  Value(u"large", u"大"), Value(u"xlarge", u"很大"), kEnd};
// Codes are compared whole, so "notlong" is not mistaken for "long".
constexpr AndroidQualifierValue kScreenAspects[] = {Value(u"long", u"长屏"), Value(u"notlong", u"短屏"),
                                                    kEnd};
constexpr AndroidQualifierValue kOrientations[] = {Value(u"port", u"纵向"), Value(u"land", u"横向"), kEnd};
constexpr AndroidQualifierValue kUiModes[] = {Value(u"car", u"汽车"), Value(u"desk", u"桌面"),
                                              Value(u"television", u"电视"), Value(u"appliance", u"器械"),
                                              kEnd};
constexpr AndroidQualifierValue kNightModes[] = {Value(u"night", u"夜晚"), Value(u"notnight", u"白天"), kEnd};
constexpr AndroidQualifierValue kDensities[] = {
    Value(u"ldpi", u"低精度"),     Value(u"mdpi", u"中等精度"),
    Value(u"hdpi", u"高精度"),     Value(u"xhdpi", u"超高精度"),
    Value(u"xxhdpi", u"极高精度"), Value(u"xxxhdpi", u"最高精度"),
    Value(u"nodpi", u"精度无关"),  Value(u"tvdpi", u"电视屏幕精度"),
    Value(u"anydpi", u"任意精度"), kEnd};
constexpr AndroidQualifierValue kTouchscreens[] = {Value(u"notouch", u"非触摸"),
                                                   Value(u"finger", u"手指触摸"), kEnd};
constexpr AndroidQualifierValue kKeyboards[] = {Value(u"keysexposed", u"外在键盘"),
                                                Value(u"keyshidden", u"隐藏键盘"),
                                                Value(u"keyssoft", u"软键盘"), kEnd};
constexpr AndroidQualifierValue kTextInputs[] = {Value(u"nokeys", u"无键盘"), Value(u"qwerty", u"qwerty键盘"),
                                                 Value(u"12key", u"12键键盘"), kEnd};
constexpr AndroidQualifierValue kNavigationKeys[] = {Value(u"navexposed", u"外在导航键"),
                                                     Value(u"navhidden", u"隐藏导航键"), kEnd};
constexpr AndroidQualifierValue kNavigationMethods[] = {
    Value(u"nonav", u"无导航"), Value(u"dpad", u"方向键导航"), Value(u"trackball", u"轨迹球导航"),
    Value(u"wheel", u"滚轮导航"), kEnd};
// Two of these codes contain a dash, which separates parts in a resource qualifier; the parser
// therefore takes an ABI text in one piece.
constexpr AndroidQualifierValue kAbis[] = {
    Abi(u"arm64-v8a"), Abi(u"armeabi"), Abi(u"armeabi-v7a"), Abi(u"mips"),
    Abi(u"mips64"),    Abi(u"x86"),     Abi(u"x86_64"),      kEnd};

}  // namespace

// The position is the part number, so the null entries must stay: they keep kLayoutDirections at 2
// and kAbis at 18. The parts without a list (0, 1, 3, 4, 5 and 17) are recognised by rules in the
// parser.
constexpr const AndroidQualifierValue* AndroidQualifierValueLists[kAndroidQualifierPartCount] = {
    nullptr,        nullptr,         kLayoutDirections,  nullptr,     nullptr,    nullptr,       kScreenSizes,
    kScreenAspects, kOrientations,   kUiModes,           kNightModes, kDensities, kTouchscreens, kKeyboards,
    kTextInputs,    kNavigationKeys, kNavigationMethods, nullptr,     kAbis,
};
