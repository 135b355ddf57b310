// The packed pinyin table, assembled into the library's read-only data from the generated file.
#include "pinyin/pinyin_table_resource.h"

#ifndef PINYIN_TABLE_FILE
#error "PINYIN_TABLE_FILE must name the generated pinyin table"
#endif

// Embeds the generated table between two hidden labels in read-only data and hands out its start
// and length. No size is stored: it is the distance between the labels, so an empty file yields a
// count of 0 and a null pointer.
asm(".pushsection .rodata.qim_pinyin_table, \"a\"\n"
    ".balign 8\n"
    ".hidden qim_pinyin_table_begin\n"
    "qim_pinyin_table_begin:\n"
    ".incbin \"" PINYIN_TABLE_FILE
    "\"\n"
    ".hidden qim_pinyin_table_end\n"
    "qim_pinyin_table_end:\n"
    ".popsection\n");

extern "C" __attribute__((visibility("hidden"))) const BYTE qim_pinyin_table_begin[];
extern "C" __attribute__((visibility("hidden"))) const BYTE qim_pinyin_table_end[];

const BYTE* FindPinyinTableResource(std::int64_t* size) {
    const std::int64_t n = qim_pinyin_table_end - qim_pinyin_table_begin;
    if (size) *size = n;
    return n > 0 ? qim_pinyin_table_begin : nullptr;
}
