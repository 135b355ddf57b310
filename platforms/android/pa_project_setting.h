// CPAProjectTemplateSetting: the option group "project" from which every Android project's options
// are made: the program's title, version, icon and folders, how it is built and signed, the
// predefined macros and the six compile-time command lines.
#pragma once

#include <cstdint>

#include "base/field_prop_table.h"

class CPAProjectTemplateSetting : public CFieldCatalogue<CPAProjectTemplateSetting> {
public:
    static constexpr char kClassName[] = "CPAProjectTemplateSetting";

    CPAProjectTemplateSetting();
    static const EDITING_PROP_ITEM* Items();

    // 程序
    CWString app_caption;
    std::int32_t app_ver_number = 1;  // a negative value is stored as 0
    CWString app_ver_name;
    CWString icon_file_name;
    CWString res_dir;
    CWString assets_dir;
    CWString extern_libs_dir;
    // 编译
    std::int32_t use_gradle = 0;
    std::int32_t compile_aab = 0;
    std::int32_t enable_gradle_proguard = 0;
    CWString jdk_ver_while_compile;
    CWString adk_ver_while_compile;
    CWString min_runtime_adk_ver;
    CWString target_adk_ver;
    std::int32_t use_mutil_dex = 0;
    std::int32_t gen_dex_use_d8 = 0;
    std::int32_t v2_signer = 0;
    CWString sign_key_file_name;
    CWString sign_key_password;
    CWString sign_key_store_password;
    CWString sign_key_alias_name;
    CWString out_apk_file_pure_name;
    CWString predefine_macros;
    CWString trans_lib;
    // 调试
    std::int32_t uninstall_before_debug = 1;
    std::int32_t debug_ver_sign = 0;
    // 编译时命令行
    CWString release_cmd_line_before_compile;
    CWString release_cmd_line_after_gen_source;
    CWString release_cmd_line_after_link;
    CWString dbg_cmd_line_before_compile;
    CWString dbg_cmd_line_after_gen_source;
    CWString dbg_cmd_line_after_link;
};

// The template of every Android project's options, handed to the IDE with the project type.
extern CPAProjectTemplateSetting g_paProjectTemplateSetting;
