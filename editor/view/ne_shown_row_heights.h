// Heights of the rows from the top shown row down, kept between hit-tests: a pointer or caret move asks
// for the row under a point many times while nothing changes, and a statement row's height builds and
// wraps its text. Kept while the document's content revision and row count, the top row, the client
// width and the layout's look stay the same; an edit of a few rows' texts forgets only those rows.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/view/ne_column_width_cache.h"

class CNEShownRowHeights {
public:
    // The height of the row at pos, which lies at or below firstRow.
    std::int32_t Get(const NELayout& layout, std::int32_t clientWidth, const ElementRowPos& pos, std::int64_t firstRow,
                     std::uint64_t contentRevision, std::int64_t totalRows);
    // Keeps the heights across an edit that changed only the texts of rows [first, last] (last INT64_MAX:
    // every row from first on), when they were kept for the revision before it; otherwise drops them.
    void KeepAcrossEdit(std::uint64_t revisionBefore, std::uint64_t revisionAfter, std::int64_t first,
                        std::int64_t last);
    // The kept height of the row, or -1 when it is not kept.
    std::int32_t Find(std::int64_t row) const;
    // Rows measured since the heights were made: how a kept height is told from a measured one.
    std::int64_t GetMeasuredCount() const { return m_measured; }

private:
    // More rows than a screen shows in any font: rows further down are measured each time.
    static constexpr std::int64_t kMaxRows = 4096;
    bool m_valid = false;
    std::int64_t m_firstRow = 0, m_totalRows = 0;
    std::uint64_t m_revision = 0;
    std::int32_t m_clientWidth = 0;
    NELayoutLook m_look;
    std::vector<std::int32_t> m_heights;  // by row from firstRow; -1 until measured
    std::int64_t m_measured = 0;
};
