// The records of a window component class's metadata: names, attributes and the class setting, with
// their keys, checks and the test of attribute values.
#include "platforms/android/layout/win_control_setting.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "model/prg_element.h"
#include "platforms/android/layout/design_value_text.h"
#include "plugin_api/control_helper.h"

// Holds what the metadata of a window component class says about its controls, and checks it. Keys
// arrive one at a time: an attribute's SetKey keeps its own, passes "item." keys to the item begun
// last and hands the rest to its names. A bad single value is answered at once by a result code,
// while rules between fields wait for Validate, which therefore belongs after the last key. The
// setting's Validate calls that of each attribute, which tests the default value with
// IsValueValid, the test for attribute values in general. Empty text hashes to 0, the same value
// Reset gives the class hash.
std::uint32_t DesignNameHash(const std::u16string& text) { return text.empty() ? 0 : HashWideText(text.c_str()); }

// Each part between dots must begin with a letter or underscore; digits may follow. "a.b1" passes,
// while "a..b", "a.", "1a" and empty text fail. For "a." the second round starts at 2, the end of
// the text, and finds an empty part.
bool IsDottedAsciiName(const std::u16string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find(u'.', start);
        const std::size_t end = dot == std::u16string::npos ? text.size() : dot;
        if (end == start) return false;
        for (std::size_t i = start; i < end; ++i) {
            const char16_t c = text[i];
            const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
            if (!letter && !(i > start && c >= u'0' && c <= u'9')) return false;
        }
        if (dot == std::u16string::npos) return true;
        start = dot + 1;
    }
}

// Compared exactly, with case. The layout reader keeps its own "ctrl_id" among the values of a
// control, so an attribute of that name would collide with it.
bool IsReservedAttributeName(const std::u16string& text) {
    return text == u"ctrl_id" || text == u"parent_id" || text == u"ctrl_order";
}

namespace {

// The conventional name of the helper that the text after "@" names; empty when none.
std::u16string ConventionalName(const std::u16string& value, IComWinControlHelper* helper) {
    // Drops the first character unseen; the caller has already found the "@" there.
    const std::u16string name = value.substr(1);
    if (!helper || name.empty() || name.size() > 64 || !IsDottedAsciiName(name) || name.find(u'.') != name.npos)
        return {};
    const CWinControlHelperId* id = helper->GetHelperId();
    const std::uint32_t hash = DesignNameHash(name);
    // A helper without an id record offers no names, which the loop condition covers. The hash is
    // computed once for all comparisons, and a match returns the name that was asked for.
    for (std::int64_t i = 0; id && i < id->attributeCount; ++i)
        if (MatchHashedText(id->attributeNames[i], name.c_str(), static_cast<std::int64_t>(name.size()), hash))
            return name;
    return {};
}

// The flags change only once the text has been read as a boolean. A false value clears the bit, so
// a later key overrides an earlier one.
bool SetFlag(std::uint64_t& flags, std::uint64_t bit, const std::u16string& value) {
    bool on = false;
    if (!ReadDesignBoolean(value, &on)) return false;
    flags = on ? flags | bit : flags & ~bit;
    return true;
}

}  // namespace

DesignKeyResult CDesignName::SetKey(const std::u16string& key, const std::u16string& value,
                                    IComWinControlHelper* helper, bool strict) {
    if (key == u"name") {
        std::u16string text = value;
        // "@title" is stored as "title" when the helper lists that name. This test holds for items
        // too, before the strict one.
        if (!text.empty() && text[0] == u'@') {
            text = ConventionalName(value, helper);
            if (text.empty()) return kKeyUnknownConventionalName;
        }
        // Strict applies to the names of attributes, not of items: an item may be called "1",
        // which is no dotted name.
        if (strict && (text.empty() || !IsDottedAsciiName(text) || IsReservedAttributeName(text)))
            return kKeyInvalidValue;
        SetName(text);
    } else if (key == u"shown_name") {
        shownName = value;
    } else if (key == u"desc") {
        description = value;
    } else {
        return kKeyUnknown;
    }
    return kKeyDone;
}

