// The packed pinyin table: validation of the blob and the look-ups of readings and leading components.
#include "pinyin/pinyin_table.h"

#include "pinyin/pinyin_component_table.h"

namespace {

// Reads the packed table where it lies in memory, byte by byte, so neither alignment nor host byte
// order matters. Load checks the header and keeps pointers into the caller's bytes, which must
// outlive the object. GetReadings turns a character into its entry, which is either a reading word
// or the index of a record, and AppendPinyin builds on it to write the leading component of the
// primary reading.
std::uint16_t ReadWord(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::int32_t ReadInt32(const BYTE* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<std::int32_t>(v);
}

}  // namespace

bool CPinyinTable::Load(const BYTE* bytes, std::int64_t size) {
    // Both header integers are read before the exact size is known, so at least 8 bytes must be
    // present.
    if (!bytes || size <= 7) return false;
    if (ReadInt32(bytes) != kPinyinTableMagic) return false;
    const std::int32_t n = ReadInt32(bytes + 4);
    // The size must agree to the byte: two records need 41,812 + 12 = 41,824 bytes.
    if (n < 0 || size != kPinyinRecordsOffset + kPinyinRecordBytes * n) return false;
    m_entries = bytes + kPinyinEntriesOffset;
    m_recordCount = n;
    m_records = bytes + kPinyinRecordsOffset;
    return true;
}

int CPinyinTable::GetReadings(char16_t ch, std::uint16_t (&words)[kPinyinMaxReadings]) const {
    if (!m_entries || ch < kPinyinFirstChar || ch > kPinyinLastChar) return 0;
    const std::uint16_t entry = ReadWord(m_entries + 2 * (ch - kPinyinFirstChar));
    // Without the flag the entry is itself the single reading word, and 0 means no reading. With
    // it, 0x8002 selects record 2, at byte 12 of the records.
    if (!(entry & kPinyinRecordFlag)) {
        words[0] = entry;
        return entry ? 1 : 0;
    }
    const std::int64_t index = entry & ~kPinyinRecordFlag;
    if (index >= m_recordCount) return 0;
    const BYTE* record = m_records + kPinyinRecordBytes * index;
    int count = 0;
    for (int i = 0; i < kPinyinMaxReadings; ++i) {
        const std::uint16_t word = ReadWord(record + 2 * i);
        if (!word) break;
        words[count++] = word;
    }
    return count;
}

int CPinyinTable::AppendPinyin(char16_t ch, CWString& out, int mode) const {
    std::uint16_t words[kPinyinMaxReadings];
    if (!GetReadings(ch, words)) return 0;
    const PinyinComponent* component = FindPinyinComponent(words[0] & 0xFF);
    if (!component || component->length <= 0) return 0;
    const char* text = component->text;
    if (mode == kModeUnderscore && !out.IsEmpty()) out.AddChar(u'_');
    const std::int64_t start = out.GetLength();
    for (std::int64_t i = 0; i < component->length; ++i) out.AddChar(static_cast<char16_t>(text[i]));
    // start was taken after any "_" and before the text, so it indexes the component's first
    // letter.
    if (mode == kModeCapital) out.GetBuffer()[start] = static_cast<char16_t>(text[0] - 'a' + 'A');
    return 1;
}
