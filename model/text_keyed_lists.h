// Lists of values by text key in one flat open-addressing table: a look-up reads one slot of a compact
// array (hash and list number), then the list's record, then its values, which lie together in one array
// in the order their keys were first added. So the index of a project of thousands of classes is looked
// up without a miss per step, and keys added near each other (classes of one document) are found near
// each other. The table is filled, then finished once; it answers only after that. The keys are views of
// texts that outlive the table.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

template <class Value>
class TextKeyedLists {
public:
    using List = std::span<const Value>;

    // Appends the value to the key's list (made empty on the key's first use). Only before Finish.
    void Add(std::u16string_view key, const Value& value) {
        if (2 * (m_records.size() + 1) > m_slots.size()) Grow();
        const std::size_t hash = std::hash<std::u16string_view>()(key);
        std::size_t i = SlotOf(hash);
        for (; m_slots[i].list; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i].hash == std::uint32_t(hash) && KeyOf(m_records[m_slots[i].list - 1]) == key) break;
        }
        if (!m_slots[i].list) {
            m_records.push_back(Record{key.data(), std::uint32_t(key.size()), 0, 0});
            m_slots[i] = Slot{std::uint32_t(hash), std::uint32_t(m_records.size())};
        }
        ++m_records[m_slots[i].list - 1].count;
        m_values.push_back(value);
        m_listOfValue.push_back(m_slots[i].list - 1);
    }

    // Groups the values by key, each list in the order added.
    void Finish() {
        std::uint32_t next = 0;
        for (Record& record : m_records) {
            record.first = next;
            next += record.count;
        }
        std::vector<Value> grouped(m_values.size());
        std::vector<std::uint32_t> placed(m_records.size(), 0);
        for (std::size_t v = 0; v < m_values.size(); ++v) {
            const std::uint32_t list = m_listOfValue[v];
            grouped[m_records[list].first + placed[list]++] = m_values[v];
        }
        m_values.swap(grouped);
        m_listOfValue = {};
    }

    // The key's list; an empty list when the key has none.
    List Find(std::u16string_view key) const {
        if (m_slots.empty()) return {};
        const std::size_t hash = std::hash<std::u16string_view>()(key);
        for (std::size_t i = SlotOf(hash); m_slots[i].list; i = (i + 1) & (m_slots.size() - 1)) {
            const Record& record = m_records[m_slots[i].list - 1];
            if (m_slots[i].hash == std::uint32_t(hash) && KeyOf(record) == key)
                return List(m_values.data() + record.first, record.count);
        }
        return {};
    }

private:
    struct Slot {
        std::uint32_t hash;  // the key hash's low bits, compared before the key
        std::uint32_t list;  // 1 + the list's number; 0 for an empty slot
    };
    // A key and where its values lie in m_values once finished.
    struct Record {
        const char16_t* key;
        std::uint32_t keyLength;
        std::uint32_t count;
        std::uint32_t first;
    };

    static std::u16string_view KeyOf(const Record& record) { return {record.key, record.keyLength}; }

    // The record of the first slot from the given one on that holds the hash, null when an empty slot
    // comes first.
    const Record* FirstRecordOfHash(std::size_t i, std::uint32_t hash) const {
        for (; m_slots[i].list; i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i].hash == hash) return &m_records[m_slots[i].list - 1];
        return nullptr;
    }

    // Both halves of the hash pick the slot; its low 32 bits are kept for comparing.
    std::size_t SlotOf(std::size_t hash) const { return (hash >> 32 ^ hash) & (m_slots.size() - 1); }

    void Grow() {
        std::vector<Slot> old(m_slots.size() ? 2 * m_slots.size() : 64);
        old.swap(m_slots);
        for (std::size_t k = 0; k < m_records.size(); ++k) {
            const std::size_t hash = std::hash<std::u16string_view>()(KeyOf(m_records[k]));
            std::size_t i = SlotOf(hash);
            while (m_slots[i].list) i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = Slot{std::uint32_t(hash), std::uint32_t(k + 1)};
        }
    }

    std::vector<Slot> m_slots;
    std::vector<Record> m_records;            // by list number, in order of the keys' first use
    std::vector<Value> m_values;              // once finished: grouped by list, each in the order added
    std::vector<std::uint32_t> m_listOfValue;  // until finished: the list of each value

public:
    // One look-up taken in stages, so that the misses of several look-ups (of this table or others)
    // overlap instead of following one another: made, it asks for the key's slot; each Advance reads
    // only what the stage before asked for and asks for what the next reads (the slot, then the list's
    // record, then its key text and values); Result then gives what Find gives.
    class StagedFind {
    public:
        StagedFind(const TextKeyedLists& lists, std::u16string_view key) : m_lists(lists), m_key(key) {
            if (lists.m_slots.empty()) return;
            m_hash = std::hash<std::u16string_view>()(key);
            m_slot = lists.SlotOf(m_hash);
            __builtin_prefetch(&lists.m_slots[m_slot]);
        }
        void Advance() {
            if (m_lists.m_slots.empty() || m_stage == kDone) return;
            if (m_stage == kAskedSlot) {
                m_record = m_lists.FirstRecordOfHash(m_slot, std::uint32_t(m_hash));
                if (m_record) __builtin_prefetch(m_record);
            } else if (m_record) {
                __builtin_prefetch(m_record->key);
                __builtin_prefetch(m_lists.m_values.data() + m_record->first);
            }
            ++m_stage;
        }
        // Once the slot is read: the list of the first record whose hash matches the key's low 32 bits,
        // the key's text not compared (another key's list when their hashes collide). For asking for
        // memory without waiting for the key's text.
        List Candidates() const {
            return m_record ? List(m_lists.m_values.data() + m_record->first, m_record->count) : List();
        }
        List Result() const {
            if (m_record && KeyOf(*m_record) == m_key)
                return List(m_lists.m_values.data() + m_record->first, m_record->count);
            // No slot of the hash, or another key's: the plain look-up decides.
            return m_lists.Find(m_key);
        }

    private:
        enum Stage { kAskedSlot, kAskedRecord, kDone };

        const TextKeyedLists& m_lists;
        std::u16string_view m_key;
        std::size_t m_hash = 0;
        std::size_t m_slot = 0;
        const Record* m_record = nullptr;
        int m_stage = kAskedSlot;
    };
};
