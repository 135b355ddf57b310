// IGetDocItemHtmlHelper: the host's link builder for the HTML help site. While the editor writes the
// HTML fragments of an element it asks the host for the link of an outline item, a basic data type or a
// special attribute. Each operation sets out to the link's HTML; an empty out means there is no link and
// the editor writes the escaped plain text instead. Operations keep their declared order.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class IGetDocItemHtmlHelper {
public:
    // The element of that id in the document with that key.
    virtual void GetItemLinkHtml(std::int64_t documentKey, std::int64_t elementId, const WCHAR* text,
                                 const WCHAR* cssClass, CWString& out) = 0;
    // The page of the basic data type with that index of the built-in name table.
    virtual void GetBaseTypeLinkHtml(int typeIndex, const WCHAR* text, const WCHAR* cssClass, CWString& out) = 0;
    // The page of the special attribute with that id.
    virtual void GetSpecAttrLinkHtml(int attributeId, const WCHAR* text, const WCHAR* cssClass, CWString& out) = 0;

protected:
    ~IGetDocItemHtmlHelper() = default;
};
