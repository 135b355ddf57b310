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
#include "port/wide_crt.h"

void CPrgStructNameIndex::Reset(std::vector<const CQDocStructItem*> roots) {
    m_roots = std::move(roots);
    m_filled = false;
    m_names.clear();
    m_nameStarts.clear();
    m_lines.clear();
    m_lineStarts.clear();
    m_firstEntries.clear();
    m_entries.clear();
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
    const std::size_t length = std::char_traits<char16_t>::length(text);
    if (length == 0) return;
    // One pass over the block: the run number counts the NULs passed without a branch, and the text's
    // first unit, in both ASCII cases, is compared unit by unit; the whole text is compared only where a
    // name's unit is one of them (a longer text stops at the name's NUL). A name that holds the text is
    // left at once for the next one, whose start is known, so the rest of a match is not read.
    const WCHAR upper = AsciiToUpper(text[0]);
    const WCHAR lower = upper >= u'A' && upper <= u'Z' ? WCHAR(upper - u'A' + u'a') : upper;
    const WCHAR* const names = m_names.data();
    std::uint32_t run = 0;
    for (const WCHAR *unit = names, *end = names + m_names.size(); unit < end;) {
        if ((*unit == upper || *unit == lower) && RestMatches(unit + 1, text + 1)) {
            runs.push_back(run);
            unit = names + m_nameStarts[++run];
        } else {
            run += *unit == 0;
            ++unit;
        }
    }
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
    for (const CQDocStructItem* root : m_roots)
        WalkOutline(root, m_stack, [&](const CQDocStructItem* item) {
            ++items;
            units += std::char_traits<char16_t>::length(item->m_name) + 1;
        });
    // The items in walk order with their result lines, then their order by line.
    std::vector<const CQDocStructItem*> walked;
    std::vector<std::uint32_t> lineStarts;
    std::u16string lines;
    walked.reserve(items);
    lineStarts.reserve(items);
    lines.reserve(units + items * 8);
    for (const CQDocStructItem* root : m_roots)
        WalkOutline(root, m_stack, [&](const CQDocStructItem* item) {
            walked.push_back(item);
            lineStarts.push_back(std::uint32_t(lines.size()));
            AppendLine(lines, item->m_name, item->m_kindIndex);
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
    const CQDocStructItem* runItem = nullptr;
    for (const std::uint32_t index : order) {
        const CQDocStructItem* item = walked[index];
        if (!runItem || item->m_kindIndex != runItem->m_kindIndex ||
            std::u16string_view(item->m_name) != std::u16string_view(runItem->m_name)) {
            runItem = item;
            m_firstEntries.push_back(std::uint32_t(m_entries.size()));
            m_nameStarts.push_back(std::uint32_t(m_names.size()));
            m_names.append(item->m_name).push_back(u'\0');
            m_lineStarts.push_back(std::uint32_t(m_lines.size()));
            m_lines.append(lines.c_str() + lineStarts[index]).push_back(u'\0');
        }
        m_entries.push_back({item, std::uint32_t(m_nameStarts.size() - 1), item->m_kindIndex});
    }
    m_firstEntries.push_back(std::uint32_t(m_entries.size()));
    m_nameStarts.push_back(std::uint32_t(m_names.size()));
}

bool CPrgStructNameIndex::RestMatches(const WCHAR* name, const WCHAR* text) {
    // The name's NUL differs from every unit of the text, so the comparison stops at the name's end.
    for (; *text; ++name, ++text)
        if (*name != *text && AsciiToUpper(*name) != AsciiToUpper(*text)) return false;
    return true;
}

template <typename Visit>
void CPrgStructNameIndex::WalkOutline(const CQDocStructItem* root, std::vector<const CQDocStructItem*>& stack,
                                      Visit visit) {
    stack.assign(1, root);
    while (!stack.empty()) {
        const CQDocStructItem* at = stack.back();
        stack.pop_back();
        if (!at) continue;
        visit(at);
        for (std::int64_t i = at->m_children.GetCount(); i-- > 0;) stack.push_back(at->m_children.GetAt(i));
    }
}
