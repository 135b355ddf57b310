// What a link written in a document opens, and the checks before it does: bookmarks go to the caller,
// web addresses and the browse form to the link opener, a folder is shown, a file is opened only after
// the user agreed, and programs are never started.
#pragma once

#include <functional>

#include "port/win_types.h"

class wxWindow;

enum DocumentLinkResult : int {
    kDocumentLinkOpened = 0,
    kDocumentLinkFileFailed,      // a "file://" link that was refused, declined or could not be opened
    kDocumentLinkBookmarkFailed,  // a "mark://" link
    kDocumentLinkFailed,          // any other link
};

// Opens the link. A relative "file://" path is taken against documentFolder when it is not empty
// (unchanged otherwise); gotoBookmark goes to the bookmark a "mark://" link names.
DocumentLinkResult OpenDocumentLink(const WCHAR* link, const WCHAR* documentFolder,
                                    const std::function<bool(const WCHAR* name)>& gotoBookmark, wxWindow* owner);
// True for a file that could run as a program: its execute bit, an ELF image, a "#!" script, a desktop
// entry.
bool IsExecutableFile(const WCHAR* path);
// Tests put an opener of files in place of the desktop's; an empty one restores it.
void SetDocumentFileOpener(std::function<bool(const WCHAR* path)> opener);
