// The helpers both pinyin comparators use: the name gate, south pronunciation and underscore stripping.
#include "pinyin/pinyin_comparator.h"

#include <algorithm>

#include "pinyin/pinyin_component_table.h"
#include "pinyin/py_global_setting.h"

namespace {

// The sounds southern speakers confuse: the id that id meets on after the component ctx (0: none).
constexpr std::int32_t SouthSound(std::int32_t id, std::int32_t ctx) {
    if (ctx == kPyJ || ctx == kPyQ || ctx == kPyX || ctx == kPyY) {
        if (id == kPyUn) return kPyIng;
        if (id == kPyU) return kPyI;
        if (id == kPyIan) return kPyUan;
    }
    if (const std::int32_t folded = FoldRetroflex(id); folded != id) return folded;
    switch (id) {
        case kPyL:
            return kPyN;
        case kPyIe:
            return kPyUe;
        case kPyIn:
            return kPyIng;
        case kPyEn:
            return kPyEng;
        default:
            break;
    }
    if (ctx == kPyN && id == kPyU) return kPyI;
    if (ctx == kPyY && id == kPyUan) return kPyAn;
    return id;
}

// SouthSound of every component id after every component id (0 included): the readings of names are
// mapped once per character of every name matched.
struct SouthSoundTable {
    std::uint8_t sound[kPyU + 1][kPyU + 1];
};

constexpr SouthSoundTable MakeSouthSoundTable() {
    SouthSoundTable table{};
    for (std::int32_t ctx = 0; ctx <= kPyU; ++ctx)
        for (std::int32_t id = 0; id <= kPyU; ++id)
            table.sound[ctx][id] = static_cast<std::uint8_t>(SouthSound(id, ctx));
    return table;
}

constexpr SouthSoundTable kSouthSounds = MakeSouthSoundTable();

std::int32_t LookUpSouthSound(std::int32_t id, std::int32_t ctx) {
    return id <= kPyU && ctx <= kPyU ? kSouthSounds.sound[ctx][id] : SouthSound(id, ctx);
}

}  // namespace

bool PassesNameGate(const WCHAR* name) {
    if (!name || !*name || *name == u'\u3000') return false;
    char16_t first = *name;
    if (first >= 0xFF01 && first <= 0xFF5E) first -= 0xFEE0;
    if (first >= 0x80) return true;
    return (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z') || first == u'_';
}

std::int32_t MapSouthPronunciation(std::int32_t id, std::int32_t ctx) {
    if (!g_pyGlobalSetting.enable_south_pronunciation || id == 0) return id;
    return SouthSound(id, ctx);
}

std::uint16_t MapSouthReading(std::uint16_t word) {
    const std::int32_t first = LookUpSouthSound(word & 0xFF, 0);
    return MakePinyinReading(first, LookUpSouthSound(word >> 8, first));
}

const WCHAR* StripInnerUnderscores(const WCHAR* text, CMMem& buf, std::int64_t* outLength) {
    std::int64_t ignored;
    std::int64_t& length = outLength ? *outLength : ignored;
    length = 0;
    if (!text || !*text) return u"";
    const WCHAR* rest = text;
    while (*rest == u'_') ++rest;
    const WCHAR* p = rest;
    while (*p && *p != u'_') ++p;
    length = p - text;
    if (!*p) return text;
    // Names are stripped once per match: written in place, without an append per character.
    const WCHAR* end = p;
    while (*end) ++end;
    buf.EmptyKeepingBlock();
    auto* out = reinterpret_cast<WCHAR*>(buf.AppendSpace((end - text + 1) * sizeof(WCHAR), false));
    WCHAR* o = std::copy(text, p, out);
    for (const WCHAR* q = p; q < end; ++q)
        if (*q != u'_') *o++ = *q;
    *o = 0;
    length = o - out;
    buf.SetSize((length + 1) * static_cast<std::int64_t>(sizeof(WCHAR)));
    return reinterpret_cast<const WCHAR*>(buf.GetData());
}
