// Kolbrin: writes the environment it runs in into the named mapping its one argument names, as a block
// of UTF-16 items "name=value" each ended by a zero, the block ended by one more zero. Exits with 0
// when the whole block fitted, else 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "port/named_mapping.h"
#include "port/text_codec.h"

extern char** environ;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: Kolbrin <mapping name>\n");
        return 2;
    }
    std::u16string block;
    for (char** entry = environ; entry && *entry; ++entry) {
        block += Utf8ToUtf16(*entry, std::strlen(*entry));
        block += u'\0';
    }
    block += u'\0';
    CNamedMapping mapping;
    if (!mapping.Open(argv[1])) {
        std::fprintf(stderr, "Kolbrin: the mapping \"%s\" cannot be opened\n", argv[1]);
        return 1;
    }
    void* view = mapping.Map();
    const std::size_t bytes = block.size() * sizeof(char16_t);
    if (!view || bytes > mapping.GetSize()) {
        std::fprintf(stderr, "Kolbrin: the environment does not fit the mapping \"%s\"\n", argv[1]);
        return 1;
    }
    std::memcpy(view, block.data(), bytes);
    return 0;
}
