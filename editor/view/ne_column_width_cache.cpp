/*
 * Keeps measured table widths under one content revision and one look for all tables together. Get
 * compares both and starts afresh when either differs, then measures just the table asked for.
 * KeepAcrossEdit moves the kept revision forward after an edit of known tables, so it has to run
 * before the next Get with the new revision.
 */
#include "editor/view/ne_column_width_cache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "editor/ne_doc_setting.h"
#include "editor/view/ne_row_layout.h"
#include "model/prg_element.h"

bool NELayoutLook::operator==(const NELayoutLook& other) const {
    // The metrics are compared as raw bytes, so a new field there is covered without a change here
    // as long as it holds its value in place.
    return font == other.font && scale == other.scale &&
           std::equal(std::begin(settings), std::end(settings), std::begin(other.settings)) &&
           std::memcmp(&metrics, &other.metrics, sizeof metrics) == 0;
}

NELayoutLook NELayoutLook::Of(const NELayout& layout) {
    NELayoutLook look;
    if (layout.setting.GetNormalFont()) look.font = *layout.setting.GetNormalFont();
    look.scale = layout.scale;
    const CNEDocSetting& s = layout.setting;
    const std::int32_t settings[] = {s.cell_gap_width,          s.cell_gap_height,          s.doc_line_gap_height,
                                     s.class_line_gap_height,   s.normal_line_gap_height,   s.indent_width,
                                     s.statment_line_auto_warp, s.draw_package_separator,   s.draw_class_separator,
                                     s.draw_method_separator,   s.max_adjusting_col_width,  s.draw_mark_bitmap};
    // A setting added to this list needs a larger array in the struct; the build stops when the
    // sizes differ.
    static_assert(std::size(settings) == std::size(look.settings));
    std::copy(std::begin(settings), std::end(settings), look.settings);
    look.metrics = layout.metrics;
    return look;
}

const NEColumnWidths& CNEColumnWidthCache::Get(const NELayout& layout, const ElementRowPos& pos,
                                               std::uint64_t contentRevision) {
    const CPrgElement* key = GetColumnWidthKey(pos);
    if (!key) return m_none;
    const NELayoutLook look = NELayoutLook::Of(layout);
    // At the table limit everything goes, even when the wanted table is among those kept. Clearing
    // ends the life of references returned earlier.
    if (!m_valid || m_revision != contentRevision || !(m_look == look) || m_tables.size() >= kMaxTables) {
        m_tables.clear();
        m_revision = contentRevision;
        m_look = look;
        m_valid = true;
    }
    NEColumnWidths& widths = m_tables[key->GetId()];
    // A new entry has no key yet. Comparing the pointer also catches an id that now belongs to
    // another element object.
    if (widths.key != key) {
        widths = NEColumnWidths{};
        ComputeColumnWidths(layout, pos, widths);
        ++m_measured;
    }
    return widths;
}

const NEColumnWidths* CNEColumnWidthCache::Find(const CPrgElement& key) const {
    const auto found = m_tables.find(key.GetId());
    return found != m_tables.end() && found->second.key == &key ? &found->second : nullptr;
}

void CNEColumnWidthCache::KeepAcrossEdit(std::uint64_t revisionBefore, std::uint64_t revisionAfter,
                                         const std::vector<const CPrgElement*>& changedKeys) {
    // Clearing the flag is enough, since the next Get then empties the tables.
    if (!m_valid || m_revision != revisionBefore) {
        m_valid = false;
        return;
    }
    for (const CPrgElement* key : changedKeys) m_tables.erase(key->GetId());
    m_revision = revisionAfter;
}
