// Copying document items: texts are copied, the image gains a reference.
#include "ui/html_view_item.h"

// Copies field by field, because the image needs reference counting; a field added to the class
// must be added here too.
CHTMLViewItem& CHTMLViewItem::operator=(const CHTMLViewItem& other) {
    if (this == &other) return *this;
    text.Assign(other.text.GetText());
    attrs = other.attrs;
    kind = other.kind;
    flags = other.flags;
    sequence = other.sequence;
    ascent = other.ascent;
    line = other.line;
    rect = other.rect;
    ruleLong = other.ruleLong;
    ruleColour = other.ruleColour;
    // SetImage takes over a reference, so one is added first for this item to own.
    if (other.image) other.image->AddRef();
    SetImage(other.image);
    imageWidth = other.imageWidth;
    imageHeight = other.imageHeight;
    imageColour = other.imageColour;
    blockLeft = other.blockLeft;
    blockFill = other.blockFill;
    bookmarkId = other.bookmarkId;
    return *this;
}
