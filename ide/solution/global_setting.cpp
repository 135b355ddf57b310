// The IDE's global option group: its items, defaults, the colour array and the look (font, brushes,
// input method) built from the values.
#include "ide/solution/global_setting.h"

#include <wx/app.h>

#include <algorithm>
#include <iterator>

#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/service_interfaces.h"
#include "port/wide_crt.h"
#include "ui/display_scale.h"
#include "ui/font_text.h"
#include "ui/ui_colours.h"
#include "ui/wx_convert.h"

namespace {

using G = CQDGlobalSetting;
using Items = CFieldPropItems<G>;

// Packs a colour the COLORREF way, with red in the lowest byte: Rgb(0x26, 0x4F, 0x78) is 0x784F26.
// Each part must fit in 8 bits, or it spills into the next one.
constexpr COLORREF Rgb(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }

// The position in this list is the ColourIndex, so the order must follow the enum: the first value
// is kBackNormal and the last kBackListSelectedItem. Index 7, which has no option, still needs its
// value here to keep the later ones in place.
constexpr COLORREF kDefaultColours[G::kColourCount] = {
    Rgb(0x38, 0x38, 0x38), Rgb(0x26, 0x4F, 0x78), Rgb(0x26, 0x26, 0x26), Rgb(0xE0, 0xE0, 0xE0),
    Rgb(0x56, 0x9C, 0xD6), Rgb(0x9B, 0x9B, 0xC8), Rgb(0x80, 0x80, 0x80), Rgb(0x57, 0xA6, 0x4A),
    Rgb(0xBD, 0x63, 0xC5), Rgb(0xE0, 0x38, 0x38), Rgb(0x53, 0x53, 0x53), Rgb(0x9B, 0x9B, 0x9B),
    Rgb(0x26, 0x26, 0x26), Rgb(0x45, 0x45, 0x45), Rgb(0xC8, 0xC8, 0xC8), Rgb(0x26, 0x4F, 0x78),
};

// Each choice ends in a zero and an empty string closes the list: the last written \0 ends the
// last choice, and the literal's own terminator forms the empty one. A choice starting with a
// digit from 0 to 7 must not directly follow \0 in the same literal, since the digit would be read
// as part of the octal escape.
constexpr WCHAR kSkinChoices[] =
    u"黑色\0灰色\0浅灰\0深灰\0蓝灰\0淡蓝\0浅蓝\0银色\0水绿\0经典XP\0经典Win7\0无\0";
// Same form as the skin choices. The literal is split after a \0, so the two pieces join into one
// list without an extra empty choice in the middle.
constexpr WCHAR kTabStyleChoices[] =
    u"默认\0三维\0平面\0平面(共享水平滚动条)\0三维可滚动\0三维ONENOTE\0三维VS2005\0三维圆角\0"
    u"三维圆角可滚动\0";

// Builds the option table and ties each key to a field or to a getter and setter pair. The colour
// items share one pair and differ in arg, the index into colours: GIC_T_WARN carries kTextWarn, so
// it reads and writes colours[8]. A category is written on the first item of a run and left out on
// those after it, so a new item belongs inside the run it fits. Items of the look carry
// kUiSchemeTag; max_num_stat_lines stands among them without it.
const EDITING_PROP_ITEM* GlobalItems() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid. The empty item at the end marks where the table stops and must remain last.
    static const EDITING_PROP_ITEM items[] = {
        Items::Int<&G::docSaveBackCount>(
            {.key = u"doc.save_back_count",
             .caption = u"文档备份数目",
             .description = u"指定文档的自动备份数目,为0表示不备份. 所自动备份文档将被放在对应文档的同一目"
                            u"录或文档备份仓库目录下,文件名称格式为: 文件原无后缀名 + \"_\" + 备"
                            u"份序号 + \".~qbak.\" + 文件原后缀名",
             .category = u"通常"}),
        Items::Text<&G::docBackRootPath>(
            {.key = u"doc.back_root_path",
             .caption = u"文档备份仓库目录",
             .description = u"指定所有文档备份文件存放到的根目录,必须为绝对路径,为空表示无(放到与欲备份文档"
                            u"相同的目录中). 本属性仅当\"文档备份数目\"属性值大于0时被使用.",
             .editorKind = kPropEditFolder}),
        Items::Int<&G::sampleCacheKeepMinutes>(
            {.key = u"sample_cache_keep_minutes",
             .caption = u"例程数据缓存时间",
             .description = u"当在帮助页中进行例程搜寻时,所载入例程数据将被缓存下来用作提高下一次搜寻的速度,"
                            u"本属性用作指定该缓存数据在未被使用后的保留时间,单位分钟.为0表示始终保留."}),
        Items::Text<&G::inputMethod>(
            {.key = u"input_method",
             .caption = u"当前程序输入法",
             .description = u"系统开发环境所使用的当前程序输入法名称,为空表示使用系统所载入的第一个输入法.",
             .editorKind = kPropEditPickText,
             .textChoices = MakePropChoices(&G::GetInputMethodChoices)}),
        Items::Bool<&G::findBookmarkInsideSysLib>({.key = u"find_bookmark_inside_sys_lib",
                                                   .caption = u"在系统类库中查找书签",
                                                   .description = u"指定是否允许在系统类库文档中查找书签"}),
        Items::Bool<&G::sortPrgElements>(
            {.key = u"sort_prg_elements",
             .caption = u"排序类成员项目",
             .description = u"指定在程序内容树中是否对程序类中的成员项目进行排序"}),
        Items::Bool<&G::newInsOpenBrowsedDoc>(
            {.key = u"new_ins_open_browsed_doc",
             .caption = u"新实例打开被双击Quarr文档",
             .description = u"当在Windows系统资源管理器中双击Quarr文档文件时是否启动新的Quarr"
                            u"系统实例将其打开.\r\n注意如果修改了本选项,只有在Quarr系统退出后才会真"
                            u"正生效."}),
        Items::Bool<&G::autoCompileCmdLineSln>(
            {.key = u"auto_compile_cmd_line_sln",
             .caption = u"自动编译命令行解决方案",
             .description = u"指定在处理Quarr系统\"@compile_sln:\"启动命令行中提供的解决"
                            u"方案时是否自动开始编译"}),
        Items::Bool<&G::compileForceRebuild>(
            {.key = u"compile.force_rebuild",
             .caption = u"强制重新编译用户程序",
             .description = u"指定编译项目时是否自动强制重新编译用户程序(注意与\"清理解决方案\"不同之处在"
                            u"于,本属性为真时并不强制重新编译系统类库)",
             .category = u"编译"}),
        Items::Text<&G::globalIntermediatePath>(
            {.key = u"global_intermediate_path",
             .caption = u"编译中间数据目录",
             .description = u"指定所有项目的编译临时文件根目录路径(按其所处解决方案文件名分开存放,必须提供绝"
                            u"对路径),为空表示未设置.\r\n项目的最终编译临时文件根目录路径确定方式为: "
                            u"首先检查所处解决方案选项中的\"编译中间数据目录\"属性,然后检查本属性,如果均"
                            u"未设置则使用解决方案所处目录下的\"_int\"子目录.",
             .editorKind = kPropEditFolder}),
        Items::Bool<&G::autoGotoFirstError>({.key = u"auto_goto_first_error",
                                             .caption = u"自动跳转到首错误位置",
                                             .description = u"指定在编译程序时是否自动跳转到首错误位置"}),
        Items::Bool<&G::prgComDocAutoOpen>(
            {.key = u"prg_com_doc.auto_open",
             .caption = u"自动打开所生成部件程序",
             .description = u"指定部件程序被生成后是否自动将其打开,本选项在一次性生成项目中所有文档的部件程序"
                            u"时不起作用.",
             .category = u"部件程序"}),
        Items::Bool<&G::prgComDocAutoCompile>(
            {.key = u"prg_com_doc.auto_compile",
             .caption = u"生成项目部件程序前先编译",
             .description = u"指定在一次性生成项目中所有文档的部件程序前是否先对项目进行语法编译,以确定其中是"
                            u"否有错误代码."}),
        Items::Pick<&G::mainFrameSkin>(
            {.key = u"main_frame_skin",
             .caption = u"主窗口皮肤类型",
             .description = u"开发环境主窗口所使用皮肤的类型,需要同时设置其它颜色配置以与本处所设置的皮肤配套"
                            u",也可通过载入已经设计好的界面方案来一并设置.",
             .choices = kSkinChoices,
             .category = u"界面",
             .schemeTag = kUiSchemeTag}),
        Items::Pick<&G::docTabStyle>({.key = u"doc_tab_style",
                                      .caption = u"文档选择夹样式",
                                      .description = u"开发环境文档窗口上方选择夹的样式",
                                      .choices = kTabStyleChoices,
                                      .schemeTag = kUiSchemeTag}),
        Items::Bool<&G::activeTabCloseButton>({.key = u"active_tab_close_button",
                                               .caption = u"活动文档夹关闭按钮",
                                               .description = u"指定是否在活动文档夹的右侧显示一个关闭按钮",
                                               .schemeTag = kUiSchemeTag}),
        PropItem({.key = u"ui_font",
                  .caption = u"界面字体",
                  .description = u"开发环境本身所使用的界面字体",
                  .valueKind = kPropItemText,
                  .editorKind = kPropEditFont,
                  .getter = MakePropGetter(&G::GetFontItem),
                  .setter = MakePropSetter(&G::SetFontItem),
                  .schemeTag = kUiSchemeTag}),
        Items::Int<&G::helpPageFontPrecent, 30, 300>({.key = u"help_page_font_precent",
                                                      .caption = u"帮助页字体缩放百分比",
                                                      .description = u"提供帮助页字体的显示缩放百分比例",
                                                      .schemeTag = kUiSchemeTag}),
        Items::Int<&G::msgFontPrecent, 30, 300>(
            {.key = u"msg_font_precent",
             .caption = u"信息字体缩放百分比",
             .description = u"提供所有系统信息输出编辑框字体的显示缩放百分比例",
             .schemeTag = kUiSchemeTag}),
        Items::Int<&G::maxNumStatLines>({.key = u"max_num_stat_lines", .caption = u"状态框最大容纳行数"}),
        Items::Int<&G::jumpMaxNumRecords, 32, 256>({.key = u"jump.max_num_records",
                                                    .caption = u"历史操作位置最多记录数",
                                                    .description = u"指定历史操作位置的最多记录数目",
                                                    .category = u"历史操作位置"}),
        Items::Bool<&G::jumpOnlyOpenedDoc>(
            {.key = u"jump.only_opened_doc",
             .caption = u"仅允许跳转到被打开文档",
             .description = u"指定是否仅允许跳转到当前已经被打开文档中的历史操作位置.如果本属性值为假且所欲跳"
                            u"转到的历史操作位置所处文档尚未被打开,将自动将其打开."}),
        Items::Text<&G::issuerKeyFile>(
            {.key = u"package.issuer_key_file",
             .caption = u"证书颁发者公钥文件",
             .description = u"用作校验模块安装包发布者证书的颁发者公钥文件(PEM格式的2048位RSA公钥),"
                            u"为空表示使用系统自带的颁发者公钥.",
             .editorKind = kPropEditFileName,
             .category = u"模块安装包"}),
        PropItem({.arg = G::kBackNormal,
                  .key = u"GIC_B_NORMAL",
                  .caption = u"通常背景颜色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .category = u"开发环境配色",
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kBackHighLight,
                  .key = u"GIC_B_HIGH_LIGHT",
                  .caption = u"高亮背景色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kBackLowLight,
                  .key = u"GIC_B_LOW_LIGHT",
                  .caption = u"低亮背景色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kTextNormal,
                  .key = u"GIC_T_NORMAL",
                  .caption = u"通常文本色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kTextHighLight1,
                  .key = u"GIC_T_HIGH_LIGHT1",
                  .caption = u"高亮文本色1",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kTextHighLight2,
                  .key = u"GIC_T_HIGH_LIGHT2",
                  .caption = u"高亮文本色2",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kTextLowLight,
                  .key = u"GIC_T_LOW_LIGHT",
                  .caption = u"低亮文本色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kTextWarn,
                  .key = u"GIC_T_WARN",
                  .caption = u"警告文本色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kTextError,
                  .key = u"GIC_T_ERROR",
                  .caption = u"错误文本色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kLineNormal,
                  .key = u"GIC_L_NORMAL",
                  .caption = u"通常线条色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kLineHighLight,
                  .key = u"GIC_L_HIGH_LIGHT",
                  .caption = u"高亮线条色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kLineLowLight,
                  .key = u"GIC_L_LOW_LIGHT",
                  .caption = u"低亮线条色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kBackScrollBar,
                  .key = u"GIC_B_SCROLLBAR",
                  .caption = u"滚动条背景色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kTextListSelectedItem,
                  .key = u"GIC_T_LIST_SELECTED_ITEM",
                  .caption = u"列表选中项文本色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        PropItem({.arg = G::kBackListSelectedItem,
                  .key = u"GIC_B_LIST_SELECTED_ITEM",
                  .caption = u"列表选中项背景色",
                  .editorKind = kPropEditColour,
                  .getter = MakePropGetter(&G::GetColourItem),
                  .setter = MakePropSetter(&G::SetColourItem),
                  .schemeTag = kUiSchemeTag}),
        {},
    };
    return items;
}

