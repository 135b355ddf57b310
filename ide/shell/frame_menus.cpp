// The IDE's own menus and tool bars as one table.
#include "ide/shell/frame_menus.h"

namespace {

using Items = std::vector<CMenuItem>;

// Builds the IDE's menus and tool bars from literal tables that name commands by id only; nothing
// here runs or enables a command. LoadIdeMenu and LoadIdeToolbar choose a table by id and build it
// anew on each call, so a caller may change its copy without touching later ones. The one-line
// helpers keep the nested tables readable. In a text, '&' stands before the access key and a tab
// before the shortcut.
CMenuItem Cmd(const char16_t* text, int id) { return CMenuItem::Command(text, id); }
CMenuItem Sep() { return CMenuItem::Separator(); }
// Only the text "#" and the id 0 mark this entry as a place; the real commands in these tables all
// have ids other than 0.
CMenuItem Place() { return CMenuItem::Command(u"#", 0); }
// Takes the items by value, so that a braced list written in a table becomes a vector that is
// moved into the popup.
CMenuItem Popup(const char16_t* text, Items items) { return CMenuItem::Popup(text, std::move(items)); }

// The panes and bars: in the View menu and in the bars popup; 1059 holds the place of the bar list.
Items BarItems() {
    // The pane entries are written in full because they pass a third argument, true, which Cmd has
    // no parameter for. The bar entries below do without it.
    return {CMenuItem::Command(u"解决方案(&N)", kCmdSolutionPane, true),
            CMenuItem::Command(u"查找/替换(&F)", kCmdFindPane, true),
            CMenuItem::Command(u"类库(&M)", kCmdManualPane, true),
            CMenuItem::Command(u"输出(&O)\tAlt+1", kCmdOutputPane, true),
            Sep(),
            Cmd(u"标准(&T)", kCmdStandardBar),
            Cmd(u"调试(&D)", kCmdDebugBar),
            Cmd(u"项目(&P)", kCmdProjectBar),
            Cmd(u"状态栏(&S)", kCmdStatusBar),
            Sep(),
            Cmd(u"插件窗口", 1059)};
}

Items FrameMenu() {
    // The View menu begins as a copy of the bar list, so an entry added to BarItems shows up both
    // here and in the bars popup. The separator, the welcome page and the place for plug-in
    // commands are added to this copy alone.
    Items view = BarItems();
    view.push_back(Sep());
    view.push_back(CMenuItem::Command(u"欢迎页(W)", kCmdWelcomePage, true));
    view.push_back(Place());
    // One item per top-level menu, in the order of the menu bar. The place for plug-in commands
    // comes last in a popup, except in File, where it follows Print, and in Tools and Help, where
    // a separator and the closing entry (options, about) come after it. Team, Test, Architecture,
    // Analysis and Other hold nothing but the place, so they offer no command of their own.
    return {
        Popup(u"文件(&F)",
              {Popup(u"新建(&N)", {Cmd(u"项目(&P)\tCtrl+Shift+N", 32828), Cmd(u"文件(&F)\tCtrl+N", 57600)}),
               Popup(u"打开(&O)", {Cmd(u"项目/解决方案(&P)\tCtrl+Shift+O", 32829),
                                   Cmd(u"样例解决方案(&S)", 32952), Cmd(u"文件(&F)\tCtrl+O", 57601)}),
               Cmd(u"关闭(&C)\tCtrl+F4", 57602), Cmd(u"关闭解决方案(&T)", 32832), Sep(),
               Cmd(u"保存(&S)\tCtrl+S", 57603), Cmd(u"另存为(&A)", 57604),
               Cmd(u"全部保存(&L)\tCtrl+Shift+S", 32830), Sep(), Cmd(u"打印(&P)\tCtrl+P", 57607), Place(),
               Sep(), Popup(u"最近的文件(&F)", {Cmd(u"最近的文件", 57616)}),
               Popup(u"最近的解决方案(&J)", {Cmd(u"最近的解决方案", 32839)}), Sep(), Cmd(u"退出(&X)", 57665)}),
        Popup(u"编辑(&E)",
              {Cmd(u"撤消(&U)\tCtrl+Z", 57643), Cmd(u"重做(&R)\tCtrl+Y", 57644), Sep(),
               Cmd(u"剪切(&X)\tCtrl+X", 57635), Cmd(u"复制(&C)\tCtrl+C", 57634),
               Cmd(u"粘贴(&P)\tCtrl+V", 57637), Cmd(u"删除(&D)\tDel", 32801), Cmd(u"全选(&A)\tCtrl+A", 32804),
               Sep(), Cmd(u"查找(&F)\tCtrl+F", 57636), Cmd(u"替换(&R)\tCtrl+H", 57641), Sep(),
               Cmd(u"后退(&P)\tAlt+Left", 32997), Cmd(u"前进(&N)\tAlt+Right", 32998),
               Cmd(u"到最近修改位置(&I)\tCtrl+J", 33000), Place()}),
        Popup(u"视图(&V)", std::move(view)),
        Popup(u"项目(&P)", {Cmd(u"当前项目属性(&P)\tAlt+F7", 32885), Cmd(u"项目依赖和生成顺序(&D)", 32883),
                            Sep(), Cmd(u"生成项目部件程序(&J)", 33035), Cmd(u"项目程序格式转换(&F)", 33054),
                            Cmd(u"统计项目信息(&H)", 33053), Place()}),
        Popup(u"生成(&B)",
              {Cmd(u"生成活动项目(&B)\tF7", 32902), Cmd(u"生成活动项目目标代码(&M)\tShift+F7", 33029),
               Cmd(u"生成全部项目(&A)", 32898), Sep(), Cmd(u"重新生成活动项目(&P)", 32904),
               Cmd(u"重新生成全部项目(&R)", 32905), Cmd(u"清理解决方案(&C)", 32901), Sep(),
               Cmd(u"中止编译(&K)\tCtrl+F7", 32942), Place()}),
        Popup(u"调试(&D)",
              {Cmd(u"运行(&S)\tF5", 32900), Cmd(u"终止(&E)\tCtrl+F5", 32922), Sep(),
               Cmd(u"查看/修改变量(&V)\tShift+F9", 32933), Cmd(u"单步跟踪(&O)\tF8", 32934),
               Cmd(u"单步跟踪进入(&I)\tShift+F8", 32935), Cmd(u"跟踪返回(&U)\tCtrl+Shift+F8", 32936), Sep(),
               Cmd(u"设置或清除断点(&B)\tF9", 32938), Cmd(u"清除所有断点(&C)\tCtrl+Shift+F9", 32939),
               Cmd(u"到现行执行位置(&G)\tCtrl+;", 32940), Place()}),
        Popup(u"团队(&M)", {Place()}),
        Popup(u"工具(&T)", {Cmd(u"安装模块(&I)", 32962), Cmd(u"卸载模块(&U)", 32963),
                            Cmd(u"制作模块安装包(&M)", 32964), Cmd(u"制作模块定义文件(&G)", 33042), Sep(),
                            Cmd(u"批量转换程序格式(&W)", 33055), Cmd(u"批量转换文档格式(&D)", 33060),
                            Cmd(u"输出 AI 知识库文档(&A)", 33057), Place(), Sep(), Cmd(u"选项(&O)", 32774)}),
        Popup(u"测试(&S)", {Place()}),
        Popup(u"体系结构(&C)", {Place()}),
        Popup(u"分析(&N)", {Place()}),
        Popup(u"窗口(&W)",
              {Cmd(u"关闭所有文档(&L)", kCmdCloseAll), Cmd(u"除此之外全部关闭(&O)", kCmdCloseOthers),
               Cmd(u"关闭左侧文档(&E)", kCmdCloseLeft), Cmd(u"关闭右侧文档(&R)", kCmdCloseRight), Sep(),
               Cmd(u"窗口(&W)...", kCmdWindowsDialog), Place()}),
        Popup(u"帮助(&H)", {Cmd(u"即时帮助(&H)\tF1", 57670), Cmd(u"帮助手册(&M)\tCtrl+F1", 32911),
                            Cmd(u"在类库中查找(&M)", 32912), Cmd(u"查看程序结构(&S)\tShift+F1", 32917),
                            Cmd(u"生成类库接口HTML文档(&D)", 33064), Place(), Sep(),
                            Cmd(u"关于Quarr软件开发平台(&A)...", 57664)}),
        Popup(u"其它(&O)", {Place()}),
    };
}

Items DocumentTabMenu() {
    // The result is a single popup item with the commands as its children, unlike FrameMenu, which
    // returns one item per menu. Save, close and the component program of the project use the same
    // ids as in the frame menu, so a change to such an id must be made in both tables.
    return {Popup(
        u"文档",
        {Cmd(u"保存(&S)", 57603), Cmd(u"关闭(&C)", 57602), Cmd(u"关闭左侧文档(&E)", kCmdCloseLeft),
         Cmd(u"关闭右侧文档(&R)", kCmdCloseRight), Cmd(u"关闭所有文档(&L)", kCmdCloseAll),
         Cmd(u"除此之外全部关闭(&O)", kCmdCloseOthers), Sep(), Cmd(u"复制完整路径(&U)", 32876),
         Cmd(u"打开所在的文件夹(&F)", 32877), Cmd(u"文档只读(&Y)", 32887), Sep(),
         Cmd(u"选中所处项目(&P)", 32976), Cmd(u"选中当前文档(&D)", 33040), Cmd(u"将所处项目置为活动项目(&V)", 32977),
         Cmd(u"生成部件程序(&B)\tCtrl+Q", 33034), Cmd(u"生成项目部件程序(&J)", 33035)})};
}

// The solution pane's context menu.
Items SolutionMenu() {
    // Cut, copy, paste and delete share their ids with the Edit menu, and opening the containing
    // folder shares its id with the document tab's popup. Equal words do not mean equal commands,
    // though: the program structure is 32953 here and 32917 in the Help menu, both with the text
    // Shift+F1, and the component program is 33037 here but 33034 on a document tab.
    return {Popup(u"解决方案管理器",
                  {Cmd(u"打开/跳转(&O)", 136),
                   Popup(u"添加(&A)", {Cmd(u"新建文件(&N)", 32863), Cmd(u"新建项目(&R)", 32864),
                                       Cmd(u"新建筛选器(&T)", 32865), Sep(), Cmd(u"现有文件/模块(&F)", 32866),
                                       Cmd(u"现有项目(&P)", 32867)}),
                   Sep(),
                   Cmd(u"设置为活动项目(&V)", 32879),
                   Cmd(u"编译所选择项目发布版本(&M)", 32919),
                   Cmd(u"编译所选择项目调试版本(&U)", 33038),
                   Cmd(u"调试运行(&G)", 32984),
                   Sep(),
                   Cmd(u"配置项目所使用模块(&L)", 32956),
                   Cmd(u"重新引用当前模块(&E)", 33044),
                   Cmd(u"生成部件程序(&B)", 33037),
                   Cmd(u"转换程序格式(&W)", 33049),
                   Sep(),
                   Cmd(u"剪切(&T)\tCtrl+X", 57635),
                   Cmd(u"复制(&C)\tCtrl+C", 57634),
                   Cmd(u"粘贴(&P)\tCtrl+V", 57637),
                   Cmd(u"删除(&D)\tDel", 32801),
                   Cmd(u"重命名(&M)\tF2", 32868),
                   Popup(u"位置调整(&J)", {Cmd(u"上移(&U)\tCtrl+Up", 32988), Cmd(u"下移(&D)\tCtrl+Down", 32989),
                                           Cmd(u"排序(&S)", 32992)}),
                   Sep(),
                   Cmd(u"查看程序结构(&S)\tShift+F1", 32953),
                   Cmd(u"属性(&P)...\tAlt+Enter", 135),
                   Cmd(u"打开所在的文件夹(&F)", 32877),
                   Cmd(u"统计程序信息(&H)", 33051)})};
}

Items OutputMenu() {
    // Copy has the id of the Edit menu's copy (57634), so the id alone does not tell which of the
    // two menus it came from; copying all and clearing have ids of their own.
    return {Popup(u"输出", {Cmd(u"复制(&C)", kCmdCopy), Cmd(u"全部复制(&A)", kCmdCopyAll),
                            Cmd(u"清空(&L)", kCmdClear), Sep(), Cmd(u"跳转(&G)", kCmdGotoLine)})};
}

}  // namespace

