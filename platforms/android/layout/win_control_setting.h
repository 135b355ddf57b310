// The metadata of a window component class of an Android program: which Android view the class stands
// for and which attributes it offers, read from the class's "@安卓.窗口组件.布局配置" text. The layout
// designer and the build read the same tables; the records below are the Android ones (the Windows
// designer has records of the same names in its own plug-in).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/common_base.h"
#include "base/wstring.h"

class CPrgElement;
class CWinControlSetting;
class IComWinControlHelper;

// The 31-bit hash of the shared hashed texts; 0 for the empty text.
std::uint32_t DesignNameHash(const std::u16string& text);

// One or more ASCII words (letter or "_" first) joined by "."; no empty word.
bool IsDottedAsciiName(const std::u16string& text);
// A class name of 1 to 64 units that is a name of the language.
bool IsValidComponentClassName(const WCHAR* name);
// Names of the language joined by ".", at least two of them: the package name a component class needs.
bool IsLayoutPackageName(const WCHAR* name);
// "ctrl_id", "parent_id" and "ctrl_order": keys of stored layouts, never attribute names.
bool IsReservedAttributeName(const std::u16string& text);

// Answers of a key applied to a record.
enum DesignKeyResult : int { kKeyDone = 0, kKeyUnknown = 1, kKeyUnknownConventionalName = 2, kKeyInvalidValue = 3,
                             kKeyFailed = 4 /* the message is written already */ };

class CDesignName : public CCommonBaseWithDestroyer {
public:
    // "name", "shown_name" or "desc". An "@" name is a conventional name of the helper; with strict the
    // name must be a dotted ASCII name that is not reserved.
    DesignKeyResult SetKey(const std::u16string& key, const std::u16string& value, IComWinControlHelper* helper,
                           bool strict);
    // Name and shown name given, the name dotted ASCII and not reserved.
    bool Validate(CWString* error) const;
    void SetName(const std::u16string& text) {
        name = text;
        nameHash = DesignNameHash(text);
    }

    std::u16string name;
    std::uint32_t nameHash = 0;
    std::u16string shownName;
    std::u16string description;
};

enum DesignAttrFlag : std::uint64_t {
    kAttrHidden = 1,
    kAttrDiscard = 2,
    kAttrOwn = 4,     // declared under "self"
    kAttrLayout = 8,  // declared under "child": applies to the children of a control of the class
};
enum DesignDataType : std::int32_t { kDataNone = -1, kDataInt = 0, kDataDouble, kDataBoolean, kDataString };
enum DesignDetailType : std::int32_t {
    kDetailNone = -1,
    kDetailDim = 0,
    kDetailFontSize,
    kDetailFrac,
    kDetailColor,
    kDetailEnum,
    kDetailFlags,
    kDetailDrawableResFile
};

inline constexpr std::int64_t kDesignRangeMin = -2147483648LL;
inline constexpr std::int64_t kDesignRangeMax = 2147483647LL;

class CWinControlDesignAttr : public CCommonBaseWithDestroyer {
public:
    // One key of an attribute block (the key without its "self.attr." or "child.attr." head).
    DesignKeyResult SetKey(const std::u16string& key, const std::u16string& value, IComWinControlHelper* helper);
    bool Validate(CWString* error) const;
    bool IsValueValid(const std::u16string& value) const;
    // The list item named exactly so; -1 for none or an empty text.
    std::int64_t FindItem(const std::u16string& text) const;
    bool HasRange() const { return minimum != kDesignRangeMin || maximum != kDesignRangeMax; }

    CWinControlSetting* owner = nullptr;
    std::uint64_t flags = 0;
    std::int32_t dataType = kDataNone;
    std::int32_t detailType = kDetailNone;
    CDesignName names;
    std::int64_t minimum = kDesignRangeMin;
    std::int64_t maximum = kDesignRangeMax;
    std::u16string defaultValue;
    std::vector<std::unique_ptr<CDesignName>> items;

private:
    CDesignName* m_currentItem = nullptr;  // the item the last "item" row opened
};

enum ControlSettingFlag : std::uint64_t {
    kSettingContainer = 1,
    kSettingHidden = 2,
    kSettingAddChildDisabled = 4,
    kSettingOneChildEnabled = 8,
    kSettingProgramNativeClass = 16,  // native_class named a program class ("@" form)
    kSettingAddChildEnabled = 32,
};

class CWinControlSetting : public CCommonBaseWithDestroyer {
public:
    void Reset();
    // Exchanges every field; the attributes follow their new setting.
    void Swap(CWinControlSetting& other);
    bool Validate(CWString* error) const;
    bool IsContainer() const { return (flags & kSettingContainer) != 0; }
    // The class's name, or the empty text.
    const WCHAR* GetClassName() const;

    std::uint64_t flags = 0;
    CPrgElement* classElement = nullptr;
    std::u16string nativeClass;
    std::uint32_t nativeClassHash = 0;
    std::u16string category;
    std::u16string defaultEvent;
    std::u16string icon;
    IComWinControlHelper* helper = nullptr;
    std::vector<std::unique_ptr<CWinControlDesignAttr>> attributes;
    CWinControlSetting* baseSetting = nullptr;
    std::int64_t paletteImage = 0;
};

// -1, 0 or 1 by category, code unit by code unit.
int CompareByCategory(const CWinControlSetting& a, const CWinControlSetting& b);

// Writes text into the error when it is still empty (the first, most specific failure wins).
template <typename... A>
void SetFirstError(CWString* error, const WCHAR* format, const A&... args) {
    if (error && error->IsEmpty()) error->Format(format, args...);
}
