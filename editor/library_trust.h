// Which libraries a document may make the editor load (the value editors named by attribute
// descriptions). Libraries of the IDE's plug-in folders (installation and per-user, with the class
// libraries below them) load; any other library loads only when the user agrees, asked once per library
// while the IDE runs, with No as the default answer and the full path shown. The question is a message
// box, so tests answer it through SetMessageBoxAnswerer (ui/message_box.h).
#pragma once

#include "base/wstring.h"

class wxWindow;

// The folders whose libraries load without a question, as stored paths (either may be empty).
struct LibraryTrustFolders {
    CWString installPlugins;
    CWString userPlugins;
};

// The plug-in folders the editor's owner reports (both empty without an owner).
LibraryTrustFolders GetLibraryTrustFolders();
// Whether the library at the absolute stored path may be loaded. Links are resolved before the folders
// are compared, so a link in a trusted folder to a library elsewhere is not trusted.
bool IsLibraryLoadAllowed(const WCHAR* path, const LibraryTrustFolders& folders, wxWindow* owner);
// Forgets the answers given so far (as a new run of the IDE would).
void ForgetLibraryTrustAnswers();
