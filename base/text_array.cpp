// CMTextArray: owned text copies, look-ups, joining and splitting.
#include "base/text_array.h"

#include <cstring>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

namespace {
// An exact-size pool copy of n units with a terminator; null for no units.
WCHAR* CopyUnits(const WCHAR* text, std::int64_t n) {
    // For n = 3 the block takes 8 bytes: 6 are copied and copy[3] becomes the terminator. It has
    // to be a pool block because RemoveAll hands the items to MFreeMemory.
    if (!text || n <= 0) return nullptr;
    auto* copy = static_cast<WCHAR*>(_MAllocMemory(static_cast<std::size_t>(n + 1) * sizeof(WCHAR)));
    std::memcpy(copy, text, static_cast<std::size_t>(n) * sizeof(WCHAR));
    copy[n] = 0;
    return copy;
}

// Takes in space, tab, line breaks and the other control units; wider spaces such as U+00A0 lie
// above 32 and count as text.
bool IsBlankUnit(WCHAR c) { return c <= 32; }
}  // namespace

WCHAR* DupText(const WCHAR* text) {
    return text ? CopyUnits(text, static_cast<std::int64_t>(wcslen(text))) : nullptr;
}

void CMTextArray::AddCopy(const WCHAR* text, std::int64_t n) { Append(CopyUnits(text, n)); }

void CMTextArray::AppendCopies(const CMTextArray& other) {
    // n is read before the loop, so an array appended to itself is doubled once instead of growing
    // without end.
    for (std::int64_t i = 0, n = other.GetCount(); i < n; ++i) Add(other.GetAt(i));
}

bool CMTextArray::ReplaceText(const WCHAR* oldText, const WCHAR* newText) {
    // A null oldText matches the empty items here, whereas Find answers -1 for null.
    if (!oldText) oldText = kEmptyText;
    bool replaced = false;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        if (wcscmp(GetAt(i), oldText) != 0) continue;
        SetAt(i, newText);
        replaced = true;
    }
    return replaced;
}

std::int64_t CMTextArray::Find(const WCHAR* text) const {
    // To look for an empty item pass u"": GetAt turns a null item into the shared empty text, so
    // the comparison matches.
    if (!text) return -1;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (wcscmp(GetAt(i), text) == 0) return i;
    return -1;
}

std::int64_t CMTextArray::FindLast(const WCHAR* text) const {
    if (!text) return -1;
    for (std::int64_t i = GetCount() - 1; i >= 0; --i)
        if (wcscmp(GetAt(i), text) == 0) return i;
    return -1;
}

std::int64_t CMTextArray::FindNoCase(const WCHAR* text) const {
    if (!text) text = kEmptyText;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (_wcsicmp(GetAt(i), text) == 0) return i;
    return -1;
}

void CMTextArray::RemoveAll() {
    // The base class's GetAt is needed for the raw pointer. This class's own GetAt would give the
    // shared empty text for a null item, and that is not a pool block to free.
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (void* block = CMPtrArray::GetAt(i)) MFreeMemory(block);
    Free();
}

const WCHAR* CMTextArray::JoinItems(CWString& out, const WCHAR* separator) const {
    out.Free();
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        // The separator goes in front of all items but the first, empty ones included, so the
        // positions stay visible: "a", "", "b" joined with "|" give "a||b".
        if (i > 0) out.Append(separator);
        if (*GetAt(i)) out.Append(GetAt(i));
    }
    // The pointer belongs to out and is good until out is changed or destroyed.
    return out.GetText();
}

