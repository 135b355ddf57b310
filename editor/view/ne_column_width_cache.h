// Column widths kept across paints: measured once per table and kept by the id of the table's key
// element while the document's content revision and the look (font, display scale, the measured captions
// and the settings the widths read) stay the same. Any edit moves the revision, so typing into a cell is
// never drawn with the widths from before it; an edit of a few cells' texts forgets only their tables.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "editor/editor_text_metrics.h"
#include "editor/view/ne_column_widths.h"
#include "ui/log_font.h"

class CPrgElement;

// What measured widths and row heights depend on besides the document: the font, the display scale,
// the measured captions and the settings they read.
struct NELayoutLook {
    LOGFONTW font;
    double scale = 0;
    std::int32_t settings[12] = {};  // the gap, indent, wrap, separator, cap and mark settings
    EditorTextMetrics metrics;
    static NELayoutLook Of(const NELayout& layout);
    bool operator==(const NELayoutLook& other) const;
};

class CNEColumnWidthCache {
public:
    // The widths of the row's table (no widths, key null, for rows outside a table), measured only when
    // not kept for the revision and the layout's look.
    const NEColumnWidths& Get(const NELayout& layout, const ElementRowPos& pos, std::uint64_t contentRevision);
    // The widths kept for the table keyed by the element, or null.
    const NEColumnWidths* Find(const CPrgElement& key) const;
    // Keeps the widths across an edit that changed only the texts of the given tables (keyed by their key
    // elements), when they were kept for the revision before it; otherwise drops them.
    void KeepAcrossEdit(std::uint64_t revisionBefore, std::uint64_t revisionAfter,
                        const std::vector<const CPrgElement*>& changedKeys);
    // Tables measured since the cache was made: how a kept width is told from a measured one.
    std::int64_t GetMeasuredCount() const { return m_measured; }

private:
    // Beyond this many tables the kept ones are dropped: scrolling a long document keeps no more than
    // the tables of a few screens.
    static constexpr std::size_t kMaxTables = 4096;
    bool m_valid = false;
    std::uint64_t m_revision = 0;
    NELayoutLook m_look;
    std::unordered_map<std::uint64_t, NEColumnWidths> m_tables;
    NEColumnWidths m_none;
    std::int64_t m_measured = 0;
};
