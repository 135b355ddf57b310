// The helpers both pinyin comparators use: the name gate, south pronunciation and underscore stripping.
#include "pinyin/pinyin_comparator.h"

#include "pinyin/pinyin_component_table.h"
#include "pinyin/py_global_setting.h"

std::int32_t FoldRetroflex(std::int32_t id) {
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

bool PassesNameGate(const WCHAR* name) {
    if (!name || !*name || *name == u'\u3000') return false;
    char16_t first = *name;
    if (first >= 0xFF01 && first <= 0xFF5E) first -= 0xFEE0;
    if (first >= 0x80) return true;
    return (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z') || first == u'_';
}

std::int32_t MapSouthPronunciation(std::int32_t id, std::int32_t ctx) {
    if (!g_pyGlobalSetting.enable_south_pronunciation || id == 0) return id;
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

const WCHAR* StripInnerUnderscores(const WCHAR* text, CMMem& buf) {
    if (!text || !*text) return u"";
    const WCHAR* rest = text;
    while (*rest == u'_') ++rest;
    const WCHAR* p = rest;
    while (*p && *p != u'_') ++p;
    if (!*p) return text;
    buf.EmptyKeepingBlock();
    buf.Append(text, (rest - text) * sizeof(WCHAR));
    for (const WCHAR* q = rest; *q; ++q)
        if (*q != u'_') buf.Append(q, sizeof(WCHAR));
    const WCHAR terminator = 0;
    buf.Append(&terminator, sizeof terminator);
    return reinterpret_cast<const WCHAR*>(buf.GetData());
}