bool CMTextArray::WriteTo(CBaseOutputStream& stream) const {
    std::int64_t count = GetCount();
    // The count field has 32 bits, so a larger array is refused before anything is written.
    if (count > INT32_MAX) {
        stream.SetErrorCode(kStreamWriteFailed);
        return false;
    }
    stream.WriteInt32(static_cast<std::int32_t>(count));
    for (std::int64_t i = 0; i < count && stream.GetErrorCode() == kStreamOk; ++i) {
        const WCHAR* text = GetAt(i);
        // "ab" is stored as 6 bytes, two units and the terminator. An empty text is stored as size
        // 0, not as a lone terminator of 2 bytes.
        std::int64_t bytes = *text ? static_cast<std::int64_t>(wcslen(text) + 1) * 2 : 0;
        if (bytes > INT32_MAX) {
            stream.SetErrorCode(kStreamWriteFailed);
            break;
        }
        if (stream.WriteInt32(static_cast<std::int32_t>(bytes))) stream.Write(text, bytes);
    }
    return stream.GetErrorCode() == kStreamOk;
}

bool CMTextArray::ReadFrom(CBaseInputStream& stream) {
    // The old items go before the count is read, so a stream that fails at once leaves the array
    // empty.
    RemoveAll();
    std::int32_t count = 0;
    if (!stream.ReadInt32(&count)) return false;
    // A count of zero or less reads no items, and the result is then just the state of the stream.
    for (std::int32_t i = 0; i < count; ++i) {
        CMMem item;
        if (!item.ReadFrom(stream)) break;
        std::int64_t bytes = item.GetSize();
        if (bytes == 0) {
            Append(nullptr);
            continue;
        }
        const BYTE* data = item.GetData();
        // The order of the tests matters: a size of 1 fails as odd before data[bytes - 2] is
        // reached. Only the last unit is checked, so a zero unit further in passes and ends the
        // text early for readers of the item.
        if (bytes % 2 != 0 || data[bytes - 1] != 0 || data[bytes - 2] != 0) {
            stream.SetErrorCode(kStreamMalformed);
            break;
        }
        if (bytes == 2) MFreeMemory(item.DetachBlock());  // just a terminator: the empty text
        // The block moves from item to the array without a copy. After a lone terminator was freed
        // above, this relies on DetachBlock giving null the second time, which stores the empty
        // item.
        Append(item.DetachBlock());
    }
    return stream.GetErrorCode() == kStreamOk;
}

namespace {
// The first unit of text that is in the separator set, or null.
const WCHAR* FindSeparator(const WCHAR* text, const WCHAR* separators) {
    // Without separators the whole text is one piece. The loop below stops at the terminator,
    // since wcschr would find a zero unit at the end of any set.
    if (IsEmptyText(separators)) return nullptr;
    for (; *text; ++text)
        if (wcschr(separators, *text)) return text;
    return nullptr;
}

void AddPiece(CMTextArray& array, const WCHAR* begin, const WCHAR* end, bool trim, bool skipEmpty) {
    if (trim) {
        while (begin < end && IsBlankUnit(*begin)) ++begin;
        while (end > begin && IsBlankUnit(end[-1])) --end;
    }
    // Blank pieces are dropped even when trim is off, but a piece with other content then keeps
    // its blanks: " a" stays " a" while " " goes.
    if (skipEmpty) {
        const WCHAR* p = begin;
        while (p < end && IsBlankUnit(*p)) ++p;
        if (p == end) return;
    }
    array.AddCopy(begin, end - begin);
}
}  // namespace

std::int64_t SplitText(const WCHAR* text, CMTextArray& array, const WCHAR* separators, bool trim,
                       bool skipEmpty) {
    // This frees the old items before text is read, so text must not point into one of them.
    array.RemoveAll();
    if (IsEmptyText(text)) return 0;
    // With "," as the set, "a,,b," gives "a", "", "b", "" and returns 4; with skipEmpty it gives
    // "a", "b" and returns 2.
    for (const WCHAR* rest = text;;) {
        const WCHAR* separator = FindSeparator(rest, separators);
        AddPiece(array, rest, separator ? separator : rest + wcslen(rest), trim, skipEmpty);
        if (!separator) break;
        rest = separator + 1;
        if (!*rest) {  // the text ends with a separator: one more, empty, piece
            if (!skipEmpty) array.Append(nullptr);
            break;
        }
    }
    return array.GetCount();
}
