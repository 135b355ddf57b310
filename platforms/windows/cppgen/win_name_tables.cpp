// The Windows back end's name tables; texts and hashes are compile-time constants.
#include "platforms/windows/cppgen/win_name_tables.h"

#include <cwchar>

#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

// Being constexpr makes these tables const, which in C++ would keep them local to this file; the
// extern declarations in the included header give them external linkage, so that include has to
// stay. A basic type's number is its row here, so the order is fixed. The same ten texts stand
// again in rows 14 to 23 of RuntimeNameTable, and a change to one table must be made in the other.
constexpr HASHED_TEXT NativeTypeNameTable[kNativeTypeNameCount] = {
    MakeHashedText(u"S_BYTE"),       MakeHashedText(u"SHORT"),  MakeHashedText(u"TCHAR"),
    MakeHashedText(u"INT"),          MakeHashedText(u"INT_P"),  MakeHashedText(u"INT64"),
    MakeHashedText(u"FLOAT"),        MakeHashedText(u"DOUBLE"), MakeHashedText(u"BOOL"),
    MakeHashedText(u"CQuarrString"),
};

// Rows are found by number, through RuntimeNameRow and the WinHook numbers, so a row put in the
// middle shifts the meaning of those after it. Rows 30 to 40 must stay together and in WinHook
// order, although the groups below divide at 39: hook 9 (kHookLoadFromStream) is row 30 + 9 = 39,
// "LoadFromStream", and hook 10 is row 40, "SaveIntoStream".
constexpr HASHED_TEXT RuntimeNameTable[kRuntimeNameCount] = {
    // 0 to 11: predefined macros of a build (0 to 8) and of the generated app-info header (9 to 11).
    MakeHashedText(u"_QUARR_WIN_EXE"),
    MakeHashedText(u"_QUARR_DLL"),
    MakeHashedText(u"_QUARR_CONSOLE_EXE"),
    MakeHashedText(u"_QUARR_X64"),
    MakeHashedText(u"_QUARR_WIN32"),
    MakeHashedText(u"_QUARR_FOR_UI_DESIGNER"),
    MakeHashedText(u"_QUARR_HIGH_DPI"),
    MakeHashedText(u"_QUARR_CLLM_STATIC"),
    MakeHashedText(u"_QUARR_CLLM_DYNAMIC"),
    MakeHashedText(u"_T_QUARR_USER_APP_NAME"),
    MakeHashedText(u"_QUARR_USER_APP_VERSION_NUMBER"),
    MakeHashedText(u"_QUARR_USER_APP_ICON_RES_ID"),
    // 12, 13: runtime base classes.
    MakeHashedText(u"CQuarrObject"),
    MakeHashedText(u"CQuarrMem"),
    // 14 to 23: the basic types' C++ names.
    MakeHashedText(u"S_BYTE"),
    MakeHashedText(u"SHORT"),
    MakeHashedText(u"TCHAR"),
    MakeHashedText(u"INT"),
    MakeHashedText(u"INT_P"),
    MakeHashedText(u"INT64"),
    MakeHashedText(u"FLOAT"),
    MakeHashedText(u"DOUBLE"),
    MakeHashedText(u"BOOL"),
    MakeHashedText(u"CQuarrString"),
    // 24 to 29: window and application classes.
    MakeHashedText(u"CQuarrWinControl"),
    MakeHashedText(u"CQuarrWinContainer"),
    MakeHashedText(u"CQuarrWinForm"),
    MakeHashedText(u"CQuarrUserApp"),
    MakeHashedText(u"CQuarrWinFileRes"),
    MakeHashedText(u"CQuarrWinStrRes"),
    // 30 to 38: hook methods a class may define, called by generated code.
    MakeHashedText(u"_sOnStaticInitExtra"),
    MakeHashedText(u"_sOnBeforeAppInit"),
    MakeHashedText(u"_sOnAfterAppExit"),
    MakeHashedText(u"_OnInitExtra"),
    MakeHashedText(u"_OnCleanupExtra"),
    MakeHashedText(u"_OnBeforeCleanup"),
    MakeHashedText(u"_IsSelfEqualExtra"),
    MakeHashedText(u"_CopySelfFromExtra"),
    MakeHashedText(u"_OnAfterEventAttached"),
    // 39 to 47: runtime virtual methods and helpers.
    MakeHashedText(u"LoadFromStream"),
    MakeHashedText(u"SaveIntoStream"),
    MakeHashedText(u"OnWinContainerCreated"),
    MakeHashedText(u"CreateQuarrControl"),
    MakeHashedText(u"GetDesignClientWidth"),
    MakeHashedText(u"GetDesignClientHeight"),
    MakeHashedText(u"sGetApp"),
    MakeHashedText(u"GetStruct"),
    MakeHashedText(u"SetStruct"),
    // 48 to 66: the exports of a UI-module plug-in library.
    MakeHashedText(u"QuarrGetPluginVersion"),
    MakeHashedText(u"QuarrNewCtrlObject"),
    MakeHashedText(u"QuarrGetCtrlInfo"),
    MakeHashedText(u"QuarrGetCtrlAttr"),
    MakeHashedText(u"QuarrSetCtrlAttr"),
    MakeHashedText(u"QuarrDelCtrlObject"),
    MakeHashedText(u"QuarrCreateDesignAreaCtrl"),
    MakeHashedText(u"QuarrCreateDummyCtrl"),
    MakeHashedText(u"QuarrSetDummyCtrlCaption"),
    MakeHashedText(u"QuarrCreateCtrlWnd"),
    MakeHashedText(u"QuarrMoveCtrl"),
    MakeHashedText(u"QuarrAdjustCtrlRect"),
    MakeHashedText(u"QuarrGetClientRect"),
    MakeHashedText(u"QuarrSetParentCtrl"),
    MakeHashedText(u"QuarrSetCtrlZOrder"),
    MakeHashedText(u"QuarrRedrawCtrlClient"),
    MakeHashedText(u"QuarrShowCtrl"),
    MakeHashedText(u"QuarrShowAlignGrid"),
    MakeHashedText(u"QuarrGetControlHWnd"),
    // 67: the nested structure of a generated structure class.
    MakeHashedText(u"S"),
};