std::vector<CMenuItem> LoadIdeMenu(int id) {
    switch (id) {
        case kMenuFrame:
            return FrameMenu();
        case kMenuDocumentTab:
            return DocumentTabMenu();
        case kMenuBars:
            return {Popup(u"工具栏", BarItems())};
        case kMenuOutput:
            return OutputMenu();
        case kMenuSolution:
            return SolutionMenu();
        default:
            return {};
    }
}

std::vector<CIdeToolbarButton> LoadIdeToolbar(int id) {
    switch (id) {
        case kToolbarStandard:
            // A row is the command, the image index and the tooltip. Separators take no image, so
            // the numbers run on across them: save all is 3, the separator follows, cut is 4. A
            // button put in the middle needs its image at the same position in the bitmap, or the
            // images after it shift. A separator's tooltip is null, so the id has to be tested
            // before the tooltip is used.
            return {{57600, 0, u"新建文件"}, {57601, 1, u"打开文件"}, {57603, 2, u"保存"},
                    {32830, 3, u"全部保存"}, {0, 0, nullptr},         {57635, 4, u"剪切"},
                    {57634, 5, u"复制"},     {57637, 6, u"粘贴"},     {0, 0, nullptr},
                    {57643, 7, u"撤消"},     {57644, 8, u"重做"},     {57636, 9, u"查找"}};
        case kToolbarDebug:
            // The ids are those of the Debug menu, so a button and its menu entry are one command.
            // Image numbers start at 0 again, as they count within this bar's own bitmap.
            return {{32900, 0, u"运行"},          {32922, 1, u"终止"},         {0, 0, nullptr},
                    {32934, 2, u"单步跟踪"},      {32935, 3, u"单步跟踪进入"}, {32936, 4, u"跟踪返回"},
                    {32938, 5, u"设置或清除断点"}};
        case kToolbarProject:
            // The first three commands come from the Build menu, the last one from the Project
            // menu.
            return {{32902, 0, u"生成活动项目"},
                    {32898, 1, u"生成全部项目"},
                    {32942, 2, u"中止编译"},
                    {0, 0, nullptr},
                    {32885, 3, u"当前项目属性"}};
        default:
            return {};
    }
}
