// Registering a file type with the desktop: a shared-mime-info package (the extension's glob) and a
// desktop entry that opens such files with the program, both under the XDG data home; then the
// desktop's caches are refreshed with update-mime-database and update-desktop-database when present.
#pragma once

#include <string>

struct FileTypeRegistration {
    std::string program;      // system path of the program that opens the files
    std::string extension;    // with its dot, e.g. ".qsln"
    std::string identifier;   // the type's program identifier, e.g. "QuarrDev.Solution"
    std::string iconPath;     // system path of an icon file; used when it is a .png, .svg or .xpm
    std::string description;  // UTF-8 text shown for the type
};

// The mime type that stands for a program identifier: "application/x-" and the identifier in lower
// case, characters other than letters, digits, '.', '+' and '-' becoming '-'.
std::string MimeTypeForIdentifier(const std::string& identifier);
// Writes <data home>/mime/packages/<name>.xml and <data home>/applications/<name>.desktop, where name
// is the mime type's part after "application/x-". False with a reason when an argument cannot be
// written safely (control characters, an extension with '/', '*', '?' or '[') or a file cannot be
// written; the caches being refreshed or not does not change the result.
bool RegisterDesktopFileType(const FileTypeRegistration& registration, std::string* error = nullptr);