// The array has one element more than the word count, for the null row that stops a reader walking
// the list. A new word goes before that row and needs kCppReservedWordCount raised by one, or the
// initialiser no longer fits. The words are not in strict alphabetical order ("in" stands between
// "for" and "friend"), so a lookup must not assume a sorted list.
constexpr TARGET_RESERVED_WORD CppReservedWordList[kCppReservedWordCount + 1] = {
    {u"__abstract", 0},
    {u"__alignof", 0},
    {u"__asm", 0},
    {u"__assume", 0},
    {u"__based", 0},
    {u"__box", 0},
    {u"__cdecl", 0},
    {u"__declspec", 0},
    {u"__delegate", 0},
    {u"__event", 0},
    {u"__except", 0},
    {u"__fastcall", 0},
    {u"__finally", 0},
    {u"__forceinline", 0},
    {u"__gc", 0},
    {u"__hook", 0},
    {u"__identifier", 0},
    {u"__if_exists", 0},
    {u"__if_not_exists", 0},
    {u"__inline", 0},
    {u"__int16", 0},
    {u"__int32", 0},
    {u"__int64", 0},
    {u"__int8", 0},
    {u"__interface", 0},
    {u"__leave", 0},
    {u"__m128", 0},
    {u"__m128d", 0},
    {u"__m128i", 0},
    {u"__m64", 0},
    {u"__multiple_inheritance", 0},
    {u"__nogc", 0},
    {u"__noop", 0},
    {u"__pin", 0},
    {u"__property", 0},
    {u"__ptr32", 0},
    {u"__ptr64", 0},
    {u"__raise", 0},
    {u"__restrict", 0},
    {u"__sealed", 0},
    {u"__single_inheritance", 0},
    {u"__sptr", 0},
    {u"__stdcall", 0},
    {u"__super", 0},
    {u"__thiscall", 0},
    {u"__try_cast", 0},
    {u"__unaligned", 0},
    {u"__unhook", 0},
    {u"__uptr", 0},
    {u"__uuidof", 0},
    {u"__value", 0},
    {u"__vectorcall", 0},
    {u"__virtual_inheritance", 0},
    {u"__w64", 0},
    {u"__wchar_t", 0},
    {u"abstract", 0},
    {u"align", 0},
    {u"array", 0},
    {u"auto", 0},
    {u"bool", 0},
    {u"break", 0},
    {u"case", 0},
    {u"catch", 0},
    {u"char", 0},
    {u"char16_t", 0},
    {u"char32_t", 0},
    {u"class", 0},
    {u"const", 0},
    {u"const_cast", 0},
    {u"constexpr", 0},
    {u"continue", 0},
    {u"decltype", 0},
    {u"default", 0},
    {u"delegate", 0},
    {u"delete", 0},
    {u"deprecated", 0},
    {u"dllexport", 0},
    {u"dllimport", 0},
    {u"do", 0},
    {u"double", 0},
    {u"dynamic_cast", 0},
    {u"else", 0},
    {u"enum", 0},
    {u"event", 0},
    {u"explicit", 0},
    {u"extern", 0},
    {u"false", 0},
    {u"finally", 0},
    {u"float", 0},
    {u"for", 0},
    {u"in", 0},
    {u"friend", 0},
    {u"gcnew", 0},
    {u"generic", 0},
    {u"goto", 0},
    {u"if", 0},
    {u"initonly", 0},
    {u"inline", 0},
    {u"int", 0},
    {u"interior_ptr", 0},
    {u"literal", 0},
    {u"long", 0},
    {u"mutable", 0},
    {u"naked", 0},
    {u"namespace", 0},
    {u"new", 0},
    {u"noexcept", 0},
    {u"noinline", 0},
    {u"noreturn", 0},
    {u"nothrow", 0},
    {u"novtable", 0},
    {u"nullptr", 0},
    {u"operator", 0},
    {u"override", 0},
    {u"private", 0},
    {u"property", 0},
    {u"protected", 0},
    {u"public", 0},
    {u"register", 0},
    {u"reinterpret_cast", 0},
    {u"return", 0},
    {u"safecast", 0},
    {u"sealed", 0},
    {u"selectany", 0},
    {u"short", 0},
    {u"signed", 0},
    {u"sizeof", 0},
    {u"static", 0},
    {u"static_assert", 0},
    {u"static_cast", 0},
    {u"struct", 0},
    {u"switch", 0},
    {u"template", 0},
    {u"this", 0},
    {u"thread", 0},
    {u"throw", 0},
    {u"true", 0},
    {u"try", 0},
    {u"typedef", 0},
    {u"typeid", 0},
    {u"typename", 0},
    {u"union", 0},
    {u"unsigned", 0},
    {u"using", 0},
    {u"uuid", 0},
    {u"virtual", 0},
    {u"void", 0},
    {u"volatile", 0},
    {u"while", 0},
    {nullptr, 0},
};

