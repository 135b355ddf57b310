// CPWGlobalSetting: the Windows plug-in's option group "global": which native compiler builds use and
// how it starts, rebuild and message options of the build, debugger options and the layout designer's
// options. The live object is the plug-in's; each build keeps an unnamed copy made by AssignFrom.
#pragma once

#include <cstdint>

#include "base/field_prop_table.h"

// Told when hide_stack_frames_cannot_goto takes another value, so that the call-stack window refills.
class IStackFramesOptionListener {
public:
    virtual void OnHideStackFramesChanged() = 0;

protected:
    ~IStackFramesOptionListener() = default;
};

class CPWGlobalSetting : public CFieldCatalogue<CPWGlobalSetting> {
public:
    static constexpr char kClassName[] = "CPWGlobalSetting";
    static constexpr std::int32_t kMinGridSize = 4;
    static constexpr std::int32_t kMaxGridSize = 64;

    // The named group of the settings dialog.
    CPWGlobalSetting() : CPWGlobalSetting(u"global", u"全局") {}
    // Null names give the build's unnamed copy.
    CPWGlobalSetting(const WCHAR* groupName, const WCHAR* caption) : CFieldCatalogue(groupName, caption) {}
    static const EDITING_PROP_ITEM* Items();

    // The compiler's folder, its start parameters and the fourteen numeric options of source.
    void AssignFrom(const CPWGlobalSetting& source);

    // Only this catalogue tells the listener; its clones and copies tell nobody.
    void SetStackFramesListener(IStackFramesOptionListener* listener) { m_stackFramesListener = listener; }
    void SetHideStackFrames(std::int32_t, const CPropValue& value);

    // 编译
    CWString native_compiler;
    CWString native_compie_param;
    std::int32_t xp_supported = 0;
    std::int32_t force_recompile = 0;
    std::int32_t translate_cpp_error = 1;
    std::int32_t ignore_not_error_line = 0;
    // 其它 and 界面布局设计器
    std::int32_t ask_update_ui_plugin = 1;
    std::int32_t design_align_to_grid = 1;
    std::int32_t design_grid_horz_size = 8;
    std::int32_t design_grid_vert_size = 8;
    std::int32_t show_design_grid = 1;
    std::int32_t support_high_dpi = 1;
    std::int32_t set_new_control_default_caption = 1;
    // 调试
    std::int32_t hide_stack_frames_cannot_goto = 1;
    std::int32_t hide_not_quarr_element = 1;
    std::int32_t dbg_force_close_imm = 1;

private:
    IStackFramesOptionListener* m_stackFramesListener = nullptr;
};

// The plug-in's one "global" option object.
extern CPWGlobalSetting g_pwGlobalSetting;