// Repeats the tests of SetKey because a key may never have arrived: an attribute without "name" or
// "shown_name" is found here.
bool CDesignName::Validate(CWString* error) const {
    if (name.empty() || shownName.empty()) {
        SetFirstError(error, u"布局属性的名称或显示名称为空");
        return false;
    }
    if (!IsDottedAsciiName(name)) {
        SetFirstError(error, u"布局属性名称\"%s\"不为有效的英文全名称", name.c_str());
        return false;
    }
    if (IsReservedAttributeName(name)) {
        SetFirstError(error, u"布局属性名称\"%s\"为系统保留的名称", name.c_str());
        return false;
    }
    return true;
}

namespace {

// The position in the table is the number stored, so both tables must keep the order of the kData
// and kDetail constants; "double" at index 1 has to equal kDataDouble. The range tests in Validate
// depend on this order as well.
constexpr const char16_t* kDataTypeNames[] = {u"int", u"double", u"boolean", u"string"};
constexpr const char16_t* kDetailTypeNames[] = {u"dim",   u"font_size", u"frac",
                                                u"color", u"enum",      u"flags",
                                                u"drawable_res_file"};

template <std::size_t N>
std::int32_t IndexOf(const char16_t* const (&names)[N], const std::u16string& value) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == names[i]) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace

DesignKeyResult CWinControlDesignAttr::SetKey(const std::u16string& key, const std::u16string& value,
                                              IComWinControlHelper* helper) {
    if (key == u"item") {
        items.push_back(std::make_unique<CDesignName>());
        // Points at the item itself, not into the vector, so it stays valid when the vector grows.
        m_currentItem = items.back().get();
        return kKeyDone;
    }
    // "item.name" reaches the open item as "name". With no item open the key is unknown.
    if (key.rfind(u"item.", 0) == 0) {
        if (!m_currentItem) return kKeyUnknown;
        return m_currentItem->SetKey(key.substr(5), value, helper, false);
    }
    // Any other key closes the item: after "item", "hidden", an "item.name" is refused until the
    // next "item".
    m_currentItem = nullptr;
    if (key == u"hidden") return SetFlag(flags, kAttrHidden, value) ? kKeyDone : kKeyInvalidValue;
    if (key == u"discard") return SetFlag(flags, kAttrDiscard, value) ? kKeyDone : kKeyInvalidValue;
    if (key == u"data_type") {
        // An unlisted word leaves -1 in the field besides giving the invalid result; "detail_type"
        // behaves alike.
        dataType = IndexOf(kDataTypeNames, value);
        return dataType < 0 ? kKeyInvalidValue : kKeyDone;
    }
    if (key == u"detail_type") {
        detailType = IndexOf(kDetailTypeNames, value);
        return detailType < 0 ? kKeyInvalidValue : kKeyDone;
    }
    if (key == u"default_value") {
        defaultValue = value;
        return kKeyDone;
    }
    // Bounds are read as whole numbers for decimal attributes too.
    if (key == u"min_value" || key == u"max_value") {
        std::int64_t number = 0;
        if (!ReadDesignInteger(value, &number)) return kKeyInvalidValue;
        (key == u"min_value" ? minimum : maximum) = number;
        return kKeyDone;
    }
    return names.SetKey(key, value, helper, true);
}

