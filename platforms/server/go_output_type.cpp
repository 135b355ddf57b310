// Output type texts, the CPU feature table and the program names of output types.
#include "platforms/server/go_output_type.h"

#include <string_view>

#include "base/file_name_parts.h"
#include "platforms/server/server_message_table.h"
#include "port/wide_crt.h"

// Turns output type texts into parts, a validity answer and a program path. ParseOutputType does
// the splitting that DescribeOutputType builds on, and IsHostOutputType decides whether
// MakeOutputTypeFile keeps the build's path or adds a suffix. The searches in this table stop at a
// null: the last row ends the rows, and the unfilled slots end each value list, so a row can hold
// four values at most. The first value of a row must stay the default, because IsHostOutputType
// compares with it.
constexpr CpuFeatureRow CpuFeatureTable[11] = {
    {u"arm", u"ARM架构", u"GOARM", {u"5", u"6", u"7"}},
    {u"386", u"浮点指令集", u"GO386", {u"sse2", u"softfloat"}},
    {u"amd64", u"微架构级别", u"GOAMD64", {u"v1", u"v2", u"v3", u"v4"}},
    {u"mips", u"浮点指令集", u"GOMIPS", {u"hardfloat", u"softfloat"}},
    {u"mipsle", u"浮点指令集", u"GOMIPS", {u"hardfloat", u"softfloat"}},
    {u"mips64", u"浮点指令集", u"GOMIPS64", {u"hardfloat", u"softfloat"}},
    {u"mips64le", u"浮点指令集", u"GOMIPS64", {u"hardfloat", u"softfloat"}},
    {u"ppc64", u"目标指令集", u"GOPPC64", {u"power8", u"power9", u"power10"}},
    {u"ppc64le", u"目标指令集", u"GOPPC64", {u"power8", u"power9", u"power10"}},
    {u"wasm", u"体验特性", u"GOWASM", {u"satconv", u"signext", u"satconv,signext"}},
    {nullptr, nullptr, nullptr, {}},
};

namespace {

std::u16string_view Trimmed(std::u16string_view part) {
    while (!part.empty() && part.front() <= u' ') part.remove_prefix(1);
    while (!part.empty() && part.back() <= u' ') part.remove_suffix(1);
    return part;
}

}  // namespace

const CpuFeatureRow* FindCpuFeatureRow(const WCHAR* architecture) {
    if (IsEmptyText(architecture)) return nullptr;
    for (const CpuFeatureRow* row = CpuFeatureTable; row->architecture; ++row)
        if (wcscmp(row->architecture, architecture) == 0) return row;
    return nullptr;
}

bool IsCpuFeatureValue(const CpuFeatureRow& row, const WCHAR* feature) {
    for (const WCHAR* const* value = row.values; *value; ++value)
        if (wcscmp(*value, feature) == 0) return true;
    return false;
}

bool ParseOutputType(const WCHAR* text, GoOutputType& type) {
    // Reset before any test, so a refused text leaves empty parts and not those of an earlier
    // call.
    type = GoOutputType{};
    std::u16string_view rest(text ? text : u"");
    std::u16string parts[3];
    std::size_t count = 0;
    for (;;) {
        const std::size_t slash = rest.find(u'/');
        // Reached with three parts only when another slash followed the third, so both "a/b/c/d"
        // and "a/b/c/" are refused.
        if (count == 3) return false;
        parts[count++] = Trimmed(rest.substr(0, slash));
        if (slash == std::u16string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    if (count < 2 || parts[0].empty() || parts[1].empty()) return false;
    type.system = std::move(parts[0]);
    type.architecture = std::move(parts[1]);
    type.feature = std::move(parts[2]);
    // "linux/arm/" parses with an empty feature and this flag set, and DescribeOutputType then
    // reports it as not valid; "linux/arm" leaves the flag clear.
    type.hasFeaturePart = count == 3;
    return true;
}

bool DescribeOutputType(const WCHAR* text, CWString& description, bool* valid, const CMTextArray& targets) {
    description.Free();
    if (valid) *valid = false;
    GoOutputType type;
    if (!ParseOutputType(text, type)) return false;
    const CpuFeatureRow* row = FindCpuFeatureRow(type.architecture.c_str());
    description.Format(GetServerMessageText(kPsMsgOsAndArch), type.system.c_str(), type.architecture.c_str());
    if (!type.feature.empty() && row)
        description.AppendFormat(u"; %s: %s", row->caption, type.feature.c_str());
    if (valid) {
        // Rebuilt from the trimmed parts, so blanks around the slash in the text do not spoil the
        // search.
        const std::u16string target = type.system + u'/' + type.architecture;
        *valid = targets.Find(target.c_str()) >= 0 &&
                 (!type.hasFeaturePart ||
                  (row && !type.feature.empty() && IsCpuFeatureValue(*row, type.feature.c_str())));
    }
    return true;
}

bool IsHostOutputType(const GoOutputType& type, const GoOutputType& host) {
    if (type.system != host.system || type.architecture != host.architecture) return false;
    if (type.feature.empty()) return true;
    const CpuFeatureRow* row = FindCpuFeatureRow(type.architecture.c_str());
    // For amd64 "v1" counts as the host type and "v2" does not. An architecture without a row has
    // no known default, so a feature written for it is not the host's.
    return row && type.feature == row->values[0];
}

const WCHAR* MakeOutputTypeFile(const WCHAR* outputPath, const GoOutputType& type, const GoOutputType& host,
                                CWString& out) {
    if (IsHostOutputType(type, host)) {
        out.Assign(outputPath);
        return out.GetText();
    }
    std::u16string suffix = u"_" + type.system + u"_" + type.architecture;
    if (!type.feature.empty()) suffix += u"_" + type.feature;
    const WCHAR* extension = FindFileExt(outputPath);
    // outputPath must not be null here: a view cannot be made from a null pointer.
    const std::u16string_view path(outputPath);
    const std::size_t baseLength = extension ? static_cast<std::size_t>(extension - outputPath) : path.size();
    std::u16string file(path.substr(0, baseLength));
    file += suffix;
    // "app.exe" becomes "app_windows_amd64_v3.exe" for windows/amd64/v3 and "app_linux_arm" for
    // linux/arm.
    if (type.system == u"windows") file += extension ? extension : u".exe";
    out.Assign(file.c_str());
    return out.GetText();
}