// As a constant expression this block is complete before any run-time initialiser starts, so
// static objects in other files can read it whatever their order of construction.
constexpr TARGET_LANGUAGE_INFO WinTargetLanguage{
    kTargetLanguageCpp, CppReservedWordList, {u"::", u"::", u"."}, {u"//", nullptr}};

namespace {

// The element's output name less a registry prefix: "R" or "r", any unit, then "_".
const WCHAR* OutNameWithoutPrefix(const CPrgElement* element) {
    // A null element and an element without compiling data both end up as the empty text, so
    // callers need no test of their own.
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    const WCHAR* name = data ? data->Declaration().outName.GetText() : kEmptyText;
    // The tests run from left to right and stop at the end of a short name: for "r" alone name[1]
    // is the terminator and name[2] is not read. "rg_Total" becomes "Total", while "r_x" stays
    // whole because its third unit is "x". The result points into the element's own text and is
    // not a copy.
    if ((name[0] == u'R' || name[0] == u'r') && name[1] && name[2] == u'_') return name + 3;
    return name;
}

// Appends part; its leading "_" is dropped when the text already ends with one.
void AppendJoined(CWString& text, const WCHAR* part) {
    // The length test keeps the index n - 1 valid when the text is still empty. With "ra_" in the
    // text, the part "_Click" gives "ra_Click"; an empty part changes nothing.
    const std::int64_t n = text.GetLength();
    if (n > 0 && text.GetText()[n - 1] == u'_' && part[0] == u'_') ++part;
    text.Append(part);
}

// Builds the name from left to right in the caller's buffer. For the prefix "ra_", a class
// "rg_Button" and a member "rg_Click" the buffer holds "ra_", then "ra_Button", "ra_Button_" and
// at last "ra_Button_Click".
const WCHAR* MakeEventName(const WCHAR* prefix, const CPrgElement* element, CWString& buffer) {
    buffer.Assign(prefix);
    const CPrgElement* owner = element ? element->GetOwnerClass() : nullptr;
    // An element that is reported as its own owner class counts as having no class, or its name
    // would appear twice in the result.
    const WCHAR* classPart = owner && owner != element ? OutNameWithoutPrefix(owner) : kEmptyText;
    // The separator is added only together with a class part; otherwise a member without a class
    // would get a second underscore straight after the prefix.
    if (*classPart) {
        AppendJoined(buffer, classPart);
        buffer.Append(u"_");
    }
    // A null element adds nothing here, so the result is then just the prefix.
    AppendJoined(buffer, OutNameWithoutPrefix(element));
    // The pointer belongs to the buffer: it holds only until the buffer is next changed or
    // destroyed.
    return buffer.GetText();
}

}  // namespace

// The number is taken before it is raised, so the first name after a reset is "rw_1" and the next
// "rw_2". A reset in the middle of a build would hand out the same names again. The counter has no
// lock, so calls on one object must not overlap.
const WCHAR* CTempNameCounter::MakeTempName(CWString& buffer) {
    buffer.Format(u"rw_%I64d", m_next++);
    // Two names that are needed at the same time need two buffers, since each call overwrites the
    // text of the one before.
    return buffer.GetText();
}

// Depends only on the output names, so repeated calls for one event give the same name, and those
// names must be settled before the first call.
const WCHAR* MakeEventAttachName(const CPrgElement* event, CWString& buffer) {
    return MakeEventName(u"ra_", event, buffer);
}

// The prefix differs from that of MakeEventAttachName, so an event and a receiver with the same
// class and member parts still get different names.
const WCHAR* MakeEventReceiverName(const CPrgElement* receiver, CWString& buffer) {
    return MakeEventName(u"re_", receiver, buffer);
}
