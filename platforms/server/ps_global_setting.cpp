// The server plug-in's "global" options: items, defaults and the static object.
#include "platforms/server/ps_global_setting.h"

namespace {

// The empty last row marks the end of the table, so new rows go before it. Each row's arg must
// have a case in FieldOf, and the value kind must fit the field returned there: text for a
// CWString, int or bool for a number. The choices of go_module_seek_mode are in the order of
// SeekMode, the first being 0 and the fifth kSeekNoSharedModules, 4; moving one would change what
// a stored number means. Each choice ends with a zero, and the literal's own zero closes the list.
const EDITING_PROP_ITEM kPSGlobalItems[] = {
    PropItem({.arg = CPSGlobalSetting::kGoSdkPath,
              .key = u"go_sdk_path",
              .caption = u"GO SDK安装根目录",
              .description =
                  u"指定GO SDK的安装根目录,为空表示自动查找: 首先查找本插件数据目录中\"sdk/GoLang\"目录下"
                  u"以版本号命名(如\"1.23.1\")的最高版本子目录,然后是\"sdk/GoLang\"目录本身,"
                  u"最后是系统PATH环境变量中的各个目录.",
              .valueKind = kPropItemText,
              .editorKind = kPropEditFolder,
              .getter = MakePropGetter(&CPSGlobalSetting::GetItem),
              .setter = MakePropSetter(&CPSGlobalSetting::SetItem),
              .category = u"编译"}),
    PropItem(
        {.arg = CPSGlobalSetting::kGoModuleSeekMode,
         .key = u"go_module_seek_mode",
         .caption = u"GO模块查找方式",
         .description =
             u"指定非标准GO模块的查找及报告方式. \"通常\": 依次在源文件所处目录、共享本地模块目录"
             u"\"classlib/shared/pkg/mod\"、用户共享模块目录\"classlib/user/shared/mod\"中查找,"
             u"找不到时交由GO工具链处理; \"非本地模块简略报警\": 同上,并报告非本地模块的数目及名称; "
             u"\"非本地模块详细报警\": 同上,并报告非本地模块的每一个依赖位置; \"非本地模块报错\": "
             u"将非本地模块作为错误报告; \"不查找本地共享模块\": 不查找共享本地模块目录.\r\n"
             u"注意: 本地模块的目录名称应以\"@v\"加模块版本号结尾,否则其版本号将被视为\"v0.0.0\".",
         .valueKind = kPropItemInt,
         .editorKind = kPropEditPickInt,
         .getter = MakePropGetter(&CPSGlobalSetting::GetItem),
         .setter = MakePropSetter(&CPSGlobalSetting::SetItem),
         .choices = u"通常\0非本地模块简略报警\0非本地模块详细报警\0非本地模块报错\0不查找本地共享模块\0"}),
    PropItem({.arg = CPSGlobalSetting::kTranslateGoError,
              .key = u"translate_go_error",
              .caption = u"翻译GO编译错误信息",
              .description = u"指定是否将GO编译器输出的错误信息翻译为对应的Quarr程序信息.",
              .valueKind = kPropItemBool,
              .getter = MakePropGetter(&CPSGlobalSetting::GetItem),
              .setter = MakePropSetter(&CPSGlobalSetting::SetItem)}),
    PropItem({.arg = CPSGlobalSetting::kOutGoSdkReqElement,
              .key = u"out_go_sdk_req_element",
              .caption = u"输出所有编译时系统需求位置",
              .description = u"指定是否输出程序中所有具有GO版本需求的成员位置.",
              .valueKind = kPropItemBool,
              .getter = MakePropGetter(&CPSGlobalSetting::GetItem),
              .setter = MakePropSetter(&CPSGlobalSetting::SetItem)}),
    PropItem({.arg = CPSGlobalSetting::kProxyServer,
              .key = u"proxy_server",
              .caption = u"代理服务器地址",
              .description = u"指定下载远端GO模块时所使用的GOPROXY值,为空表示使用编译器默认的代理服务器列表.",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSGlobalSetting::GetItem),
              .setter = MakePropSetter(&CPSGlobalSetting::SetItem)}),
    {},
};

}  // namespace

// The object stands below the item table in the same file, so the table is initialised before its
// constructor runs.
CPSGlobalSetting g_psGlobalSetting;

CPSGlobalSetting::CPSGlobalSetting() : CPSCatalogue(u"global", u"全局") {}

// The table has static storage: callers get a pointer to the shared rows and read up to the empty
// one.
const EDITING_PROP_ITEM* CPSGlobalSetting::Items() { return kPSGlobalItems; }

// Gives the address of the member behind an item id, so a write through the field changes this
// object directly. The two switches are stored as 32-bit numbers and are marked boolean to tell
// them from the seek mode, which is a plain number. An unknown id yields a field with neither
// pointer set, which the caller has to expect.
CPSSettingTable::Field CPSGlobalSetting::FieldOf(std::int32_t arg) {
    switch (arg) {
        case kGoSdkPath:
            return {.text = &go_sdk_path};
        case kGoModuleSeekMode:
            return {.number = &go_module_seek_mode};
        case kTranslateGoError:
            return {.number = &translate_go_error, .boolean = true};
        case kOutGoSdkReqElement:
            return {.number = &out_go_sdk_req_element, .boolean = true};
        case kProxyServer:
            return {.text = &proxy_server};
        default:
            return {};
    }
}
