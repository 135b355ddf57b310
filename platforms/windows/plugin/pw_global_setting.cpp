// The Windows plug-in's "global" options: items, defaults and the static object.
#include "platforms/windows/plugin/pw_global_setting.h"

namespace {

using G = CPWGlobalSetting;
using Items = CFieldPropItems<G>;

// The installations the compiler item offers; any other folder may be typed.
constexpr WCHAR kCompilerChoices[] =
    u"<Visual Studio 2022 专业版>\0"
    u"<Visual Studio 2022 企业版>\0"
    u"<Visual Studio 2022 生成工具>\0"
    u"<Visual Studio 2022 社区版>\0"
    u"<Visual Studio 2019 专业版>\0"
    u"<Visual Studio 2019 生成工具>\0"
    u"<Visual Studio 2019 社区版>\0"
    u"<Visual Studio 2019 企业版>\0"
    u"<Visual Studio 2017 社区版>\0"
    u"<Visual Studio 2017 企业版>\0"
    u"<Visual Studio 2015>\0"
    u"<Visual Studio 2014>\0"
    u"<Visual Studio 2013>\0"
    u"<Visual Studio 2012>\0"
    u"<Visual Studio 2010>\0";

// Both grid sizes are built through this template, so they share one pair of limits fixed at
// compile time; Field selects the member the item edits. The item descriptions repeat the range as
// plain text, 4 to 64, so a change to the constants has to be made in those two texts as well.
template <std::int32_t G::*Field>
EDITING_PROP_ITEM GridSize(EDITING_PROP_ITEM item) {
    return Items::Int<Field, G::kMinGridSize, G::kMaxGridSize>(item);
}

// Builds the option table on the first call and returns the same array from then on. The empty
// entry after the last option marks the end, because callers get a bare pointer with no count; new
// options must go before it. Some rows name a category and the rows after them leave it unset:
// native_compiler names one and the five compiler options that follow do not. Keep such a run
// together when reordering.
const EDITING_PROP_ITEM* GlobalItems() {
    static const EDITING_PROP_ITEM items[] = {
        [] {
            // This entry is made by a lambda that is called on the spot, because one field of the
            // item has to be changed after the factory has returned it and an array initializer
            // has no room for a separate statement.
            EDITING_PROP_ITEM item = Items::Text<&G::native_compiler>(
                {.key = u"native_compiler",
                 .caption = u"本地编译器",
                 .description =
                     u"编译时所使用的本地编译器的安装目录,其中必须有\"VC\\Auxiliary\\Build\\vcvarsall.bat\""
                     u"(VS2017及以上)或\"vc\\vcvarsall.bat\"(VS2017以下). 为空表示使用插件数据目录中的"
                     u"\"sdk\\compiler\\normal\"(支持WinXP时先找\"sdk\\compiler\\winxp\"); "
                     u"尖括号内的选项表示在其"
                     u"默认安装位置查找该版本的Visual Studio. 系统自带\"Visual Studio 2019 "
                     u"生成工具\"的安装程序,"
                     u"可以通过\"工具->安装VS 2019生成工具\"进行安装.",
                 .choices = kCompilerChoices,
                 .category = u"编译"});
            // Set on the finished item, so it replaces whatever editor kind the factory left
            // there. Moving this before the factory call is not possible, as the item does not
            // exist until then.
            item.editorKind = kPropEditPickText + 1;
            return item;
        }(),
        Items::Text<&G::native_compie_param>(
            {.key = u"native_compie_param",
             .caption = u"本地编译器自定义启动参数",
             .description = u"附加给本地编译器环境启动批处理文件的参数. 不要提供目标平台参数(如x86/amd64/x64/"
                            u"x86_amd64/amd64_x86),编译时会自动将目标平台参数放在最前面."}),
        Items::Bool<&G::xp_supported>(
            {.key = u"xp_supported",
             .caption = u"支持WinXP操作系统",
             .description =
                 u"所编译程序是否需要能够在Windows XP下运行. 此时不能使用Visual Studio 2019及以上版本的"
                 u"编译器,并使用Windows SDK 7.x(先在本机查找,再查找插件数据目录的\"sdk\\winsdk7\")."}),
        Items::Bool<&G::force_recompile>(
            {.key = u"force_recompile",
             .caption = u"始终重新编译",
             .description =
                 u"每次编译时是否都重新编译全部内容. 增量编译无法察觉外部资源脚本或外部汇编源文件内所"
                 u"引用文件的改变,此时需要打开本选项."}),
        Items::Bool<&G::translate_cpp_error>({.key = u"translate_cpp_error",
                                              .caption = u"翻译编译错误信息",
                                              .description =
                                                  u"是否将编译器和链接器输出信息中的C++名称翻译为对应"
                                                  u"的Quarr程序名称."}),
        Items::Bool<&G::ignore_not_error_line>({.key = u"ignore_not_error_line",
                                                .caption = u"忽略非错误信息行",
                                                .description =
                                                    u"是否忽略编译器和链接器输出的不包含\" error \"的"
                                                    u"信息行."}),
        [] {
            EDITING_PROP_ITEM item = Items::Bool<&G::hide_stack_frames_cannot_goto>(
                {.key = u"hide_stack_frames_cannot_goto",
                 .caption = u"隐藏不能跳转到的调用帧",
                 .description = u"调试时是否在调用栈中隐藏不能跳转到对应程序位置的调用帧.",
                 .category = u"调试"});
            // The item is created as an ordinary flag on the field, then its setter is replaced so
            // that an edit goes through SetHideStackFrames. Without this line an edit would not
            // pass through the code that tells the listener about the change.
            item.setter = MakePropSetter(&G::SetHideStackFrames);
            return item;
        }(),
        Items::Bool<&G::hide_not_quarr_element>(
            {.key = u"hide_not_quarr_element",
             .caption = u"隐藏非Quarr成员变量",
             .description = u"调试时查看对象内容是否隐藏不属于程序的成员变量."}),
        Items::Bool<&G::dbg_force_close_imm>(
            {.key = u"dbg_force_close_imm",
             .caption = u"调试时自动关闭输入法",
             .description =
                 u"调试时是否自动关闭输入法并在调试结束后恢复(某些输入法会在程序中断时锁住系统)."}),
        Items::Bool<&G::ask_update_ui_plugin>(
            {.key = u"ask_update_ui_plugin",
             .caption = u"询问更新界面插件",
             .description = u"启动界面布局设计器时如果发现界面插件不是最新,是否询问进行更新.",
             .category = u"其它"}),
        Items::Bool<&G::design_align_to_grid>({.key = u"design_align_to_grid",
                                               .caption = u"是否基于网格对齐",
                                               .description = u"设计界面布局时组件是否对齐到网格.",
                                               .category = u"界面布局设计器"}),
        GridSize<&G::design_grid_horz_size>({.key = u"design_grid_horz_size",
                                             .caption = u"网格对齐水平尺寸",
                                             .description = u"对齐网格的水平尺寸,单位像素,取值4到64."}),
        GridSize<&G::design_grid_vert_size>({.key = u"design_grid_vert_size",
                                             .caption = u"网格对齐垂直尺寸",
                                             .description = u"对齐网格的垂直尺寸,单位像素,取值4到64."}),
        Items::Bool<&G::show_design_grid>(
            {.key = u"show_design_grid",
             .caption = u"是否显示对齐网格",
             .description = u"是否在设计区域中显示对齐网格(需要界面插件的支持)."}),
        Items::Bool<&G::support_high_dpi>(
            {.key = u"support_high_dpi",
             .caption = u"是否支持高DPI屏幕",
             .description = u"载入布局时是否按屏幕DPI缩放,保存时再换算回标准DPI下的尺寸."}),
        Items::Bool<&G::set_new_control_default_caption>({.key = u"set_new_control_default_caption",
                                                          .caption = u"新组件是否加入默认标题",
                                                          .description = u"新建的组件是否给予一个默认标题."}),
        {},
    };
    // The array has static storage, so the pointer stays valid after the return and callers must
    // not free it.
    return items;
}

}  // namespace