// "name version" of an input-method library, as input_method names it; false without a library record.
bool GetInputMethodText(IComInputMethod* method, CWString& out) {
    // The library record is reached in two steps, from the plug-in object to its IComLibInfo and
    // from there to the record; either may be missing. In that case out is left untouched, so
    // callers must test the result before they use the text.
    IComLibInfo* info = QueryComInterface<IComLibInfo>(method->GetPluginObject());
    const CComLibInfoRecord* record = info ? info->GetLibInfo() : nullptr;
    if (!record) return false;
    // A library named "Pinyin" with version "1.2" gives "Pinyin 1.2". ResolveInputMethod compares
    // this text with the saved option, so changing the format would stop saved choices from
    // matching.
    out.Assign(record->name);
    out.Append(u" ");
    out.Append(record->version);
    return true;
}

}  // namespace

// Sets the two members that have no initialiser in the class, the colour array and the font
// description. The toolkit font and brushes are left alone, so the object can be made before the
// toolkit runs.
CQDGlobalSetting::CQDGlobalSetting(const WCHAR* groupName, const WCHAR* caption)
    : CFieldCatalogue(groupName, caption) {
    std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), colours);
    // An empty text with no font to fall back on yields the default font.
    ParseFontText(kEmptyText, nullptr, uiFont);
}

