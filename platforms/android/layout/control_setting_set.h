// The designer's set of window component settings: every public class of the project whose
// "@安卓.窗口组件.布局配置" table reads cleanly, ordered by palette category, with the LinearLayout and
// FrameLayout settings remembered and each setting chained to the setting of its nearest base class.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platforms/android/layout/win_control_setting.h"

class CPrgDocDataGroup;
class CPrgElement;
class IComWinControlHelper;
class IMessageOuter;

class CAutoDestroyWinControlSettingArray {
public:
    // Takes the setting into its place by category (after the settings of an equal category).
    CWinControlSetting* Add(std::unique_ptr<CWinControlSetting> setting);
    void RemoveAll();
    const std::vector<std::unique_ptr<CWinControlSetting>>& Items() const { return m_items; }
    // The setting of the class of that name in the package of that name (its document's first element).
    const CWinControlSetting* FindByClassRef(const std::u16string& package, const std::u16string& className) const;

    const CWinControlSetting* linearLayout = nullptr;  // native class exactly "LinearLayout"
    const CWinControlSetting* frameLayout = nullptr;   // native class exactly "FrameLayout"

private:
    std::vector<std::unique_ptr<CWinControlSetting>> m_items;
};

// A document below the "sys\" folder of a class library is a basic module: its component classes are
// the platform's own ("基本..." palette categories).
bool IsBasicModulePath(std::u16string path);

// Without a compile context: the class or one of its bases (followed by base-class name, each class at
// most once) carries "@输出名" naming the runtime class of the index (one leading "@" skipped, as the
// front end may have replaced the convention name by its text).
bool DerivesFromRuntimeClass(const CPrgDocDataGroup& documents, CPrgElement* cls, int runtimeIndex);

// What the designer reads the settings with: the project's documents, the registered helpers in
// registration order and the outer that receives a class's failure (message 237).
struct ControlSettingLoad {
    const CPrgDocDataGroup* documents = nullptr;
    IComWinControlHelper* const* helpers = nullptr;
    std::size_t helperCount = 0;
    IMessageOuter* outer = nullptr;
};

// Reads the class's table into a new setting of the set; false when the class has no table, is no
// window component or its table fails (then reported).
bool BuildControlSetting(CPrgElement* cls, const ControlSettingLoad& load, CAutoDestroyWinControlSettingArray& set);

// The whole set for the designer: every public, compiled top-level class of every document in order,
// then each setting's base setting.
void LoadControlSettings(const ControlSettingLoad& load, CAutoDestroyWinControlSettingArray& set);
