// Sample references.
#include "ide/documents/sample_reference.h"

namespace {

// Cuts a sample reference at its commas into type id, project, element id and path.
// ParseSampleTypeId checks the prefix and takes the id; ParseSampleReference starts from that
// result and walks the rest with one pointer. On failure it may leave the output partly filled.
const WCHAR* SkipBlanks(const WCHAR* p) {
    while (*p && *p <= u' ') ++p;
    return p;
}

int HexDigit(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

bool ParseSampleTypeId(const WCHAR* text, std::u16string& typeId) {
    const std::u16string all(text ? text : u"");
    const std::u16string prefix(kSampleReferencePrefix);
    const std::size_t comma = all.find(u',', prefix.size());
    if (all.compare(0, prefix.size(), prefix) != 0 || comma == std::u16string::npos) return false;
    typeId = all.substr(prefix.size(), comma - prefix.size());
    return true;
}

bool ParseSampleReference(const WCHAR* text, CSampleReference& out) {
    if (!ParseSampleTypeId(text, out.typeId)) return false;
    // The 1 steps over the comma. The text cannot be null here, as a null one has already failed
    // the prefix test.
    const WCHAR* p = SkipBlanks(text + std::u16string(kSampleReferencePrefix).size() + out.typeId.size() + 1);
    const WCHAR* start = p;
    while (*p && *p != u',') ++p;
    if (*p != u',') return false;
    out.project.assign(start, p);
    p = SkipBlanks(p + 1);
    std::uint64_t id = 0;
    // "1A" gives 1, then 1 * 16 + 10 = 26; the first other character ends the number.
    for (int digit; (digit = HexDigit(*p)) >= 0; ++p) id = id * 16 + std::uint64_t(digit);
    out.elementId = static_cast<std::int64_t>(id);
    if (out.elementId == 0 || *p != u',') return false;
    // The path is all that remains, so it may contain commas.
    out.path = SkipBlanks(p + 1);
    return true;
}