// Inside the class the name Items means this method and hides the alias used for the table, which
// is why the table is built in a free function.
const EDITING_PROP_ITEM* CQDGlobalSetting::Items() { return GlobalItems(); }

// The index is the arg of the item in the table. An index out of range leaves value as it was.
void CQDGlobalSetting::GetColourItem(std::int32_t index, CPropValue& value, CTextPropertyTable*) const {
    if (index >= 0 && index < kColourCount) value.SetInt(static_cast<std::int32_t>(colours[index]));
}

// Keeps the low 32 bits of the number, so a colour that GetColourItem handed out as a signed
// integer comes back unchanged. Only the array changes here: the brushes keep the old colour until
// ApplyLook or their own rebuild runs.
void CQDGlobalSetting::SetColourItem(std::int32_t index, const CPropValue& value) {
    if (index >= 0 && index < kColourCount) colours[index] = static_cast<COLORREF>(value.ToInt64());
}

// Works from the stored font description and not from the toolkit font, so it also answers in runs
// without windows.
void CQDGlobalSetting::GetFontItem(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
    CWString text;
    value.SetText(FormatFontText(uiFont, text));
}

// uiFont is both the font passed in as the second argument and the result, where the constructor
// passes null for the former. ParseFontText therefore reads and writes one object here. The
// toolkit font follows only at the next RebuildUiFont.
void CQDGlobalSetting::SetFontItem(std::int32_t, const CPropValue& value) {
    WCHAR buffer[CPropValue::kTextBufferUnits];
    ParseFontText(value.ToText(buffer), &uiFont, uiFont);
}

