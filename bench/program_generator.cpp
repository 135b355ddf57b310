// Generated program texts: classes of declarations and methods, the method bodies made of nested
// statements drawn from a fixed pseudo-random sequence, so that every run measures the same program.
#include "bench/program_generator.h"

namespace {

// A linear congruential sequence: the same on every platform and library, unlike the standard
// distributions.
class Sequence {
public:
    // The product wraps in 32 bits before it is widened: seed 1 gives the state 2654435762, seed 2
    // gives 1013904227.
    explicit Sequence(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    // Returns 0 to bound - 1; bound must not be 0. The state wraps at 2^64, and in such a sequence
    // the low bits repeat after short periods, so only the top 31 bits are used.
    std::uint32_t Next(std::uint32_t bound) {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state;
};

// The callers of Pick pass the lengths of these tables as plain numbers (16, 8 and 4), so a
// changed table needs its calls changed too.
const char* const kNouns[] = {"订单", "客户", "库存", "账户", "报表", "日志", "商品", "仓库",
                              "发票", "员工", "部门", "合同", "消息", "任务", "文件", "设备"};
const char* const kVerbs[] = {"计算", "检查", "更新", "汇总", "导出", "载入", "比较", "统计"};
const char* const kTypes[] = {"整数", "文本", "小数", "逻辑型"};

// Writes one program and is then used up. All text goes through Line, which keeps the line count
// that Write and WriteClass compare with the target, and all choices come from one sequence, so an
// added or removed draw changes everything generated after it.
class ProgramWriter {
public:
    ProgramWriter(std::int64_t lines, std::uint32_t seed) : m_target(lines), m_random(seed) {}

    std::string Write() {
        Line("<Quarr程序 类型 = \"通常\" 版本 = 1 />");
        Line("// 生成的程序: 用于规模测量");
        Line("包 测量.生成程序");
        // The target is checked only between classes and methods, so open blocks are always closed
        // and the text usually ends somewhat past it. A target of 3 or less gives just the header
        // lines. The running number keeps class names distinct when a noun is drawn again.
        for (int c = 0; m_lines < m_target; ++c) WriteClass(c);
        // A member is not moved by a plain return; the explicit move saves copying the whole text.
        return std::move(m_text);
    }

private:
    // The text must hold no line break of its own, or the count falls behind the real number of
    // lines. An empty text still gets the indentation.
    void Line(const std::string& text) {
        m_text.append(m_indent * 4, ' ');
        m_text += text;
        m_text += '\n';
        ++m_lines;
    }
    // The indent grows after the opening line and shrinks before the closing one, so both braces'
    // lines align. Each Open needs its Close.
    void Open(const std::string& text) {
        Line(text + " {");
        ++m_indent;
    }
    void Close() {
        --m_indent;
        Line("}");
    }
    const char* Pick(const char* const* words, std::uint32_t n) { return words[m_random.Next(n)]; }

    void WriteClass(int c) {
        const std::string name = std::string(Pick(kNouns, 16)) + "类" + std::to_string(c);
        Line("");
        Line("// " + name + ": 数据与处理");
        Open("类 " + name + " <公开>");
        Line("常量 上限 = " + std::to_string(100 + c));
        Line("变量 总数 为 整数 <公开>");
        Line("变量 名称 为 文本 = \"" + name + "\"   // 显示用");
        for (int f = 0; f < 3; ++f)
            Line("变量 " + std::string(Pick(kNouns, 16)) + std::to_string(f) + " 为 " + Pick(kTypes, 4));
        // 4 to 11 methods, fewer when the target is reached on the way.
        const int methods = 4 + static_cast<int>(m_random.Next(8));
        for (int m = 0; m < methods && m_lines < m_target; ++m) WriteMethod(m);
        Close();
    }

    void WriteMethod(int m) {
        Line("");
        Open("方法 " + std::string(Pick(kVerbs, 8)) + std::to_string(m) + " <公开 类型 = 整数 注释 = \"第 " +
             std::to_string(m) + " 个方法\">");
        Line("参数 n 为 整数");
        Line("参数 说明 为 文本");
        Line("变量 和 为 整数 = 0");
        // 3 to 12 statements at depth 0, each possibly a whole nest of blocks.
        const int blocks = 3 + static_cast<int>(m_random.Next(10));
        for (int b = 0; b < blocks; ++b) WriteStatement(0);
        Line("返回 (和)");
        Close();
    }

    void WriteStatement(int depth) {
        // Drawn for each statement, even where the chosen case does not use it.
        const std::string k = std::to_string(m_random.Next(1000));
        // Cases 0 to 2 open blocks and are possible only below depth 3. From depth 3 on, 3 +
        // Next(4) gives 3 to 6, all single lines, which is what ends the recursion.
        switch (depth < 3 ? m_random.Next(7) : 3 + m_random.Next(4)) {
            case 0:
                Open("如果 (和 > " + k + " && n != 0)");
                WriteBlock(depth);
                Close();
                // About every second condition gets an else branch.
                if (m_random.Next(2)) {
                    Open("否则");
                    WriteBlock(depth);
                    Close();
                }
                break;
            case 1:
                Open("循环 (整数 i = 1; i <= n; i++)");
                WriteBlock(depth);
                Close();
                break;
            case 2:
                Open("循环 (k = " + k + "; k > 0; k--)");
                WriteBlock(depth);
                Close();
                break;
            case 3:
                Line("和 = 和 + n * " + k + "   // 累加第 " + k + " 项");
                break;
            case 4:
                Line("总数++");
                break;
            case 5:
                Line("输出 (\"结果: \" + 说明 + " + k + ")");
                break;
            default:
                Line("和 = (和 * 3 + " + k + ") % 上限");
                break;
        }
    }

    // 1 to 4 statements one level deeper. With else branches and full blocks, a statement takes at
    // most 12 lines at depth 2, 4 + 8 * 12 = 100 at depth 1 and 4 + 8 * 100 = 804 at depth 0, so
    // one method can overshoot the target by thousands of lines.
    void WriteBlock(int depth) {
        const int statements = 1 + static_cast<int>(m_random.Next(4));
        for (int s = 0; s < statements; ++s) WriteStatement(depth + 1);
    }

    std::int64_t m_target;
    Sequence m_random;
    std::string m_text;
    std::int64_t m_lines = 0;
    int m_indent = 0;
};

}  // namespace

std::string GenerateProgramText(std::int64_t lines, std::uint32_t seed) {
    return ProgramWriter(lines, seed).Write();
}
