// The name block of the program-structure viewer's search.
#include "ide/docs/structure_viewer/prg_struct_name_index.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

#include "base/doc_info_records.h"
#include "base/string_sort_array.h"
#include "ide/docs/doc_links.h"
#include "ide/docs/structure_viewer/prg_struct_notes.h"
#include "port/wide_crt.h"

void CPrgStructNameIndex::Reset(std::vector<const CPrgStructNote*> roots) {
    m_roots = std::move(roots);
    m_filled = false;
    m_names.clear();
    m_nameStarts.clear();
    m_lines.clear();
    m_lineStarts.clear();
    m_firstEntries.clear();
    m_entries.clear();
    m_units.clear();
    m_unitRunStarts.clear();
    m_unitRuns.clear();
}

const std::vector<CPrgStructNameIndex::Entry>& CPrgStructNameIndex::GetEntries() {
    if (!m_filled) {
        Fill();
        m_filled = true;
    }
    return m_entries;
}

void CPrgStructNameIndex::FindNames(const WCHAR* text, std::vector<std::uint32_t>& runs) {
    runs.clear();
    GetEntries();
    if (!*text) return;
    // A name that holds the text holds each of its units: only the names listed under the unit that
    // fewest names hold are read, and a text of one unit is held by just those names.
    std::span<const std::uint32_t> candidates = RunsHolding(text[0]);
    if (!text[1]) {
        runs.assign(candidates.begin(), candidates.end());
        return;
    }
    for (const WCHAR* unit = text + 1; *unit && !candidates.empty(); ++unit) {
        const std::span<const std::uint32_t> holding = RunsHolding(*unit);
        if (holding.size() < candidates.size()) candidates = holding;
    }
    const WCHAR upper = AsciiToUpper(text[0]);
    const WCHAR lower = upper >= u'A' && upper <= u'Z' ? WCHAR(upper - u'A' + u'a') : upper;
    for (const std::uint32_t run : candidates)
        if (NameHolds(m_names.c_str() + m_nameStarts[run], text, upper, lower)) runs.push_back(run);
}

std::span<const std::uint32_t> CPrgStructNameIndex::RunsHolding(WCHAR unit) const {
    const WCHAR folded = AsciiToUpper(unit);
    const auto found = std::lower_bound(m_units.begin(), m_units.end(), folded);
    if (found == m_units.end() || *found != folded) return {};
    const std::size_t at = std::size_t(found - m_units.begin());
    return {m_unitRuns.data() + m_unitRunStarts[at], m_unitRuns.data() + m_unitRunStarts[at + 1]};
}

void CPrgStructNameIndex::AppendLine(std::u16string& line, const WCHAR* name, std::int32_t kindIndex) {
    const WCHAR* kind = kindIndex != -1 ? GetDocItemKindName(kindIndex) : nullptr;
    const std::u16string_view nameText(name), kindName(kind ? kind : u"");
    line.reserve(line.size() + nameText.size() + (kind ? kindName.size() + 3 : 0));
    line += nameText;
    if (kind) {
        line += u" (";
        line += kindName;
        line += u')';
    }
}