// Builds the list anew on each call, since the loaded libraries are known only at run time. It has
// the form of the fixed choice lists above: one text per input method, in load order, then an
// empty one. Libraries without a record are skipped, and with no list set only the closing empty
// text remains.
void CQDGlobalSetting::GetInputMethodChoices(std::int32_t, CWString& choices) const {
    choices.Free();
    CWString text;
    if (m_loadedInputMethods)
        for (IComInputMethod* method : *m_loadedInputMethods)
            if (GetInputMethodText(method, text)) choices.AppendZ(text.GetText());
    choices.AppendZ(kEmptyText);
}

// Call this once the option values are loaded, and again after they change, because the setters
// only store. The input method can be found only if SetLoadedInputMethods has run before. The
// steps read stored values and not each other's results.
void CQDGlobalSetting::ApplyLook() {
    // The callback holds this object and reads the array at the time it is called. GetColour
    // answers 0, which is black, for an entry outside the array.
    SetUiColourScheme([this](int entry) { return GetColour(entry); });
    RebuildUiFont();
    RebuildBackgroundBrush();
    RebuildScrollBarBrush();
    ResolveInputMethod();
}

// The toolkit's objects exist only with the toolkit: runs without windows keep none.
void CQDGlobalSetting::RebuildBackgroundBrush() {
    // The member is assigned in place, so a reference obtained earlier from GetBackgroundBrush
    // sees the new brush.
    if (wxTheApp) m_backgroundBrush = wxBrush(ToWxColour(colours[kBackNormal]));
}

