/*
 * Measures row heights on demand and keeps them in a vector indexed by the distance from the first
 * row. Get compares what the heights were kept for with what is asked now, starts over on any
 * difference, then measures just the row wanted. After an edit of texts, KeepAcrossEdit has to run
 * before the next Get, or the new revision makes Get drop every height.
 */
#include "editor/view/ne_shown_row_heights.h"

#include <algorithm>

#include "editor/view/ne_row_layout.h"

std::int32_t CNEShownRowHeights::Get(const NELayout& layout, std::int32_t clientWidth, const ElementRowPos& pos,
                                     std::int64_t firstRow, std::uint64_t contentRevision, std::int64_t totalRows) {
    const NELayoutLook look = NELayoutLook::Of(layout);
    if (!m_valid || m_firstRow != firstRow || m_revision != contentRevision || m_totalRows != totalRows ||
        m_clientWidth != clientWidth || !(m_look == look)) {
        m_heights.clear();
        m_firstRow = firstRow;
        m_revision = contentRevision;
        m_totalRows = totalRows;
        m_clientWidth = clientWidth;
        m_look = look;
        m_valid = true;
    }
    const std::int64_t index = pos.row - firstRow;
    if (index < 0 || index >= kMaxRows) return GetRowHeight(layout, clientWidth, pos);
    // Rows passed over get -1: asking for index 5 first leaves 0 to 4 unmeasured until they are
    // asked for.
    if (index >= std::int64_t(m_heights.size())) m_heights.resize(std::size_t(index) + 1, -1);
    std::int32_t& height = m_heights[std::size_t(index)];
    if (height < 0) {
        height = GetRowHeight(layout, clientWidth, pos);
        ++m_measured;
    }
    return height;
}

void CNEShownRowHeights::KeepAcrossEdit(std::uint64_t revisionBefore, std::uint64_t revisionAfter,
                                        std::int64_t first, std::int64_t last) {
    if (!m_valid || m_revision != revisionBefore) {
        m_valid = false;
        return;
    }
    const std::int64_t kept = std::int64_t(m_heights.size());
    const std::int64_t from = std::clamp<std::int64_t>(first - m_firstRow, 0, kept);
    // last is inclusive, hence the + 1, which could overflow for INT64_MAX. With m_firstRow 10 and
    // 20 kept heights, an edit of rows 12 to 14 resets slots 2 to 4.
    const std::int64_t to = last == INT64_MAX ? kept : std::clamp<std::int64_t>(last - m_firstRow + 1, from, kept);
    std::fill(m_heights.begin() + from, m_heights.begin() + to, -1);
    m_revision = revisionAfter;
}

std::int32_t CNEShownRowHeights::Find(std::int64_t row) const {
    const std::int64_t index = row - m_firstRow;
    return m_valid && index >= 0 && index < std::int64_t(m_heights.size()) ? m_heights[std::size_t(index)] : -1;
}
