// Data-type texts of constants, variables and methods: a basic or template type name, or a class name
// with an optional package, followed by up to six array dimensions, as in 包名.类名[10][20].
#pragma once

#include <cstdint>

#include "base/wstring.h"

inline constexpr std::int64_t kMaxTypeDimensions = 6;

// The parsed form of a data-type text.
class CPrgDataType {
public:
    std::int32_t typeIndex = 3;  // keyword-table id 0 to 17 of a built-in type, -1 for a class; 整数 at first
    CWString package;            // the text before the last ".", empty when none
    CWString name;               // the class name, empty for a built-in type
    std::uint32_t packageHash = 0;
    std::uint32_t nameHash = 0;
    std::int64_t dimensionCount = 0;
    std::int32_t dimensions[kMaxTypeDimensions] = {};  // 0 for a dimension written as "[]"

    // Parses text into this record; 0, or a compiler message number with the record left unchanged.
    int ParseText(const WCHAR* text);
    // The worker of ParseText: fills this (fresh) record.
    int ParseTextParts(const WCHAR* text);
    // "package.name" in out when there is a package (out's text returned), else the name itself.
    const WCHAR* GetQualifiedName(CWString& out) const;
    // The display text into out (returned): "package.name" or the type word, then, with dimensions, a
    // blank and "[size]" ("[]" for an open one) each. *typeNameLength (when given) gets the length before
    // the dimensions.
    const WCHAR* GetText(CWString& out, std::int64_t* typeNameLength) const;
    void FreeTexts();

private:
    void Swap(CPrgDataType& other);
};

// The position after a data-type text (a dotted name and bracketed dimensions) at the start of the
// range, or null. out (when given) receives the name, one blank, then the dimensions as written; it is
// emptied on failure.
const WCHAR* ScanDataTypeText(const WCHAR* start, const WCHAR* end, CWString* out);