void CPrgStructNameIndex::Fill() {
    // Sized first: growing blocks of megabytes by doubling touches twice the memory.
    std::size_t items = 0, units = 0;
    WalkOutlines([&](const CPrgStructNote& item) {
        ++items;
        units += std::char_traits<char16_t>::length(item.name) + 1;
    });
    // The items in walk order with their result lines, then their order by line.
    std::vector<const CPrgStructNote*> walked;
    std::vector<std::uint32_t> lineStarts;
    std::u16string lines;
    walked.reserve(items);
    lineStarts.reserve(items);
    lines.reserve(units + items * 8);
    WalkOutlines([&](const CPrgStructNote& item) {
        walked.push_back(&item);
        lineStarts.push_back(std::uint32_t(lines.size()));
        AppendLine(lines, item.name, item.kindIndex);
        lines.push_back(u'\0');
    });
    std::vector<std::uint32_t> order(items);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareTextNoCase(lines.c_str() + lineStarts[a], lines.c_str() + lineStarts[b]) < 0;
    });
    // Runs of neighbouring entries with the same name and kind share one name and one line.
    m_entries.reserve(items);
    m_names.reserve(units);
    m_lines.reserve(lines.size());
    const CPrgStructNote* runItem = nullptr;
    for (const std::uint32_t index : order) {
        const CPrgStructNote* item = walked[index];
        if (!runItem || item->kindIndex != runItem->kindIndex ||
            std::u16string_view(item->name) != std::u16string_view(runItem->name)) {
            runItem = item;
            m_firstEntries.push_back(std::uint32_t(m_entries.size()));
            m_nameStarts.push_back(std::uint32_t(m_names.size()));
            m_names.append(item->name).push_back(u'\0');
            m_lineStarts.push_back(std::uint32_t(m_lines.size()));
            m_lines.append(lines.c_str() + lineStarts[index]).push_back(u'\0');
        }
        m_entries.push_back({item, std::uint32_t(m_nameStarts.size() - 1), item->kindIndex});
    }
    m_firstEntries.push_back(std::uint32_t(m_entries.size()));
    m_nameStarts.push_back(std::uint32_t(m_names.size()));
    FillUnitRuns();
}

void CPrgStructNameIndex::FillUnitRuns() {
    // Two passes over the names, each visiting a run once under each unit its name holds: the first
    // counts the runs of every unit, the second places them (a counting sort by unit, so each unit's
    // runs stay in index order).
    constexpr std::size_t kUnits = 0x10000;
    constexpr std::uint32_t kNoRun = ~std::uint32_t(0);
    std::vector<std::uint32_t> lastRun;
    const auto forEachHeldUnit = [&](auto visit) {
        lastRun.assign(kUnits, kNoRun);
        for (std::uint32_t run = 0; run + 1 < m_nameStarts.size(); ++run)
            for (const WCHAR* unit = m_names.c_str() + m_nameStarts[run]; *unit; ++unit) {
                const WCHAR folded = AsciiToUpper(*unit);
                if (lastRun[folded] == run) continue;
                lastRun[folded] = run;
                visit(folded, run);
            }
    };
    // next[u + 1] first counts the runs of unit u; from the loop on, next[u] is where its next run goes.
    std::vector<std::uint32_t> next(kUnits + 1, 0);
    forEachHeldUnit([&](WCHAR unit, std::uint32_t) { ++next[std::size_t(unit) + 1]; });
    for (std::size_t unit = 0; unit < kUnits; ++unit) {
        if (next[unit + 1] == 0) {
            next[unit + 1] = next[unit];
            continue;
        }
        m_units.push_back(WCHAR(unit));
        m_unitRunStarts.push_back(next[unit]);
        next[unit + 1] += next[unit];
    }
    m_unitRunStarts.push_back(next[kUnits]);
    m_unitRuns.resize(next[kUnits]);
    forEachHeldUnit([&](WCHAR unit, std::uint32_t run) { m_unitRuns[next[unit]++] = run; });
}

bool CPrgStructNameIndex::NameHolds(const WCHAR* name, const WCHAR* text, WCHAR upper, WCHAR lower) {
    for (; *name; ++name)
        if ((*name == upper || *name == lower) && RestMatches(name + 1, text + 1)) return true;
    return false;
}

bool CPrgStructNameIndex::RestMatches(const WCHAR* name, const WCHAR* text) {
    // The name's NUL differs from every unit of the text, so the comparison stops at the name's end.
    for (; *text; ++name, ++text)
        if (*name != *text && AsciiToUpper(*name) != AsciiToUpper(*text)) return false;
    return true;
}

template <typename Visit>
void CPrgStructNameIndex::WalkOutlines(Visit visit) const {
    for (const CPrgStructNote* root : m_roots)
        for (const CPrgStructNote* at = root; at != root->SubtreeEnd(); ++at) visit(*at);
}
