// An element's data type with a link to its definition: in help-page markup (the class's definition or
// the basic type's page) and as HTML of the help site (links from the host's link builder).
#pragma once

#include "base/wstring.h"

class CPrgElement;
struct DocInfoContext;

// Appends the markup of the element's data type; "无" in the highlight colour when it has none. True when
// a data type was written.
bool FormatElementTypeText(const DocInfoContext& context, const CPrgElement& element, CWString& out);
// Appends the HTML of the element's data type: the linked type name and the escaped rest, or the escaped
// text when nothing links; for no type "无" when placeholder is set, else nothing.
void WriteElementTypeLinkHtml(const DocInfoContext& context, const CPrgElement& element, bool placeholder,
                              CWString& out);
// Appends the escaped text (nothing for an empty one).
void AppendEscapedHtml(CWString& out, const WCHAR* text);
// Operation 26: outText (when given) is emptied, *outValue (when given) set to the empty text. For the
// element with that id, outValue receives the initial value of a constant or non-parameter variable, and
// outText its data-type link HTML (no placeholder). Returns the element's member category when no
// outText is given, else 1; -1 when the document does not hold the id.
std::int64_t FindElementRemarkById(const DocInfoContext& context, std::int64_t elementId, CWString* outText,
                                   const WCHAR** outValue);
