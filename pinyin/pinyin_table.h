// CPinyinTable: the packed pinyin table used in place (validated once when loaded), the reading words of
// a character, and the pinyin helper's appending of a character's leading pinyin component.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "pinyin/pinyin_table_format.h"

class CPinyinTable {
public:
    // Modes of AppendPinyin: "_" between components, the first letter upper-cased, the text as it is.
    enum AppendMode : int { kModeUnderscore = 1, kModeCapital = 2, kModePlain = 3 };

    // Takes the table in place when its size, magic and record count agree; false leaves it unloaded.
    bool Load(const BYTE* bytes, std::int64_t size);
    bool IsLoaded() const { return m_entries != nullptr; }
    std::int64_t GetRecordCount() const { return m_recordCount; }

    // The reading words of ch, primary first, into words; their count (0 without a reading).
    int GetReadings(char16_t ch, std::uint16_t (&words)[kPinyinMaxReadings]) const;
    // Appends the first component of ch's primary reading in the mode; 1 when appended, else 0 and out
    // unchanged.
    int AppendPinyin(char16_t ch, CWString& out, int mode) const;

private:
    const BYTE* m_entries = nullptr;
    std::int64_t m_recordCount = 0;
    const BYTE* m_records = nullptr;
};
