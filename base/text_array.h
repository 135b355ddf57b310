// CMTextArray: a pointer array whose items are owned pool copies of zero-terminated texts. An empty
// text is stored as a null item and every reader gives the shared empty text for it.
#pragma once

#include <cstdint>

#include "base/ptr_array.h"
#include "base/wstring.h"

class CBaseInputStream;
class CBaseOutputStream;

// A new pool block holding a copy of text and its terminator; null for a null or empty text.
WCHAR* DupText(const WCHAR* text);

class CMTextArray : public CMPtrArray {
public:
    CMTextArray() = default;
    ~CMTextArray() { RemoveAll(); }

    // The item, or the shared empty text for a null item.
    const WCHAR* GetAt(std::int64_t index) const {
        const WCHAR* text = static_cast<const WCHAR*>(CMPtrArray::GetAt(index));
        return text ? text : kEmptyText;
    }

    void Add(const WCHAR* text) { Append(DupText(text)); }
    // Appends a copy of the first n units of text; a null item when text is null or n <= 0.
    void AddCopy(const WCHAR* text, std::int64_t n);
    // Appends an owned copy (null for a null or empty text) and returns it, or the shared empty text.
    const WCHAR* AddCopyAndGet(const WCHAR* text) {
        WCHAR* copy = IsEmptyText(text) ? nullptr : DupText(text);
        Append(copy);
        return copy ? copy : kEmptyText;
    }
    void InsertCopyAt(std::int64_t index, const WCHAR* text) { InsertPtrAt(index, DupText(text)); }
    void SetAt(std::int64_t index, const WCHAR* text) { ReplaceAt(index, DupText(text)); }
    void AppendCopies(const CMTextArray& other);
    // Every item equal to oldText (exact units) becomes a copy of newText; true when one did.
    bool ReplaceText(const WCHAR* oldText, const WCHAR* newText);

    // Exact look-ups; -1 when absent or when text is null.
    std::int64_t Find(const WCHAR* text) const;
    std::int64_t FindLast(const WCHAR* text) const;
    // Case-insensitive look-up; a null text counts as the empty text.
    std::int64_t FindNoCase(const WCHAR* text) const;
    // The same, with -1 at once for a null text.
    std::int64_t IndexOfNoCase(const WCHAR* text) const { return text ? FindNoCase(text) : -1; }

    // Frees every non-null item as a pool block, then the storage; serves any array of pool blocks.
    void RemoveAll();

    // A 32-bit count, then per item a 32-bit byte size counting the terminator (0 for an empty text)
    // and the units with the terminator, through the stream's enciphering write. True when the stream
    // has no error afterwards.
    bool WriteTo(CBaseOutputStream& stream) const;
    // Clears the array and reads that form; the first error ends the reading and the items read so far
    // stay. An item that is not a terminated UTF-16 text sets the malformed-input error.
    bool ReadFrom(CBaseInputStream& stream);

    // out becomes the items joined with ", " (Join) or "|" (JoinWith); returns out's text.
    const WCHAR* Join(CWString& out) const { return JoinItems(out, u", "); }
    const WCHAR* JoinWith(CWString& out) const { return JoinItems(out, u"|"); }

private:
    const WCHAR* JoinItems(CWString& out, const WCHAR* separator) const;
};

// Replaces the array's content by the pieces of text between units of the separator set; trim takes
// units up to 32 off both ends of each piece, skipEmpty drops empty (or blank) pieces. Returns the count.
std::int64_t SplitText(const WCHAR* text, CMTextArray& array, const WCHAR* separators, bool trim,
                       bool skipEmpty);
