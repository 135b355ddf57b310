// Reading a window component class's layout attribute table ("@安卓.窗口组件.布局配置") into its
// CWinControlSetting, with the class's checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platforms/android/layout/win_control_setting.h"

class CPrgElement;
class IComWinControlHelper;

// What the build knows when it parses a table: the program classes a "native_class = @name" row may
// name. The designer parses without one.
class CLayoutConfigContext {
public:
    virtual ~CLayoutConfigContext() = default;
    // The number of classes of the name visible from the class's document; with exactly one, javaName
    // receives its full Java name.
    virtual std::int64_t FindNativeProgramClass(const CPrgElement* from, const std::u16string& name,
                                                std::u16string* javaName) = 0;
};

struct LayoutConfigInput {
    CLayoutConfigContext* context = nullptr;  // none in the designer
    std::u16string iconFolder;                // relative icon names resolve here (empty: kept as written)
    bool basic = false;                       // the class lies in a basic module of its class library
    bool container = false;                   // the class derives from AndroidViewGroup
    IComWinControlHelper* const* helpers = nullptr;  // the registered helpers, in registration order
    std::size_t helperCount = 0;
};

// Fills the setting from the table text of the class; on failure the setting is reset, the error text
// holds the first reason and the answer is false.
bool ParseLayoutConfig(CWinControlSetting& setting, const LayoutConfigInput& input, const std::u16string& text,
                       CPrgElement* classElement, CWString* error);

// "words.words.digits": the form of a helper identifier.
bool IsHelperIdentifier(const std::u16string& text);
