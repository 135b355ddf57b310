// Reading line markers back and mapping a generated file's line numbers to the numbers as written.
#include "platforms/server/go_line_marker.h"

#include "port/wide_crt.h"

namespace {

// Finds the number a generated line had when it was written, after formatting has moved lines.
// Load fills m_lines in two passes: forward for the running numbers, using ReadLineMarker, then
// backward for the index of the next marked line. MapLine loads on a change of path and then
// answers by index.
constexpr std::string_view kMarkerStart = "//ql: ";
constexpr std::size_t kMaxMarkerDigits = 18;

}  // namespace

std::int64_t ReadLineMarker(std::string_view line) {
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
    const std::size_t slash = line.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || line[slash - 1] != '/') return -1;
    std::string_view marker = line.substr(slash - 1);
    if (!marker.starts_with(kMarkerStart)) return -1;
    marker.remove_prefix(kMarkerStart.size());
    while (!marker.empty() && marker.front() == ' ') marker.remove_prefix(1);
    // At most 18 digits keep the number below 10^18, which fits std::int64_t, so the loop needs no
    // overflow test.
    if (marker.empty() || marker.size() > kMaxMarkerDigits) return -1;
    std::int64_t number = 0;
    for (const char ch : marker) {
        if (ch < '0' || ch > '9') return -1;
        number = number * 10 + (ch - '0');
    }
    return number > 0 ? number : -1;
}

bool GoSourceLineCache::Load(const WCHAR* path) {
    m_path.Assign(path);
    m_lines.clear();
    CMMem content;
    m_loaded = content.LoadFile(path) > 0;
    if (!m_loaded) return false;
    const std::string_view text(reinterpret_cast<const char*>(content.GetBlock()),
                                static_cast<std::size_t>(content.GetSize()));
    std::int64_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::int64_t marker = ReadLineMarker(text.substr(start, end - start));
        // A marker 5 followed by two unmarked lines gives 5, 6, 7; lines before the first marker
        // count from 1.
        number = marker > 0 ? marker : number + 1;
        m_lines.push_back({number, -1, marker > 0});
        start = end + 1;
    }
    std::int64_t nextMarked = -1;
    for (std::size_t i = m_lines.size(); i-- > 0;) {
        m_lines[i].nextMarked = nextMarked;
        if (m_lines[i].marked) nextMarked = static_cast<std::int64_t>(i);
    }
    return true;
}

std::int64_t GoSourceLineCache::MapLine(const WCHAR* path, std::int64_t line) {
    if (line < 1) return -1;
    // Load stores the path before reading, so a file that failed is answered with -1 through
    // m_loaded and not read again.
    if ((m_path.IsEmpty() || _wcsicmp(m_path.GetText(), path ? path : u"") != 0) && !Load(path)) return -1;
    if (!m_loaded || line > static_cast<std::int64_t>(m_lines.size())) return -1;
    const LineInfo& info = m_lines[line - 1];
    if (info.marked || info.nextMarked < 0) return info.number;
    const LineInfo& next = m_lines[info.nextMarked];
    // With one unmarked line between markers 5 and 7, 7 == 6 + 1 holds and 6 is returned; with 9
    // in place of 7 the result is -1.
    return next.number == info.number + (info.nextMarked - (line - 1)) ? info.number : -1;
}
