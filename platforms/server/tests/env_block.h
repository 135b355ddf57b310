// An environment block for tests: each "name=value" entry ended by a zero, the block by one more.
#pragma once

#include <initializer_list>
#include <string>

inline std::u16string EnvironmentBlock(std::initializer_list<const char16_t*> entries) {
    std::u16string block;
    for (const char16_t* entry : entries) {
        block += entry;
        block += u'\0';
    }
    block += u'\0';
    return block;
}
