// The rows of the language's name table and their look-ups. Names, lengths and hashes are all
// compile-time constants, so the table is ready before any code runs, whatever the start-up order.
#include "base/lang_table.h"

#include <array>

#include "base/hashed_text.h"
#include "base/wstring.h"

namespace {

// Marks the rows that are not operators. It lies outside the precedences the operator rows use, 1
// to 9, so it cannot be mistaken for one.
constexpr std::int64_t kNoPrecedence = -1;

// An operand list of a row: an array of records, or none.
struct OperandList {
    // Points into the array and copies nothing, so the array must have static storage. The
    // constexpr arrays below do, which also makes their addresses usable in a compile-time table.
    const KEYWORD_OPERAND_INFO* items = nullptr;
    std::int64_t count = 0;
    // The converting constructor below suppresses the implicit default one. This one is what turns
    // {} into a null pointer with count 0 for rows without operands.
    constexpr OperandList() = default;
    // Takes N from the array's own type, so the count follows when an operand is added or removed.
    // It is not explicit, so a row can name its array directly as an argument.
    template <std::size_t N>
    constexpr OperandList(const KEYWORD_OPERAND_INFO (&list)[N]) : items(list), count(N) {}
};

// Every row is built here, through one of the four helpers below. Length and hash are both derived
// from the name, so renaming a row keeps the three in step. The designated initialisers must stay
// in the struct's declaration order, or C++ rejects them.
constexpr KEYWORD_INFO Row(int id, const WCHAR* name, const WCHAR* english, std::uint64_t flags,
                           std::int64_t precedence, OperandList operands, const WCHAR* resultType,
                           const WCHAR* description) {
    return KEYWORD_INFO{.id = id,
                        .name = name,
                        .length = WideLength(name),
                        .hash = HashWideText(name),
                        .flags = flags,
                        .precedence = precedence,
                        .englishWord = english,
                        .operands = operands.items,
                        .operandCount = operands.count,
                        .resultType = resultType,
                        .description = description};
}

// Types, object words and literals: no operands, no precedence, no result type.
constexpr KEYWORD_INFO Word(int id, const WCHAR* name, const WCHAR* english, const WCHAR* description) {
    return Row(id, name, english, 0, kNoPrecedence, {}, kEmptyText, description);
}

// Adds a precedence to the row. In the table the numbers run from 1 for member access to 9 for
// assignment, with * (3) ahead of + (4), so a lower number stands for tighter binding. The result
// type stays empty for every operator, comparisons included.
constexpr KEYWORD_INFO Operator(int id, const WCHAR* name, const WCHAR* english, std::uint64_t flags,
                                std::int64_t precedence, OperandList operands, const WCHAR* description) {
    return Row(id, name, english, flags, precedence, operands, kEmptyText, description);
}

// A statement row carries KWF_OPTIONAL_OPERANDS exactly when it can stand without operands: its
// list is empty (rows 46 and 47) or holds only KWOF_OPTIONAL entries (43, 45 and 48). Rows 42 and
// 44 need their condition and lack the flag. Keep flag and list in agreement when either changes.
constexpr KEYWORD_INFO Statement(int id, const WCHAR* name, const WCHAR* english, std::uint64_t flags,
                                 OperandList operands, const WCHAR* description) {
    return Row(id, name, english, flags, kNoPrecedence, operands, kEmptyText, description);
}

// The one helper that lets a row name a result type. Rows 49 and 58 give the logical type, the
// other commands an empty text. Flags are fixed at 0, so even a command whose operands are all
// optional, such as row 57, has no KWF_OPTIONAL_OPERANDS.
constexpr KEYWORD_INFO Command(int id, const WCHAR* name, const WCHAR* english, OperandList operands,
                               const WCHAR* resultType, const WCHAR* description) {
    return Row(id, name, english, 0, kNoPrecedence, operands, resultType, description);
}

// One array shared by rows 10 to 17, which differ only in id and name.
constexpr WCHAR kTemplateTypeHelp[] = u"模板数据类型,只能在模板基础类中使用.";

// Each entry gives flags, name, type and description; an empty type means that the table names
// none. KWOF_REPEATABLE is set only on the last entry of a list, and GetOperatorOperandKind relies
// on that because it looks at the last entry alone.
constexpr KEYWORD_OPERAND_INFO kDotOperands[] = {
    {0, u"对象名称", kEmptyText, u"欲访问其成员的对象."},
    {KWOF_REPEATABLE, u"成员名称", kEmptyText, u"所访问的对象成员名称."},
};
constexpr KEYWORD_OPERAND_INFO kArrayItemOperands[] = {
    {0, u"数组数据", kEmptyText, u"欲访问其成员的数组数据."},
    {KWOF_REPEATABLE, u"成员索引", u"整数", u"用作提供将访问的数组成员的索引位置,从0开始."},
};
constexpr KEYWORD_OPERAND_INFO kNegateOperands[] = {
    {0, u"符号取反值", kEmptyText, u"欲翻转其符号的数值."},
};
// The type comes first and the data second, as in the written form (type)data. Only the first
// entry is flagged as a type name.
constexpr KEYWORD_OPERAND_INFO kCastOperands[] = {
    {KWOF_TYPE_NAME, u"数据类型名称", kEmptyText, u"欲转换到的目标数据类型名称."},
    {0, u"欲转换数据", kEmptyText, u"欲转换其数据类型的数据."},
};
constexpr KEYWORD_OPERAND_INFO kMultiplyOperands[] = {
    {0, u"被乘数", kEmptyText, u"相乘运算的第一个数值."},
    {KWOF_REPEATABLE, u"乘数", kEmptyText, u"与被乘数相乘的数值."},
};
constexpr KEYWORD_OPERAND_INFO kDivideOperands[] = {
    {0, u"被除数", kEmptyText, u"相除运算中被除的数值."},
    {KWOF_REPEATABLE, u"除数", kEmptyText, u"用作除数的数值."},
};
constexpr KEYWORD_OPERAND_INFO kModuloOperands[] = {
    {0, u"被除数", kEmptyText, u"模除运算中被除的整数."},
    {KWOF_REPEATABLE, u"除数", kEmptyText, u"用作除数的整数."},
};
constexpr KEYWORD_OPERAND_INFO kAddOperands[] = {
    {0, u"被加数", kEmptyText, u"相加运算的第一个数值或文本."},
    {KWOF_REPEATABLE, u"加数", kEmptyText, u"加到被加数上的数值或文本."},
};
constexpr KEYWORD_OPERAND_INFO kSubtractOperands[] = {
    {0, u"被减数", kEmptyText, u"相减运算中被减的数值."},
    {KWOF_REPEATABLE, u"减数", kEmptyText, u"从被减数中减去的数值."},
};
// Shared by the six comparisons, rows 32 to 35, 37 and 38, so an edit here changes all of them.
// Neither entry repeats, which makes these operators take exactly two operands.
constexpr KEYWORD_OPERAND_INFO kCompareOperands[] = {
    {0, u"被比较数据", kEmptyText, u"比较运算左侧的数据."},
    {0, u"比较数据", kEmptyText, u"与左侧数据进行比较的数据."},
};
// The class name is the second operand here, whereas a cast has its type name first.
constexpr KEYWORD_OPERAND_INFO kInstanceOfOperands[] = {
    {0, u"被检查对象", kEmptyText, u"欲检查其所属类的对象."},
    {KWOF_CLASS_NAME, u"类名", kEmptyText, u"用作检查的类名称."},
};
constexpr KEYWORD_OPERAND_INFO kAndOperands[] = {
    {0, u"逻辑值一", u"逻辑型", u"并且运算的第一个逻辑值."},
    {KWOF_REPEATABLE, u"逻辑值二", u"逻辑型", u"并且运算的第二个逻辑值."},
};
constexpr KEYWORD_OPERAND_INFO kOrOperands[] = {
    {0, u"逻辑值一", u"逻辑型", u"或者运算的第一个逻辑值."},
    {KWOF_REPEATABLE, u"逻辑值二", u"逻辑型", u"或者运算的第二个逻辑值."},
};
// Only the left side must be a variable. With no repeatable entry, GetOperatorOperandKind gives 2
// for this row.
constexpr KEYWORD_OPERAND_INFO kAssignOperands[] = {
    {KWOF_VARIABLE, u"赋值到的变量", kEmptyText, u"接收所赋予值的变量."},
    {0, u"变量或所赋予的值", kEmptyText, u"欲赋予给左侧变量的值."},
};
constexpr KEYWORD_OPERAND_INFO kWhileOperands[] = {
    {0, u"判断值", u"逻辑型", u"决定是否进入循环体的逻辑值."},
};
// The order is start, target, variable, step, and each may be left out. By the help texts the
// defaults are 0, 1, a temporary variable and 1, and the end test is made before the body: start
// 0, target 3, step 1 runs it for 0, 1 and 2. The step must be a non-zero immediate because its
// sign decides whether the test is >= or <=, which has to be known at compile time.
constexpr KEYWORD_OPERAND_INFO kForOperands[] = {
    {KWOF_OPTIONAL, u"变量起始值", u"整数", u"定义循环变量的起始数值.如果被省略,默认值为0."},
    {KWOF_OPTIONAL, u"变量目标值", u"整数",
     u"定义循环变量的目标数值,在循环首部如果发现循环变量值已到达此目标值时(递增值小于0时小于等于目标值,"
     u"递增值大于0时大于等于目标值)将跳出循环.如果被省略,默认值为1."},
    {KWOF_OPTIONAL | KWOF_VARIABLE, u"循环变量", u"整数",
     u"本整数型变量将用作控制循环执行次数,在循环尾部将自动递增或递减该变量内的数值(由变量递增值参数决定)."
     u"循环体中的用户程序可以直接取用此变量中的值.如果被省略,将自动使用内部临时变量."},
    {KWOF_OPTIONAL | KWOF_IMMEDIATE, u"变量递增值", u"整数",
     u"每次执行到循环尾部时都将把此值加入到循环变量中去,此值可为正数或负数,如为正数则递增,为负数则递减."
     u"如果被忽略,则默认值为1. 注意: 必须为本参数提供非0整数立即值,以便编译器建立循环结束条件."},
};
constexpr KEYWORD_OPERAND_INFO kIfOperands[] = {
    {0, u"判断条件", u"逻辑型", u"决定是否进入子语句体的条件值."},
};
// The condition is optional here but required in kIfOperands. As the help text says, a branch
// without one must be the last of its chain.
constexpr KEYWORD_OPERAND_INFO kElseOperands[] = {
    {KWOF_OPTIONAL, u"判断条件", u"逻辑型",
     u"本条件值的结果决定下一步程序执行位置. 注意: 本参数可忽略以不提供,"
     u"但是此时不能再后续跟随其它的\"否则\"语句."},
};
constexpr KEYWORD_OPERAND_INFO kReturnOperands[] = {
    {KWOF_OPTIONAL, u"返回值", kEmptyText,
     u"当所处方法定义有非空返回值数据类型时,必须提供返回到调用方的具体值,否则必须省略掉本参数,"
     u"即两者必须对应."},
};
constexpr KEYWORD_OPERAND_INFO kNotOperands[] = {
    {0, u"待取反逻辑值", u"逻辑型", u"欲进行反转的逻辑值."},
};
constexpr KEYWORD_OPERAND_INFO kBitNotOperands[] = {
    {0, u"待取反整数值", kEmptyText, u"欲按位反转的整数值."},
};
// Shared by rows 51 to 53. Row 50 takes a single value and has its own list.
constexpr KEYWORD_OPERAND_INFO kBitwiseOperands[] = {
    {0, u"整数参数一", kEmptyText, u"参与位运算的第一个整数."},
    {0, u"整数参数二", kEmptyText, u"参与位运算的第二个整数."},
};
// Shared by both shifts, rows 54 and 55. Only the shift count has a stated type; the value shifted
// has none.
constexpr KEYWORD_OPERAND_INFO kShiftOperands[] = {
    {0, u"待位移整数值", kEmptyText, u"欲进行位移的整数值."},
    {0, u"位移数目", u"整数", u"欲移动的位数."},
};
constexpr KEYWORD_OPERAND_INFO kCompileErrorOperands[] = {
    {0, u"编译错误信息", u"文本型", u"报告给编译器的错误信息."},
};
// Both entries are optional, and by the help text a missing check value counts as false, so the
// bare command fails in a debug build.
constexpr KEYWORD_OPERAND_INFO kAssertOperands[] = {
    {KWOF_OPTIONAL, u"检查值", u"逻辑型",
     u"在调试版中,当此参数值为假时,程序将中断执行并报错. 如果被省略,则默认为假."},
    {KWOF_OPTIONAL, u"检查失败信息", u"文本型",
     u"指定当检查失败时(检查值参数为假)所输出的信息. 如果被省略,则默认为空文本."},
};
constexpr KEYWORD_OPERAND_INFO kHookEventOperands[] = {
    {0, u"欲挂接其事件的对象", kEmptyText, u"其事件将被挂接到当前类对象上的对象."},
    {KWOF_OPTIONAL, u"标记值", u"整数",
     u"用作提供欲挂接其事件的对象所对应的标记值,由用户自行定义.该值将被原值发送给事件接收方法,"
     u"用作区分具体的事件来源.如果被省略,则默认为0."},
};
constexpr KEYWORD_OPERAND_INFO kUnhookEventOperands[] = {
    {0, u"欲取消其事件挂接的对象", kEmptyText, u"不再接收其事件的对象."},
};

}  // namespace

