// The generated server program of the Go measurements, its front end and Go text, and go build.
#include "bench/go_build_program.h"

#include <algorithm>

#include "model/prg_element.h"

namespace {

constexpr std::int64_t kLinesPerMethod = 50;
constexpr std::int64_t kMethodsPerClass = 20;

// std::to_string yields only ASCII digits and a minus sign, so widening char by char is exact.
std::u16string Digits(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// One class of methods in the text form, each method about kLinesPerMethod statement lines.
std::u16string ClassText(std::int64_t index, std::int64_t methods) {
    std::u16string text =
        u"类 C" + Digits(index) + u" <公开 基础类 = demo.base.对象>\n{\n    变量 total <类型 = 整数>\n";
    for (std::int64_t m = 0; m < methods; ++m) {
        text += u"    方法 M" + Digits(m) + u" <公开 类型 = 整数>\n    参数 n <类型 = 整数>\n    {\n";
        text +=
            u"        变量 x <类型 = 整数>\n        变量 y <类型 = 整数>\n        变量 i <类型 = 整数>\n     "
            u"   x = n\n";
        // Each method calls the one before it, so a call of the last one reaches the whole class;
        // M0 has no predecessor and names itself.
        const std::u16string callee = u"M" + Digits(m > 0 ? m - 1 : 0);
        // A round adds six statements: three assignments, a branch, a loop and a call. Counting
        // from 2 leaves room for "x = n" and the return: eight rounds (2, 8, ... 44) give 48 + 2 =
        // 50.
        for (std::int64_t line = 2; line < kLinesPerMethod; line += 6) {
            text +=
                u"        x = x + y * 2 - n\n        如果 (x > y && y != 0)\n        {\n            y = y - "
                u"1\n        }\n";
            text += u"        循环 (0, n, i, 1)\n        {\n            total = total + i % 3\n        }\n";
            text += u"        y = " + callee + u" (x)\n";
        }
        text += u"        返回 (x)\n    }\n";
    }
    return text + u"}\n";
}

}  // namespace

const char16_t kGoBenchRuntimeProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.base <@允许包名不同 = 真>\n\n类 对象 <公开 @别名 = "
    u"\"quarr.CObject\">\n{\n}\n";

// Its startup method calls the last method of every class, so that the front end keeps the whole program.
std::u16string GoBenchProgramText(std::int64_t lines) {
    // Rounds down: 10,000 lines make 200 methods in ten classes; fewer than 50 lines make no
    // class, only the startup class.
    const std::int64_t methods = lines / kLinesPerMethod;
    std::u16string program = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n";
    std::u16string calls;
    for (std::int64_t c = 0; c * kMethodsPerClass < methods; ++c) {
        // The last class takes the remainder: 21 methods give C0 twenty and C1 one. The loop
        // condition keeps count at least 1, so M(count - 1) exists.
        const std::int64_t count = std::min(kMethodsPerClass, methods - c * kMethodsPerClass);
        program += ClassText(c, count);
        calls += u"        变量 c" + Digits(c) + u" <类型 = C" + Digits(c) + u">\n        x = x + c" +
                 Digits(c) + u".M" + Digits(count - 1) + u" (x)\n";
    }
    return program +
           u"类 启动类 <公开 基础类 = demo.base.对象>\n{\n    方法 启动方法 <公开 类型 = 整数>\n    {\n"
           u"        变量 x <类型 = 整数>\n" +
           calls + u"        返回 (x)\n    }\n}\n";
}

GoBenchBuild::GoBenchBuild(const std::u16string& program) {
    m_project.Add(kGoBenchRuntimeProgram, u"demo\\runtime.tsq");
    m_document = m_project.Add(program, u"demo\\app.tsq");
}

std::string GoBenchBuild::Generate(std::map<std::string, std::u16string>& files) {
    // Short-circuiting keeps the order: compile first, then the null check, and only then the
    // question whether the document was kept.
    if (!m_project.Compile() || !m_document || !m_project.IsKept(m_document)) {
        for (const auto& message : m_project.helper.messages)
            if (message.kind == 3) return "the generated program does not compile: " + Utf8Of(message.text);
        return "the generated program does not compile";
    }
    // Reached only on success, so a failure leaves the caller's map unchanged.
    files["app/app.go"] = m_project.GenerateFile(m_document);
    return {};
}

std::string GenerateGoFiles(const std::u16string& program, std::map<std::string, std::u16string>& files) {
    // The temporary project is destroyed before this returns, so a caller's timing includes its
    // release.
    return GoBenchBuild(program).Generate(files);
}

std::string BuildGoFiles(std::map<std::string, std::u16string>& files, const std::filesystem::path& folder,
                         std::mt19937_64& nonces, const std::string& environment) {
    const std::u16string& program = files["app/app.go"];
    // The nonce file must join the program's package, so it repeats the text before the first
    // carriage return.
    const std::u16string packageClause = program.substr(0, program.find(u'\r'));
    // Adding a map entry leaves the reference to the program valid. The shift keeps the number
    // below 2^62, so the cast never turns negative.
    files["app/nonce.go"] =
        packageClause + u"\n\nconst buildNonce = " + Digits(static_cast<std::int64_t>(nonces() >> 2)) + u"\n";
    WriteGoModule(files, folder);
    return RunGoCommand(folder, "go build ./...", nullptr, environment);
}
