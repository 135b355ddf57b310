// Output types of a server build: "system/architecture[/feature]" texts, the CPU feature levels the Go
// tool chain knows per architecture, the check of a type against the SDK's targets, and the name of
// the program each type builds. Used by the build and by the output-type dialog.
#pragma once

#include <string>

#include "base/text_array.h"
#include "base/wstring.h"

// The feature levels of one architecture: its caption, the Go variable that selects one, and the
// allowed values (null-ended), the first being the tool chain's default.
struct CpuFeatureRow {
    const WCHAR* architecture;
    const WCHAR* caption;
    const WCHAR* variable;
    const WCHAR* values[5];
};

// arm, 386, amd64, mips, mipsle, mips64, mips64le, ppc64, ppc64le, wasm, then an all-empty row.
extern const CpuFeatureRow CpuFeatureTable[11];

// The row of the architecture (exact comparison); null for none and for an empty architecture.
const CpuFeatureRow* FindCpuFeatureRow(const WCHAR* architecture);
// Whether the feature is one of the row's values (exact comparison).
bool IsCpuFeatureValue(const CpuFeatureRow& row, const WCHAR* feature);

// An output type text split into its parts, each trimmed of blanks.
struct GoOutputType {
    std::u16string system;
    std::u16string architecture;
    std::u16string feature;
    bool hasFeaturePart = false;  // a third part was written, maybe empty
};

// Splits at "/": two or three parts with non-empty first and second parts; false for anything else.
bool ParseOutputType(const WCHAR* text, GoOutputType& type);

// Whether the text has the form of an output type. description becomes "操作系统: ...; CPU架构: ..."
// with the feature's caption and value appended when a feature of a known row is given. valid (when
// asked for) tells whether "system/architecture" is one of the targets and a third part, when written,
// is one of the architecture's feature values.
bool DescribeOutputType(const WCHAR* text, CWString& description, bool* valid, const CMTextArray& targets);

// Whether the type builds for the host: the host's system and architecture, and no feature or the
// architecture's default one.
bool IsHostOutputType(const GoOutputType& type, const GoOutputType& host);

// The program a type builds from the build's output path: the path itself for the host type; else the
// path with "_system_architecture[_feature]" inserted before the name's extension for "windows" (and
// ".exe" added when the name has none), or appended to the path without its extension for any other
// system. Returns out's text.
const WCHAR* MakeOutputTypeFile(const WCHAR* outputPath, const GoOutputType& type, const GoOutputType& host,
                                CWString& out);