// A row's index is its id, and the look-ups and GetOperatorOperandKind index the table directly by
// it. A row put in the middle therefore means renumbering all rows after it, along with the id
// constants that name them. The look-ups search the name only: the English word is carried as
// data, so "int" does not find row 3.
constexpr KEYWORD_INFO KeywordInfoTable[kLangTableSize] = {
    Word(0, u"字节", u"sbyte",
         u"字节(有符号)基本数据类型,有效值范围从-128到127,占用1个字节空间. 特例: 在服务器子平台中,"
         u"本数据类型无符号,即有效值范围从0到255."),
    Word(1, u"短整数", u"short", u"短整数基本数据类型,有效值范围从-32768到32767,占用2个字节空间."),
    Word(2, u"字符", u"wchar",
         u"宽字符基本数据类型,有效值范围从0到65535,占用2个字节空间. 特例: 在服务器子平台中,"
         u"本数据类型等同于32位整数,占用4个字节空间,有效值范围从-2147483648到2147483647."),
    Word(3, u"整数", u"int",
         u"整数基本数据类型,有效值范围从-2147483648到2147483647,占用4个字节空间. 特例: "
         u"在编译64位服务器子平台程序时,有效值范围从-9223372036854775808到9223372036854775807,"
         u"占用8个字节空间. 在服务器子平台中32位整数请使用\"字符\"数据类型等同替代."),
    Word(4, u"变整数", u"vint",
         u"变整数基本数据类型,在编译64位视窗子平台程序时等同于长整数类型,"
         u"编译32位视窗子平台程序时等同于整数类型,在其它情况下均等同于整数类型."),
    Word(5, u"长整数", u"long",
         u"长整数基本数据类型,有效值范围从-9223372036854775808到9223372036854775807,占用8个字节空间."),
    Word(6, u"单精度小数", u"float",
         u"单精度小数基本数据类型,有效值范围从-3.40E+38到3.40E+38,占用4个字节空间."),
    Word(7, u"小数", u"double", u"双精度小数基本数据类型,有效值范围从-1.7E+308到1.7E+308,占用8个字节空间."),
    Word(8, u"逻辑型", u"bool", u"逻辑型基本数据类型,有效值为真/假."),
    Word(9, u"文本型", u"string", u"文本型基本数据类型,用作记录一段字符串文本."),
    Word(10, u"模板类型1", nullptr, kTemplateTypeHelp),
    Word(11, u"模板类型2", nullptr, kTemplateTypeHelp),
    Word(12, u"模板类型3", nullptr, kTemplateTypeHelp),
    Word(13, u"模板类型4", nullptr, kTemplateTypeHelp),
    Word(14, u"模板类型5", nullptr, kTemplateTypeHelp),
    Word(15, u"模板类型6", nullptr, kTemplateTypeHelp),
    Word(16, u"模板类型7", nullptr, kTemplateTypeHelp),
    Word(17, u"模板类型8", nullptr, kTemplateTypeHelp),
    Word(18, u"本对象", u"this", u"用作在类成员方法中代表所处类的对象本身"),
    Word(19, u"父对象", u"super",
         u"用作在类成员方法中代表所处类的父对象,注意本关键字只能在句点操作符的第一个参数位置处使用."),
    Word(20, u"真", u"true", u"用作代表逻辑值真"),
    Word(21, u"假", u"false", u"用作代表逻辑值假"),
    Word(22, u"空对象", u"null", u"用作代表空对象"),
    Operator(23, u".", nullptr, 0, 1, kDotOperands, u"句点分隔操作符,用作分隔对象与其成员名称."),
    Operator(24, u"$取数组成员", nullptr, KWF_VALUE_ONLY, 1, kArrayItemOperands,
             u"数组成员访问操作符,用作访问所指定索引位置处的数组成员."),
    Operator(25, u"$取负数", nullptr, KWF_VALUE_ONLY | KWF_RIGHT_TO_LEFT, 2, kNegateOperands,
             u"算术取反操作符,用作返回将指定数值进行符号翻转后的结果值."),
    Operator(26, u"$类型转换", nullptr, KWF_VALUE_ONLY | KWF_RIGHT_TO_LEFT, 2, kCastOperands,
             u"类型强转操作符,用作将数据转换到所指定的数据类型.格式为:\"(欲强转数据类型)欲转换类型的数据\". "
             u"允许以下数据类型之间进行强制转换: 1.\"空对象\"可以转换到任何类数据类型或文本型; 2."
             u"数值数据类型之间可以强行转换; 3.常量类可以转换到其所对应的基本数据类型; 4."
             u"类数据类型只能强行转换到其基础类或者继承类."),
    Operator(27, u"*", nullptr, KWF_VALUE_ONLY, 3, kMultiplyOperands,
             u"算术相乘操作符,用作计算两个数值的相乘结果."),
    Operator(28, u"/", nullptr, KWF_VALUE_ONLY, 3, kDivideOperands,
             u"算术相除操作符,用作计算两个数值的相除结果."),
    Operator(29, u"%", nullptr, KWF_VALUE_ONLY, 3, kModuloOperands,
             u"算术模除操作符,用作计算两个整数的相除后的余数."),
    Operator(30, u"+", nullptr, KWF_VALUE_ONLY, 4, kAddOperands,
             u"相加操作符,用作计算两个数值/文本的相加结果."),
    Operator(31, u"-", nullptr, KWF_VALUE_ONLY, 4, kSubtractOperands,
             u"算术相减操作符,用作计算两个数值的相减结果."),
    Operator(32, u"<=", nullptr, KWF_VALUE_ONLY, 5, kCompareOperands,
             u"小于等于逻辑比较操作符,当左侧参数小于等于右侧参数时返回真."),
    Operator(33, u">=", nullptr, KWF_VALUE_ONLY, 5, kCompareOperands,
             u"大于等于逻辑比较操作符,当左侧参数大于等于右侧参数时返回真."),
    Operator(34, u"<", nullptr, KWF_VALUE_ONLY, 5, kCompareOperands,
             u"小于逻辑比较操作符,当左侧参数小于右侧参数时返回真."),
    Operator(35, u">", nullptr, KWF_VALUE_ONLY, 5, kCompareOperands,
             u"大于逻辑比较操作符,当左侧参数大于右侧参数时返回真."),
    Operator(36, u"属于", u"instanceof", KWF_VALUE_ONLY, 5, kInstanceOfOperands,
             u"返回左侧对象是否为右侧类或者其继承类的实例对象"),
    Operator(37, u"==", nullptr, KWF_VALUE_ONLY, 6, kCompareOperands,
             u"等于逻辑比较操作符,当左侧参数等于右侧参数时返回真."),
    Operator(38, u"!=", nullptr, KWF_VALUE_ONLY, 6, kCompareOperands,
             u"不等于逻辑比较操作符,当左侧参数不等于右侧参数时返回真."),
    Operator(39, u"&&", u"且", KWF_VALUE_ONLY, 7, kAndOperands,
             u"并且逻辑操作符,当左侧参数和右侧参数均为逻辑值真时返回真."),
    Operator(40, u"||", u"或", KWF_VALUE_ONLY, 8, kOrOperands,
             u"或者逻辑操作符,当左侧参数和右侧参数其中任意一个为逻辑值真时返回真."),
    Operator(41, u"=", nullptr, KWF_RIGHT_TO_LEFT, 9, kAssignOperands,
             u"赋值操作符,将右侧参数的值赋予给左侧参数所指定的变量."),
    Statement(42, u"判断循环", u"while", KWF_HAS_BLOCK, kWhileOperands,
              u"本命令根据提供的逻辑参数的值,来决定是否进入循环体.如果提供的逻辑参数值为真,"
              u"程序顺序执行下一条语句进入循环体,否则跳转到本命令循环体的下一条语句处."),
    Statement(43, u"循环", u"for", KWF_HAS_BLOCK | KWF_OPTIONAL_OPERANDS, kForOperands,
              u"本命令将利用变量对循环体内的命令进行循环执行."
              u"第一次执行此命令时将使用\"变量起始值\"参数初始化\"循环变量\"参数所指定的变量.每次(包括第一次"
              u")执行到此命令处都将判断循环变量内的值是否已经到达\"变量目标值\"参数所指定的值,如已到达,"
              u"则跳转到循环体的下一条语句处,否则进入循环体."),
    Statement(44, u"如果", u"if", KWF_HAS_BLOCK, kIfOperands,
              u"本命令根据所提供逻辑参数的值,来决定是否改变程序的执行位置.如果提供的逻辑参数值为真,"
              u"程序继续顺序向下执行进入本命令的子语句体,然后跳过本命令后续所有的\"否则\"命令,"
              u"为假则将跳过本命令的子语句体."),
    Statement(45, u"否则", u"elseif", KWF_HAS_BLOCK | KWF_OPTIONAL_OPERANDS, kElseOperands,
              u"本命令只能放在\"如果\"或其它\"否则\"命令的后面,根据所提供逻辑参数的值,"
              u"来决定是否改变程序的执行位置.如果提供的逻辑参数值为真,"
              u"程序继续顺序向下执行进入本命令的子语句体,然后跳过本命令后续所有的\"否则\"命令,"
              u"为假则将跳过本命令的子语句体."),
    Statement(46, u"到循环尾", u"continue", KWF_OPTIONAL_OPERANDS, {},
              u"本命令转移当前程序执行位置到当前所处循环体的尾部"),
    Statement(47, u"跳出循环", u"break", KWF_OPTIONAL_OPERANDS, {},
              u"本命令转移当前程序执行位置到当前所处循环体尾部的下一条语句处"),
    Statement(48, u"返回", u"return", KWF_OPTIONAL_OPERANDS, kReturnOperands,
              u"本命令转移当前程序执行位置到调用本语句所处方法的下一条语句处,"
              u"并可根据需要返回一个值到调用语句处."),
    Command(49, u"取反", nullptr, kNotOperands, u"逻辑型", u"将所指定逻辑值进行反转,返回反转后的结果."),
    Command(50, u"位取反", nullptr, kBitNotOperands, kEmptyText,
            u"将所指定整数值的每一位进行反转,返回反转后的结果."),
    Command(51, u"位与", nullptr, kBitwiseOperands, kEmptyText,
            u"将参数1的每一位与参数2的对应位进行与操作,返回运算后的结果."),
    Command(52, u"位或", nullptr, kBitwiseOperands, kEmptyText,
            u"将参数1的每一位与参数2的对应位进行或操作,返回运算后的结果."),
    Command(53, u"位异或", nullptr, kBitwiseOperands, kEmptyText,
            u"将参数1的每一位与参数2的对应位进行异或操作,返回运算后的结果."),
    Command(54, u"位左移", nullptr, kShiftOperands, kEmptyText,
            u"将参数1的每一位向左移动参数2所指定的数目,返回运算后的结果."),
    Command(55, u"位右移", nullptr, kShiftOperands, kEmptyText,
            u"将参数1的每一位向右移动参数2所指定的数目,返回运算后的结果."),
    Command(56, u"编译出错", u"cerror", kCompileErrorOperands, kEmptyText,
            u"仅在编译程序时起作用,用作告知编译器发现了编译错误并停止编译."),
    Command(57, u"调试检查", u"assert", kAssertOperands, kEmptyText,
            u"本命令仅在编译程序的调试版本时被执行,在编译发布版时所处整条语句均将被忽略不被编译.在调试版中,"
            u"当所提供的参数值为假时,程序将在此处中断执行并报错."),
    Command(58, u"为调试版", nullptr, {}, u"逻辑型", u"返回当前所编译程序是否为调试版本"),
    Command(59, u"挂接事件", nullptr, kHookEventOperands, kEmptyText,
            u"将指定对象所支持的事件挂接到当前类对象中的对应事件接收方法上. 本命令仅用作动态挂接对象事件,"
            u"类及类中定义的成员对象变量除非明确指定不自动挂接,均会自动挂接事件."),
    Command(60, u"取消事件挂接", nullptr, kUnhookEventOperands, kEmptyText,
            u"不再将指定对象所支持的事件挂接到当前类对象中的对应事件接收方法上."
            u"无论是自动挂接事件还是手动调用挂接事件关键字挂接的对象,均可以调用本关键字取消其事件挂接."
            u"事件挂接一旦取消,该对象的事件将不会再被接收到."),
};

