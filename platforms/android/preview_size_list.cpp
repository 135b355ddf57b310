// Reading, cleaning and writing the user's preview-size list.
#include "platforms/android/preview_size_list.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/text_array.h"
#include "model/number_parse.h"
#include "port/wide_crt.h"

constexpr std::int32_t BuiltInPreviewSizes[kBuiltInPreviewSizeCount][2] = {
    {320, 480},  {480, 800}, {480, 854}, {540, 960},  {640, 960},
    {720, 1024}, {240, 320}, {600, 960}, {800, 1280},
};

namespace {

// A decimal or hexadecimal integer text within the 32-bit range; false for anything else.
bool ReadExtent(const WCHAR* text, std::int32_t& out) {
    std::int64_t value = 0;
    // The parsed value is 64 bits wide, so its range is checked before the narrowing cast;
    // 4294967616 would otherwise turn into 320 and pass as a valid extent.
    if (!ParseIntegerText(text, value) || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

bool CPreviewSizeList::IsValid(const PreviewSize& size) {
    const auto inRange = [](std::int32_t v) { return v >= kMinPreviewExtent && v <= kMaxPreviewExtent; };
    return !size.name.IsEmpty() && size.name.GetLength() <= kMaxPreviewNameLength &&
           !wcschr(size.name.GetText(), u'|') && inRange(size.width) && inRange(size.height);
}

void CPreviewSizeList::SetFromText(const WCHAR* text) {
    m_entries.clear();
    CMTextArray pieces;
    SplitText(text, pieces, u"|", true, true);
    // One or two pieces left over at the end form no triple and are ignored: "a|320|500|b|600"
    // gives only the entry a.
    for (std::int64_t i = 0; i + 2 < pieces.GetCount(); i += 3) {
        PreviewSize size{CWString(), 0, 0};
        if (!ReadExtent(pieces.GetAt(i + 1), size.width) || !ReadExtent(pieces.GetAt(i + 2), size.height))
            continue;
        const WCHAR* name = pieces.GetAt(i);
        // The cut comes before IsValid, so a long name is shortened instead of costing its entry.
        size.name.AssignN(name, std::min<std::int64_t>(wcslen(name), kMaxPreviewNameLength));
        if (IsValid(size)) m_entries.push_back(std::move(size));
    }
    RemoveRepeatedSizes();
}

void CPreviewSizeList::RemoveRepeatedSizes() {
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    // Seeding the set with the built-in sizes lets one insert test refuse both kinds of repeat.
    // The pair is ordered, so 480 by 320 does not clash with the built-in 320 by 480.
    for (const auto& size : BuiltInPreviewSizes) seen.insert({size[0], size[1]});
    std::vector<PreviewSize> kept;
    // IsValid stands first so that an invalid entry claims no size. For a 320x500, b 400x600 and c
    // 320x500 the walk keeps c, then b, and the reversal below gives b, c.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (IsValid(*it) && seen.insert({it->width, it->height}).second) kept.push_back(std::move(*it));
    std::reverse(kept.begin(), kept.end());
    m_entries = std::move(kept);
}

void CPreviewSizeList::GetText(CWString& out) const {
    out.Assign(u"");
    for (const PreviewSize& size : m_entries) {
        if (!out.IsEmpty()) out.AddChar(u'|');
        out.AppendFormat(u"%s|%d|%d", size.name.GetText(), size.width, size.height);
    }
}
