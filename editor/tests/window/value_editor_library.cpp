// A library value editor for the tests: its answer depends on the parameter: 0 a hexadecimal integer,
// 1 a text that is no integer, 2 the current text with "!" appended, anything else nothing.
#include <cstdint>
#include <string>

extern "C" __attribute__((visibility("default"))) const char16_t* EditValue(const char16_t* current, void*,
                                                                           std::int64_t parameter) {
    static std::u16string answer;
    switch (parameter) {
        case 0: answer = u"0x1F"; break;
        case 1: answer = u"不是整数"; break;
        case 2: answer = std::u16string(current) + u"!"; break;
        default: return nullptr;
    }
    return answer.c_str();
}