namespace {

// Catches a row inserted, dropped or swapped without renumbering. It also catches a table shorter
// than kLangTableSize, since the missing rows at the end would be zero-filled and have id 0.
constexpr bool RowsAreNumberedInOrder() {
    for (int i = 0; i < kLangTableSize; ++i)
        if (KeywordInfoTable[i].id != i) return false;
    return true;
}
static_assert(RowsAreNumberedInOrder(), "a row's position is its id");
// Pins the hash formula and the reading of the source's characters. The two units are 25972 and
// 25968: 25972 * 5 + 25968 = 155828, and the forced low bit makes 155829. A source file decoded
// with the wrong character set would fail here.
static_assert(KeywordInfoTable[kLangIdInt].hash == 155829 && KeywordInfoTable[kLangIdInt].length == 2);
// "." is unit 46, which the low bit turns into 47; "==" gives 61 * 5 + 61 = 366, hence 367.
static_assert(KeywordInfoTable[23].hash == 47 && KeywordInfoTable[37].hash == 367);
static_assert(KeywordInfoTable[40].length == 2 && KeywordInfoTable[kLangIdLast].length == 6);

// Row numbers by hash, in 512 slots probed in turn from the hash's own slot to an empty one: a look-up
// reads a slot or two, not the hash of every row in its range (a row spans more than a cache line). With
// eight slots a row the run of taken slots a look-up must read to its end stays short: every node of
// every statement is looked up.
constexpr std::uint32_t kHashSlots = 512;

// The product wraps at 32 bits and the shift keeps its top 9 bits, a slot from 0 to 511; shift and
// kHashSlots must change together. The hash's own low bits would serve badly, as the lowest is
// always 1 and half the slots would never be a starting point. Hash 47 starts at slot 24.
constexpr std::uint32_t HashSlot(std::uint32_t hash) { return (hash * 2654435761u) >> 23; }

// Filled by a lambda that runs at compile time. An int8_t holds row numbers up to 127, ample for
// the 61 rows; a table grown past 128 rows needs a wider type.
constexpr std::array<std::int8_t, kHashSlots> kRowsByHash = [] {
    std::array<std::int8_t, kHashSlots> slots{};
    // Empty has to be -1, since the zero the array starts with is a valid row number.
    slots.fill(-1);
    // The rising order matters: when rows share a hash, the lower number gets the earlier place in
    // the run, and FindRow depends on that.
    for (int id = 0; id < kLangTableSize; ++id) {
        // Different names can share a hash: "." (46) and "/" (47) both hash to 47 and start at
        // slot 24. Row 23 goes in first and row 28 takes a later free slot. The search for a free
        // slot ends because there are far fewer rows than slots.
        std::uint32_t slot = HashSlot(KeywordInfoTable[id].hash);
        while (slots[slot] != -1) slot = (slot + 1) % kHashSlots;
        slots[slot] = static_cast<std::int8_t>(id);
    }
    return slots;
}();

// The row of the smallest number from firstId to lastId with this hash whose name `matches`: the row a
// scan of the range in order finds first. Rows went into the slots by number, so the rows of one hash
// lie along its probe run in rising number: the first that fits is the one.
template <class Matches>
const KEYWORD_INFO* FindRow(std::uint32_t hash, int firstId, int lastId, Matches matches) {
    // An empty slot proves that the row is absent, because filling would have used it. This holds
    // only while no entry is ever taken out, and it needs at least one empty slot for the loop to
    // end.
    for (std::uint32_t slot = HashSlot(hash); kRowsByHash[slot] != -1; slot = (slot + 1) % kHashSlots) {
        const KEYWORD_INFO& row = KeywordInfoTable[kRowsByHash[slot]];
        // A run also holds rows of other hashes that were pushed along, so the hash is compared
        // first and the name last. A row that fits but lies outside the range does not end the
        // search. Looking up "/" passes row 23, which has the same hash, and only the name test
        // leads on to row 28.
        if (row.hash == hash && row.id >= firstId && row.id <= lastId && matches(row)) return &row;
    }
    return nullptr;
}

// The row's name is the whole of the terminated text: its units, then the text's end.
bool NameEqualsText(const KEYWORD_INFO& row, const WCHAR* text) {
    // The text's length is not known here. If it is shorter than the name, its terminating zero
    // differs from the name's unit, as no name contains a zero, and the loop stops before reading
    // past the end.
    for (std::int64_t i = 0; i < row.length; ++i)
        if (text[i] != row.name[i]) return false;
    // Rejects a text that merely begins with the name: for a name of two units followed by "x",
    // text[2] is "x" and not zero.
    return text[row.length] == 0;
}

// For a text that need not be terminated: the length is compared before any unit is read, so
// neither side is read beyond its end.
bool NameEqualsRange(const KEYWORD_INFO& row, const WCHAR* text, std::int64_t length, std::uint32_t hash) {
    return MatchHashedText(HASHED_TEXT{row.name, row.length, row.hash}, text, length, hash);
}

// Keeps a caller's row range inside the table.
bool ClampRange(int& firstId, int& lastId) {
    // Changes the caller's variables in place. A range of -5 to 1000 becomes 0 to 60; one wholly
    // outside, such as 70 to 80, becomes 70 to 60 and gives false, as does a range given in
    // reverse.
    if (firstId < 0) firstId = 0;
    if (lastId > kLangIdLast) lastId = kLangIdLast;
    return firstId <= lastId;
}

}  // namespace

