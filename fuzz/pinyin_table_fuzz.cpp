// Fuzzing the packed pinyin table: any bytes offered as the table either load (and then every reading
// and appended component stays within the table's promises) or are refused.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "pinyin/pinyin_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The table is used in place: a copy of its own, as the plug-in's loaded resource would be.
    std::unique_ptr<BYTE[]> bytes(new BYTE[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    CPinyinTable table;
    if (!table.Load(bytes.get(), static_cast<std::int64_t>(size))) return 0;
    // The common characters, then the units the input itself spells.
    std::vector<char16_t> characters;
    for (char16_t ch = 0x4E00; ch < 0x4E00 + 512; ++ch) characters.push_back(ch);
    for (std::size_t i = 0; i + 1 < size && characters.size() < 4096; i += 2)
        characters.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    for (char16_t ch : characters) {
        std::uint16_t words[kPinyinMaxReadings] = {};
        const int count = table.GetReadings(ch, words);
        if (count < 0 || count > kPinyinMaxReadings) FuzzFinding("a reading count outside the table's bounds");
        for (int mode : {CPinyinTable::kModeUnderscore, CPinyinTable::kModeCapital, CPinyinTable::kModePlain}) {
            CWString out(u"x");
            const int appended = table.AppendPinyin(ch, out, mode);
            if (appended == 0 && out.GetLength() != 1) FuzzFinding("nothing appended, yet the text changed");
        }
    }
    return 0;
}
