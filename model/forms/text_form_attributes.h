// Attribute lists of the program text form: "<" items ">" after an element's head, each item a bare
// word or "name = value", read into owned items and applied to an element.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/obj_array.h"
#include "base/wstring.h"

struct ATTRIBUTE_ITEM : public CCommonBaseWithDestroyer {
    CWString name;
    CWString value;                   // empty for a bare word
    bool nameQuoted = false;          // the name was written as a quoted text
    const WCHAR* position = nullptr;  // where the item starts, for error reports
};

inline ATTRIBUTE_ITEM* GetAttributeItem(const CMObjArray& items, std::int64_t index) {
    return static_cast<ATTRIBUTE_ITEM*>(items.GetAt(index));
}
inline void FreeAttributeItems(CMObjArray& items) { items.DestroyAll(); }

// Reads the list at begin (after blanks and tabs) into items and moves begin past it and one blank
// after it. Returns -1 on success or when there is no list (begin unchanged), otherwise a message
// number with begin at the start of the faulty item (at the "<" for a list without its end).
int ParseAttributeList(const WCHAR*& begin, const WCHAR* end, CMObjArray& items);