bool CWinControlDesignAttr::Validate(CWString* error) const {
    const WCHAR* name = names.name.c_str();
    if (!names.Validate(error)) return false;
    if (dataType == kDataNone) {
        SetFirstError(error, u"未为布局属性\"%s\"提供有效的数据类型", name);
        return false;
    }
    if (HasRange() && dataType != kDataInt && dataType != kDataDouble) {
        SetFirstError(error, u"为布局属性\"%s\"提供了值有效范围,但是其数据类型不为整数/小数型.", name);
        return false;
    }
    // Equal bounds are allowed; 5 to 5 leaves a single number.
    if (maximum < minimum) {
        SetFirstError(error, u"为布局属性\"%s\"提供的值有效范围%d到%d无效", name, static_cast<std::int32_t>(minimum),
                      static_cast<std::int32_t>(maximum));
        return false;
    }
    // By the order of the table, dim, font_size and frac need "double", while color and everything
    // after it need "string".
    const bool needsDouble = detailType >= kDetailDim && detailType <= kDetailFrac;
    const bool needsString = detailType >= kDetailColor;
    if ((needsDouble && dataType != kDataDouble) || (needsString && dataType != kDataString)) {
        SetFirstError(error, u"为布局属性\"%s\"定义的数据类型和细节类型不匹配", name);
        return false;
    }
    // Values of these two kinds are accepted through the items alone, so without items no value
    // could pass.
    if ((detailType == kDetailEnum || detailType == kDetailFlags) && items.empty()) {
        SetFirstError(error, u"必须为枚举型/标记集布局属性\"%s\"提供可选择列表项", name);
        return false;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->name.empty() || items[i]->shownName.empty()) {
            SetFirstError(error, u"布局属性的名称或显示名称为空");
            return false;
        }
        // Looks only at earlier items, which compares each pair once. Names must differ because
        // FindItem stops at the first match, shown names so that a user can tell the items apart.
        for (std::size_t j = 0; j < i; ++j) {
            if (items[j]->name == items[i]->name) {
                SetFirstError(error, u"为布局属性\"%s\"提供了重复的列表项名称\"%s\"", name, items[i]->name.c_str());
                return false;
            }
            if (items[j]->shownName == items[i]->shownName) {
                SetFirstError(error, u"为布局属性\"%s\"提供了重复的列表项显示名称\"%s\"", name,
                              items[i]->shownName.c_str());
                return false;
            }
        }
    }
    // Comes last because IsValueValid uses the data type, bounds and items checked above. An empty
    // default means that none was given.
    if (!defaultValue.empty() && !IsValueValid(defaultValue)) {
        SetFirstError(error, u"为布局属性\"%s\"提供的默认值\"%s\"无效", name, defaultValue.c_str());
        return false;
    }
    return true;
}

std::int64_t CWinControlDesignAttr::FindItem(const std::u16string& text) const {
    // Empty text matches no item, which also makes an empty part of a flags value invalid.
    if (text.empty()) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->name == text) return static_cast<std::int64_t>(i);
    return -1;
}

bool CWinControlDesignAttr::IsValueValid(const std::u16string& value) const {
    // An item name is valid whatever the data type: with bounds 0 to 10 and an item "auto", an
    // integer attribute takes "auto" and "10" but not "11". Flags are left to the split below,
    // since one value may hold several names.
    if (detailType != kDetailFlags && FindItem(value) >= 0) return true;
    switch (dataType) {
    case kDataInt: {
        std::int64_t number = 0;
        return ReadDesignInteger(value, &number) && number >= minimum && number <= maximum;
    }
    case kDataDouble: {
        double number = 0;
        // The small margin absorbs rounding at the bounds: with a maximum of 1, 1.0000005 passes
        // and 1.00001 does not.
        return ReadDesignDecimal(value, &number) && number >= static_cast<double>(minimum) - 0.000001 &&
               number <= static_cast<double>(maximum) + 0.000001;
    }
    case kDataBoolean:
        return value == u"true" || value == u"false";
    case kDataString:
        if (detailType == kDetailColor) return IsDesignColorText(value);
        // A listed name has already returned true at the top, so what arrives here is no item.
        if (detailType == kDetailEnum) return false;
        if (detailType == kDetailFlags) {
            std::size_t start = 0;
            for (;;) {
                const std::size_t bar = value.find(u'|', start);
                // In the last part "bar" is npos and the count becomes huge, which substr cuts at
                // the end of the text. "a | b" is tested as "a" and "b"; "a|" fails on its empty
                // last part.
                if (FindItem(TrimDesignText(value.substr(start, bar - start))) < 0) return false;
                if (bar == std::u16string::npos) return true;
                start = bar + 1;
            }
        }
        // Plain text and drawable files take any value here, even an empty one.
        return true;
    default:
        return false;
    }
}

