// The layout records of an Android window: one CAndroidWinControl per control (the window class itself
// is the root), a CAndroidWinLayout per layout variant and the CAndroidWinLayoutGroup of a window's
// variants. The designer edits them; the layout writer and the view binding read them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/common_base.h"
#include "base/text_property_table.h"
#include "base/wstring.h"
#include "platforms/android/layout/win_control_setting.h"

class CAndroidWinLayout;
class CAutoDestroyWinControlSettingArray;
class CBaseInputStream;
class CBaseOutputStream;
class CPrgElement;

class CAndroidWinControl : public CCommonBaseWithDestroyer {
public:
    static constexpr std::int32_t kFlagPublic = 1;
    static constexpr std::int64_t kWrapContent = -1;
    static constexpr std::int64_t kMatchParent = -2;

    CAndroidWinControl() = default;
    CAndroidWinControl(const CAndroidWinControl&) = delete;
    CAndroidWinControl& operator=(const CAndroidWinControl&) = delete;

    void Reset();
    void SetName(const std::u16string& text) {
        name = text;
        nameHash = DesignNameHash(text);
    }
    // Copies the record (and with deep its subtree, as new records) into target, which joins layout.
    CAndroidWinControl* CopyTo(CAndroidWinControl* target, bool deep, CAndroidWinLayout* owner) const;
    // The own value, else the parent tables', else the governing attribute's non-empty default; null.
    const WCHAR* GetAttributeValue(const std::u16string& attributeName) const;
    // Stores the value; an empty one or one equal to the governing attribute's non-empty default
    // removes the name.
    void SetAttributeValue(const std::u16string& attributeName, const std::u16string& value);
    void RemoveAttributeValue(const std::u16string& attributeName) { values.Remove(attributeName.c_str()); }
    // The setting whose layout attributes apply to this control: the parent's, or for the root the
    // layout's container setting.
    const CWinControlSetting* GetChildAttrSetting() const;
    // "<默认布局>" or the qualifier of the control's layout.
    std::u16string GetLayoutDisplayName() const;
    // Defaults filled and the helpers' preparation run, own chain first, then the layout chain.
    bool PrepareDesignAttributes(CWString* error);
    // Removes values no attribute governs, discarded or invalid ones, and "@" names.
    void PurgeInvalidValues();
    bool IsRoot() const { return parent == nullptr; }
    CAndroidWinControl* AddChild(std::unique_ptr<CAndroidWinControl> child);

    // The save record of the control and its subtree, the clipboard's and the stream form's unit: the
    // class by package and name. False when a class cannot be named or the tree nests too deep.
    bool WriteRecord(CBaseOutputStream& stream) const;
    // Reads a save record (outside input: every count and text is checked against what remains before
    // anything is made of it, and nesting past the program model's limit fails); the classes are looked
    // up among the settings. The control keeps its layout, which the children join.
    bool ReadRecord(CBaseInputStream& stream, const CAutoDestroyWinControlSettingArray& settings, CWString* error);
    // The in-process record (undo data of one running designer): element and setting by address.
    bool WriteMemoryRecord(CBaseOutputStream& stream) const;
    bool ReadMemoryRecord(CBaseInputStream& stream, CAndroidWinLayout* owner);

    std::int32_t flags = 0;
    std::u16string name;
    std::uint32_t nameHash = 0;
    CPrgElement* element = nullptr;
    std::vector<std::u16string> otherAttributes;  // name, value, name, value ...
    const CWinControlSetting* setting = nullptr;
    CUniqueTextPropertyTable values;
    CAndroidWinControl* parent = nullptr;
    std::vector<std::unique_ptr<CAndroidWinControl>> children;
    CAndroidWinLayout* layout = nullptr;
    std::int64_t controlKey = 0;
    std::uint64_t markFlags = 0;
    std::int64_t layoutWidth = 0, layoutHeight = 0;
    std::int32_t measuredWidth = 0, measuredHeight = 0;
    std::int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    std::int64_t order = 0;  // "ctrl_order" of the stored layout, while the reader places the control

private:
    bool PrepareChain(const CWinControlSetting* first, std::uint64_t kind, CWString* error);
};

// The attribute that governs the name for the control: an own attribute of its setting chain, else a
// layout attribute of the chain that GetChildAttrSetting starts; null for none.
const CWinControlDesignAttr* FindDesignAttr(const CAndroidWinControl& control, const std::u16string& attributeName);

class CAndroidWinLayout : public CAndroidWinControl {
public:
    void SetQualifier(const std::u16string& text) {
        qualifier = text;
        qualifierHash = DesignNameHash(text);
    }
    std::u16string GetDisplayName() const { return qualifier.empty() ? u"<默认布局>" : qualifier; }
    // A new layout with a deep copy of the controls (keys kept), the qualifier given (this one's when
    // null) and the same container setting.
    std::unique_ptr<CAndroidWinLayout> Duplicate(const std::u16string* newQualifier) const;

    std::u16string qualifier;
    std::uint32_t qualifierHash = 0;
    const CWinControlSetting* containerSetting = nullptr;
};

class CAndroidWinLayoutGroup {
public:
    std::int64_t FindLayout(const std::u16string& qualifier, std::uint32_t hash) const;
    // Gives every control its key: the first layout's in pre-order from the counter; a control of a
    // further layout takes the key of the first layout's control of the same element, else a new one.
    void AssignControlKeys();

    std::vector<std::unique_ptr<CAndroidWinLayout>> layouts;  // the default layout first
    std::int64_t keyCounter = 0;
};
