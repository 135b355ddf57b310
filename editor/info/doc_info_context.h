// What the element-description writers work with: the described document (its program data, key and
// loaded flag), the project's documents taken together, the project's attribute table and the host's
// link builder for the help site.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/wstring.h"

class CPrgDocData;
class CPrgDocDataGroup;
class CPrgElement;
class CProjectInstanceInfoSimpleImpl;
class IGetDocItemHtmlHelper;
struct CPrgAttrDef;
class TextRun;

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

// A markup literal or format: terminated, with its "<" and ">" already the markup units.
struct MarkupText {
    const WCHAR* text;
    std::int64_t length;

    operator std::u16string_view() const { return {text, std::size_t(length)}; }
};

// The literal's units with "<" and ">" turned into the markup units while compiling.
template <std::size_t N>
struct MarkupLiteral {
    WCHAR units[N] = {};
    consteval MarkupLiteral(const WCHAR (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            units[i] = text[i] == u'<' ? kMarkupOpen : text[i] == u'>' ? kMarkupClose : text[i];
    }
};

// u"<b>"_markup: the literal as markup, converted once by the compiler.
template <MarkupLiteral L>
constexpr MarkupText operator""_markup() {
    return {L.units, std::int64_t(sizeof(L.units) / sizeof(WCHAR)) - 1};
}

// Appends a markup literal.
inline void AppendMarkup(CWString& out, MarkupText literal) { out.AppendText(literal.text, literal.length); }
// Appends formatted markup; the arguments go in as they are (document texts pass through
// CleanMarkupText first).
template <class A, class... More>
void AppendMarkup(CWString& out, MarkupText format, const A& first, const More&... more) {
    out.AppendFormat(format.text, first, more...);
}
// The text without U+0001 and U+0002, in out (returned).
const WCHAR* CleanMarkupText(const WCHAR* text, CWString& out);
// Puts the text without U+0001 and U+0002.
void PutCleanText(TextRun& run, const WCHAR* text);
// Puts a help link: "<a href="doc://", the key and the id in upper-case hexadecimal joined by a dot, the
// literal tail that ends the tag (an optional title, the closing quote and ">"), the name without markup
// units and "</a>".
void PutDocLink(TextRun& run, std::uint32_t key, std::uint64_t id, MarkupText tail, const WCHAR* name);
