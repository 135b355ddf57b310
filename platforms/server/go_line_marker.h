// Line markers of generated Go files: every generated line of two or more characters ends with
// " //ql: N", N its number as written, so that a line the Go formatter moved still tells which
// written line it was. The cache reads one generated file and maps its current line numbers back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/wstring.h"

// The number of the line's marker ("//ql: " then digits, after the last "//", trailing blanks
// ignored); -1 when the line has none or its number is not above 0.
std::int64_t ReadLineMarker(std::string_view line);

class GoSourceLineCache {
public:
    // The written line number of line L (from 1) of the generated file: the last marker at or above it
    // counted on by the unmarked lines between; -1 when L is below 1 or past the file's end, when the
    // file cannot be read or is empty, or when the next marker below L does not continue that count.
    // The file is read again only when its path differs from the last one (without case).
    std::int64_t MapLine(const WCHAR* path, std::int64_t line);

private:
    struct LineInfo {
        std::int64_t number;      // the running number of the line
        std::int64_t nextMarked;  // the index of the first marked line after it, or -1
        bool marked;
    };
    bool Load(const WCHAR* path);

    CWString m_path;
    bool m_loaded = false;
    std::vector<LineInfo> m_lines;
};
