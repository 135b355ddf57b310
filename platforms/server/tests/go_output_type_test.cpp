// Output type texts: their form and check against the SDK's targets, the CPU feature rows, and the
// name of the program each type builds.
#include "platforms/server/go_output_type.h"

#include <gtest/gtest.h>

#include <string>

#include "port/text_codec.h"

namespace {

// Failure messages go through a narrow stream, so UTF-16 text is converted first. A plain
// character pointer becomes a string on the way in, so it must not be null.
std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// Uses EXPECT because a function that returns a value cannot use ASSERT. A text that fails to
// parse is reported here, and the caller still gets a type to go on with.
GoOutputType Type(const char16_t* text) {
    GoOutputType type;
    EXPECT_TRUE(ParseOutputType(text, type)) << Utf8(text);
    return type;
}

}  // namespace

TEST(GoOutputType, FormDescriptionAndValidity) {
    CMTextArray targets;
    // The list is deliberately short: linux/amd64 is on it, while windows/riscv64 and linux/arm64
    // are well formed but not on it, so they cannot be valid.
    for (const char16_t* target :
         {u"linux/amd64", u"linux/arm", u"windows/386", u"windows/amd64", u"js/wasm"})
        targets.Add(target);
    const struct {
        const char16_t* text;
        // The form is the return value and validity comes back separately. "linux/amd64/V3" has a
        // good form and a description, yet is invalid because feature levels match by case. Where
        // the form fails, validity is false and the description empty.
        bool form;
        bool valid;
        const char16_t* description;
    } cases[] = {
        {u"linux/amd64", true, true, u"操作系统: linux; CPU架构: amd64"},
        {u" linux / amd64 / v3 ", true, true, u"操作系统: linux; CPU架构: amd64; 微架构级别: v3"},
        {u"windows/386/sse2", true, true, u"操作系统: windows; CPU架构: 386; 浮点指令集: sse2"},
        {u"js/wasm/satconv,signext", true, true, u"操作系统: js; CPU架构: wasm; 体验特性: satconv,signext"},
        // 8 is no GOARM value; an empty third part names no feature; riscv64 is not among the targets.
        {u"linux/arm/8", true, false, u"操作系统: linux; CPU架构: arm; ARM架构: 8"},
        {u"linux/amd64/", true, false, u"操作系统: linux; CPU架构: amd64"},
        {u"windows/riscv64", true, false, u"操作系统: windows; CPU架构: riscv64"},
        {u"linux/amd64/V3", true, false, u"操作系统: linux; CPU架构: amd64; 微架构级别: V3"},
        // An architecture without a feature row takes no feature.
        {u"linux/arm64/v8", true, false, u"操作系统: linux; CPU架构: arm64"},
        {u"linux", false, false, u""},
        {u"/amd64", false, false, u""},
        {u"linux/ /v1", false, false, u""},
        {u"linux/amd64/v1/x", false, false, u""},
        {u"", false, false, u""},
    };
    for (const auto& c : cases) {
        CWString description;
        // Starts as the opposite of the expected value, so a call that leaves it untouched fails,
        // including for texts whose form is wrong.
        bool valid = !c.valid;
        EXPECT_EQ(DescribeOutputType(c.text, description, &valid, targets), c.form) << Utf8(c.text);
        EXPECT_EQ(valid, c.valid) << Utf8(c.text);
        EXPECT_EQ(std::u16string(description.GetText()), c.description) << Utf8(c.text);
    }
}

TEST(GoOutputType, FeatureRowsByExactArchitecture) {
    const struct {
        const char16_t* architecture;
        const char16_t* variable;  // null: no row
        const char16_t* defaultValue;
    } cases[] = {
        {u"arm", u"GOARM", u"5"},
        {u"386", u"GO386", u"sse2"},
        {u"amd64", u"GOAMD64", u"v1"},
        {u"mipsle", u"GOMIPS", u"hardfloat"},
        {u"mips64le", u"GOMIPS64", u"hardfloat"},
        {u"ppc64", u"GOPPC64", u"power8"},
        {u"wasm", u"GOWASM", u"satconv"},
        {u"AMD64", nullptr, nullptr},
        {u"arm64", nullptr, nullptr},
        {u"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const CpuFeatureRow* row = FindCpuFeatureRow(c.architecture);
        ASSERT_EQ(row != nullptr, c.variable != nullptr) << Utf8(c.architecture);
        // Rows without a variable end here, because their default value is null as well and cannot
        // be compared as a string.
        if (!row) continue;
        EXPECT_EQ(std::u16string(row->variable), c.variable);
        // The first value of a row is the default level, for example "v1" for amd64.
        EXPECT_EQ(std::u16string(row->values[0]), c.defaultValue);
    }
}

TEST(GoOutputType, ProgramNamePerType) {
    // The suffix is the type with underscores: "linux/amd64/v3" turns "app.exe" into
    // "app_linux_amd64_v3". The file name is cut at its first dot, so "icon.9.png" gives "icon",
    // while the dot in the folder "v1.2" stays. A default level is ignored when comparing with the
    // host, but still written into the name of a foreign type, as in "app_windows_386_sse2.exe".
    const struct {
        const char16_t* outputPath;
        const char16_t* type;
        const char16_t* host;
        const char16_t* file;
    } cases[] = {
        // The host type builds the output path itself; its default feature level counts as none.
        {u"\\p\\bin\\hello", u"linux/amd64", u"linux/amd64", u"\\p\\bin\\hello"},
        {u"\\p\\bin\\app.exe", u"linux/amd64/v1", u"linux/amd64", u"\\p\\bin\\app.exe"},
        {u"\\p\\bin\\app.exe", u"linux/amd64/v3", u"linux/amd64", u"\\p\\bin\\app_linux_amd64_v3"},
        {u"\\p\\bin\\app.exe", u"linux/amd64", u"windows/386", u"\\p\\bin\\app_linux_amd64"},
        {u"\\p\\bin\\app.exe", u"windows/386/sse2", u"windows/386", u"\\p\\bin\\app.exe"},
        // Windows programs keep or get ".exe" after the suffix; others lose the extension.
        {u"\\p\\bin\\app.exe", u"windows/amd64", u"linux/amd64", u"\\p\\bin\\app_windows_amd64.exe"},
        {u"\\p\\bin\\hello", u"windows/amd64", u"linux/amd64", u"\\p\\bin\\hello_windows_amd64.exe"},
        {u"\\p\\bin\\app.exe", u"windows/386/sse2", u"linux/amd64", u"\\p\\bin\\app_windows_386_sse2.exe"},
        {u"\\p\\v1.2\\hello", u"linux/arm64", u"linux/amd64", u"\\p\\v1.2\\hello_linux_arm64"},
        {u"\\p\\icon.9.png", u"linux/arm/7", u"linux/amd64", u"\\p\\icon_linux_arm_7"},
    };
    for (const auto& c : cases) {
        CWString file;
        MakeOutputTypeFile(c.outputPath, Type(c.type), Type(c.host), file);
        EXPECT_EQ(std::u16string(file.GetText()), c.file) << Utf8(c.type) << " on " << Utf8(c.host);
    }
}
