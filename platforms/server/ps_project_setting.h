// CPSProjectTemplateSetting: the per-project options of server projects ("project"), all texts: the
// Go version required, output types and file, macros, Go compiler arguments, the module path, the six
// compile-time command lines and the debugging options. The project type record refers to it.
#pragma once

#include <cstdint>

class wxWindow;

#include "platforms/server/ps_setting_table.h"

class CPSProjectTemplateSetting : public CPSCatalogue<CPSProjectTemplateSetting> {
public:
    static constexpr char kClassName[] = "CPSProjectTemplateSetting";
    enum ItemId : std::int32_t {
        kReqGoSdkVer = 0,
        kOutTypes,
        kOutFileName,
        kPredefineMacros,
        kAddiCompileParams,
        kGoModulePath,
        kReleaseCmdLineBeforeCompile,
        kReleaseCmdLineAfterGenSource,
        kReleaseCmdLineAfterLink,
        kDbgCmdLineBeforeCompile,
        kDbgCmdLineAfterGenSource,
        kDbgCmdLineAfterLink,
        kDebugCommandLine,
        kDbgWorkingDir,
        kDbgPredefineMacros,
        kDbgAddiCompileParams,
        kItemCount
    };

    CPSProjectTemplateSetting();
    static const EDITING_PROP_ITEM* Items();

    // Every option's text, by item id; all default to empty.
    CWString values[kItemCount];

    // The editor of out_types: the output-type dialog on the text; true when it ended with OK (the text
    // is then replaced).
    bool EditOutputTypes(std::int32_t arg, CWString& text, wxWindow* owner);

protected:
    Field FieldOf(std::int32_t arg) override;
};

// The plug-in's one "project" option object, the template of new projects.
extern CPSProjectTemplateSetting g_psProjectTemplateSetting;
