// pinyin_table_gen: writes the packed pinyin table from Debian's Unihan files.
//   pinyin_table_gen <Unihan_Readings.txt.bz2> <Unihan_OtherMappings.txt.bz2> <output file>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/pinyin_table_builder.h"

// Turns the two Unihan files into the packed pinyin table: each is decompressed and its lines are
// added to one shared source, from which the readings are chosen, packed and written. Choosing
// waits until both files are in, because it needs the GB 2312 set and the readings together. A
// wrong argument count exits with 2, any failure reported later with 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <Unihan_Readings.txt.bz2> <Unihan_OtherMappings.txt.bz2> <output>\n",
                     argv[0]);
        return 2;
    }
    UnihanPinyinSource source;
    for (int i = 1; i <= 2; ++i) {
        std::string text, error;
        if (!ReadBzip2File(argv[i], text, error)) {
            std::fprintf(stderr, "pinyin_table_gen: %s\n", error.c_str());
            return 1;
        }
        ReadUnihanLines(text, source);
    }
    // Files that decompress well but lack the wanted fields would otherwise give a table with no
    // readings at all.
    if (source.gb2312.empty() || source.readings.empty()) {
        std::fprintf(stderr, "pinyin_table_gen: no GB 2312 characters or no readings in the Unihan files\n");
        return 1;
    }
    const std::vector<std::uint8_t> table = PackPinyinTable(ChooseReadings(source));
    // Written beside the target and renamed, so a failed run never leaves a half table behind.
    const std::filesystem::path target(argv[3]);
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        // A failed open, write or flush leaves the stream in a failed state, so this one check
        // covers all three.
        if (!out.flush()) {
            std::fprintf(stderr, "pinyin_table_gen: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code failure;
    // The overload with an error code reports a failure in failure instead of throwing.
    std::filesystem::rename(temporary, target, failure);
    if (failure) {
        std::fprintf(stderr, "pinyin_table_gen: cannot write %s: %s\n", target.c_str(),
                     failure.message().c_str());
        return 1;
    }
    return 0;
}
