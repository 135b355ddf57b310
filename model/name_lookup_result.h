// NameLookupResult: what a name resolution reports about a name seen from an element: the element it
// denotes, a special attribute it names, and the documents among which the element was found.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/mem.h"
#include "base/wstring.h"

class CPrgDocData;
class CPrgDocDataGroup;
class CPrgElement;

// What a look-up found (NameLookupResult::value).
enum NameLookupKind : std::int32_t {
    kLookupNothing = 0,
    kLookupBuiltinName = 1,
    kLookupElement = 2,
    kLookupAttribute = 3,
    kLookupLink = 4,
};

// How the value of a found attribute or property is edited (kind kLookupAttribute).
struct CAttrValueDescription {
    std::int32_t valueType = 0;   // 1 integer, 2 long integer, 3 number, 4 logical, 5 text; 0 other
    std::int32_t detailType = 0;  // number of the value-detail word (1 "颜色" to 9 "自定义整数"); 0 none
    bool multipleValues = false;  // the value may list several items
    CWString typeText;            // the value's data-type name (a class type as its full name)
    CWString remark;              // a property's remark
    CWString choices;             // offered values, one per line
    CWString extraText;           // a file filter or a library editor's specification
    CWString moduleFolder;        // folder of the document that declares a property: a relative library
                                  // path in extraText is taken from there
};

struct NameLookupResult {
    std::int32_t value = 0;  // a NameLookupKind
    std::int32_t index = -1;
    CPrgElement* foundElement = nullptr;  // its name and id are what callers read
    std::int64_t extra = 0;
    std::int32_t specialAttrId = 0;  // non-zero for a special attribute of the global or project tables
    const WCHAR* specialAttrText = nullptr;
    // Further state the resolution fills: zero, except the two positions that start at -1.
    std::int64_t resolutionState[6] = {};
    std::int64_t resolutionPositions[2] = {-1, -1};
    CMMem text;
    std::int64_t extra2 = 0;
    CMMem qualifiedText;
    CCommonRefBase* documents = nullptr;  // one reference once a resolution stores a list
    CPrgDocData* docData = nullptr;   // the program data of the found element's document
    std::int64_t documentIndex = -1;  // place of the found element's document in documents
    CPrgElement* holder = nullptr;    // kLookupAttribute: the element that holds the attribute or property
    CAttrValueDescription description;  // kLookupAttribute: how its value is edited

    // Sets every field to its start value and returns the record.
    static NameLookupResult* Init(NameLookupResult* record);
    // Releases the document list and frees both text buffers.
    static void Free(NameLookupResult* record);
    // Free, then every field back to its start value.
    void Reset();
    // A found element with its value, the document list it was found in (referenced; the previous one
    // released afterwards), its document's data and index; the texts are freed.
    void SetElement(CPrgElement* element, std::int64_t elementValue, CCommonRefBase* list, CPrgDocData* data,
                    std::int64_t documentIndex);
    // SetElement with the index of the element's document among the group's entries; false when the
    // element's document is not in the group.
    // A found attribute (element null) or property (element the member) held by holder: kind
    // kLookupAttribute with the description, the list (referenced; the previous one released afterwards),
    // the data of the element's document and its index; the texts are freed.
    void SetAttribute(CAttrValueDescription&& found, CPrgElement* holderElement, CPrgElement* element,
                      CCommonRefBase* list, CPrgDocData* data, std::int64_t documentIndex);
    bool SetElementInGroup(CPrgElement* element, std::int64_t elementValue, CCommonRefBase* list,
                           const CPrgDocDataGroup& group);
};
