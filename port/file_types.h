// Registering a file type with the desktop: a shared-mime-info package per type (the extension's glob),
// the type's icon in the icon theme, and the program's one desktop entry that opens every type
// registered for it, all under the XDG data home; the desktop's caches are refreshed after a change.
#pragma once

#include <string>
#include <vector>

struct FileTypeRegistration {
    std::string program;      // system path of the program that opens the files
    std::string extension;    // with its dot, e.g. ".qsln"
    std::string identifier;   // the type's name, e.g. "qslnfile"
    std::string iconPath;     // system path of the type's image; used when it is a .png or .svg file
    std::string description;  // UTF-8 text shown for the type
};

// The mime type that stands for a type name: "application/x-" and the name in lower case, with every
// byte other than a letter, a digit, '.', '+' or '_' written as '-' and two hex digits, so that two
// names never share a mime type.
std::string MimeTypeForIdentifier(const std::string& identifier);
// Writes <data home>/mime/packages/<name>.xml, where name is the mime type's part after
// "application/x-"; copies the image to the hicolor theme as the mime type's icon; and adds the mime
// type to <data home>/applications/<program file name>.desktop, whose MimeType line keeps every type
// registered for the program and whose Exec line quotes the program. A file whose content would not
// change is left alone, and the caches are refreshed (update-mime-database, update-desktop-database,
// when present) only after a change. Nothing is ever removed. False with a reason when an argument
// cannot be written safely (control characters, an extension with '/', '*', '?', '[' or '\') or a file
// cannot be written.
bool RegisterDesktopFileType(const FileTypeRegistration& registration, std::string* error = nullptr);
// Registers every type as RegisterDesktopFileType does, with each desktop entry written once for all its
// types and each cache refreshed at most once, after the last file: a set that is registered already
// writes nothing and starts no tool. A refused or failed type leaves the others registered; false then
// with the first reason.
bool RegisterDesktopFileTypes(const std::vector<FileTypeRegistration>& registrations,
                              std::string* error = nullptr);
