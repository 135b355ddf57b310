// The IDE's history group: what dialogs and windows remember between runs (find texts, last folders,
// window sizes). No setter clamps.
#include "ide/solution/global_setting.h"

namespace {

using H = CQDHistorySetting;
using Items = CFieldPropItems<H>;

// The table is the one place where a field of CQDHistorySetting meets its key and its Chinese
// caption. Items::Text, Items::Bool or Items::Int takes the field as a template argument, so an
// entry naming a field that does not exist fails to compile. A remembered value therefore needs
// both the field in the class and an entry here; a field without an entry is unknown to whoever
// walks this table. Dots in a key group what belongs to one window, as in main_window.width and
// main_window.height, and no key occurs twice, which a new entry has to respect.
const EDITING_PROP_ITEM* HistoryItems() {
    // By their descriptions, a window's width of 0 means it is maximized, and its height is then
    // ignored: width 0 with height 600 is a maximized window, not one 600 pixels high. For the
    // left panels and the bookmark columns 0 stands for the default width instead. Sizes are in
    // pixels, except setting_window.prop_grid_left_col_width, which is a percentage of the grid's
    // width. Designators in an entry must follow the order in which the members are declared, so
    // .description stays last. The empty entry at the end marks where the table stops, and new
    // entries go before it.
    static const EDITING_PROP_ITEM items[] = {
        Items::Text<&H::findHistoryFinding>({.key = u"find.history.finding", .caption = u"历史查找文本列表"}),
        Items::Text<&H::findHistoryReplacing>(
            {.key = u"find.history.replacing", .caption = u"历史替换文本列表"}),
        Items::Text<&H::findHistoryDirs>({.key = u"find.history.dirs", .caption = u"历史目录列表"}),
        Items::Text<&H::findHistoryLastRange>(
            {.key = u"find.history.last_range", .caption = u"最近查找范围"}),
        Items::Bool<&H::findCaseMatch>({.key = u"find.case_match", .caption = u"大小写匹配"}),
        Items::Bool<&H::findWordMatch>({.key = u"find.word_match", .caption = u"全字匹配"}),
        Items::Bool<&H::findOutputResultWnd2>(
            {.key = u"find.output_result_wnd2", .caption = u"输出到结果窗口2"}),
        Items::Bool<&H::syncModiPrjFileName>(
            {.key = u"sync_modi_prj_file_name", .caption = u"同步修改项目文件名"}),
        Items::Text<&H::lastNewProjectDir>({.key = u"last_new_project_dir", .caption = u"新建项目所处位置"}),
        Items::Text<&H::lastNewDocFileDir>({.key = u"last_new_doc_file_dir", .caption = u"新建文档所处位置"}),
        Items::Text<&H::lastDocFileOpenDir>(
            {.key = u"last_doc_file_open_dir", .caption = u"最近打开文档所处位置"}),
        Items::Text<&H::lastComboMakePrgComDoc>(
            {.key = u"last_combo_make_prg_com_doc", .caption = u"最近组合生成部件程序文件名"}),
        Items::Text<&H::lastPrgComDocGenPath>(
            {.key = u"last_prg_com_doc_gen_path", .caption = u"最近部件程序生成目录"}),
        Items::Text<&H::lastPrgTxtDocGenPath>(
            {.key = u"last_prg_txt_doc_gen_path", .caption = u"最近文本程序生成目录"}),
        Items::Text<&H::lastSlnPrjFileOpenDir>(
            {.key = u"last_sln_prj_file_open_dir", .caption = u"最近打开项目或解决方案所处位置"}),
        Items::Text<&H::lastDocFileSaveAsDir>(
            {.key = u"last_doc_file_save_as_dir", .caption = u"最近保存到文档所处位置"}),
        Items::Text<&H::lastFindProjectType>(
            {.key = u"last_find_project_type", .caption = u"最近所查找项目类型"}),
        Items::Text<&H::lastQgrpAuthor>({.key = u"last_qgrp_author", .caption = u"最近QGRP制作作者"}),
        Items::Int<&H::mainWindowWidth>({.key = u"main_window.width",
                                         .caption = u"主窗口宽度",
                                         .description = u"主窗口"
                                                        u"的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::mainWindowHeight>({.key = u"main_window.height",
                                          .caption = u"主窗口高度",
                                          .description = u"主窗口"
                                                         u"的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::settingWindowWidth>({.key = u"setting_window.width",
                                            .caption = u"属性设置窗口宽度",
                                            .description = u"属性设置窗口"
                                                           u"的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::settingWindowHeight>({.key = u"setting_window.height",
                                             .caption = u"属性设置窗口高度",
                                             .description = u"属性设置窗口"
                                                            u"的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::settingWindowPropGridLeftColWidth>(
            {.key = u"setting_window.prop_grid_left_col_width",
             .caption = u"属性表格左列宽度百分比",
             .description = u"属性设置窗口中属性设置表格的左列占整个表格宽度的百分比"}),
        Items::Int<&H::sampleFindResultWindowWidth>({.key = u"sample_find_result_window.width",
                                                     .caption = u"例程搜寻结果窗口宽度",
                                                     .description =
                                                         u"例程搜寻结果窗口"
                                                         u"的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::sampleFindResultWindowHeight>({.key = u"sample_find_result_window.height",
                                                      .caption = u"例程搜寻结果窗口高度",
                                                      .description =
                                                          u"例程搜寻结果窗口"
                                                          u"的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::prgViewWindowWidth>({.key = u"prg_view_window.width",
                                            .caption = u"程序结构查看窗口宽度",
                                            .description = u"程序结构查看窗口"
                                                           u"的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::prgViewWindowHeight>({.key = u"prg_view_window.height",
                                             .caption = u"程序结构查看窗口高度",
                                             .description = u"程序结构查看窗口"
                                                            u"的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::prgViewWindowLeftPanelWidth>({.key = u"prg_view_window.left_panel_width",
                                                     .caption = u"程序结构查看窗口左面板宽度",
                                                     .description =
                                                         u"程序结构查看窗口"
                                                         u"左面板的宽度,单位像素. 为0表示使用默认宽度."}),
        Items::Text<&H::prgViewWindowLastFind>({.key = u"prg_view_window.last_find",
                                                .caption = u"最后查找内容",
                                                .description = u"程序结构查看窗口中最后查找的内容"}),
        Items::Int<&H::prgViewWindowLastSel>({.key = u"prg_view_window.last_sel",
                                              .caption = u"程序结构查看窗口当前选中夹",
                                              .description = u"记录程序结构查看窗口中当前选中夹的索引"}),
        Items::Int<&H::prgQcomWindowWidth>({.key = u"prg_qcom_window.width",
                                            .caption = u"程序模块配置窗口宽度",
                                            .description = u"程序模块配置窗口"
                                                           u"的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::prgQcomWindowHeight>({.key = u"prg_qcom_window.height",
                                             .caption = u"程序模块配置窗口高度",
                                             .description = u"程序模块配置窗口"
                                                            u"的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::prgQcomWindowLeftPanelWidth>({.key = u"prg_qcom_window.left_panel_width",
                                                     .caption = u"程序模块配置窗口左面板宽度",
                                                     .description =
                                                         u"程序模块配置窗口"
                                                         u"左面板的宽度,单位像素. 为0表示使用默认宽度."}),
        Items::Int<&H::detailMsgboxWidth>({.key = u"detail_msgbox.width",
                                           .caption = u"详细信息框宽度",
                                           .description = u"详细信息框"
                                                          u"的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::detailMsgboxHeight>({.key = u"detail_msgbox.height",
                                            .caption = u"详细信息框高度",
                                            .description = u"详细信息框"
                                                           u"的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::bookmarkWindowWidth>({.key = u"bookmark_window.width",
                                             .caption = u"书签查看器窗口宽度",
                                             .description =
                                                 u"书签查看器窗口"
                                                 u"的宽度,单位像素. 为0表示该窗口处于最大化状态."}),
        Items::Int<&H::bookmarkWindowHeight>({.key = u"bookmark_window.height",
                                              .caption = u"书签查看器窗口高度",
                                              .description = u"书签查看器窗口"
                                                             u"的高度,单位像素. 当宽度为0时本属性被忽略."}),
        Items::Int<&H::bookmarkColWidthName>(
            {.key = u"bookmark.col_width.name",
             .caption = u"书签查看器名称列宽度",
             .description = u"书签查看器名称列的宽度,单位像素,为0表示使用默认值."}),
        Items::Int<&H::bookmarkColWidthFileName>(
            {.key = u"bookmark.col_width.file_name",
             .caption = u"书签查看器文件名列宽度",
             .description = u"书签查看器文件名列的宽度,单位像素,为0表示使用默认值."}),
        {},
    };
    // The array turns into a plain pointer here and its length is lost, so a caller can only find
    // the end by the empty last entry. Because the array is static, the pointer stays valid after
    // the return and can be kept; the table belongs to this function and must not be freed.
    return items;
}

}  // namespace

// Reads nothing from the object, so each CQDHistorySetting hands out the same table. The entries
// describe which fields exist, not what they hold; the values have to be taken from a particular
// object.
const EDITING_PROP_ITEM* CQDHistorySetting::Items() { return HistoryItems(); }

// Gives access to the one history object that the callers share: a field changed through this
// reference is seen by the next caller. Keep the result as a reference, since a copy would be a
// separate object whose changes never reach the shared one. The object is not constructed anew on
// later calls, so values set earlier are still there.
CQDHistorySetting& GetHistorySetting() {
    // Built when control first passes here, not at program start, so code that runs during the
    // start-up of another source file can already call this. It is destroyed at program exit, and
    // destructors of other static objects should not count on it still being there.
    static CQDHistorySetting setting;
    // The reference is to a static object, so it outlives the call; callers do not own it.
    return setting;
}