// For a piece of a longer text: it is trimmed and hashed here, and needs no terminator. The result
// points into the constant table, so it stays valid for the whole run and must not be freed.
const KEYWORD_INFO* LookupLangTableEntry(const WCHAR* text, std::int64_t length, int firstId, int lastId) {
    if (!text || !ClampRange(firstId, lastId)) return nullptr;
    // Trims every unit up to 32, which covers tabs, line ends and other control characters. Wider
    // blanks such as the ideographic space U+3000 are kept and make the look-up fail.
    while (length > 0 && *text <= u' ') {
        ++text;
        --length;
    }
    while (length > 0 && text[length - 1] <= u' ') --length;
    // Also the exit for a negative length, which both trimming loops leave as it is.
    if (length <= 0) return nullptr;
    // Must come after the trimming, since the hash covers exactly the units that are to equal the
    // name.
    std::uint32_t hash = HashWideRange(text, length);
    return FindRow(hash, firstId, lastId,
                   [&](const KEYWORD_INFO& row) { return NameEqualsRange(row, text, length, hash); });
}

// For a terminated text whose hash the caller already has. The hash must be HashWideText of that
// same text: it is not recomputed, and with another value even a name in the table is not found.
// Nothing is trimmed, so a leading blank means no match.
const KEYWORD_INFO* LookupLangTableEntryByKey(const WCHAR* text, std::uint32_t hash, int firstId,
                                              int lastId) {
    if (!text || !ClampRange(firstId, lastId)) return nullptr;
    return FindRow(hash, firstId, lastId,
                   [text](const KEYWORD_INFO& row) { return NameEqualsText(row, text); });
}

