// Setting, editing and removing the bookmark of an element.
#include "ide/bookmarks/bookmark_content.h"

#include "base/name_rules.h"
#include "ide/bookmarks/bookmark_content_dialog.h"
#include "ide/solution/solution_host.h"
#include "plugin_api/com_q_document.h"

namespace {

// U+3000 is the full-width space of East Asian text, which input methods commonly produce.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000'; }

// Narrows the half-open range from first to last. For a text of blanks only, first reaches last,
// the second loop stops at once and the result is empty.
void Trim(std::u16string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    text = text.substr(first, last - first);
}

// The margins of every open document show the change at the next idle pass.
void MarkModified() {
    if (ISolutionHost* host = GetSolutionHost()) host->MarkBookmarksModified();
}

}  // namespace

// Trimming comes first, so a name of blanks counts as empty. The remark is not trimmed: while
// editing, an empty name with a remark of one space is accepted, but with an empty remark it is
// cancelled. A new bookmark may have both empty.
BookmarkContentCheck CheckBookmarkContent(bool editing, std::u16string& name, const std::u16string& remark) {
    Trim(name);
    if (!name.empty() && !IsValidName(name.c_str())) return BookmarkContentCheck::kBadName;
    if (editing && name.empty() && remark.empty()) return BookmarkContentCheck::kCancelled;
    return BookmarkContentCheck::kAccepted;
}

bool EditElementBookmark(CComQDocument& document, std::int64_t elementId, CAppMessages& messages, wxWindow* parent) {
    if (elementId == 0) return false;
    CQDocBookmarkRecord record{};
    // The answer also picks the dialog's mode: without a bookmark it gets null instead of the
    // zeroed record.
    const bool editing = document.GetBookmark(elementId, &record) != 0;
    CBookmarkContentDialog dialog(parent, messages, editing ? &record : nullptr);
    if (dialog.ShowModal() != wxID_OK) return false;
    document.SetBookmark(elementId, dialog.GetBookmarkName().c_str(), dialog.GetRemark().c_str());
    MarkModified();
    return true;
}

void ToggleElementBookmark(CComQDocument& document, std::int64_t elementId) {
    // RemoveBookmark's result doubles as the test for a present bookmark, so no separate lookup is
    // needed.
    if (!document.RemoveBookmark(elementId)) document.SetBookmark(elementId, u"", u"");
    MarkModified();
}
