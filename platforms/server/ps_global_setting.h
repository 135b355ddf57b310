// CPSGlobalSetting: the server plug-in's option group "global": the Go SDK root, how Go modules are
// looked up, whether Go compiler messages are translated, requirement reports and the module proxy.
#pragma once

#include <cstdint>

#include "platforms/server/ps_setting_table.h"

class CPSGlobalSetting : public CPSCatalogue<CPSGlobalSetting> {
public:
    static constexpr char kClassName[] = "CPSGlobalSetting";
    enum ItemId : std::int32_t {
        kGoSdkPath = 1,
        kGoModuleSeekMode,
        kTranslateGoError,
        kOutGoSdkReqElement,
        kProxyServer
    };
    // Values of go_module_seek_mode; a build clamps the stored value to these.
    enum SeekMode : std::int32_t {
        kSeekNormal = 0,
        kSeekBriefRemoteWarning = 1,
        kSeekDetailedRemoteWarning = 2,
        kSeekRemoteAsError = 3,
        kSeekNoSharedModules = 4
    };

    CPSGlobalSetting();
    static const EDITING_PROP_ITEM* Items();

    CWString go_sdk_path;
    std::int32_t go_module_seek_mode = kSeekBriefRemoteWarning;
    std::int32_t translate_go_error = 1;
    std::int32_t out_go_sdk_req_element = 0;
    CWString proxy_server;

protected:
    Field FieldOf(std::int32_t arg) override;
};

// The plug-in's one "global" option object.
extern CPSGlobalSetting g_psGlobalSetting;
