// CPinyinComparator: what both pinyin comparators share: the plug-in's table, the gate on names, the
// south-pronunciation mapping of component ids and the stripping of inner underscores.
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "pinyin/pinyin_component_table.h"
#include "pinyin/pinyin_table.h"
#include "plugin_api/input_method_comparator.h"

class CPinyinComparator : public CInputMethodComparator {
public:
    explicit CPinyinComparator(const CPinyinTable* table) : m_table(table) {}

protected:
    const CPinyinTable* m_table;  // the plug-in's; not owned
};

// Whether a name may match at all: non-empty, not starting with U+3000, and when its first character
// (full-width forms folded to ASCII) is ASCII, a letter or "_".
bool PassesNameGate(const WCHAR* name);

// The id that sounds southern speakers confuse meet on, in the context of the preceding component id
// (0: none); the id itself while the option is off.
std::int32_t MapSouthPronunciation(std::int32_t id, std::int32_t ctx);

// The text without the underscores that follow its leading run (a copy in buf), or text itself when it has
// none; the empty text for null. *outLength, when given, receives the length of the result.
const WCHAR* StripInnerUnderscores(const WCHAR* text, CMMem& buf, std::int64_t* outLength = nullptr);

// A reading word of a name as south pronunciation hears it (for use while the option is on): the first
// component mapped without context, the final in the context of the mapped first component.
std::uint16_t MapSouthReading(std::uint16_t word);

// zh, ch and sh as z, c and s; other ids as they are.
constexpr std::int32_t FoldRetroflex(std::int32_t id) {
    switch (id) {
        case kPyZh:
            return kPyZ;
        case kPyCh:
            return kPyC;
        case kPySh:
            return kPyS;
        default:
            return id;
    }
}

// ASCII A to Z folded to a to z.
inline char16_t FoldAsciiLower(char16_t ch) { return ch >= u'A' && ch <= u'Z' ? ch - u'A' + u'a' : ch; }