// The look-up covers the whole table. A null or empty name hashes to 0, which no row has as each
// row's hash is odd, so the result is null.
const KEYWORD_INFO* LookupLangTableEntryByName(const WCHAR* name, const void* vintIsLong) {
    const KEYWORD_INFO* row = LookupLangTableEntryByKey(name, HashWideText(name), 0, kLangIdLast);
    // The row for vint is never returned: its place is taken by the long row or the int row. The
    // pointer serves only as a yes or no and is not read through; null selects int.
    if (row && row->id == kLangIdVint) return &KeywordInfoTable[vintIsLong ? kLangIdLong : kLangIdInt];
    return row;
}

int GetOperatorOperandKind(int id) {
    // Comes before the table access, so an id of any value, negative ones included, is accepted
    // and gives 0.
    if (id < kLangIdFirstOperator || id > kLangIdLastOperator) return 0;
    const KEYWORD_INFO& row = KeywordInfoTable[id];
    // Also keeps the index operandCount - 1 below from going under zero for a row without
    // operands. Negation, row 25, ends here with 1.
    if (row.operandCount < 2) return 1;
    // The last entry decides. Row 32 (<=) has two plain operands and gives 2; row 27 (*) ends in a
    // repeatable one and gives 3.
    return (row.operands[row.operandCount - 1].flags & KWOF_REPEATABLE) ? 3 : 2;
}
