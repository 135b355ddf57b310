// The editor's command table (the binding table and the host's command records, from one row table)
// and its default context-menu table.
#include "editor/document/ne_command_table.h"

namespace {

// The host's standard edit commands come first, as their complement numbers.
constexpr int kClipboardRowCount = 10;

// One source row feeds both tables below. BindingTable and CommandRecords copy its fields by
// position, so a field added or moved here has to be followed in both brace lists. The texts are
// pointers to literals, which live as long as the program.
struct CommandRow {
    // Negative for the standard edit commands (~4 is -5), positive for the editor's own. A row
    // must not use 0, because that number marks the closing entries.
    std::int64_t id;
    // Copied unchanged into the tables. Rows flagged 8, commands 19 and 39, are still entered
    // there, so it is the flag and not a missing row that tells them apart.
    std::int64_t flags;
    // Goes into CommandRecords only; a binding entry has no field for it.
    std::int64_t menuIndex;
    std::int64_t shortcut;
    const WCHAR* caption;
    const WCHAR* submenu;
    const WCHAR* prompt;
};

// The standard commands must fill exactly the first kClipboardRowCount rows, because
// CommandRecords skips them by position and not by id. If one more is added, the count has to grow
// with it, or the last of them would be passed to the host as an editor command. Ids need not
// follow the row order: 42 stands before 41, and 10 before 9.
constexpr CommandRow kRows[] = {
    {~0, 9, -1, 0, u"即时帮助(&H)", u"", u""},
    {~1, 9, -1, 0, u"在类库中查找(&M)", u"", u""},
    {~2, 9, -1, 0, u"撤消(&U)", u"", u""},
    {~3, 9, -1, 0, u"重做(&R)", u"", u""},
    {~4, 9, -1, 0, u"剪切(&X)", u"", u""},
    {~5, 9, -1, 0, u"复制(&C)", u"", u""},
    {~6, 9, -1, 0, u"粘贴(&P)", u"", u""},
    {~7, 9, -1, 0, u"删除(&D)", u"", u""},
    {~8, 9, -1, 0, u"全选(&A)", u"", u""},
    {~9, 9, -1, 0, u"打印(&P)", u"", u""},
    {1, 9, 1, 0xA043, u"复制图像(&P)", u"", u"将当前行或者当前选择区域的内容以图像方式复制进系统剪贴板."},
    {42, 9, 1, 0xA056, u"粘贴文本程序内容(&X)", u"",
     u"将系统剪贴板中的当前Quarr文本程序内容粘贴到当前编辑位置,"
     u"以此方式粘贴的文本程序内容可以省略首部的\"Quarr程序\"标签."},
    {41, 9, 1, 0, u"粘贴为转义文本(&S)", u"",
     u"将系统剪贴板中的当前文本内容转换为转义文本格式后粘贴到当前编辑位置."},
    {43, 9, 1, 0x20DE, u"转换为字符串(&S)", u"转换(&T)", u"将当前被选中单行文本转换为转义字符串格式."},
    {44, 9, 1, 0x20BF, u"转换为大写(&U)", u"转换(&T)", u"将当前被选中单行文本中的小写英文字母转换为大写."},
    {45, 9, 1, 0xA0BF, u"转换为小写(&L)", u"转换(&T)", u"将当前被选中单行文本中的大写英文字母转换为小写."},
    {46, 9, 1, 0, u"转换为十六进制(&H)", u"转换(&T)",
     u"将当前被选中的有效十进制数值文本转换为以\"0x\"开头的十六进制数值文本."},
    {47, 9, 1, 0, u"转换为十进制(&D)", u"转换(&T)",
     u"将当前被选中的以\"0x\"开头(不必需)的有效十六进制数值文本转换为十进制数值文本."},
    {48, 9, 1, 0, u"转换为全角(&Q)", u"转换(&T)", u"将当前被选中单行文本内的半角英文字符转换为中文全角字符."},
    {49, 9, 1, 0, u"转换为半角(&B)", u"转换(&T)",
     u"将当前被选中单行文本(除开单/双引号括住的部分)内的中文全角字符转换为半角英文字符."},
    {2, 9, 1, 0x20DD, u"向外缩进(&O)", u"缩进/折叠(&C)",
     u"将当前选择区域内所包含的所有语句/顶层注释行或者当前光标位置所处语句/顶层注释行向外缩进一格."},
    {3, 9, 1, 0x20DB, u"向内缩进(&R)", u"缩进/折叠(&C)",
     u"将当前选择区域内所包含的所有语句/顶层注释行或者当前光标位置所处语句/顶层注释行向内缩进一格."},
    {7, 9, 1, 0x200D, u"换行内缩(&N)", u"缩进/折叠(&C)",
     u"如果当前光标处于某定义型成员(包/类/变量/常量/"
     u"方法等)的名称列上,则将用户对成员名称进行的修改同步更新到所有相关程序位置,"
     u"否则将当前语句行从光标位置处换行,然后将所产生的新行及其后面所有同一缩进位置的兄弟行向内缩进一格."},
    {8, 13, 1, 0, u"展开(&E)", u"缩进/折叠(&C)", u"展开当前选择区域内所包含的所有行或者当前光标位置所处行"},
    {10, 9, 1, 0, u"折叠(&C)", u"缩进/折叠(&C)", u"折叠当前选择区域内所包含的所有行或者当前光标位置所处行"},
    {9, 9, 1, 0, u"全部展开(&A)", u"缩进/折叠(&C)",
     u"展开本文档内的所有被折叠内容,包括被折叠的成员和被折叠的属性表及多行注释,但是不包括被隐藏的属性值."},
    {40, 9, 1, 0, u"全部折叠(&L)", u"缩进/折叠(&C)",
     u"折叠本文档内的所有内容,包括可折叠成员和属性表及多行注释."},
    {13, 9, 1, 0, u"设置为嵌入文本行(&L)", u"嵌入/注释(&B)",
     u"将当前选择区域内所包含的所有文档行或者当前光标位置所处文档行设置为嵌入文本行"},
    {14, 9, 1, 0, u"取消嵌入文本行(&M)", u"嵌入/注释(&B)",
     u"取消当前选择区域内所包含的所有文档行或者当前光标位置所处文档行的嵌入文本行状态."},
    {11, 13, 1, 0x204B, u"设置为注释行(&O)", u"嵌入/注释(&B)",
     u"将当前选择区域内所包含的所有语句行或者当前光标位置所处语句行设置为注释行"},
    {12, 9, 1, 0x604B, u"取消注释行(&R)", u"嵌入/注释(&B)",
     u"取消当前选择区域内所包含的所有语句行或者当前光标位置所处语句行的注释状态"},
    {21, 9, 1, 0x002D, u"向前插入对应行(&N)", u"插入(&I)",
     u"根据所处成员类型,在当前文档行位置前插入一个对应类型的新行."},
    {23, 9, 1, 0x202D, u"向前插入空行(&F)", u"插入(&I)", u"在当前文档行位置前插入一个空白行"},
    {24, 9, 1, 0x802D, u"向后插入空行(&B)", u"插入(&I)", u"在当前文档行位置后插入一个空白行"},
    {25, 13, 1, 0x2044, u"插入新类(&C)", u"插入(&I)", u"在当前文档行位置处插入一个新类定义"},
    {28, 9, 1, 0x204D, u"插入新方法(&M)", u"插入(&I)", u"在当前文档行位置处插入一个新方法"},
    {26, 9, 1, 0x2042, u"插入新常量(&T)", u"插入(&I)", u"在当前文档行位置处插入一个新常量"},
    {27, 9, 1, 0x204C, u"插入新成员/局部变量(&L)", u"插入(&I)",
     u"根据所处位置,在当前文档行位置处插入一个新成员/局部变量."},
    {29, 9, 1, 0x2052, u"插入新参数(&R)", u"插入(&I)", u"在当前方法中插入一个新参数"},
    {30, 9, 1, 0x6049, u"插入新属性(&P)", u"插入(&I)", u"在当前类中插入一个新属性"},
    {31, 13, 1, 0x2049, u"插入特定内容...(&A)", u"插入(&I)", u"在当前程序中插入所指定的特定内容"},
    {32, 9, 1, 0xA049, u"插入文件绝对/相对路径(&E)", u"插入(&I)",
     u"在当前程序中插入指定一个或多个文件的绝对/相对路径名称"},
    {33, 9, 1, 0x0079, u"删除当前行(&L)", u"", u"删除当前选择区域或者当前光标所处成员行/属性行"},
    {4, 9, 1, 0x20BD, u"到上一兄弟成员(&P)", u"跳转(&G)", u"跳到当前定义成员的上一个同类型兄弟成员"},
    {5, 9, 1, 0x20BB, u"到下一兄弟成员(&N)", u"跳转(&G)", u"跳到当前定义成员的下一个同类型兄弟成员"},
    {6, 9, 1, 0x2008, u"到父成员(&P)", u"跳转(&G)", u"跳到当前成员的父成员"},
    {18, 13, 1, 0x20DC, u"到匹配括号处(&B)", u"跳转(&G)",
     u"如果当前光标位于左/右大中小括号处,则将光标移动到对应的回括号位置."},
    {19, 8, -1, 0xA0DC, u"选择到匹配括号处(&S)", u"跳转(&G)",
     u"如果当前光标位于左/右大中小括号处,则将光标选择移动到对应的回括号位置."},
    {34, 9, 1, 0x2047, u"转到定义(&G)", u"跳转(&G)", u"跳到当前光标所处成员的定义位置"},
    {36, 9, 1, 0x2057, u"跳到指定行(&L)", u"跳转(&G)", u"跳转到所指定行号"},
    {16, 9, 1, 0x800D, u"编译全部语句(&A)", u"其它(&O)",
     u"对本文档中的所有草稿语句行进行语法编译并将光标移到下一语句行首"},
    {15, 9, 1, 0xA00D, u"编译当前语句(&M)", u"其它(&O)",
     u"对当前光标所处或者当前选择区域内包含的所有草稿语句行进行语法编译"},
    {17, 9, 1, 0, u"值编辑器(&V)", u"其它(&O)",
     u"如果当前光标位于初始值列或有效的属性值列上,则打开值编辑器以对其进行修改."},
    {38, 9, 1, 0x400D, u"属性(&R)", u"其它(&O)",
     u"如果当前成员不为语句成员,显示其属性表,否则显示/隐藏语句参数表"},
    {39, 8, 1, 0xC00D, u"属性(&R)", u"其它(&O)",
     u"如果当前成员不为语句成员,显示其属性表,否则显示/隐藏全部语句参数表"},
    {20, 9, 1, 0, u"显示/隐藏属性值(&A)", u"其它(&O)", u"如果当前光标位于属性值上,则显示/隐藏当前属性值."},
    {35, 9, 1, 0, u"添加事件接收及虚拟方法(&E)", u"",
     u"在当前类中添加对于当前指定对象的事件接收处理方法及定义在其基础类中的虚拟方法"},
    {37, 9, 1, 0, u"打开外部设计器(&D)", u"",
     u"如果当前类为可设计类的继承类且自身或其基础类提供有有效的外部设计器,则打开该外部设计器."},
};
// 58 with the present rows, 10 standard ones and 48 of the editor's. The array sizes and loops
// below follow from it when a row is added.
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// The records the host merges into its menus: the editor's own commands only.
struct CommandRecords {
    // One more than the editor's commands, for the closing record: 58 - 10 + 1 = 49.
    CComCommandRecord records[kRowCount - kClipboardRowCount + 1];
    CommandRecords() : records{} {
        for (int i = kClipboardRowCount; i < kRowCount; ++i) {
            const CommandRow& row = kRows[i];
            // The index drops by the ten skipped rows: row 10 (command 1) lands in records[0] and
            // row 57 (command 37) in records[47]. The record's field order differs from
            // CommandRow's, with the prompt before the menu index and the submenu after it.
            records[i - kClipboardRowCount] = CComCommandRecord{
                row.id, u"", row.flags, row.caption, row.prompt, row.menuIndex, row.submenu, -1, row.shortcut, 0};
        }
        // Closes the list at records[48]. Callers get a bare pointer without a count, so they
        // depend on this record to know where to stop.
        records[kRowCount - kClipboardRowCount] = CComCommandRecord{0, u"", 0, u"", u"", -1, u"", -1, 0, 0};
    }
};

// Keeps the standard rows too, so an entry has the same index as its row: entries[0] is ~0 and
// entries[10] is command 1.
struct BindingTable {
    CommandBindingEntry entries[kRowCount + 1];
    BindingTable() : entries{} {
        for (int i = 0; i < kRowCount; ++i) {
            const CommandRow& row = kRows[i];
            entries[i] = CommandBindingEntry{row.id, row.flags, row.caption, row.prompt, row.submenu, row.shortcut};
        }
        // The closing entry, entries[58], which has to stay after the last copied row.
        entries[kRowCount] = CommandBindingEntry{0, 0, u"", u"", u"", 0};
    }
};

// These captions group the context menu independently of the submenu texts in kRows: commands 2
// and 11 have different submenus there but share kBlockMenu here.
constexpr WCHAR kInsertMenu[] = u"插入...(&I)";
constexpr WCHAR kBlockMenu[] = u"块操作(&K)";
constexpr WCHAR kConvertMenu[] = u"转换(&T)";
// Takes the place of a command id, so a separator entry can also carry a submenu and divide that
// one instead of the top level.
constexpr std::int64_t kSep = kFunctionSeparator;

constexpr CNEFunctionEntry Entry(std::int64_t id, const WCHAR* submenu = u"") {
    return CNEFunctionEntry{u"", nullptr, id, submenu};
}

// Standard commands appear here by their negative values: -5, -6 and -7 are ~4, ~5 and ~6 (cut,
// copy, paste), and -2 and -1 are ~1 and ~0. New entries go before Entry(0), which ends the table.
constexpr CNEFunctionEntry kDefaultEntries[] = {
    Entry(-5),
    Entry(-6),
    Entry(-7),
    Entry(42),
    Entry(kSep),
    Entry(21, kInsertMenu),
    Entry(23, kInsertMenu),
    Entry(24, kInsertMenu),
    Entry(kSep, kInsertMenu),
    Entry(25, kInsertMenu),
    Entry(28, kInsertMenu),
    Entry(26, kInsertMenu),
    Entry(27, kInsertMenu),
    Entry(29, kInsertMenu),
    Entry(30, kInsertMenu),
    Entry(kSep, kInsertMenu),
    Entry(31, kInsertMenu),
    Entry(32, kInsertMenu),
    Entry(11, kBlockMenu),
    Entry(12, kBlockMenu),
    Entry(13, kBlockMenu),
    Entry(14, kBlockMenu),
    Entry(kSep, kBlockMenu),
    Entry(2, kBlockMenu),
    Entry(3, kBlockMenu),
    Entry(43, kConvertMenu),
    Entry(44, kConvertMenu),
    Entry(45, kConvertMenu),
    Entry(46, kConvertMenu),
    Entry(47, kConvertMenu),
    Entry(48, kConvertMenu),
    Entry(49, kConvertMenu),
    Entry(kSep),
    Entry(17),
    Entry(7),
    Entry(20),
    Entry(38),
    Entry(40),
    Entry(9),
    Entry(35),
    Entry(34),
    Entry(37),
    Entry(-2),
    Entry(-1),
    Entry(0),
};

}  // namespace

// The table is built on the first call and kept until the program ends, so the pointer stays valid
// between calls and the caller must not free it.
const CComCommandRecord* GetNECommandRecords() {
    static const CommandRecords table;
    return table.records;
}

const CommandBindingEntry* GetEditCommandTable() {
    static const BindingTable table;
    return table.entries;
}

const CNEFunctionEntry* GetNEDefaultFunctionEntries() { return kDefaultEntries; }