void CQDGlobalSetting::RebuildScrollBarBrush() {
    if (wxTheApp) m_scrollBarBrush = wxBrush(ToWxColour(colours[kBackScrollBar]));
}

void CQDGlobalSetting::RebuildUiFont() {
    // The screen's vertical resolution is asked for at each rebuild and not remembered, so a later
    // rebuild uses the value of that moment.
    if (wxTheApp) m_uiFont = MakeWxFont(uiFont, GetScreenLogPixelsY());
}

// Searches in load order, and the first match wins. The result is null when the option is empty,
// when no list is set and when nothing matches, so a caller cannot tell these cases apart by the
// pointer alone.
void CQDGlobalSetting::ResolveInputMethod() {
    // Cleared first so that a failed search does not leave the method of an earlier one in place.
    m_currentInputMethod = nullptr;
    if (inputMethod.IsEmpty() || !m_loadedInputMethods) return;
    CWString text;
    for (IComInputMethod* method : *m_loadedInputMethods) {
        // The text is compared only if it was filled in for this method; otherwise it would still
        // hold the previous one's. The comparison is exact and includes the version: a saved
        // "Pinyin 1.2" does not match a loaded "Pinyin 1.3".
        if (GetInputMethodText(method, text) && wcscmp(text.GetText(), inputMethod.GetText()) == 0) {
            m_currentInputMethod = method;
            return;
        }
    }
}

// Only the pointer is kept, so the list must outlive its use here; pass null before it goes away.
// Changes to the same list are seen by the next search without another call.
void CQDGlobalSetting::SetLoadedInputMethods(const std::vector<IComInputMethod*>* methods) {
    m_loadedInputMethods = methods;
    // The old choice may belong to a library that is not in the new list. It stays null until
    // ResolveInputMethod or ApplyLook runs again.
    m_currentInputMethod = nullptr;
}

// The object is made on the first call, which avoids any dependence on the order in which static
// objects of different source files are set up. Every caller shares it, so a changed field is
// visible everywhere at once.
CQDGlobalSetting& GetGlobalSetting() {
    static CQDGlobalSetting setting;
    return setting;
}

// The first call also creates both setting objects, as the table holds their addresses. The entry
// with a null group ends the list, so a new group goes before it.
const CSettingGroupEntry* GetIdeSettingGroups() {
    static const CSettingGroupEntry groups[] = {
        {0, &GetGlobalSetting()},
        {kSettingGroupHidden | kSettingGroupInCache, &GetHistorySetting()},
        {0, nullptr},
    };
    return groups;
}
