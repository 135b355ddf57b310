// The bookmark content dialog's rule and its use: the name is trimmed and must be a valid name when
// it is not empty; editing a bookmark with both texts cleared leaves it as it was.
#pragma once

#include <cstdint>
#include <string>

class CAppMessages;
class CComQDocument;
class wxWindow;

enum class BookmarkContentCheck { kAccepted, kCancelled, kBadName };

// name is trimmed in place.
BookmarkContentCheck CheckBookmarkContent(bool editing, std::u16string& name, const std::u16string& remark);

// Asks for the element's bookmark texts (the dialog edits the present bookmark or makes a new one) and
// sets them; element 0 does nothing. True when the bookmark was set.
bool EditElementBookmark(CComQDocument& document, std::int64_t elementId, CAppMessages& messages, wxWindow* parent);
// Removes the element's bookmark, or sets an empty one when it has none.
void ToggleElementBookmark(CComQDocument& document, std::int64_t elementId);