// Names the fields one by one, as Swap does; a new field needs a line in both, or an old value
// would survive.
void CWinControlSetting::Reset() {
    flags = 0;
    classElement = nullptr;
    nativeClass.clear();
    nativeClassHash = 0;
    category.clear();
    defaultEvent.clear();
    icon.clear();
    helper = nullptr;
    attributes.clear();
    baseSetting = nullptr;
    paletteImage = 0;
}

void CWinControlSetting::Swap(CWinControlSetting& other) {
    std::swap(flags, other.flags);
    std::swap(classElement, other.classElement);
    nativeClass.swap(other.nativeClass);
    std::swap(nativeClassHash, other.nativeClassHash);
    category.swap(other.category);
    defaultEvent.swap(other.defaultEvent);
    icon.swap(other.icon);
    std::swap(helper, other.helper);
    attributes.swap(other.attributes);
    std::swap(baseSetting, other.baseSetting);
    std::swap(paletteImage, other.paletteImage);
    // The attributes moved with their lists but still name their former setting as owner, so both
    // sides are set again.
    for (auto& attribute : attributes) attribute->owner = this;
    for (auto& attribute : other.attributes) attribute->owner = &other;
}

const WCHAR* CWinControlSetting::GetClassName() const { return classElement ? classElement->GetName() : u""; }

// The null and empty tests must come before the length is taken. The limit of 64 counts UTF-16
// units.
bool IsValidComponentClassName(const WCHAR* name) {
    return name && *name && std::char_traits<char16_t>::length(name) <= 64 && IsValidName(name);
}

// The name must be dotted to its very end and hold at least one dot: "a.b" passes, "a" does not.
// Unlike the test above, this one must not be given null.
bool IsLayoutPackageName(const WCHAR* name) {
    const WCHAR* end = name + std::char_traits<char16_t>::length(name);
    return SkipDottedNameInRange(name, end) == end && std::u16string_view(name).find(u'.') != std::u16string_view::npos;
}

bool CWinControlSetting::Validate(CWString* error) const {
    if (!classElement || !*classElement->GetName()) {
        SetFirstError(error, u"组件类名称为空");
        return false;
    }
    const WCHAR* className = classElement->GetName();
    if (!IsValidComponentClassName(className)) {
        SetFirstError(error, u"组件类名称\"%s\"无效", className);
        return false;
    }
    if (!IsDottedAsciiName(nativeClass)) {
        SetFirstError(error, u"为组件类\"%s\"提供的对应本地类名称\"%s\"为空或者不为有效的英文全名称", className,
                      nativeClass.c_str());
        return false;
    }
    if (category.empty()) {
        SetFirstError(error, u"组件类别为空文本");
        return false;
    }
    // An attribute is checked by itself before it is compared with the earlier ones. Name and
    // shown name must each be unique within this class; the attributes of the base setting are not
    // consulted.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const CWinControlDesignAttr& attribute = *attributes[i];
        if (!attribute.Validate(error)) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (attributes[j]->names.name == attribute.names.name) {
                SetFirstError(error, u"为组件类\"%s\"提供了多个名为\"%s\"的布局属性", className,
                              attribute.names.name.c_str());
                return false;
            }
            if (attributes[j]->names.shownName == attribute.names.shownName) {
                SetFirstError(error, u"为组件类\"%s\"提供了多个显示名为\"%s\"的布局属性", className,
                              attribute.names.shownName.c_str());
                return false;
            }
        }
    }
    return true;
}

// compare promises only a sign, so the result is brought to -1, 0 or 1. The order is by character
// code, not by language, and settings of one category count as equal.
int CompareByCategory(const CWinControlSetting& a, const CWinControlSetting& b) {
    const int order = a.category.compare(b.category);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