CPWGlobalSetting g_pwGlobalSetting;

// Inside the class the name Items means this method and not the alias at the top, so the table is
// built by a free function where the alias is still visible. The table holds member pointers
// rather than addresses in one object, so it does not depend on a particular settings instance.
const EDITING_PROP_ITEM* CPWGlobalSetting::Items() { return GlobalItems(); }

// Copies the options one by one, covering the same sixteen fields that the table lists. A new
// option needs a line here as well as a table entry, or it keeps its old value when settings are
// assigned. The listener is not an option and is left alone: the target keeps its own.
void CPWGlobalSetting::AssignFrom(const CPWGlobalSetting& source) {
    native_compiler.Assign(source.native_compiler.GetText());
    native_compie_param.Assign(source.native_compie_param.GetText());
    xp_supported = source.xp_supported;
    force_recompile = source.force_recompile;
    translate_cpp_error = source.translate_cpp_error;
    ignore_not_error_line = source.ignore_not_error_line;
    ask_update_ui_plugin = source.ask_update_ui_plugin;
    design_align_to_grid = source.design_align_to_grid;
    design_grid_horz_size = source.design_grid_horz_size;
    design_grid_vert_size = source.design_grid_vert_size;
    show_design_grid = source.show_design_grid;
    support_high_dpi = source.support_high_dpi;
    set_new_control_default_caption = source.set_new_control_default_caption;
    // Written straight to the field and not through SetHideStackFrames, so assigning settings does
    // not call the listener even when this value changes.
    hide_stack_frames_cannot_goto = source.hide_stack_frames_cannot_goto;
    hide_not_quarr_element = source.hide_not_quarr_element;
    dbg_force_close_imm = source.dbg_force_close_imm;
}

// The setter behind the table's stack-frame item; its first argument is not used. The value is
// reduced to 1 or 0 before the comparison, so with 1 stored, any value that ToBool reads as true
// returns early and the listener hears nothing. With 0 stored, the same value stores 1 and
// notifies once.
void CPWGlobalSetting::SetHideStackFrames(std::int32_t, const CPropValue& value) {
    const std::int32_t hide = value.ToBool() ? 1 : 0;
    if (hide == hide_stack_frames_cannot_goto) return;
    // The field must be updated before the call below: the notification carries no value, so a
    // listener that reads the option during the call would otherwise see the old one.
    hide_stack_frames_cannot_goto = hide;
    // The listener is optional; without one the new value is simply stored.
    if (m_stackFramesListener) m_stackFramesListener->OnHideStackFramesChanged();
}
