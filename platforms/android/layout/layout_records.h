// The layout reader: the layout group of a window class built from the "@安卓.窗口.布局" attributes of
// the class (one per layout variant, the attribute name ending in "." and a qualifier) and of its
// member variables, with the controls linked to their parents by the stored ids and every value
// checked against the component classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platforms/android/layout/android_win_control.h"

class CPrgElement;
class IMessageOuter;

// A member variable that is a control of the window, with the setting of its type class.
struct LayoutMemberPair {
    CPrgElement* member;
    const CWinControlSetting* setting;
};

// The layout attributes of an element by normalised qualifier, sorted without case; the default one
// (empty) always present, with no text when the element has none.
struct QualifiedLayoutTexts {
    std::vector<std::u16string> qualifiers;
    std::vector<std::u16string> texts;
    std::vector<bool> given;                      // the element carries the attribute of this qualifier
    std::vector<std::u16string> otherAttributes;  // name, value ... of the element's other attributes
};
std::int64_t CollectQualifiedLayouts(CPrgElement* element, QualifiedLayoutTexts& out, IMessageOuter* sink);

// Fills the empty group (default layout first) and keeps "ctrl_id" as the control keys; false only
// when the layout classes are missing or unfit (messages 268 to 271). Other problems are messages at
// the element concerned, the offending value or link dropped.
bool BuildLayoutRecords(CAndroidWinLayoutGroup& group, CPrgElement* windowClass, const CWinControlSetting* linearLayout,
                        const CWinControlSetting* frameLayout, const std::vector<LayoutMemberPair>& members,
                        IMessageOuter* sink);

// Inserts before the first control of a greater order.
void InsertControlByOrder(std::vector<std::unique_ptr<CAndroidWinControl>>& list,
                          std::unique_ptr<CAndroidWinControl> control);
