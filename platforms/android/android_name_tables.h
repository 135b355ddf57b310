// The fixed names of the Android class library that the build, the debugger and the layout designer
// recognise: the runtime classes and members, the two layout roots, and the view names the designer's
// palette knows.
#pragma once

#include <cstdint>

#include "base/hashed_text.h"
#include "model/name_text.h"

// Rows 0 to 24 are runtime classes, 25 to 28 methods, 29 a member; the index is how the build asks.
enum AndroidRuntimeName : int {
    kRtAndroidResBase = 0,
    kRtAndroidResFile,
    kRtAndroidResValue,
    kRtAndroidResImmValue,
    kRtAndroidResAnimator,
    kRtAndroidResAnim,
    kRtAndroidResColorList,
    kRtAndroidResDrawable,
    kRtAndroidResMenu,
    kRtAndroidResRaw,
    kRtAndroidResXML,
    kRtAndroidResImmString,
    kRtAndroidResImmBool,
    kRtAndroidResImmColorValue,
    kRtAndroidResImmDimension,
    kRtAndroidResImmInteger,
    kRtAndroidResID,
    kRtAndroidResArray,
    kRtAndComApplication,
    kRtAndComActivity,
    kRtAndComService,
    kRtAndComBroadcastReceiver,
    kRtAndroidView,
    kRtAndroidViewGroup,
    kRtAndroidLayout,
    kRtOnInitAndroidActivity,
    kRtGetAndroidActivityContainer,
    kRtOnInitControlContent,
    kRtOnCreateLayout,
    kRtContextMember,
    kAndroidRuntimeNameCount
};

// The runtime names; they are also the project's convention names, so that "@输出名" = "@AndComActivity"
// names the class AndComActivity.
extern const NAME_TABLE_ENTRY AndroidRuntimeNames[kAndroidRuntimeNameCount];
// The text of a runtime name.
inline const WCHAR* RuntimeName(int index) { return AndroidRuntimeNames[index].text; }
extern const NAME_TABLE AndroidRuntimeNameTable;
// The index of a runtime name (by hash, then text), or -1.
int FindAndroidRuntimeName(const WCHAR* name);

// "LinearLayout" and "FrameLayout": the native classes every layout needs.
inline constexpr int kAndroidLayoutRootCount = 2;
extern const HASHED_TEXT AndroidLayoutRootNames[kAndroidLayoutRootCount];

// The view names of the designer's palette, in palette order.
inline constexpr int kViewIconNameCount = 75;
extern const HASHED_TEXT ViewIconNameTable[kViewIconNameCount];
// The icon index of a palette name: its position + 2; -1 for a null or empty name or one not in the
// table (letter case counts).
int LookUpViewIconName(const WCHAR* name);
