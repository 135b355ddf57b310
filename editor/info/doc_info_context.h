// What the element-description writers work with: the described document (its program data, key and
// loaded flag), the project's documents taken together, the project's attribute table and the host's
// link builder for the help site.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgDocData;
class CPrgDocDataGroup;
class CPrgElement;
class CProjectInstanceInfoSimpleImpl;
class IGetDocItemHtmlHelper;
struct CPrgAttrDef;

struct DocInfoContext {
    const CPrgDocData& data;
    std::int64_t documentKey = 0;  // the key help links name the described document by
    bool library = false;          // the described document was loaded as a class-library source
    const CPrgDocDataGroup& group;
    const CProjectInstanceInfoSimpleImpl* project = nullptr;  // the list the group was made from, or null
    const CPrgAttrDef* projectAttributes = nullptr;            // the project type's table, or null
    IGetDocItemHtmlHelper* helper = nullptr;         // the help site's link builder (HTML fragments only)

    // The key of the document of the group that holds the element; false when the group does not hold
    // it. The described document's own elements always have its key.
    bool FindDocumentKey(const CPrgElement& element, std::int64_t* key) const;
    // The element's document was loaded as a class-library source (its project list entry says so).
    bool IsLibraryElement(const CPrgElement& element) const;
};

// The attribute table of the project instance's project type record, or null.
const CPrgAttrDef* GetProjectAttributeTable(const CProjectInstanceInfoSimpleImpl* project);

// Help-page markup writes U+0001 for the "<" and U+0002 for the ">" of its tags, so a "<" in a document's
// text stays visible. Texts from documents have those two units dropped, so a remark cannot open a tag.
inline constexpr WCHAR kMarkupOpen = 0x0001;
inline constexpr WCHAR kMarkupClose = 0x0002;
// The format with its "<" and ">" turned into U+0001 and U+0002, in out (returned).
const WCHAR* ToMarkupFormat(const WCHAR* format, CWString& out);
// Appends formatted markup: the format's "<" and ">" become the markup units; the arguments go in as
// they are (document texts pass through CleanMarkupText first).
template <class... A>
void AppendMarkup(CWString& out, const WCHAR* format, const A&... args) {
    CWString converted;
    out.AppendFormat(ToMarkupFormat(format, converted), args...);
}
// The text without U+0001 and U+0002, in out (returned).
const WCHAR* CleanMarkupText(const WCHAR* text, CWString& out);
