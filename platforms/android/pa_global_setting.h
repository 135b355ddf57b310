// CPAGlobalSetting: the Android plug-in's option group "global": where the JDK and the Android SDK
// are, what builds report and how they run (Gradle among them), how the debugger reaches devices, and
// the layout designer's preview sizes.
#pragma once

#include <cstdint>

#include "base/field_prop_table.h"
#include "platforms/android/preview_size_list.h"

// Told when java_sdk_path or android_sdk_path takes a different value.
class ISdkPathListener {
public:
    virtual void OnSdkPathChanged() = 0;

protected:
    ~ISdkPathListener() = default;
};

class CPAGlobalSetting : public CFieldCatalogue<CPAGlobalSetting> {
public:
    static constexpr char kClassName[] = "CPAGlobalSetting";

    CPAGlobalSetting();
    static const EDITING_PROP_ITEM* Items();

    // Only this catalogue tells the listener; its clones tell nobody.
    void SetSdkPathListener(ISdkPathListener* listener) { m_sdkPathListener = listener; }
    // Forgets the listener when it is this one.
    void ClearSdkPathListener(const ISdkPathListener* listener) {
        if (m_sdkPathListener == listener) m_sdkPathListener = nullptr;
    }
    template <CWString CPAGlobalSetting::*Field>
    void SetSdkPath(std::int32_t, const CPropValue& value);
    void GetPreviewSizes(std::int32_t, CPropValue& value, CTextPropertyTable*) const;
    void SetPreviewSizes(std::int32_t, const CPropValue& value);

    // 编译
    CWString java_sdk_path;
    CWString android_sdk_path;
    std::int32_t out_compiling_detail_msg = 0;
    std::int32_t out_permission_req_element = 0;
    std::int32_t out_runtime_sdk_req_element = 0;
    std::int32_t out_compile_sdk_req_element = 0;
    std::int32_t out_java_sdk_req_element = 0;
    std::int32_t translate_java_error = 1;
    CWString packager_java_addi_params;
    // Gradle编译
    std::int32_t use_gradle = 0;
    CWString gradle_cache_path;
    CWString gradle_http_proxy;
    CWString gradle_https_proxy;
    CWString gradle_socks_proxy;
    CWString gradle_plugin_rep;
    CWString gradle_resource_rep;
    // 调试
    std::int32_t install_apk_wait_seconds = 0;
    std::int32_t auto_choose_last_device = 0;
    std::int32_t install_to_sdcard = 0;
    std::int32_t grant_all_permissions = 0;
    std::int32_t hide_stack_frames_cannot_goto = 1;
    std::int32_t allow_step_into_sys_class = 0;
    CWString first_connect_adb_device;
    CWString adb_addi_global_params;
    // 其它
    CPreviewSizeList user_layout_preview_sizes;
    std::int32_t clip_child_control = 0;

private:
    ISdkPathListener* m_sdkPathListener = nullptr;
};

// The plug-in's one "global" option object.
extern CPAGlobalSetting g_paGlobalSetting;
