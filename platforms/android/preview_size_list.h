// The user's preview sizes of the layout designer, kept by the global option user_layout_preview_sizes
// as "name|width|height|name|width|height...": only valid entries are kept, and none of the size of a
// built-in preview size or of a later entry.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

struct PreviewSize {
    CWString name;  // 1 to kMaxPreviewNameLength units, no "|"
    std::int32_t width;
    std::int32_t height;
};

inline constexpr std::int64_t kMaxPreviewNameLength = 64;
inline constexpr std::int32_t kMinPreviewExtent = 32;
inline constexpr std::int32_t kMaxPreviewExtent = 20000;

// The designer's own sizes (width, height), which user entries never repeat.
inline constexpr int kBuiltInPreviewSizeCount = 9;
extern const std::int32_t BuiltInPreviewSizes[kBuiltInPreviewSizeCount][2];

class CPreviewSizeList {
public:
    // Reads the pieces between "|" (trimmed, empty ones dropped) in threes as name, width and height;
    // names are cut to their first 64 units; invalid entries and repeated sizes are dropped.
    void SetFromText(const WCHAR* text);
    // The entries as name|width|height joined by "|".
    void GetText(CWString& out) const;
    // An entry is valid with a name of 1 to 64 units without "|" and both extents within 32 to 20000.
    static bool IsValid(const PreviewSize& size);

    const std::vector<PreviewSize>& Entries() const { return m_entries; }

private:
    // Walking from the last entry to the first, drops invalid entries and those whose size a built-in
    // size or a later entry has.
    void RemoveRepeatedSizes();

    std::vector<PreviewSize> m_entries;
};
