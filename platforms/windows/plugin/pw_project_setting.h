// CPWProjectTemplateSetting: the option group "project" from which every Windows project's options are
// made: program information, result type and target platform, run-time library, paths, macros, extra
// tool parameters, the six compile-time command lines, component-DLL packaging and debugging. The
// project type record refers to the one static object; builds read the project's own table.
#pragma once

#include <cstdint>

#include "base/field_prop_table.h"

class CPWProjectTemplateSetting : public CFieldCatalogue<CPWProjectTemplateSetting> {
public:
    static constexpr char kClassName[] = "CPWProjectTemplateSetting";

    CPWProjectTemplateSetting();
    static const EDITING_PROP_ITEM* Items();

    CWString app_name;
    CWString app_desc;
    double version_number = 1.0;
    double minor_version_number = 0.0;
    CWString version_name;
    CWString author_name;
    CWString legal_copy_right;
    CWString icon_file_name;
    CWString out_file_name;
    std::int32_t result_type = 0;  // WinResultType
    std::int32_t qcom_interface_prg = 1;
    std::int32_t AutoMakeQComInstallPackage = 0;
    CWString qcom_dll_interface_out_path;
    CWString qcom_dll_rel_path;
    CWString qgrp_addi_source_files;
    CWString qcip_cert_file_name_param;
    CWString qcip_password_param;
    std::int32_t target_platform = 0;  // WinTargetPlatform
    std::int32_t static_runtime_lib = 1;
    std::int32_t auto_support_high_dpi = 0;
    std::int32_t quarr_class_lib_link_mode = 0;  // WinClassLibLinkMode
    std::int32_t require_administrator = 0;
    std::int32_t multi_processor_compile = 0;
    CWString manifest_file_name;
    CWString lib_path;
    CWString include_path;
    CWString predefine_macros;
    CWString cpp_compile_params;
    CWString asm_compile_params;
    CWString link_params;
    CWString trans_lib;
    CWString release_cmd_line_before_compile;
    CWString release_cmd_line_after_gen_source;
    CWString release_cmd_line_after_link;
    CWString dbg_cmd_line_before_compile;
    CWString dbg_cmd_line_after_gen_source;
    CWString dbg_cmd_line_after_link;
    CWString debug_command_line;
    CWString debug_working_dir;
    CWString dbg_out_file_name;
    CWString dbg_predefine_macros;
    CWString dbg_cpp_compile_params;
    CWString dbg_asm_compile_params;
    CWString dbg_link_params;
};

// The template of every Windows project's options, handed to the IDE with the project type.
extern CPWProjectTemplateSetting g_pwProjectTemplateSetting;
