// CPrgStructNameIndex: the names of the outline items the viewer's search reads, in one block, in the
// order of the search's result lines ("name (kind)", without regard to ASCII case; equal lines in the
// order of a depth-first walk of the outlines, outline after outline), with the item's note and kind
// index of each. Neighbouring entries of the same name and kind share one name and one result line:
// members of one name recur across a project's classes, and the search reads each distinct name once
// at each search and hands out the shared lines without making any. Its matches come out in list order
// without a sort; one block stays in the cache where the outline items, each an allocation of its own,
// do not. Beside the block, every unit (ASCII letters in upper case) lists the runs whose name holds
// it, so a search reads only the names that hold the text's rarest unit: its cost follows its matches,
// not the length of all names. The block is filled at the first search; the notes must stay
// meanwhile (the viewer holds them and is modal).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "port/win_types.h"

struct CPrgStructNote;

class CPrgStructNameIndex {
public:
    struct Entry {
        const CPrgStructNote* item;
        std::uint32_t run;  // its run: the neighbouring entries of its name and kind, which share them
        std::int32_t kindIndex;
    };

    // Forgets the block; the outlines to index are those of the root notes, in order.
    void Reset(std::vector<const CPrgStructNote*> roots);
    // Every entry, the block filled on the first call.
    const std::vector<Entry>& GetEntries();
    const WCHAR* GetName(const Entry& entry) const { return m_names.c_str() + m_nameStarts[entry.run]; }
    // The entry's result line, NUL-terminated; valid until the next Reset.
    const WCHAR* GetLine(const Entry& entry) const { return GetRunLine(entry.run); }
    const WCHAR* GetRunLine(std::uint32_t run) const { return m_lines.c_str() + m_lineStarts[run]; }
    // The runs whose name holds the text without regard to ASCII case, in index order, the block filled
    // on the first call; nothing for an empty text. Reads the names of the runs listed under the text's
    // unit that fewest runs hold.
    void FindNames(const WCHAR* text, std::vector<std::uint32_t>& runs);
    // The entries of a run.
    std::span<const Entry> GetRunEntries(std::uint32_t run) const {
        return {m_entries.data() + m_firstEntries[run], m_entries.data() + m_firstEntries[run + 1]};
    }

    // Appends the result line of an item: its name, then its kind's name in parentheses when the kind
    // has one.
    static void AppendLine(std::u16string& line, const WCHAR* name, std::int32_t kindIndex);

private:
    void Fill();
    // Lists every run under each unit its name holds.
    void FillUnitRuns();
    // The runs whose name holds the unit, without regard to ASCII case, in index order.
    std::span<const std::uint32_t> RunsHolding(WCHAR unit) const;
    // Whether the name holds the (non-empty) text, without regard to ASCII case; upper and lower are
    // the text's first unit in both cases.
    static bool NameHolds(const WCHAR* name, const WCHAR* text, WCHAR upper, WCHAR lower);
    // Whether the name starts with the text, without regard to ASCII case.
    static bool RestMatches(const WCHAR* name, const WCHAR* text);
    // Calls visit for the notes of the outline of root in walk order.
    template <typename Visit>
    void WalkOutlines(Visit visit) const;

    std::vector<const CPrgStructNote*> m_roots;
    bool m_filled = false;
    // Per run: its name and its result line, each ending in a NUL, and its first entry (then the entry
    // count, so run r holds the entries from m_firstEntries[r] to m_firstEntries[r + 1]); the name
    // starts end with the block's size, so run r's name ends before m_nameStarts[r + 1].
    std::u16string m_names;
    std::vector<std::uint32_t> m_nameStarts;
    std::u16string m_lines;
    std::vector<std::uint32_t> m_lineStarts;
    std::vector<std::uint32_t> m_firstEntries;
    std::vector<Entry> m_entries;
    // The units the names hold (ASCII letters in upper case), ascending; unit u = m_units[i] is held by
    // the runs from m_unitRuns[m_unitRunStarts[i]] to m_unitRuns[m_unitRunStarts[i + 1]], ascending.
    std::u16string m_units;
    std::vector<std::uint32_t> m_unitRunStarts;
    std::vector<std::uint32_t> m_unitRuns;
};
